// Sending, previewing and withdrawing a scanner survey on a real MariaDB server, as the designer's
// tools run it: the messages the user sees and the rows of the panel table, the document table
// and the survey table manager after each step.
#include "handheld/tests/ScannerTestSupport.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "datastores/DeepSqlConnection.h"
#include "handheld/ACConfigParams.h"
#include "handheld/ListBuilderItem.h"
#include "handheld/ScannerPublishing.h"
#include "handhelddialogs/RUVScannerDialog.h"
#include "handhelddialogs/ScannerTransfer.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppProgress.h"
#include "textlib/VlmTable.h"
#include "websettings/WebProperties.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QXmlStreamReader>

using MariaDbTest::rowsOf;

namespace {

// The private server's fixture, run inside the scanner fixture.
struct Server : MariaDbTest::MariaDbFixture {
    using MariaDbFixture::admin;
    using MariaDbFixture::database;
    using MariaDbFixture::descriptor;
    using MariaDbFixture::password;
    using MariaDbFixture::SetUp;
    using MariaDbFixture::TearDown;
    using MariaDbFixture::user;
    // GoogleTest leaves TestBody() pure virtual; the empty body lets this fixture be made as a
    // plain member of another one.
    void TestBody() override { }
};

// A valid panelist id from eight digits.
QString panelist(const char* eight)
{
    const QString first = QLatin1String(eight);
    // The check digit is worked out from the eight digits and put after them, so the ids keep the
    // order of their first eight digits.
    return first + QString::number(PanelistCheckDigit(first));
}

// The five ids rise from kP1 to kP5. The expected row lists below count on that, because
// panelRows() sorts by panelist id within a survey.
const QString kP1 = panelist("10000001");
const QString kP2 = panelist("10000002");
const QString kP3 = panelist("10000003");
const QString kP4 = panelist("10000004");
const QString kP5 = panelist("10000005");

// Joins two fixtures: it inherits the scanner one, which gives the prompts, the progress windows
// and the file paths, and holds the server one as a member. The connection db looks at the tables
// from outside, apart from the connections the tested code opens itself.
class ScannerDeployment : public ScannerTest::ScannerFixture {
protected:
    void SetUp() override
    {
        ScannerTest::ScannerFixture::SetUp();
        // GoogleTest runs the set-up of the outer fixture only, so the member's set-up and
        // tear-down are called by hand.
        server.SetUp();
        // Both checks look at the running test as a whole, so they cover a skip or failure from
        // either set-up.
        if (IsSkipped() || HasFatalFailure())
            return;
        db.openDataSource(QStringLiteral("Sales"), Server::user(), Server::password(), DbKind::MySql);
        adminTables(Server::descriptor());
        // No grant: the test user may not give rights to others.
        appProperties().SetValue(QStringLiteral("Enterprise"), QStringLiteral("Grant"), QString());
        // Five active surveys for a panelist are more than most steps need; tests of the limit
        // write the file again with a lower figure.
        limits(QStringLiteral("5"));
        q = survey(QStringLiteral("English"), QStringLiteral("Cafe"));
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp(): the survey and the connection are let go before
        // the server fixture is taken down.
        q.reset();
        db.close();
        server.TearDown();
        ScannerTest::ScannerFixture::TearDown();
    }

    // The three administration tables, made as the administration makes them.
    void adminTables(const QString& descriptor)
    {
        DeepSqlConnection store(prompts());
        ASSERT_TRUE(store.OpenConnection(descriptor));
        // The answer must be queued before the check, which asks whether missing tables are to be
        // made.
        prompts().queueAnswer(PromptAnswer::Ok);
        ASSERT_TRUE(store.AC_CheckAdminTables());
        store.CloseConnection();
        // Without this the offer would turn up among the messages of the next run().
        prompts().clear();
    }

