// A chart written into an HTML page as bar tables, compared with golden files.
#include "ReportsTestSupport.h"

#include "host/CoreStringBuilder.h"
#include "reports/ChartOperations.h"

namespace {

using ReportsTest::chartOf;
using ReportsTest::Fixture;

// The expected page is compared as a whole text, so blanks and line ends in the golden file matter
// as much as its tags.
QString golden(const QString& name)
{
    return QString::fromUtf8(TestEnv::readBytes(ReportsTest::dataFile(QStringLiteral("html/") + name)));
}

// The flag whole is what cfx_Export_HTMBody must return. When it is false, the golden file holds
// just the part of the page written before the export stopped.
struct HtmlCase {
    const char* golden;
    ChartModel chart;
    bool whole;
};

using ChartHtml = Fixture;

TEST_F(ChartHtml, WritesTheChartAsBarTables)
{
    ChartModel one = chartOf({ "Yes", "No", "Not sure" }, { " Respondents " }, { { 30, 12, 7 } });
    one.setTitle(ChartTitle::Top, QStringLiteral("Would you recommend us?"));
    one.setTitle(ChartTitle::Bottom, QStringLiteral("All respondents"));

    ChartModel three = chartOf({ "North", "South" }, { "2019", "2020", "2021" }, { { 10, 20 }, { 15, 25 }, { 20, 5 } });
    three.setTitle(ChartTitle::Top, QStringLiteral("Sales by region"));
    three.setTitle(ChartTitle::Left, QStringLiteral("Units"));
    three.setTitle(ChartTitle::Right, QStringLiteral("Year"));

    // Every text a respondent or author typed is escaped: a label, a legend and every title.
    ChartModel hostile
        = chartOf({ "Age <18", "<b>&amp;</b>" }, { "A & B", "<script>x</script>" }, { { 1, 2 }, { 3, 4 } });
    hostile.setTitle(ChartTitle::Top, QStringLiteral("Q1 <i>&</i>"));
    hostile.setTitle(ChartTitle::Left, QStringLiteral("<left>"));
    hostile.setTitle(ChartTitle::Right, QStringLiteral("\"right\" & co"));
    hostile.setTitle(ChartTitle::Bottom, QStringLiteral("</I><bottom>"));

    // Bar widths are 70 x value / largest value. With nothing but zeros the largest value is 0 and
    // there is nothing to divide by, so this case expects false.
    ChartModel zeros = chartOf({ "Yes", "No" }, { "Count" }, { { 0, 0 } });
    zeros.setTitle(ChartTitle::Top, QStringLiteral("Nobody answered"));

    const QList<HtmlCase> cases = {
        { "one-series.html", one, true },
        { "three-series.html", three, true },
        { "escaped.html", hostile, true },
        { "all-zero.html", zeros, false },
    };
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.golden);
        TestEnv::clearDiagnostics();
        CoreStringBuilder out;
        // The export appends to what the builder already holds, so this tag has to stand at the
        // start of each golden file too.
        out.Append(QStringLiteral("<BODY>\r\n"));
        EXPECT_EQ(cfx_Export_HTMBody(c.chart, out), c.whole);
        EXPECT_EQ(out.Text(), golden(QLatin1String(c.golden)));
        // All values 0 is one report of the division, and the page stops after the heading.
        EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("cfx_Export_HTMBody")), c.whole ? 0 : 1);
        if (!c.whole) {
            EXPECT_TRUE(ReportsTest::reported(QStringLiteral("cfx_Export_HTMBody"), 11));
        }
    }
}

TEST_F(ChartHtml, BarWidthsRoundHalvesToTheEvenNumber)
{
    // 70 x 1 / 28 = 2.5 gives 2; 70 x 3 / 28 = 7.5 gives 8; 28 gives the full 70.
    const ChartModel chart = chartOf({ "a", "b", "c" }, { "s" }, { { 1, 3, 28 } });
    CoreStringBuilder out;
    ASSERT_TRUE(cfx_Export_HTMBody(chart, out));
    EXPECT_TRUE(out.Text().contains(QLatin1String(">a</TD><TD WIDTH=2% BGCOLOR=\"BLUE\">&nbsp</TD><TD WIDTH=73%>1<")));
    EXPECT_TRUE(out.Text().contains(QLatin1String(">b</TD><TD WIDTH=8% BGCOLOR=\"BLUE\">&nbsp</TD><TD WIDTH=67%>3<")));
    EXPECT_TRUE(out.Text().contains(QLatin1String(">c</TD><TD WIDTH=70% BGCOLOR=\"BLUE\">&nbsp</TD><TD WIDTH=5%>28<")));
}

TEST_F(ChartHtml, LabelsThatLookLikeNumbersAreNoValues)
{
    // Years as labels: the largest value, not the label 2021, sets the full width.
    const ChartModel chart = chartOf({ "2020", "2021" }, { "Responses" }, { { 40, 20 } });
    CoreStringBuilder out;
    ASSERT_TRUE(cfx_Export_HTMBody(chart, out));
    EXPECT_TRUE(out.Text().contains(QLatin1String(">2020</TD><TD WIDTH=70% ")));
    EXPECT_TRUE(out.Text().contains(QLatin1String(">2021</TD><TD WIDTH=35% ")));
}

} // namespace
