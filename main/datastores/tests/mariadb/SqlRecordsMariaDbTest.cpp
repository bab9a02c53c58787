// The wide SQL store's table choice and checks, records, reads, grid and exports against a real
// MariaDB server: a survey opened through the survey object with the table picker scripted,
// records imported and added with their respondent rows, texts that would break a statement
// kept as written, deletions of duplicates, exports, wide tables loaded column by column, and a
// connection killed in the middle of an import.
#include "datastores/tests/StoreClassRegistration.h"
#include "datastores/tests/sqlite3/Sqlite3Shell.h"
#include "host/spss/tests/PsppRun.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "datastores/DBImport.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SqlLogin.h"
#include "datastores/SurveyTables.h"
#include "datastores/VlmSurvey.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "model/IDataView.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "websettings/WebProperties.h"

#include <QFile>
#include <iostream>

using MariaDbTest::MariaDbFixture;
using MariaDbTest::rowsOf;
using MariaDbTest::ScriptedLogin;

namespace {

// The table picker scripted for the surveys made with its ask(): remembers what it was offered
// and answers with the name given.
class ScriptedPicker {
public:
    explicit ScriptedPicker(QString answer)
        : mAnswer(std::move(answer))
    {
    }
    SqlAsk ask()
    {
        return SqlAsk { .login = {}, .tablePicker = [this](const QList<SqlSurvey>& surveys) {
                           offered = surveys;
                           ++calls;
                           return mAnswer;
                       } };
    }
    QList<SqlSurvey> offered;
    int calls = 0;

private:
    QString mAnswer;
};

class SqlSurveyFixture : public MariaDbFixture {
protected:
    void SetUp() override
    {
        MariaDbFixture::SetUp();
        if (IsSkipped())
            return;
        mClasses.emplace();
        mQuestions.emplace();
        mQuestions->start();
    }
    void TearDown() override
    {
        if (mQuestions)
            mQuestions->stop();
        mQuestions.reset();
        mClasses.reset();
        MariaDbFixture::TearDown();
    }
    Questionnaire& doc() { return mQuestions->document(); }

    // Fill-in questions "1" (a whole number), "2" (a decimal), "3" (a text) and an essay "4";
    // their field names in fields.
    void addQuestions()
    {
        mQuestions->addFields(QStringLiteral("1"), QStringLiteral("int"), 1);
        mQuestions->addFields(QStringLiteral("2"), QStringLiteral("float"), 1);
        mQuestions->addFields(QStringLiteral("3"), QString(), 1);
        mQuestions->addEssay(QStringLiteral("4"));
        readFields();
    }
    void readFields()
    {
        fields.clear();
        const auto catalogue = doc().FieldData();
        for (int n = 1; n <= catalogue->Count(); ++n)
            fields.append(catalogue->key(n));
    }
    // The survey's tables made as the program makes them, on a store of its own.
    void createTables(const QString& table = QStringLiteral("Survey1"))
    {
        doc().Properties()->setTableName(table);
        doc().Properties()->ProjectID = QStringLiteral("P1");
        makeManagerTable();
        ScriptedPrompter quiet;
        SQLDataConnection maker(quiet);
        ASSERT_TRUE(maker.OpenConnection(descriptor()));
        ASSERT_TRUE(db_CreateTablesWithConnection(quiet, doc(), maker));
        maker.CloseConnection();
    }
    QString counter(const QString& table = QStringLiteral("Survey1"))
    {
        return rowsOf(admin,
            QLatin1String("SELECT next_sequence FROM ") + database
                + QLatin1String(".SURVEY_TABLE_MANAGER WHERE survey_name = ?"),
            { table })
            .value(0)
            .value(0);
    }
    QList<QStringList> dataRows(const QString& columns = QStringLiteral("*"))
    {
        return rowsOf(admin,
            QLatin1String("SELECT ") + columns + QLatin1String(" FROM ") + database
                + QLatin1String(".Survey1 ORDER BY RecordId"));
    }
    // The tab-separated file imported into the store through the survey object, as the program
    // imports it, its questions put to `prompter`; the records the import added.
    int64_t importFile(SQLDataConnection& store, const QString& file, Prompter& prompter)
    {
        VlmSurvey survey(prompter, OpeningTest::idleOpening());
        survey.SetQuestionnaire(std::shared_ptr<Questionnaire>(&doc(), [](Questionnaire*) {}));
        survey.SetDataConnection(std::shared_ptr<SQLDataConnection>(&store, [](SQLDataConnection*) {}));
        ScriptedProgress progress;
        DBImport import(prompter);
        import.Survey = &survey;
        import.AddFileSeperated(file, true);
        return import.RecordsAdded();
    }
    FieldDictionary record(const QStringList& values)
    {
        FieldDictionary r;
        for (int i = 0; i < values.size() && i < fields.size(); ++i)
            r.Add(fields.at(i), values.at(i));
        return r;
    }

