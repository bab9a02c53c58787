// The panel store against the private MariaDB server of the test run: the panel's tables made by
// the script the project ships, opened through ODBC as the program opens them.
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "datastores/SQLDataConnection.h"
#include "datastores/SurveyTables.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "invitations/panel/PanelConnection.h"
#include "invitations/panel/tests/mariadb/PanelTables.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "textlib/MiscHelpers.h"
#include "websettings/WebProperties.h"

#include <QDateTime>
#include <set>

using namespace MariaDbTest;

namespace {

QString hex(int32_t id)
{
    // The cast keeps the 32-bit pattern of a negative id, so -2147483647 is written "80000001".
    // The digits come out in lower case and are raised to match the form the panel store shows.
    return QStringLiteral("%1").arg(uint32_t(id), 8, 16, QLatin1Char('0')).toUpper();
}

// Keeps the order of the ids, which matters wherever a password list is paired with them by
// position.
CoreCollection hexIds(const std::vector<int32_t>& ids)
{
    CoreCollection list;
    for (const int32_t id : ids)
        list.Add(hex(id));
    return list;
}

CoreCollection texts(const QStringList& items)
{
    return CoreCollection::fromStringList(items);
}

CoreCollection customData(const QList<std::pair<QString, QString>>& pairs)
{
    CoreCollection data;
    // The collection takes the value first and its key second, the reverse of the pairs passed in.
    for (const auto& [key, value] : pairs)
        data.Add(value, key);
    return data;
}

void setEnterprise(const QString& key, const QString& value)
{
    // A fatal assertion needs a function returning void, and it leaves only this helper: the
    // calling test goes on after a failure.
    ASSERT_TRUE(appProperties().SetValue(QStringLiteral("Enterprise"), key, value));
}

// A server status counter of one connection's session, such as Com_update or Questions.
qlonglong sessionStatus(DbConnection& db, const char* name)
{
    // Reading the counter is a statement too and raises "Questions" by one, but not "Com_select".
    // The counters belong to one session, so two readings can be compared only if the same
    // connection made both and was not reopened in between.
    return rowsOf(db, QLatin1String("SHOW SESSION STATUS LIKE '") + QLatin1String(name) + u'\'')
        .at(0)
        .at(1)
        .toLongLong();
}

// A frozen local clock for TimeSinceEpoch, put back however the test ends.
class FrozenClock {
public:
    explicit FrozenClock(const QDateTime& at)
    {
        // The lambda keeps its own copy of the time, so the argument need not outlive the
        // constructor.
        TimeSinceEpoch_SetClock([at] { return at; });
    }
    // An empty function hands TimeSinceEpoch back to the real clock.
    ~FrozenClock() { TimeSinceEpoch_SetClock({}); }
    // A copy would put the real clock back when it is destroyed, while the first object is still
    // supposed to hold the time still.
    FrozenClock(const FrozenClock&) = delete;
    FrozenClock& operator=(const FrozenClock&) = delete;
};

// The fixture of all database tests here; the aliases further down only give each group its own
// suite name. It makes the panel tables for each test and keeps a connection apart from the
// store's, so what a store wrote is checked from outside its session.
class PanelDb : public MariaDbFixture {
protected:
    void SetUp() override
    {
        MariaDbFixture::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be noticed here before a connection is tried.
        if (IsSkipped() || HasFatalFailure())
            return;
        panelDb.openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
        makePanelTables(panelDb);
    }
    void TearDown() override
    {
        // Users belong to the server and not to the test's database, so they would outlive it.
        // They are dropped while the admin connection is still in use, and each has its own catch,
        // so that one failure does not keep the others.
        for (const QString& name : std::as_const(mUsers)) {
            try {
                admin.execute(QLatin1String("DROP USER '") + name + QLatin1String("'@'127.0.0.1'"));
            } catch (const AppError& error) {
                ADD_FAILURE() << "The test's user could not be dropped: " << error.text().toStdString();
            }
        }
        panelDb.close();
        MariaDbFixture::TearDown();
    }

