/*
 * Connects the analysis wizards to the modal wizard window: a callback runs one script and reports
 * whether the user finished, and the presentation maker passes the services holding it to the
 * automatic presentation.
 */
#include "presentations/AnalysisWizardWindows.h"

#include "host/Debug.h"
#include "reports/ReportStatistics.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardRun.h"
#include "wizard/WizardWindowServices.h"

#include <QFileInfo>
#include <utility>

bool AnalysisWizards_RunInWindow(const WizardWindowServices& wizard, const QString& script, const QString& answers)
{
    return guarded(QStringLiteral("AnalysisWizards_RunInWindow"), false, [&] {
        const QString preloaded = !answers.isEmpty() && QFileInfo(answers).isFile() ? answers : QString();
        bool finished = false;
        Wizard_ShowWithAnswers(wizard, script, QString(), preloaded, finished);
        // A cancelled run leaves the earlier answers file as it was.
        if (finished && !answers.isEmpty()) {
            int32_t error = 0;
            Wizard_SaveAns(answers, error); // a failure is logged there
        }
        return finished;
    });
}

AnalysisWizardServices AnalysisWizards_WindowServices(
    std::shared_ptr<const WizardWindowServices> wizard, std::shared_ptr<const LastWizardAnswers> lastAnswers)
{
    AnalysisWizardServices services;
    // The lambda holds its own shared pointer, so the window services live as long as a copy of
    // this callback.
    services.runWizard = [wizard](const QString& script, const QString& answers) {
        return AnalysisWizards_RunInWindow(*wizard, script, answers);
    };
    services.answers = std::move(lastAnswers);
    return services;
}

PresentationWizard AnalysisWizards_NewPresentationWizard(const AnalysisWizardServices& wizards)
{
    return [wizards](const PresentationContext& p, VlmSurvey& survey) {
        // Made anew in each call, so no state carries over between presentations.
        ReportRun run;
        Preso_VodoDodezor(p, run, survey, wizards);
    };
}
