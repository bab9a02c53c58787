// The wide response database on real SQLite files: the answer tables split by the setting, the
// answer-table names and the key field, the stored questionnaire given back whole, a creation
// that fails leaving the old file, the file kinds refused at opening, the records kept in step
// over three tables (with a failure injected into the third), the grid read side by side by
// RecordId, the text save, and the questionnaire of the first versions' databases.
#include "StoreClassRegistration.h"
#include "StoreTestSupport.h"

#include "answers/AnswerClasses.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "host/AppCon.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "questions/tests/QuestionsTestSupport.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>
#include <optional>

using StoreTest::columnKeys;
using StoreTest::gridTexts;
using StoreTest::rowsOf;

namespace {

// Runs the wide response store on real SQLite files and compares what it returns with the rows
// found in the tables. Files come about in two ways: the JetCreation cases have CreateDatabase
// build them from a questionnaire, while the JetFile cases write the tables in SQL, which allows
// names and gaps that a questionnaire would not give. In both, the store works on a file after
// OpenConnection, and handles used to prepare the file are closed before that. Refusals are
// provoked by values that do not fit their column and by triggers, and the tables are then
// compared for leftovers.
QString fileText(const QString& path)
{
    return QString::fromLatin1(TestEnv::readBytes(path));
}

// ---- creation from a questionnaire -----------------------------------------------------------

class JetCreation : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        mDir = TestEnv::freshDir(QStringLiteral("jet"));
    }
    void TearDown() override
    {
        // Taken back in the reverse order of SetUp: the registration was made after the base was
        // set up, so it goes before the base is torn down.
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    QString path(const QString& name) const { return mDir + u'/' + name; }

    // A fill-in question "heading" with `count` fields of the input type.
    void addFillIn(const QString& heading, int count, const QString& type = QString())
    {
        QStringList labels;
        // One label makes one field. Fields count from 1 and become columns named after the
        // heading, so heading "1" with 75 fields gives Q1_1 to Q1_75.
        for (int n = 1; n <= count; ++n)
            labels.append(QStringLiteral("Field %1").arg(n));
        auto q = fillIn(labels);
        q->setHeading(heading);
        if (!type.isEmpty())
            for (int n = 1; n <= count; ++n)
                q->Field(n)->setInputType(doc().InputTypes()->Item(type));
        doc().AddQuestion(q);
    }

    // The number of columns of each answer table of the file.
    QList<int> tableWidths(const QString& file)
    {
        // A connection of its own reads the tables from the finished file. The widths include the
        // key column, so 74 fields show as 75.
        JetDataConnection store(prompts());
        EXPECT_TRUE(store.OpenConnection(file));
        QList<int> widths;
        for (const QString& table : store.AnswerTables())
            widths.append(int(store.connection().columns(table).size()));
        return widths;
    }

    QString mDir;
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

// The limit counts RecordId, so the usual 75 leaves room for 74 fields: 150 fields are split 74,
// 74 and 2, which gives widths 75, 75 and 3. With a limit of 10 each table takes 9 fields, and 20
// fields give 10, 10 and 3.
TEST_F(JetCreation, FieldsAreSplitOverAnswerTablesByTheSetting)
{
    // clang-format off
    const struct { int fields; const char* limit; QList<int> widths; } cases[] = {
        { 0, nullptr, { 1 } },                  // RecordId alone
        { 74, nullptr, { 75, 1 } },             // a whole multiple of 74: the last table is RecordId alone
        { 75, nullptr, { 75, 2 } },
        { 148, nullptr, { 75, 75, 1 } },
        { 150, nullptr, { 75, 75, 3 } },
        { 80, "5", { 75, 7 } },                 // out of range: 75
        { 80, "2000", { 75, 7 } },
        { 80, "abc", { 75, 7 } },
        { 20, "10", { 10, 10, 3 } },
        { 20, "1000", { 21 } },
    };
    // clang-format on
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fields << " fields, limit " << (c.limit ? c.limit : "unset"));
        // A fresh questionnaire for each case; otherwise the fields of the earlier cases would add
        // up.
        mDoc = std::make_shared<Questionnaire>(ModelTest::testServices());
        if (c.fields > 0)
            addFillIn(QStringLiteral("1"), c.fields);
        if (c.limit)
            AppCon_SetVal(QStringLiteral("Maximum Number Of Fields Per Table"), QString::fromLatin1(c.limit));
        const QString file = path(QStringLiteral("split%1.mdb").arg(++n));
        JetDataConnection store(prompts());
        ASSERT_TRUE(store.CreateDatabase(doc(), file));
        EXPECT_EQ(tableWidths(file), c.widths);
        // Put back after each case, so that a case without a limit is not split by the limit of
        // the one before it.
        AppCon_SetVal(QStringLiteral("Maximum Number Of Fields Per Table"), QStringLiteral("75"));
    }
}

