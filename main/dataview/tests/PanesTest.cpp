// The question and statistics panes offscreen, the statistics through a fake engine: rows 1 to 4
// as written, the numeric list after a blank row 5 with the default setting, only rows 1 to 4 for
// a choose-many column, an item without "=" with an empty caption, hidden rows left out, a
// hidden pane that ignores the grid, a grid of 40 000 rows, the text of a double-click, and the
// pane without an engine; the program's two panes, made once. Screenshots of both panes.
#include "dataview/DataViewPanes.h"
#include "dataview/DatabaseQuestionPane.h"
#include "dataview/DatabaseStatPane.h"
#include "dataview/PaneStatistics.h"
#include "host/AppCon.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "model/tests/QuestionnaireTestSupport.h"
#include "platform/tests/DialogTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Frequencies by the rules the statistics engine follows; the mean, smallest and largest value;
// any other code 0.
class FakeStatistics : public IPaneStatistics {
public:
    // The count is taken over values and the sample over answers, less the excluded codes. For 4,
    // 2, 4, 0, 6, 8 and the value 4, the count is 2, the 0 drops out of the sample to leave 5, and
    // the fraction is 2 / 5 = 0.4.
    FrequencyStatistics Frequencies(
        const QStringList& values, const QString& value, const QStringList& answers) override
    {
        const QStringList excluded = { QString(), QStringLiteral("[Not Asked]"), QStringLiteral("[Not Answered]"),
            QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("-2"), QStringLiteral("-3") };
        FrequencyStatistics f;
        for (const QString& v : values)
            f.cnt += v == value ? 1 : 0;
        for (const QString& a : answers)
            f.sampleAnswering += excluded.contains(a) ? 0 : 1;
        // These two markers are still counted, but their fraction is 0 because they are not part
        // of the answering sample. The test on sampleAnswering also prevents a division by zero
        // when nobody answered.
        const bool outside = value == QLatin1String("[Not Asked]") || value == QLatin1String("[Not Answered]");
        f.fraction = f.sampleAnswering > 0 && !outside ? double(f.cnt) / double(f.sampleAnswering) : 0;
        return f;
    }
    std::optional<double> Statistic(const QString& code, const std::vector<double>& numbers) override
    {
        // Must come before front() is read below, which is undefined on an empty vector. Format
        // turns the missing value into "NA".
        if (numbers.empty())
            return std::nullopt;
        double sum = 0, lo = numbers.front(), hi = numbers.front();
        for (double n : numbers) {
            sum += n;
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
        if (code == QLatin1String("avg"))
            return sum / double(numbers.size());
        if (code == QLatin1String("min"))
            return lo;
        if (code == QLatin1String("max"))
            return hi;
        if (code == QLatin1String("sum"))
            return sum;
        // Any other code gives 0 instead of nullopt, so a statistic this fake does not compute,
        // such as the Skew row, reads "0.00" and not "NA".
        return 0.0;
    }
    // Fractions are scaled only for the percent format: 0.4 becomes "40.00%". The format "0"
    // rounds to a whole number, and any other format gives two decimals, so 24 becomes "24.00".
    QString Format(std::optional<double> value, const QString& format) override
    {
        if (!value)
            return QStringLiteral("NA");
        if (format == QLatin1String("0.00%"))
            return QString::number(*value * 100, 'f', 2) + u'%';
        if (format == QLatin1String("0"))
            return QString::number(std::round(*value), 'f', 0);
        return QString::number(*value, 'f', 2);
    }
};

// Installs its own prompter as the current one for each test. TearDown puts the old one back while
// the prompts member still exists, so no pointer to a destroyed prompter remains.
class Panes : public ::testing::Test {
protected:
    void SetUp() override { mOldPrompter = setPrompter(&prompts); }
    void TearDown() override { setPrompter(mOldPrompter); }