    // A user of the test's own on its database, with the privileges given there (columns of
    // mysql.db such as "Select_priv") and on single tables ("Update" on a table); the test user
    // may not GRANT, so the privileges are written into the grant tables as GRANT would.
    QString makeUser(const QString& password, const QStringList& databasePrivileges,
        const QList<std::pair<QString, QString>>& tablePrivileges = {})
    {
        // The process id keeps test runs at the same server apart, and the number keeps the users
        // of one test apart: the first user of process 4321 is qxp4321_0. The number starts at 0
        // again in each test, which works because TearDown drops the users.
        const QString name = QStringLiteral("qxp%1_%2").arg(QCoreApplication::applicationPid()).arg(mUsers.size());
        admin.execute(QLatin1String("CREATE USER '") + name + QLatin1String("'@'127.0.0.1'")
            + (password.isEmpty() ? QString() : QLatin1String(" IDENTIFIED BY '") + password + u'\''));
        // Noted directly after the creation, so that TearDown drops the user even if one of the
        // grants below fails.
        mUsers << name;
        // Columns and marks grow together, one entry each per privilege. Host, database and user
        // are bound as values; a privilege is a column name, which cannot be bound, and gets the
        // literal 'Y'.
        QStringList columns { QStringLiteral("Host"), QStringLiteral("Db"), QStringLiteral("User") };
        QStringList marks { QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?") };
        QVariantList values { QStringLiteral("127.0.0.1"), database, name };
        for (const QString& privilege : databasePrivileges) {
            columns << privilege;
            marks << QStringLiteral("'Y'");
        }
        admin.execute(QLatin1String("INSERT INTO mysql.db (") + columns.join(u',') + QLatin1String(") VALUES (")
                + marks.join(u',') + u')',
            values);
        // Rights on a single table are kept in another grant table, as a set of words such as
        // 'Update' instead of one column per right.
        for (const auto& [tableName, privilege] : tablePrivileges)
            admin.execute(QStringLiteral("INSERT INTO mysql.tables_priv (Host, Db, User, Table_name, Grantor, "
                                         "Table_priv) VALUES ('127.0.0.1', ?, ?, ?, 'quorvex_test@127.0.0.1', ?)"),
                { database, name, tableName, privilege });
        // The server works from a copy of the grant tables in memory. Rows inserted directly have
        // no effect until this makes it read them again.
        admin.execute(QStringLiteral("FLUSH PRIVILEGES"));
        return name;
    }

    // A failed opening ends only this helper; the test that called it continues and fails at its
    // next use of the store.
    void open(PanelConnection& panel) { ASSERT_TRUE(panel.OpenConnection(descriptor())); }

    // A survey's tables as the program makes them: its data table, respondent table and data
    // dictionary (the last two optional).
    void makeSurvey(const QString& name, bool respondent = true, bool dictionary = true)
    {
        // One column is enough, since these tests ask only whether the data table exists. The
        // backticks let the name keep its letters exactly as given.
        panelDb.execute(QLatin1String("CREATE TABLE `") + name + QLatin1String("` (RecordId INT)"));
        if (respondent)
            panelDb.execute(SQLDataConnection::RespondentTableStatement(QStringLiteral("MySQL"), name + "_RSP"));
        // The dictionary's name comes from the store itself, because it is not always the survey's
        // whole name with a suffix.
        if (dictionary)
            panelDb.execute(SQLDataConnection::DataDictionaryStatement(
                QStringLiteral("MySQL"), PanelConnection::QuestionTableName(name)));
    }

    QStringList masterRow(int32_t id)
    {
        // The order is email, phone, first name, last name, status: the phone stands before the
        // names, and the status is at index 4. A NULL reads as "<null>" and an unknown id gives an
        // empty list.
        const auto rows = rowsOf(panelDb,
            QStringLiteral(
                "SELECT email, phone, first_name, last_name, status FROM VLM_MASTER_PANEL WHERE panel_id = ?"),
            { id });
        return rows.isEmpty() ? QStringList() : rows.at(0);
    }

    QMap<QString, QString> customValues(int32_t id)
    {
        // Keyed by field name, so a comparison does not depend on the order in which the server
        // returns the rows.
        QMap<QString, QString> values;
        for (const QStringList& row : rowsOf(panelDb,
                 QStringLiteral("SELECT field_name, field_value FROM VLM_DEMO_INFO WHERE panel_id = ?"), { id }))
            values.insert(row.at(0), row.at(1));
        return values;
    }

    qlonglong count(const QString& sql, const QVariantList& values = {})
    {
        // Takes the first cell of the first row, so the query must return at least one row, as
        // COUNT(*) without grouping does.
        return rowsOf(panelDb, sql, values).at(0).at(0).toLongLong();
    }

    DbConnection panelDb; // on the test's own database, as the panel sees it

private:
    // The users made by this test. Its size also numbers the next one, so names are only ever
    // appended.
    QStringList mUsers;
};

// ---- Opening ------------------------------------------------------------------------------------

using PanelOpen = PanelDb;

TEST_F(PanelOpen, DescriptorsOpenByTheirPartsAndBadOnesLeaveNothingOpen)
{
    // A user who really has no password, so that a descriptor of two parts can log in without the
    // form being asked.
    const QString withoutPassword = makeUser(QString(), { QStringLiteral("Select_priv") });
    struct Case {
        const char* what;
        QString descriptor;
        std::optional<SqlLogin> typed; // the login form's answer (none: Cancel)
        bool opens;
        int prompts;
        QString schema;
        bool refusedWithMessage;
    };
    // The parts are separated by "|": data source, user, password and schema. For the descriptors
    // with no part or five parts a usable login lies ready, yet no prompt is expected: they are
    // refused by their shape before any login is tried.
    const QList<Case> cases = {
        // The server has no user without a name: the empty login is refused and the form asked.
        { "one part", QStringLiteral("Sales"), SqlLogin { user(), password(), QString() }, true, 1, QString(), false },
        { "two parts: a user without a password", QLatin1String("Sales|") + withoutPassword, std::nullopt, true, 0,
            QString(), false },
        { "three parts", descriptor(), std::nullopt, true, 0, QString(), false },
        { "four parts: the schema kept", descriptor() + QLatin1String("|panel_schema"), std::nullopt, true, 0,
            QStringLiteral("panel_schema"), false },
        { "no part", QString(), SqlLogin { user(), password(), QString() }, false, 0, QString(), true },
        { "five parts", descriptor() + QLatin1String("|schema|more"), SqlLogin { user(), password(), QString() }, false,
            0, QString(), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so that the messages and prompts counted below belong to that case
        // alone.
        ScriptedPrompter prompter;
        ScriptedLogin login(c.typed);
        PanelConnection panel(prompter, login.ask());
        EXPECT_EQ(panel.OpenConnection(c.descriptor), c.opens);
        EXPECT_EQ(panel.isConnected(), c.opens);
        // A connection object is handed out even after a failed opening; it is simply not open.
        // Callers therefore ask isOpen() and do not test for null.
        EXPECT_EQ(panel.GetConnection()->isOpen(), c.opens);
        EXPECT_EQ(login.calls, c.prompts);
        if (c.opens) {
            EXPECT_EQ(panel.GetDriverType(), "MySQL");
            EXPECT_EQ(panel.schemaName(), c.schema);
            // Looks a table up on the server, which shows that the connection works and does not
            // merely claim to be open.
            EXPECT_TRUE(panel.DoesTableExist(QStringLiteral("VLM_MASTER_PANEL")));
        }
        // Fatal, because the message is read by its index below.
        ASSERT_EQ(prompter.messages().size(), c.refusedWithMessage ? 1 : 0);
        if (c.refusedWithMessage) {
            EXPECT_TRUE(prompter.messages().at(0).text.startsWith("The database connection is not valid."));
        }
    }
    // A store never opened knows no table.
    ScriptedPrompter quiet;
    EXPECT_FALSE(PanelConnection(quiet).DoesTableExist(QStringLiteral("VLM_MASTER_PANEL")));
}

TEST_F(PanelOpen, TheOpenConnectionIsLentToTheResponseStoreAndAdopted)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    {
        // The response store makes a survey's respondent table on the panel's own connection.
        SQLDataConnection store(prompter);
        // The response store works on the panel's connection itself and not on a second one, so
        // both stores share one session. The inner block ends the borrower's life before the
        // checks that follow.
        store.SetConnection(panel.GetConnection(), panel.GetDriverType());
        ASSERT_TRUE(store.isOpen());
        EXPECT_TRUE(store.CreateRespondentTable(QStringLiteral("Lent_RSP")));
    }
    EXPECT_TRUE(panel.GetConnection()->isOpen()); // the borrower going does not close it
    EXPECT_TRUE(panel.DoesTableExist(QStringLiteral("Lent_RSP")));

    // Another panel store adopts the open connection.
    PanelConnection adopting(prompter);
    adopting.SetConnection(panel.GetConnection());
    // Adopting an open connection counts as being connected, without OpenConnection ever having
    // been called on this store.
    EXPECT_TRUE(adopting.isConnected());
    EXPECT_TRUE(adopting.AddCustomField(QStringLiteral("Region"), QString()));
    // The field was added through the other store and is found through this one.
    EXPECT_TRUE(panel.CustomFields()->ExistsKey(QStringLiteral("Region")));

    // Closing closes the connection for every holder; the next use makes a fresh one.
    panel.CloseConnection();
    EXPECT_FALSE(panel.isConnected());
    // The adopting store still holds the connection that was closed, so it sees the closing as
    // well. The first store, asked again, hands out a new connection that is not open yet.
    EXPECT_FALSE(adopting.GetConnection()->isOpen());
    EXPECT_FALSE(panel.GetConnection()->isOpen());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PanelOpen, ARefusedFirstAttemptFallsBackToTheStoredLoginOrTheForm)
{
    // The right data source and user with a wrong password: the shape is valid, so the failure
    // comes from the server and the next source of a login is tried.
    const QString wrong = QStringLiteral("Sales|") + user() + QLatin1String("|not-the-password");
    {
        // A whole stored login: the form is never shown.
        ScriptedPrompter prompter;
        ScriptedLogin login(SqlLogin { user(), password(), QString() });
        // Both the user and the password are stored. The wrong password in the descriptor is then
        // made good without asking, and without a message about the first refusal.
        setEnterprise(QStringLiteral("Username"), user());
        setEnterprise(QStringLiteral("Password"), password());
        PanelConnection panel(prompter, login.ask());
        EXPECT_TRUE(panel.OpenConnection(wrong));
        EXPECT_EQ(login.calls, 0);
        EXPECT_TRUE(prompter.messages().isEmpty());
    }
    // With its password emptied the stored login is no longer whole, although the user name is
    // still there, so the blocks below reach the form.
    setEnterprise(QStringLiteral("Password"), QString());
    {
        ScriptedPrompter prompter;
        ScriptedLogin login(std::nullopt); // Cancel
        PanelConnection panel(prompter, login.ask());
        EXPECT_FALSE(panel.OpenConnection(wrong));
        EXPECT_EQ(login.calls, 1);
        // Cancelling is the user's own decision and brings no error message, only a false result.
        EXPECT_TRUE(prompter.messages().isEmpty());
        EXPECT_FALSE(panel.GetConnection()->isOpen());
    }
    {
        ScriptedPrompter prompter;
        // The form is the last source of a login. When the typed one is refused too, exactly one
        // message appears, for the whole attempt and not for each try.
        ScriptedLogin login(SqlLogin { user(), QStringLiteral("typed-wrong"), QString() });
        PanelConnection panel(prompter, login.ask());
        EXPECT_FALSE(panel.OpenConnection(wrong));
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().at(0).title, "Database Error");
        EXPECT_TRUE(
            prompter.messages().at(0).text.startsWith("Error connecting to the database using Sales as the DSN."));
        EXPECT_FALSE(panel.GetConnection()->isOpen());
    }
}

TEST_F(PanelOpen, TheAppRoleRunsOnlyAfterALoginThroughTheFormAndItsRefusalStillConnects)
{
    // The wrong password forces the login through the form, the only way on which the role
    // statement is expected.
    const QString wrong = QStringLiteral("Sales|") + user() + QLatin1String("|not-the-password");
    // The statements a fresh connection has run once it is open: the same for every opening but
    // for the role statement (MariaDB has none: its syntax error, SQLSTATE 42000, is passed over).
    const auto statementsAfterOpening = [&](const QString& descriptor, const QString& role) {
        // Read by the store while it opens, so the setting has to be in place before
        // OpenConnection is called.
        setEnterprise(QStringLiteral("EnableAppRole"), role);
        ScriptedPrompter prompter;
        ScriptedLogin login(SqlLogin { user(), password(), QString() });
        PanelConnection panel(prompter, login.ask());
        EXPECT_TRUE(panel.OpenConnection(descriptor));
        EXPECT_TRUE(panel.isConnected());
        EXPECT_TRUE(prompter.messages().isEmpty());
        // Counts the statements of the session that was finally opened. The reading is included
        // each time, so it cancels out when two results are compared.
        return sessionStatus(*panel.GetConnection(), "Questions");
    };
    // The baseline: a login through the form with the role switched off.
    const qlonglong formWithout = statementsAfterOpening(wrong, QString());
    for (const char* role : { "yes", "YES", "yEs" }) {
        SCOPED_TRACE(role);
        // One statement more than the baseline is the role statement itself. The word "yes" counts
        // in any mix of letters.
        EXPECT_EQ(statementsAfterOpening(wrong, QLatin1String(role)), formWithout + 1);
        // Logging in with the descriptor runs equally many statements with and without the
        // setting. Each is compared with the same kind of opening, so a difference between the two
        // ways of logging in does not disturb the check.
        EXPECT_EQ(
            statementsAfterOpening(descriptor(), QLatin1String(role)), statementsAfterOpening(descriptor(), QString()));
    }
    EXPECT_EQ(statementsAfterOpening(wrong, QStringLiteral("no")), formWithout);
}

// ---- Panelists ----------------------------------------------------------------------------------

using Panelists = PanelDb;

TEST_F(Panelists, AnAddressIsAddedOnceAndUpdatedOnlyByWhatTheImportCarries)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    // A new id is taken from the current time in seconds, so the time before and after the call
    // encloses it.
    const int32_t before = TimeSinceEpoch();
    const int32_t ann
        = panel.AddPanelistInfo(QStringLiteral("ann@example.com"), QString(), QString(), QString(), nullptr);
    // 0 is the result of a failed import and never the id of an added panelist.
    ASSERT_NE(ann, 0);
    // Ids run downwards from the time, so one below the earlier reading is still accepted.
    EXPECT_GE(ann, before - 1);
    EXPECT_LE(ann, TimeSinceEpoch());
    // Empty texts are stored as empty texts; the status stays NULL.
    EXPECT_EQ(masterRow(ann), QStringList({ "ann@example.com", "", "", "", "<null>" }));

