// Type names as slide markup and menus write them: the chart each gives, and the Qt Charts series
// the view draws it with.
#include "PresentationsTestSupport.h"

#include "presentations/charts/ChartDrawing.h"

#include <QAbstractSeries>
#include <QChart>
#include <QPieSeries>

namespace {

using ReportsTest::Fixture;

// One row of the table below: a type name, what chartOfType should make of it, and the type of the
// first series ChartDrawing_Make should then draw. Rows are filled in by position, so a new field
// belongs at the end with a default, as reports has, or each row must change.
struct TypeCase {
    const char* name;
    ChartGallery gallery;
    ChartStacking stacking;
    bool horizontal;
    QAbstractSeries::SeriesType series;
    // Compared after masking with the two legend flags, so a row claims nothing about other style
    // bits.
    uint32_t legends; // the legend flags the name sets
    // Left out by the rows whose name is known. "Radar" is not known: it gives 1 report and falls
    // back to horizontal bars without stacking or legends.
    int reports = 0; // reports of cfx_SetTypeFromStr
};

using ChartTypes = Fixture;

// Follows each name through both steps, from text to model and from model to drawn chart. "Stacked
// Columns To 100%", for example, becomes gallery Bar with Stacked100 and horizontal off, and that
// combination is drawn as SeriesTypePercentBar.
TEST_F(ChartTypes, EachNameGivesItsChartAndItsSeries)
{
    using S = QAbstractSeries;
    // Pies and doughnuts turn the point legend on and plainly stacked bars the series legend. Bars
    // stacked to 100% set neither.
    constexpr uint32_t kPoint = ChartStyle::PointLegend;
    constexpr uint32_t kSeries = ChartStyle::SeriesLegend;
    const auto none = ChartStacking::None;
    const auto stacked = ChartStacking::Stacked;
    const auto percent = ChartStacking::Stacked100;
    // clang-format off
    const TypeCase cases[] = {
        // name                          gallery                   stacking horizontal series                          legends
        { "Stacked Bars",                ChartGallery::Bar,        stacked, true,  S::SeriesTypeHorizontalStackedBar, kSeries },
        { "stacked bars",                ChartGallery::Bar,        stacked, true,  S::SeriesTypeHorizontalStackedBar, kSeries },
        { "Stacked Columns To 100%",     ChartGallery::Bar,        percent, false, S::SeriesTypePercentBar,           0 },
        { "STACKED COLUMNS",             ChartGallery::Bar,        stacked, false, S::SeriesTypeStackedBar,           kSeries },
        { "Stacked Horizontal Bars To 100%", ChartGallery::Bar,    percent, true,  S::SeriesTypeHorizontalPercentBar, 0 },
        { "Normalized Column",           ChartGallery::Bar,        percent, false, S::SeriesTypePercentBar,           0 },
        { "Pies",                        ChartGallery::Pie,        none,    false, S::SeriesTypePie,                  kPoint },
        { "&Pie",                        ChartGallery::Pie,        none,    false, S::SeriesTypePie,                  kPoint },
        { "High-Low",                    ChartGallery::HiLow,      none,    false, S::SeriesTypeLine,                 0 },
        { "Open-Hi-Low-Close",           ChartGallery::HiLow,      none,    false, S::SeriesTypeLine,                 0 },
        { "Doughnut",                    ChartGallery::Doughnut,   none,    false, S::SeriesTypePie,                  kPoint },
        { "&Columns",                    ChartGallery::Bar,        none,    false, S::SeriesTypeBar,                  0 },
        { "&Horizontal Bars",            ChartGallery::Bar,        none,    true,  S::SeriesTypeHorizontalBar,        0 },
        { "Bars",                        ChartGallery::Bar,        none,    true,  S::SeriesTypeHorizontalBar,        0 },
        { "&Pareto",                     ChartGallery::Pareto,     none,    false, S::SeriesTypeBar,                  0 },
        { "&Area",                       ChartGallery::Area,       none,    false, S::SeriesTypeArea,                 0 },
        { "&Lines",                      ChartGallery::Line,       none,    false, S::SeriesTypeLine,                 0 },
        { "&Fit To Curve",               ChartGallery::Spline,     none,    false, S::SeriesTypeSpline,               0 },
        { "Spline",                      ChartGallery::Spline,     none,    false, S::SeriesTypeSpline,               0 },
        { "C&ubes",                      ChartGallery::Cube,       none,    false, S::SeriesTypeBar,                  0 },
        { "&Scatter (X Vs. Y)",          ChartGallery::Scatter,    none,    false, S::SeriesTypeScatter,              0 },
        { "Polar",                       ChartGallery::Polar,      none,    false, S::SeriesTypeLine,                 0 },
        { "Surface",                     ChartGallery::Surface,    none,    false, S::SeriesTypeArea,                 0 },
        { "Radar",                       ChartGallery::Bar,        none,    true,  S::SeriesTypeHorizontalBar,        0, 1 },
        { "",                            ChartGallery::Bar,        none,    true,  S::SeriesTypeHorizontalBar,        0, 1 },
    };
    // clang-format on
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row counts its own reports. One left over from an earlier row would spoil the count
        // expected further down.
        TestEnv::clearDiagnostics();
        ChartModel chart = PresentationsTest::chartOfType(QLatin1String(c.name));
        EXPECT_EQ(chart.gallery(), c.gallery);
        EXPECT_EQ(chart.stacking(), c.stacking);
        EXPECT_EQ(chart.horizontal(), c.horizontal);
        // Both flags are in the mask, so a pie must have the point legend on and the series legend
        // off as well.
        EXPECT_EQ(chart.style() & (ChartStyle::PointLegend | ChartStyle::SeriesLegend), c.legends);
        EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("cfx_SetTypeFromStr")), c.reports);

        // The chart owns its series, so the pointers taken from it below hold only until the end
        // of this pass.
        const std::unique_ptr<QChart> drawn = ChartDrawing_Make(chart);
        // An empty list has no first() to look at, hence ASSERT, which ends the whole test and not
        // just this row.
        ASSERT_FALSE(drawn->series().isEmpty());
        // Several galleries share a series type: Cube and Pareto start with bars, HiLow and Polar
        // with lines, Surface with an area.
        EXPECT_EQ(drawn->series().first()->type(), c.series);
        // Comparing two truths checks both directions: the Polar row must give a polar chart and
        // no other row may. The series type cannot show this, since Polar and Line both expect
        // SeriesTypeLine.
        EXPECT_EQ(drawn->chartType() == QChart::ChartTypePolar, c.gallery == ChartGallery::Polar);
        if (c.gallery == ChartGallery::Doughnut || c.gallery == ChartGallery::Pie) {
            const auto* pie = static_cast<QPieSeries*>(drawn->series().first());
            // Doughnuts and pies are both drawn as pie series, so the hole is what tells them
            // apart: above 0 for a doughnut, 0 for a pie.
            EXPECT_EQ(pie->holeSize() > 0, c.gallery == ChartGallery::Doughnut);
            EXPECT_EQ(drawn->series().size(), 2); // a pie per series
        }
    }
}