TEST_F(JetCreation, ColumnTypesFollowTheFieldTypes)
{
    addFillIn(QStringLiteral("1"), 1, QStringLiteral("int"));
    addFillIn(QStringLiteral("2"), 1, QStringLiteral("float"));
    addFillIn(QStringLiteral("3"), 1);
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    essay->setHeading(QStringLiteral("4"));
    doc().AddQuestion(essay);
    const QString file = path(QStringLiteral("types.mdb"));
    JetDataConnection store(prompts());
    ASSERT_TRUE(store.CreateDatabase(doc(), file)) << TestEnv::diagnostics().toStdString();
    // A plain connection reads the declared column types from SQLite itself, without the store's
    // view of them.
    DbConnection db;
    db.openFile(file);
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT name, type FROM pragma_table_info('Answers0')")),
        (QList<QStringList> { { "RecordId", "INTEGER" }, { "Q1_1", "INTEGER" }, { "Q2_1", "REAL" },
            { "Q3_1", "VARCHAR" }, { "Q4", "TEXT" } }));
    // SQLite's own tables, such as the sqlite_sequence that AUTOINCREMENT brings, are left out of
    // the list. What remains shows that four fields need one answer table.
    EXPECT_EQ(rowsOf(db,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                 "'sqlite%' ORDER BY name")),
        (QList<QStringList> { { "Answers0" }, { "VlmQuestions" } }));
}

TEST_F(JetCreation, AFailedCreationLeavesTheOldFileAndAWholeOneReplacesIt)
{
    const QString file = path(QStringLiteral("old.mdb"));
    TestEnv::writeBytes(file, "the old file");
    addFillIn(QStringLiteral("1"), 2);
    doc().Questions()->Item(1)->setHeading(QStringLiteral("1.5")); // a field name no column may have

    JetDataConnection store(prompts());
    EXPECT_FALSE(store.CreateDatabase(doc(), file));
    // The new database must not touch the target until it is complete, so a failure halfway leaves
    // the bytes of the old file as they were.
    EXPECT_EQ(TestEnv::readBytes(file), QByteArray("the old file"));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_TRUE(prompts().messages().at(0).text.startsWith(
        QStringLiteral("The following error occurred while creating the database.\r\nPlease double check")));
    EXPECT_EQ(QDir(mDir).entryList(QDir::Files | QDir::Hidden), QStringList { "old.mdb" }) << "no temporary file left";

    // The same store tries the same path again, which also shows that the failed attempt left
    // nothing behind that blocks it.
    doc().Questions()->Item(1)->setHeading(QStringLiteral("1"));
    ASSERT_TRUE(store.CreateDatabase(doc(), file));
    EXPECT_EQ(JetDataConnection::SniffFile(file), JetDataConnection::FileKind::ResponseDatabase);
    // Two fields and RecordId.
    EXPECT_EQ(tableWidths(file), QList<int> { 3 });
    EXPECT_EQ(QDir(mDir).entryList(QDir::Files | QDir::Hidden), QStringList { "old.mdb" });
}

TEST_F(JetCreation, OnlyResponseDatabasesOpen)
{
    const QString jet = path(QStringLiteral("old-access.mdb"));
    // The length is given because the text contains zero bytes: without it QByteArray would stop
    // at the first one and the file would be empty. 4 bytes, the 15 letters of the name and a
    // closing zero make 20.
    TestEnv::writeBytes(jet, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    const QString ace = path(QStringLiteral("new-access.accdb"));
    TestEnv::writeBytes(ace, QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20));
    const QString text = path(QStringLiteral("notes.mdb"));
    // The name ends in .mdb, but the content decides what the file is.
    TestEnv::writeBytes(text, "Q1\tQ2\r\n1\t2\r\n");
    const QString empty = path(QStringLiteral("empty.mdb"));
    // SQLite itself would open a file of no bytes as a new, empty database, so the store has to
    // refuse it on its own account.
    TestEnv::writeBytes(empty, "");
    // clang-format off
    const struct { QString file; const char* says; } cases[] = {
        { jet, "This is a Microsoft Access database" },
        { ace, "This is a Microsoft Access database" },
        { text, "The file is not a response database." },
        { empty, "The file is not a response database." },
        { path(QStringLiteral("missing.mdb")), "The file does not exist or cannot be read." },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        prompts().clear();
        JetDataConnection store(prompts());
        EXPECT_FALSE(store.OpenConnection(c.file));
        // One failure gives one box, not a second one from a deeper layer.
        ASSERT_EQ(prompts().messages().size(), 1);
        const PromptMessage& box = prompts().messages().at(0);
        EXPECT_EQ(box.title, QStringLiteral("Database Error"));
        EXPECT_TRUE(box.text.startsWith(QLatin1String("Error connecting to the database.\r\n") + c.file));
        EXPECT_TRUE(box.text.contains(QLatin1String(c.says))) << box.text.toStdString();
    }
    EXPECT_EQ(TestEnv::readBytes(jet).size(), 20) << "the Access file is left as it was";
}