    // A response grid of one column "Q1" with the values, current cell at the row.
    void fill(Grid& grid, const QStringList& values, int current)
    {
        // Row 0 holds the heading, so values.at(r) lands in grid row r + 1. Column 1 gets the row
        // number and column 2 the value.
        grid.setCols(3);
        grid.setRows(1 + int(values.size()));
        grid.setTextMatrix(0, 2, QStringLiteral("Q1"));
        for (int r = 0; r < values.size(); ++r) {
            grid.setTextMatrix(r + 1, 1, QString::number(r + 1));
            grid.setTextMatrix(r + 1, 2, values.at(r));
        }
        // A grid row, not an index into values: 1 selects the first value.
        grid.setRow(current);
        grid.setCol(2);
    }
    // Reads caption and value of each row below row 0, so list index n is grid row n + 1: the
    // blank row 5 is at(4). A grid with no more than its heading row gives an empty list.
    QList<QStringList> rowsOf(DatabaseStatPane& pane)
    {
        QList<QStringList> rows;
        for (int r = 1; r < pane.statGrid().Rows(); ++r)
            rows.append({ pane.statGrid().TextMatrix(r, 0), pane.statGrid().TextMatrix(r, 1) });
        return rows;
    }

    ScriptedPrompter prompts;
    const std::shared_ptr<IPaneStatistics> statistics = std::make_shared<FakeStatistics>();
    Prompter* mOldPrompter = nullptr;
};

// The result for 4, 2, 4, 0, 6, 8 with the cell on a 4: the 0 belongs to the sample size of 6 but
// not to the 5 answering, and 2 / 5 is 40.00%.
const QList<QStringList> kFrequencies = {
    { "Count", "2 responses are 4" },
    { "Frequency", "40.00% of the sample answering" },
    { "Sample Answering", "5" },
    { "Sample Size", "6" },
};

TEST_F(Panes, TheStatisticsOfTheCurrentCell)
{
    // Set explicitly because the setting outlives a test, and other tests here store different
    // lists under the same key.
    AppCon_SetVal(QString::fromLatin1(kStatsSettingKey), QString::fromLatin1(kStatsSettingDefault));
    Grid data;
    fill(data, { "4", "2", "4", "0", "6", "8" }, 1);
    DatabaseStatPane pane(prompts, nullptr, statistics);
    pane.CalculateStats(data, nullptr);
    QList<QStringList> rows = rowsOf(pane);
    // Four frequency rows, one blank row and thirteen numeric statistics.
    ASSERT_EQ(rows.size(), 18);
    EXPECT_EQ(rows.mid(0, 4), kFrequencies);
    EXPECT_EQ(rows.at(4), QStringList({ "", "" })) << "row 5 stays blank with the default setting";
    // The 0 left out of the answering sample does count as a number: it is the minimum, and the
    // average is 24 / 6 = 4.
    EXPECT_EQ(rows.at(5), QStringList({ "Minimum", "0.00" }));
    EXPECT_EQ(rows.at(6), QStringList({ "Maximum", "8.00" }));
    EXPECT_EQ(rows.at(7), QStringList({ "Sum", "24.00" }));
    EXPECT_EQ(rows.at(8), QStringList({ "Average", "4.00" }));
    EXPECT_EQ(rows.at(17), QStringList({ "Skew", "0.00" }));
    DialogTest::screenshot(pane, QStringLiteral("statistics-pane.png"));

    // A choose-many column: rows 1 to 4 only.
    ModelTest::StandInQuestion many(QStringLiteral("1"), QStringLiteral("multiple"));
    pane.CalculateStats(data, &many);
    EXPECT_EQ(rowsOf(pane), kFrequencies);

    // An item without "=" shows its statistic with an empty caption; codes in any case.
    AppCon_SetVal(QString::fromLatin1(kStatsSettingKey), QStringLiteral("MAX|avg=Mean"));
    pane.CalculateStats(data, nullptr);
    rows = rowsOf(pane);
    // Four frequency rows and two statistics. This list has no empty first item, so no blank row
    // comes between them.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.at(4), QStringList({ "", "8.00" }));
    EXPECT_EQ(rows.at(5), QStringList({ "Mean", "4.00" }));

    // Hidden rows are left out; the current value hidden counts 0.
    data.setRowHidden(3, true);
    // Rows 1 and 3 hold both 4s. With them hidden, 2, 0, 6 and 8 remain: sample size 4 and a count
    // of 0, although the current cell still reads 4.
    data.setRowHidden(1, true);
    pane.CalculateStats(data, nullptr);
    rows = rowsOf(pane);
    EXPECT_EQ(rows.at(0), QStringList({ "Count", "0 responses are 4" }));
    EXPECT_EQ(rows.at(1), QStringList({ "Frequency", "0.00% of the sample answering" }));
    EXPECT_EQ(rows.at(3), QStringList({ "Sample Size", "4" }));

    // An empty cell empties the pane; one number shows rows 1 to 4 only.
    fill(data, { "", "x" }, 1);
    pane.CalculateStats(data, nullptr);
    EXPECT_TRUE(rowsOf(pane).isEmpty());
    // The "x" is not a number, so just one number is left and the numeric list is dropped,
    // although the setting still names two statistics.
    fill(data, { "5", "x" }, 1);
    pane.CalculateStats(data, nullptr);
    EXPECT_EQ(rowsOf(pane).size(), 4);
}

TEST_F(Panes, AHiddenPaneIgnoresTheGridAndLargeGridsAreCounted)
{
    Grid data;
    QStringList many;
    for (int n = 0; n < 40000; ++n)
        many.append(QString::number(n % 4));
    // The values repeat 0, 1, 2, 3, each 10000 times. Grid row 2 holds the second value, so the
    // current value is 1.
    fill(data, many, 2);
    DatabaseStatPane pane(prompts, nullptr, statistics);
    pane.CalculateStats(data, nullptr);
    QList<QStringList> rows = rowsOf(pane);
    // Only a lower bound, because this test does not store the statistics setting, on which the
    // number of rows after the fourth depends.
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.at(0), QStringList({ "Count", "10000 responses are 1" }));
    EXPECT_EQ(rows.at(3), QStringList({ "Sample Size", "40000" }));

