// The response grid saved as a new response database and as an SPSS data file: the filter
// question answered both ways, Cancel keeping the rows done, two columns with one key, the time
// of submission as a date-and-time variable (read back by ReadStat), a time column without its
// variable, and the texts a time may come as.
#include "ExportTestSupport.h"

#include "datastores/GridExports.h"
#include "datastores/JetDataConnection.h"
#include "host/ScriptedProgress.h"
#include "host/spss/tests/SavReader.h"
#include "questions/SpssExport.h"

#include <QFileInfo>

using StoreTest::ExportFixture;

namespace {

// Saves hand-filled grids through the export functions and judges the result by the file written,
// not by what the call reports. Databases are reopened through a fresh JetDataConnection and SPSS
// files are parsed by SavTest::readSav. Answers and cancels are scripted before the call, because
// the exports ask and report progress while they run. The last test needs no grid: it gives texts
// straight to the function that turns a time of submission into seconds.
class GridExports : public ExportFixture { };

// Uses a connection of its own, so the count comes from the file. A failed opening marks the test
// as failed but does not end it.
int64_t recordsIn(Prompter& prompts, const QString& file)
{
    JetDataConnection store(prompts);
    EXPECT_TRUE(store.OpenConnection(file));
    return store.GetRecordCount();
}

TEST_F(GridExports, AFilteredGridGivesTheRowsShownOrAllByTheAnswer)
{
    GridStore grid;
    tenRows(grid);
    // Rows 3, 6 and 9 stay visible, which makes the three records of the Yes answer; No ignores
    // the filter and takes all ten.
    for (int r : { 1, 2, 4, 5, 7, 8, 10 })
        grid.rowProps(r).hidden = true;
    // clang-format off
    const struct { PromptAnswer answer; int64_t records; const char* file; } cases[] = {
        { PromptAnswer::Yes, 3, "shown.mdb" },
        { PromptAnswer::No, 10, "all.mdb" },
    };
    // clang-format on
    for (const auto& c : cases) {
        // Messages add up in the shared prompter, so without this the count of one below would
        // fail in the second round.
        prompts().clear();
        prompts().queueAnswer(c.answer);
        SaveGridAsMDB(prompts(), doc(), grid, path(QLatin1String(c.file)));
        ASSERT_EQ(prompts().messages().size(), 1);
        EXPECT_EQ(prompts().messages().at(0).title, QStringLiteral("Save Filtered Database"));
        EXPECT_EQ(recordsIn(prompts(), path(QLatin1String(c.file))), c.records) << c.file;
    }
    JetDataConnection store(prompts());
    ASSERT_TRUE(store.OpenConnection(path(QStringLiteral("shown.mdb"))));
    // Row 6 is the second visible row, so it becomes record 2: the new file numbers its records by
    // the rows saved, not by their place in the grid.
    EXPECT_EQ(store.GetRecord(QStringLiteral("2"))->Item(QStringLiteral("Q3")), QStringLiteral("answer 6"));
    EXPECT_EQ(store.GetRecord(QStringLiteral("2"))->Item(QStringLiteral("Q1")), QStringLiteral("30"));

    for (const auto& c : cases) {
        const QString sav = path(QString::fromLatin1(c.file).replace(QLatin1String(".mdb"), QLatin1String(".sav")));
        prompts().queueAnswer(c.answer);
        ASSERT_TRUE(SaveGridAsSPSS(prompts(), doc(), grid, sav, false));
        const SavTest::SavFile file = SavTest::readSav(sav);
        ASSERT_TRUE(file.ok) << file.error.toStdString();
        EXPECT_EQ(int64_t(file.rows.size()), c.records);
    }
}

TEST_F(GridExports, CancelAfterTheFifthRowKeepsFive)
{
    GridStore grid;
    tenRows(grid);
    {
        // The progress is not handed to the export, so it has to exist before the call. The block
        // ends its life before the second one is made, which then counts its five rows from the
        // start.
        ScriptedProgress progress;
        progress.cancelAfter(5);
        SaveGridAsMDB(prompts(), doc(), grid, path(QStringLiteral("five.mdb")));
        ASSERT_FALSE(progress.openings().isEmpty());
        EXPECT_EQ(progress.openings().constLast().message, QStringLiteral("Saving to Access database..."));
    }
    EXPECT_EQ(recordsIn(prompts(), path(QStringLiteral("five.mdb"))), 5);

    ScriptedProgress progress;
    progress.cancelAfter(5);
    // A cancelled export still returns true, since the file it leaves is complete for the rows
    // done.
    ASSERT_TRUE(SaveGridAsSPSS(prompts(), doc(), grid, path(QStringLiteral("five.sav")), false));
    EXPECT_EQ(progress.openings().constLast().message, QStringLiteral("Exporting to SPSS..."));
    const SavTest::SavFile file = SavTest::readSav(path(QStringLiteral("five.sav")));
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    ASSERT_EQ(file.rows.size(), 5u);
    // Rows of the file count from 0, so row 4 is the fifth and last one kept.
    EXPECT_EQ(file.value(4, QStringLiteral("Q3")), QVariant(QStringLiteral("answer 5")));
}

TEST_F(GridExports, TwoColumnsWithOneKeyStopTheDatabaseExport)
{
    GridStore grid;
    // The two keys differ in case alone and still count as one.
    fill(grid, { QStringLiteral("Q1"), QStringLiteral("q1") }, { { "10", "20" } });
    SaveGridAsMDB(prompts(), doc(), grid, path(QStringLiteral("twice.mdb")));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, QStringLiteral("Database Error"));
    EXPECT_TRUE(prompts().messages().at(0).text.startsWith(QStringLiteral("Saving database error.\r\n\r\n")));
    // The file has been made and opens as a response database, but no row was written to it.
    EXPECT_EQ(recordsIn(prompts(), path(QStringLiteral("twice.mdb"))), 0);
}