    const CoreCollection bobData = customData({ { "Age", "42" }, { "Region", "North" }, { "Pet", "" } });
    const int32_t bob = panel.AddPanelistInfo(QStringLiteral("bob@example.com"), QStringLiteral("Bob"),
        QStringLiteral("Builder"), QStringLiteral("555-0100"), &bobData);
    ASSERT_NE(bob, 0);
    // "Pet" was given an empty value and got no row at all: an empty custom value is not stored as
    // an empty text.
    EXPECT_EQ(customValues(bob), (QMap<QString, QString> { { "Age", "42" }, { "Region", "North" } }));

    struct Import {
        const char* what;
        QString first, last, phone;
        QList<std::pair<QString, QString>> data;
        QStringList row;
        QMap<QString, QString> values;
    };
    // The cases build on one another: each starts from the row and values the one before it left.
    // Changing their order, or adding one in the middle, changes the expected results after it.
    const QList<Import> imports = {
        { "empty names change nothing but the custom values given", {}, {}, {}, { { "Age", "43" } },
            { "bob@example.com", "555-0100", "Bob", "Builder", "<null>" }, { { "Age", "43" }, { "Region", "North" } } },
        { "an empty custom value keeps the stored one", {}, {}, {}, { { "Age", "" }, { "Region", "South" } },
            { "bob@example.com", "555-0100", "Bob", "Builder", "<null>" }, { { "Age", "43" }, { "Region", "South" } } },
        { "only a new phone changes only the phone", {}, {}, "555-0199", {},
            { "bob@example.com", "555-0199", "Bob", "Builder", "<null>" }, { { "Age", "43" }, { "Region", "South" } } },
        { "names given replace the stored ones", "Robert", "Baumeister", {}, {},
            { "bob@example.com", "555-0199", "Robert", "Baumeister", "<null>" },
            { { "Age", "43" }, { "Region", "South" } } },
    };
    for (const Import& i : imports) {
        SCOPED_TRACE(i.what);
        const CoreCollection data = customData(i.data);
        // The address is already known, so the id given at the first import must come back.
        EXPECT_EQ(panel.AddPanelistInfo(QStringLiteral("bob@example.com"), i.first, i.last, i.phone, &data), bob);
        // The whole row is compared, so a column that the import did not carry would be noticed if
        // it had been overwritten.
        EXPECT_EQ(masterRow(bob), i.row);
        EXPECT_EQ(customValues(bob), i.values);
    }
    // The address in other letters is the same panelist (the table's collation).
    EXPECT_EQ(panel.AddPanelistInfo(QStringLiteral("BOB@example.com"), {}, {}, {}, nullptr), bob);

    // Marked deleted, then imported again with nothing else: active again, its data kept.
    panel.DeletePanelists(hexIds({ bob }));
    // Index 4 is the status. The other panelist is looked at as well, to see that the mark went to
    // the listed id alone.
    EXPECT_EQ(masterRow(bob).at(4), "DELETED");
    EXPECT_EQ(masterRow(ann).at(4), "<null>");
    EXPECT_EQ(panel.AddPanelistInfo(QStringLiteral("bob@example.com"), {}, {}, {}, nullptr), bob);
    EXPECT_EQ(masterRow(bob).at(4), "<null>");
    EXPECT_EQ(customValues(bob).value("Region"), "South");
    // Still only the two first addresses: none of the repeated imports added a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL")), 2);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(Panelists, HostileTextsAreStoredExactlyAndTouchNoOtherRow)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    // A row that no import below names. It must be unchanged at the end.
    const int32_t bystander
        = panel.AddPanelistInfo(QStringLiteral("keep@example.com"), QStringLiteral("Keep"), {}, {}, nullptr);
    ASSERT_NE(bystander, 0);
    // Each of these would change a statement if it were placed between quotes: a quote ends the
    // text early, a final backslash takes the closing quote with it, and "--" turns the rest into
    // a comment. "%" and "_" are the wildcards of LIKE and must not match other addresses.
    const QStringList hostile = {
        QStringLiteral("O'Brien"),
        QStringLiteral("ends in a backslash \\"),
        QStringLiteral("\\' OR 1=1 -- "),
        QStringLiteral("x'); DELETE FROM VLM_MASTER_PANEL; -- "),
        QStringLiteral("\"quoted\" `ticked` %_"),
    };
    std::set<int32_t> ids;
    for (int i = 0; i < hostile.size(); ++i) {
        const QString& text = hostile.at(i);
        SCOPED_TRACE(text.toStdString());
        // The address contains the text too, so the look-up by address is put to the test along
        // with the insert.
        const QString email = text + QStringLiteral("@example.com");
        // The text serves as field name and as value, which covers both columns of the custom
        // values.
        const CoreCollection data = customData({ { text, text } });
        const int32_t id = panel.AddPanelistInfo(email, text, text, text, &data);
        ASSERT_NE(id, 0);
        // A set, so that an id given out twice would leave it smaller than the list.
        ids.insert(id);
        EXPECT_EQ(masterRow(id), QStringList({ email, text, text, text, "<null>" }));
        EXPECT_EQ(customValues(id), (QMap<QString, QString> { { text, text } }));
        // Found again by its address: updated, not added.
        EXPECT_EQ(panel.AddPanelistInfo(email, {}, {}, {}, nullptr), id);
    }
    EXPECT_EQ(ids.size(), size_t(hostile.size()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL")), hostile.size() + 1);
    EXPECT_EQ(masterRow(bystander), QStringList({ "keep@example.com", "", "Keep", "", "<null>" }));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(Panelists, IdsOfOneSecondRunDownwardsAndAnIdTakenMeanwhileIsPassedOver)
{
    ScriptedPrompter prompter;
    // With the time standing still every import falls into the same second, and the ids can be
    // predicted exactly. It has to be frozen before the time is read below.
    const FrozenClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    const int32_t now = TimeSinceEpoch();
    PanelConnection panel(prompter);
    open(panel);
    // Taken before the first import: the first id free below the time is two lower.
    panelDb.execute(QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email) VALUES (?, 'a@x'), (?, 'b@x')"),
        { now, now - 1 });
    // The time itself and the second before it are occupied, so the import ends at two below the
    // time.
    const int32_t first = panel.AddPanelistInfo(QStringLiteral("first@example.com"), {}, {}, {}, nullptr);
    const int32_t second = panel.AddPanelistInfo(QStringLiteral("second@example.com"), {}, {}, {}, nullptr);
    EXPECT_EQ(first, now - 2);
    // The clock has not moved, so the next id is one below the last one, at three below the time.
    EXPECT_EQ(second, first - 1);
    // A second administrator takes the id between the check and the insert: the unique key refuses
    // the row, and the next lower id is used.
    int chosen = 0;
    // The hook runs after an id was chosen and before its row is inserted. Only the first call
    // inserts a competing row; a second one must pass, or no id would ever be accepted.
    panel.setIdChosenHook([&](int32_t id) {
        if (chosen++ == 0)
            admin.execute(QLatin1String("INSERT INTO ") + database
                    + QLatin1String(".VLM_MASTER_PANEL (panel_id, email) VALUES (?, 'other@x')"),
                { id });
    });
    const int32_t third = panel.AddPanelistInfo(QStringLiteral("third@example.com"), {}, {}, {}, nullptr);
    // Two calls for one import: the id four below the time was chosen and refused, then the one
    // five below it was chosen and kept.
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(third, second - 2);
    // The other administrator's row must survive; the import gives way and does not overwrite it.
    EXPECT_EQ(masterRow(second - 1).at(0), "other@x");
    EXPECT_EQ(masterRow(third).at(0), "third@example.com");
    panel.setIdChosenHook({});

    // An import of many in one second reads the taken ids once, not once per candidate: each new
    // panelist costs the one look-up of its address.
    const qlonglong selects = sessionStatus(*panel.GetConnection(), "Com_select");
    int32_t last = third;
    for (int i = 0; i < 20; ++i) {
        const int32_t id = panel.AddPanelistInfo(QStringLiteral("many%1@example.com").arg(i), {}, {}, {}, nullptr);
        // Every id follows the last one without a gap, which shows that the remembered ids are
        // carried from import to import.
        EXPECT_EQ(id, last - 1);
        last = id;
    }
    // 20 imports and 20 queries. Reading the taken ids anew for a candidate would raise the
    // number.
    EXPECT_EQ(sessionStatus(*panel.GetConnection(), "Com_select") - selects, 20);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(Panelists, RemovedAndDeletedByHexadecimalIdsInGroupsOf500)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    // 501 panelists, among them one whose id reads as negative ("80000001") and 42 ("0000002A").
    std::vector<int32_t> ids { int32_t(0x80000001), 42 };
    // Adds 499 ids from 1000 on to the two special ones, which makes 501: one more than a single
    // group holds.
    for (int32_t id = 1000; ids.size() < 501; ++id)
        ids.push_back(id);
    const std::vector<int32_t> kept { 7, 8 };
    // Both lists get the same three rows for each id, so every table starts with 503 rows.
    for (const std::vector<int32_t>* list : std::initializer_list<const std::vector<int32_t>*> { &ids, &kept }) {
        for (const int32_t id : *list) {
            panelDb.execute(QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email) VALUES (?, ?)"),
                { id, QStringLiteral("p%1@example.com").arg(id) });
            panelDb.execute(
                QStringLiteral("INSERT INTO VLM_DEMO_INFO (panel_id, field_name, field_value) VALUES (?, 'Age', '1')"),
                { id });
            panelDb.execute(
                QStringLiteral("INSERT INTO VLM_SURVEY_STATUS (survey_name, panel_id, invite_status) VALUES "
                               "('S', ?, 1)"),
                { id });
        }
    }
    // Makes certain that the special ids really reach the store in the form this test is about.
    EXPECT_EQ(hex(ids.at(0)), "80000001");
    EXPECT_EQ(hex(ids.at(1)), "0000002A");

    // Marked deleted: two statements of 500 and 1 ids.
    qlonglong updates = sessionStatus(*panel.GetConnection(), "Com_update");
    panel.DeletePanelists(hexIds(ids));
    EXPECT_EQ(sessionStatus(*panel.GetConnection(), "Com_update") - updates, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL WHERE status = 'DELETED'")), 501);
    // Marking a panelist as deleted leaves the custom values in place, so that a later import can
    // bring the panelist back with them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_DEMO_INFO")), 503);

    // An id that is not one refuses the whole list before any statement.
    CoreCollection bad = hexIds({ 7 });
    bad.Add(QStringLiteral("8 OR 1=1"));
    panel.RemovePanelists(bad);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error removing panelists."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL")), 503);
    // Emptied so that the next count of messages starts from zero again.
    prompter.clear();
    panel.DeletePanelists(bad);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error deleting panelists."));
    // The two panelists left unmarked are 7 and 8: the valid 7 in the refused list was not marked
    // either.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL WHERE status IS NULL")), 2);
    prompter.clear();

    const qlonglong deletes = sessionStatus(*panel.GetConnection(), "Com_delete");
    panel.RemovePanelists(hexIds(ids));
    // Two groups, 500 ids and 1 id, each deleted from the custom values and from the master table:
    // four statements.
    EXPECT_EQ(sessionStatus(*panel.GetConnection(), "Com_delete") - deletes, 4);
    EXPECT_EQ(rowsOf(panelDb, QStringLiteral("SELECT panel_id FROM VLM_MASTER_PANEL ORDER BY panel_id")),
        (QList<QStringList> { { "7" }, { "8" } }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_DEMO_INFO")), 2);
    // Their survey statuses stay.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_SURVEY_STATUS")), 503);
    EXPECT_TRUE(prompter.messages().isEmpty());

    // A refused statement is reported, not passed over.
    panelDb.execute(QStringLiteral("DROP TABLE VLM_DEMO_INFO"));
    // Without the table of custom values one of the deletions must fail, while the one on the
    // master table could succeed by itself.
    panel.RemovePanelists(hexIds(kept));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error removing panelists."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL")), 2); // taken back together
}