    pane.HideStats();
    EXPECT_FALSE(pane.shown());
    fill(data, { "7", "7" }, 1);
    pane.CalculateStats(data, nullptr);
    // The grid now holds two 7s, yet the rows must equal those saved before hiding.
    EXPECT_EQ(rowsOf(pane), rows);
    pane.ShowStats();
    EXPECT_EQ(rowsOf(pane), rows) << "the old content stays until the cell changes";
    pane.CalculateStats(data, nullptr);
    EXPECT_EQ(rowsOf(pane).at(0), QStringList({ "Count", "2 responses are 7" }));
}

TEST_F(Panes, ADoubleClickShowsThePaneAsText)
{
    // The empty item before the bar produces the blank row, which becomes the empty line in the
    // expected text.
    AppCon_SetVal(QString::fromLatin1(kStatsSettingKey), QStringLiteral("|avg=Average"));
    Grid data;
    fill(data, { "4", "2", "4", "0", "6", "8" }, 1);
    DatabaseStatPane pane(prompts, nullptr, statistics);
    pane.CalculateStats(data, nullptr);
    pane.StatGrid_DblClick();
    EXPECT_TRUE(prompts.texts().isEmpty()) << "no response-data window is active";
    // The pane gets the column heading through this callback. Before it was set, the same
    // double-click showed no text; now the heading ends the title.
    pane.setActiveColumnHeading([] { return std::optional<QString>(QStringLiteral("Q1")); });
    pane.StatGrid_DblClick();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts().at(0).title, QStringLiteral("Statistics for Q1"));
    EXPECT_EQ(prompts.texts().at(0).height, 5000);
    EXPECT_EQ(prompts.texts().at(0).text,
        QStringLiteral("Count: 2 responses are 4\r\nFrequency: 40.00% of the sample answering\r\n"
                       "Sample Answering: 5\r\nSample Size: 6\r\n\r\nAverage: 4.00\r\n"));
}