    // The limits file: every limit of the e-survey generous, "NumSurveys" as given.
    void limits(const QString& numSurveys)
    {
        ACConfigParams params;
        for (const QString& name : ACConfigParams::LimitNames())
            params.Parameters.Add(QLatin1String("Esurv") + name, QStringLiteral("500"));
        // Set after the loop, so that the given figure stands and not the general 500.
        params.Parameters.setItem(QStringLiteral("EsurvNumSurveys"), numSurveys);
        ASSERT_TRUE(params.XmlSave(path(QStringLiteral("limits.xml"))));
        // The tested code finds the limits through this setting, so a new call takes effect for
        // the next run().
        AppCon_SetVal(QStringLiteral("AC Configurable Parameters File"), path(QStringLiteral("limits.xml")));
    }

    std::shared_ptr<Questionnaire> survey(const QString& language, const QString& text, const QString& id = "123456")
    {
        // The question text is escaped before it goes into the XML, so a "<" or "&" in it can't
        // break the document, and the whole is turned into the UTF-8 that the XML declaration
        // names.
        auto made = loaded(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Questionnaire version=\"6\">"
                                          "<Question name=\"Q1\" type=\"single\">%1<ChoiceList>"
                                          "<Choice value=\"1\">Sí</Choice><Choice value=\"2\">Año</Choice>"
                                          "<Choice value=\"3\">€</Choice></ChoiceList></Question></Questionnaire>")
                               .arg(text.toHtmlEscaped())
                               .toUtf8());
        made->setScannerProperties(settings());
        // A reference, so the values below go into the survey's own properties. They have to be
        // set on it first, in the line above.
        ACScannerProperties& s = *made->ScannerProperties();
        s.SurveyID = id;
        s.SurveyType = 1;
        s.SurveyLang = language;
        s.Title = QStringLiteral("Desayuno");
        // With type 1 the panelists come from the file named next; with type 0, as a case below
        // shows, one row for "all" is written instead.
        s.PanelType = 1;
        s.PanelistFile = path(QStringLiteral("panel.txt"));
        // For id 123456 the table is T123456, and its companions are T123456_RSP and T123456_XML;
        // the tests look for these names.
        made->Properties()->setTableName(QLatin1String("T") + id);
        return made;
    }

    // The panel list file: the ids, with blank lines around them when asked.
    void panel(const QStringList& ids, bool blankLines = false)
    {
        // With blank lines, one id gives an empty line, "id,panelist" and another empty line;
        // without them, just the one line.
        QByteArray bytes = blankLines ? "\r\n" : "";
        for (const QString& id : ids)
            bytes += id.toLatin1() + ",panelist\r\n" + (blankLines ? "\r\n" : "");
        // This is the path survey() puts in PanelistFile, so each survey made there reads the list
        // written last.
        TestEnv::writeBytes(path(QStringLiteral("panel.txt")), bytes);
    }

