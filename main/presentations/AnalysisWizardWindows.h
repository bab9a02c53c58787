// The analysis wizards over the program's wizard window: each wizard run shows the window
// modally, with the answers of the wizard's previous run preloaded when it keeps them, and keeps
// the answers after Finish. The automatic presentation that a new presentation of a survey runs
// (Preso_NewForSurvey) is made here too.
#pragma once

#include "reports/AnalysisWizards.h"
#include "reports/PresentationFileSave.h"

#include <QString>
#include <memory>

struct WizardWindowServices;

// Shows the wizard window over the script, with the answers of the file preloaded when the file
// exists (none given: the script's own). After Finish the answers are written to the file (a
// failure is logged; the run still counts as finished). True when the user finished the run.
bool AnalysisWizards_RunInWindow(const WizardWindowServices& wizard, const QString& script, const QString& answers);

// The wizards' services over the wizard window (made with the services handed in), the answers
// of its most recent run and today's date.
AnalysisWizardServices AnalysisWizards_WindowServices(
    std::shared_ptr<const WizardWindowServices> wizard, std::shared_ptr<const LastWizardAnswers> lastAnswers);

// What a new presentation of a survey runs: the automatic presentation with the services, the
// slides computed in a report run of their own.
PresentationWizard AnalysisWizards_NewPresentationWizard(const AnalysisWizardServices& wizards);
