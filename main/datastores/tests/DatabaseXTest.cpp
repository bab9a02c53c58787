// The routines the stores share, on real SQLite files: side-table names, the time literal, the
// metadata columns, the row count with its error box, a table loaded into the grid under the
// progress window (Cancel, tabs, empty tables, hidden columns), and the column readers.
#include "StoreTestSupport.h"

#include "datastores/DatabaseX.h"
#include "datastores/DbErrors.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"

#include <cstring>

using StoreTest::columnKeys;
using StoreTest::gridTexts;

namespace {

// The columns table below pairs each metadata name with near misses: the same name without its
// leading Q, such as REMOTE_ADDR, stays visible, and so does an empty name. Upper and lower case
// make no difference to the match.
TEST(SharedRoutines, SideTableNamesTimeLiteralAndMetadataColumns)
{
    // The lengths sit around the cut: a table name keeps at most 27 characters before "_DD", so
    // the result never passes 30. 26 gives 29, 27 gives exactly 30, and the 30-character name
    // loses its "xyz".
    const QString b26(26, u'a'), b27(27, u'b'), b30 = QString(27, u'c') + QStringLiteral("xyz");
    EXPECT_EQ(db_DictionaryTableName(b26), b26 + QStringLiteral("_DD"));
    EXPECT_EQ(db_DictionaryTableName(b27), b27 + QStringLiteral("_DD"));
    EXPECT_EQ(db_DictionaryTableName(b30), QString(27, u'c') + QStringLiteral("_DD"));
    EXPECT_EQ(db_DictionaryTableName(b30).size(), 30);
    EXPECT_EQ(db_RespondentTableName(b30), b30 + QStringLiteral("_RSP")); // never cut: 34 characters
    EXPECT_EQ(db_RespondentTableName(b26).size(), 30);

    // The single quotes belong to the literal. Month and day are padded to two digits, but hour,
    // minute and second are not: 09:05:03 comes out as 9:5:3.
    EXPECT_EQ(db_NowLiteral(QDateTime(QDate(2009, 3, 7), QTime(9, 5, 3))), QStringLiteral("'2009-03-07 9:5:3'"));
    EXPECT_EQ(db_NowLiteral(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0))), QStringLiteral("'2024-12-31 23:59:0'"));

    // clang-format off
    const struct { const char* name; bool hidden; } columns[] = {
        { "VlmProjectID", true }, { "VlmAppVer", true }, { "QHTTP_USER_AGENT", true }, { "QREMOTE_ADDR", true },
        { "QREMOTE_HOST", true }, { "QREMOTE_NAME", true }, { "QREMOTE_USER", true },
        { "QEMAIL_DATE_RECEIVED", true }, { "QEMAIL_ADDRESS_RECEIVED_FROM", true },
        { "QTEXT_EMAIL_RESPONSE", true }, { "QTEXT_EMAIL_VALIDATION_ERRORS", true },
        { "vlmappver", true }, { "qRemote_Addr", true },                      // any case
        { "TIME_SUBMITTED", false }, { "time_submitted", false }, { "RecordId", false },
        { "EMAIL_DATE_RECEIVED", false }, { "REMOTE_ADDR", false }, { "Q1", false }, { "", false },
    };
    // clang-format on
    for (const auto& c : columns)
        EXPECT_EQ(db_IsHiddenField(QString::fromLatin1(c.name)), c.hidden) << c.name;
}

// The marker is checked by its bits because a decimal text of so large a number would hide a
// difference in the last places. The largest double ends in FFFFFFFF, the marker in FFFFFFB0,
// which puts it 79 representable steps lower.
TEST(SharedRoutines, TheMissingValueMarkerIsJustBelowTheLargestDouble)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &kNoNumericValue, sizeof bits);
    EXPECT_EQ(bits >> 32, 0x7FEFFFFFu);
    EXPECT_EQ(bits & 0xFFFFFFFFu, 0xFFFFFFB0u);
    EXPECT_LT(kNoNumericValue, std::numeric_limits<double>::max());
}

// The prompter is passed to the routines by each test, while the progress object is never passed:
// it only has to exist while a load runs for that load's window to be recorded in it.
class SharedRoutinesOnAFile : public StoreTest::DatabaseFile {
protected:
    // Answers0 with RecordId, two answer columns and two metadata columns between them.
    void makeAnswers(int rows)
    {
        // Q2 is the fifth column of the table but the fourth of the grid, because the two metadata
        // columns before it drop out. A load that used one index for both would put wrong values
        // under Q2.
        db.execute(QStringLiteral("CREATE TABLE Answers0 (RecordId INTEGER PRIMARY KEY AUTOINCREMENT, Q1 INTEGER, "
                                  "QREMOTE_ADDR VARCHAR, vlmappver VARCHAR, Q2 TEXT)"));
        // RecordId is left to the database, which numbers a new table from 1, so record i holds i
        // in Q1 and "text i" in Q2. The tests rely on this match.
        for (int i = 1; i <= rows; ++i)
            db.insertRow(QStringLiteral("Answers0"), { "Q1", "QREMOTE_ADDR", "vlmappver", "Q2" },
                { i, QStringLiteral("10.0.0.") + QString::number(i), "6.0.012",
                    QStringLiteral("text ") + QString::number(i) });
    }

