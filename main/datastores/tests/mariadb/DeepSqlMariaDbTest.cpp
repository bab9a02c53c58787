// The one-row-per-answer SQL store against a real MariaDB server: the survey's manager row, three
// tables, grant and stored questionnaire made together or not at all; the statements of every
// database kind; records turned into answer rows (numbers exact under any locale, texts as
// typed, all or nothing) and read back by respondent, by field and into the grid; answers
// changed and deleted; the text export; duplicates.
#include "datastores/tests/StoreClassRegistration.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "datastores/DBEdit.h"
#include "datastores/DatabaseX.h"
#include "datastores/DeepSqlConnection.h"
#include "datastores/SqlLogin.h"
#include "files/AppProperties.h"
#include "host/AppEnvironment.h"
#include "host/AppProgress.h"
#include "host/GridStore.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "textlib/VlmTable.h"
#include "websettings/WebProperties.h"

#include <QFile>
#include <QLocale>
#include <clocale>

using MariaDbTest::MariaDbFixture;
using MariaDbTest::rowsOf;

namespace {

// The table picker scripted for the stores made with its ask(): remembers what it was offered
// and answers with `answer` (empty: Cancel).
class ScriptedPicker {
public:
    // The returned callback holds a pointer to this picker, so the picker has to outlive the store
    // built from it. It reads `answer` at the moment of the call, which lets a test change the
    // reply between two openings of the same store.
    SqlAsk ask()
    {
        return SqlAsk { .login = {}, .tablePicker = [this](const QList<SqlSurvey>& surveys) {
                           offered = surveys;
                           return answer;
                       } };
    }
    QString answer;
    QList<SqlSurvey> offered;
};

// Fixture that holds a questionnaire, the registered store classes and a second connection `db`
// beside the store under test. Tests act through a DeepSqlConnection and check the result with
// plain SQL on `db`, so they see what has reached the server rather than what the store believes
// it wrote.
class DeepSql : public MariaDbFixture {
protected:
    void SetUp() override
    {
        MariaDbFixture::SetUp();
        // The base SetUp can mark the test as skipped. The rest is then not built and the
        // optionals stay empty, which is why TearDown tests mQuestions before using it.
        if (IsSkipped())
            return;
        mQuestions.emplace();
        mQuestions->start();
        mClasses.emplace();
        db.openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: `db` is closed before the base fixture
        // finishes, and the questions are stopped before they are destroyed.
        db.close();
        mClasses.reset();
        if (mQuestions)
            mQuestions->stop();
        mQuestions.reset();
        MariaDbFixture::TearDown();
    }
    Questionnaire& doc() { return mQuestions->document(); }
    QuestionsTest::HeldQuestions& heldQuestions() { return *mQuestions; }
    // The prompter of the questions' fixture, which the store's messages reach.
    ScriptedPrompter& prompter() { return mQuestions->told(); }

    // The manager table as the scanner panel administration makes it.
    void makeDeepManager()
    {
        // Uses the store's own statement builder, so the manager table under test has the same
        // columns as the one checked in the statement test. CreateDatabase adds a row to this
        // table, so the table has to exist first.
        db.execute(DeepSqlConnection::ManagerTableStatement(QStringLiteral("MySQL"), "SURVEY_TABLE_MANAGER"));
    }

    // A text block, two questions, a page break and a question; the fields' names in `fields`.
    void addPages(const QString& longBody = QString())
    {
        // The order matters to the page numbers checked later: the text block stands before the
        // first question, Age and Name share a page, and Town follows the break. A long body goes
        // to Age, which lets a test make one element too big for its column.
        doc().AddTextBlock();
        mQuestions->add(QStringLiteral("Age"), longBody);
        mQuestions->add(QStringLiteral("Name"));
        doc().AddPageBreak();
        mQuestions->add(QStringLiteral("Town"));
        const std::shared_ptr<FieldCatalogue> catalogue = doc().FieldData();
        // A failed ASSERT returns from this helper only. The calling test runs on, with `fields`
        // still holding what it held before.
        ASSERT_TRUE(catalogue);
        fields.clear();
        // The catalogue counts from 1, so the loop includes Count(). The list counts from 0:
        // fields.at(0) is Age, fields.at(1) is Name and fields.at(2) is Town.
        for (int n = 1; n <= catalogue->Count(); ++n)
            fields.append(catalogue->key(n));
    }

    // A created survey "Survey1" on an open store.
    void createSurvey(DeepSqlConnection& store)
    {
        // Leaves the store on "Survey1" with no respondents and the counter at 1, so the first
        // record added gets key 2. The questions and the manager table must both be there before
        // CreateDatabase, which reads the first and writes to the second.
        addPages();
        makeDeepManager();
        // An empty template runs no grant, so tests about other things get no grant messages among
        // those they count.
        appProperties().SetValue(QStringLiteral("Enterprise"), QStringLiteral("Grant"), QString());
        doc().Properties()->setTableName(QStringLiteral("Survey1"));
        ASSERT_TRUE(store.OpenConnection(descriptor()));
        ASSERT_TRUE(store.CreateDatabase(doc())) << said();
        // CreateDatabase does not switch the store to the table it made, so the name is set here.
        // Without it the record calls that follow would not work on Survey1.
        store.ForceTableName(QStringLiteral("Survey1"));
    }

    FieldDictionary record(const QStringList& names, const QStringList& values)
    {
        // Names are paired with values by position, so `values` needs at least as many entries as
        // `names`. An empty value is still added, which lets a test hand over a question left
        // unanswered.
        FieldDictionary r(FieldDictionary::CompareMode::Text);
        for (qsizetype i = 0; i < names.size(); ++i)
            r.Add(names.at(i), values.at(i));
        return r;
    }

    // What the user was told, for a failure's explanation.
    std::string said()
    {
        QStringList texts;
        for (const PromptMessage& m : prompter().messages())
            texts.append(m.title + ": " + m.text);
        return texts.join(QLatin1String("\n")).toStdString();
    }