TEST_F(GridExports, ARefusedRecordIsToldAndTheOthersAreSaved)
{
    GridStore grid;
    // Q4_1 does not take the text "many", so the second row is refused while the rows before and
    // after it are saved.
    fill(grid, { QStringLiteral("Q4_1"), QStringLiteral("Q3") }, { { "1", "a" }, { "many", "b" }, { "3", "c" } });
    SaveGridAsMDB(prompts(), doc(), grid, path(QStringLiteral("refused.mdb")));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text,
        QLatin1String("1 record could not be saved to ") + path(QStringLiteral("refused.mdb"))
            + QLatin1String(". The other records were saved."));
    EXPECT_EQ(recordsIn(prompts(), path(QStringLiteral("refused.mdb"))), 2);
}

TEST_F(GridExports, TheTimeOfSubmissionIsADateAndTime)
{
    GridStore grid;
    // The first three rows write one moment in three ways and must give one value; the last two
    // cannot be read as a time.
    fill(grid, { QStringLiteral("Q1"), QStringLiteral("TIME_SUBMITTED") },
        { { "10", "2009-03-07 09:05:03" }, { "20", "2009-03-07 9:5:3" }, { "30", "2009-03-07T09:05:03" },
            { "", "not a time" }, { "", "" } });
    const QString sav = path(QStringLiteral("time.sav"));
    ASSERT_TRUE(SaveGridAsSPSS(prompts(), doc(), grid, sav, true));
    const SavTest::SavFile file = SavTest::readSav(sav);
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    // The time variable comes first in the file although its column is the second of the grid.
    EXPECT_EQ(file.names().constFirst(), QStringLiteral("time_sub"));
    const SavTest::SavVariable& time = file.var(QStringLiteral("time_sub"));
    EXPECT_TRUE(time.numeric);
    EXPECT_EQ(time.label, QStringLiteral("Time Submitted"));
    EXPECT_EQ(time.format, QStringLiteral("DATETIME20"));
    // 155738 whole days of 86400 seconds make 13455763200, and 09:05:03 adds 32703.
    const double march7 = 13455795903.0; // 2009-03-07 09:05:03 in seconds since 14 October 1582
    const QList<double> expected { march7, march7, march7, 0, 0 };
    ASSERT_EQ(file.rows.size(), 5u);
    for (size_t r = 0; r < 5; ++r)
        EXPECT_EQ(file.value(r, QStringLiteral("time_sub")).toDouble(), expected.at(qsizetype(r))) << r;
    // Taking the time out of its column must not shift the answers beside it.
    EXPECT_EQ(file.value(1, QStringLiteral("Q1")).toDouble(), 20.0);
}

// The file stores do not ask for the time variable; a grid of theirs that shows the time of
// submission still gets it, in place of failing at the first row for want of it.
TEST_F(GridExports, ATimeColumnMakesItsVariableWhereTheStoreDoesNotAskForIt)
{
    const QString sav = path(QStringLiteral("replaced.sav"));
    // The export has to replace a file that is already there, and the check for no messages below
    // shows that it does so without asking.
    TestEnv::writeBytes(sav, "an earlier export");
    GridStore grid;
    fill(grid, { QStringLiteral("Q1"), QStringLiteral("time_submitted") }, { { "10", "2009-03-07 09:05:03" } });
    // The store is never opened: the export works from the questionnaire and the grid it is given.
    JetDataConnection store(prompts()); // the wide file store's export, as the data view starts it
    store.SaveAsSPSS(doc(), grid, sav);
    EXPECT_TRUE(prompts().messages().isEmpty());
    const SavTest::SavFile file = SavTest::readSav(sav);
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    EXPECT_EQ(file.names().constFirst(), QStringLiteral("time_sub"));
    EXPECT_EQ(file.var(QStringLiteral("time_sub")).format, QStringLiteral("DATETIME20"));
    ASSERT_EQ(file.rows.size(), 1u);
    EXPECT_EQ(file.value(0, QStringLiteral("time_sub")).toDouble(), 13455795903.0);
    EXPECT_EQ(file.value(0, QStringLiteral("Q1")).toDouble(), 10.0);
}

TEST(TimeSubmittedText, IsReadAsIsoThenInTheUsersFormat)
{
    // A default-made QLocale holds the current default, which is put back at the end. The checks
    // between are EXPECTs, so a failing case cannot skip that step.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A date alone means midnight, 32703 seconds less than this. The short format has no seconds
    // and so loses 3. 30 February does not exist and gives 0 like any other unreadable text.
    const double march7 = 13455795903.0;
    // clang-format off
    const struct { const char* text; double value; } cases[] = {
        { "2009-03-07 09:05:03", march7 }, { "2009-03-07T09:05:03", march7 }, { "2009-3-7 9:5:3", march7 },
        { " 2009-03-07 09:05:03 ", march7 },
        { "2009-03-07", march7 - (9 * 3600 + 5 * 60 + 3) },
        { "3/7/09 9:05 AM", march7 - 3 },                     // the user's short format, no seconds
        { "1500-01-01 00:00:00", 0 },                         // before the calendar: the date part is 0
        { "yesterday", 0 }, { "", 0 }, { "2009-02-30 10:00:00", 0 },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(SPSSTimeSubmittedValue(QString::fromLatin1(c.text)), c.value) << c.text;
    QLocale::setDefault(before);
}

} // namespace