    // Runs the designer's procedure, logging in as given (empty: Cancel); what the user was told,
    // each as "icon | title | text" (titles of the program as "*"), then what was opened.
    QStringList run(const QString& action, Questionnaire* on = nullptr, bool login = true, const QString& schema = {})
    {
        // Stands in for what the designer's window supplies: a login that gives a descriptor, with
        // "|schema" after it when a schema is asked for, and an options call that is only noted
        // down in opened.
        ScannerTransferServices services {
            .login =
                [login, schema] {
                    return !login          ? QString()
                        : schema.isEmpty() ? Server::descriptor()
                                           : Server::descriptor() + u'|' + schema;
                },
            .options = [this](int tab) { opened.append(QStringLiteral("options %1").arg(tab)); },
            .dialogOwner = {},
            .sqlAsk = {},
        };
        // The settings dialog, when it opens, is noted with its tab and closed.
        QTimer watch;
        // The settings dialog would hold up the transfer until someone closed it, so a timer that
        // fires at each turn of the event loop watches for it.
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<RUVScannerDialog*>(QApplication::activeModalWidget())) {
                opened.append(QStringLiteral("settings %1").arg(dialog->tabs().currentIndex()));
                dialog->reject();
            }
        });
        watch.start(0);
        AC_TransferToScanner(prompts(), on ? *on : *q, action, services);
        watch.stop();
        QStringList texts;
        // Warnings and notices come first, in the order they were shown, then the titles of text
        // windows, then the dialogs opened. The order between these three groups says nothing
        // about time.
        for (const PromptMessage& m : prompts().messages()) {
            const QString title = m.title == appEnv().productNameLong() ? QStringLiteral("*") : m.title;
            texts.append(QString::number(int(m.icon)) + QLatin1String(" | ") + title + QLatin1String(" | ") + m.text);
        }
        for (const PromptText& t : prompts().texts())
            texts.append(QLatin1String("text | ") + t.title);
        // Both the prompts and the opened list are emptied here, so each run() reports its own
        // doings only.
        prompts().clear();
        texts += std::exchange(opened, {});
        return texts;
    }

    // The panel table as "panelist survey lang status type" lines, and the document table's ids.
    QStringList panelRows()
    {
        // The query's ORDER BY fixes the order of the lines, since the tests compare whole lists
        // and not sets.
        QStringList lines;
        for (const QStringList& row : rowsOf(db,
                 QStringLiteral("SELECT panelist_id, survey_id, lang_id, del_status, survey_type FROM ac_panelist_info "
                                "ORDER BY survey_id, panelist_id, del_status")))
            lines.append(row.join(u' '));
        return lines;
    }
    // The columns count from 0, so the survey document is at index 2 and the deletion document at
    // index 3.
    QList<QStringList> xmlRows(const QString& id)
    {
        return rowsOf(db,
            QStringLiteral("SELECT survey_id, lang_id, survey_xml, deletion_xml FROM ac_xml WHERE survey_id = ?"),
            { id });
    }
    QStringList tables()
    {
        QStringList names;
        for (const QStringList& row : rowsOf(db, QStringLiteral("SHOW TABLES")))
            names.append(row.at(0));
        names.sort();
        return names;
    }

    Server server;
    DbConnection db;
    std::shared_ptr<Questionnaire> q;
    // Filled by the options callback and the dialog watcher during run(), which empties it again.
    QStringList opened;
};

// These beginnings have the form run() builds: icon number, title, text. A notice titled with the
// product name has "*" there, so the expected texts don't depend on that name.
const QString kWarn = QString::number(int(PromptIcon::Warning)) + QLatin1String(" | Transfer Failed | ");
const QString kDone = QString::number(int(PromptIcon::None)) + QLatin1String(" | * | ");
const QString kTransferred = kDone + QLatin1String("Survey Successfully Transferred");
const QString kDeleted = kDone + QLatin1String("Survey Successfully Deleted");
const QString kActive = kDone + QLatin1String("Survey is currently active, Do you wish to Delete?");
const QString kMismatch = kWarn
    + QLatin1String("Panel Lists does not match currently deployed survey.\r\nIf this is a new survey, please generate "
                    "a new survey id");
const QString kSetDeleted = kWarn + QLatin1String("Survey has already been deployed and set to deleted");

} // namespace