// The dash is a name that sets no type. The model is first given a state that a real type name
// would disturb, so that whatever survives was truly left alone.
TEST_F(ChartTypes, ADashKeepsTheTypeAndClearsTheLegends)
{
    ChartModel chart = PresentationsTest::chartOfType(QStringLiteral("Stacked Columns"));
    // Changing the gallery alone leaves Stacked in place. Area with Stacked is a pair that no name
    // in the table above gives, so a dash that chose a type would change one or the other.
    chart.setGallery(ChartGallery::Area);
    // ShowValues is the control: it is a style bit but no legend, so it must outlive the dash. The
    // series legend is already on, set by the name "Stacked Columns".
    chart.setStyleBits(ChartStyle::PointLegend | ChartStyle::ShowValues, true);
    cfx_SetTypeFromStr(chart, QStringLiteral("-"));
    EXPECT_EQ(chart.gallery(), ChartGallery::Area);
    EXPECT_EQ(chart.stacking(), ChartStacking::Stacked);
    EXPECT_FALSE(chart.hasStyle(ChartStyle::PointLegend));
    EXPECT_FALSE(chart.hasStyle(ChartStyle::SeriesLegend));
    EXPECT_TRUE(chart.hasStyle(ChartStyle::ShowValues));
    // Unlike an unknown name, the dash is accepted without a report.
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

// The lookup key is in capitals, without the menu's ampersand, with HIGH-LOW shortened to HILOW
// wherever it stands and one S taken off the end. "Pies" thus becomes PIES and then PIE, which
// lets singular and plural share an entry.
TEST(ChartTypeNames, AreNormalisedBeforeTheyAreLookedUp)
{
    // Each pair is the text given and the key expected. COLUMNS keeps its S in "Stacked Columns To
    // 100%" because the name ends in a percent sign.
    const std::pair<const char*, const char*> cases[] = {
        { "Stacked Bars", "STACKED BAR" }, { "Stacked Columns To 100%", "STACKED COLUMNS TO 100%" }, { "Pies", "PIE" },
        { "High-Low", "HILOW" }, { "Open-High-Low-Close", "OPEN-HILOW-CLOSE" },
        { "&Scatter (X Vs. Y)", "SCATTER (X VS. Y)" }, { "Bass", "BAS" }, // one final S only
    };
    for (const auto& [name, normalized] : cases)
        EXPECT_EQ(ChartType_Normalize(QLatin1String(name)), QLatin1String(normalized)) << name;
}

} // namespace