    struct Questions : QuestionsTest::HeldQuestions {
        void addFields(const QString& heading, const QString& type, int count)
        {
            QStringList labels;
            for (int i = 1; i <= count; ++i)
                labels.append(QStringLiteral("Field %1").arg(i));
            auto q = fillIn(labels);
            q->setHeading(heading);
            if (!type.isEmpty())
                for (int i = 1; i <= count; ++i)
                    q->Field(i)->setInputType(doc().InputTypes()->Item(type));
            doc().AddQuestion(q);
        }
        void addEssay(const QString& heading)
        {
            auto q = make<QEssay>(QStringLiteral("textarea"));
            q->setHeading(heading);
            doc().AddQuestion(q);
        }
    };
    std::optional<StoreTest::StoreClassRegistration> mClasses;
    std::optional<Questions> mQuestions;
    QStringList fields;
};

// ---- table choice and checks -------------------------------------------------------------------

using SqlTableChoice = SqlSurveyFixture;

TEST_F(SqlTableChoice, ASurveyOpensThroughTheSurveyObjectWithItsTablePickedAndChecked)
{
    // A questionnaire file that names no table: the user picks it.
    const QString path = TestEnv::freshDir(QStringLiteral("que")) + QLatin1String("/survey.que");
    TestEnv::writeBytes(path,
        TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../model/tests/data/rich.que"))
            .replace("tablename=\"RichTable\"", "tablename=\"\""));
    {
        makeManagerTable();
        Questionnaire rich(ModelTest::testServices());
        ASSERT_TRUE(rich.XmlLoad(prompter(), path));
        rich.Properties()->setTableName(QStringLiteral("Survey1"));
        ScriptedPrompter quiet;
        SQLDataConnection maker(quiet);
        ASSERT_TRUE(maker.OpenConnection(descriptor()));
        ASSERT_TRUE(db_CreateTablesWithConnection(quiet, rich, maker)) << quiet.messages().value(0).text.toStdString();
    }
    ScriptedPrompter prompter;
    // The questionnaire is the file the user names in the recent-files dialog.
    std::shared_ptr<QuestionnaireOpening> opening = OpeningTest::idleOpening();
    opening->chooseRecent = [&](const QString&, const QString&, const QString&) { return path; };
    {
        ScriptedPicker picker(QStringLiteral("Survey1"));
        VlmSurvey survey(prompter, opening, picker.ask());
        ASSERT_TRUE(survey.Initialize(descriptor()));
        ASSERT_EQ(picker.offered.size(), 1);
        EXPECT_EQ(picker.offered.at(0).name, "Survey1");
        EXPECT_EQ(picker.offered.at(0).projectId, "P-7");
        auto* store = dynamic_cast<SQLDataConnection*>(survey.DataConnection().get());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->TableName(), "Survey1");
        EXPECT_EQ(store->Label(), "Sales - Survey1");
        EXPECT_FALSE(store->IsWideTable());
        EXPECT_TRUE(prompter.messages().isEmpty());
    }
    {
        // Cancel in the picker: nothing opened, nothing said.
        ScriptedPicker picker { QString() };
        VlmSurvey survey(prompter, opening, picker.ask());
        EXPECT_FALSE(survey.Initialize(descriptor()));
        EXPECT_EQ(picker.calls, 1);
        EXPECT_TRUE(prompter.messages().isEmpty());
    }

    // A missing table, a table of an earlier version, and the schema qualified once.
    addQuestions();
    admin.execute(QLatin1String("CREATE TABLE ") + database + QLatin1String(".Old1 (Answer INT)"));
    struct Case {
        QString table;
        QString schema;
        bool opens;
        QString title;
        QString text;
    };
    const Case cases[] = {
        { QStringLiteral("Nowhere"), QString(), false, QStringLiteral("Table Missing"),
            QStringLiteral("The table named ''Nowhere'' does not exist in this database.") },
        { QStringLiteral("Old1"), QString(), false, QStringLiteral("Previous Version"),
            QStringLiteral("This appears to be a Quorvex table from a previous version.") },
        { QStringLiteral("Survey1"), database, true, QString(), QString() },
        { database + QLatin1String(".Survey1"), database, true, QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        prompter.clear();
        doc().Properties()->setTableName(c.table);
        SQLDataConnection store(prompter);
        ASSERT_TRUE(store.OpenConnection(c.schema.isEmpty() ? descriptor() : descriptor() + u'|' + c.schema));
        EXPECT_EQ(store.SetTableName(doc()), c.opens);
        EXPECT_EQ(store.isOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(store.TableName(), database + QLatin1String(".Survey1"));
            EXPECT_FALSE(store.IsWideTable()); // the manager row found by the name creation wrote
            EXPECT_TRUE(prompter.messages().isEmpty());
        } else {
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_EQ(prompter.messages().at(0).title, c.title);
            EXPECT_TRUE(prompter.messages().at(0).text.startsWith(c.text))
                << prompter.messages().at(0).text.toStdString();
        }
    }
}

TEST_F(SqlTableChoice, TheQuestionnaireMatchesATableOfExactlyItsFieldsInAnyCase)
{
    addQuestions();
    const QString t = database + QLatin1String(".");
    const QString f = fields.join(QLatin1String(" INT, ")) + QLatin1String(" INT");
    struct Case {
        QString columns;
        bool matches;
        QString reported;
    };
    const Case cases[] = {
        { QLatin1String("RECORDID INT, Time_Submitted DATETIME, ") + f.toLower(), true, QString() },
        { QLatin1String("RecordId INT, VlmProjectID INT, vlmappver INT, ") + f, true, QString() },
        { QLatin1String("RecordId INT, ") + f + QLatin1String(", q9 INT"), false, QStringLiteral("\r\n\r\nQ9\r\n") },
        { QLatin1String("RecordId INT, ") + fields.mid(1).join(QLatin1String(" INT, ")) + QLatin1String(" INT"), false,
            QLatin1String("\r\n\r\n") + fields.at(0) + QLatin1String("\r\n") },
        { QLatin1String("RecordId INT, q9 INT, ") + fields.mid(1).join(QLatin1String(" INT, ")) + QLatin1String(" INT"),
            false, QStringLiteral("\r\n\r\nQ9\r\n") },
    };
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns.toStdString());
        const QString table = QStringLiteral("M%1").arg(++n);
        admin.execute(QLatin1String("CREATE TABLE ") + t + table + QLatin1String(" (") + c.columns + QLatin1Char(')'));
        prompter.clear();
        EXPECT_EQ(store.DoesQuestionnaireMatchTable(doc(), table), c.matches);
        if (c.matches) {
            EXPECT_TRUE(prompter.messages().isEmpty());
        } else {
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_EQ(prompter.messages().at(0).title, "Incorrect Questionnaire");
            EXPECT_TRUE(prompter.messages().at(0).text.endsWith(c.reported))
                << prompter.messages().at(0).text.toStdString();
        }
    }
    EXPECT_TRUE(store.DropDDTable(QStringLiteral("M1")));
    EXPECT_FALSE(store.DoesTableExist(QStringLiteral("M1")));
}

// ---- records, reads and exports ------------------------------------------------------------------

using SqlRecords = SqlSurveyFixture;