// Both file stores tell the prompter they are made with, never the one installed for the program.
TEST_F(JetCreation, TheFileStoresTellThePrompterTheyAreMadeWith)
{
    const QString missing = path(QStringLiteral("missing.mdb"));
    // clang-format off
    const struct {
        const char* what;
        std::function<std::unique_ptr<IDataConnection>(Prompter&)> make;
        // Does the step that has to fail and passes on the store's own result, so one loop can
        // check openings and creations alike.
        std::function<bool(IDataConnection&)> fail;
        const char* context;
    } cases[] = {
        { "wide store, opening a missing file",
          [](Prompter& p) { return std::make_unique<JetDataConnection>(p); },
          [&](IDataConnection& s) { return s.OpenConnection(missing); }, "Error connecting to the database." },
        { "one-row-per-answer store, opening a missing file",
          [](Prompter& p) { return std::make_unique<DeepJetConnection>(p, ModelTest::testServices()); },
          [&](IDataConnection& s) { return s.OpenConnection(missing); }, "Error connecting to the database." },
        { "wide store, creating over a folder",
          [](Prompter& p) { return std::make_unique<JetDataConnection>(p); },
          [&](IDataConnection& s) { return s.CreateDatabase(doc(), mDir); }, "" },
        { "one-row-per-answer store, creating over a folder",
          [](Prompter& p) { return std::make_unique<DeepJetConnection>(p, ModelTest::testServices()); },
          [&](IDataConnection& s) { return s.CreateDatabase(doc(), mDir); }, "" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made before the installed one on purpose. The later prompter takes over as the
        // program's, so a store that reached for that one would leave its message there and be
        // found out.
        ScriptedPrompter handed;
        const std::unique_ptr<IDataConnection> store = c.make(handed);
        ScriptedPrompter installed; // the program's, while the case runs
        EXPECT_FALSE(c.fail(*store));
        EXPECT_TRUE(installed.messages().isEmpty());
        ASSERT_EQ(handed.messages().size(), 1);
        EXPECT_EQ(handed.messages().at(0).title, QStringLiteral("Database Error"));
        EXPECT_TRUE(handed.messages().at(0).text.startsWith(QLatin1String(c.context)))
            << handed.messages().at(0).text.toStdString();
    }
}

// ---- the stored questionnaire ----------------------------------------------------------------

class JetQuestionnaire : public JetCreation {
protected:
    // Two questionnaires are compared by the bytes they save, which covers everything the file
    // format keeps without naming each property.
    QByteArray saved(Questionnaire& q, const QString& name)
    {
        EXPECT_TRUE(q.XmlSave(prompts(), path(name), false));
        return TestEnv::readBytes(path(name));
    }
};

TEST_F(JetQuestionnaire, TheRichQuestionnaireComesBackWhole)
{
    auto rich = std::make_shared<Questionnaire>(ModelTest::testServices());
    ASSERT_TRUE(rich->XmlLoad(
        prompts(), QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../model/tests/data/rich.que"))));
    const QString file = path(QStringLiteral("rich.mdb"));
    JetDataConnection store(prompts());
    // The questionnaire goes into the database with its answer tables. It is read back below,
    // first as stored XML and then as a new Questionnaire.
    ASSERT_TRUE(store.CreateDatabase(*rich, file));
    ASSERT_TRUE(store.OpenConnection(file));
    EXPECT_EQ(store.KeyField(), QStringLiteral("RecordId"));

    const std::optional<XmlDocument> stored = store.XmlQuestionData();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->documentElement().attributeNames().isEmpty()) << "the root's attributes are not kept";
    // Each element below the root has to be there; the root itself is made anew when the stored
    // rows are put together.
    EXPECT_EQ(stored->documentElement().childElements().size(),
        rich->XmlSaveDocument()->documentElement().childElements().size());

    auto back = std::make_shared<Questionnaire>(ModelTest::testServices());
    ASSERT_TRUE(store.GetQuestionnaire(*back));
    // Both are saved by the same code, so equal bytes mean that nothing was lost or changed on the
    // way through the database.
    EXPECT_EQ(saved(*back, QStringLiteral("back.que")), saved(*rich, QStringLiteral("rich.que")));
    EXPECT_EQ(saved(*back, QStringLiteral("back.que")).count("version=\"6\""), 1);
}

TEST_F(JetQuestionnaire, ARowThatIsNoElementGivesNoQuestionnaire)
{
    const QString file = path(QStringLiteral("broken.mdb"));
    JetDataConnection store(prompts());
    ASSERT_TRUE(store.CreateDatabase(doc(), file));
    {
        DbConnection db;
        db.openFile(file);
        // The element is never closed, so this row cannot be parsed as XML. The block closes the
        // connection before the store opens the file.
        db.execute(QStringLiteral("INSERT INTO VlmQuestions (XmlData) VALUES ('<Header>')"));
    }
    // Opening still succeeds, because the stored questionnaire is not parsed at that point; the
    // broken row shows when it is asked for.
    ASSERT_TRUE(store.OpenConnection(file));
    TestEnv::clearDiagnostics();
    auto back = std::make_shared<Questionnaire>(ModelTest::testServices());
    EXPECT_FALSE(store.GetQuestionnaire(*back));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("JetDataConnection.XmlQuestionData")));
}