// ---- Custom fields ------------------------------------------------------------------------------

using CustomFields = PanelDb;

TEST_F(CustomFields, AddedUpdatedAndRemovedWithEveryPanelistsValue)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    EXPECT_TRUE(panel.AddCustomField(QStringLiteral("Region"), QStringLiteral("North|South")));
    EXPECT_TRUE(panel.AddCustomField(QStringLiteral("Kid's school"), QString()));
    // The default values contain a quote, the separator and a backslash, and have to come back
    // unaltered.
    EXPECT_TRUE(panel.AddCustomField(QStringLiteral("Age"), QStringLiteral("it's|\\")));
    // A field added without default values is stored with NULL. Updating a field to nothing stores
    // an empty text instead, as checked further down.
    EXPECT_EQ(rowsOf(panelDb, QStringLiteral("SELECT field_name, default_values FROM VLM_CUSTOM_FIELDS ORDER BY 1")),
        (QList<QStringList> { { "Age", "it's|\\" }, { "Kid's school", "<null>" }, { "Region", "North|South" } }));

    std::optional<CoreCollection> fields = panel.CustomFields();
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Count(), 3);
    // The keys are found in any mix of letters, so two fields cannot be told apart by letter case
    // alone in this collection.
    EXPECT_TRUE(fields->ExistsKey(QStringLiteral("kid'S SCHOOL")));
    // A stored NULL stays recognisable as a null value and is not turned into an empty text.
    EXPECT_TRUE(fields->Item(QStringLiteral("kid's school")).isNull());
    EXPECT_EQ(fields->Item(QStringLiteral("REGION")).toString(), "North|South");

    // Updated to empty: an empty text, not NULL.
    EXPECT_TRUE(panel.UpdateCustomField(QStringLiteral("Region"), QString()));
    EXPECT_EQ(
        rowsOf(panelDb, QStringLiteral("SELECT default_values FROM VLM_CUSTOM_FIELDS WHERE field_name = 'Region'")),
        (QList<QStringList> { { "" } }));

    // Removed with every panelist's value of it, and nothing else.
    const CoreCollection data = customData({ { "Kid's school", "Elm" }, { "Age", "9" } });
    // The panelist has a value for the field to be removed and one for another field, so that
    // removing too much would show.
    const int32_t id = panel.AddPanelistInfo(QStringLiteral("kid@example.com"), {}, {}, {}, &data);
    panel.RemoveCustomField(QStringLiteral("Kid's school"));
    EXPECT_EQ(customValues(id), (QMap<QString, QString> { { "Age", "9" } }));
    fields = panel.CustomFields();
    ASSERT_TRUE(fields);
    EXPECT_FALSE(fields->ExistsKey(QStringLiteral("Kid's school")));

    // The administration grid of the fields: name and default values, NULL as empty.
    GridStore grid;
    panel.FillCustomGrid(grid);
    // Column 0 holds the name and column 1 the default values. Row 0 is the heading, so two
    // remaining fields make three rows.
    EXPECT_EQ(grid.cols(), 2);
    ASSERT_EQ(grid.rows(), 3);
    QStringList cells;
    for (int row = 1; row < grid.rows(); ++row)
        cells << grid.text(row, 0) + u'=' + grid.text(row, 1);
    // Sorted here because the grid shows the fields in the order the database lists them, which
    // the test does not rely on.
    cells.sort();
    EXPECT_EQ(cells, QStringList({ "Age=it's|\\", "Region=" }));
    EXPECT_TRUE(prompter.messages().isEmpty());

    // Without the table: the heading row only and no message; the list itself reports.
    panelDb.execute(QStringLiteral("DROP TABLE VLM_CUSTOM_FIELDS"));
    // The same grid again, still filled from before: the old rows must be gone even though the
    // table can no longer be read.
    panel.FillCustomGrid(grid);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.cols(), 2);
    EXPECT_TRUE(prompter.messages().isEmpty());
    // No collection at all means the list could not be read, which differs from an empty one for a
    // panel without fields.
    EXPECT_FALSE(panel.CustomFields());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error accessing the custom field in the panel."));
}

