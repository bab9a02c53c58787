// The start-up services the main window's loading calls, in this order: App_CheckComponents
// (false: the program ends), the branding file, ApplicationData::Initialize, App_Init; and the
// program-wide default font of the designer.
#pragma once

#include <QString>

class Prompter;

// Whether the components the program is built on (file system, regular expressions, XML parser)
// work. When one does not, the user is told which, the maker's page about required components is
// opened, and the result is false. `prompts` tells the user.
bool App_CheckComponents(Prompter& prompts);
// Readies the program: the quote character, the enterprise settings object bound to the per-user
// "enterprise.ini", the settings store filled from QUORVEXA.INI, the default font, and the trace
// lines "App_Init" and "Version: ...". Each step that fails is reported as
// "App____x.bas.App_Init" and the next step runs. Needs ApplicationData::Initialize first.
void App_Init();
// Whether the program runs inside its authors' debugger: never in this program.
bool App_InDevelopmentMode();

// The designer's default font: the setting "QD.Default Font" (default "Arial") from App_Init on;
// empty before. The options dialog sets it when the user changes that setting. Kept for the run,
// and read again when the settings are replaced as a whole (SettingsStore.h).
const QString& DefaultFontName();
void setDefaultFontName(const QString& name);