TEST_F(ScannerDeployment, SendPreviewAndDeleteKeepThePanelTablesInStep)
{
    // Two surveys, A and B; the rows as "panelist survey language status type".
    auto b = survey(QStringLiteral("English"), QStringLiteral("Cafe"), QStringLiteral("654321"));
    // The helpers write a row as panelRows() gives it, with the language "en" and the survey type
    // 1 that survey() sets.
    const auto a = [](const QString& id, const char* status) { return id + " 123456 en " + status + " 1"; };
    const auto inB = [](const QString& id, const char* status) { return id + " 654321 en " + status + " 1"; };
    // clang-format off
    const struct Step {
        const char* name;
        // Chooses survey B, 654321, over survey A, 123456.
        bool onB;
        QString action;
        // Written to the panel file before the step. The first step lists kP3 first on purpose:
        // the order of the file must not matter for the rows.
        QStringList list;
        // Empty when the step is expected to ask nothing; then no answer is queued.
        std::optional<PromptAnswer> answer;
        QStringList told;
        // The whole panel table after the step, both surveys included. The last figure but one is
        // the status: 0 after a Send, 2 after a Preview, 1 once withdrawn.
        QStringList rows;
    } steps[] = {
        { "a first Send to a list with blank lines", false, "Send", { kP3, kP1, kP2 }, {},
          { kTransferred },
          { a(kP1, "0"), a(kP2, "0"), a(kP3, "0") } },
        { "Send again to the same list, answered No", false, "Send", { kP1, kP2, kP3 }, PromptAnswer::No,
          { kActive },
          { a(kP1, "0"), a(kP2, "0"), a(kP3, "0") } },
        { "a list holding one of the deployed panelists", false, "Send", { kP1, kP4 }, {},
          { kMismatch },
          { a(kP1, "0"), a(kP2, "0"), a(kP3, "0") } },
        { "a preview to new panelists", false, "Preview", { kP4, kP5 }, {},
          { kTransferred },
          { a(kP1, "0"), a(kP2, "0"), a(kP3, "0"), a(kP4, "2"), a(kP5, "2") } },
        { "a list holding none of them: the tables are taken as made, the previews go", false, "Send", { kP4 }, {},
          { kTransferred },
          { a(kP1, "0"), a(kP2, "0"), a(kP3, "0"), a(kP4, "0") } },
        { "another survey to a panelist who has one", true, "Send", { kP4 }, {},
          { kTransferred },
          { a(kP1, "0"), a(kP2, "0"), a(kP3, "0"), a(kP4, "0"), inB(kP4, "0") } },
        { "Send again, answered Yes", true, "Send", { kP4 }, PromptAnswer::Yes,
          { kActive, kDeleted },
          { a(kP1, "0"), a(kP2, "0"), a(kP3, "0"), a(kP4, "0"), inB(kP4, "1") } },
        { "Delete", false, "Delete", { kP1, kP2, kP3, kP4 }, {},
          { kDeleted },
          { a(kP1, "1"), a(kP2, "1"), a(kP3, "1"), a(kP4, "1"), inB(kP4, "1") } },
        { "Send of a withdrawn survey", false, "Send", { kP5 }, {},
          { kSetDeleted },
          { a(kP1, "1"), a(kP2, "1"), a(kP3, "1"), a(kP4, "1"), inB(kP4, "1") } },
        { "Preview of a withdrawn survey", true, "Preview", { kP5 }, {},
          { kSetDeleted },
          { a(kP1, "1"), a(kP2, "1"), a(kP3, "1"), a(kP4, "1"), inB(kP4, "1") } },
    };
    // clang-format on
    for (const Step& step : steps) {
        // Each step starts from the rows the one before left, so the order can't be changed. The
        // list of kP1 and kP4 is refused because kP1 is one of the three deployed; the list of kP4
        // alone holds none of them and goes through, and the preview rows of kP4 and kP5 give way
        // to one active row for kP4.
        SCOPED_TRACE(step.name);
        Questionnaire& on = step.onB ? *b : *q;
        const QString id = on.ScannerProperties()->SurveyID;
        panel(step.list, true);
        if (step.answer)
            prompts().queueAnswer(*step.answer);
        // Each deployment writes the title it finds, so a rewrite of the document row shows.
        on.ScannerProperties()->Title = QString::fromUtf8(step.name);
        // Kept so that a step that writes nothing can be held against the exact row from before
        // it.
        const QList<QStringList> before = xmlRows(id);
        EXPECT_EQ(run(step.action, &on), step.told);
        EXPECT_EQ(panelRows(), step.rows);
        const QList<QStringList> after = xmlRows(id);
        // One document row for each survey, whatever the step: a later deployment replaces the row
        // of an earlier one and adds no second. The lines below read row 0 and need this to hold.
        ASSERT_EQ(after.size(), 1);
        const bool rewritten = after.at(0).at(2).contains(QString::fromUtf8(step.name));
        // The last message decides. The question about an active survey alone, answered No, wrote
        // nothing; followed by the notice of deletion it did.
        const bool written = step.told.endsWith(kTransferred) || step.told.endsWith(kDeleted);
        // A Send that ends in a withdrawal still writes the document with the new title, while a
        // plain Delete leaves the old survey document in place.
        EXPECT_EQ(rewritten, written && step.action != "Delete") << after.at(0).at(2).toStdString();
        // Compares all four columns, so a change to the deletion document would show as well.
        if (!written) {
            EXPECT_EQ(after, before);
        }
        const QString table = QLatin1String("T") + id;
        // The response tables are there from the survey's first Send and stay through its
        // withdrawal.
        for (const QString& name : { table, table + "_RSP", table + "_XML" })
            EXPECT_TRUE(tables().contains(name)) << name.toStdString();
        // Sending again must not enter the same survey in the manager twice.
        EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM SURVEY_TABLE_MANAGER WHERE survey_name = ?", { table }),
            (QList<QStringList> { { "1" } }));
    }
}