    // Field names in catalogue order, filled by addPages. It is empty until that has run.
    QStringList fields;
    DbConnection db; // on the test's own database, beside the store

private:
    // Derives from the held questions to give the fixture access to their prompter and a short way
    // to add a fill-in question with a heading and, if given, a body.
    struct Questions : QuestionsTest::HeldQuestions {
        ScriptedPrompter& told() { return prompts(); }
        void add(const QString& heading, const QString& body = QString())
        {
            auto q = fillIn({ QStringLiteral("Field") });
            q->setHeading(heading);
            if (!body.isEmpty())
                q->setBody(body);
            doc().AddQuestion(q);
        }
    };
    // Optional because a skipped test never builds them. The class registration is made after the
    // questions have started and is dropped before they stop.
    std::optional<Questions> mQuestions;
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

// ---- statements ----------------------------------------------------------------------------------

TEST(DeepSqlStatements, EachDatabaseKindGetsItsOwnColumnTypes)
{
    // One database kind with the full text expected for its data, respondent and questionnaire
    // tables. The texts are compared whole, so a change in spacing or column order fails as well.
    struct Case {
        const char* kind;
        const char* data;
        const char* respondent;
        const char* questionnaire;
    };
    // The kinds differ in how they quote names (double quotes, square brackets, backticks) and in
    // their types for long text, time and numbers. The last case has an empty kind and covers the
    // fallback for a database that is not recognised.
    const Case cases[] = {
        { "Oracle",
            "CREATE TABLE \"S1\" (response_id INT, question_name VARCHAR2(255), number_value FLOAT, text_value "
            "VARCHAR2(4000), loop_iteration INT)",
            "CREATE TABLE \"S1_RSP\" (response_id INT, time_submitted TIMESTAMP, browser_string VARCHAR2(255))",
            "CREATE TABLE \"S1_XML\" (sequence INT, page_number INT, xml_element VARCHAR2(4000))" },
        { "DB2",
            "CREATE TABLE \"S1\" (response_id INT, question_name VARCHAR(255), number_value FLOAT, text_value LONG "
            "VARCHAR, loop_iteration INT)",
            "CREATE TABLE \"S1_RSP\" (response_id INT, time_submitted TIMESTAMP, browser_string VARCHAR(255))",
            "CREATE TABLE \"S1_XML\" (sequence INT, page_number INT, xml_element LONG VARCHAR)" },
        { "SQL Server",
            "CREATE TABLE [s1] (response_id INT, question_name VARCHAR(255), number_value FLOAT, text_value TEXT, "
            "loop_iteration INT)",
            "CREATE TABLE [s1_RSP] (response_id INT, time_submitted DATETIME, browser_string VARCHAR(255))",
            "CREATE TABLE [s1_XML] (sequence INT, page_number INT, xml_element TEXT)" },
        { "Sybase",
            "CREATE TABLE [s1] (response_id INT, question_name VARCHAR(255), number_value FLOAT, text_value TEXT, "
            "loop_iteration INT)",
            "CREATE TABLE [s1_RSP] (response_id INT, time_submitted DATETIME, browser_string VARCHAR(255))",
            "CREATE TABLE [s1_XML] (sequence INT, page_number INT, xml_element TEXT)" },
        { "MySQL",
            "CREATE TABLE `s1` (response_id INT, question_name VARCHAR(255), number_value DOUBLE, text_value TEXT, "
            "loop_iteration INT)",
            "CREATE TABLE `s1_RSP` (response_id INT, time_submitted TIMESTAMP, browser_string VARCHAR(255))",
            "CREATE TABLE `s1_XML` (sequence INT, page_number INT, xml_element TEXT)" },
        { "",
            "CREATE TABLE \"s1\" (response_id INT, question_name VARCHAR(255), number_value DOUBLE PRECISION, "
            "text_value TEXT, loop_iteration INT)",
            "CREATE TABLE \"s1_RSP\" (response_id INT, time_submitted TIMESTAMP, browser_string VARCHAR(255))",
            "CREATE TABLE \"s1_XML\" (sequence INT, page_number INT, xml_element TEXT)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString kind = QLatin1String(c.kind);
        // Oracle and DB2 are handed an upper-case name, the others a lower-case one. The expected
        // statements contain the name exactly as passed in, so this test does not show any change
        // of case by the builder.
        const QString name = kind == QLatin1String("Oracle") || kind == QLatin1String("DB2") ? "S1" : "s1";
        EXPECT_EQ(DeepSqlConnection::DataTableStatement(kind, name), QLatin1String(c.data));
        EXPECT_EQ(DeepSqlConnection::RespondentTableStatement(kind, name), QLatin1String(c.respondent));
        EXPECT_EQ(DeepSqlConnection::QuestionnaireTableStatement(kind, name), QLatin1String(c.questionnaire));
        const QString manager = DeepSqlConnection::ManagerTableStatement(kind, QStringLiteral("M"));
        // The manager statement is checked in parts, not whole: the opening columns in order here,
        // the closing column below. The type names come from the store's own helpers, so this
        // proves that the statement agrees with them.
        EXPECT_TRUE(manager.contains(QLatin1String("survey_name ") + DeepSqlConnection::ShortTextType(kind)
            + QLatin1String(", date_created ") + DeepSqlConnection::DateTimeType(kind)
            + QLatin1String(", num_fields INT, next_sequence INT, VLMVLMAppVer")))
            << manager.toStdString();
        // The closing bracket is part of the match, so this also proves that tsv_file is the last
        // column.
        EXPECT_TRUE(manager.endsWith(QLatin1String("tsv_file ") + DeepSqlConnection::ShortTextType(kind) + u')'));
    }
    // A name that could end the statement is refused, never written into it.
    EXPECT_THROW(
        DeepSqlConnection::DataTableStatement(QStringLiteral("MySQL"), QStringLiteral("x` (a INT); --")), AppError);
}

TEST_F(DeepSql, TheMySqlStatementsRunOnMariaDbAndKeepFullPrecision)
{
    // No SqlAsk is passed: this test opens the connection from a descriptor and never chooses a
    // survey from a list.
    DeepSqlConnection store(prompter());
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    const QString kind = QStringLiteral("MySQL");
    // The statement test compares only text. Running the same builders here shows that the server
    // accepts what they produce.
    for (const QString& sql :
        { DeepSqlConnection::DataTableStatement(kind, "S1"), DeepSqlConnection::RespondentTableStatement(kind, "S1"),
            DeepSqlConnection::QuestionnaireTableStatement(kind, "S1"),
            DeepSqlConnection::ManagerTableStatement(kind, "SURVEY_TABLE_MANAGER") })
        EXPECT_NO_THROW(store.ExecuteCommand(sql)) << sql.toStdString();
    for (const char* table : { "S1", "S1_RSP", "S1_XML", "SURVEY_TABLE_MANAGER" })
        EXPECT_TRUE(store.DoesTableExist(QLatin1String(table))) << table;
    EXPECT_FALSE(store.DoesTableExist(QStringLiteral("S2")));
    // The value tells a double from a single-precision column. A 4-byte float near this size can
    // only hold multiples of 8 and would keep 123456792, while a double holds 123456789.25
    // exactly.
    store.ExecuteCommand(QStringLiteral("INSERT INTO S1 (number_value) VALUES (?)"), { 123456789.25 });
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT number_value FROM S1")).at(0).at(0), "123456789.25");
    EXPECT_TRUE(prompter().messages().isEmpty());
}

// ---- creation ------------------------------------------------------------------------------------

TEST_F(DeepSql, CreationMakesTheManagerRowTablesGrantAndStoredQuestionnaire)
{
    addPages();
    makeDeepManager();
    doc().Properties()->setTableName(QStringLiteral("Survey1"));
    // The apostrophes in the title and the address would end a quoted SQL text early if the values
    // were pasted into the statement as they are. Both must come back unchanged from the manager
    // row.
    doc().Properties()->SurveyTitle = QStringLiteral("Ann's survey");
    doc().Properties()->AdminEmail = QStringLiteral("o'brien@example.com");
    // The grant observed through a table of our own: every "%table%" becomes the table's name.
    db.execute(QStringLiteral("CREATE TABLE grants (t VARCHAR(255))"));
    appProperties().SetValue(
        QStringLiteral("Enterprise"), QStringLiteral("Grant"), QStringLiteral("INSERT INTO grants VALUES ('%table%')"));
    // Declared before the store so that it is destroyed after it, because the store's callback
    // points into the picker.
    ScriptedPicker picker;
    DeepSqlConnection store(prompter(), picker.ask());
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    // Gives the store a current table that has nothing to do with the survey, so that a change
    // made by the creation would be noticed.
    store.ForceTableName(QStringLiteral("Other"));
    ASSERT_TRUE(store.CreateDatabase(doc()));
    EXPECT_TRUE(prompter().messages().isEmpty());
    EXPECT_EQ(store.TableName(), "Other"); // creation leaves the current table alone
    // The template runs once for each of the three tables, with the name already in backticks. The
    // plain name sorts last because the underscore of the side tables comes before the closing
    // backtick.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT t FROM grants ORDER BY t")),
        (QList<QStringList> { { "`Survey1_RSP`" }, { "`Survey1_XML`" }, { "`Survey1`" } }));
    // The survey title is kept in project_id and the counter starts at 1. The creation time cannot
    // be predicted, so it is only checked for being set.
    EXPECT_EQ(
        rowsOf(db,
            QStringLiteral("SELECT survey_name, next_sequence, VLMVLMAdminEmlAdr, project_id, date_created IS NOT "
                           "NULL FROM SURVEY_TABLE_MANAGER")),
        (QList<QStringList> { { "Survey1", "1", "o'brien@example.com", "Ann's survey", "1" } }));

    // The root's elements in order, each with the page it is on: before the first question page 0,
    // a page break carries the page it opens.
    const QList<QStringList> xml
        = rowsOf(db, QStringLiteral("SELECT sequence, page_number, xml_element FROM Survey1_XML ORDER BY sequence"));
    QList<std::pair<QString, QString>> pages;
    for (const QStringList& row : xml) {
        XmlDocument element;
        // Each row has to parse as a document of its own. This shows that one row holds one whole
        // element and that no element is split over rows.
        ASSERT_TRUE(element.loadBytes(row.at(2).toUtf8())) << row.at(2).toStdString();
        pages.append({ row.at(0) + u',' + row.at(1), element.documentElement().name() });
    }
    // The settings come first in the document; the text block before the first question is on
    // page 0 as well.
    const QList<std::pair<QString, QString>> expected { { "1,0", "WebProperties" }, { "2,0", "WebLabels" },
        { "3,0", "Types" }, { "4,0", "TextBlock" }, { "5,1", "Question" }, { "6,1", "Question" },
        { "7,2", "PageBreak" }, { "8,2", "Question" } };
    EXPECT_EQ(pages, expected);

    // The survey opens again by the picker, its questionnaire rebuilt from the rows.
    {
        // The picker reads this value when GetQuestionnaire calls it, so it has to be set before
        // the call.
        picker.answer = QStringLiteral("Survey1");
        Questionnaire loaded(ModelTest::testServices());
        ASSERT_TRUE(store.GetQuestionnaire(loaded));
        ASSERT_EQ(picker.offered.size(), 1);
        EXPECT_EQ(picker.offered.at(0).projectId, "Ann's survey");
        // Unlike creation, opening a survey makes it the store's current table. The name moves
        // from "Other" to "Survey1" here.
        EXPECT_EQ(store.TableName(), "Survey1");
        ASSERT_TRUE(loaded.FieldData());
        // The three fields are Age, Name and Town; the text block and the page break add none.
        EXPECT_EQ(loaded.FieldData()->Count(), 3);
    }
    {
        picker.answer = QString(); // Cancel
        Questionnaire loaded(ModelTest::testServices());
        // Cancel gives false without a message, and the survey opened before stays current. A
        // caller therefore cannot take false to mean that the user has been told of an error.
        EXPECT_FALSE(store.GetQuestionnaire(loaded));
        EXPECT_EQ(store.TableName(), "Survey1");
        EXPECT_TRUE(prompter().messages().isEmpty());
    }

    // A second run is told and makes nothing, also when only the manager row is left.
    for (const char* drop : { "", "DROP TABLE Survey1, Survey1_RSP, Survey1_XML" }) {
        // The first pass drops nothing, so the existing data table is reported. The second pass
        // removes the three tables and leaves the manager row, which gives the other message. In
        // both states the creation must stop before it adds a row.
        SCOPED_TRACE(drop);
        if (*drop)
            db.execute(QLatin1String(drop));
        // Messages add up over the test, so they are cleared to let the count of one stand for
        // this attempt alone.
        prompter().clear();
        EXPECT_FALSE(store.CreateDatabase(doc()));
        ASSERT_EQ(prompter().messages().size(), 1);
        EXPECT_EQ(prompter().messages().at(0).title, "Survey Tables Already Created");
        EXPECT_EQ(prompter().messages().at(0).text,
            *drop ? "An entry for this survey already exists in the master survey table.\r\n"
                    "Please delete this entry before attempting to publish."
                  : "A data table [Survey1] for this survey already exists.\r\n"
                    "Please delete the table before attempting to recreate it.");
        EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM SURVEY_TABLE_MANAGER")).at(0).at(0), "1");
    }
}

TEST_F(DeepSql, TheGrantTemplateRunsAsConfigured)
{
    struct Case {
        const char* grant;
        const char* rows; // the rows of `grants` afterwards
    };
    // CreateDatabase applies the template to three tables, so a template without a placeholder
    // runs three times unchanged: "fixed fixed fixed". With two placeholders, both are replaced in
    // each run.
    const Case cases[] = {
        { "", "" }, // an empty template runs nothing
        { "INSERT INTO grants VALUES ('fixed')", "fixed fixed fixed" }, // no %table%: unchanged
        { "INSERT INTO grants VALUES ('%table%=%table%')", "`G1_RSP`=`G1_RSP` `G1_XML`=`G1_XML` `G1`=`G1`" },
    };
    makeDeepManager();
    db.execute(QStringLiteral("CREATE TABLE grants (t VARCHAR(255))"));
    addPages();
    DeepSqlConnection store(prompter());
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grant);
        appProperties().SetValue(QStringLiteral("Enterprise"), QStringLiteral("Grant"), QLatin1String(c.grant));
        doc().Properties()->setTableName(QStringLiteral("G1"));
        ASSERT_TRUE(store.CreateDatabase(doc()));
        QStringList rows;
        for (const QStringList& row : rowsOf(db, QStringLiteral("SELECT t FROM grants ORDER BY t")))
            rows.append(row.at(0));
        EXPECT_EQ(rows.join(u' '), QLatin1String(c.rows));
        // Creation refuses a survey whose data table or manager row exists, so both must go before
        // the next case uses G1 again. The rows in `grants` go too, or they would be counted with
        // those of the next case.
        db.execute(QStringLiteral("DROP TABLE G1, G1_RSP, G1_XML"));
        db.execute(QStringLiteral("DELETE FROM SURVEY_TABLE_MANAGER"));
        db.execute(QStringLiteral("DELETE FROM grants"));
    }
    // A grant the server refuses is told; the tables stand.
    appProperties().SetValue(
        QStringLiteral("Enterprise"), QStringLiteral("Grant"), QStringLiteral("no such statement"));
    prompter().clear();
    // A refused grant does not undo the creation: the result is still true. The statement is tried
    // for each table, so there are three messages, one per table.
    EXPECT_TRUE(store.CreateDatabase(doc()));
    ASSERT_EQ(prompter().messages().size(), 3);
    EXPECT_TRUE(prompter().messages().at(0).text.startsWith(
        "Error applying the following grant statement:\r\nno such statement"));
    EXPECT_TRUE(store.DoesTableExist(QStringLiteral("G1_XML")));
}

