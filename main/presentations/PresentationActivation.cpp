/*
 * Puts the command bar into the state an active presentation window needs, in four separately
 * guarded steps that start with the shared rules for the window kind and end with a new layout of
 * the bar.
 */
#include "presentations/PresentationActivation.h"

#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/MenuState.h"

namespace {

const char* const kOfficeTools[]
    = { "miTOfficeLinks", "miTPublishWithWord", "miTPresentWithPowerPoint", "miTAnalyzeWithExcel" };
const char* const kBrandedWizards[]
    = { "miSBannerWizard", "miSCrosstabWizard", "miSRegressionWizard", "miSGapAnalysis" };

// Reports a failed step under one procedure name and returns, so the bar is still laid out when a
// tool could not be set.
template <typename F> void step(F&& f)
{
    guarded(QStringLiteral("Preso__s.Form_Activate"), std::forward<F>(f));
}

} // namespace

void PresentationWindow_ActivateTools(CommandBar& bar, InstallationFacts& facts)
{
    // The shared tools, the other kinds' toolbars hidden, "tbPreso" shown with its flags.
    step([&] { MenuState(bar, facts).ActivateWindowKind(WindowKind::Presentation); });
    step([&] {
        for (const char* name : kOfficeTools)
            if (CommandBarTool* tool = bar.findTool(QLatin1String(name)))
                tool->setEnabled(true);
        if (CommandBarTool* tool = bar.findTool(QStringLiteral("miIHyperlink")))
            tool->setEnabled(false);
    });
    step([&] {
        const bool own = facts.isVelmora();
        for (const char* name : kBrandedWizards)
            if (CommandBarTool* tool = bar.findTool(QLatin1String(name)))
                tool->setVisible(own);
    });
    // Comes last so that the layout counts the tools just shown or hidden.
    step([&] { bar.recalcLayout(); });
}
