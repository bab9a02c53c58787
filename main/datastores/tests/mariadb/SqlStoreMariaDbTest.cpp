// The wide SQL store against a real MariaDB server through unixODBC and QODBC: opening with the
// descriptor's login, the stored login and the login prompt, the application role a server
// without roles refuses, statements whose texts hold backslashes, the survey's tables and their
// columns as the server sees them, the creation that takes itself back, and the record numbers
// drawn by two connections at once and after the connection was killed.
#include "appenv/tests/ScopedLibraryName.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "appenv/OdbcLibrary.h"
#include "datastores/DbErrors.h"
#include "datastores/DbTransaction.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SqlLogin.h"
#include "datastores/SurveyTables.h"
#include "files/AppProperties.h"
#include "host/AppCon.h"
#include "host/ScriptedPrompter.h"
#include "model/Questionnaire.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "websettings/WebProperties.h"

#include <QSet>
#include <thread>

using MariaDbTest::MariaDbFixture;
using MariaDbTest::rowsOf;
using MariaDbTest::ScriptedLogin;

namespace {

void setEnterprise(const QString& key, const QString& value)
{
    ASSERT_TRUE(appProperties().SetValue(QStringLiteral("Enterprise"), key, value));
}

// ---- opening and login ---------------------------------------------------------------------

using SqlOpen = MariaDbFixture;

TEST_F(SqlOpen, TheDescriptorsLoginOpensWithoutPromptOrRole)
{
    ScriptedPrompter prompter;
    ScriptedLogin login(std::nullopt);
    setEnterprise(QStringLiteral("EnableAppRole"), QStringLiteral("yes"));
    SQLDataConnection store(prompter, login.ask());
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.DataSource(), "Sales");
    EXPECT_EQ(store.DbmsKind(), "MySQL"); // the MariaDB driver counts as MySQL
    EXPECT_EQ(login.calls, 0);
    EXPECT_TRUE(prompter.messages().isEmpty());
    // With a schema: the fourth field.
    ASSERT_TRUE(store.OpenConnection(descriptor() + u'|' + database));
    EXPECT_EQ(store.SchemaName(), database);
    store.CloseConnection();
    EXPECT_FALSE(store.isOpen());
}

TEST_F(SqlOpen, ARefusedLoginFallsBackToTheStoredOneThenToThePrompt)
{
    const QString wrong = QStringLiteral("Sales|") + user() + QLatin1String("|not-the-password");
    {
        // The stored login opens; nothing is asked or shown.
        ScriptedPrompter prompter;
        ScriptedLogin login(std::nullopt);
        setEnterprise(QStringLiteral("Username"), user());
        setEnterprise(QStringLiteral("Password"), password());
        SQLDataConnection store(prompter, login.ask());
        EXPECT_TRUE(store.OpenConnection(wrong));
        EXPECT_EQ(login.calls, 0);
        EXPECT_TRUE(prompter.messages().isEmpty());
    }
    {
        // A stored login that is refused too is reported, without its password.
        ScriptedPrompter prompter;
        ScriptedLogin login(std::nullopt);
        setEnterprise(QStringLiteral("Password"), QStringLiteral("stored-but-wrong"));
        SQLDataConnection store(prompter, login.ask());
        EXPECT_FALSE(store.OpenConnection(wrong));
        EXPECT_FALSE(store.isOpen());
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().at(0).title, "Database Error");
        EXPECT_TRUE(prompter.messages().at(0).text.startsWith(
            "Error connecting to the database using stored username/password values."));
        EXPECT_FALSE(prompter.messages().at(0).text.contains(QLatin1String("stored-but-wrong")));
        EXPECT_FALSE(prompter.messages().at(0).text.contains(QLatin1String("not-the-password")));
    }
    setEnterprise(QStringLiteral("Password"), QString()); // no whole stored login: the prompt
    {
        ScriptedPrompter prompter;
        ScriptedLogin login(std::nullopt); // Cancel
        SQLDataConnection store(prompter, login.ask());
        EXPECT_FALSE(store.OpenConnection(wrong));
        EXPECT_EQ(login.calls, 1);
        EXPECT_TRUE(prompter.messages().isEmpty());
    }
    {
        ScriptedPrompter prompter;
        ScriptedLogin login(SqlLogin { user(), password(), database });
        SQLDataConnection store(prompter, login.ask());
        EXPECT_TRUE(store.OpenConnection(wrong));
        EXPECT_EQ(login.calls, 1);
        EXPECT_EQ(store.SchemaName(), database);
        EXPECT_TRUE(prompter.messages().isEmpty());
    }
    {
        // A typed login that is refused is reported with the data source.
        ScriptedPrompter prompter;
        ScriptedLogin login(SqlLogin { user(), QStringLiteral("typed-wrong"), QString() });
        SQLDataConnection store(prompter, login.ask());
        EXPECT_FALSE(store.OpenConnection(wrong));
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(
            prompter.messages().at(0).text.startsWith("Error connecting to the database using Sales as the DSN."));
        EXPECT_FALSE(prompter.messages().at(0).text.contains(QLatin1String("typed-wrong")));
    }
}