TEST_F(DeepSql, AFailedStepLeavesNothingAndLongNamesAreCut)
{
    // The text columns hold at most 65,535 bytes. The 70,000 one-byte characters of the body go
    // beyond that, and the server refuses the insert after the tables have been made.
    makeDeepManager();
    // An element too long for the questionnaire table's column fails the last step.
    addPages(QString(70000, u'x'));
    appProperties().SetValue(QStringLiteral("Enterprise"), QStringLiteral("Grant"), QString());
    doc().Properties()->setTableName(QStringLiteral("Survey1"));
    DeepSqlConnection store(prompter());
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    // MariaDB commits on its own at each CREATE TABLE, so a rollback cannot take the tables back.
    // That they are gone below means the store has to drop them itself when a later step fails.
    EXPECT_FALSE(store.CreateDatabase(doc()));
    ASSERT_FALSE(prompter().messages().isEmpty());
    // Only the last message is compared, so the store may report more detail ahead of it.
    EXPECT_TRUE(prompter().messages().last().text.startsWith("Error adding the questions to the table."));
    for (const char* table : { "Survey1", "Survey1_RSP", "Survey1_XML" })
        EXPECT_FALSE(store.DoesTableExist(QLatin1String(table))) << table;
    // The manager row has to go as well. If it stayed, the next attempt to publish would be
    // refused because the survey already has an entry.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM SURVEY_TABLE_MANAGER")).at(0).at(0), "0");
}

TEST_F(DeepSql, ALongSurveyNameGivesSideTablesOfItsFirstTwentySixCharacters)
{
    makeDeepManager();
    addPages();
    appProperties().SetValue(QStringLiteral("Enterprise"), QStringLiteral("Grant"), QString());
    const QString name = QStringLiteral("Abcdefghij_Abcdefghij_Abcdefgh");
    // Thirty characters, so that the cut has something to remove. The first 26 plus a suffix of
    // four, such as _RSP, make 30 again, which keeps the side tables no longer than the data
    // table's own name.
    ASSERT_EQ(name.size(), 30);
    doc().Properties()->setTableName(name);
    DeepSqlConnection store(prompter());
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    EXPECT_EQ(store.RespondentTable(name), name.left(26) + "_RSP");
    // A name within the limit is not shortened; the suffix is simply added to it.
    EXPECT_EQ(store.QuestionnaireTable(QStringLiteral("S26_xxxxxxxxxxxxxxxxxxxxxx")), "S26_xxxxxxxxxxxxxxxxxxxxxx_XML");
    ASSERT_TRUE(store.CreateDatabase(doc()));
    for (const QString& table : { name, name.left(26) + "_RSP", name.left(26) + "_XML" })
        EXPECT_TRUE(store.DoesTableExist(table)) << table.toStdString();
    EXPECT_TRUE(prompter().messages().isEmpty());
}

// ---- records and reads ---------------------------------------------------------------------------