TEST_F(SqlRecords, RecordsGoInWithTheirRespondentRowsAndComeOutAsWritten)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));

    // Three records from a file, through the import.
    {
        const QString file = TestEnv::freshDir(QStringLiteral("import")) + QLatin1String("/three.tsv");
        TestEnv::writeBytes(file,
            (fields.join(u'\t')
                + QLatin1String("\r\n1\t1.5\tA\tessay one\r\n2\t2.5\tB\tessay two\r\n3\t123456789.25\tC\t\r\n"))
                .toUtf8());
        importFile(store, file, prompter);
    }
    EXPECT_EQ(dataRows(QLatin1String("RecordId, ") + fields.join(QLatin1String(", "))),
        (QList<QStringList> { { "2", "1", "1.5", "A", "essay one" }, { "3", "2", "2.5", "B", "essay two" },
            { "4", "3", "123456789.25", "C", "<null>" } }));
    EXPECT_EQ(rowsOf(admin,
                  QLatin1String("SELECT RecordId, http_user_agent, update_date > 0 FROM ") + database
                      + QLatin1String(".Survey1_RSP ORDER BY RecordId")),
        (QList<QStringList> { { "2", "Quorvex6", "1" }, { "3", "Quorvex6", "1" }, { "4", "Quorvex6", "1" } }));
    EXPECT_EQ(counter(), "4");

    // A key given: both rows take it and the counter stays.
    ASSERT_TRUE(
        store.AddRecord(record({ "57", "", "O'Brien; DROP TABLE Survey1 --", "x" }), QStringLiteral("57"), &doc()));
    EXPECT_EQ(store.LastRecordKey(), "57");
    EXPECT_EQ(counter(), "4");
    EXPECT_EQ(rowsOf(admin,
                  QLatin1String("SELECT RecordId, user_key1, http_user_agent FROM ") + database
                      + QLatin1String(".Survey1_RSP WHERE RecordId = 57")),
        (QList<QStringList> { { "57", "<null>", "Quorvex6" } }));
    // A whole number keeps every digit; one out of range or a text refuses the record.
    ASSERT_TRUE(store.AddRecord(record({ "2147483647" })));
    EXPECT_FALSE(store.AddRecord(record({ "2147483648" })));
    EXPECT_FALSE(store.AddRecord(record({ "abc" })));
    EXPECT_EQ(dataRows(QLatin1String("RecordId, ") + fields.at(0) + QLatin1String(", ") + fields.at(2)).mid(3),
        (QList<QStringList> { { "5", "2147483647", "<null>" }, { "57", "57", "O'Brien; DROP TABLE Survey1 --" } }));

    // Updates: "" is no value, quotes and backslashes stay as typed, a text refused by a number.
    EXPECT_TRUE(store.UpdateField(QStringLiteral("2"), fields.at(2), QString()));
    EXPECT_TRUE(store.UpdateField(QStringLiteral("3"), fields.at(2), QStringLiteral("it's \\' ok")));
    EXPECT_TRUE(store.UpdateField(QStringLiteral("4"), fields.at(1), QStringLiteral("0.1")));
    prompter.clear();
    EXPECT_FALSE(store.UpdateField(QStringLiteral("4"), fields.at(0), QStringLiteral("many")));
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_FALSE(store.UpdateField(QStringLiteral("4"), QStringLiteral("x` = 1; --"), QStringLiteral("1")));
    EXPECT_EQ(dataRows(fields.at(2)).mid(0, 2), (QList<QStringList> { { "<null>" }, { "it's \\' ok" } }));
    EXPECT_EQ(store.GetFieldValue(QStringLiteral("4"), fields.at(1)), "0.1");

    // Reads agree with the rows.
    const std::optional<FieldDictionary> r3 = store.GetRecord(QStringLiteral("3"));
    ASSERT_TRUE(r3);
    EXPECT_FALSE(r3->Exists(QStringLiteral("RecordId")));
    EXPECT_EQ(r3->Item(fields.at(2)), "it's \\' ok");
    EXPECT_EQ(r3->Item(fields.at(3)), "essay two");
    const std::optional<FieldDictionary> byText = store.GetRecordFromField(fields.at(2), QStringLiteral("it's \\' ok"));
    ASSERT_TRUE(byText);
    EXPECT_EQ(byText->Item(QStringLiteral("RecordId")), "3");
    EXPECT_FALSE(byText->Exists(fields.at(2)));
    EXPECT_EQ(store.GetRecordFromField(fields.at(2), QStringLiteral("' OR '1'='1"))->Count(), 0);
    EXPECT_FALSE(store.GetRecord(QStringLiteral("999")));
    EXPECT_EQ(store.GetRecordData(QStringLiteral("2")).Count(), fields.size() + 1); // time_submitted too
    EXPECT_EQ(store.GetRecordCount(), 5);
    EXPECT_TRUE(store.FieldExists(fields.at(0)));
    EXPECT_FALSE(store.FieldExists(QStringLiteral("NoSuchField")));
    const std::optional<CoreCollection> column = store.GetFieldData(fields.at(0));
    ASSERT_TRUE(column);
    EXPECT_EQ(column->Count(), 5);
    EXPECT_EQ(column->Item(1).toString(), "1");
    EXPECT_EQ(column->Item(5).toString(), "57");
    GridStore grid;
    store.FillGrid(grid, &doc());
    ASSERT_EQ(grid.rows(), 6);
    EXPECT_EQ(grid.text(0, 1), "RecordId");
    EXPECT_EQ(grid.text(2, 1), "3");
    const int textColumn = fields.size() + 1; // after RecordId and time_submitted
    EXPECT_EQ(grid.text(0, textColumn), fields.at(2));
    EXPECT_EQ(grid.text(2, textColumn), "it's \\' ok");

    // Delimited text by RFC 4180: a value with the separator, quotes or a line break in double
    // quotes, each quote written twice, the line break kept.
    EXPECT_TRUE(store.UpdateField(QStringLiteral("4"), fields.at(3), QStringLiteral("a, \"b\"\r\nc")));
    const QString dir = TestEnv::freshDir(QStringLiteral("export"));
    store.SaveAs(dir + QLatin1String("/c.csv"), QStringLiteral(","));
    store.SaveAs(dir + QLatin1String("/t.txt"), QStringLiteral("\t"));
    const QString csv = Win1252::decode(TestEnv::readBytes(dir + QLatin1String("/c.csv")));
    const QString tsv = Win1252::decode(TestEnv::readBytes(dir + QLatin1String("/t.txt")));
    EXPECT_TRUE(csv.startsWith(QLatin1String("RecordId,time_submitted,") + fields.join(u',') + QLatin1String(",\r\n")));
    EXPECT_TRUE(csv.contains(QStringLiteral(",\"a, \"\"b\"\"\r\nc\",\r\n"))) << csv.toStdString();
    EXPECT_TRUE(tsv.contains(QStringLiteral("\t\"a, \"\"b\"\"\r\nc\"\t\r\n"))) << tsv.toStdString();
    EXPECT_EQ(csv.count(QStringLiteral("\r\n")), 7); // heading, five rows, the break in the value

    // Deletion: the panel status row goes with a respondent who has a panel id, only then.
    admin.execute(QLatin1String("CREATE TABLE ") + database
        + QLatin1String(".VLM_SURVEY_STATUS (survey_name VARCHAR(255), panel_id INT)"));
    admin.execute(QLatin1String("INSERT INTO ") + database
        + QLatin1String(".VLM_SURVEY_STATUS VALUES ('Survey1', 7), ('Survey1', 8)"));
    admin.execute(
        QLatin1String("UPDATE ") + database + QLatin1String(".Survey1_RSP SET panel_id = 7 WHERE RecordId = 2"));
    EXPECT_TRUE(store.DeleteRecord(QStringLiteral("57")));
    EXPECT_EQ(rowsOf(admin, QLatin1String("SELECT COUNT(*) FROM ") + database + QLatin1String(".VLM_SURVEY_STATUS"))
                  .at(0)
                  .at(0),
        "2");
    EXPECT_TRUE(store.DeleteRecord(QStringLiteral("2")));
    EXPECT_EQ(rowsOf(admin, QLatin1String("SELECT panel_id FROM ") + database + QLatin1String(".VLM_SURVEY_STATUS")),
        (QList<QStringList> { { "8" } }));
    EXPECT_EQ(rowsOf(admin,
                  QLatin1String("SELECT RecordId FROM ") + database + QLatin1String(".Survey1_RSP ORDER BY RecordId")),
        (QList<QStringList> { { "3" }, { "4" } }));
    EXPECT_EQ(dataRows(QStringLiteral("RecordId")), (QList<QStringList> { { "3" }, { "4" }, { "5" } }));
    prompter.clear();
    EXPECT_FALSE(store.DeleteRecord(QStringLiteral("1 OR 1=1")));
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(store.GetRecordCount(), 3);
}

