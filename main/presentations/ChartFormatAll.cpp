/*
 * Carries the format of the chart in view to the other chart slides by way of the format painter,
 * or just copies it there when the user answers No. The walk makes each slide current, loads it
 * into the one chart view, paints it and saves it, so it overwrites both the current slide number
 * and the view. What is needed from the starting chart is therefore taken before the loop, and the
 * starting slide is loaded again after it.
 */
#include "presentations/ChartFormatAll.h"

#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "presentations/ModalProgress.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationContext.h"
#include "reports/SlideContent.h"
#include "reports/SlideViews.h"

#include <cmath>

namespace {

// A fixed value of the scale as a whole number; a value found from the data stays so.
std::optional<double> whole(const std::optional<double>& value)
{
    // An automatic value must stay empty, since a number here would fix the scale. Halves go to
    // the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    if (!value)
        return std::nullopt;
    return std::nearbyint(*value);
}

} // namespace

void Preso_FmtAllCht(const PresentationContext& p)
{
    guarded(QStringLiteral("Preso_FmtAllCht"), [&] {
        const PromptAnswer answer = p.prompts().message(
            { QStringLiteral("Are you sure you want to change the format of every chart to resemble this one in "
                             "color, 3D effects, line patterns, etc.?  (This action cannot be undone.)"),
                QStringLiteral("Format All Charts Like This One"), PromptIcon::Question, PromptButtons::YesNo,
                PromptAnswer::No });
        const ChartOperations& charts = p.charts();
        if (answer != PromptAnswer::Yes) {
            if (!charts.cfx_FormatPaintcan(p.views().chart()))
                return;
            p.prompts().message(
                { QStringLiteral("The format of this chart has just been copied (which you can do yourself by "
                                 "selecting Fill Format Paint Can from the Format menu).  You can copy this "
                                 "chart's format individually to another chart by viewing that chart and "
                                 "selecting Paint Format from the Format menu."),
                    QStringLiteral("Format Charts"), PromptIcon::Question });
            return;
        }

        const int16_t noted = p.state().CurrentSlide;
        // Changes still in the view go to their slide first, because the loop loads that slide
        // again.
        Preso_SaveCurSld(p);
        if (!charts.cfx_FormatPaintcan(p.views().chart()))
            return;
        // A copy, because the loop loads other charts into the same view.
        const ChartValueScale current = p.views().chart().valueScale();
        {
            AppProgress progress(
                QStringLiteral("Presentation"), QStringLiteral("Formatting all charts the same..."), true);
            const ModalProgress modal;
            const int count = p.state().SlideCount;
            for (int slide = 1; slide <= count; ++slide) {
                progress.step(slide, count);
                if (progress.cancelled())
                    break;
                // With a guard for each slide, a failure is reported and the walk goes on; a
                // return in here skips just this slide.
                guarded(QStringLiteral("Preso_FmtAllCht"), [&] {
                    Preso_SetCurSld(p, int16_t(slide));
                    if (!Preso_LoadCurSld(p) || Preso_CurSldTyp(p) != SlideKind::Chart)
                        return;
                    ChartModel& chart = p.views().chart();
                    charts.cfx_FormatPainter(chart);
                    // Read after painting, so that the maximum the chart then has is written back
                    // unchanged.
                    ChartValueScale scale = chart.valueScale();
                    scale.minimum = whole(current.minimum);
                    scale.step = whole(current.step);
                    chart.setValueScale(scale);
                    Preso_SaveCurSld(p);
                });
            }
        }
        if (noted >= 1) {
            Preso_SetCurSld(p, noted);
            Preso_LoadCurSld(p);
        }
    });
}