TEST_F(DeepSql, RecordsBecomeAnswerRowsAndComeBackExactlyUnderAnyLocale)
{
    DeepSqlConnection store(prompter());
    createSurvey(store);
    // German writes the decimal sign as a comma. If a number passed through the user's locale on
    // its way to SQL, 123456789.25 would be changed or refused, so both the Qt and the C locale
    // are switched.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // pointer it returned.
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where installed; "C" stays otherwise

    // The last value looks like SQL on purpose. It must be stored as plain text and leave the
    // table standing, as the reads below confirm.
    ASSERT_TRUE(store.AddRecord(record(fields, { "123456789.25", "", "O'Brien; DROP TABLE Survey1 --" })));
    EXPECT_EQ(store.LastRecordKey(), "2"); // created with next_sequence 1
    ASSERT_TRUE(store.AddRecord(record(fields, { "99999999", "Ann", "" })));
    EXPECT_EQ(store.LastRecordKey(), "3");
    // A blank record draws a number and writes a respondent row but no answers. Every field of it
    // then reads as unanswered.
    EXPECT_EQ(store.AddBlankRecord(), "4");
    // The counter holds the last number given out, not the next one. It starts at 1 and three
    // draws give the keys 2, 3 and 4.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT next_sequence FROM SURVEY_TABLE_MANAGER")).at(0).at(0), "4");
    // A numeric answer fills number_value and leaves text_value NULL, a text answer does the
    // reverse, and an empty answer makes no row. Six values in two records therefore give four
    // rows. The cast lets the server write the number, so the client's locale plays no part in the
    // check.
    EXPECT_EQ(rowsOf(db,
                  QStringLiteral("SELECT response_id, question_name, CAST(number_value AS CHAR), text_value, "
                                 "loop_iteration FROM Survey1 ORDER BY response_id, question_name")),
        (QList<QStringList> { { "2", fields.at(0), "123456789.25", "<null>", "<null>" },
            { "2", fields.at(2), "<null>", "O'Brien; DROP TABLE Survey1 --", "<null>" },
            { "3", fields.at(0), "99999999", "<null>", "<null>" }, { "3", fields.at(1), "<null>", "Ann", "<null>" } }));
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT response_id, time_submitted IS NOT NULL FROM Survey1_RSP")),
        (QList<QStringList> { { "2", "1" }, { "3", "1" }, { "4", "1" } }));

    const std::optional<FieldDictionary> first = store.GetRecord(QStringLiteral("2"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Item(fields.at(0)), "123456789.25");
    EXPECT_EQ(first->Item(fields.at(2)), "O'Brien; DROP TABLE Survey1 --");
    EXPECT_EQ(store.GetFieldValue(QStringLiteral("3"), fields.at(0)), "99999999");
    // Respondent 4 has no row for this field. The result is an empty text, so an unanswered
    // question is not an error here.
    EXPECT_EQ(store.GetFieldValue(QStringLiteral("4"), fields.at(0)), "");
    // Age and Name were answered; the empty Town has no row and is not counted.
    EXPECT_EQ(store.GetRecordData(QStringLiteral("3")).Count(), 2);
    const std::optional<CoreCollection> ages = store.GetFieldData(fields.at(0));
    ASSERT_TRUE(ages);
    EXPECT_EQ(ages->toStringList(), (QStringList { "123456789.25", "99999999", "" }))
        << "one text per record, empty where the record has no answer";
    EXPECT_EQ(store.GetRecordCount(), 3);
    // A missing answer gives kNoNumericValue instead of being left out, so positions in the array
    // still match the respondents.
    EXPECT_EQ(store.GetFieldDataAsDoubleArray(fields.at(0)),
        (std::vector<double> { 123456789.25, 99999999, kNoNumericValue }));
    // These are the columns of the answer table, not the questions. A caller who wants the
    // questions has to ask the questionnaire's catalogue.
    EXPECT_EQ(store.FieldNames(),
        (QStringList { "response_id", "question_name", "number_value", "text_value", "loop_iteration" }));
    // A key that is not a plain number finds no record, and the text does not become part of the
    // condition. The message check below shows that this happens silently.
    EXPECT_FALSE(store.GetRecord(QStringLiteral("1 OR 1=1")));

    // Both locales belong to the whole process, so they are put back for the tests that run after
    // this one.
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    QLocale::setDefault(before);
    EXPECT_TRUE(prompter().messages().isEmpty());
    EXPECT_TRUE(store.DeleteRecord(QStringLiteral("2")));
    // Deleting a respondent who does not exist also gives true. The result says that the statement
    // worked, not that a row was removed; the count below falls by one, for key 2.
    EXPECT_TRUE(store.DeleteRecord(QStringLiteral("77")));
    EXPECT_EQ(store.GetRecordCount(), 2);
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM Survey1 WHERE response_id = 2")).at(0).at(0), "0");
}

// The number, the respondent row and the answers belong to one transaction. The test breaks it at
// an answer first and then at the number, and checks that no part stays behind.
TEST_F(DeepSql, ARecordIsWrittenWholeOrNotAtAll)
{
    DeepSqlConnection store(prompter());
    createSurvey(store);
    // The server refuses one answer: neither the respondent nor its other answers stay.
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Survey1 FOR EACH ROW BEGIN IF "
                              "NEW.text_value = 'refused' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                              "'refused answer'; END IF; END"));
    // The trigger lets the numeric answer pass because its text_value is NULL, and a comparison
    // with NULL is not true. The record fails at "refused", with other parts of it possibly
    // written already.
    EXPECT_FALSE(store.AddRecord(record(fields, { "1", "refused", "Rome" })));
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().at(0).text.startsWith("Error adding data to the survey tables."));
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM Survey1")).at(0).at(0), "0");
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM Survey1_RSP")).at(0).at(0), "0");
    // The counter is back at 1, so the number was drawn in the same transaction as the rows. A
    // failed record uses up no key.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT next_sequence FROM SURVEY_TABLE_MANAGER")).at(0).at(0), "1");

    // No id (the manager row is gone): nothing is written, a blank record has no key.
    db.execute(QStringLiteral("DELETE FROM SURVEY_TABLE_MANAGER"));
    prompter().clear();
    EXPECT_FALSE(store.AddRecord(record(fields, { "1", "Ann", "Rome" })));
    // Without a number each call reports failure in its own way: AddRecord gives false,
    // AddBlankRecord an empty key and AddNewRespondent 0. Callers have to test for the form that
    // belongs to their call.
    EXPECT_EQ(store.AddBlankRecord(), "");
    EXPECT_EQ(store.AddNewRespondent(), 0);
    EXPECT_EQ(prompter().messages().size(), 3); // each draw tells its failure once
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM Survey1")).at(0).at(0), "0");
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM Survey1_RSP")).at(0).at(0), "0");
}

// Numbers beyond the range of a double: "1e400" and "-1e400" as an answer refuse the record with
// the field and the value named, and leave no respondent, no answer and no number drawn; "1e-400"
// is stored as 0. The other stores have the same table in SqlRecordsMariaDbTest.cpp and
// NumbersBeyondRangeTest.cpp.
TEST_F(DeepSql, NumbersBeyondTheRangeOfADoubleAreRefusedNamingTheFieldAndTheValue)
{
    DeepSqlConnection store(prompter());
    createSurvey(store);
    // clang-format off
    const struct { const char* value; const char* stored; } cases[] = {
        { "1e400",  nullptr },
        { "-1e400", nullptr },
        { "1e-400", "0" },
    };
    // clang-format on
    const auto count = [&](const char* table) {
        // The table name goes straight into the statement, so this helper is meant for the fixed
        // names used in this test.
        return rowsOf(db, QLatin1String("SELECT COUNT(*) FROM ") + QLatin1String(table)).at(0).at(0);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString value = QString::fromLatin1(c.value);
        // Counts are taken anew for each case, so the refused cases compare against the state just
        // before them and the order of the table does not matter.
        const QString answers = count("Survey1");
        const QString respondents = count("Survey1_RSP");
        const QString counter
            = rowsOf(db, QStringLiteral("SELECT next_sequence FROM SURVEY_TABLE_MANAGER")).at(0).at(0);
        prompter().clear();
        // The text answer is listed ahead of the number. If the store wrote answers before
        // checking the later ones, and did not undo them, this text would be left in the table.
        const bool added
            = store.AddRecord(record({ fields.at(1), fields.at(0) }, { "kept only with its record", value }));
        // The largest double is about 1.8e308, so 1e400 has no finite value in either sign.
        // Storing infinity or a cut value would change the answer without anyone knowing, so the
        // whole record is refused.
        if (!c.stored) {
            EXPECT_FALSE(added);
            ASSERT_EQ(prompter().messages().size(), 1);
            EXPECT_TRUE(prompter().messages().at(0).text.contains(QLatin1String("The value \"") + value
                + QLatin1String("\" is beyond the range of numbers, so the field ") + fields.at(0)
                + QLatin1String(" cannot hold it.")))
                << said();
            EXPECT_EQ(count("Survey1"), answers);
            EXPECT_EQ(count("Survey1_RSP"), respondents);
            EXPECT_EQ(
                rowsOf(db, QStringLiteral("SELECT next_sequence FROM SURVEY_TABLE_MANAGER")).at(0).at(0), counter);
        } else {
            ASSERT_TRUE(added) << said();
            // 1e-400 lies below the smallest positive double, about 4.9e-324, and becomes 0. It
            // counts as an answer, so it reads back as "0" and not as empty.
            EXPECT_EQ(store.GetFieldValue(store.LastRecordKey(), fields.at(0)), QString::fromLatin1(c.stored));
            EXPECT_EQ(store.GetFieldValue(store.LastRecordKey(), fields.at(1)), "kept only with its record");
        }
    }
}