TEST_F(JetQuestionnaire, TheFirstVersionsQuestionsAreRebuilt)
{
    const QString file = path(QStringLiteral("legacy.mdb"));
    {
        DbConnection db;
        db.openFile(file, true);
        // The first versions kept one row for each part of a question and no XML, so everything
        // has to be rebuilt from these five columns.
        db.execute(QStringLiteral("CREATE TABLE Questions (Sequence INTEGER, \"Question Number\" TEXT, "
                                  "\"Question Type\" TEXT, \"Question Text\" TEXT, \"Question Command\" TEXT)"));
        db.execute(QStringLiteral("CREATE TABLE Answers0 (FileName TEXT, Q1 TEXT)"));
        const QString insert = QStringLiteral("INSERT INTO Questions VALUES (?, ?, ?, ?, ?)");
        // The rows are put in out of order, so the result shows that Sequence decides and not the
        // order of insertion. The text has blanks around it and a closing bracket without an
        // opening one, all of which must go.
        db.execute(insert, { 3, "2", "textarea", "  Tell us more]\r\n", "" });
        // "1-1" and "1-2" are parts of one question with the heading "1". Its body comes from the
        // first part, without the brackets and the words up to the colon; the text of the second
        // part is not used.
        db.execute(insert, { 1, "1-1", "single", "[General Question: Which colour?]", "" });
        db.execute(insert, { 2, "1-2", "single", "ignored", "" });
    }
    JetDataConnection store(prompts());
    ASSERT_TRUE(store.OpenConnection(file));
    EXPECT_EQ(store.KeyField(), QStringLiteral("FileName"));
    const std::shared_ptr<Questionnaire> q = store.GetLegacyQuestionnaire(ModelTest::testServices());
    ASSERT_TRUE(q) << (prompts().messages().isEmpty() ? std::string() : prompts().messages().at(0).text.toStdString());
    // Three rows make two questions, since the two parts of question 1 are joined.
    ASSERT_EQ(q->Questions()->Count(), 2);
    EXPECT_EQ(q->Questions()->Item(1)->Heading(), QStringLiteral("1"));
    EXPECT_EQ(q->Questions()->Item(1)->Body(), QStringLiteral("Which colour?"));
    EXPECT_EQ(q->Questions()->Item(2)->Heading(), QStringLiteral("2"));
    EXPECT_EQ(q->Questions()->Item(2)->Body(), QStringLiteral("Tell us more"));
}

// ---- answer tables and key field of a file made by hand --------------------------------------

class JetFile : public StoreTest::DatabaseFile {
protected:
    void TearDown() override
    {
        AppCon_SetVal(QStringLiteral("Maximum Number Of Fields Per Table"), QStringLiteral("75"));
    }

    // Three answer tables: Answers0 (RecordId, Q1-a, Q1_b, Num), Answers1 (RecordId, Price, Note),
    // Answers2 (RecordId, Last).
    void makeThreeTables()
    {
        db.execute(
            QStringLiteral("CREATE TABLE VlmQuestions (Sequence INTEGER PRIMARY KEY AUTOINCREMENT, XmlData TEXT)"));
        // The dash needs quotes in SQL. Records name this column Q1_a, so it also tests how the
        // store matches a name to a column.
        db.execute(QStringLiteral("CREATE TABLE Answers0 (RecordId INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "\"Q1-a\" VARCHAR, Q1_b VARCHAR, Num INTEGER)"));
        db.execute(QStringLiteral(
            "CREATE TABLE Answers1 (RecordId INTEGER PRIMARY KEY AUTOINCREMENT, Price REAL, Note TEXT)"));
        db.execute(QStringLiteral("CREATE TABLE Answers2 (RecordId INTEGER PRIMARY KEY AUTOINCREMENT, Last VARCHAR)"));
        // The handle that made the tables is given up before the store opens the same file.
        db.close();
        ASSERT_TRUE(store.OpenConnection(path));
    }

    // Names are compared without regard to case unless a test asks for the exact mode, which the
    // store reports.
    FieldDictionary record(const QList<std::pair<const char*, const char*>>& values,
        FieldDictionary::CompareMode mode = FieldDictionary::CompareMode::Text)
    {
        FieldDictionary r(mode);
        for (const auto& [name, value] : values)
            r.Add(QString::fromUtf8(name), QString::fromUtf8(value));
        return r;
    }

    // The rows of every answer table, as the sqlite3 shell would list them.
    QList<QList<QStringList>> allRows()
    {
        // The outer list follows the order of AnswerTables, and the rows follow the key. Equal
        // positions in two tables therefore belong to one record as long as the tables are in
        // step.
        QList<QList<QStringList>> tables;
        for (const QString& table : store.AnswerTables())
            tables.append(rowsOf(store.connection(), QLatin1String("SELECT * FROM ") + table + " ORDER BY RecordId"));
        return tables;
    }

    // Declared before the store, which is built with it: members are made in this order and
    // destroyed in reverse, so the prompter outlives the store.
    ScriptedPrompter prompter;
    JetDataConnection store { prompter };
};

// A name counts when it is "Answers" with a capital and then digits to the end, which leaves out
// answers3, Answers, AnswersX and Answers1a. The order goes by the number: as text, Answers10
// would come before Answers9.
TEST_F(JetFile, AnswerTablesAreAnswersAndANumber)
{
    for (const char* name : { "answers3", "Answers", "AnswersX", "Answers10", "Answers9", "Answers0", "Answers1a" })
        db.execute(QLatin1String("CREATE TABLE \"") + QLatin1String(name) + QLatin1String("\" (RecordId INTEGER)"));
    db.close();
    ASSERT_TRUE(store.OpenConnection(path));
    EXPECT_EQ(store.AnswerTables(), (QStringList { "Answers0", "Answers9", "Answers10" }));
    // The tables do have a RecordId column, yet the key is FileName. This file has no VlmQuestions
    // table, unlike the files whose key is RecordId.
    EXPECT_EQ(store.KeyField(), QStringLiteral("FileName"));
    EXPECT_EQ(store.Label(), QStringLiteral("responses.mdb"));
    EXPECT_EQ(store.DataSource(), path);
    // This lookup ignores case, unlike the choice of the answer tables, and it finds any
    // answer-like name in the file.
    EXPECT_TRUE(store.DoesTableExist(QStringLiteral("answersx")));
    // The name is compared as a value. Put into the statement as text, its quotes would change the
    // condition and make it true.
    EXPECT_FALSE(store.DoesTableExist(QStringLiteral("Answers' OR '1'='1")));
    EXPECT_FALSE(store.DoesTableExist(QStringLiteral("VlmQuestions")));
}

