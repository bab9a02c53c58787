// The wide response database and the grid's database export as the sqlite3 shell reads the
// files: the tables and columns a questionnaire gives, the stored questionnaire's rows, one
// record over the answer tables under one RecordId, and the records an export wrote.
#include "Sqlite3Shell.h"

#include "../ExportTestSupport.h"
#include "datastores/GridExports.h"
#include "datastores/JetDataConnection.h"
#include "host/AppCon.h"
#include "host/ScriptedProgress.h"

using StoreTest::ExportFixture;

namespace {

// Every test here needs the shell, and a test may change the limit of fields per table, a setting
// that lives outside the fixture.
class JetStoreShell : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // A skip in SetUp keeps the test's body from running, so the tests need no check of their
        // own. TearDown still runs after it.
        if (Sqlite3Shell::program().isEmpty())
            GTEST_SKIP() << "the sqlite3 shell is not installed (Debian package sqlite3)";
    }
    void TearDown() override
    {
        // Put back to 75 after each test, also after one that stopped at a failed ASSERT;
        // otherwise the limit of 10 would carry over into later tests of the same process.
        AppCon_SetVal(QStringLiteral("Maximum Number Of Fields Per Table"), QStringLiteral("75"));
        ExportFixture::TearDown();
    }
};

TEST_F(JetStoreShell, TheFileHoldsTheTablesAndARecordOverThem)
{
    // A limit of 10 forces a second answer table: Answers0 takes RecordId and nine fields, ten
    // columns in all, and Answers1 takes RecordId again with the two fields left, Q4_2 and Q4_3.
    // It has to be set before CreateDatabase lays out the tables.
    AppCon_SetVal(QStringLiteral("Maximum Number Of Fields Per Table"), QStringLiteral("10"));
    const QString file = path(QStringLiteral("survey.mdb"));
    JetDataConnection store(prompts());
    ASSERT_TRUE(store.CreateDatabase(doc(), file));
    ASSERT_TRUE(store.OpenConnection(file));
    FieldDictionary record;
    record.Add(QStringLiteral("Q1"), QStringLiteral("20"));
    // The quotes must come back unchanged, while the bracketed part and the blank before it are
    // not stored: the row read below holds It's "fine" alone.
    record.Add(QStringLiteral("Q3"), QStringLiteral("It's \"fine\" [Go to Q4]"));
    record.Add(QStringLiteral("Q4_1"), QStringLiteral("123456789"));
    // The grouping comma must not reach the REAL column: "1,250.5" is read back as the number
    // 1250.5.
    record.Add(QStringLiteral("Q4_3"), QStringLiteral("1,250.5"));
    ASSERT_TRUE(store.AddRecord(record));
    // The first record took key 1, so the blank one gets 2.
    ASSERT_EQ(store.AddBlankRecord(), QStringLiteral("2"));
    // The store is closed before another process reads the file.
    store.CloseConnection();

    EXPECT_EQ(Sqlite3Shell::query(file,
                  QStringLiteral("SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                                 "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' ORDER BY m.name, p.cid")),
        QStringLiteral("Answers0|RecordId|INTEGER\n"
                       "Answers0|Q1|INTEGER\n"
                       "Answers0|Q1Specified_2|VARCHAR\n"
                       "Answers0|Q1Specified_3|VARCHAR\n"
                       "Answers0|Q2_1|INTEGER\n"
                       "Answers0|Q2_2|INTEGER\n"
                       "Answers0|Q2_3|INTEGER\n"
                       "Answers0|Q2Specified_2|VARCHAR\n"
                       "Answers0|Q3|TEXT\n"
                       "Answers0|Q4_1|INTEGER\n"
                       "Answers1|RecordId|INTEGER\n"
                       "Answers1|Q4_2|VARCHAR\n"
                       "Answers1|Q4_3|REAL\n"
                       "VlmQuestions|Sequence|INTEGER\n"
                       "VlmQuestions|XmlData|TEXT\n"));
    // The blank record has a row of its own with only the key filled. The next query finds its key
    // in Answers1 too, so both tables hold the same keys.
    EXPECT_EQ(Sqlite3Shell::query(file, QStringLiteral("SELECT * FROM Answers0 ORDER BY RecordId")),
        QStringLiteral("1|20|<null>|<null>|<null>|<null>|<null>|<null>|It's \"fine\"|123456789\n"
                       "2|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>\n"));
    EXPECT_EQ(Sqlite3Shell::query(file, QStringLiteral("SELECT RecordId, Q4_3, typeof(Q4_3) FROM Answers1")),
        QStringLiteral("1|1250.5|real\n2|<null>|null\n"));
    // Seven characters are enough to tell the elements apart: three rows come before the
    // questions, then rows 4 to 7 start with "<Questi".
    EXPECT_EQ(Sqlite3Shell::query(file, QStringLiteral("SELECT Sequence, substr(XmlData, 1, 7) FROM VlmQuestions")),
        QStringLiteral("1|<WebPro\n2|<WebLab\n3|<Types>\n4|<Questi\n5|<Questi\n6|<Questi\n7|<Questi\n"));
    // The blank after "<Question" in the pattern matters: a longer element name with the same
    // beginning would not match.
    EXPECT_EQ(
        Sqlite3Shell::query(file, QStringLiteral("SELECT count(*) FROM VlmQuestions WHERE XmlData LIKE '<Question %'")),
        QStringLiteral("4\n"));
}

TEST_F(JetStoreShell, TheExportWritesTheRowsAskedFor)
{
    GridStore grid;
    tenRows(grid);
    // Hiding seven of the ten rows leaves 3, 6 and 9 shown.
    for (int r : { 1, 2, 4, 5, 7, 8, 10 })
        grid.rowProps(r).hidden = true;
    // The answer has to be queued before the export asks. Yes writes the shown rows only, three
    // here; No writes all ten, hidden ones included.
    prompts().queueAnswer(PromptAnswer::Yes);
    SaveGridAsMDB(prompts(), doc(), grid, path(QStringLiteral("shown.mdb")));
    prompts().queueAnswer(PromptAnswer::No);
    SaveGridAsMDB(prompts(), doc(), grid, path(QStringLiteral("all.mdb")));
    {
        ScriptedProgress progress;
        // An export cancelled after five steps keeps what it has written: the file is there and
        // holds five records, not ten and not none.
        progress.cancelAfter(5);
        prompts().queueAnswer(PromptAnswer::No);
        SaveGridAsMDB(prompts(), doc(), grid, path(QStringLiteral("five.mdb")));
    }
    const QString count = QStringLiteral("SELECT count(*) FROM Answers0");
    EXPECT_EQ(Sqlite3Shell::query(path(QStringLiteral("shown.mdb")), count), QStringLiteral("3\n"));
    EXPECT_EQ(Sqlite3Shell::query(path(QStringLiteral("all.mdb")), count), QStringLiteral("10\n"));
    EXPECT_EQ(Sqlite3Shell::query(path(QStringLiteral("five.mdb")), count), QStringLiteral("5\n"));
    // The keys are given anew in the exported file: grid rows 3, 6 and 9 become records 1, 2 and
    // 3.
    EXPECT_EQ(
        Sqlite3Shell::query(path(QStringLiteral("shown.mdb")), QStringLiteral("SELECT RecordId, Q1, Q3 FROM Answers0")),
        QStringLiteral("1|30|answer 3\n2|30|answer 6\n3|30|answer 9\n"));
}

} // namespace