TEST_F(CustomFields, PanelGridsAreLaidOutWithTheirKeysAndTypes)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    ASSERT_TRUE(panel.AddCustomField(QStringLiteral("Region"), QString()));
    ASSERT_TRUE(panel.AddCustomField(QStringLiteral("Age"), QString()));
    // Every panelist grid begins with these six columns. Headings and keys are parallel lists, and
    // a key is the name of a column of the master table.
    const QStringList fixed = { "Invite Status", "Panel Id", "Email", "First Name", "Last Name", "Phone" };
    const QStringList fixedKeys = { "status", "panel_id", "email", "first_name", "last_name", "phone" };
    // The custom fields come in the order the database lists them.
    const std::optional<CoreCollection> fields = panel.CustomFields();
    ASSERT_TRUE(fields);
    // The collection counts from 1, so these are its first and its second field.
    const QStringList custom = { fields->key(1), fields->key(2) };
    struct Case {
        bool status, password;
        QStringList extraHeadings;
        QStringList extraKeys;
    };
    // The password column stands between the fixed columns and the custom ones, and "Survey
    // Completed" is last. That column has an empty key, as it is no column of a panelist's data.
    const QList<Case> cases = {
        { false, false, custom, custom },
        { true, false, custom + QStringList { "Survey Completed" }, custom + QStringList { "" } },
        { false, true, QStringList { "Password" } + custom, QStringList { "Password" } + custom },
        { true, true, QStringList { "Password" } + custom + QStringList { "Survey Completed" },
            QStringList { "Password" } + custom + QStringList { "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ShowStatus " << c.status << ", ShowPassword " << c.password);
        GridStore grid;
        // Twelve columns are more than any case needs, so columns left over from the earlier
        // layout would show up in the lists below.
        grid.resize(1, 12); // a grid laid out before, with more columns
        panel.SetColHeadings(grid, c.status, c.password);
        QStringList headings, keys;
        for (int col = 0; col < grid.cols(); ++col) {
            headings << grid.text(0, col);
            keys << grid.column(col).key;
        }
        EXPECT_EQ(headings, fixed + c.extraHeadings);
        EXPECT_EQ(keys, fixedKeys + c.extraKeys);
        // The invite status column is always there and is only hidden when not wanted, so the
        // positions of the other columns do not depend on it.
        EXPECT_EQ(grid.column(0).hidden, !c.status);
        // Panel ids are shown as hexadecimal digits, so their column has to hold text.
        EXPECT_EQ(grid.column(1).dataType, GridColumn::DataTypeString);
        if (c.status) {
            EXPECT_EQ(grid.column(grid.cols() - 1).dataType, GridColumn::DataTypeBoolean);
        }

        panel.ColHeadingVisibility(grid, false);
        // Starts at column 1, because whether column 0 is hidden depends on the status setting and
        // not on this switch. Hiding must affect the custom fields only; the password and survey
        // columns stay visible.
        for (int col = 1; col < grid.cols(); ++col)
            EXPECT_EQ(grid.column(col).hidden, custom.contains(keys.at(col))) << keys.at(col).toStdString();
        panel.ColHeadingVisibility(grid, true);
        for (int col = 1; col < grid.cols(); ++col)
            EXPECT_FALSE(grid.column(col).hidden);
    }
    GridStore plain;
    panel.SetColHeadings(plain, false, false);
    // Six fixed columns and two custom fields.
    EXPECT_EQ(plain.cols(), 8);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// ---- Invitation statuses ------------------------------------------------------------------------

using SurveyStatus = PanelDb;

TEST_F(SurveyStatus, AddingWritesAStatusAndARespondentRowEachWithThePasswordsInOrder)
{
    ScriptedPrompter prompter;
    // Has to exist before the store works, since it records the progress windows that are opened.
    ScriptedProgress progress;
    PanelConnection panel(prompter);
    open(panel);
    makeSurvey(QStringLiteral("Spring"));
    makeSurvey(QStringLiteral("Autumn"));
    // Deliberately not in order of size, and with a negative id in the middle: passwords belong to
    // ids by their place in the list. "it's" is second and therefore goes to 80000001.
    const std::vector<int32_t> ids { 300, int32_t(0x80000001), 100 };
    const CoreCollection passwords = texts({ "first", "it's", "ends\\" });
    // Status 0 adds rows for the panelists. The other statuses used in these tests change rows
    // that are already there.
    ASSERT_TRUE(panel.UpdateSurveyStatus(hexIds(ids), QStringLiteral("Spring"), 0, 1700000000, &passwords));
    // Sorted as signed numbers, so the id 80000001 comes first as -2147483647.
    EXPECT_EQ(rowsOf(panelDb,
                  QStringLiteral("SELECT survey_name, panel_id, invite_status, invite_date FROM VLM_SURVEY_STATUS "
                                 "ORDER BY panel_id")),
        (QList<QStringList> { { "Spring", "-2147483647", "0", "1700000000" }, { "Spring", "100", "0", "1700000000" },
            { "Spring", "300", "0", "1700000000" } }));
    // The respondent table repeats the status and date of the panel's table and holds the password
    // in user_key1 besides.
    EXPECT_EQ(rowsOf(panelDb,
                  QStringLiteral("SELECT panel_id, user_key1, invite_status, invite_date FROM Spring_RSP ORDER BY "
                                 "panel_id")),
        (QList<QStringList> { { "-2147483647", "it's", "0", "1700000000" }, { "100", "ends\\", "0", "1700000000" },
            { "300", "first", "0", "1700000000" } }));
    ASSERT_FALSE(progress.openings().isEmpty());
    EXPECT_EQ(progress.openings().at(0).title, "Survey Invitations");
    EXPECT_EQ(progress.openings().at(0).message, "Adding Panelists to Respondent Table");
    EXPECT_FALSE(progress.openings().at(0).allowCancel);
    // The window must be closed again when the call returns.
    EXPECT_FALSE(progress.visible());

    // An empty password collection writes no user_key1.
    const CoreCollection none;
    // An empty collection is passed here, not a null pointer; neither supplies a password, and the
    // column is left NULL.
    ASSERT_TRUE(panel.UpdateSurveyStatus(hexIds({ 5, 6 }), QStringLiteral("Autumn"), 0, 1700000001, &none));
    EXPECT_EQ(rowsOf(panelDb, QStringLiteral("SELECT panel_id, user_key1 FROM Autumn_RSP ORDER BY panel_id")),
        (QList<QStringList> { { "5", "<null>" }, { "6", "<null>" } }));
    EXPECT_TRUE(prompter.messages().isEmpty());

    // A survey name that cannot name a table is refused before any statement runs.
    const qlonglong before = sessionStatus(*panel.GetConnection(), "Questions");
    EXPECT_FALSE(panel.UpdateSurveyStatus(
        hexIds({ 7 }), QStringLiteral("Spring`; DROP TABLE VLM_SURVEY_STATUS; --"), 0, 1700000002, &none));
    EXPECT_EQ(sessionStatus(*panel.GetConnection(), "Questions") - before, 1); // the reading itself
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error updating survey status."));
    // Three rows from Spring and two from Autumn; the refused call added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_SURVEY_STATUS")), 5);
}

TEST_F(SurveyStatus, AThousandChangesAreFourStatementsTwoOnEachTable)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    makeSurvey(QStringLiteral("Winter"));
    std::vector<int32_t> ids;
    for (int32_t id = 1; id <= 1000; ++id)
        ids.push_back(id);
    // Adds the 1000 panelists first, because the change measured below only updates existing rows.
    ASSERT_TRUE(panel.UpdateSurveyStatus(hexIds(ids), QStringLiteral("Winter"), 0, 1700000000, nullptr));
    // A row of another survey with the same id is not touched.
    panelDb.execute(QStringLiteral(
        "INSERT INTO VLM_SURVEY_STATUS (survey_name, panel_id, invite_status, invite_date) VALUES ('Other', 1, 0, 0)"));

    ScriptedProgress progress;
    const qlonglong updates = sessionStatus(*panel.GetConnection(), "Com_update");
    ASSERT_TRUE(panel.UpdateSurveyStatus(hexIds(ids), QStringLiteral("Winter"), 2, 1700000500, nullptr));
    // 1000 ids make two groups of 500, and each group is one update on the status table and one on
    // the respondent table.
    EXPECT_EQ(sessionStatus(*panel.GetConnection(), "Com_update") - updates, 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_SURVEY_STATUS WHERE survey_name = 'Winter' AND "
                                   "invite_status = 2 AND invite_date = 1700000500")),
        1000);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Winter_RSP WHERE invite_status = 2 AND invite_date = "
                                   "1700000500")),
        1000);
    // Panel ids repeat across surveys, so an update has to name the survey as well as the id.
    EXPECT_EQ(
        rowsOf(panelDb, QStringLiteral("SELECT invite_status FROM VLM_SURVEY_STATUS WHERE survey_name = 'Other'")),
        (QList<QStringList> { { "0" } }));
    ASSERT_FALSE(progress.openings().isEmpty());
    EXPECT_EQ(progress.openings().at(0).message, "Updating Panelists Status");
    EXPECT_FALSE(progress.openings().at(0).allowCancel);
    EXPECT_FALSE(progress.visible());

    // The panelists with a status in the survey.
    const std::optional<CoreCollection> reminded = panel.ReminderPanelists(QStringLiteral("Winter"), 2);
    ASSERT_TRUE(reminded);
    EXPECT_EQ(reminded->Count(), 1000);
    // No panelist with that status gives an empty collection and not a missing one, so it can be
    // counted directly.
    EXPECT_EQ(panel.ReminderPanelists(QStringLiteral("Winter"), 1)->Count(), 0);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(SurveyStatus, AConnectionCutOnceIsOpenedAgainAndEveryRowWrittenOnce)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    makeSurvey(QStringLiteral("Summer"));
    std::vector<int32_t> ids;
    // 600 ids need two groups, so there is work both before and after the connection is cut.
    for (int32_t id = 1; id <= 600; ++id)
        ids.push_back(id);
    QStringList passwordTexts;
    // The password contains the id, so a single query can find any password that went to the wrong
    // panelist when a group was repeated.
    for (const int32_t id : ids)
        passwordTexts << QStringLiteral("pw%1").arg(id);
    const CoreCollection passwords = texts(passwordTexts);
    const auto killAt = [&](int call) {
        // The counter is shared because the hook outlives this function. It goes on counting
        // through the repeated group, so the chosen number comes up only once and the second
        // attempt passes.
        auto calls = std::make_shared<int>(0);
        panel.setGroupHook([this, &panel, call, calls] {
            if (++*calls != call)
                return;
            // Asked on the store's own connection at the moment of the cut, because the server
            // gives each new connection another id.
            const QString id = rowsOf(*panel.GetConnection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
            admin.execute(QLatin1String("KILL ") + QString::number(id.toLongLong()));
        });
    };
    // Cut inside the first group's transaction, after its status rows were written and before its
    // respondent rows: the group is written again whole on the new connection, the second group
    // once.
    killAt(1);
    EXPECT_TRUE(panel.UpdateSurveyStatus(hexIds(ids), QStringLiteral("Summer"), 0, 1700000000, &passwords));
    // 1200 rows, or 1100, would mean that a group was repeated without its first attempt having
    // been taken back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_SURVEY_STATUS")), 600);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Summer_RSP")), 600);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT panel_id) FROM Summer_RSP")), 600);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Summer_RSP WHERE user_key1 = CONCAT('pw', panel_id)")), 600);

    // Cut before the third of four statements of a change.
    killAt(3);
    // 600 ids are two groups on two tables. The third statement is therefore reached only after
    // two have already been carried out.
    EXPECT_TRUE(panel.UpdateSurveyStatus(hexIds(ids), QStringLiteral("Summer"), 1, 1700000100, nullptr));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_SURVEY_STATUS WHERE invite_status = 1")), 600);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Summer_RSP WHERE invite_status = 1")), 600);
    EXPECT_TRUE(prompter.messages().isEmpty());

    // Cut before every statement: three times opened again, the fourth failure ends the call.
    panel.setGroupHook([this, &panel] {
        // The id is read anew on every call, so each freshly opened connection is cut as well and
        // no attempt can succeed.
        const QString id = rowsOf(*panel.GetConnection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
        admin.execute(QLatin1String("KILL ") + QString::number(id.toLongLong()));
    });
    EXPECT_FALSE(panel.UpdateSurveyStatus(hexIds(ids), QStringLiteral("Summer"), 2, 1700000200, nullptr));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error updating survey status."));
    // Nothing of the change may remain after the call has reported its failure.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_SURVEY_STATUS WHERE invite_status = 2")), 0);
}