TEST_F(JetFile, ARecordIsKeptInStepOverThreeTables)
{
    makeThreeTables();
    EXPECT_EQ(store.KeyField(), QStringLiteral("RecordId"));
    // Field names are found without regard to case.
    EXPECT_TRUE(store.FieldExists(QStringLiteral("q1-A")));
    EXPECT_FALSE(store.FieldExists(QStringLiteral("Price"))) << "only the first table is asked";

    // Q1_a finds the column Q1-a. A "[Go to Q5]" after an answer is cut off, so Note keeps "a",
    // but a value that consists of nothing else stays whole, as Last shows. Other has no column
    // and is passed over without refusing the record.
    ASSERT_TRUE(store.AddRecord(record({ { "Q1_a", "dash" }, { "Q1_b", "under" }, { "Num", "123456789" },
        { "Price", "2.5" }, { "Note", "a [Go to Q5]" }, { "Last", "[Go to Q5]" }, { "Other", "x" } })));
    // The comma is read as a thousands separator, so the REAL column gets 1250.25.
    ASSERT_TRUE(store.AddRecord(record({ { "Num", "99999999" }, { "Price", "1,250.25" } })));
    // A fraction in a whole-number column is rounded, and a half goes to the even neighbour: 2.5
    // becomes 2 here and 3.5 becomes 4 in the next record.
    ASSERT_TRUE(store.AddRecord(record({ { "Num", "2.5" }, { "Note", "" } })));
    ASSERT_TRUE(store.AddRecord(record({ { "Num", "3.5" } })));
    EXPECT_EQ(store.GetRecordCount(), 4);
    // Records 3 and 4 have no value for the later tables but have a row there all the same.
    // Without those rows the key numbers of the tables would drift apart.
    EXPECT_EQ(allRows(),
        (QList<QList<QStringList>> { { { "1", "dash", "under", "123456789" }, { "2", "", "", "99999999" },
                                         { "3", "", "", "2" }, { "4", "", "", "4" } },
            { { "1", "2.5", "a" }, { "2", "1250.25", "" }, { "3", "", "" }, { "4", "", "" } },
            { { "1", "[Go to Q5]" }, { "2", "" }, { "3", "" }, { "4", "" } } }));

    // A text in a whole-number column refuses the whole record: no row in any table.
    TestEnv::clearDiagnostics();
    EXPECT_FALSE(store.AddRecord(record({ { "Q1_b", "kept?" }, { "Num", "abc" } })));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("JetDataConnection.AddRecord")));
    EXPECT_EQ(store.GetRecordCount(), 4);
    for (const auto& rows : allRows())
        EXPECT_EQ(rows.size(), 4);

    // A record table that compares names exactly is reported and still added.
    TestEnv::clearDiagnostics();
    // With exact comparison "last" does not find the column Last, so that field stays empty while
    // Num is stored. The record gets number 5: the refused one before it used no number up.
    EXPECT_TRUE(
        store.AddRecord(record({ { "Num", "7" }, { "last", "not matched" } }, FieldDictionary::CompareMode::Binary)));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("Must use text compare for field lookup.")));
    EXPECT_EQ(store.GetFieldValue(QStringLiteral("5"), QStringLiteral("Num")), QStringLiteral("7"));
    EXPECT_EQ(store.GetFieldValue(QStringLiteral("5"), QStringLiteral("Last")), QString());

    const std::optional<FieldDictionary> first = store.GetRecord(QStringLiteral("1"));
    ASSERT_TRUE(first);
    // The record given back compares names exactly, so its fields have to be asked for as the
    // columns are written.
    EXPECT_EQ(first->compareMode(), FieldDictionary::CompareMode::Binary);
    // The columns of the three tables follow each other in table order, without the key that each
    // table repeats.
    EXPECT_EQ(first->Keys(), (QStringList { "Q1-a", "Q1_b", "Num", "Price", "Note", "Last" }));
    EXPECT_EQ(first->Items(), (QStringList { "dash", "under", "123456789", "2.5", "a", "[Go to Q5]" }));
    const CoreCollection data = store.GetRecordData(QStringLiteral("2"));
    // Three fields from the first table, two from the second and one from the third. Items count
    // from 1, so item 3 is Num and item 4 is Price, and both keep their number type here instead
    // of becoming text.
    ASSERT_EQ(data.Count(), 6);
    EXPECT_EQ(data.Item(3), QVariant(qlonglong(99999999)));
    EXPECT_EQ(data.Item(4), QVariant(1250.25));
    // A field without an answer comes as an empty text, not as an invalid QVariant.
    EXPECT_EQ(data.Item(1), QVariant(QString()));

    const std::optional<FieldDictionary> found = store.GetRecordFromField(QStringLiteral("Note"), QStringLiteral("a"));
    ASSERT_TRUE(found);
    // Here the key is part of the record, since the caller does not know it yet, and the field
    // searched for is left out, since its value is known.
    EXPECT_EQ(found->Keys(), (QStringList { "RecordId", "Q1-a", "Q1_b", "Num", "Price", "Last" }));
    EXPECT_EQ(found->Item(QStringLiteral("RecordId")), QStringLiteral("1"));
    const std::optional<FieldDictionary> quoted
        = store.GetRecordFromField(QStringLiteral("Note"), QStringLiteral("a' OR '1'='1"));
    // No match gives a record without fields, not a missing one, so callers have to look at the
    // count.
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->Count(), 0) << "the value is bound, never part of the statement";

    // One item for each record. Unlike FieldExists, this looks through the later tables too, as
    // Price shows next.
    EXPECT_EQ(store.GetFieldData(QStringLiteral("num"))->Count(), 5);
    EXPECT_EQ(store.GetFieldData(QStringLiteral("Price"))->Item(2), QVariant(QStringLiteral("1250.25")));
    // Follows the record order: the values of records 1 to 5, with the two rounded ones as stored.
    const std::vector<double> numbers = store.GetFieldDataAsDoubleArray(QStringLiteral("Num"));
    EXPECT_EQ(numbers, (std::vector<double> { 123456789, 99999999, 2, 4, 7 }));
    // An unknown field gives no collection at all, which sets it apart from a field without
    // answers.
    EXPECT_FALSE(store.GetFieldData(QStringLiteral("Nowhere")));

    // Updates: "" stores null through UpdateField and leaves the field through UpdateFields.
    EXPECT_TRUE(store.UpdateField(QStringLiteral("1"), QStringLiteral("Num"), QString()));
    // Asked in SQL, because GetFieldValue gives an empty text for a null.
    EXPECT_EQ(rowsOf(store.connection(), QStringLiteral("SELECT Num IS NULL FROM Answers0 WHERE RecordId = 1")),
        QList<QStringList> { { "1" } });
    EXPECT_TRUE(store.UpdateFields(
        QStringLiteral("1"), record({ { "Q1_b", "" }, { "Price", "9" }, { "Last", "changed" }, { "Unknown", "x" } })));
    // Q1_b keeps "under" because its new value was empty, Num is still empty from the update
    // before, and Unknown was passed over without failing the call.
    EXPECT_EQ(
        store.GetRecord(QStringLiteral("1"))->Items(), (QStringList { "dash", "under", "", "9", "a", "changed" }));
    // The text does not fit the whole-number column. Unlike a refused AddRecord, which is looked
    // for in the diagnostics above, this is told to the user.
    EXPECT_FALSE(store.UpdateField(QStringLiteral("1"), QStringLiteral("Num"), QStringLiteral("lots")));
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_TRUE(prompter.messages().constLast().text.startsWith(
        QStringLiteral("Database update for field 'Num' has failed. ")));
    // An update that finds no record counts as failed.
    EXPECT_FALSE(store.UpdateField(QStringLiteral("99"), QStringLiteral("Num"), QStringLiteral("1")));

    // A deleted record is gone from every table.
    EXPECT_TRUE(store.DeleteRecord(QStringLiteral("2")));
    EXPECT_FALSE(store.GetRecord(QStringLiteral("2")));
    // A field of a missing record reads as empty, so this call alone cannot tell a missing record
    // from a missing answer.
    EXPECT_EQ(store.GetFieldValue(QStringLiteral("2"), QStringLiteral("Num")), QString());
    for (const auto& rows : allRows())
        EXPECT_EQ(rows.size(), 4);
    // The key is taken as a value. Read as part of the statement, it would match every record and
    // empty the tables; the count of 4 shows that it did not.
    EXPECT_FALSE(store.DeleteRecord(QStringLiteral("2 OR 1=1")));
    EXPECT_EQ(store.GetRecordCount(), 4);

    // A blank record has the same number in every table.
    const QString blank = store.AddBlankRecord();
    // Four records are left, but the next number follows the highest one given, 5.
    EXPECT_EQ(blank, QStringLiteral("6"));
    for (const auto& rows : allRows())
        EXPECT_EQ(rows.constLast().constFirst(), blank);
}