TEST_F(SqlRecords, DuplicatesAreDeletedByExactValuesAndByOneField)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    // A, B, A, then a row that differs from A only by its essay's null.
    for (const QStringList& values : { QStringList { "1", "2", "A", "x" }, QStringList { "1", "2", "B", "x" },
             QStringList { "1", "2", "A", "x" }, QStringList { "1", "2", "A" } })
        ASSERT_TRUE(store.AddRecord(record(values)));
    EXPECT_EQ(store.DuplicateRecords().Count(), 1);
    const QString file = TestEnv::freshDir(QStringLiteral("dups")) + QLatin1String("/deleted.txt");
    store.DeleteDuplicateRecords(file);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).text, "Deleted duplicates: 1");
    EXPECT_EQ(prompter.messages().at(0).icon, PromptIcon::None);
    const QStringList lines
        = Win1252::decode(TestEnv::readBytes(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("\t4\t"))) << lines.at(0).toStdString();
    EXPECT_EQ(dataRows(QStringLiteral("RecordId")), (QList<QStringList> { { "2" }, { "3" }, { "5" } }));

    // One field: 1, [Not Answered], 1, [Not Answered], then two without a value (read as empty).
    admin.execute(QLatin1String("DELETE FROM ") + database + QLatin1String(".Survey1"));
    int id = 10;
    for (const char* value : { "1", "[Not Answered]", "1", "[Not Answered]", "", "" })
        ASSERT_TRUE(store.AddRecord(record({ "", "", QString::fromLatin1(value) }), QString::number(++id)));
    EXPECT_EQ(store.DeleteDuplicateField(fields.at(2)), 2);
    EXPECT_EQ(dataRows(QStringLiteral("RecordId")), (QList<QStringList> { { "11" }, { "12" }, { "14" }, { "15" } }));
}

// Deleted duplicates take their respondent rows, and a panel member's status row, with them in
// the same transaction: no respondent row is left without its record.
TEST_F(SqlRecords, DeletedDuplicatesTakeTheirRespondentAndPanelStatusRowsWithThem)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    for (const QStringList& values :
        { QStringList { "1", "2", "A", "x" }, QStringList { "1", "2", "B", "x" }, QStringList { "1", "2", "A", "x" },
            QStringList { "1", "2", "B", "y" }, QStringList { "1", "2", "A", "x" } })
        ASSERT_TRUE(store.AddRecord(record(values), QString(), &doc()));
    admin.execute(QLatin1String("CREATE TABLE ") + database
        + QLatin1String(".VLM_SURVEY_STATUS (survey_name VARCHAR(255), panel_id INT)"));
    admin.execute(QLatin1String("INSERT INTO ") + database
        + QLatin1String(".VLM_SURVEY_STATUS VALUES ('Survey1', 7), ('Survey1', 8)"));
    admin.execute(QLatin1String("UPDATE ") + database
        + QLatin1String(".Survey1_RSP SET panel_id = 7 WHERE RecordId = 4")); // the first duplicate
    const auto respondents = [&] {
        return rowsOf(
            admin, QLatin1String("SELECT RecordId FROM ") + database + QLatin1String(".Survey1_RSP ORDER BY RecordId"));
    };
    const auto orphans = [&] {
        return rowsOf(admin,
            QStringLiteral("SELECT COUNT(*) FROM %1.Survey1_RSP r LEFT JOIN %1.Survey1 d ON d.RecordId = r.RecordId "
                           "WHERE d.RecordId IS NULL")
                .arg(database))
            .at(0)
            .at(0);
    };

    store.DeleteDuplicateRecords(QString());
    EXPECT_EQ(dataRows(QStringLiteral("RecordId")), (QList<QStringList> { { "2" }, { "3" }, { "5" } }));
    EXPECT_EQ(respondents(), dataRows(QStringLiteral("RecordId")));
    EXPECT_EQ(orphans(), "0");
    EXPECT_EQ(rowsOf(admin, QLatin1String("SELECT panel_id FROM ") + database + QLatin1String(".VLM_SURVEY_STATUS")),
        (QList<QStringList> { { "8" } }));

    // By one field: the later "B" goes with its respondent row.
    EXPECT_EQ(store.DeleteDuplicateField(fields.at(2)), 1);
    EXPECT_EQ(dataRows(QStringLiteral("RecordId")), (QList<QStringList> { { "2" }, { "3" } }));
    EXPECT_EQ(respondents(), dataRows(QStringLiteral("RecordId")));
    EXPECT_EQ(orphans(), "0");
}