// Every entry that writes in a transaction, called after the server closed the store's connection
// (an idle time-out or a restart; here KILL CONNECTION): the store opens it again and the entry
// writes what it should, once, without a message.
TEST_F(SurveyStatus, EveryWriteInATransactionSurvivesAConnectionTheServerClosed)
{
    ScriptedPrompter prompter;
    // Answers Cancel if it is ever shown, so a store that asked for a login could not go on
    // unnoticed.
    ScriptedLogin login(std::nullopt);
    makeSurvey(QStringLiteral("Winter"));
    // A panelist with one custom value, so that both tables have something to change or remove.
    const auto seed = [this](int32_t id) {
        panelDb.execute(QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email) VALUES (?, ?)"),
            { id, QStringLiteral("p%1@example.com").arg(id) });
        panelDb.execute(
            QStringLiteral("INSERT INTO VLM_DEMO_INFO (panel_id, field_name, field_value) VALUES (?, 'Age', '40')"),
            { id });
    };
    // One entry to be tried: before() makes the rows it needs, call() runs it, and the check query
    // must then return exactly these rows.
    struct Entry {
        const char* name;
        std::function<void()> before;
        std::function<bool(PanelConnection&)> call;
        QString check; // a query over what the entry wrote
        QList<QStringList> rows;
    };
    // Captured by reference in one of the entries below, so it has to live until the loop over
    // them is done.
    const CoreCollection passwords = texts({ "pw-a", "pw-b" });
    const QList<Entry> entries {
        { "AddPanelistInfo", [] {},
            [](PanelConnection& panel) {
                const CoreCollection data = customData({ { "Age", "33" } });
                return panel.AddPanelistInfo("new@example.com", "Ann", "Lee", "555", &data) != 0;
            },
            "SELECT m.email, m.first_name, d.field_value FROM VLM_MASTER_PANEL m JOIN VLM_DEMO_INFO d "
            "ON d.panel_id = m.panel_id",
            { { "new@example.com", "Ann", "33" } } },
        { "AddPanelistInfo of a known address", [&] { seed(5); },
            [](PanelConnection& panel) {
                const CoreCollection data = customData({ { "Age", "41" } });
                // The result must be the id of the seeded row, which shows that the address was
                // found over the new connection and not added a second time.
                return panel.AddPanelistInfo("p5@example.com", "Bo", "", "", &data) == 5;
            },
            "SELECT m.panel_id, m.first_name, d.field_value FROM VLM_MASTER_PANEL m JOIN VLM_DEMO_INFO d "
            "ON d.panel_id = m.panel_id",
            { { "5", "Bo", "41" } } },
        { "RemovePanelists",
            [&] {
                seed(5);
                seed(6);
            },
            [](PanelConnection& panel) {
                panel.RemovePanelists(hexIds({ 5 }));
                // This entry returns nothing, so success is judged by the absence of messages and
                // by the rows found afterwards.
                return true;
            },
            "SELECT m.panel_id, (SELECT COUNT(*) FROM VLM_DEMO_INFO) FROM VLM_MASTER_PANEL m", { { "6", "1" } } },
        { "DeletePanelists",
            [&] {
                seed(5);
                seed(6);
            },
            [](PanelConnection& panel) {
                panel.DeletePanelists(hexIds({ 6 }));
                return true;
            },
            "SELECT panel_id, COALESCE(status, '-') FROM VLM_MASTER_PANEL ORDER BY panel_id",
            { { "5", "-" }, { "6", "DELETED" } } },
        { "RemoveCustomField",
            [&] {
                seed(5);
                panelDb.execute(QStringLiteral("INSERT INTO VLM_CUSTOM_FIELDS (field_name) VALUES ('Age'), ('Town')"));
            },
            [](PanelConnection& panel) {
                panel.RemoveCustomField("Age");
                // The check expects the other field to remain and no custom value to be left,
                // since the seeded panelist had a value for the removed field only.
                return true;
            },
            "SELECT field_name, (SELECT COUNT(*) FROM VLM_DEMO_INFO) FROM VLM_CUSTOM_FIELDS", { { "Town", "0" } } },
        { "UpdateSurveyStatus adding panelists", [] {},
            [&passwords](PanelConnection& panel) {
                return panel.UpdateSurveyStatus(hexIds({ 5, 6 }), "Winter", 0, 1700000000, &passwords);
            },
            "SELECT s.panel_id, s.invite_status, r.user_key1, r.invite_date FROM VLM_SURVEY_STATUS s JOIN "
            "Winter_RSP r ON r.panel_id = s.panel_id WHERE s.survey_name = 'Winter' ORDER BY s.panel_id",
            { { "5", "0", "pw-a", "1700000000" }, { "6", "0", "pw-b", "1700000000" } } },
        { "UpdateSurveyStatus changing a status",
            [&] {
                // A changed status only updates, so the row has to exist in the status table and
                // in the respondent table beforehand.
                panelDb.execute(QStringLiteral("INSERT INTO VLM_SURVEY_STATUS (survey_name, panel_id, invite_status) "
                                               "VALUES ('Winter', 5, 0)"));
                panelDb.execute(QStringLiteral("INSERT INTO Winter_RSP (panel_id, invite_status) VALUES (5, 0)"));
            },
            [](PanelConnection& panel) {
                return panel.UpdateSurveyStatus(hexIds({ 5 }), "Winter", 1, 1700000100, nullptr);
            },
            "SELECT s.invite_status, r.invite_status, r.invite_date FROM VLM_SURVEY_STATUS s JOIN Winter_RSP r "
            "ON r.panel_id = s.panel_id",
            { { "1", "1", "1700000100" } } },
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        // Each entry starts from empty tables. They are cleared before before() runs, or its rows
        // would be lost.
        for (const char* table :
            { "VLM_MASTER_PANEL", "VLM_DEMO_INFO", "VLM_CUSTOM_FIELDS", "VLM_SURVEY_STATUS", "Winter_RSP" })
            panelDb.execute(QLatin1String("DELETE FROM ") + QLatin1String(table));
        entry.before();
        // A new store for each entry, so that every one of them meets a closed connection by
        // itself and not one that an earlier entry has already reopened.
        PanelConnection panel(prompter, login.ask());
        open(panel);
        // Kept for two purposes: to tell the server which connection to close, and to prove
        // afterwards that another one is in use.
        const QString before = rowsOf(*panel.GetConnection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
        admin.execute(QLatin1String("KILL CONNECTION ") + QString::number(before.toLongLong()));
        EXPECT_TRUE(entry.call(panel));
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().value(0).text.toStdString();
        // Keeps the messages of one failed entry from being counted against the next.
        prompter.clear();
        EXPECT_EQ(rowsOf(panelDb, entry.check), entry.rows);
        // Opened again, with the descriptor's login: no prompt.
        EXPECT_NO_THROW(
            EXPECT_NE(rowsOf(*panel.GetConnection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0), before));
        EXPECT_EQ(login.calls, 0);
    }
}

