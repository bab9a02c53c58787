// A slide file inserted as a slide: a text slide behind "VELMORA TX5 FILE FORMAT", a chart slide
// behind "VELMORA CHARTFX3 FORMAT". A file is either refused with a message and the presentation
// unchanged, or becomes one new slide whose content is what its view saves: a chart slide shows
// the file's chart and loads back as the same chart, a text slide loads again from its saved
// content.
#include "FuzzPresentation.h"
#include "FuzzSupport.h"
#include "reports/ChartFile.h"
#include "reports/SlideContent.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    fuzz::initializePresentations();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("slide.sld"));
    fuzz::FuzzPresentation& presentation = fuzz::FuzzPresentation::instance();
    presentation.restore();
    const PresentationContext p = presentation.context();
    const PresentationState before = presentation.state();

    if (!Preso_InsSldFil(p, path)) {
        fuzz::require(!presentation.prompter.messages().isEmpty(), "a refused slide file is told about");
        fuzz::require(presentation.state().Slides == before.Slides && presentation.state().SlideCount == 3,
            "a refused slide file changes nothing");
        return 0;
    }
    PresentationState& state = presentation.state();
    fuzz::require(state.SlideCount == 4 && state.CurrentSlide == 2, "an inserted slide follows the current one");
    fuzz::require(state.LoadedSlide == 2, "the inserted slide is the one on view");
    const SlideKind kind = state.slide(2).Kind;
    fuzz::require(kind == SlideKind::Chart || kind == SlideKind::Text, "a slide file is a chart or a text slide");
    if (kind == SlideKind::Chart) {
        const ChartFileRead read = ChartFile_Read(fuzz::bytesOf(data, size));
        fuzz::require(read.chart.has_value(), "an inserted chart slide was a chart file");
        fuzz::require(presentation.views.chart() == *read.chart, "the inserted chart slide shows the file's chart");
        presentation.views.chart() = ChartModel();
        fuzz::require(Preso_LoadCurSld(p), "the inserted chart slide loads from its content file");
        fuzz::require(presentation.views.chart() == *read.chart, "the chart slide's content is the file's chart");
    } else {
        fuzz::require(Preso_LoadCurSld(p), "the inserted text slide loads from its content file");
    }
    return 0;
}