TEST_F(SqlOpen, TheAppRoleAServerCannotSetIsNoReasonToRefuseATypedLogin)
{
    ScriptedPrompter prompter;
    ScriptedLogin login(SqlLogin { user(), password(), QString() });
    setEnterprise(QStringLiteral("EnableAppRole"), QStringLiteral("Yes"));
    SQLDataConnection store(prompter, login.ask());
    // MariaDB has no sp_setapprole: its syntax error is SQLSTATE 42000.
    EXPECT_TRUE(store.OpenConnection(QStringLiteral("Sales")));
    EXPECT_EQ(login.calls, 1);
    EXPECT_TRUE(store.isOpen());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(SqlOpen, DescriptorsAndNamesThatCarryMoreThanALoginAreRefused)
{
    ScriptedPrompter prompter;
    ScriptedLogin login(std::nullopt);
    SQLDataConnection store(prompter, login.ask());
    for (const QString& bad : { QStringLiteral("Sales|anna|x|dbo|extra"), QString() }) {
        prompter.clear();
        EXPECT_FALSE(store.OpenConnection(bad)) << bad.toStdString();
        EXPECT_EQ(prompter.messages().size(), 1);
    }
    // A data source name that would carry a driver's attributes never reaches the driver
    // manager; the user is asked as for any refused open.
    EXPECT_FALSE(store.OpenConnection(QStringLiteral("Sales;SERVER=192.0.2.1|") + user() + u'|' + password()));
    EXPECT_EQ(login.calls, 1);
    EXPECT_EQ(login.calls, 1);
    // A password with ";" is carried whole, so it is refused as a wrong password, not cut.
    EXPECT_FALSE(store.OpenConnection(
        QStringLiteral("Sales|") + user() + QLatin1String("|") + password() + QLatin1String(";UID=root")));
    EXPECT_EQ(login.calls, 2);
}

// ---- statements --------------------------------------------------------------------------------

TEST_F(SqlOpen, TextsAreReadAsWrittenAndValuesBound)
{
    ScriptedPrompter quiet;
    SQLDataConnection store(quiet);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    store.ExecuteCommand(QStringLiteral("CREATE TABLE t (body TEXT)"));
    // A bound text is the text: no character more, none less.
    EXPECT_EQ(rowsOf(store.connection(), QStringLiteral("SELECT CHAR_LENGTH(?), ? = 'S1é'"),
                  { QStringLiteral("S1é"), QStringLiteral("S1é") })
                  .at(0),
        (QStringList { "3", "1" }));
    // A statement as the questions write them: quotes doubled, a backslash as it stands.
    store.ExecuteCommand(QStringLiteral("INSERT INTO t (body) VALUES ('C:\\new\\table ''quoted'' \\')"));
    const QString hostile = QStringLiteral("'); DROP TABLE t; -- \\' \" ` \\n \u00e9\u4e2d");
    store.ExecuteCommand(QStringLiteral("INSERT INTO t (body) VALUES (?)"), { hostile });
    EXPECT_EQ(rowsOf(store.connection(), QStringLiteral("SELECT body FROM t")),
        (QList<QStringList> { { QStringLiteral("C:\\new\\table 'quoted' \\") }, { hostile } }));
}

// Rows handed to the driver together, each placeholder bound to its column of values: texts in
// any script with quotes and backslashes, whole numbers beyond a double's precision, decimals,
// empty texts and nulls of every kind come back as written. A row the server refuses in the
// middle of a group fails the call with the server's SQLSTATE, and the group's savepoint takes
// the rows before it back; values only Qt binds are declined with nothing run; a killed
// connection fails the call as a lost connection.
TEST_F(SqlOpen, RowsBoundByColumnComeBackAsWrittenAndARefusedRowFailsTheGroup)
{
    DbConnection db;
    const QString sql = QStringLiteral("INSERT INTO r (id, whole, part, short_text, body) VALUES (?, ?, ?, ?, ?)");
    const QString hostile = QStringLiteral("'); DROP TABLE r; -- \\' \" ` \\n \u00e9\u4e2d\U0001F600");
    const QVariant nullWhole(QMetaType::fromType<int>());
    const QVariant nullPart(QMetaType::fromType<double>());
    std::vector<QVariantList> rows {
        { qlonglong(9007199254740993), 1, 1.5, QStringLiteral("S1\u00e9"), hostile },
        { qlonglong(2), nullWhole, nullPart, QString(), QStringLiteral("O'Brien") },
        { qlonglong(3), -7, -0.25, QStringLiteral("\u4e2d\u6587"), QVariant() },
        { qlonglong(4), 0, 2.0, QStringLiteral(""), QStringLiteral("x") },
    };
    auto run = [&](const std::vector<QVariantList>& group) {
        return db.executeRows(
            sql, group.size(), 5, [&](size_t row, int column) -> const QVariant& { return group[row][column]; });
    };
    const QList<QStringList> expected {
        { "2", "<null>", "<null>", "<null>", "O'Brien", "1", "7" },
        { "3", "-7", "-0.25", QStringLiteral("\u4e2d\u6587"), "<null>", "0", "<null>" },
        { "4", "0", "2", "", "x", "0", "1" },
        { "9007199254740993", "1", "1.5", QStringLiteral("S1\u00e9"), hostile, "0",
            QString::number(hostile.toUcs4().size()) },
    };
    // Texts go to a MySQL-kind server as UTF-8 and to other kinds as UTF-16: both come back alike.
    for (const DbKind kind : { DbKind::Other, DbKind::MySql }) {
        db.openDataSource(QStringLiteral("Sales"), user(), password(), kind);
        ASSERT_TRUE(db.bindsRows());
        db.execute(QStringLiteral("DROP TABLE IF EXISTS r"));
        db.execute(QStringLiteral(
            "CREATE TABLE r (id BIGINT PRIMARY KEY, whole INT, part DOUBLE, short_text VARCHAR(5), body TEXT)"));
        ASSERT_TRUE(run(rows));
        EXPECT_EQ(rowsOf(db,
                      QStringLiteral("SELECT id, whole, part, short_text, body, short_text IS NULL, "
                                     "CHAR_LENGTH(body) FROM r ORDER BY id")),
            expected)
            << int(kind);
    }
    // The middle row's text is too long for its column: the call fails with the server's state,
    // and the savepoint around it leaves none of the group's rows.
    {
        DbTransaction outer(db);
        {
            DbTransaction group(db);
            const std::vector<QVariantList> refused {
                { qlonglong(10), 1, 1.0, QStringLiteral("a"), QStringLiteral("a") },
                { qlonglong(11), 2, 2.0, QString(6, u'x'), QStringLiteral("b") },
                { qlonglong(12), 3, 3.0, QStringLiteral("c"), QStringLiteral("c") },
            };
            EXPECT_THROW(run(refused), AppError);
            EXPECT_EQ(db.lastSqlState(), QStringLiteral("22001"));
        }
        outer.commit();
    }
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM r WHERE id BETWEEN 10 AND 12")).at(0).at(0),
        QStringLiteral("0"));
    // A date, a column of numbers and texts mixed, or texts so long that every row's room for the
    // longest would take too much memory, are declined and nothing is run.
    EXPECT_FALSE(run({ { qlonglong(20), 1, 1.0, QDate(2020, 1, 2), QStringLiteral("d") } }));
    EXPECT_FALSE(run({ { qlonglong(21), 1, 1.0, QStringLiteral("a"), QStringLiteral("d") },
        { qlonglong(22), 1, 1.0, 5, QStringLiteral("d") } }));
    EXPECT_FALSE(run({ { qlonglong(23), 1, 1.0, QStringLiteral("a"), QString(17 << 20, u'x') },
        { qlonglong(24), 1, 1.0, QStringLiteral("b"), QStringLiteral("d") } }));
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM r")).at(0).at(0), QStringLiteral("4"));
    // A killed connection is told by its SQLSTATE class, so that the stores open it again.
    const QString id = rowsOf(db, QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
    admin.execute(QLatin1String("KILL ") + QString::number(id.toLongLong()));
    EXPECT_THROW(run({ { qlonglong(30), 1, 1.0, QStringLiteral("a"), QStringLiteral("a") },
                     { qlonglong(31), 1, 1.0, QStringLiteral("b"), QStringLiteral("b") } }),
        AppError);
    EXPECT_TRUE(db.lastSqlState().startsWith(QLatin1String("08"))) << db.lastSqlState().toStdString();
}

// unixODBC's library is loaded when rows are first bound together: where it cannot be, the rows
// fail with a database error naming it, and the transaction they ran in leaves nothing of its
// work; once the library is back, the same connection binds them.
TEST_F(SqlOpen, RowsFailNamingAMissingDriverManagerAndTheirTransactionLeavesNothing)
{
    DbConnection db;
    db.openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
    db.execute(QStringLiteral("CREATE TABLE m (id BIGINT PRIMARY KEY, body TEXT)"));
    const QString sql = QStringLiteral("INSERT INTO m (id, body) VALUES (?, ?)");
    const std::vector<QVariantList> rows { { qlonglong(1), QStringLiteral("a") },
        { qlonglong(2), QStringLiteral("b") } };
    auto run = [&] {
        return db.executeRows(
            sql, rows.size(), 2, [&](size_t row, int column) -> const QVariant& { return rows[row][column]; });
    };
    auto count = [&] { return rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM m")).at(0).at(0); };
    {
        const AppEnvTest::ScopedLibraryName missing(odbcLibrary(), QStringLiteral("quorvex-missing-odbc"));
        DbTransaction work(db);
        db.execute(sql, { qlonglong(0), QStringLiteral("before the rows") });
        QString text;
        int number = 0;
        try {
            run();
        } catch (const AppError& e) {
            number = e.number();
            text = e.text();
        }
        EXPECT_EQ(number, kDbErrorNumber);
        EXPECT_TRUE(text.contains(QLatin1String("libquorvex-missing-odbc.so.2"))) << text.toStdString();
    } // not committed
    EXPECT_EQ(count(), QStringLiteral("0"));
    ASSERT_TRUE(run());
    EXPECT_EQ(count(), QStringLiteral("2"));
}

// ---- the survey's tables ---------------------------------------------------------------------

class SqlTables : public MariaDbFixture {
protected:
    void SetUp() override
    {
        MariaDbFixture::SetUp();
        if (IsSkipped())
            return;
        mQuestions.emplace();
        mQuestions->start();
    }
    void TearDown() override
    {
        if (mQuestions)
            mQuestions->stop();
        mQuestions.reset();
        MariaDbFixture::TearDown();
    }
    Questionnaire& doc() { return mQuestions->document(); }

    // Fill-in questions: "1" an integer, "2" a decimal, "3" a short text; an essay "4".
    void addQuestions(const QString& body = QStringLiteral("Why?"))
    {
        mQuestions->addFields(QStringLiteral("1"), QStringLiteral("int"));
        mQuestions->addFields(QStringLiteral("2"), QStringLiteral("float"));
        mQuestions->addFields(QStringLiteral("3"), QString());
        mQuestions->addEssay(QStringLiteral("4"), body);
    }

    struct Questions : QuestionsTest::HeldQuestions {
        void addFields(const QString& heading, const QString& type)
        {
            auto q = fillIn({ QStringLiteral("Field") });
            q->setHeading(heading);
            if (!type.isEmpty())
                q->Field(1)->setInputType(doc().InputTypes()->Item(type));
            doc().AddQuestion(q);
        }
        void addEssay(const QString& heading, const QString& body)
        {
            auto q = make<QEssay>(QStringLiteral("textarea"));
            q->setHeading(heading);
            q->setBody(body);
            doc().AddQuestion(q);
        }
    };
    std::optional<Questions> mQuestions;
};

TEST_F(SqlTables, TheMariaDbStatementsMakeTheColumnsAndTypesTheyName)
{
    addQuestions();
    ScriptedPrompter quiet;
    SQLDataConnection store(quiet);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    ASSERT_TRUE(store.CreateDataTable(QStringLiteral("S1"), doc()) == false); // no manager table yet
    EXPECT_TRUE(store.DoesTableExist(QStringLiteral("S1"))); // the CREATE went through
    store.DropTable(QStringLiteral("S1"));
    makeManagerTable();
    ASSERT_TRUE(store.CreateDataTable(QStringLiteral("S1"), doc()));
    ASSERT_TRUE(store.CreateRespondentTable(QStringLiteral("S1_RSP")));
    ASSERT_TRUE(store.CreateDataDictionary(QStringLiteral("S1_DD"), doc()));
    const QString columns = QStringLiteral(
        "SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = ? AND "
        "TABLE_NAME = ? ORDER BY ORDINAL_POSITION");
    const QList<QStringList> data = rowsOf(admin, columns, { database, QStringLiteral("S1") });
    ASSERT_EQ(data.size(), 6);
    EXPECT_EQ(data.at(0), (QStringList { "RecordId", "int(11)", "NO" }));
    EXPECT_EQ(data.at(1), (QStringList { "time_submitted", "datetime", "YES" }));
    EXPECT_EQ(data.at(2).at(1), "int(11)");
    EXPECT_EQ(data.at(3).at(1), "double"); // full precision, not MySQL's single FLOAT
    EXPECT_EQ(data.at(4).at(1), "varchar(255)");
    EXPECT_EQ(data.at(5).at(1), "text");
    EXPECT_EQ(rowsOf(admin, columns, { database, QStringLiteral("S1_RSP") }).size(), 13);
    EXPECT_EQ(rowsOf(admin, columns, { database, QStringLiteral("S1_DD") }).size(), 12);
    // A decimal keeps its digits.
    store.ExecuteCommand(
        QStringLiteral("INSERT INTO S1 (RecordId, `%1`) VALUES (1, ?)").arg(data.at(3).at(0)), { 123456789.25 });
    EXPECT_EQ(rowsOf(admin, QStringLiteral("SELECT `%1` FROM %2.S1").arg(data.at(3).at(0), database)).at(0).at(0),
        "123456789.25");
}

TEST_F(SqlTables, CreationWritesThreeTablesAndTheManagerRowWithItsTextsKept)
{
    addQuestions(QStringLiteral("It's C:\\temp's \\n and 'quoted'"));
    doc().Properties()->setTableName(QStringLiteral("Survey1"));
    doc().Properties()->AdminEmail = QStringLiteral("o'brien@example.com");
    doc().Properties()->ProjectID = QStringLiteral("P'1");
    makeManagerTable();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor() + u'|' + database));
    ASSERT_TRUE(db_CreateTablesWithConnection(prompter, doc(), store));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, "Data Tables Created");
    EXPECT_TRUE(doc().Properties()->TablesCreated);
    const QString T = database + QLatin1String(".Survey1");
    EXPECT_EQ(rowsOf(admin,
                  QStringLiteral("SELECT survey_name, num_fields, next_sequence, VLMVLMAdminEmlAdr, project_id, "
                                 "status FROM %1.SURVEY_TABLE_MANAGER")
                      .arg(database)),
        (QList<QStringList> { { T, "4", "1", "o'brien@example.com", "P'1", "OPEN" } }));
    for (const char* table : { "Survey1", "Survey1_RSP", "Survey1_DD" })
        EXPECT_TRUE(store.DoesTableExist(database + u'.' + QLatin1String(table))) << table;
    const QList<QStringList> dictionary = rowsOf(
        admin, QStringLiteral("SELECT body FROM %1.Survey1_DD WHERE question_type = 'textarea'").arg(database));
    ASSERT_EQ(dictionary.size(), 1);
    EXPECT_EQ(dictionary.at(0).at(0), "It's C:\\temp's \\n and 'quoted'");

    // A second run stops at the existing data table; with only the dictionary left, at that.
    prompter.clear();
    EXPECT_FALSE(db_CreateTablesWithConnection(prompter, doc(), store));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, "Existing Table");
    EXPECT_EQ(prompter.messages().at(0).text, "The data table named " + T + " already exists for this questionnaire.");
    store.DropTable(T);
    prompter.clear();
    EXPECT_FALSE(db_CreateTablesWithConnection(prompter, doc(), store));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).text,
        "The data dictionary named " + T + "_DD already exists for this questionnaire.");
}