// The undo of a deletion gives the record back under its own key with its answers, and the
// counter does not move; a key another respondent holds gets a new number.
TEST_F(DeepSql, ADeletedRespondentRestoredByUndoKeepsItsNumber)
{
    DeepSqlConnection store(prompter());
    createSurvey(store);
    // The three records get the keys 2, 3 and 4, so Bea is key 3 and the counter ends at 4.
    for (const char* name : { "Ann", "Bea", "Cid" })
        ASSERT_TRUE(store.AddRecord(record(fields, { "30", QString::fromLatin1(name), "Rome" })));
    // The record is read before it is deleted because the undo entry needs its answers; afterwards
    // the server no longer has them.
    const std::optional<FieldDictionary> bea = store.GetRecord(QStringLiteral("3"));
    ASSERT_TRUE(bea);
    ASSERT_TRUE(store.DeleteRecord(QStringLiteral("3")));
    DBEdit undo;
    undo.RecordDeleted(QStringLiteral("3"), *bea);
    GridStore grid;
    // The undo writes through the store, so LastRecordKey afterwards names the restored record.
    // Key 3 is below the counter and is taken as it is, without a draw.
    undo.UndoAction(store, grid);
    EXPECT_TRUE(prompter().messages().isEmpty()) << said();
    EXPECT_EQ(store.LastRecordKey(), "3");
    const std::optional<FieldDictionary> back = store.GetRecord(QStringLiteral("3"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Keys(), bea->Keys());
    EXPECT_EQ(back->Items(), bea->Items());
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT response_id FROM Survey1_RSP ORDER BY response_id")),
        (QList<QStringList> { { "2" }, { "3" }, { "4" } }));
    // Had the undo drawn a number, the counter would be 5 and the next record would get 6. It
    // stays at 4, and Dee gets 5.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT next_sequence FROM SURVEY_TABLE_MANAGER")).at(0).at(0), "4");
    ASSERT_TRUE(store.AddRecord(record(fields, { "31", "Dee", "" })));
    EXPECT_EQ(store.LastRecordKey(), "5");
    // A key held already: a new number, the answers kept apart.
    ASSERT_TRUE(store.AddRecord(record(fields, { "32", "Eve", "" }), QStringLiteral("2")));
    // The second argument of AddRecord is a wish, not a command. Key 2 belongs to Ann, so Eve gets
    // the next number, 6, and a caller has to read LastRecordKey to learn which key was used.
    EXPECT_EQ(store.LastRecordKey(), "6");
    EXPECT_EQ(store.GetFieldValue(QStringLiteral("2"), fields.at(1)), "Ann");
}

// A connection killed while a record draws its number (from a second connection, at the moment
// the counter has moved): the record is written again on a new connection in a new transaction
// and stored once, its respondent row with it.
TEST_F(DeepSql, AConnectionKilledDuringTheNumberDrawStoresTheRecordOnce)
{
    DeepSqlConnection store(prompter());
    createSurvey(store);
    int draws = 0;
    bool killNext = true;
    // The hook runs inside the store's transaction, after the counter has moved and before the
    // record is complete. It captures locals of this test by reference, so they are declared ahead
    // of it.
    store.setNumberDrawnHook([&] {
        ++draws;
        if (!killNext)
            return;
        // Cleared before the kill, so that the repeated attempt passes through the hook unharmed.
        // Otherwise each new connection would be killed as well.
        killNext = false;
        // The id is asked for on the store's own connection, since CONNECTION_ID() answers for
        // whoever asks. The KILL then goes through `db`, which stays alive.
        const QString id = rowsOf(store.connection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
        db.execute(QLatin1String("KILL ") + QString::number(id.toLongLong()));
    });
    ASSERT_TRUE(store.AddRecord(record(fields, { "30", "Ann", "" }))) << said();
    // One draw was lost with the connection and one was made on the new connection. The server
    // rolled back the first, so the record still gets key 2.
    EXPECT_EQ(draws, 2);
    killNext = true;
    EXPECT_EQ(store.AddBlankRecord(), "3") << said();
    // The count runs on over both records: two draws for Ann and two for the blank record.
    EXPECT_EQ(draws, 4);
    EXPECT_EQ(rowsOf(db,
                  QStringLiteral("SELECT response_id, question_name, text_value FROM Survey1 "
                                 "WHERE text_value IS NOT NULL")),
        (QList<QStringList> { { "2", fields.at(1), "Ann" } }));
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT response_id FROM Survey1_RSP ORDER BY response_id")),
        (QList<QStringList> { { "2" }, { "3" } }));
    // Four draws moved the counter by two, from 1 to 3. The draws lost with their connections left
    // no gap in the keys.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT next_sequence FROM SURVEY_TABLE_MANAGER")).at(0).at(0), "3");
    EXPECT_TRUE(prompter().messages().isEmpty()) << said();
}

TEST_F(DeepSql, UpdatesInsertChangeAndDeleteAnswers)
{
    DeepSqlConnection store(prompter());
    createSurvey(store);
    // Gives respondent 2 a single answer row, Name. Age is left without a row, so the first two
    // cases start from a missing answer.
    ASSERT_TRUE(store.AddRecord(record(fields, { "", "Ann", "" })));
    // A second row of the same field, as another program writes loop iterations.
    db.execute(QStringLiteral("INSERT INTO Survey1 (response_id, question_name, text_value) VALUES (2, ?, 'Bea')"),
        { fields.at(1) });
    struct Case {
        const char* field; // index into fields as text
        const char* value;
        const char* rows; // the record's rows of the field afterwards: number|text, ...
    };
    // The cases build on each other and have to run in this order. The third needs the two text
    // rows Ann and Bea, the fourth needs the two numbers the third leaves, and the last needs rows
    // to delete.
    const Case cases[] = {
        { "0", "", "" }, // empty on a missing answer: nothing
        { "0", "42.5", "42.5|<null>" }, // a missing answer is inserted
        { "1", "7", "7|<null> 7|<null>" }, // a number over texts: every row, text cleared
        { "1", "it's", "<null>|it's <null>|it's" }, // a text over numbers
        { "1", "", "" }, // empty deletes every row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        const QString field = fields.at(QString::fromLatin1(c.field).toInt());
        ASSERT_TRUE(store.UpdateField(QStringLiteral("2"), field, QLatin1String(c.value)));
        QStringList rows;
        // The query has no ORDER BY. Where two rows come back they are equal, so their order
        // cannot change the joined text.
        for (const QStringList& row : rowsOf(db,
                 QStringLiteral("SELECT CAST(number_value AS CHAR), text_value FROM Survey1 WHERE response_id = 2 AND "
                                "question_name = ?"),
                 { field }))
            rows.append(row.join(u'|'));
        EXPECT_EQ(rows.join(u' '), QLatin1String(c.rows));
    }
    // UpdateFields gives false here even for a respondent and a field that exist, and shows no
    // message. Changes to this store go through UpdateField, one field at a time.
    EXPECT_FALSE(store.UpdateFields(QStringLiteral("2"), record({ fields.at(0) }, { "1" })));
    EXPECT_TRUE(prompter().messages().isEmpty());
}

