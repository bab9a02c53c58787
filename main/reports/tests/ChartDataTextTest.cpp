// Building a chart from data text: the legend line, the labels, the values, and what the chart
// keeps of itself.
#include "ReportsTestSupport.h"

#include "reports/ChartOperations.h"

namespace {

using ReportsTest::chartOf;
using ReportsTest::Fixture;

// One row of the first test's table: the data text with its noLegendLine flag, and the three lists
// that legendsOf, labelsOf and valuesOf must read back from the chart. Columns of the text become
// series and its lines become points, so the lines "Yes 12 15" and "No 3 4" are expected as { 12,
// 3 } and { 15, 4 }.
struct DataCase {
    const char* name;
    QString text;
    bool noLegendLine;
    QStringList legends;
    QStringList labels;
    QList<QList<double>> values; // values[s][p]
};

// Keeps the series-first order of DataCase::values. A chart with series but no points gives one
// empty list for each series, which is why a legend line alone expects { {}, {} }; a chart with
// points but no series gives an empty list.
QList<QList<double>> valuesOf(const ChartModel& chart)
{
    QList<QList<double>> values;
    for (int s = 0; s < chart.seriesCount(); ++s) {
        QList<double> series;
        for (int p = 0; p < chart.pointCount(); ++p)
            series.append(chart.value(s, p));
        values.append(series);
    }
    return values;
}

QStringList legendsOf(const ChartModel& chart)
{
    QStringList legends;
    for (int s = 0; s < chart.seriesCount(); ++s)
        legends.append(chart.seriesLegend(s));
    return legends;
}

QStringList labelsOf(const ChartModel& chart)
{
    QStringList labels;
    for (int p = 0; p < chart.pointCount(); ++p)
        labels.append(chart.pointLabel(p));
    return labels;
}

using ChartDataText = Fixture;

TEST_F(ChartDataText, BuildsSeriesAndPointsFromTheText)
{
    // The length is pinned because the table expects this label shortened: its first 37 characters
    // and three dots, 40 in all.
    const QString label45 = QStringLiteral("How satisfied are you with the opening hours?");
    ASSERT_EQ(label45.size(), 45);
    // In these rows the first data line sets the number of series: "Yes" alone gives none although
    // "No 3" follows it, and "C 4 5 6" loses its 6 because the line of A has two values. Without a
    // data line the legend line sets it.
    const QList<DataCase> cases = {
        { "a legend line", QStringLiteral("Answer\tMen\tWomen\r\nYes\t12\t15\r\nNo\t3\t4\r\n"), false,
            { "Men", "Women" }, { "Yes", "No" }, { { 12, 3 }, { 15, 4 } } },
        { "no legend line", QStringLiteral("Yes\t12\t15\r\nNo\t3\t4"), true, { "", "" }, { "Yes", "No" },
            { { 12, 3 }, { 15, 4 } } },
        { "a legend line of one cell names no series", QStringLiteral("Answer\r\nYes\t1"), false, { "" }, { "Yes" },
            { { 1 } } },
        { "a first data line of one cell: no series", QStringLiteral("Answer\tCount\r\nYes\r\nNo\t3"), false, {},
            { "Yes", "No" }, {} },
        { "a 45-character label", label45 + QStringLiteral("\t7"), true, { "" },
            { "How satisfied are you with the openin..." }, { { 7 } } },
        { "a label with a line break", QStringLiteral("Yes,\nvery\t7\r\nNo\r\t2"), true, { "" },
            { "Yes, \\ very", "No \\ " }, { { 7, 2 } } },
        { "a text where a value belongs", QStringLiteral("Yes\tmany\t1,250.5\r\nNo\tn/a\t-2e3"), true, { "", "" },
            { "Yes", "No" }, { { 0, 0 }, { 1250.5, -2000 } } },
        // A choose-one question's chart slide shows its percentages in a "0%" column.
        { "percentages are their numbers",
            QStringLiteral("Choice\tPercent\r\nYes\t40%\r\nNo\t 12.5 %\r\nMaybe\t%\r\nLater\t%5\r\nNever\t0%"), false,
            { "Percent" }, { "Yes", "No", "Maybe", "Later", "Never" }, { { 40, 12.5, 0, 0, 0 } } },
        { "missing cells are 0, extra cells ignored", QStringLiteral("A\t1\t2\r\nB\t3\r\nC\t4\t5\t6"), true, { "", "" },
            { "A", "B", "C" }, { { 1, 3, 4 }, { 2, 0, 5 } } },
        { "an empty text", QString(), true, {}, {}, {} },
        { "a legend line alone", QStringLiteral("\tMen\tWomen\r\n"), false, { "Men", "Women" }, {}, { {}, {} } },
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChartModel chart;
        cfx_CreateChartFromData(chart, c.text, c.noLegendLine);
        EXPECT_EQ(legendsOf(chart), c.legends);
        EXPECT_EQ(labelsOf(chart), c.labels);
        EXPECT_EQ(valuesOf(chart), c.values);
        EXPECT_EQ(chart.valueScale().minimum, 0.0); // the value axis starts at 0
    }
    // Checked once for the whole table: words in place of numbers, short lines and an empty text
    // are all taken without a diagnostic.
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST_F(ChartDataText, KeepsTheChartsFormatAndComesBackFromItsOwnDataText)
{
    ChartModel chart = ReportsTest::richChart();
    const ChartModel before = chart;
    // The new text has one series and one point, so the data is replaced while the format compared
    // below must stay that of the copy.
    cfx_CreateChartFromData(chart, QStringLiteral("\tA\r\nx\t1"), false);
    EXPECT_EQ(chart.gallery(), before.gallery());
    EXPECT_EQ(chart.style(), before.style());
    EXPECT_EQ(chart.title(ChartTitle::Top), before.title(ChartTitle::Top));
    EXPECT_EQ(chart.look(1), before.look(1));

    // The data text (the chart's clipboard form) builds the same data again; tabs and line breaks
    // inside texts come back as blanks and " \ ".
    ChartModel again;
    // The flag is false because the data text begins with its legend line. Labels and values are
    // compared with the original, the legends with literals, since the second one comes back
    // altered.
    cfx_CreateChartFromData(again, before.dataText(), false);
    EXPECT_EQ(labelsOf(again), labelsOf(before));
    EXPECT_EQ(legendsOf(again), (QStringList { "Men", "Women and \\ others" }));
    EXPECT_EQ(valuesOf(again), valuesOf(before));
}

TEST_F(ChartDataText, TooManyValuesAreRefusedAndTheChartStays)
{
    ChartModel chart = chartOf({ "A" }, { "S" }, { { 5 } });
    // 2000 series of 600 points: more values than a chart holds.
    QString text = QStringLiteral("label") + QString(QStringLiteral("\t1")).repeated(2000);
    text += QString(QStringLiteral("\r\nx")).repeated(599);
    cfx_CreateChartFromData(chart, text, true);
    // A refusal must come before the old data is touched; the chart is compared with a second one
    // built the same way.
    EXPECT_EQ(chart, chartOf({ "A" }, { "S" }, { { 5 } }));
    EXPECT_TRUE(ReportsTest::reported(QStringLiteral("cfx_CreateChartFromData"), 7));
}

} // namespace
