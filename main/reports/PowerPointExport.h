// Evaluated slide markup as a slide show (Pptx::Presentation): an overview slide, then one or
// more slides per markup text, the builder chosen by what the markup holds: text slides (all their
// text, a line for each paragraph as "<p>", "<br>" and the other block tags end them, continued
// on slides titled with " (Continued)" when the text runs long), text slides carrying a table,
// table slides, chart slides with native charts, and the gap-analysis chart and table slides.
//
// Texts are taken from the markup decoded (entities) and written escaped by the package writer.
// Every builder reports its own failure through Debug_Log under "POWERPOINT." and its name and
// leaves the slide as far as it was built; the export goes on with the next markup text.
#pragma once

#include "reports/PptxWriter.h"

#include <QDate>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class LastWizardAnswers;
class ReportRun;
class VlmSurvey;

// What the overview slide says: the title the user gave, the survey's record count, the date.
struct PowerPointOverview {
    QString title;
    qint64 recordCount = 0;
    QDate date;
};

// The export's progress window; every member may be left empty.
struct PowerPointProgress {
    std::function<void(const QString& title, const QString& message)> open;
    std::function<void(double fraction)> set;
    std::function<bool()> cancelled; // true once the user has cancelled
    std::function<void()> yield; // lets the window see its Cancel button
    std::function<void()> close;
};

// The slide kind selection: 1 leaves table slides out, 2 chart slides; text, gap-analysis and
// overview slides are always made.
constexpr int kSlideChoiceNoTables = 1;
constexpr int kSlideChoiceNoCharts = 2;

// Builds the slides; false when the user cancelled (the presentation is then only partly built).
bool PowerPoint_CreatePresentation(Pptx::Presentation& presentation, const QStringList& markups,
    const std::optional<PowerPointOverview>& overview, int slideChoice, const PowerPointProgress& progress = {});

// The markup of a text slide that has none of its own (a title slide, a text slide typed in the
// window), made from its title and its text as the window shows it: every paragraph a bullet
// item (the bullet that starts it kept, one added where there is none), the empty paragraphs and
// a first paragraph that repeats the title left out.
QString PowerPoint_TextSlideMarkup(const QString& title, const QString& text);

void PowerPointPres_AddOverviewSlide(Pptx::Presentation& presentation, const PowerPointOverview& overview);
void PowerPointPres_AddTextSlide(
    Pptx::Presentation& presentation, const QString& markup, const PowerPointProgress& progress = {});
void PowerPointPres_AddTextTableSlide(Pptx::Presentation& presentation, const QString& markup);
void PowerPointPres_AddTableSlide(Pptx::Presentation& presentation, const QString& markup);
void PowerPointPres_AddChartSlide(Pptx::Presentation& presentation, const QString& markup);
void PowerPointPres_AddGapSlide(Pptx::Presentation& presentation, const QString& markup);
void PowerPointPres_AddGapTableSlide(Pptx::Presentation& presentation, const QString& markup);

// Replaces shape `shapeNumber` (1-based) of the slide by a table or a chart of the same place
// and size, filled from the markup's table.
void PowerPointSlide_AddTable(Pptx::Slide& slide, int shapeNumber, const QString& markup);
void PowerPointSlide_AddChart(Pptx::Slide& slide, int shapeNumber, const QString& markup);
// Writes the title and fits its size: 44 down to 16 points, the first size at which the text
// is less than 91 points tall.
void PowerPointShape_SetTitle(Pptx::Shape& shape, const QString& text);

// The data sheet of a chart: cells by (row, column), 1-based; row 1 the categories, column 1 the
// series names.
struct MSGraphDataSheet {
    QMap<QPair<int, int>, QVariant> cells;
};
// Sets the chart's type from a chart type name ("STACKED COLUMNS", "Pie", ...); "-" leaves it.
void MSGraph_SetChartType(Pptx::Chart& chart, const QString& typeName);
// Fills the data sheet from tab-separated lines (CR LF), the first one the header.
void MSGraph_SetDataSheet(MSGraphDataSheet& sheet, const QString& lines);
// The chart's series and categories from the data sheet.
void MSGraph_Update(Pptx::Chart& chart, const MSGraphDataSheet& sheet);

// Numbers of the gap table: rounded to 2 places (halves to even), a leading space when not
// negative, no zero before the point between -1 and 1 (" .75", "-.5", " 0").
QString PowerPoint_GapNumberText(double value);

// The slides the report engine writes for every question of the survey, evaluated against its
// responses in one run of the statistics engine; progress (already open) is set per slide and no
// value is given when the user cancels. The wizard's answers choose the chart types.
std::optional<QStringList> PowerPoint_SurveySlides(const LastWizardAnswers& wizard, VlmSurvey& survey, ReportRun& run,
    bool titlesFromText, bool verbatims, const PowerPointProgress& progress = {});
// The number of records of the survey's response store (0 without one).
qint64 PowerPoint_RecordCount(VlmSurvey& survey);
