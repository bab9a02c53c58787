#include "presentations/AnalysisWizardWindows.h"

#include "host/Debug.h"
#include "reports/ReportStatistics.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardRun.h"

#include <QFileInfo>

bool AnalysisWizards_RunInWindow(const QString& script, const QString& answers)
{
    return guarded(QStringLiteral("AnalysisWizards_RunInWindow"), false, [&] {
        const QString preloaded = !answers.isEmpty() && QFileInfo(answers).isFile() ? answers : QString();
        bool finished = false;
        Wizard_ShowWithAnswers(script, QString(), preloaded, finished);
        if (finished && !answers.isEmpty()) {
            int32_t error = 0;
            Wizard_SaveAns(answers, error); // a failure is logged there
        }
        return finished;
    });
}

AnalysisWizardServices AnalysisWizards_WindowServices()
{
    AnalysisWizardServices services;
    services.runWizard = &AnalysisWizards_RunInWindow;
    return services;
}

PresentationWizard AnalysisWizards_NewPresentationWizard(const AnalysisWizardServices& wizards)
{
    return [wizards](const PresentationContext& p, VlmSurvey& survey) {
        ReportRun run;
        Preso_VodoDodezor(p, run, survey, wizards);
    };
}