TEST_F(SqlTables, AFailingDictionaryRowLeavesNoTableAndNoManagerRow)
{
    addQuestions();
    doc().Properties()->setTableName(QStringLiteral("Survey2"));
    makeManagerTable();
    ScriptedPrompter prompter;
    SQLDataConnection store(prompter);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    // A body longer than a TEXT column holds: the server (strict, as it is by default) refuses
    // that dictionary row after the earlier rows went in.
    mQuestions->addEssay(QStringLiteral("5"), QString(70000, u'b'));
    EXPECT_FALSE(db_CreateTablesWithConnection(prompter, doc(), store));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, "Database Error");
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error creating the data dictionary."));
    EXPECT_TRUE(rowsOf(admin,
        QStringLiteral(
            "SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME LIKE 'Survey2%'"),
        { database })
                    .isEmpty());
    EXPECT_TRUE(rowsOf(admin, QStringLiteral("SELECT * FROM %1.SURVEY_TABLE_MANAGER").arg(database)).isEmpty());
    EXPECT_FALSE(doc().Properties()->TablesCreated);
}

// ---- record numbers ------------------------------------------------------------------------

class SqlNumbers : public MariaDbFixture {
protected:
    void SetUp() override
    {
        MariaDbFixture::SetUp();
        if (IsSkipped())
            return;
        makeManagerTable();
        admin.execute(
            QStringLiteral("INSERT INTO %1.SURVEY_TABLE_MANAGER (survey_name, next_sequence) VALUES ('S1', 1)")
                .arg(database));
    }
};