TEST_F(ScannerDeployment, AStopTellsWhyAndWritesNothing)
{
    // Each id in the message is followed by a comma and a space, the last one too. kP2 has no
    // other survey, so only kP1 is named.
    const QString over = kWarn
        + "The following panelists exceed the allowable number of active surveys as specificed by configurable "
          "parameters.\r\n"
        + kP1 + ", ";
    // Two active rows of other surveys for kP1: with the limit at 2 it has no room left, and a
    // Send of a third survey is refused.
    const QString twoActive = "INSERT INTO ac_panelist_info VALUES ('" + kP1 + "', '111111', 'en', 0, 1), ('" + kP1
        + "', '222222', 'en', 0, 1)";
    const QStringList others = { kP1 + " 111111 en 0 1", kP1 + " 222222 en 0 1" };
    // clang-format off
    const struct Case {
        const char* name;
        // Runs after the survey and the limits have been set afresh, so what it changes holds for
        // its own case.
        std::function<void()> prepare;
        QString action;
        bool login;
        QStringList told; // an entry ending in "…" is compared as the beginning of what was told
        // The rows expected when the panel table still exists; for the case that drops the table
        // they are not compared.
        QStringList rows;
        bool documents; // the survey's document row was written
        bool responseTables; // the survey's response tables were made
    } cases[] = {
        { "a panelist with as many active surveys as allowed", [&] { limits("2"); db.execute(twoActive); panel({ kP1, kP2 }); },
          "Send", true, { over }, others, false, false },
        { "a preview is not held to that limit, and makes no tables", [&] { limits("2"); db.execute(twoActive); panel({ kP1, kP2 }); },
          "Preview", true, { kTransferred },
          { kP1 + " 111111 en 0 1", kP1 + " 123456 en 2 1", kP2 + " 123456 en 2 1", kP1 + " 222222 en 0 1" }, true, false },
        { "panel type 0", [&] { q->ScannerProperties()->PanelType = 0; },
          "Send", true, { kTransferred }, { "all 123456 en 0 1" }, true, true },
        { "a panelist file of blank lines", [&] { panel({}, true); TestEnv::writeBytes(path("panel.txt"), "\r\n\r\n"); },
          "Send", true, { kWarn + "No Panelists Selected", "settings 2" }, {}, false, false },
        { "a panelist file that fails its check", [&] { TestEnv::writeBytes(path("panel.txt"), "12345678,panelist\r\n"); },
          "Send", true, { "…", "settings 0" }, {}, false, false },
        { "a survey beyond its limits", [&] { panel({ kP1 }); q->ScannerProperties()->Title = QString(600, u'x'); },
          "Send", true, { "text | Survey Contains Errors" }, {}, false, false },
        { "a cancelled login", [&] { panel({ kP1 }); },
          "Preview", false, {}, {}, false, false },
        { "no panel table", [&] { panel({ kP1 }); db.execute("DROP TABLE ac_panelist_info"); },
          "Send", true,
          { QString::number(int(PromptIcon::Critical)) + " | Missing Table | The Vudozera panelist info table does not "
            "exist please ensure the database has been properly setup." }, {}, false, false },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new survey and the usual limit for each case, because a case may have changed the
        // title, the panel type or the allowed number.
        q = survey(QStringLiteral("English"), QStringLiteral("Cafe"));
        limits(QStringLiteral("5"));
        c.prepare();
        const QStringList told = run(c.action, nullptr, c.login);
        // The counts must agree before the entries are compared by index.
        ASSERT_EQ(told.size(), c.told.size()) << told.join(u'\n').toStdString();
        for (int n = 0; n < told.size(); ++n) {
            // The mark at the end is cut off before the comparison. An entry that is the mark
            // alone leaves an empty text, which any message begins with, so just the presence of a
            // message is checked.
            if (c.told.at(n).endsWith(u'…'))
                EXPECT_TRUE(told.at(n).startsWith(c.told.at(n).chopped(1))) << told.at(n).toStdString();
            else
                EXPECT_EQ(told.at(n), c.told.at(n));
        }
        // After the case that drops the panel table there are no rows to read. The table is made
        // again here, since the clean-up below deletes from it.
        if (!tables().contains("ac_panelist_info"))
            adminTables(Server::descriptor());
        else
            EXPECT_EQ(panelRows(), c.rows);
        EXPECT_EQ(xmlRows(QStringLiteral("123456")).size(), c.documents ? 1 : 0);
        EXPECT_EQ(tables().contains("T123456"), c.responseTables);
        // The manager's entry and the response tables go together: a Send that goes through makes
        // both, a preview or a stop makes neither.
        EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM SURVEY_TABLE_MANAGER").at(0).at(0), c.responseTables ? "1" : "0");
        // The next case starts with empty tables.
        db.execute("DELETE FROM ac_panelist_info");
        db.execute("DELETE FROM ac_xml");
        // The manager's entry is removed along with the tables dropped below, so the next case
        // finds no trace of the survey. Many cases made no such tables, hence IF EXISTS.
        db.execute("DELETE FROM SURVEY_TABLE_MANAGER");
        for (const char* table : { "T123456", "T123456_RSP", "T123456_XML" })
            db.execute(QLatin1String("DROP TABLE IF EXISTS ") + table);
    }
}

