// What one presentation command works on: the registry, the window's presentation (its index
// asked of the window once, when the command starts), the window itself, the data of its views
// and the program's services. Every presentation procedure takes it, so a command that runs for a
// while (and lets the user act meanwhile) keeps working on the presentation it began with, even
// when another window becomes the active one.
#pragma once

#include "reports/PresentationRegistry.h"

#include <QString>
#include <cstdint>
#include <functional>

class ApplicationData;
class ChartOperations;
class PresentationContext;
class PresentationView;
class Prompter;
class SlideViews;

// The services of the program the presentation model uses, made by the program's composition
// root: the prompter for every question and message, the application data for temporary and
// reserved files, and the chart operations for chart files.
struct PresentationServices {
    Prompter& prompter;
    ApplicationData& appData;
    const ChartOperations& charts;
    // File > Save As of the window: asks for a file and writes the presentation in the format its
    // extension names; true only when it saved. Empty where there is no window to ask.
    std::function<bool(const PresentationContext&)> saveAs = {};
};

class PresentationContext {
public:
    // Asks the window for its presentation's index, once.
    PresentationContext(PresentationRegistry& registry, PresentationView& view, SlideViews& views,
        const PresentationServices& services);

    // The presentation's index; 0 when the window has none.
    int16_t index() const { return mIndex; }
    // The presentation's record and template codes; AppError(9) when the window has none.
    PresentationState& state() const { return mRegistry.Presentations(mIndex); }
    TemplateCodeRecord& codes() const { return mRegistry.TemplateCodes(mIndex); }

    PresentationRegistry& registry() const { return mRegistry; }
    PresentationView& view() const { return mView; }
    SlideViews& views() const { return mViews; }
    Prompter& prompts() const { return mServices.prompter; }
    ApplicationData& appData() const { return mServices.appData; }
    const ChartOperations& charts() const { return mServices.charts; }
    const PresentationServices& services() const { return mServices; }

private:
    PresentationRegistry& mRegistry;
    PresentationView& mView;
    SlideViews& mViews;
    const PresentationServices& mServices;
    int16_t mIndex;
};

// ---- The current presentation and slide ---------------------------------------------------
// The accessors below pass a failure (AppError) on to their caller unless they say otherwise.

// A copy of the whole record.
PresentationState Preso_CurPresentation(const PresentationContext& p);
int16_t Preso_CurDisplayMode(const PresentationContext& p);
// In the single-slide display the current slide's kind (0, 1, 2), in the titles display 4; any
// other mode is reported as an impossible case and gives 0.
int16_t Preso_CurPresoOrSlideTyp(const PresentationContext& p);
// A copy of the current slide's slot; an empty slot after a reported failure ("Preso_CurrentSlide",
// a current slide of 0 included).
SlideSlot Preso_CurrentSlide(const PresentationContext& p);
// The current slide's number; 0 after a reported failure ("Preso_CurSld").
int16_t Preso_CurSld(const PresentationContext& p);
// The current slide's template code; "" after a reported failure ("Preso_CurSldTemCde"), a
// current slide of 0 included.
QString Preso_CurSldTemCde(const PresentationContext& p);
// The current slide's kind; Table after a reported failure ("Preso_CurSldTyp").
SlideKind Preso_CurSldTyp(const PresentationContext& p);