// A record field goes into the column of exactly its name; one named like a column in another
// letter case is not written into it.
TEST_F(SqlRecords, AFieldIsWrittenOnlyIntoTheColumnOfExactlyItsName)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    FieldDictionary r;
    r.Add(fields.at(0), QStringLiteral("1"));
    r.Add(fields.at(2).toLower(), QStringLiteral("other case"));
    ASSERT_NE(fields.at(2).toLower(), fields.at(2));
    ASSERT_TRUE(store.AddRecord(r, QString(), &doc()));
    EXPECT_EQ(dataRows(fields.at(0) + QLatin1String(", ") + fields.at(2)), (QList<QStringList> { { "1", "<null>" } }));
}

// Numbers beyond the range of a double for a whole-number and a decimal field: "1e400" and
// "-1e400" refuse the record, whose report names the field and the value, and leave no row and
// no number drawn; "1e-400" is stored as 0. The file stores have the same table in
// NumbersBeyondRangeTest.cpp, the one-row-per-answer SQL store in DeepSqlMariaDbTest.cpp.
TEST_F(SqlRecords, NumbersBeyondTheRangeOfADoubleAreRefusedNamingTheFieldAndTheValue)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    // clang-format off
    const struct { const char* value; const char* stored; } cases[] = {
        { "1e400",  nullptr },
        { "-1e400", nullptr },
        { "1e-400", "0" },
    };
    // clang-format on
    for (const QString& field : { fields.at(0), fields.at(1) }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(field.toStdString() + " " + c.value);
            const QString value = QString::fromLatin1(c.value);
            const QList<QStringList> rowsBefore = dataRows(QStringLiteral("RecordId"));
            const QString counterBefore = counter();
            Debug_ResetRun();
            TestEnv::clearDiagnostics();
            FieldDictionary r;
            r.Add(fields.at(2), QStringLiteral("kept only with its record"));
            r.Add(field, value);
            const bool added = store.AddRecord(r, QString(), &doc());
            if (!c.stored) {
                EXPECT_FALSE(added);
                EXPECT_EQ(dataRows(QStringLiteral("RecordId")), rowsBefore);
                EXPECT_EQ(
                    rowsOf(admin, QLatin1String("SELECT COUNT(*) FROM ") + database + QLatin1String(".Survey1_RSP"))
                        .at(0)
                        .at(0),
                    QString::number(rowsBefore.size()));
                EXPECT_EQ(counter(), counterBefore);
                EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("The value \"") + value
                    + QLatin1String("\" is beyond the range of numbers, so the field ") + field
                    + QLatin1String(" cannot hold it.")))
                    << TestEnv::diagnostics().toStdString();
            } else {
                ASSERT_TRUE(added);
                EXPECT_EQ(store.GetFieldValue(store.LastRecordKey(), field), QString::fromLatin1(c.stored));
                EXPECT_EQ(store.GetFieldValue(store.LastRecordKey(), fields.at(2)), "kept only with its record");
            }
        }
    }
    // A change of one field to such a number is refused the same way.
    const QString key = store.LastRecordKey();
    prompter.clear();
    EXPECT_FALSE(store.UpdateField(key, fields.at(1), QStringLiteral("1e400")));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.contains(QLatin1String("\"1e400\" is beyond the range of numbers")))
        << prompter.messages().at(0).text.toStdString();
    EXPECT_EQ(store.GetFieldValue(key, fields.at(1)), "0");
}

// A connection killed while a record draws its number (from a second connection, at the moment
// the counter has moved): the record is written again on a new connection in a new transaction,
// once, alone and in a batch.
TEST_F(SqlRecords, AConnectionKilledDuringTheNumberDrawStoresTheRecordOnce)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    ScriptedLogin login(std::nullopt);
    SQLDataConnection store(prompter, login.ask());
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    int draws = 0;
    bool killNext = false;
    store.setNumberDrawnHook([&] {
        ++draws;
        if (!killNext)
            return;
        killNext = false;
        const QString id = rowsOf(store.connection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
        admin.execute(QLatin1String("KILL ") + QString::number(id.toLongLong()));
    });
    killNext = true;
    ASSERT_TRUE(store.AddRecord(record({ "1" }), QString(), &doc()));
    EXPECT_EQ(draws, 2) << "drawn again after the kill";
    ASSERT_TRUE(store.BeginBatch());
    ASSERT_TRUE(store.AddRecord(record({ "2" }), QString(), &doc()));
    killNext = true;
    ASSERT_TRUE(store.AddRecord(record({ "3" }), QString(), &doc()));
    ASSERT_TRUE(store.EndBatch());
    const QList<QStringList> stored = dataRows(QLatin1String("RecordId, ") + fields.at(0));
    ASSERT_EQ(stored.size(), 3);
    QStringList values;
    for (const QStringList& row : stored)
        values.append(row.at(1));
    EXPECT_EQ(values, (QStringList { "1", "2", "3" })) << "every record once";
    EXPECT_EQ(rowsOf(admin,
                  QStringLiteral("SELECT COUNT(*) FROM %1.Survey1_RSP r JOIN %1.Survey1 d ON d.RecordId = r.RecordId")
                      .arg(database))
                  .at(0)
                  .at(0),
        "3");
    EXPECT_EQ(login.calls, 0);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(SqlRecords, AListMemberSurveyKeepsUpToThreeUserKeysAndAsksAboutARepeatedOne)
{
    // The first question, a fill-in of four fields, gives the key fields.
    mQuestions->addFields(QStringLiteral("1"), QString(), 4);
    mQuestions->addFields(QStringLiteral("2"), QString(), 1);
    readFields();
    doc().Properties()->SurveyType = WebProperties::SurveyListMember;
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    const QString rsp = QLatin1String("SELECT RecordId, user_key1, user_key2, user_key3, http_user_agent FROM ")
        + database + QLatin1String(".Survey1_RSP ORDER BY RecordId");

    // Four keys: the limit names the fourth, nothing is written.
    EXPECT_FALSE(store.AddRecord(record({ "a", "b", "c", "d", "x" }), QString(), &doc()));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, "Database Error");
    EXPECT_EQ(prompter.messages().at(0).text,
        QLatin1String("There can only be three unique keys per record.\r\n") + fields.at(3)
            + QLatin1String(" exceeds that limit."));
    EXPECT_TRUE(rowsOf(admin, rsp).isEmpty());
    EXPECT_TRUE(dataRows().isEmpty());

    // Three keys (the fourth field absent), one with an apostrophe.
    FieldDictionary first;
    first.Add(fields.at(0), QStringLiteral("K'1"));
    first.Add(fields.at(1), QStringLiteral("K2"));
    first.Add(fields.at(2), QStringLiteral("K3"));
    prompter.clear();
    ASSERT_TRUE(store.AddRecord(first, QString(), &doc()));
    EXPECT_EQ(rowsOf(admin, rsp), (QList<QStringList> { { "2", "K'1", "K2", "K3", "Quorvex6" } }));

    // A repeated first key: OK skips the record (true), Cancel stops (false); nothing written.
    FieldDictionary again;
    again.Add(fields.at(0), QStringLiteral("K'1"));
    again.Add(fields.at(4), QStringLiteral("other"));
    for (const auto& [answer, result] :
        { std::pair { PromptAnswer::Ok, true }, std::pair { PromptAnswer::Cancel, false } }) {
        prompter.clear();
        prompter.queueAnswer(answer);
        EXPECT_EQ(store.AddRecord(again, QString(), &doc()), result);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().at(0).text,
            "The user key ['K'1'] already exists in the database.\r\nClick OK to continue or Cancel to stop loading "
            "records.");
    }
    EXPECT_EQ(rowsOf(admin, rsp).size(), 1);
    EXPECT_EQ(dataRows().size(), 1);
}

