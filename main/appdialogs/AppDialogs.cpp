/*
 * Each function makes a WebUpdates window that lives only for its call and opens it in one mode;
 * About passes no environments, the settings download passes the caller's.
 */
#include "appdialogs/AppDialogs.h"

#include "appdialogs/WebUpdates.h"

void AppDialogs_ShowAbout(
    Prompter& prompts, WebEngineModule& browserModule, BrowserEngineCheck& browserCheck, QWidget* parent)
{
    WebUpdates window(prompts, browserModule, browserCheck, nullptr, parent);
    window.Af_Open(2, 5730, 5910);
}

void AppDialogs_GetEnterpriseSettings(Prompter& prompts, WebEngineModule& browserModule,
    BrowserEngineCheck& browserCheck, WebEnvironmentManager& environments, QWidget* parent)
{
    WebUpdates window(prompts, browserModule, browserCheck, &environments, parent);
    window.Af_Open(1, 3570, 4770);
}
