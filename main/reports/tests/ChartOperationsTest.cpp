// The chart operations that ask the user or use the user's files: titles, the format painter
// and the default format.
#include "ReportsTestSupport.h"

#include "reports/ChartFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

using ReportsTest::chartOf;
using ReportsTest::Fixture;
using ReportsTest::richChart;

using ChartOperationsTest = Fixture;

TEST_F(ChartOperationsTest, SetTitleAsksWithThePositionsWords)
{
    // The index is both the argument of cfx_SetTitle and the position of the title in the chart: 0
    // left, 1 right, 2 top, 3 bottom. Prompt and caption must match it word for word.
    struct TitleCase {
        int16_t index;
        const char* prompt;
        const char* caption;
    };
    const TitleCase cases[] = {
        { 0, "Please enter a new left title for this chart slide:", "Set Left Title" },
        { 1, "Please enter a new right title for this chart slide:", "Set Right Title" },
        { 2, "Please enter a new top title for this chart slide:", "Set Top Title" },
        { 3, "Please enter a new bottom title for this chart slide:", "Set Bottom Title" },
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.index);
        ChartModel chart;
        // The old title is set so that the test can see it offered as the default text, and can
        // tell a replaced title from one that was never there.
        chart.setTitle(c.index, QStringLiteral("Old"));
        prompter.clear();
        // The answer has to be queued before the call, since cfx_SetTitle asks and uses the reply
        // before it returns.
        prompter.queueInput(QStringLiteral("Age of respondents"));
        EXPECT_TRUE(operations().cfx_SetTitle(chart, c.index));
        ASSERT_EQ(prompter.inputs().size(), 1);
        EXPECT_EQ(prompter.inputs().first().prompt, QLatin1String(c.prompt));
        EXPECT_EQ(prompter.inputs().first().title, QLatin1String(c.caption));
        EXPECT_EQ(prompter.inputs().first().defaultText, QStringLiteral("Old"));
        EXPECT_EQ(chart.title(c.index), QStringLiteral("Age of respondents"));
        // The chart began with this one title, so any text in the other three would mean that the
        // answer went to the wrong position.
        for (int other = 0; other < 4; ++other) {
            if (other != c.index) {
                EXPECT_EQ(chart.title(other), QString());
            }
        }

        // An empty answer, and Cancel, keep the title.
        for (const std::optional<QString>& answer : { std::optional<QString>(QString()), std::optional<QString>() }) {
            prompter.queueInput(answer);
            EXPECT_FALSE(operations().cfx_SetTitle(chart, c.index));
            EXPECT_EQ(chart.title(c.index), QStringLiteral("Age of respondents"));
        }
    }
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST_F(ChartOperationsTest, SetTitleBeyondTheFourTitlesAsksNothing)
{
    // A chart with titles and data is used so that the comparison at the end would show a change
    // to any of them.
    const ChartModel before = richChart();
    ChartModel chart = before;
    // 4 is the separator of the title menu: a programmer's error; 5 does nothing at all.
    EXPECT_FALSE(operations().cfx_SetTitle(chart, 4));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("Invalid title selection (seperator)")));
    // The report for 4 has to go first, or the empty diagnostics expected for 5 would still
    // contain it.
    TestEnv::clearDiagnostics();
    EXPECT_FALSE(operations().cfx_SetTitle(chart, 5));
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
    // Any other index is reported as an impossible case.
    for (const int16_t index : { int16_t(-1), int16_t(6) }) {
        TestEnv::clearDiagnostics();
        EXPECT_FALSE(operations().cfx_SetTitle(chart, index));
        EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("cfx_SetTitle"))) << index;
    }
    // One check for all four calls above: a bad index must be turned away before the user is asked
    // anything.
    EXPECT_TRUE(prompter.inputs().isEmpty());
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(chart, before);
}

