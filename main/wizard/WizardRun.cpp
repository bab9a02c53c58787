/*
 * Runs the wizard window modally over a script and reports through OK whether the user finished
 * it. The shorter forms all end in Wizard_ShowCustom, which passes the file names to the window
 * through the shared wizardRun() parameters, so these must be set before Form_Load.
 */
#include "wizard/WizardRun.h"

#include "host/Debug.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardQuestion.h"
#include "wizard/WizardWindowServices.h"
#include "wizard/frmWizard.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>

void Wizard_ShowCustom(const WizardWindowServices& services, const QString& ScriptFile, const QString& OutputFile,
    const QString& AnswerFile, bool ShowAbout, bool& OK)
{
    guarded(QStringLiteral("Wizard_ShowCustom"), [&] {
        WizardRunParams& run = wizardRun();
        run.ScriptFile = ScriptFile;
        run.OutputFile = OutputFile;
        run.AnswerFile = AnswerFile;
        QWidget* parent = QApplication::activeWindow();
        frmWizard window(services, parent);
        window.cmdAbout->setVisible(ShowAbout);
        // Leaving here keeps OK as the caller passed it, so callers should set it beforehand.
        if (!window.Form_Load())
            return;
        window.exec();
        OK = !run.Cancelled;
        // OK is already decided, so a failing refresh of the document cannot change the outcome of
        // the run.
        try {
            services.refreshActiveDocument();
        } catch (...) {
        }
    });
}

void Wizard_ShowWithAnswers(const WizardWindowServices& services, const QString& ScriptFile, const QString& OutputFile,
    const QString& AnswerFile, bool& OK)
{
    Wizard_ShowCustom(services, ScriptFile, OutputFile, AnswerFile, false, OK);
}

void Wizard_Show(const WizardWindowServices& services, const QString& ScriptFile, const QString& OutputFile, bool& OK)
{
    Wizard_ShowWithAnswers(services, ScriptFile, OutputFile, QString(), OK);
}

void Wizard_ShowOrLoad(
    const WizardWindowServices& services, const QString& ScriptFile, const QString& AnswerFile, bool& OK)
{
    Debug_Assert(QFileInfo(ScriptFile).isFile(), QStringLiteral("Wizard_ShowOrLoad"));
    OK = false;
    if (!AnswerFile.isEmpty()) {
        if (QFileInfo(AnswerFile).isFile()) {
            int32_t error = 0;
            Wizard_OpenAns(*services.prompter, AnswerFile, error);
            // Only the reading decides here; no window is shown.
            OK = error == 0;
            return;
        }
        // A named file that does not exist is asserted, and the code then goes on to the window
        // run below.
        Debug_Assert(false, QStringLiteral("Wizard_ShowOrLoad"));
    }
    // The answers of the previous finished run: the user's, else those shipped beside the script.
    const QString own = Wizard_AnswerFileOf(ScriptFile);
    const QString beside = Wizard_ChangeExtension(ScriptFile, QStringLiteral("wzf"));
    // The empty output name means that the run writes no output. When neither answer file exists,
    // the empty answer name means that nothing is preloaded.
    Wizard_ShowWithAnswers(services, ScriptFile, QString(),
        QFileInfo(own).isFile() ? own : (QFileInfo(beside).isFile() ? beside : QString()), OK);
}