// Spanish text, backslashes and apostrophes reach the panel database as written: the command-line
// client reads back the document the designer's XML view shows.
TEST_F(ScannerDeployment, TextsArriveIntact)
{
    const QString client = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
    if (client.isEmpty())
        GTEST_SKIP() << "The mariadb command-line client is not installed (package mariadb-client).";
    q = survey(QStringLiteral("Spanish"), QString::fromUtf8("¿Cuántas veces compró café?"));
    // An apostrophe would end an SQL text and a backslash would start an escape in it, so a title
    // pasted into a statement unquoted would arrive changed or not at all.
    q->ScannerProperties()->Title = QStringLiteral("O'Neil's C:\\precios\\nuevo");
    panel({ kP1 });
    ASSERT_EQ(run(QStringLiteral("Send")), QStringList { kTransferred });

    QProcess mariadb;
    // The options make the output bare: no column names, a tab between the columns and, with
    // --raw, no escaping of line ends and backslashes inside the document. What comes out is "es",
    // a tab, the document and one line end.
    mariadb.start(client,
        { "--host=127.0.0.1", "--port=" + MariaDbTest::env("QUORVEX_MARIADB_PORT"), "--user=" + Server::user(),
            "--password=" + Server::password(), "--default-character-set=utf8mb4", "--batch", "--raw",
            "--skip-column-names", "--database=" + server.database,
            "--execute=SELECT lang_id, survey_xml FROM ac_xml WHERE survey_id = '123456'" });
    ASSERT_TRUE(mariadb.waitForFinished(60000));
    ASSERT_EQ(mariadb.exitCode(), 0) << mariadb.readAllStandardError().toStdString();
    QString out = QString::fromUtf8(mariadb.readAllStandardOutput());
    ASSERT_TRUE(out.startsWith("es\t")) << out.toStdString();
    // Takes off "es" and the tab, three characters, so that only the document is left.
    out = out.mid(3);
    out.chop(1); // the line end after the row

    // The same survey written to a file, as the other side of the comparison. Its line ends are
    // brought to a plain line feed, the form expected from the database.
    ASSERT_TRUE(AC_SaveXML(*q, path(QStringLiteral("view.xml"))));
    const QString shown = QString::fromUtf8(TestEnv::readBytes(path(QStringLiteral("view.xml"))))
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(out, shown);

    QXmlStreamReader reader(out);
    QStringList texts;
    // Collects the LTX texts in document order: title, question, then the three choices. The loop
    // also ends at a parse error, which is why the reader is asked about errors afterwards.
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("LTX"))
            texts << reader.readElementText();
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(texts,
        QStringList({ "O'Neil's C:\\precios\\nuevo", QString::fromUtf8("¿Cuántas veces compró café?"),
            QString::fromUtf8("Sí"), QString::fromUtf8("Año"), QString::fromUtf8("€") }));
}

