#include "appdialogs/AppDialogs.h"

#include "appdialogs/WebUpdates.h"

void AppDialogs_ShowAbout(Prompter& prompts, WebEngineModule& browserModule, QWidget* parent)
{
    WebUpdates window(prompts, browserModule, nullptr, parent);
    window.Af_Open(2, 5730, 5910);
}

void AppDialogs_GetEnterpriseSettings(
    Prompter& prompts, WebEngineModule& browserModule, WebEnvironmentManager& environments, QWidget* parent)
{
    WebUpdates window(prompts, browserModule, &environments, parent);
    window.Af_Open(1, 3570, 4770);
}
