// The wide SQL store's statements as text for every database kind (only MySQL's run on a real
// server, under the label mariadb): the column types with "SQL Use MultiByte", names quoted per
// kind, a name the kind cannot hold refused, the schema qualification and the manager's name.
#include "StoreClassRegistration.h"

#include "datastores/SQLDataConnection.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "questions/tests/QuestionsTestSupport.h"

namespace {

// Compares SQL text that the builders of SQLDataConnection return with the text expected for a
// database kind; no database is opened. The fixture fills the questionnaire from which the data
// table's columns come, while the other two tables depend on the kind and the name alone. The
// builders and the store also read named application settings and add a missing one with its
// default, so the tests share that state and the order of their steps matters.
class SqlStatements : public QuestionsTest::QuestionsFixture {
protected:
    // The heading becomes part of the column name: heading "2" with its single field gives the
    // column Q2_1. An empty type leaves the field's input type as fillIn made it, which the
    // statements turn into a 255-character text column.
    void addField(const QString& heading, const QString& type)
    {
        auto q = fillIn({ QStringLiteral("Field") });
        q->setHeading(heading);
        if (!type.isEmpty())
            q->Field(1)->setInputType(doc().InputTypes()->Item(type));
        doc().AddQuestion(q);
    }
};

// The data table is compared whole because it follows the questionnaire. Of the respondent table
// only the start is compared and of the dictionary only the end, enough to show the quoting, the
// spelling of names and the short and long text types of the kind.
TEST_F(SqlStatements, TheThreeTablesPerKind)
{
    addField(QStringLiteral("1"), QStringLiteral("int"));
    addField(QStringLiteral("2"), QStringLiteral("float"));
    addField(QStringLiteral("3"), QString());
    struct Case {
        const char* kind;
        // With nullptr the setting is not touched, so the case sees whatever the cases before it
        // left.
        const char* multiByte; // nullptr: the key missing
        const char* data;
        const char* respondentsStart;
        const char* dictionaryEnd;
    };
    // The case with the missing key has to stay first: any later case would find the key there.
    // The others set their own value. "yes" in lower case counts as "YES", and "no" turns NVARCHAR
    // and NTEXT into VARCHAR and TEXT. An empty kind gives double-quoted names and DOUBLE
    // PRECISION.
    const Case cases[] = {
        { "SQL Server", nullptr,
            "CREATE TABLE [S1] ([RecordId] INT NOT NULL, [time_submitted] DATETIME, [Q1_1] INT, [Q2_1] FLOAT, [Q3_1] "
            "NVARCHAR(255))",
            "CREATE TABLE [S1_RSP] ([RecordId] INT, [panel_id] INT, [user_key1] NVARCHAR(255)",
            "[topic_aliases] NTEXT, [column_aliases] NTEXT)" },
        { "Oracle", "YES",
            R"(CREATE TABLE "S1" ("RECORDID" INT NOT NULL, "TIME_SUBMITTED" DATE, "Q1_1" INT, "Q2_1" FLOAT, "Q3_1" VARCHAR2(255)))",
            R"(CREATE TABLE "S1_RSP" ("RECORDID" INT, "PANEL_ID" INT, "USER_KEY1" VARCHAR2(255))",
            R"("TOPIC_ALIASES" CLOB, "COLUMN_ALIASES" CLOB))" },
        { "DB2", "YES",
            R"(CREATE TABLE "S1" ("RECORDID" INT NOT NULL, "TIME_SUBMITTED" TIMESTAMP, "Q1_1" INT, "Q2_1" FLOAT, "Q3_1" VARCHAR(255)))",
            R"(CREATE TABLE "S1_RSP" ("RECORDID" INT, "PANEL_ID" INT, "USER_KEY1" VARCHAR(255))",
            R"("TOPIC_ALIASES" LONG VARCHAR, "COLUMN_ALIASES" LONG VARCHAR))" },
        { "SQL Server", "yes",
            "CREATE TABLE [S1] ([RecordId] INT NOT NULL, [time_submitted] DATETIME, [Q1_1] INT, [Q2_1] FLOAT, [Q3_1] "
            "NVARCHAR(255))",
            "CREATE TABLE [S1_RSP] ([RecordId] INT, [panel_id] INT, [user_key1] NVARCHAR(255)",
            "[topic_aliases] NTEXT, [column_aliases] NTEXT)" },
        { "SQL Server", "no",
            "CREATE TABLE [S1] ([RecordId] INT NOT NULL, [time_submitted] DATETIME, [Q1_1] INT, [Q2_1] FLOAT, [Q3_1] "
            "VARCHAR(255))",
            "CREATE TABLE [S1_RSP] ([RecordId] INT, [panel_id] INT, [user_key1] VARCHAR(255)",
            "[topic_aliases] TEXT, [column_aliases] TEXT)" },
        { "MySQL", "YES",
            "CREATE TABLE `S1` (`RecordId` INT NOT NULL, `time_submitted` DATETIME, `Q1_1` INT, `Q2_1` DOUBLE, `Q3_1` "
            "VARCHAR(255))",
            "CREATE TABLE `S1_RSP` (`RecordId` INT, `panel_id` INT, `user_key1` VARCHAR(255)",
            "`topic_aliases` TEXT, `column_aliases` TEXT)" },
        { "", "YES",
            R"(CREATE TABLE "S1" ("RecordId" INT NOT NULL, "time_submitted" DATETIME, "Q1_1" INT, "Q2_1" DOUBLE PRECISION, "Q3_1" VARCHAR(255)))",
            R"(CREATE TABLE "S1_RSP" ("RecordId" INT, "panel_id" INT, "user_key1" VARCHAR(255))",
            R"("topic_aliases" TEXT, "column_aliases" TEXT))" },
    };
    for (const Case& c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        // SQL Server comes up three times, so the trace needs the setting as well to tell which
        // case failed.
        SCOPED_TRACE(kind.toStdString() + " " + (c.multiByte ? c.multiByte : "(missing)"));
        if (c.multiByte) {
            AppCon_SetVal(QStringLiteral("SQL Use MultiByte"), QString::fromLatin1(c.multiByte));
        } else {
            // A key already present would make this case test a set value instead of the default,
            // so the test stops here.
            ASSERT_FALSE(AppCon_IsPresent(QStringLiteral("SQL Use MultiByte")));
        }
        EXPECT_EQ(SQLDataConnection::DataTableStatement(kind, QStringLiteral("S1"), doc()), c.data);
        EXPECT_TRUE(
            SQLDataConnection::RespondentTableStatement(kind, QStringLiteral("S1_RSP")).startsWith(c.respondentsStart));
        EXPECT_TRUE(
            SQLDataConnection::DataDictionaryStatement(kind, QStringLiteral("S1_DD")).endsWith(c.dictionaryEnd));
        // The empty default passed here cannot produce "YES", so the value must have been stored
        // while the statements were built.
        if (!c.multiByte && kind == QLatin1String("SQL Server")) {
            EXPECT_EQ(AppCon_GetStr(QStringLiteral("SQL Use MultiByte"), QString()), "YES"); // added with its default
        }
    }
}

TEST_F(SqlStatements, NamesTheKindCannotHoldAreRefused)
{
    const QString thirty = QString(30, u'a');
    // The respondent table of a 30-character name has 34 characters: too long for Oracle.
    EXPECT_NO_THROW(SQLDataConnection::RespondentTableStatement(QStringLiteral("MySQL"), thirty + "_RSP"));
    // Caught by hand instead of with EXPECT_THROW, so that the error's number and text can be
    // checked too.
    try {
        SQLDataConnection::RespondentTableStatement(QStringLiteral("Oracle"), thirty + "_RSP");
        ADD_FAILURE() << "a 34-character name was taken on Oracle";
    } catch (const AppError& error) {
        EXPECT_EQ(error.number(), 3125);
        // Case is ignored because Oracle's names are put in upper case, as in the column names of
        // the table statements, and the message may show either form.
        EXPECT_TRUE(error.text().contains(thirty + "_RSP", Qt::CaseInsensitive)) << error.text().toStdString();
    }
    // A semicolon with blanks, MySQL's own quote character, and an empty part between two dots.
    for (const QString& bad : { QStringLiteral("S1; DROP TABLE x"), QStringLiteral("S`1"), QStringLiteral("a..b") })
        EXPECT_THROW(SQLDataConnection::RespondentTableStatement(QStringLiteral("MySQL"), bad), AppError)
            << bad.toStdString();
    // A schema-qualified name is quoted part by part.
    EXPECT_EQ(SQLDataConnection::QuoteTableName(QStringLiteral("SQL Server"), QStringLiteral("dbo.Survey1")),
        "[dbo].[Survey1]");
}

TEST_F(SqlStatements, SchemaQualificationAndTheManagersName)
{
    ScriptedPrompter quiet;
    SQLDataConnection store(quiet);
    EXPECT_EQ(store.QualifiedTableName(QStringLiteral("Survey1")), "Survey1");
    EXPECT_EQ(store.SurveyTableManager(), "SURVEY_TABLE_MANAGER");
    // Asking for the manager's name has stored its default under this key. This must be read
    // before the setting is changed further down.
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("SURVEY_TBL_MGR"), QString()), "SURVEY_TABLE_MANAGER");
    store.setSchemaName(QStringLiteral("dbo"));
    EXPECT_EQ(store.QualifiedTableName(QStringLiteral("Survey1")), "dbo.Survey1");
    // A name that already carries a schema is not given a second one.
    EXPECT_EQ(store.QualifiedTableName(QStringLiteral("dbo.Survey1")), "dbo.Survey1");
    EXPECT_EQ(store.SurveyTableManager(), "dbo.SURVEY_TABLE_MANAGER");
    AppCon_SetVal(QStringLiteral("SURVEY_TBL_MGR"), QStringLiteral("MANAGER2"));
    // The setting is read at each call, so the new name shows on the same store, still with the
    // schema before it.
    EXPECT_EQ(store.SurveyTableManager(), "dbo.MANAGER2");
}

} // namespace
