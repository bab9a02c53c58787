// Running wizards: one modal run of the wizard window over a script, with or without an answer
// file preloaded.
#pragma once

#include <QString>

// One run: sets the run parameters, loads the window (showing cmdAbout when asked) and shows it
// modally. OK is true exactly when the user ended the run by Finish; it is left as passed when
// the script could not be loaded.
void Wizard_ShowCustom(
    const QString& ScriptFile, const QString& OutputFile, const QString& AnswerFile, bool ShowAbout, bool& OK);
void Wizard_ShowWithAnswers(const QString& ScriptFile, const QString& OutputFile, const QString& AnswerFile, bool& OK);
void Wizard_Show(const QString& ScriptFile, const QString& OutputFile, bool& OK);
// An existing answer file is read without a run (OK from the read); otherwise the script runs
// with the answers of its previous finished run preloaded.
void Wizard_ShowOrLoad(const QString& ScriptFile, const QString& AnswerFile, bool& OK);