TEST_F(Panes, WithoutTheStatisticsEngineThePaneSaysSo)
{
    Grid data;
    fill(data, { "4", "2" }, 1);
    // With a null engine the pane must not calculate; it shows a single row with the message and
    // an empty value.
    DatabaseStatPane pane(prompts, nullptr, nullptr);
    pane.CalculateStats(data, nullptr);
    EXPECT_EQ(rowsOf(pane), QList<QStringList>({ { "Statistics are not available in this version.", "" } }));
}

TEST_F(Panes, TheQuestionPaneShowsTheColumnsQuestion)
{
    DatabaseQuestionPane pane;
    pane.ShowQuestion(nullptr, QStringLiteral("RecordId"));
    EXPECT_EQ(pane.questionText(), QStringLiteral("[No Question associated with this column]"));
    pane.setQuestionText(QStringLiteral("How satisfied are you with the service of our staff?"));
    auto* text = pane.findChild<QPlainTextEdit*>(QStringLiteral("txtQstTxt"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    pane.resize(400, 200);
    DialogTest::screenshot(pane, QStringLiteral("question-pane.png"));
    auto* label = pane.findChild<QLabel*>(QStringLiteral("lblQstTxt"));
    // Half of the pane's width of 400 is 200, where the middle of the label has to be.
    EXPECT_EQ(label->x() + label->width() / 2, 200) << "the caption stays centred";
    EXPECT_EQ(text->height(), 200 - label->height());
    // Integer division makes 100 / 15 equal 6, so the expected width is 394.
    EXPECT_EQ(text->width(), 400 - 100 / 15);
    const int kept = text->height();
    // Subtracting the label's height would leave the text box a height of -2 here.
    pane.resize(400, label->height() - 2);
    EXPECT_EQ(text->height(), kept) << "a pane shorter than its label keeps the text box's height";
}

// The program's panes are made on first use and kept; one the main window let go is made again;
// the statistics pane computes with the engine and asks the prompter the panes were made with.
TEST_F(Panes, TheProgramsPanesAreMadeOnceAndAgainAfterTheyAreGone)
{
    // Distinct from the fixture's prompter, which is the current one during the test. Text that
    // arrives here and not there shows that the pane uses the one it was given.
    ScriptedPrompter handed;
    int barAsked = 0;
    // Counts the requests and returns no bar, so the panes also have to work with a null command
    // bar.
    DataViewPanes panes(handed, nullptr, statistics, [&barAsked]() -> CommandBar* {
        ++barAsked;
        return nullptr;
    });
    DatabaseQuestionPane* question = panes.questionPane();
    DatabaseStatPane* stat = panes.statPane();
    ASSERT_TRUE(question && stat);
    EXPECT_EQ(panes.paneWindow(QStringLiteral("DatabaseQuestionPane")), question);
    EXPECT_EQ(panes.paneWindow(QStringLiteral("DatabaseStatPane")), stat);
    EXPECT_EQ(panes.paneWindow(QStringLiteral("InvitePane")), nullptr);

    AppCon_SetVal(QString::fromLatin1(kStatsSettingKey), QStringLiteral("|avg=Average"));
    Grid data;
    fill(data, { "4", "2", "4", "0", "6", "8" }, 1);
    stat->CalculateStats(data, nullptr);
    EXPECT_EQ(rowsOf(*stat).mid(0, 4), kFrequencies);
    stat->setActiveColumnHeading([] { return std::optional<QString>(QStringLiteral("Q1")); });
    stat->StatGrid_DblClick();
    EXPECT_EQ(handed.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().isEmpty());

    delete stat; // as the main window deletes its docked panes when it closes
    // The holder has to notice the deletion, since returning the old pointer would hand out a
    // destroyed pane. The new pane is then kept like the first, as the next check shows.
    DatabaseStatPane* again = panes.statPane();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(panes.statPane(), again);
    again->ShowStats();
    EXPECT_GT(barAsked, 0) << "the new pane shows its band on the command bar it was given";
}

} // namespace