// With a schema in the login, the administration tables of that schema are the ones used, the
// preview rows among them.
TEST_F(ScannerDeployment, TheSchemaOfTheLoginHoldsThePanelTables)
{
    const QString schema = server.database + QLatin1String("_ac");
    // Clears away what an interrupted earlier run may have left, as CREATE DATABASE would fail on
    // it.
    server.admin.execute(QLatin1String("DROP DATABASE IF EXISTS ") + schema);
    server.admin.execute(QLatin1String("CREATE DATABASE ") + schema);
    // Drops the second database on every way out of the test, a failed assertion included. It
    // holds a reference to the server's admin connection, which belongs to the fixture and
    // outlives the test body.
    struct DropSchema {
        DbConnection& admin;
        QString name;
        ~DropSchema() { admin.execute(QLatin1String("DROP DATABASE IF EXISTS ") + name); }
    } dropSchema { server.admin, schema };
    adminTables(Server::descriptor() + u'|' + schema);
    // The default database's panel table holds a preview row of the survey that must stay.
    db.execute("INSERT INTO ac_panelist_info VALUES ('" + kP5 + "', '123456', 'en', 2, 1)");

    panel({ kP1 });
    ASSERT_EQ(run(QStringLiteral("Preview"), nullptr, true, schema), QStringList { kTransferred });
    panel({ kP2 });
    ASSERT_EQ(run(QStringLiteral("Send"), nullptr, true, schema), QStringList { kTransferred });
    // The preview row of kP1 has gone and the active row of kP2 is the only one left, so both the
    // removal and the writing took place in the schema of the login.
    EXPECT_EQ(rowsOf(db, "SELECT panelist_id, del_status FROM " + schema + ".ac_panelist_info"),
        (QList<QStringList> { { kP2, "0" } }));
    EXPECT_EQ(rowsOf(db, "SELECT survey_id FROM " + schema + ".ac_xml"), (QList<QStringList> { { "123456" } }));
    // The Send clears the survey's preview rows, but not this one, which has the same survey id in
    // the default database. No document was written there either.
    EXPECT_EQ(panelRows(), QStringList { kP5 + " 123456 en 2 1" });
    EXPECT_TRUE(xmlRows(QStringLiteral("123456")).isEmpty());
}

// A write refused half-way leaves the panel rows and the document row as they were, and the same
// survey id goes through once the cause is gone.
TEST_F(ScannerDeployment, ARefusedRowUndoesTheWholeDeployment)
{
    // The preview comes first, so there is a row and a document that the failed Send could damage.
    panel({ kP4 });
    ASSERT_EQ(run(QStringLiteral("Preview")), QStringList { kTransferred });
    const QList<QStringList> previewDocuments = xmlRows(QStringLiteral("123456"));
    // The check refuses kP3 alone, the last of the list sent below, so kP1 and kP2 are acceptable
    // rows of the same deployment that must not stay.
    db.execute("ALTER TABLE ac_panelist_info ADD CONSTRAINT no_third CHECK (panelist_id <> '" + kP3 + "')");

    panel({ kP1, kP2, kP3 });
    // The new title would show in the document if its rewrite had outlived the failure.
    q->ScannerProperties()->Title = QStringLiteral("Sent");
    const QStringList told = run(QStringLiteral("Send"));
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    // Only the beginning is compared, as the rest of the message comes from the database.
    EXPECT_TRUE(told.at(0).startsWith(QString::number(int(PromptIcon::Critical)) + " | Database Error | "))
        << told.at(0).toStdString();
    EXPECT_EQ(panelRows(), QStringList { kP4 + " 123456 en 2 1" });
    // The document is still the one of the preview, all columns alike.
    EXPECT_EQ(xmlRows(QStringLiteral("123456")), previewDocuments);

    db.execute("ALTER TABLE ac_panelist_info DROP CONSTRAINT no_third");
    // Nothing but the constraint has changed: the same list and survey id now go through, and the
    // preview row of kP4 is cleared as well.
    EXPECT_EQ(run(QStringLiteral("Send")), QStringList { kTransferred });
    EXPECT_EQ(panelRows(), (QStringList { kP1 + " 123456 en 0 1", kP2 + " 123456 en 0 1", kP3 + " 123456 en 0 1" }));
    EXPECT_TRUE(xmlRows(QStringLiteral("123456")).at(0).at(2).contains("Sent"));
}