    ScriptedPrompter prompts;
    ScriptedProgress progress;
};

TEST_F(SharedRoutinesOnAFile, ATableLoadsIntoTheGridWithoutItsMetadataColumns)
{
    makeAnswers(4);
    db.execute(QStringLiteral("UPDATE Answers0 SET Q2 = ? WHERE RecordId = 2"), { QStringLiteral("a\tb") });
    db.execute(QStringLiteral("UPDATE Answers0 SET Q1 = NULL WHERE RecordId = 3"));
    GridStore grid;
    grid.resize(7, 9); // whatever was there goes
    grid.setText(5, 5, QStringLiteral("old"));
    AddTableToGrid(prompts, grid, db, QStringLiteral("Answers0"), QStringLiteral("RecordId"));
    // Row 0 holds the headings and column 0 stays blank, so record n is found in grid row n and
    // the first field in column 1. The NULL of record 3 shows as an empty cell.
    EXPECT_EQ(gridTexts(grid),
        (QList<QStringList> {
            { "", "RecordId", "Q1", "Q2" },
            { "", "1", "1", "text 1" },
            { "", "2", "2", "a    b" }, // a tab arrives as four blanks
            { "", "3", "", "text 3" },
            { "", "4", "4", "text 4" },
        }));
    EXPECT_EQ(columnKeys(grid), (QStringList { "", "RecordId", "Q1", "Q2" }));
    EXPECT_EQ(grid.fixedRows(), 1);
    ASSERT_EQ(progress.openings().size(), 1);
    EXPECT_EQ(progress.openings().at(0).title, QStringLiteral("Database"));
    EXPECT_EQ(progress.openings().at(0).message, QStringLiteral("Loading Database"));
    EXPECT_TRUE(progress.openings().at(0).allowCancel);
    // Each fraction is the number of rows already loaded over the row count, reported before the
    // next row: 0/4, 1/4, 2/4, 3/4. A finished load therefore never reports 1.
    EXPECT_EQ(progress.fractions(), (QList<double> { 0, 0.25, 0.5, 0.75 }));
    EXPECT_FALSE(progress.visible());
    EXPECT_TRUE(prompts.messages().isEmpty());

    // Loading again gives the same grid.
    const QList<QStringList> first = gridTexts(grid);
    AddTableToGrid(prompts, grid, db, QStringLiteral("Answers0"), QStringLiteral("RecordId"));
    EXPECT_EQ(gridTexts(grid), first);
}