TEST_F(JetFile, AFailureInTheThirdTableLeavesNoTraceOfTheRecord)
{
    makeThreeTables();
    ASSERT_TRUE(store.AddRecord(record({ { "Num", "1" }, { "Price", "1" }, { "Last", "one" } })));
    // Taken before the triggers are set, so it is the state that each refused change below has to
    // return to.
    const auto before = allRows();
    // The triggers sit on the last table. By the time it refuses, a store that goes through the
    // tables in order has already changed the first two, and these changes have to be undone.
    for (const char* when : { "INSERT", "UPDATE", "DELETE" })
        store.connection().execute(QLatin1String("CREATE TRIGGER refuse_") + QLatin1String(when)
            + QLatin1String(" BEFORE ") + QLatin1String(when)
            + QLatin1String(" ON Answers2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    EXPECT_FALSE(store.AddRecord(record({ { "Num", "2" }, { "Price", "2" }, { "Last", "two" } })));
    // An empty key is the sign that no blank record was made.
    EXPECT_EQ(store.AddBlankRecord(), QString());
    EXPECT_FALSE(store.UpdateFields(QStringLiteral("1"), record({ { "Num", "5" }, { "Last", "five" } })));
    EXPECT_FALSE(store.DeleteRecord(QStringLiteral("1")));
    EXPECT_EQ(allRows(), before);
}

TEST_F(JetFile, ABatchKeepsWholeRecordsAndDropsARefusedOne)
{
    makeThreeTables();
    ASSERT_TRUE(store.BeginBatch());
    EXPECT_TRUE(store.AddRecord(record({ { "Num", "1" }, { "Last", "one" } })));
    // The refusal undoes this one record and leaves the batch open: the record before it stays and
    // the next one can still be added.
    EXPECT_FALSE(store.AddRecord(record({ { "Last", "half" }, { "Num", "x" } })));
    EXPECT_TRUE(store.AddRecord(record({ { "Num", "3" }, { "Last", "three" } })));
    ASSERT_TRUE(store.EndBatch());
    // Closing and opening again makes sure that the rows come from the file and not from an
    // unfinished transaction.
    store.CloseConnection();
    ASSERT_TRUE(store.OpenConnection(path));
    EXPECT_EQ(allRows(),
        (QList<QList<QStringList>> { { { "1", "", "", "1" }, { "2", "", "", "3" } },
            { { "1", "", "" }, { "2", "", "" } }, { { "1", "one" }, { "2", "three" } } }))
        << "the refused record took no number";

    ASSERT_TRUE(store.BeginBatch());
    EXPECT_TRUE(store.AddRecord(record({ { "Num", "4" } })));
    // Closing without EndBatch drops the batch, so the count stays at the two records of the first
    // one.
    store.CloseConnection(); // the batch never ended: nothing of it is kept
    ASSERT_TRUE(store.OpenConnection(path));
    EXPECT_EQ(store.GetRecordCount(), 2);
}

TEST_F(JetFile, TheGridShowsTheTablesSideBySideByRecordId)
{
    makeThreeTables();
    // The byte arrays behind constData live until the end of the whole statement, which is long
    // enough for record() to copy them into QStrings.
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(store.AddRecord(
            record({ { "Q1_a", QByteArray::number(n).constData() }, { "Num", QByteArray::number(10 * n).constData() },
                { "Note", QByteArray("n\t").append(QByteArray::number(n)).constData() },
                { "Last", QByteArray::number(100 * n).constData() } })));
    // Leaves a gap in the keys. Rows must be matched by RecordId: the grid goes from 1 to 3, and
    // each part still belongs to its own record.
    ASSERT_TRUE(store.DeleteRecord(QStringLiteral("2")));
    // A row that only the first table has (written by another program) shows empty cells there.
    store.connection().execute(QStringLiteral("INSERT INTO Answers0 (RecordId, Num) VALUES (9, 90)"));

    // Row 0 holds the headings and column 0 stays blank. The tab in Note is shown as four blanks,
    // and Q1_b and Price were never given a value.
    const QList<QStringList> expected {
        { "", "RecordId", "Q1-a", "Q1_b", "Num", "Price", "Note", "Last" },
        { "", "1", "1", "", "10", "", "n    1", "100" },
        { "", "3", "3", "", "30", "", "n    3", "300" },
        { "", "4", "4", "", "40", "", "n    4", "400" },
        { "", "9", "", "", "90", "", "", "" },
    };
    GridStore grid;
    {
        ScriptedProgress progress;
        store.FillGrid(grid);
        ASSERT_EQ(progress.openings().size(), 1);
        EXPECT_EQ(progress.openings().at(0).title, QStringLiteral("Database"));
        EXPECT_EQ(progress.openings().at(0).message, QStringLiteral("Loading database..."));
        EXPECT_FALSE(progress.visible());
    }
    EXPECT_EQ(gridTexts(grid), expected);
    EXPECT_EQ(columnKeys(grid), expected.at(0));
    // The grid still holds the first fill, so this would show rows or columns that are appended
    // instead of replaced.
    store.FillGrid(grid);
    EXPECT_EQ(gridTexts(grid), expected) << "a second fill gives the same grid";

    ScriptedProgress progress;
    progress.cancelAfter(2);
    store.FillGrid(grid);
    // Three rows are the headings and the records 1 and 3. Each row is filled across all tables
    // before the cancel takes effect, so no half row is left.
    EXPECT_EQ(gridTexts(grid), expected.mid(0, 3)) << "Cancel keeps the whole rows read before it";
}

TEST_F(JetFile, OneAnswerTableFillsTheGridByItself)
{
    db.execute(QStringLiteral("CREATE TABLE VlmQuestions (Sequence INTEGER PRIMARY KEY AUTOINCREMENT, XmlData TEXT)"));
    db.execute(QStringLiteral("CREATE TABLE Answers0 (RecordId INTEGER PRIMARY KEY AUTOINCREMENT, Q1 VARCHAR, "
                              "VlmAppVer VARCHAR)"));
    db.close();
    ASSERT_TRUE(store.OpenConnection(path));
    // VlmAppVer gets a value as well, but it is not an answer and must not appear as a column of
    // the grid below.
    ASSERT_TRUE(store.AddRecord(record({ { "Q1", "one" }, { "VlmAppVer", "6" } })));
    GridStore grid;
    store.FillGrid(grid);
    EXPECT_EQ(gridTexts(grid), (QList<QStringList> { { "", "RecordId", "Q1" }, { "", "1", "one" } }));
}

TEST_F(JetFile, TheRecordsAreSavedAsTextWithoutTheKey)
{
    makeThreeTables();
    const QString empty = TestEnv::root() + QLatin1String("/empty.txt");
    store.SaveAsTSV(empty);
    // Without records the heading line is still written. RecordId is not part of it.
    EXPECT_EQ(fileText(empty), QStringLiteral("Q1-a\tQ1_b\tNum\tPrice\tNote\tLast\r\n"));

    ASSERT_TRUE(store.AddRecord(record({ { "Q1_a", "a, b" }, { "Num", "5" }, { "Last", "x" } })));
    const QString csv = TestEnv::root() + QLatin1String("/records.csv");
    store.SaveAs(csv, QStringLiteral(","));
    // The value that contains the separator is put in quotes. Fields without a value leave nothing
    // between their separators, so the columns stay in place.
    EXPECT_EQ(fileText(csv), QStringLiteral("Q1-a,Q1_b,Num,Price,Note,Last\r\n\"a, b\",,5,,,x\r\n"));
}

} // namespace

namespace {

// 100 000 records of 75 whole-number fields (two answer tables), added in batches of 10 000 and
// read back through the grid, single records and single fields.
TEST_F(JetCreation, AHundredThousandRecordsOfSeventyFiveFields)
{
    constexpr int kRecords = 100000;
    constexpr int kFields = 75;
    addFillIn(QStringLiteral("1"), kFields, QStringLiteral("int"));
    const QString file = path(QStringLiteral("large.mdb"));
    JetDataConnection store(prompts());
    ASSERT_TRUE(store.CreateDatabase(doc(), file));
    ASSERT_TRUE(store.OpenConnection(file));
    // RecordId and 74 fields fill the first table, so the last field, Q1_75, stands alone in the
    // second. Each record therefore spans both tables.
    ASSERT_EQ(store.AnswerTables().size(), 2);

    QStringList names;
    for (int f = 1; f <= kFields; ++f)
        names.append(QStringLiteral("Q1_%1").arg(f));
    // A record's values repeat every 1000 records, so the record tables are made once.
    auto value = [](int record, int field) { return (record % 1000) * 100 + field; };
    // Index 0 to 999 is the record number modulo 1000. Record 1001 uses index 1, and its field 5
    // holds 1 * 100 + 5 = 105.
    std::vector<FieldDictionary> records(1000);
    for (int r = 0; r < 1000; ++r)
        for (int f = 1; f <= kFields; ++f)
            records[size_t(r)].Add(names.at(f - 1), QString::number(value(r, f)));
    // Ten batches, since each AddRecord outside a batch would have to be committed by itself.
    for (int first = 1; first <= kRecords; first += 10000) {
        ASSERT_TRUE(store.BeginBatch());
        // r is also the RecordId that the store gives out, because the file is new and no record
        // is refused. The checks below rely on this.
        for (int r = first; r < first + 10000; ++r)
            ASSERT_TRUE(store.AddRecord(records[size_t(r % 1000)])) << r;
        ASSERT_TRUE(store.EndBatch());
    }
    EXPECT_EQ(store.GetRecordCount(), kRecords);

    GridStore grid;
    store.FillGrid(grid);
    ASSERT_EQ(grid.rows(), kRecords + 1);
    // The blank column, RecordId and the 75 fields.
    ASSERT_EQ(grid.cols(), kFields + 2);
    int64_t gridSum = 0;
    for (int r = 1; r <= kRecords; ++r) {
        // An ASSERT, so that the first row out of order ends the test instead of reporting up to
        // 100000 failures.
        ASSERT_EQ(grid.text(r, 1), QString::number(r));
        // Field n is in column n + 1. The first field comes from the first table and the last from
        // the second, so the sum covers both sides of the grid.
        gridSum += grid.text(r, 2).toLongLong() + grid.text(r, kFields + 1).toLongLong();
    }
    // The sum is 9997600000, more than 32 bits can hold, so it is kept in 64 bits.
    int64_t expectedSum = 0;
    for (int r = 1; r <= kRecords; ++r)
        expectedSum += value(r, 1) + value(r, kFields);
    EXPECT_EQ(gridSum, expectedSum);

    // The ends of the file and both sides of the point where the values start over: record 999
    // gives 99975 for the last field, 50001 gives 175 and 100000 gives 75.
    for (int r : { 1, 999, 50001, kRecords }) {
        const std::optional<FieldDictionary> record = store.GetRecord(QString::number(r));
        ASSERT_TRUE(record) << r;
        ASSERT_EQ(record->Count(), kFields);
        EXPECT_EQ(record->Item(QStringLiteral("Q1_75")), QString::number(value(r, kFields))) << r;
        // Field 39 of the same record, read from the grid, so the grid is checked in the middle as
        // well.
        EXPECT_EQ(grid.text(r, 40), QString::number(value(r, 39))) << r;
    }
    // This field is in the second table, so the call has to find the right table before it reads
    // the column.
    const std::optional<CoreCollection> last = store.GetFieldData(QStringLiteral("Q1_75"));
    ASSERT_TRUE(last);
    ASSERT_EQ(last->Count(), kRecords);
    int64_t fieldSum = 0;
    for (int r = 1; r <= kRecords; ++r)
        fieldSum += last->Item(r).toString().toLongLong();
    int64_t expectedField = 0;
    for (int r = 1; r <= kRecords; ++r)
        expectedField += value(r, kFields);
    EXPECT_EQ(fieldSum, expectedField);
}

} // namespace