// A long panel list shows the progress window during the counts and the writes; Cancel there
// leaves nothing written.
TEST_F(ScannerDeployment, ALongListShowsProgressAndCancelUndoesIt)
{
    QStringList many;
    // Numbers from 20000000 to 20001099, each with its check digit, so the ids are all different
    // and rise in the order of the list.
    for (int n = 0; n < 1100; ++n)
        many << panelist(QByteArray::number(20000000 + n).constData());
    panel(many);
    EXPECT_EQ(run(QStringLiteral("Send")), QStringList { kTransferred });
    QStringList windows;
    // Openings that allow no cancelling are left out, so the messages checked below belong to
    // windows with a Cancel.
    for (const ScriptedProgress::Opening& opening : progress().openings())
        if (opening.allowCancel)
            windows << opening.message;
    EXPECT_TRUE(windows.contains("Checking the panelists' active surveys...")) << windows.join(u'\n').toStdString();
    EXPECT_TRUE(windows.contains("Writing the panel rows...")) << windows.join(u'\n').toStdString();
    // With the lowest and the highest status both 0, all 1100 rows are active.
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*), MIN(del_status), MAX(del_status) FROM ac_panelist_info"),
        (QList<QStringList> { { "1100", "0", "0" } }));

    // Cancel in the second of three chunks of rows: none of them stays.
    auto other = survey(QStringLiteral("English"), QStringLiteral("Cafe"), QStringLiteral("654321"));
    {
        // The store's methods are called directly here, with the ids in column 0 of the table, to
        // set the cancelling for them alone.
        VlmTable list;
        for (int n = 0; n < many.size(); ++n)
            list.SetCell(n, 0, many.at(n));
        DeepSqlConnection store(prompts());
        ASSERT_TRUE(store.OpenConnection(Server::descriptor()));
        progress().cancelAfter(2);
        AppProgress window(QStringLiteral("Quorvexer"), QStringLiteral("Writing"));
        // Adding, deleting and counting each report a cancel by returning false.
        EXPECT_FALSE(store.AC_AddPanelRecords(list, *other, 2, &window));
        EXPECT_FALSE(store.AC_DeletePanelRecords(list, *q, &window));
        EXPECT_FALSE(store.AC_CheckDeployedCount(list, 1, &window));
        // Turns the cancelling off again, or the Send at the end would be stopped too.
        progress().cancelAfter(-1);
    }
    // Still 1100 rows, all with status 0: no row of the other survey was added and none of the
    // first was withdrawn.
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*), MIN(del_status), MAX(del_status) FROM ac_panelist_info"),
        (QList<QStringList> { { "1100", "0", "0" } }));
    // A cancel is the user's own doing and brings no message.
    EXPECT_TRUE(prompts().messages().isEmpty());

    // Another survey to the same list with one active survey allowed: every panelist is named, in
    // the list's order.
    limits(QStringLiteral("1"));
    // The first Send gave each panelist one active survey, which now equals the limit, so the
    // whole list is refused and named.
    const QStringList told = run(QStringLiteral("Send"), other.get());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.at(0).endsWith("parameters.\r\n" + many.join(", ") + ", ")) << told.at(0).left(300).toStdString();
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM ac_panelist_info").at(0).at(0), "1100");
}
