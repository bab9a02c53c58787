// The windows of the application environment as the main window reaches them: the About box,
// the enterprise-settings download and the help window.
#pragma once

class BrowserEngineCheck;
class Prompter;
class QWidget;
class WebEngineModule;
class WebEnvironmentManager;

// The windows are WebUpdates, whose browser `browserModule` makes once `browserCheck` tells that
// the engine can start.
// The About box (mode 2 of WebUpdates), modal; `prompts` tells what keeps it from showing.
void AppDialogs_ShowAbout(
    Prompter& prompts, WebEngineModule& browserModule, BrowserEngineCheck& browserCheck, QWidget* parent = nullptr);
// The enterprise settings download (mode 1 of WebUpdates), modal; `prompts` tells what keeps it
// from starting; received web environments are merged into `environments`.
void AppDialogs_GetEnterpriseSettings(Prompter& prompts, WebEngineModule& browserModule,
    BrowserEngineCheck& browserCheck, WebEnvironmentManager& environments, QWidget* parent = nullptr);