TEST_F(SqlRecords, WideTablesAreRefusedOnSqlServerAndLoadedColumnByColumnByKey)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    for (int id : { 9, 3, 7 })
        ASSERT_TRUE(store.AddRecord(record({ QString::number(id), QString::number(id) + QLatin1String(".5"),
                                        QLatin1String("t") + QString::number(id) }),
            QString::number(id)));
    // Deleted and added again: the server's row order is no longer the key order.
    ASSERT_TRUE(store.DeleteRecord(QStringLiteral("3")));
    ASSERT_TRUE(store.AddRecord(record({ "3", "3.5", "t3" }), QStringLiteral("3")));
    ASSERT_TRUE(store.AddRecord(record({ "1", "", "t1" }), QStringLiteral("1")));

    const QString manager = database + QLatin1String(".SURVEY_TABLE_MANAGER");
    for (const auto& [numFields, wide] : { std::pair { 250, false }, std::pair { 251, true } }) {
        admin.execute(QLatin1String("UPDATE ") + manager + QLatin1String(" SET num_fields = ?"), { numFields });
        store.ForceTableName(QStringLiteral("Survey1"));
        EXPECT_EQ(store.IsWideTable(), wide) << numFields;
        EXPECT_FALSE(store.IsWideSqlServerTable()); // MySQL kind: nothing refused
    }
    GridStore grid;
    doc().SetColumnHeadings(grid);
    store.FillGridByColumn(grid);
    ASSERT_EQ(grid.rows(), 5);
    for (int row = 1; row < 5; ++row) {
        const QString key = grid.text(row, 1);
        EXPECT_EQ(grid.text(row, 2), key);
        EXPECT_EQ(grid.text(row, 4), QLatin1String("t") + key);
    }
    EXPECT_EQ(grid.text(1, 1), "1");
    EXPECT_EQ(grid.text(1, 3), "");

    // The same flag on SQL Server's kind: the whole-row operations refuse with the warning.
    SQLDataConnection server(prompter);
    server.SetConnection(store.GetConnection(), QStringLiteral("SQL Server"));
    server.ForceTableName(QStringLiteral("Survey1"));
    ASSERT_TRUE(server.IsWideSqlServerTable());
    prompter.clear();
    EXPECT_FALSE(server.GetRecord(QStringLiteral("1"))); // silently
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_FALSE(server.GetRecordFromField(fields.at(0), QStringLiteral("1")));
    EXPECT_EQ(server.GetRecordData(QStringLiteral("1")).Count(), 0);
    EXPECT_EQ(server.DuplicateRecords().Count(), 0);
    EXPECT_EQ(server.DeleteDuplicateField(fields.at(0)), 0);
    server.DeleteDuplicateRecords(QString());
    EXPECT_FALSE(server.FieldNames());
    server.SaveAs(TestEnv::freshDir(QStringLiteral("wide")) + QLatin1String("/no.txt"), QStringLiteral(","));
    ASSERT_EQ(prompter.messages().size(), 7);
    for (const PromptMessage& m : prompter.messages()) {
        EXPECT_EQ(m.title, "SQL Server Limitation");
        EXPECT_EQ(m.text, "Cannot perform this function on tables with more than 255 fields");
    }
    EXPECT_FALSE(QFile::exists(TestEnv::freshDir(QStringLiteral("wide")) + QLatin1String("/no.txt")));
    EXPECT_EQ(store.GetRecordCount(), 4);
}

