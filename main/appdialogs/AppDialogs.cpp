#include "appdialogs/AppDialogs.h"

#include "appdialogs/WebUpdates.h"

void AppDialogs_ShowAbout(Prompter& prompts, QWidget* parent)
{
    WebUpdates window(prompts, nullptr, parent);
    window.Af_Open(2, 5730, 5910);
}

void AppDialogs_GetEnterpriseSettings(Prompter& prompts, WebEnvironmentManager& environments, QWidget* parent)
{
    WebUpdates window(prompts, &environments, parent);
    window.Af_Open(1, 3570, 4770);
}