TEST_F(SharedRoutinesOnAFile, CancelKeepsTheRowsLoadedSoFarAndAnEmptyTableItsHeadings)
{
    // Six records with a cancel after three leave some unread, so the row count below tells a
    // stopped load from a complete one.
    makeAnswers(6);
    progress.cancelAfter(3);
    GridStore grid;
    AddTableToGrid(prompts, grid, db, QStringLiteral("Answers0"), QStringLiteral("RecordId"));
    EXPECT_EQ(grid.rows(), 1 + 3);
    EXPECT_EQ(grid.text(3, 1), QStringLiteral("3"));
    EXPECT_FALSE(progress.visible());

    // The same progress object serves the second load, so the cancel set for the first is replaced
    // before it starts.
    progress.cancelAfter(-1);
    db.execute(QStringLiteral("DELETE FROM Answers0"));
    // The order column may be left out. The grid still holds three records from the cancelled
    // load, and these must go although there are no new rows to replace them.
    AddTableToGrid(prompts, grid, db, QStringLiteral("Answers0"));
    EXPECT_EQ(gridTexts(grid), (QList<QStringList> { { "", "RecordId", "Q1", "Q2" } }));
    EXPECT_TRUE(progress.fractions().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
    // Neither a cancel nor an empty table counts as an error, so nothing is logged for them.
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST_F(SharedRoutinesOnAFile, AMissingTableIsOneBoxForTheCountAndCountsNothing)
{
    // The count is 0 for a missing table just as for an empty one; only the box and the log entry
    // tell the two apart.
    EXPECT_EQ(GetRecordCount(prompts, db, QStringLiteral("Answers0")), 0);
    ASSERT_EQ(prompts.messages().size(), 1);
    const PromptMessage& box = prompts.messages().at(0);
    EXPECT_EQ(box.title, QStringLiteral("Database Error"));
    EXPECT_EQ(box.icon, PromptIcon::Critical);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error getting the row count for table: Answers0\r\n\r\n")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("no such table: Answers0"))) << box.text.toStdString();
    const QString log = TestEnv::diagnostics();
    // The log entry names the method as well, which the box leaves out.
    EXPECT_TRUE(log.contains(QStringLiteral(
        "'Error getting the row count for table: Answers0 In Method: GetRecordCount', -2147467259, -2147467259,")))
        << log.toStdString();

    // From here the table exists, so the same count succeeds and the number of boxes stays at the
    // one shown above.
    makeAnswers(3);
    EXPECT_EQ(GetRecordCount(prompts, db, QStringLiteral("Answers0")), 3);
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(db_TableExists(db, QStringLiteral("answers0")));
    EXPECT_FALSE(db_TableExists(db, QStringLiteral("Answers1")));
    // A name with a semicolon is looked up like any other: the answer is false, with no error box.
    EXPECT_FALSE(db_TableExists(db, QStringLiteral("Answers0;drop")));
    EXPECT_EQ(prompts.messages().size(), 1);

    // Loading a missing table: the count's box, then the load's.
    GridStore grid;
    AddTableToGrid(prompts, grid, db, QStringLiteral("Answers9"));
    // One box from the first count plus two from this load make three, so the load's own box is at
    // index 2.
    ASSERT_EQ(prompts.messages().size(), 3);
    EXPECT_TRUE(prompts.messages().at(2).text.startsWith(QStringLiteral("Error loading the data table: Answers9")));
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_FALSE(progress.visible());
}

TEST_F(SharedRoutinesOnAFile, ColumnReadersGiveOneValuePerRecordInRecordOrder)
{
    db.execute(QStringLiteral("CREATE TABLE Answers0 (RecordId INTEGER PRIMARY KEY, Q1 TEXT)"));
    // 10 records, 4 of them positive numbers; the rest none, zero, negative or text.
    const QVariant values[] = { "3", QVariant(), "0", "2.5", "-1", "abc", "1,000", "", "7", "-0.5" };
    // The value at index i gets RecordId 10 - i: "3" is inserted first but is record 10, and
    // "1,000" is record 4.
    for (int i = 0; i < 10; ++i)
        db.execute(QStringLiteral("INSERT INTO Answers0 (RecordId, Q1) VALUES (?, ?)"), { 10 - i, values[i] });
    const double M = kNoNumericValue;
    const std::vector<double> numbers = GetFieldDataAsDoubleArray(
        db, db.quote(QStringLiteral("Q1")), QStringLiteral("Answers0"), QStringLiteral("RecordId"));
    // RecordId runs backwards to the insertion: record order reverses the values.
    EXPECT_EQ(numbers, (std::vector<double> { M, 7, M, 1000, M, M, 2.5, M, M, 3 }));

    const std::optional<CoreCollection> texts
        = GetFieldData(db, QStringLiteral("Q1"), QStringLiteral("SELECT Q1 FROM Answers0 ORDER BY RecordId"));
    ASSERT_TRUE(texts.has_value());
    QStringList list;
    for (const QVariant& v : *texts)
        list.append(v.toString());
    // The text reader keeps what the number reader turns into the marker. Record 9 is NULL and
    // record 3 an empty text, and both read as "" here.
    EXPECT_EQ(list, (QStringList { "-0.5", "7", "", "1,000", "abc", "-1", "2.5", "0", "", "3" }));

    TestEnv::clearDiagnostics();
    // A failed query gives no collection at all, which a caller can tell from a collection without
    // values.
    EXPECT_EQ(GetFieldData(db, QStringLiteral("Q9"), QStringLiteral("SELECT Q9 FROM Answers0")), std::nullopt);
    EXPECT_TRUE(
        TestEnv::diagnostics().contains(QStringLiteral("'GetFieldData', 0, Error finding data for the field: Q9,")))
        << TestEnv::diagnostics().toStdString();
    // Failure gives an empty vector, not ten markers. Q9 is passed unquoted because SQLite can
    // take an unknown name in double quotes for a text literal, and then the query would not fail.
    EXPECT_TRUE(GetFieldDataAsDoubleArray(db, QStringLiteral("Q9"), QStringLiteral("Answers0")).empty());
    EXPECT_TRUE(
        TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("GetFieldDataAsDoubleArray"), kDbErrorNumber)));
    // The column readers are given no prompter, and their failures go to the log alone.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

} // namespace