TEST_F(SurveyStatus, AnUpdateTheServerRefusesIsReportedAndFalse)
{
    makeSurvey(QStringLiteral("Refused"));
    // The row exists, so the update has something to change and its refusal can be seen in the
    // unchanged status.
    panelDb.execute(QStringLiteral("INSERT INTO VLM_SURVEY_STATUS (survey_name, panel_id, invite_status) VALUES "
                                   "('Refused', 1, 0)"));
    // May read, add and delete, and update the respondent table, but not the status table.
    const QString limited = makeUser(QStringLiteral("limited-pw"),
        { QStringLiteral("Select_priv"), QStringLiteral("Insert_priv"), QStringLiteral("Delete_priv") },
        { { QStringLiteral("Refused_RSP"), QStringLiteral("Update") } });
    ScriptedPrompter prompter;
    ScriptedLogin login(std::nullopt);
    PanelConnection panel(prompter, login.ask());
    // The login itself succeeds; only the later update on the status table lacks its privilege.
    ASSERT_TRUE(panel.OpenConnection(QLatin1String("Sales|") + limited + QLatin1String("|limited-pw")));
    EXPECT_FALSE(panel.UpdateSurveyStatus(hexIds({ 1 }), QStringLiteral("Refused"), 3, 1700000000, nullptr));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, "Database Error");
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error updating survey status."));
    EXPECT_EQ(login.calls, 0); // a refusal is not a lost connection: no new login
    // The status is still 0: the refused change left the row as it was.
    EXPECT_EQ(rowsOf(panelDb, QStringLiteral("SELECT invite_status FROM VLM_SURVEY_STATUS")),
        (QList<QStringList> { { "0" } }));
}

// ---- The survey table manager -------------------------------------------------------------------

using SurveyManager = PanelDb;

TEST_F(SurveyManager, TheGridMarksMissingTablesAndDroppingRemovesTheSurvey)
{
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    // Inserted out of alphabetical order, while the grid is expected to list the surveys sorted.
    for (const char* survey : { "Gamma", "Alpha", "Beta", "Delta" })
        panelDb.execute(QStringLiteral("INSERT INTO SURVEY_TABLE_MANAGER (survey_name, num_fields, next_sequence) "
                                       "VALUES (?, 3, 1)"),
            { QLatin1String(survey) });
    makeSurvey(QStringLiteral("Alpha"));
    // Has its data and respondent tables but no data dictionary, the case between complete and
    // missing.
    makeSurvey(QStringLiteral("Gamma"), true, false);
    // The server tells letter case apart: the tables of "delta" are not those of "Delta".
    makeSurvey(QStringLiteral("delta"));
    for (const char* survey : { "Alpha", "Gamma" })
        panelDb.execute(
            QStringLiteral("INSERT INTO VLM_SURVEY_STATUS (survey_name, panel_id, invite_status) VALUES (?, 1, 1)"),
            { QLatin1String(survey) });

    GridStore grid;
    grid.resize(1, 7);
    ASSERT_TRUE(panel.FillManagerTable(grid));
    // The heading and four surveys.
    ASSERT_EQ(grid.rows(), 5);
    // A cell without a format, or with one that sets no text colour, counts as not coloured.
    const auto red = [&](int row, int col) {
        const GridCellFormat* format = grid.format(row, col);
        return format && format->isSet(GridCellFormat::ForeColor) && format->foreColor == 255;
    };
    struct Row {
        QString survey, dictionary;
        bool red;
    };
    // The first column tells whether the dictionary exists. A missing dictionary alone does not
    // colour the row, as Gamma shows; Beta and Delta have none of their tables and are coloured.
    const QList<Row> expected = { { "Alpha", "True", false }, { "Beta", "False", true }, { "Delta", "False", true },
        { "Gamma", "False", false } };
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected.at(i).survey.toStdString());
        EXPECT_EQ(grid.text(i + 1, 1), expected.at(i).survey);
        // The manager's columns in its order: survey_name, date_created, num_fields, ...
        EXPECT_EQ(grid.text(i + 1, 3), "3");
        EXPECT_EQ(grid.text(i + 1, 0), expected.at(i).dictionary);
        // Checked in every column, because the whole row is coloured and not just the name.
        for (int col = 0; col < grid.cols(); ++col)
            EXPECT_EQ(red(i + 1, col), expected.at(i).red) << col;
    }

    // Dropping a survey: its three tables, its manager entry and its status rows.
    EXPECT_TRUE(panel.DropFromManagerTable(QStringLiteral("Alpha")));
    for (const char* table : { "Alpha", "Alpha_RSP", "Alpha_DD" })
        EXPECT_FALSE(panel.DoesTableExist(QLatin1String(table))) << table;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SURVEY_TABLE_MANAGER WHERE survey_name = 'Alpha'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_SURVEY_STATUS WHERE survey_name = 'Alpha'")), 0);
    EXPECT_TRUE(prompter.messages().isEmpty());

    // A name that breaks the naming rules: refused before any statement.
    const qlonglong before = sessionStatus(*panel.GetConnection(), "Questions");
    // The name would go into the text of a statement, since a table name cannot be bound as a
    // value; that is why it is checked before anything is sent.
    EXPECT_FALSE(panel.DropFromManagerTable(QStringLiteral("Gamma; DROP TABLE VLM_SURVEY_STATUS")));
    EXPECT_EQ(sessionStatus(*panel.GetConnection(), "Questions") - before, 1); // the reading itself
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error deleting the table: Gamma; DROP TABLE"));
    prompter.clear();

    // A manager entry that cannot be removed: the tables are dropped, the status rows stay.
    panelDb.execute(QStringLiteral("DROP TABLE SURVEY_TABLE_MANAGER"));
    // The tables go first, then the manager entry, and the status rows last. A failure at the
    // entry therefore leaves the tables dropped and the status rows untouched.
    EXPECT_FALSE(panel.DropFromManagerTable(QStringLiteral("Gamma")));
    EXPECT_FALSE(panel.DoesTableExist(QStringLiteral("Gamma")));
    EXPECT_FALSE(panel.DoesTableExist(QStringLiteral("Gamma_RSP")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_SURVEY_STATUS WHERE survey_name = 'Gamma'")), 1);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith(
        "Error removing the entry: Gamma from the Survey Table Manager.\r\nVerify that you have permission to "
        "delete rows."));
    prompter.clear();
    // Without the manager the grid cannot be filled.
    EXPECT_FALSE(panel.FillManagerTable(grid));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error opening the administration table."));
}