TEST_F(DeepSql, TheGridJoinsRepeatedAnswersAndSkipsStrangeRows)
{
    DeepSqlConnection store(prompter());
    createSurvey(store);
    // The three records get the keys 2, 3 and 4. Respondent 3 has no answers at all and must still
    // get a line in the grid.
    ASSERT_TRUE(store.AddRecord(record(fields, { "30", "a", "" })));
    ASSERT_TRUE(store.AddRecord(record(fields, { "", "", "" })));
    ASSERT_TRUE(store.AddRecord(record(fields, { "31", "", "Rome, Italy" })));
    // Adds the three odd rows: a second Name answer for respondent 2, a question the questionnaire
    // does not have, and an answer whose respondent 99 does not exist. The grid joins the first
    // and has no place for the other two.
    db.execute(QStringLiteral("INSERT INTO Survey1 (response_id, question_name, text_value) VALUES (2, ?, 'b'), "
                              "(2, 'NoSuchField', 'x'), (99, ?, 'orphan')"),
        { fields.at(1), fields.at(1) });
    {
        GridStore grid;
        store.FillGrid(grid, &doc());
        // A heading and one line for each of the respondents 2, 3 and 4. The orphan answer of 99
        // adds no line.
        ASSERT_EQ(grid.rows(), 4);
        EXPECT_EQ(grid.text(0, 1), "response_id");
        QList<QStringList> rows;
        // Row 0 holds the headings, and the cells are read from column 1, where the response_id
        // stands.
        for (int r = 1; r < grid.rows(); ++r) {
            QStringList row;
            for (int c = 1; c < grid.cols(); ++c)
                row.append(grid.text(r, c));
            rows.append(row);
        }
        EXPECT_EQ(rows,
            (QList<QStringList> { { "2", "30", "a, b", "" }, { "3", "", "", "" }, { "4", "31", "", "Rome, Italy" } }));
        // A record with two rows of one field is no record table.
        EXPECT_FALSE(store.GetRecord(QStringLiteral("2")));
        EXPECT_TRUE(prompter().messages().isEmpty());
    }
    {
        // Cancel keeps the rows read so far and hides the progress window.
        ScriptedProgress progress;
        // The scripted window answers with Cancel early on, while the answers are still being
        // read.
        progress.cancelAfter(1);
        GridStore grid;
        store.FillGrid(grid, &doc());
        // The grid has its full height even after Cancel, so the respondents' lines are there
        // before the answers are filled in. A user who cancels sees every key but not every
        // answer.
        EXPECT_EQ(grid.rows(), 4);
        int filled = 0;
        for (int r = 1; r < grid.rows(); ++r)
            for (int c = 2; c < grid.cols(); ++c)
                filled += grid.text(r, c).isEmpty() ? 0 : 1;
        // Counting starts at column 2 to leave out the keys. A complete grid has four filled cells
        // (30, "a, b", 31 and "Rome, Italy"), so fewer than four shows that the reading did stop.
        EXPECT_GT(filled, 0);
        EXPECT_LT(filled, 4) << "Cancel stops before the last answer row";
        EXPECT_FALSE(progress.visible());
    }

    // Delimited text: the answer rows, a delimiter after every value, CR LF.
    const QString dir = TestEnv::freshDir(QStringLiteral("deep-save"));
    store.SaveAs(dir + "/comma.txt", QStringLiteral(","));
    store.SaveAs(dir + "/tab.txt", QStringLiteral("\t"));
    const QStringList comma = Win1252::decode(TestEnv::readBytes(dir + "/comma.txt")).split(QStringLiteral("\r\n"));
    const QStringList tab = Win1252::decode(TestEnv::readBytes(dir + "/tab.txt")).split(QStringLiteral("\r\n"));
    // The heading ends in a comma too, because the delimiter follows each value instead of
    // standing between two.
    EXPECT_EQ(comma.at(0), "response_id,question_name,number_value,text_value,loop_iteration,");
    // The fields in turn are key, question, an empty number, the text and an empty loop iteration.
    // The text is in quotes here because it contains the delimiter; in the tab file below the same
    // text needs none.
    EXPECT_TRUE(comma.contains(QLatin1String("4,") + fields.at(2) + QLatin1String(",,\"Rome, Italy\",,")));
    EXPECT_TRUE(tab.contains(QLatin1String("4\t") + fields.at(2) + QLatin1String("\t\tRome, Italy\t\t")));
    // The records make four answer rows (30, a, 31 and Rome, Italy) and the direct insert adds
    // three. The export writes the table as it is, so the rows the grid passes over are in the
    // file.
    EXPECT_EQ(comma.size(), 9); // heading, seven rows, the empty text after the last CR LF
}

TEST_F(DeepSql, DuplicatesAreFoundByRespondentAndDeletedByRow)
{
    DeepSqlConnection store(prompter());
    createSurvey(store);
    ASSERT_TRUE(store.AddRecord(record(fields, { "1", "Ann", "" })));
    ASSERT_TRUE(store.AddRecord(record(fields, { "1", "Bea", "" })));
    ASSERT_TRUE(store.AddRecord(record(fields, { "1", "Ann", "" })));
    ASSERT_TRUE(store.AddRecord(record(fields, { "1", "[Not Answered]", "" })));
    ASSERT_TRUE(store.AddRecord(record(fields, { "1", "[Not Answered]", "" })));
    const CoreCollection duplicates = store.DuplicateRecords();
    // The keys run from 2 to 6. Record 4 repeats 2 and record 6 repeats 5, and the later one of
    // each pair is reported. Keys are not compared, or no two records would ever be equal.
    ASSERT_EQ(duplicates.Count(), 2);
    EXPECT_EQ(duplicates.Item(1).toString(), "4");
    EXPECT_EQ(duplicates.Item(2).toString(), "6");

    // text_value: Ann, Bea, Ann, [Not Answered] twice, and NULL (the numbers' rows) read as empty.
    EXPECT_EQ(store.DeleteDuplicateField(QStringLiteral("text_value")), 5);
    // Ten rows stood before. Of the five number rows four count as repeats of an empty text, and
    // the second Ann is the fifth deletion; the repeated [Not Answered] is spared. Sorting on
    // "number_value IS NULL" puts a respondent's number ahead of the text.
    EXPECT_EQ(rowsOf(db,
                  QStringLiteral("SELECT response_id, COALESCE(text_value, CAST(number_value AS CHAR)) FROM Survey1 "
                                 "ORDER BY response_id, number_value IS NULL")),
        (QList<QStringList> {
            { "2", "1" }, { "2", "Ann" }, { "3", "Bea" }, { "5", "[Not Answered]" }, { "6", "[Not Answered]" } }));
    // Respondent 4 lost every answer row and goes whole; the others keep their respondent rows.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT response_id FROM Survey1_RSP ORDER BY response_id")),
        (QList<QStringList> { { "2" }, { "3" }, { "5" }, { "6" } }));

    // Respondent 3 now has three equal Bea rows, the old one and these two. Two are deleted and
    // one has to stay.
    db.execute(QStringLiteral("INSERT INTO Survey1 (response_id, question_name, text_value) VALUES (3, ?, 'Bea'), "
                              "(3, ?, 'Bea')"),
        { fields.at(1), fields.at(1) });
    const QString file = TestEnv::freshDir(QStringLiteral("deep-dups")) + "/deleted.txt";
    prompter().clear();
    store.DeleteDuplicateRecords(file);
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_EQ(prompter().messages().at(0).text, "Deleted duplicates: 2");
    // Each deleted row is written on a line that starts with a tab, followed by the key, the
    // question, an empty number, the text and an empty loop iteration. The two deleted rows are
    // equal, so the expected line is repeated.
    EXPECT_EQ(Win1252::decode(TestEnv::readBytes(file)),
        QString(QLatin1String("\t3\t") + fields.at(1) + QLatin1String("\t\tBea\t\r\n")).repeated(2));
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM Survey1 WHERE text_value = 'Bea'")).at(0).at(0), "1");
}

} // namespace

// ---- the scanner panel administration tables -----------------------------------------------------

namespace {

// The scanner survey of the questionnaire, as the scanner publishing gives it: the held
// questionnaire is made afresh with these scanner services.
class FakeScanner {
public:
    // Remakes the held questionnaire, so it has to run before pages are added. Pages added earlier
    // would belong to the questionnaire that is replaced.
    FakeScanner(const QString& id, QuestionsTest::HeldQuestions& questions)
    {
        ScannerServices s;
        s.SurveyID = [id](Questionnaire&) { return id; };
        s.SurveyType = [](Questionnaire&) { return 1; };
        s.LanguageCode = [](Questionnaire&) { return QStringLiteral("es"); };
        // The lambda keeps its own share of the document text, so the service still works if this
        // object is gone and sees later calls of setDocument. It writes CR LF line ends on
        // purpose, to show that the store turns them into LF.
        s.AC_SaveXML = [document = mDocument](Questionnaire&, const QString& path) {
            TestEnv::writeBytes(path, "<Survey>\r\n<Q>" + document->toUtf8() + "</Q>\r\n</Survey>\r\n");
            return true;
        };
        s.AC_DeletionXML = [](Questionnaire&) { return QStringLiteral("<Delete>\r\n</Delete>"); };
        questions.madeWithScanner(std::move(s));
    }
    void setDocument(const QString& text) { *mDocument = text; }

private:
    std::shared_ptr<QString> mDocument = std::make_shared<QString>(QStringLiteral("one"));
};

// A list with one id per row, all in column 0, which is where the tests put the panelist ids for
// the store.
VlmTable panelList(const QStringList& ids)
{
    VlmTable list;
    for (int row = 0; row < ids.size(); ++row)
        list.SetCell(row, 0, ids.at(row));
    return list;
}

} // namespace