TEST_F(SqlNumbers, NumbersFollowOnAndTwoConnectionsNeverShareOne)
{
    ScriptedPrompter quiet;
    SQLDataConnection store(quiet);
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    store.setTableName(QStringLiteral("S1"));
    EXPECT_EQ(store.NextRecordNumber(), 2);
    EXPECT_EQ(store.NextRecordNumber(), 3);
    EXPECT_EQ(
        rowsOf(admin, QStringLiteral("SELECT next_sequence FROM %1.SURVEY_TABLE_MANAGER").arg(database)).at(0).at(0),
        "3");
    store.CloseConnection();

    AppCon_GetStr(QStringLiteral("SURVEY_TBL_MGR"), QStringLiteral("SURVEY_TABLE_MANAGER")); // read before the threads
    QList<int32_t> drawn[2];
    auto draw = [&](int which) {
        SQLDataConnection own(quiet);
        if (!own.OpenConnection(descriptor()))
            return;
        own.setTableName(QStringLiteral("S1"));
        for (int i = 0; i < 500; ++i)
            drawn[which].append(own.NextRecordNumber());
    };
    std::thread first(draw, 0), second(draw, 1);
    first.join();
    second.join();
    QSet<int32_t> all;
    for (const auto& list : drawn)
        for (int32_t n : list)
            all.insert(n);
    EXPECT_EQ(drawn[0].size() + drawn[1].size(), 1000);
    EXPECT_EQ(all.size(), 1000);
    EXPECT_FALSE(all.contains(0));
}