TEST_F(SqlRecords, AConnectionKilledDuringAnImportStoresEveryRecordOnce)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    ScriptedLogin login(std::nullopt);
    SQLDataConnection store(prompter, login.ask());
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    auto kill = [&] {
        const QString id = rowsOf(store.connection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
        admin.execute(QLatin1String("KILL ") + QString::number(id.toLongLong()));
    };
    // Alone: the record after the kill is stored once with its respondent row.
    ASSERT_TRUE(store.AddRecord(record({ "1" }), QString(), &doc()));
    kill();
    ASSERT_TRUE(store.AddRecord(record({ "2" }), QString(), &doc()));
    // In a batch: the batch's records before the kill are written again, none twice.
    ASSERT_TRUE(store.BeginBatch());
    ASSERT_TRUE(store.AddRecord(record({ "3" }), QString(), &doc()));
    ASSERT_TRUE(store.AddRecord(record({ "4" }), QString(), &doc()));
    kill();
    ASSERT_TRUE(store.AddRecord(record({ "5" }), QString(), &doc()));
    // A text for a whole number fails once, is reported, and asks for no login.
    Debug_ReportCounter reports;
    EXPECT_FALSE(store.AddRecord(record({ "five" }), QString(), &doc()));
    EXPECT_EQ(reports.count(), 1);
    ASSERT_TRUE(store.AddRecord(record({ "6" }), QString(), &doc()));
    kill(); // and once more before the batch is committed
    ASSERT_TRUE(store.EndBatch());
    EXPECT_EQ(dataRows(QLatin1String("RecordId, ") + fields.at(0)),
        (QList<QStringList> { { "2", "1" }, { "3", "2" }, { "4", "3" }, { "5", "4" }, { "6", "5" }, { "7", "6" } }));
    EXPECT_EQ(rowsOf(admin,
                  QLatin1String("SELECT RecordId FROM ") + database + QLatin1String(".Survey1_RSP ORDER BY RecordId")),
        (QList<QStringList> { { "2" }, { "3" }, { "4" }, { "5" }, { "6" }, { "7" } }));
    EXPECT_EQ(login.calls, 0);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// An import of many records goes to the server a group at a time (the next group made ready
// while the server writes one); a record the server refuses (a text too long for its column)
// stays out alone, the records before it are stored, the import stops there and counts what it
// added, as when records go in one at a time. The refusal may be found in the last group, or in
// a group the server was writing while the next one was made ready: that one is never written.
TEST_F(SqlRecords, AnImportGoesInByGroupsAndARefusedRecordStopsItAlone)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    ASSERT_GT(store.RecordsPerGroup(), 1u);
    struct Case {
        int records;
        int refused; // the record the server refuses, 0 for none
    };
    int stored = 0;
    for (const Case& c : { Case { 450, 0 }, Case { 450, 251 }, Case { 3, 1 }, Case { 1500, 700 } }) {
        QString text = fields.join(u'\t') + QLatin1String("\n");
        for (int r = 1; r <= c.records; ++r) {
            const QString note = r == c.refused ? QString(300, u'x') : QStringLiteral("n'%1\" \u00e9\u4e2d").arg(r);
            text += QStringLiteral("%1\t%1.5\t%2\tessay %1\n").arg(r).arg(note);
        }
        const QString file = TestEnv::freshDir(QStringLiteral("groups")) + QLatin1String("/records.tsv");
        TestEnv::writeBytes(file, text.toUtf8());
        Debug_ReportCounter reports;
        const int64_t imported = importFile(store, file, prompter);
        const int added = c.refused ? c.refused - 1 : c.records;
        EXPECT_EQ(imported, added) << c.records << " " << c.refused;
        EXPECT_EQ(reports.count(), c.refused ? 1 : 0) << c.refused;
        stored += added;
        EXPECT_EQ(store.GetRecordCount(), stored) << c.refused;
        // Every stored record has its respondent row and came from its own line.
        EXPECT_EQ(
            rowsOf(admin,
                QStringLiteral(
                    "SELECT COUNT(*), COALESCE(SUM(d.%1 = r.RecordId - 1), 0) FROM %2.Survey1 d JOIN %2.Survey1_RSP r "
                    "ON r.RecordId = d.RecordId")
                    .arg(fields.at(0), database)),
            (QList<QStringList> { { QString::number(stored), QString::number(stored) } }))
            << c.refused;
        if (stored >= 2) { // a text comes back as written, quotes and any script included
            EXPECT_EQ(rowsOf(admin,
                          QStringLiteral("SELECT %1 FROM %2.Survey1 WHERE RecordId = 3").arg(fields.at(2), database)),
                (QList<QStringList> { { QStringLiteral("n'2\" \u00e9\u4e2d") } }));
        }
        admin.execute(QLatin1String("DELETE FROM ") + database + QLatin1String(".Survey1"));
        admin.execute(QLatin1String("DELETE FROM ") + database + QLatin1String(".Survey1_RSP"));
        admin.execute(
            QLatin1String("UPDATE ") + database + QLatin1String(".SURVEY_TABLE_MANAGER SET next_sequence = 1"));
        stored = 0;
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// A tab-separated file stores the same rows and tells the same whether it reaches the server by
// position, a group at a time, or record table by record table: a value that is no number left
// out of a number column, a line that goes on in the next, and a record the server refuses
// ending the file after the records before it.
TEST_F(SqlRecords, TheQuickWayAndTheGeneralWayStoreTheSameRows)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    const QString file = TestEnv::freshDir(QStringLiteral("two-ways")) + QLatin1String("/records.tsv");
    TestEnv::writeBytes(file,
        (fields.join(u'\t') + QLatin1String("\n1\t1.5\tone\tfirst\nx\t2.5\t  two \n\n  more\tsecond\n3\t3.5\t")
            + QString(300, u'x') + QLatin1String("\tthird\n4\t4.5\tfour\tfourth\n"))
            .toUtf8());
    for (const bool byPosition : { true, false }) {
        SCOPED_TRACE(byPosition ? "by position" : "record by record");
        VlmSurvey survey(prompter, OpeningTest::idleOpening());
        survey.SetQuestionnaire(std::shared_ptr<Questionnaire>(&doc(), [](Questionnaire*) {}));
        survey.SetDataConnection(std::shared_ptr<SQLDataConnection>(&store, [](SQLDataConnection*) {}));
        ScriptedProgress progress;
        Debug_ReportCounter reports;
        DBImport import(prompter);
        import.Survey = &survey;
        import.ByPosition = byPosition;
        import.AddFileSeperated(file, true);
        EXPECT_EQ(import.RecordsAdded(), 2);
        EXPECT_EQ(reports.count(), 1) << "the refusal, once";
        EXPECT_EQ(dataRows(fields.join(QLatin1String(", "))),
            (QList<QStringList> { { "1", "1.5", "one", "first" }, { "<null>", "2.5", "two    more", "second" } }));
        EXPECT_TRUE(prompter.messages().isEmpty());
        admin.execute(QLatin1String("DELETE FROM ") + database + QLatin1String(".Survey1"));
        admin.execute(QLatin1String("DELETE FROM ") + database + QLatin1String(".Survey1_RSP"));
    }
}

// Groups of records given by position, with the connection killed between them and before the
// commit: the batch's groups are written again after the reconnection, every record once.
TEST_F(SqlRecords, GroupsOfRecordsSurviveAKilledConnectionOnce)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    const auto tables = store.InsertColumns(&doc());
    ASSERT_EQ(tables.size(), 1u);
    auto group = [&](int first, int count) {
        std::vector<std::vector<QVariantList>> records;
        for (int r = first; r < first + count; ++r) {
            QVariantList row;
            for (const auto& column : tables.front())
                row.append(store.ColumnValue(
                    column, column.folded == fields.at(0).toCaseFolded() ? QString::number(r) : QString()));
            records.push_back({ row });
        }
        return records;
    };
    auto kill = [&] {
        const QString id = rowsOf(store.connection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
        admin.execute(QLatin1String("KILL ") + QString::number(id.toLongLong()));
    };
    // Written before each call returns, and written while the next group is made ready (the
    // kill then comes while a group waits for its savepoint to end).
    for (const bool ahead : { false, true }) {
        ASSERT_TRUE(store.BeginBatch());
        auto first = group(1, 3);
        auto second = group(4, 3);
        if (ahead) {
            EXPECT_EQ(store.AddRecordsAhead(first, 3, &doc()), 0u);
            EXPECT_EQ(store.RecordsInFlight(), 3u);
            kill();
            EXPECT_EQ(store.AddRecordsAhead(second, 3, &doc()), 3u);
            EXPECT_EQ(store.RecordsInFlight(), 3u);
            kill();
            EXPECT_EQ(store.SettleRecords(), 3u);
        } else {
            EXPECT_EQ(store.AddRecords(first, 3, &doc()), 3u);
            kill();
            EXPECT_EQ(store.AddRecords(second, 3, &doc()), 3u);
            kill();
        }
        ASSERT_TRUE(store.EndBatch());
        EXPECT_EQ(rowsOf(admin,
                      QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT d.%1), MIN(d.%1), MAX(d.%1) FROM %2.Survey1 d "
                                     "JOIN %2.Survey1_RSP r ON r.RecordId = d.RecordId")
                          .arg(fields.at(0), database)),
            (QList<QStringList> { { "6", "6", "1", "6" } }))
            << ahead;
        EXPECT_EQ(store.GetRecordCount(), 6) << ahead;
        admin.execute(QLatin1String("DELETE FROM ") + database + QLatin1String(".Survey1"));
        admin.execute(QLatin1String("DELETE FROM ") + database + QLatin1String(".Survey1_RSP"));
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(SqlRecords, TheGridOfTheTableIsExportedToSpssAndToAResponseDatabase)
{
    addQuestions();
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    ASSERT_TRUE(store.AddRecord(record({ "1", "2.5", "Naïve", "long" })));
    ASSERT_TRUE(store.AddRecord(record({ "3", "", "x" })));
    admin.execute(QLatin1String("UPDATE ") + database
        + QLatin1String(".Survey1 SET time_submitted = '2026-12-01 10:20:30' WHERE RecordId = 2"));
    GridStore grid;
    store.FillGrid(grid, &doc());
    ASSERT_EQ(grid.rows(), 3);
    const QString dir = TestEnv::freshDir(QStringLiteral("exports"));
    ScriptedProgress progress;

    store.SaveAsMDB(doc(), grid, dir + QLatin1String("/copy.mdb"));
    if (Sqlite3Shell::program().isEmpty()) {
        ADD_FAILURE() << "sqlite3 is not installed";
    } else {
        EXPECT_EQ(
            Sqlite3Shell::query(dir + QLatin1String("/copy.mdb"), QStringLiteral("SELECT COUNT(*) FROM Answers0")),
            "2\n");
    }

    if (SavTest::psppPath().isEmpty()) {
        std::cout << "pspp is not installed: the SPSS file is not read back\n";
        return;
    }
    const QString sav = dir + QLatin1String("/survey.sav");
    store.SaveAsSPSS(doc(), grid, sav);
    ASSERT_TRUE(QFile::exists(sav)) << prompter.messages().value(0).text.toStdString();
    QString log;
    const QString csv = SavTest::runPspp(
        QStringLiteral("GET FILE='%1'.\nLIST.\n").arg(sav), TestEnv::freshDir(QStringLiteral("pspp")), &log);
    ASSERT_FALSE(csv.isEmpty()) << log.toStdString();
    // The time first, then the fields; the second record's time and empty numbers are missing.
    const QStringList lines = csv.split(u'\n');
    ASSERT_GE(lines.size(), 4) << csv.toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("time_sub,"))) << csv.toStdString();
    EXPECT_EQ(lines.at(2), QStringLiteral("01-DEC-2026 10:20:30,1.00,2.50,Naïve,long"));
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral(".,3.00,"))) << csv.toStdString();
}

