// Bringing slides up to date with the responses and drawing a template code into the slide
// views: the current slide or every slide recalculated, a table slide drawn in its layout
// (SlideTables.h), a chart slide's chart and a text slide's rich text rebuilt from the code, and
// the banner tables drawn again with another percentage base.
//
// The walks over several slides run under the progress window with Cancel, which blocks the
// user's input to the windows meanwhile; they keep to the presentation they began with, save
// each slide after drawing it, go on after a slide that failed (it is reported), and end on the
// slide that was current when they began.
#pragma once

#include "reports/PresentationContext.h"

#include <QString>

class CoreCollection;
class ReportRun;
class VlmSurvey;

// The module-wide switch: when on, redrawing a slide first evaluates its code again.
void Preso_SetUpdateFromDatabase(PresentationRegistry& registry, bool on);
bool Preso_UpdateFromDatabase(const PresentationRegistry& registry);

// Draws a table slide's code into the table: nothing for a code without a heading (the blank
// table's code); the banner layout for the type "banner", the gap layout for "gap" (exact case),
// the plain one for any other.
void Preso_UpdateTable(const PresentationContext& p, const QString& code);
void Preso_DisplayBannerTable(const PresentationContext& p, const QString& code);
void Preso_DisplayGapTable(const PresentationContext& p, const QString& code);
// Rebuilds the current chart slide from the last chart tag of its code (type "pie", top title
// "Untitled Chart" and bottom title "" when the tag leaves them out; a code without a chart tag
// gives the chart type setter an empty type) and the code's tables.
void Preso_UpdateChart(const PresentationContext& p, const QString& code);

// Recalculates (when the switch is on) and redraws the current slide. An empty code leaves it
// as it is. False after a reported failure ("Preso_UpdCurSld").
bool Preso_UpdCurSld(const PresentationContext& p, ReportRun& run, VlmSurvey& survey);
// Asks, turns the switch on, and recalculates every slide under the progress window; Cancel
// keeps the slides done so far. Slides that failed are named to the user at the end.
void Preso_UpdAllSlds(const PresentationContext& p, ReportRun& run, VlmSurvey& survey);
// Asks for the percentage base, stores it (and the setting "BannerPercentage") and redraws every
// banner slide; Cancel changes nothing.
void Preso_UpdateBannerSlides(const PresentationContext& p);
// Redraws every slide whose code's type is "banner" with the current base, without evaluating.
void Preso_RedrawBannerSlides(const PresentationContext& p);

// Which slides of a collection Preso_InsXMLSlds inserts; text slides always are.
namespace SlideInsertion {
constexpr int Every = 0;
constexpr int NoTables = 1;
constexpr int NoCharts = 2;
} // namespace SlideInsertion

// Inserts one slide per item of slide markup after the current slide, in order, under the
// progress window with Cancel: a chart slide for markup holding "<chart", a table slide (titled
// by its "title", else "Untitled") for markup holding "<table", a text slide for any other; each
// gets the markup as its template code, is computed (Preso_UpdCurSld) and saved. Cancel keeps the
// slides inserted so far; a slide that fails is named to the user at the end and the rest are
// inserted. The number of slides inserted.
int Preso_InsXMLSlds(
    const PresentationContext& p, ReportRun& run, VlmSurvey& survey, const CoreCollection& slides, int mode);