// A new database made by the shipped script alone: every command of Panel Administration and
// Database Administration, and the survey's tables made over ODBC on the panel's connection as the
// invitation window and the data dictionary command make them, without a message but their own.
TEST_F(SurveyManager, TheShippedScriptMakesEveryTableThePanelCommandsUse)
{
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    PanelConnection panel(prompter);
    open(panel);
    EXPECT_TRUE(panel.OfferManagerTable()); // there: nothing asked

    Questionnaire questionnaire(ModelTest::testServices());
    questionnaire.Properties()->setTableName(QStringLiteral("Autumn"));
    SQLDataConnection store(prompter);
    // The survey's tables are made on the panel's own connection, so no second login is needed and
    // both stores see the same database.
    store.SetConnection(panel.GetConnection(), panel.GetDriverType());
    ASSERT_TRUE(db_CreateTablesWithConnection(prompter, questionnaire, store));
    // The only message expected in the whole test is the confirmation of this command; it is
    // cleared so that the last check can ask for none.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, "Data Tables Created");
    prompter.clear();

    EXPECT_TRUE(panel.AddCustomField(QStringLiteral("Region"), QStringLiteral("North|South")));
    EXPECT_TRUE(panel.UpdateCustomField(QStringLiteral("Region"), QStringLiteral("North|South|East")));
    EXPECT_TRUE(panel.AddCustomField(QStringLiteral("Town"), QString()));
    const CoreCollection data = customData({ { "Region", "East" } });
    const int32_t ann = panel.AddPanelistInfo("ann@example.com", "Ann", "Lee", "555", &data);
    const int32_t bo = panel.AddPanelistInfo("bo@example.com", "Bo", "", "", nullptr);
    ASSERT_NE(ann, 0);
    ASSERT_NE(bo, 0);
    EXPECT_EQ(panel.CustomFields()->Count(), 2);
    GridStore custom;
    panel.FillCustomGrid(custom);
    // The heading and the fields Region and Town.
    EXPECT_EQ(custom.rows(), 3);
    GridStore panelists;
    panelists.resize(1, 1);
    // Lays out the columns before the panelists are loaded into them. The custom fields must
    // already exist, since they become columns as well.
    panel.SetColHeadings(panelists, false, false);
    panel.LoadAll(panelists, true, false);
    EXPECT_EQ(panelists.rows(), 3);
    EXPECT_TRUE(panel.ValidateForMailing(hex(ann)));

    // The first call adds both panelists with status 0, and the second changes one of them to 1.
    // That leaves exactly one for the reminder list below.
    EXPECT_TRUE(panel.UpdateSurveyStatus(hexIds({ ann, bo }), QStringLiteral("Autumn"), 0, 1700000000, nullptr));
    EXPECT_TRUE(panel.UpdateSurveyStatus(hexIds({ ann }), QStringLiteral("Autumn"), 1, 1700000100, nullptr));
    EXPECT_EQ(panel.ReminderPanelists(QStringLiteral("Autumn"), 1)->Count(), 1);
    GridStore manager;
    manager.resize(1, 1);
    ASSERT_TRUE(panel.FillManagerTable(manager));
    ASSERT_EQ(manager.rows(), 2);
    EXPECT_EQ(manager.text(1, 0), "True");
    EXPECT_EQ(manager.text(1, 1), "Autumn");
    // The questionnaire was given a table name but no questions, so no fields are counted.
    EXPECT_EQ(manager.text(1, 3), "0"); // num_fields

    // First marked as deleted, then removed for good: the second step has to find a panelist who
    // already carries the mark.
    panel.DeletePanelists(hexIds({ bo }));
    panel.RemovePanelists(hexIds({ bo }));
    panel.RemoveCustomField(QStringLiteral("Town"));
    EXPECT_TRUE(panel.DropFromManagerTable(QStringLiteral("Autumn")));
    // The entry went with the tables just before. Removing it again finds nothing and still counts
    // as a success.
    EXPECT_TRUE(panel.RemoveSurveyEntry(QStringLiteral("Autumn")));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().value(0).text.toStdString();
    // Only the first panelist is left.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SURVEY_TABLE_MANAGER")), 0);
    EXPECT_FALSE(panel.DoesTableExist(QStringLiteral("Autumn")));
}

// Without the survey table manager: its creation is offered; declined, nothing is made (the
// survey's tables neither); a creation the server refuses is told and leaves no table.
TEST_F(SurveyManager, AMissingManagerIsOfferedAndNoCreationIsLeftHalfMade)
{
    panelDb.execute(QStringLiteral("DROP TABLE SURVEY_TABLE_MANAGER"));
    // Lists what the commands of this test could have made. The panel's own tables begin with VLM
    // and are left out, so an empty list means that nothing was created; sorting makes the order
    // comparable.
    const auto tables = [this] {
        QStringList names;
        for (const QStringList& row : rowsOf(panelDb,
                 QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                "AND TABLE_NAME NOT LIKE 'VLM%' AND TABLE_NAME NOT LIKE 'ac%'")))
            names << row.at(0);
        names.sort();
        return names;
    };
    ScriptedPrompter prompter;
    PanelConnection panel(prompter);
    open(panel);
    Questionnaire questionnaire(ModelTest::testServices());
    questionnaire.Properties()->setTableName(QStringLiteral("Spring"));
    SQLDataConnection store(prompter);
    store.SetConnection(panel.GetConnection(), panel.GetDriverType());

    // Declined: the survey's tables are not made either.
    prompter.queueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(db_CreateTablesWithConnection(prompter, questionnaire, store));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, "Database Admin");
    EXPECT_EQ(prompter.messages().at(0).text, "Missing one or more admin tables.\r\nDo you wish to have them created?");
    // The refusal covers everything: no manager and none of the survey's tables.
    EXPECT_EQ(tables(), QStringList());
    prompter.clear();
    prompter.queueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(panel.OfferManagerTable());
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(tables(), QStringList());

    // A user who may not create tables: the refusal is told, and nothing is made.
    const QString limited = makeUser(QStringLiteral("limited-pw"),
        { QStringLiteral("Select_priv"), QStringLiteral("Insert_priv"), QStringLiteral("Delete_priv") });
    // A second store with a login of its own that lacks the right to create tables; the first
    // store keeps its full rights for the steps after it.
    PanelConnection reader(prompter);
    {
        ASSERT_TRUE(reader.OpenConnection(QLatin1String("Sales|") + limited + QLatin1String("|limited-pw")));
    }
    prompter.clear();
    prompter.queueAnswer(PromptAnswer::Ok);
    EXPECT_FALSE(reader.OfferManagerTable());
    // The question comes first and the refusal second, which is why the error is read at index 1.
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages().at(1).title, "Database Error");
    EXPECT_TRUE(prompter.messages().at(1).text.startsWith("Error creating the admin tables.\r\nCREATE TABLE"));
    EXPECT_EQ(tables(), QStringList());

    // Accepted: the manager first, then the survey's three tables and its row.
    prompter.clear();
    prompter.queueAnswer(PromptAnswer::Ok);
    // The same call that was declined at the start now succeeds with the same questionnaire and
    // store, so the earlier refusal left nothing behind in them.
    EXPECT_TRUE(db_CreateTablesWithConnection(prompter, questionnaire, store));
    EXPECT_EQ(tables(), QStringList({ "SURVEY_TABLE_MANAGER", "Spring", "Spring_DD", "Spring_RSP" }));
    EXPECT_EQ(rowsOf(panelDb, QStringLiteral("SELECT survey_name, next_sequence, status FROM SURVEY_TABLE_MANAGER")),
        (QList<QStringList> { { "Spring", "1", "OPEN" } }));

    // A manager that refuses the survey's row (here: without the column status) after its data
    // table was made: the data table is taken back.
    panelDb.execute(QStringLiteral("DROP TABLE Spring, Spring_RSP, Spring_DD"));
    // The survey's row goes too, so that the command starts from a manager without this survey.
    panelDb.execute(QStringLiteral("DELETE FROM SURVEY_TABLE_MANAGER"));
    panelDb.execute(QStringLiteral("ALTER TABLE SURVEY_TABLE_MANAGER DROP COLUMN status"));
    prompter.clear();
    // The manager table exists, so nothing is asked this time and no answer is queued. The failure
    // comes later, when the survey's row is written.
    EXPECT_FALSE(db_CreateTablesWithConnection(prompter, questionnaire, store));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith("Error creating the data table."));
    // Only the manager is left: neither the data table already made nor a later table of the
    // survey remains.
    EXPECT_EQ(tables(), QStringList({ "SURVEY_TABLE_MANAGER" }));
}

// 27 characters and "_DD" make at most 30. The cases are a short name, one of exactly 27
// characters that stays whole, and one of 30 that loses its last three.
TEST(PanelNames, TheDataDictionaryIsNamedFromTheFirst27Characters)
{
    const struct {
        QString survey, dictionary;
    } cases[] = {
        { "Short", "Short_DD" },
        { "A23456789012345678901234567", "A23456789012345678901234567_DD" },
        { "A23456789012345678901234567890", "A23456789012345678901234567_DD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanelConnection::QuestionTableName(c.survey), c.dictionary) << c.survey.toStdString();
}

} // namespace