TEST_F(SqlRecords, AHundredThousandRecordsOfSeventyFiveFieldsGoInAndComeBack)
{
    // 25 whole numbers, 25 decimals and 25 texts.
    mQuestions->addFields(QStringLiteral("1"), QStringLiteral("int"), 25);
    mQuestions->addFields(QStringLiteral("2"), QStringLiteral("float"), 25);
    mQuestions->addFields(QStringLiteral("3"), QString(), 25);
    readFields();
    ASSERT_EQ(fields.size(), 75);
    createTables();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.SetTableName(doc()));
    constexpr int kRecords = 100000;
    auto value = [](int record, int field) -> QString {
        if (field < 25)
            return QString::number(record * 7 + field);
        if (field < 50)
            return QString::number(record) + QLatin1String(".25");
        return QStringLiteral("r%1 f%2 'é'").arg(record).arg(field);
    };
    ASSERT_TRUE(store.BeginBatch());
    for (int r = 0; r < kRecords; ++r) {
        FieldDictionary rec;
        for (int f = 0; f < 75; ++f)
            rec.Add(fields.at(f), value(r, f));
        ASSERT_TRUE(store.AddRecord(rec)) << r;
    }
    ASSERT_TRUE(store.EndBatch());
    EXPECT_EQ(store.GetRecordCount(), kRecords);
    // Sums over whole columns: sum of r*7+f and of r+0.25 over r = 0..n-1.
    const qlonglong n = kRecords;
    const QList<QStringList> sums = rowsOf(admin,
        QStringLiteral(
            "SELECT SUM(%1), SUM(%2), SUM(%3), COUNT(DISTINCT RecordId), SUM(CHAR_LENGTH(%4)) FROM %5.Survey1")
            .arg(fields.at(0), fields.at(24), fields.at(25), fields.at(74), database));
    EXPECT_EQ(sums.at(0).at(0).toLongLong(), 7 * n * (n - 1) / 2);
    EXPECT_EQ(sums.at(0).at(1).toLongLong(), 7 * n * (n - 1) / 2 + 24 * n);
    EXPECT_DOUBLE_EQ(sums.at(0).at(2).toDouble(), double(n * (n - 1) / 2) + 0.25 * double(n));
    EXPECT_EQ(sums.at(0).at(3).toLongLong(), n);
    // Samples read back through the store: the record numbers follow on from 2.
    for (int r : { 0, 1, 499, 500, 54321, kRecords - 1 }) {
        const std::optional<FieldDictionary> back = store.GetRecord(QString::number(r + 2));
        ASSERT_TRUE(back) << r;
        for (int f : { 0, 24, 25, 49, 50, 74 })
            EXPECT_EQ(back->Item(fields.at(f)), value(r, f)) << r << " " << f;
    }
}

} // namespace