TEST_F(DeepSql, TheScannerTransferKeepsItsPanelAndDocumentRowsPerSchema)
{
    // The tables in a schema of their own (a second database on MariaDB).
    const QString schema = database + QLatin1String("_ac");
    // Removes what an interrupted run may have left, since creating a schema that exists would
    // fail.
    admin.execute(QLatin1String("DROP DATABASE IF EXISTS ") + schema);
    admin.execute(QLatin1String("CREATE DATABASE ") + schema);
    // Drops the schema on leaving the test, also when an ASSERT returns early. It is declared
    // before the store and so runs after the store has been destroyed.
    struct DropSchema {
        DbConnection& admin;
        QString name;
        ~DropSchema() { admin.execute(QLatin1String("DROP DATABASE IF EXISTS ") + name); }
    } dropSchema { admin, schema };
    // The apostrophe in the survey id goes through each panel and document statement below, so a
    // value that is not passed on properly would break one of them.
    FakeScanner scanner(QStringLiteral("S'7"), heldQuestions());
    DeepSqlConnection store(prompter());
    // The schema follows the descriptor after a bar. The administration tables are then addressed
    // with that prefix, while `db` still works in the test's own database.
    ASSERT_TRUE(store.OpenConnection(descriptor() + u'|' + schema));
    EXPECT_EQ(store.AC_PanelTableName(), schema + ".ac_panelist_info");

    // Only the manager is there: the other two are made, the manager left alone.
    db.execute(DeepSqlConnection::ManagerTableStatement(QStringLiteral("MySQL"), schema + ".SURVEY_TABLE_MANAGER"));
    // A marker row: if the store made the manager table anew, "kept" would be gone.
    db.execute(QLatin1String("INSERT INTO ") + schema + ".SURVEY_TABLE_MANAGER (survey_name) VALUES ('kept')");
    EXPECT_FALSE(store.AC_CheckPanelTable());
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_EQ(prompter().messages().at(0).title, "Missing Table");
    prompter().clear();
    // AC_CheckAdminTables asks once before it creates what is missing, so one answer has to be
    // waiting. The later call finds all tables, asks nothing and needs no answer.
    prompter().queueAnswer(PromptAnswer::Ok);
    ASSERT_TRUE(store.AC_CheckAdminTables()) << said();
    EXPECT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(store.AC_CheckPanelTable());
    EXPECT_EQ(rowsOf(db, QLatin1String("SELECT survey_name FROM ") + schema + ".SURVEY_TABLE_MANAGER"),
        (QList<QStringList> { { "kept" } }));
    prompter().clear();
    EXPECT_TRUE(store.AC_CheckAdminTables()); // all there: nothing asked
    EXPECT_TRUE(prompter().messages().isEmpty());

    const QString panel = schema + ".ac_panelist_info";
    // "O'Neil" tests the quoting of ids. "all" is stored and reported like the other ids.
    const VlmTable three = panelList({ "p1", "O'Neil", "all" });
    // The last argument is stored as del_status: 2 marks a preview and 0 a deployed row. The same
    // list can be sent first as a preview and then for real.
    ASSERT_TRUE(store.AC_AddPanelRecords(three, doc(), 2)); // preview
    ASSERT_EQ(store.AC_GetPanelists(doc())->Count(), 3);
    EXPECT_EQ(*store.AC_CheckDeployedCount(three, 1), ""); // previews are not deployed
    // Preview rows are cleared from the qualified table only.
    db.execute(QStringLiteral("CREATE TABLE ac_panelist_info (panelist_id VARCHAR(255), survey_id VARCHAR(255), "
                              "lang_id VARCHAR(255), del_status INT, survey_type INT)"));
    // A decoy with the same survey and preview status, in a table of the same name outside the
    // schema. It has to survive, which shows that the clearing uses the qualified name.
    db.execute(QStringLiteral("INSERT INTO ac_panelist_info VALUES ('x', 'S''7', 'es', 2, 1)"));
    ASSERT_TRUE(store.AC_ClearPreviewPanelRecords(doc()));
    EXPECT_EQ(store.AC_GetPanelists(doc())->Count(), 0);
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM ac_panelist_info")).at(0).at(0), "1");

    ASSERT_TRUE(store.AC_AddPanelRecords(three, doc(), 0));
    EXPECT_EQ(rowsOf(db,
                  QLatin1String("SELECT panelist_id, survey_id, lang_id, del_status, survey_type FROM ") + panel
                      + " ORDER BY panelist_id"),
        (QList<QStringList> {
            { "all", "S'7", "es", "0", "1" }, { "O'Neil", "S'7", "es", "0", "1" }, { "p1", "S'7", "es", "0", "1" } }));
    // The result is a text in the order of the list, with ", " after each id, the last one
    // included. Code that shows or splits it has to allow for the trailing separator.
    EXPECT_EQ(*store.AC_CheckDeployedCount(three, 0), "p1, O'Neil, all, ");
    EXPECT_EQ(*store.AC_CheckDeployedCount(panelList({ "p1", "p2" }), 1), "p1, ");
    EXPECT_FALSE(store.AC_SurveyDeleted(doc()));
    // One deleted panelist is enough for AC_SurveyDeleted to turn true, although two others are
    // still deployed. The row is marked and not removed, as the grid below still shows three panel
    // rows.
    ASSERT_TRUE(store.AC_DeletePanelRecords(panelList({ "O'Neil" }), doc()));
    EXPECT_TRUE(store.AC_SurveyDeleted(doc()));
    EXPECT_EQ(*store.AC_CheckDeployedCount(panelList({ "O'Neil" }), 1), "");

    // The documents: twice leaves one row, LF line ends.
    ASSERT_TRUE(store.AC_AddXML(doc()));
    // The second save must replace the first, so the text is changed to tell them apart. With two
    // rows for one survey and language the check below would fail.
    scanner.setDocument(QStringLiteral("two"));
    ASSERT_TRUE(store.AC_AddXML(doc()));
    EXPECT_EQ(
        rowsOf(db, QLatin1String("SELECT survey_id, lang_id, survey_xml, deletion_xml FROM ") + schema + ".ac_xml"),
        (QList<QStringList> { { "S'7", "es", "<Survey>\n<Q>two</Q>\n</Survey>\n", "<Delete>\n</Delete>" } }));

    // Every row and column of the three tables.
    GridStore manager, panelGrid, xml;
    // Here the grids start at column 0, unlike FillGrid, which puts its first heading in column 1.
    // Row 0 holds the headings in both.
    store.AC_FillAdminGrids(manager, panelGrid, xml);
    EXPECT_EQ(manager.rows(), 2);
    EXPECT_EQ(manager.cols(), 12);
    // A heading and three rows. O'Neil is among them although marked as deleted, because the grid
    // shows the table without filtering.
    EXPECT_EQ(panelGrid.rows(), 4);
    EXPECT_EQ(panelGrid.text(0, 0), "panelist_id");
    EXPECT_EQ(xml.rows(), 2);
    EXPECT_EQ(xml.text(1, 2), "<Survey>\n<Q>two</Q>\n</Survey>\n");
    EXPECT_TRUE(prompter().messages().isEmpty()) << said();

    // A count that fails gives no value: the transfer stops.
    db.execute(QLatin1String("DROP TABLE ") + panel);
    prompter().clear();
    // No value is different from an empty text: empty means that nobody on the list is deployed,
    // no value means that it could not be found out. Callers must check for a value before they
    // use the text.
    EXPECT_FALSE(store.AC_CheckDeployedCount(three, 5));
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(prompter().messages().at(0).text.startsWith("Error checking deployed counts."));
}