TEST_F(SqlNumbers, AKilledConnectionIsOpenedAgainOnceAndAMissingRowIsReportedOnce)
{
    ScriptedPrompter prompter;
    ScriptedLogin login(std::nullopt);
    SQLDataConnection store(prompter, login.ask());
    ASSERT_TRUE(store.OpenConnection(descriptor()));
    store.setTableName(QStringLiteral("S1"));
    EXPECT_EQ(store.NextRecordNumber(), 2);
    const QString id = rowsOf(store.connection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
    admin.execute(QLatin1String("KILL ") + QString::number(id.toLongLong()));
    EXPECT_EQ(store.NextRecordNumber(), 3);
    EXPECT_NE(rowsOf(store.connection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0), id);
    EXPECT_TRUE(prompter.messages().isEmpty());

    // With a schema, a row keyed without it (as a survey processor may write it) is found too.
    SQLDataConnection withSchema(prompter, login.ask());
    ASSERT_TRUE(withSchema.OpenConnection(descriptor() + u'|' + database));
    withSchema.setTableName(withSchema.QualifiedTableName(QStringLiteral("S1")));
    EXPECT_EQ(withSchema.NextRecordNumber(), 4);
    withSchema.CloseConnection();

    store.setTableName(QStringLiteral("NoSuchSurvey"));
    EXPECT_EQ(store.NextRecordNumber(), 0);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, "Database Error");
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error updating accessing SURVEY_TABLE_MANAGER"));
    EXPECT_EQ(login.calls, 0);

    // A store given its connection has nothing to open again: a lost connection is reported.
    auto shared = std::make_shared<DbConnection>();
    shared->openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
    SQLDataConnection given(prompter, login.ask());
    given.SetConnection(shared, QStringLiteral("MySQL"));
    given.setTableName(QStringLiteral("S1"));
    EXPECT_EQ(given.NextRecordNumber(), 5);
    admin.execute(QLatin1String("KILL ")
        + QString::number(rowsOf(*shared, QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0).toLongLong()));
    prompter.clear();
    EXPECT_EQ(given.NextRecordNumber(), 0);
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(login.calls, 0);
}

} // namespace