TEST_F(ChartOperationsTest, FormatPainterWithoutAPaintCanSaysHowToMakeOne)
{
    // The test depends on a user folder without a paint can file; a file left there would send the
    // painter down the other path.
    ASSERT_FALSE(QFileInfo::exists(appData().UserDir + QStringLiteral("ChartFormat.cht")));
    const ChartModel before = richChart();
    ChartModel chart = before;
    // The painter returns nothing, so its outcome is read from the prompter, the chart and the
    // status texts.
    operations().cfx_FormatPainter(chart);
    ASSERT_EQ(prompter.messages().size(), 1);
    const PromptMessage& m = prompter.messages().first();
    EXPECT_EQ(m.title, QStringLiteral("Format Paintcan"));
    EXPECT_EQ(m.icon, PromptIcon::Information);
    EXPECT_EQ(m.buttons, PromptButtons::Ok);
    EXPECT_EQ(m.text,
        QStringLiteral("This action will apply the Format Paintcan template to the current chart.\r\n\r\n"
                       "Currently, there is no such template. To pick a chart to use for this template, click the "
                       "Format Paintcan button (on the standard toolbar) or select the Format menu and then choose "
                       "Format Paintcan."));
    EXPECT_EQ(chart, before);
    // The status text belongs to a template that was applied; it must not appear when there was
    // none.
    EXPECT_TRUE(status.isEmpty());
}

TEST_F(ChartOperationsTest, PaintCanThenPainterCopiesTheFormatToAnotherChart)
{
    // The painter below is given just the target chart, so the picked format reaches it through
    // ChartFormat.cht in the user folder. The paint can therefore has to be filled first.
    ASSERT_TRUE(operations().cfx_FormatPaintcan(richChart()));
    const QString can = appData().UserDir + QStringLiteral("ChartFormat.cht");
    ASSERT_TRUE(QFileInfo::exists(can));
    ChartFileRead read = ChartFile_Read(TestEnv::readBytes(can));
    ASSERT_TRUE(read.chart);
    EXPECT_EQ(read.chart->pointCount(), 0); // a format only

    ChartModel chart = chartOf({ "Yes" }, { "Count" }, { { 3 } });
    operations().cfx_FormatPainter(chart);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(chart.gallery(), ChartGallery::Area);
    EXPECT_EQ(chart.title(ChartTitle::Top), QStringLiteral("Age & sex"));
    // The value 3 is the target's own, while gallery and title above come from richChart: the
    // format was copied and the data was not.
    EXPECT_EQ(chart.value(0, 0), 3);
    EXPECT_EQ(status, QStringList { QStringLiteral("The template was applied to the current slide.") });
}

TEST_F(ChartOperationsTest, DefaultFormatIsSavedOnlyAfterYes)
{
    const QString file = appData().ReservedDir + QStringLiteral("default.cht");
    // No is tried first, while there is no default file yet; after a Yes the check that nothing
    // was written could not be made.
    prompter.queueAnswer(PromptAnswer::No);
    operations().cfx_SetDefaultTemplate(richChart());
    ASSERT_EQ(prompter.messages().size(), 1);
    const PromptMessage& m = prompter.messages().first();
    EXPECT_EQ(m.text,
        QStringLiteral("Are you sure you want to use this chart as the default template for all new charts that you "
                       "create?"));
    EXPECT_EQ(m.title, QStringLiteral("Use As Default Format"));
    EXPECT_EQ(m.icon, PromptIcon::Question);
    EXPECT_EQ(m.buttons, PromptButtons::YesNo);
    // The prompt offers Yes as its default answer, so the No queued above is a choice against the
    // default.
    EXPECT_EQ(m.defaultAnswer, PromptAnswer::Yes);
    // The question comes before any writing: after No the file must not exist at all, not even
    // empty.
    EXPECT_FALSE(QFileInfo::exists(file));

    prompter.queueAnswer(PromptAnswer::Yes);
    operations().cfx_SetDefaultTemplate(richChart());
    ChartFileRead read = ChartFile_Read(TestEnv::readBytes(file));
    ASSERT_TRUE(read.chart);
    // This differs from the paint can, whose file reads back with no points: the default file
    // keeps the data along with the format.
    EXPECT_EQ(*read.chart, richChart()); // the whole chart, data and all
}

} // namespace
