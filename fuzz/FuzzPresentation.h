// The presentation targets' set-up: the application data and branding as the program makes them,
// and one presentation of one slide of each kind in a registry, shown in a window that answers
// nothing and a prompter that records what it is asked. The presentation is made once; every
// input starts from it as it was made (restore()).
#pragma once

#include "host/ScriptedPrompter.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationContext.h"
#include "reports/PresentationRegistry.h"
#include "reports/PresentationView.h"
#include "reports/SlideViews.h"

#include <QStringList>

namespace fuzz {

// Once, from LLVMFuzzerInitialize, after fuzz::initialize.
void initializePresentations();

class PresentationWindow final : public PresentationView {
public:
    int16_t index = 0;

    int16_t Ca_GetPresentationIndex() const override { return index; }
    void Ca_SetPresentationIndex(int16_t i) override { index = i; }
    void UpdateVisibleSlide(int16_t) override { }
    void Af_Refresh() override { }
    void tableEditCopy() override { }
    void tableEditCut() override { }
    void tableEditPaste() override { }
    void copyChartPicture(const ChartModel&) override { }
    std::optional<QString> editDatasheet(const QString&, const QString&) override { return std::nullopt; }
    void focusSlideList() override { }
};

// A presentation of a table, a chart and a text slide, the first current.
class FuzzPresentation {
public:
    FuzzPresentation();

    // The one presentation of the run.
    static FuzzPresentation& instance();
    // Puts the presentation back as it was made: its record and template codes, no messages, and
    // no content file but those of its own slides.
    void restore();

    PresentationContext context() { return PresentationContext(registry, window, views, services); }
    PresentationState& state() { return registry.Presentations(window.index); }

    ScriptedPrompter prompter;
    PresentationRegistry registry;
    PresentationWindow window;
    SlideViews views;
    ChartOperations charts;
    PresentationServices services;

private:
    PresentationState mMade;
    QStringList mMadeCodes;
};

} // namespace fuzz