// Every write of the store that runs in a transaction, called after the server closed the store's
// connection (an idle time-out or a restart; here KILL CONNECTION): the store opens it again from
// the descriptor and the write is made once, without a message.
TEST_F(DeepSql, EveryWriteInATransactionSurvivesAConnectionTheServerClosed)
{
    // Made before createSurvey because it replaces the questionnaire, and the survey's pages have
    // to be added to the new one.
    FakeScanner scanner(QStringLiteral("S7"), heldQuestions());
    {
        // A store of its own makes the tables and is gone before the entries run, so each entry
        // starts with a store that has done nothing but open.
        DeepSqlConnection maker(prompter());
        createSurvey(maker);
        prompter().queueAnswer(PromptAnswer::Ok);
        ASSERT_TRUE(maker.AC_CheckAdminTables()) << said();
    }
    prompter().clear();
    // Given no login to answer with, and it counts how often it is asked. The count must stay at
    // 0, so the reopening has to work without the user.
    MariaDbTest::ScriptedLogin login(std::nullopt);
    const auto answer = [this](int id, const QString& text) {
        db.execute(QStringLiteral("INSERT INTO Survey1 (response_id, question_name, text_value) VALUES (?, ?, ?)"),
            { id, fields.at(1), text });
    };
    const auto respondent
        = [this](int id) { db.execute(QStringLiteral("INSERT INTO Survey1_RSP (response_id) VALUES (?)"), { id }); };
    const auto deployed = [this](const char* id) {
        db.execute(QStringLiteral("INSERT INTO ac_panelist_info (panelist_id, survey_id, del_status) VALUES (?, "
                                  "'S7', 0)"),
            { QLatin1String(id) });
    };
    // The respondents and their answers, each row as "rsp id" or "ans id text".
    const QString records = QStringLiteral(
        "SELECT 'rsp', response_id, '' FROM Survey1_RSP UNION ALL SELECT 'ans', response_id, text_value FROM "
        "Survey1 ORDER BY 1 DESC, 2, 3");
    // One write of the store with what it needs and what it must leave. `before` prepares rows
    // through `db`, so the store's connection is not used until `call` runs on it after the kill.
    struct Entry {
        const char* name;
        std::function<void()> before;
        std::function<bool(DeepSqlConnection&)> call;
        QString check; // a query over what the entry wrote
        // For the `records` query the first column sorts in descending order, which puts the "rsp"
        // rows ahead of the "ans" rows. Then come the key and the text, so the expected lists have
        // one fixed order.
        QList<QStringList> rows;
        QString told; // the message the entry shows when it succeeds
    };
    const QList<Entry> entries {
        { "AddRecord", [] {},
            [&](DeepSqlConnection& store) {
                // The check joins the respondent and the answer by key. It gives one Ann only if
                // both rows were written, under the same key, and once.
                return store.AddRecord(record(fields, { "", "Ann", "" }));
            },
            "SELECT d.text_value FROM Survey1_RSP r JOIN Survey1 d ON d.response_id = r.response_id", { { "Ann" } },
            {} },
        { "DeleteRecord",
            [&] {
                // Respondent 8 is there to show that the deletion takes the rows of 7 and no
                // others.
                respondent(7);
                answer(7, "Ann");
                respondent(8);
                answer(8, "Bea");
            },
            [&](DeepSqlConnection& store) { return store.DeleteRecord("7"); }, records,
            { { "rsp", "8", "" }, { "ans", "8", "Bea" } }, {} },
        { "UpdateField",
            [&] {
                respondent(7);
                answer(7, "Ann");
            },
            [&](DeepSqlConnection& store) { return store.UpdateField("7", fields.at(1), "Zoe"); }, records,
            { { "rsp", "7", "" }, { "ans", "7", "Zoe" } }, {} },
        { "DeleteDuplicateField",
            [&] {
                // Respondent 8 repeats the text of 7 and loses the only answer it has, so its
                // respondent row goes too. A second run on the new connection must not take 7 as
                // well.
                respondent(7);
                answer(7, "Ann");
                respondent(8);
                answer(8, "Ann");
            },
            [&](DeepSqlConnection& store) { return store.DeleteDuplicateField("text_value") == 1; }, records,
            { { "rsp", "7", "" }, { "ans", "7", "Ann" } }, {} },
        { "DeleteDuplicateRecords",
            [&] {
                respondent(7);
                answer(7, "Ann");
                answer(7, "Ann");
            },
            [&](DeepSqlConnection& store) {
                // The call returns nothing, so the entry reports true itself. Whether it worked is
                // judged by the message and the rows that are left.
                store.DeleteDuplicateRecords(QString());
                return true;
            },
            records, { { "rsp", "7", "" }, { "ans", "7", "Ann" } }, "Deleted duplicates: 1" },
        { "AC_AddPanelRecords", [] {},
            [&](DeepSqlConnection& store) {
                return store.AC_AddPanelRecords(panelList({ "p1", "p2" }), doc(), 0);
            },
            "SELECT panelist_id, survey_id, del_status FROM ac_panelist_info ORDER BY 1",
            { { "p1", "S7", "0" }, { "p2", "S7", "0" } }, {} },
        { "AC_DeletePanelRecords",
            [&] {
                deployed("p1");
                deployed("p2");
            },
            [&](DeepSqlConnection& store) { return store.AC_DeletePanelRecords(panelList({ "p1" }), doc()); },
            "SELECT panelist_id, del_status FROM ac_panelist_info ORDER BY 1", { { "p1", "1" }, { "p2", "0" } }, {} },
        { "AC_AddXML", [] {}, [&](DeepSqlConnection& store) { return store.AC_AddXML(doc()); },
            "SELECT survey_id, survey_xml FROM ac_xml", { { "S7", "<Survey>\n<Q>one</Q>\n</Survey>\n" } }, {} },
    };
    // The four tables are emptied for each entry, but the manager row with its counter is not. A
    // check must therefore not rely on a particular key drawn by the store.
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        for (const char* table : { "Survey1", "Survey1_RSP", "ac_panelist_info", "ac_xml" })
            db.execute(QLatin1String("DELETE FROM ") + QLatin1String(table));
        entry.before();
        DeepSqlConnection store(prompter(), login.ask());
        ASSERT_TRUE(store.OpenConnection(descriptor()));
        store.ForceTableName(QStringLiteral("Survey1"));
        // The id serves twice: to kill exactly this connection, and afterwards to prove that the
        // store works on a different one.
        const QString before = rowsOf(store.connection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
        // Sent through the administrator's connection while the store is idle. The store learns of
        // it only when its next statement fails, as after an idle time-out.
        admin.execute(QLatin1String("KILL CONNECTION ") + QString::number(before.toLongLong()));
        EXPECT_TRUE(entry.call(store));
        QStringList told;
        for (const PromptMessage& m : prompter().messages())
            told.append(m.text);
        // The list must match exactly, so a message about the lost connection would fail the entry
        // even if the write succeeded.
        EXPECT_EQ(told, entry.told.isEmpty() ? QStringList() : QStringList { entry.told });
        prompter().clear();
        EXPECT_EQ(rowsOf(db, entry.check), entry.rows);
        // Asking for the id also proves that the connection is usable. An equal id would mean that
        // the kill had not taken effect and the entry had shown nothing.
        EXPECT_NO_THROW(
            EXPECT_NE(rowsOf(store.connection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0), before));
        EXPECT_EQ(login.calls, 0);
    }
}

// The panel rows of a long list go to the server a chunk at a time: when the server closes the
// connection between two chunks, the store opens it again and writes the whole list again in a
// new transaction, so every panelist has one row and the chunks written before are not doubled.
TEST_F(DeepSql, PanelRowsCutOffBetweenTheirChunksAreWrittenOnce)
{
    FakeScanner scanner(QStringLiteral("S7"), heldQuestions());
    {
        DeepSqlConnection maker(prompter());
        createSurvey(maker);
        prompter().queueAnswer(PromptAnswer::Ok);
        ASSERT_TRUE(maker.AC_CheckAdminTables()) << said();
    }
    prompter().clear();
    MariaDbTest::ScriptedLogin login(std::nullopt);
    DeepSqlConnection store(prompter(), login.ask());
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    const QString before = rowsOf(store.connection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
    // The progress window moves once a chunk is written; the first time past the first chunk,
    // the server closes the connection.
    bool cut = false;
    AppUi ui;
    ui.setProgress = [&](double fraction) {
        // The flag is set before the kill so that it happens once. The threshold leaves at least
        // one chunk written and others to come, which is the state where a careless repeat would
        // double rows.
        if (!cut && fraction > 0.3) {
            cut = true;
            admin.execute(QLatin1String("KILL CONNECTION ") + before);
        }
    };
    // Puts the hook in place for the rest of the test. It is declared after `ui` and `cut`, so it
    // is removed before they are destroyed.
    const AppUiInstall install(ui);
    // 1234 ids, enough for several chunks. They are padded to four digits so that text order
    // equals number order, and MIN and MAX then give the first and the last id.
    QStringList ids;
    for (int n = 0; n < 1234; ++n)
        ids.append(QStringLiteral("p%1").arg(n, 4, 10, QLatin1Char('0')));
    {
        // The progress window is passed to the store, whose reports reach the hook above. The
        // inner block closes the window before the checks start.
        AppProgress progress(QStringLiteral("Panel"), QStringLiteral("Writing the panel rows..."));
        EXPECT_TRUE(store.AC_AddPanelRecords(panelList(ids), doc(), 0, &progress)) << said();
    }
    // Without this the test could pass although no connection was ever cut, for example if the
    // list were written in a single chunk.
    EXPECT_TRUE(cut);
    EXPECT_TRUE(prompter().messages().isEmpty()) << said();
    // Rows written twice would raise the first count above the second, and a lost chunk would
    // lower both. Together with the first and last id, 1234 twice means that each panelist has
    // exactly one row.
    EXPECT_EQ(rowsOf(db,
                  QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT panelist_id), MIN(panelist_id), MAX(panelist_id) "
                                 "FROM ac_panelist_info WHERE survey_id = 'S7' AND del_status = 0")),
        (QList<QStringList> { { "1234", "1234", "p0000", "p1233" } }));
    EXPECT_NE(rowsOf(store.connection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0), before);
    EXPECT_EQ(login.calls, 0);
}
