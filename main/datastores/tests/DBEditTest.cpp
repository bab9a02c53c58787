// Undo records on both file stores: a cell edit undone and redone in store and grid, a paste over
// two records whose undo the store refuses at the fourth cell, and three deleted records that
// come back under their old keys and are deleted again by the redo.
#include "StoreClassRegistration.h"
#include "StoreTestSupport.h"

#include "datastores/DBEdit.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "host/GridStore.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "questions/QEssay.h"
#include "questions/tests/QuestionsTestSupport.h"

#include <memory>
#include <optional>

namespace {

// Gives each test a document of three essay questions, whose answers are addressed as Q1, Q2 and
// Q3, and a directory for its databases. A test calls open for a store kind, makes changes that it
// also records in a DBEdit, and then calls UndoAction, which undoes and redoes by turns. Results
// are checked twice where it matters: stored reads the database afresh, while grid is what the
// user would see.
class Undo : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        // The store classes stay registered for the length of one test; TearDown ends the
        // registration.
        mClasses.emplace();
        for (const char* heading : { "1", "2", "3" }) {
            auto essay = make<QEssay>(QStringLiteral("textarea"));
            essay->setHeading(QString::fromLatin1(heading));
            doc().AddQuestion(essay);
        }
        dir = TestEnv::freshDir(QStringLiteral("undo"));
    }
    void TearDown() override
    {
        // The store goes first, while the registration and the base fixture it was made under are
        // still there.
        store.reset();
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    // A store of the kind with the records, each "a|b|c" for Q1, Q2, Q3; the grid filled.
    void open(bool deep, const QStringList& rows)
    {
        // Tests call this once per store kind, so the store of the round before is released first.
        store.reset();
        if (deep)
            store = std::make_unique<DeepJetConnection>(prompts(), ModelTest::testServices());
        else
            store = std::make_unique<JetDataConnection>(prompts());
        // The two kinds use different files in one directory, so the second round does not meet
        // the first one's database. The name also tells refuse which layout it has to deal with.
        file = dir + (deep ? QStringLiteral("/deep.mdb") : QStringLiteral("/wide.mdb"));
        ASSERT_TRUE(store->CreateDatabase(doc(), file));
        ASSERT_TRUE(store->OpenConnection(file));
        for (const QString& row : rows) {
            // The split keeps empty parts: "r2|x|" gives "r2", "x" and "", so Q3 is added with an
            // empty text and not left out.
            const QStringList values = row.split(u'|');
            FieldDictionary record(FieldDictionary::CompareMode::Text);
            for (int n = 0; n < values.size(); ++n)
                record.Add(QStringLiteral("Q%1").arg(n + 1), values.at(n));
            ASSERT_TRUE(store->AddRecord(record));
        }
        // A new grid replaces the old one, so rows of an earlier round cannot be found by rowOf.
        grid = GridStore();
        store->FillGrid(grid, mDoc.get());
    }
    // Every record of the store as "key:a|b|c".
    QStringList stored()
    {
        // A grid of its own is filled from the store, so the result shows what was saved even when
        // the shared grid says otherwise.
        GridStore g;
        store->FillGrid(g, mDoc.get());
        QStringList out;
        // Row 0 is skipped, column 1 gives the key and the answers start at column 2: a first
        // record of a, b and c becomes "1:a|b|c".
        for (int r = 1; r < g.rows(); ++r) {
            QStringList cells;
            for (int c = 2; c < g.cols(); ++c)
                cells.append(g.text(r, c));
            out.append(g.text(r, 1) + u':' + cells.join(u'|'));
        }
        return out;
    }
    // Looks the key up in the shared grid, as a record's row number need not equal its key; -1
    // when no row has it.
    int rowOf(const QString& key)
    {
        for (int r = 1; r < grid.rows(); ++r)
            if (grid.text(r, 1) == key)
                return r;
        return -1;
    }
    // Finds the column by its key, such as "Q2", so the tests do not depend on column positions;
    // -1 when there is none.
    int colOf(const QString& field)
    {
        for (int c = 0; c < grid.cols(); ++c)
            if (grid.column(c).key == field)
                return c;
        return -1;
    }
    // What the window does for an edit: the store takes the new value, the grid shows it, and
    // the old text is kept.
    void edit(DBEdit& undo, const QString& key, const QString& field, const QString& value)
    {
        // The old text must be read before setText overwrites it, as it is what the undo writes
        // back.
        const QString old = grid.text(rowOf(key), colOf(field));
        ASSERT_TRUE(store->UpdateField(key, field, value));
        grid.setText(rowOf(key), colOf(field), value);
        undo.RecordEdited(key, field, value, old);
    }
    // Makes the database reject one particular text, through triggers set over a second connection
    // to the same file. Call it after open: in the one-row-per-answer layout the triggers would
    // otherwise refuse the starting records that hold the text. The value goes into the SQL
    // unescaped, so it must hold no apostrophe.
    void refuse(const QString& value)
    {
        DbConnection db;
        db.openFile(file, false);
        // The placeholder is left for the column name, which differs between the layouts.
        // RAISE(ABORT) makes the writing statement fail and takes back its changes.
        const QString when = QStringLiteral(" WHEN NEW.%1 = '") + value
            + QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // Here an answer is a row of its own, so both ways of writing it, insert and update, are
        // covered.
        if (file.endsWith(QLatin1String("deep.mdb"))) {
            db.execute(QStringLiteral("CREATE TRIGGER r1 BEFORE INSERT ON VlmResponseData")
                + when.arg(QStringLiteral("text_value")));
            db.execute(QStringLiteral("CREATE TRIGGER r2 BEFORE UPDATE ON VlmResponseData")
                + when.arg(QStringLiteral("text_value")));
        } else {
            // In the wide layout only an update that sets Q1 to the text is refused; the same text
            // in another column would pass.
            db.execute(QStringLiteral("CREATE TRIGGER r1 BEFORE UPDATE ON Answers0") + when.arg(QStringLiteral("Q1")));
        }
    }

    QString dir;
    QString file;
    std::unique_ptr<IDataConnection> store;
    GridStore grid;
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

TEST_F(Undo, ACellEditIsUndoneAndRedoneInStoreAndGrid)
{
    for (const bool deep : { false, true }) {
        SCOPED_TRACE(deep ? "one row per answer" : "wide");
        open(deep, { QStringLiteral("a|b|c") });
        DBEdit undo;
        edit(undo, QStringLiteral("1"), QStringLiteral("Q2"), QStringLiteral("new"));
        EXPECT_EQ(undo.Kind(), DBEdit::EditedCells);
        // The first call writes "b" back over "new"; the second call on the same object turns
        // round and writes "new" again. Store and grid are compared after each.
        undo.UndoAction(*store, grid);
        EXPECT_EQ(stored(), QStringList({ QStringLiteral("1:a|b|c") }));
        EXPECT_EQ(grid.text(1, colOf(QStringLiteral("Q2"))), QStringLiteral("b"));
        undo.UndoAction(*store, grid);
        EXPECT_EQ(stored(), QStringList({ QStringLiteral("1:a|new|c") }));
        EXPECT_EQ(grid.text(1, colOf(QStringLiteral("Q2"))), QStringLiteral("new"));

        // An undo object with nothing recorded must leave the store as it is.
        DBEdit nothing;
        nothing.UndoAction(*store, grid);
        EXPECT_EQ(stored(), QStringList({ QStringLiteral("1:a|new|c") }));
    }
}

TEST_F(Undo, APasteUndoneStopsWhereTheStoreRefuses)
{
    for (const bool deep : { false, true }) {
        SCOPED_TRACE(deep ? "one row per answer" : "wide");
        open(deep, { QStringLiteral("a1|a2|a3"), QStringLiteral("b1|b2|b3") });
        DBEdit undo;
        // Six edits are recorded in the order Q1, Q2, Q3 of record 1, then of record 2, with texts
        // from "p1Q1" to "p2Q3". The order decides which cell is the fourth.
        for (const QString& key : { QStringLiteral("1"), QStringLiteral("2") })
            for (const QString& field : { QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3") })
                edit(undo, key, field, QStringLiteral("p") + key + field);
        refuse(QStringLiteral("b1")); // the fourth cell's old text
        undo.UndoAction(*store, grid);
        // The three cells before the refusal have their old texts again, while the refused cell
        // and the two after it keep the pasted ones. The grid must stop at the same cell as the
        // store.
        EXPECT_EQ(stored(), QStringList({ QStringLiteral("1:a1|a2|a3"), QStringLiteral("2:p2Q1|p2Q2|p2Q3") }));
        EXPECT_EQ(grid.text(1, colOf(QStringLiteral("Q3"))), QStringLiteral("a3"));
        EXPECT_EQ(grid.text(2, colOf(QStringLiteral("Q1"))), QStringLiteral("p2Q1"));
    }
}

TEST_F(Undo, DeletedRecordsComeBackUnderTheirKeysAndRedoDeletesThemAgain)
{
    for (const bool deep : { false, true }) {
        SCOPED_TRACE(deep ? "one row per answer" : "wide");
        // Records 2 and 3 have empty answers in different places, to show that these survive the
        // delete and the return.
        open(deep,
            { QStringLiteral("r1|x|y"), QStringLiteral("r2|x|"), QStringLiteral("r3||y"), QStringLiteral("r4|x|y") });
        DBEdit undo;
        for (const QString& key : { QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1") }) {
            // The whole record is read before it is deleted, since the undo has no other source
            // for its answers.
            const std::optional<FieldDictionary> record = store->GetRecord(key);
            ASSERT_TRUE(record);
            undo.RecordDeleted(key, *record);
            ASSERT_TRUE(store->DeleteRecord(key));
        }
        EXPECT_EQ(stored(), QStringList({ QStringLiteral("4:r4|x|y") }));

        undo.UndoAction(*store, grid);
        const QStringList all = { QStringLiteral("1:r1|x|y"), QStringLiteral("2:r2|x|"), QStringLiteral("3:r3||y"),
            QStringLiteral("4:r4|x|y") };
        EXPECT_EQ(stored(), all);
        // The restored keys come in the order of deletion, 3, 2, 1, although the store lists the
        // records from 1 to 4.
        EXPECT_EQ(undo.RestoredKeys(), QStringList({ QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1") }));
        EXPECT_EQ(store->GetRecordCount(), 4);

        undo.UndoAction(*store, grid); // redo: deleted again, not added twice
        EXPECT_EQ(stored(), QStringList({ QStringLiteral("4:r4|x|y") }));
        // After the redo no record counts as restored any more.
        EXPECT_FALSE(undo.RecordsRestored());

        undo.UndoAction(*store, grid); // and back once more
        EXPECT_EQ(stored(), all);
    }
}

// Only the wide store is used, because the competing record is written straight into its Answers0
// table.
TEST_F(Undo, AKeyTakenMeanwhileGivesTheRecordANewOne)
{
    open(false, { QStringLiteral("r1|x|y"), QStringLiteral("r2|x|y") });
    DBEdit undo;
    undo.RecordDeleted(QStringLiteral("2"), *store->GetRecord(QStringLiteral("2")));
    ASSERT_TRUE(store->DeleteRecord(QStringLiteral("2")));
    {
        // A second connection plays another writer who takes key 2 between the delete and the
        // undo. The block ends its life before the undo starts.
        DbConnection db;
        db.openFile(file, false);
        db.execute(QStringLiteral("INSERT INTO Answers0 (RecordId, Q1) VALUES (2, 'other')"));
    }
    undo.UndoAction(*store, grid);
    // This must hold before the first restored key is read below.
    ASSERT_EQ(undo.RestoredKeys().size(), 1);
    const QString got = undo.RestoredKeys().at(0);
    // The test asks only that the new key differs from 2 and finds the record by whatever key was
    // reported.
    EXPECT_NE(got, QStringLiteral("2"));
    EXPECT_EQ(store->GetFieldValue(got, QStringLiteral("Q1")), QStringLiteral("r2"));
    undo.UndoAction(*store, grid);
    EXPECT_EQ(store->GetFieldValue(QStringLiteral("2"), QStringLiteral("Q1")), QStringLiteral("other"))
        << "the redo deletes the record it restored, not the one holding its old key";
    // A deleted record gives an empty value, which shows that the redo followed the new key.
    EXPECT_EQ(store->GetFieldValue(got, QStringLiteral("Q1")), QString());
}

} // namespace
