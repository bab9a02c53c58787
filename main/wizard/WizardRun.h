// Running wizards: one modal run of the wizard window over a script, with or without an answer
// file preloaded. Each run's window is made with the services the caller hands in.
#pragma once

#include <QString>

struct WizardWindowServices;

// One run: sets the run parameters, loads the window (showing cmdAbout when asked) and shows it
// modally. OK is true exactly when the user ended the run by Finish; it is left as passed when
// the script could not be loaded.
void Wizard_ShowCustom(const WizardWindowServices& services, const QString& ScriptFile, const QString& OutputFile,
    const QString& AnswerFile, bool ShowAbout, bool& OK);
void Wizard_ShowWithAnswers(const WizardWindowServices& services, const QString& ScriptFile, const QString& OutputFile,
    const QString& AnswerFile, bool& OK);
void Wizard_Show(const WizardWindowServices& services, const QString& ScriptFile, const QString& OutputFile, bool& OK);
// An existing answer file is read without a run (OK from the read); otherwise the script runs
// with the answers of its previous finished run preloaded.
void Wizard_ShowOrLoad(
    const WizardWindowServices& services, const QString& ScriptFile, const QString& AnswerFile, bool& OK);
