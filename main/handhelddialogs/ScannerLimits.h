// The designer's use of the scanner panel's limits before a deployment: the configurable-
// parameters file found through the settings and loaded (AC_LoadConfigParams), and the
// questionnaire checked against the limits of its survey type with the problems shown
// (AC_Validate).
#pragma once

#include <QString>
#include <functional>
#include <memory>

class ACConfigParams;
class Prompter;
class Questionnaire;

// The configurable-parameters file: the one the setting "AC Configurable Parameters File" names;
// while it names none, the user's own copy of the installation's default file, made in the user's
// folder at its first use, which the setting then names. "" when neither is there.
QString AC_ConfigParamsFile();

// The file of AC_ConfigParamsFile, loaded. A missing file is told
// and the Options dialog opens on its scanner tab (`options` with 7); a file that cannot be
// loaded is told after the loader's own message. Null in both cases, and after a failure
// reported as "frmQstWri_Ex.AC_LoadConfigParams". The messages go to `prompter`.
std::unique_ptr<ACConfigParams> AC_LoadConfigParams(Prompter& prompter, const std::function<void(int tab)>& options);

// True when the questionnaire keeps every limit of its survey type. Otherwise the problems are
// shown in the text window "Survey Contains Errors" and the result is false; so it is when the
// limits cannot be loaded, or one of them cannot be read (reported as "frmQstWri_Ex.AC_Validate").
bool AC_Validate(Prompter& prompter, Questionnaire& questionnaire, const std::function<void(int tab)>& options);
