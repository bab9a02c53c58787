// Sending, previewing and withdrawing a scanner survey on a real MariaDB server, as the designer's
// tools run it: the messages the user sees and the rows of the panel table, the document table
// and the survey table manager after each step.
#include "handheld/tests/ScannerTestSupport.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "datastores/DeepSqlConnection.h"
#include "handheld/ACConfigParams.h"
#include "handheld/ListBuilderItem.h"
#include "handhelddialogs/RUVScannerDialog.h"
#include "handhelddialogs/ScannerTransfer.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "websettings/WebProperties.h"

#include <QApplication>
#include <QProcess>
#include <QTabWidget>
#include <QTimer>

using MariaDbTest::rowsOf;

namespace {

// The private server's fixture, run inside the scanner fixture.
struct Server : MariaDbTest::MariaDbFixture {
    using MariaDbFixture::database;
    using MariaDbFixture::descriptor;
    using MariaDbFixture::password;
    using MariaDbFixture::SetUp;
    using MariaDbFixture::TearDown;
    using MariaDbFixture::user;
    void TestBody() override { }
};

// A valid panelist id from eight digits.
QString panelist(const char* eight)
{
    const QString first = QLatin1String(eight);
    return first + QString::number(PanelistCheckDigit(first));
}

const QString kP1 = panelist("10000001");
const QString kP2 = panelist("10000002");
const QString kP3 = panelist("10000003");
const QString kP4 = panelist("10000004");
const QString kP5 = panelist("10000005");

class ScannerDeployment : public ScannerTest::ScannerFixture {
protected:
    void SetUp() override
    {
        ScannerTest::ScannerFixture::SetUp();
        server.SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db.openDataSource(QStringLiteral("Sales"), Server::user(), Server::password(), DbKind::MySql);
        // The three administration tables, made as the administration makes them.
        DeepSqlConnection store;
        ASSERT_TRUE(store.OpenConnection(Server::descriptor()));
        prompts().queueAnswer(PromptAnswer::Ok);
        ASSERT_TRUE(store.AC_CheckAdminTables());
        store.CloseConnection();
        prompts().clear();
        // No grant: the test user may not give rights to others.
        appProperties().SetValue(QStringLiteral("Enterprise"), QStringLiteral("Grant"), QString());
        limits(QStringLiteral("5"));
        q = survey(QStringLiteral("English"), QStringLiteral("Cafe"));
    }
    void TearDown() override
    {
        q.reset();
        db.close();
        server.TearDown();
        ScannerTest::ScannerFixture::TearDown();
    }

    // The limits file: every limit of the e-survey generous, "NumSurveys" as given.
    void limits(const QString& numSurveys)
    {
        ACConfigParams params;
        for (const QString& name : ACConfigParams::LimitNames())
            params.Parameters.Add(QLatin1String("Esurv") + name, QStringLiteral("500"));
        params.Parameters.setItem(QStringLiteral("EsurvNumSurveys"), numSurveys);
        ASSERT_TRUE(params.XmlSave(path(QStringLiteral("limits.xml"))));
        AppCon_SetVal(QStringLiteral("AC Configurable Parameters File"), path(QStringLiteral("limits.xml")));
    }

    std::shared_ptr<Questionnaire> survey(const QString& language, const QString& text, const QString& id = "123456")
    {
        auto made = loaded("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Questionnaire version=\"6\">"
                           "<Question name=\"Q1\" type=\"single\"><TextField xmltype=\"text\">"
            + text.toUtf8() + "</TextField><Answer>S\xc3\xad</Answer><Answer>No</Answer></Question></Questionnaire>");
        made->setScannerProperties(settings());
        ACScannerProperties& s = *made->ScannerProperties();
        s.SurveyID = id;
        s.SurveyType = 1;
        s.SurveyLang = language;
        s.Title = QStringLiteral("Desayuno");
        s.PanelType = 1;
        s.PanelistFile = path(QStringLiteral("panel.txt"));
        made->Properties()->setTableName(QLatin1String("T") + id);
        return made;
    }

    // The panel list file: the ids, with blank lines around them when asked.
    void panel(const QStringList& ids, bool blankLines = false)
    {
        QByteArray bytes = blankLines ? "\r\n" : "";
        for (const QString& id : ids)
            bytes += id.toLatin1() + ",panelist\r\n" + (blankLines ? "\r\n" : "");
        TestEnv::writeBytes(path(QStringLiteral("panel.txt")), bytes);
    }

    // Runs the designer's procedure, logging in as given (empty: Cancel); what the user was told,
    // each as "icon | title | text" (titles of the program as "*"), then what was opened.
    QStringList run(const QString& action, Questionnaire* on = nullptr, bool login = true)
    {
        ScannerTransferServices services {
            .login = [login] { return login ? Server::descriptor() : QString(); },
            .options = [this](int tab) { opened.append(QStringLiteral("options %1").arg(tab)); },
            .dialogOwner = {},
        };
        AC_TransferToScanner(on ? *on : *q, action, services);
        QStringList texts;
        for (const PromptMessage& m : prompts().messages()) {
            const QString title = m.title == appEnv().productNameLong() ? QStringLiteral("*") : m.title;
            texts.append(QString::number(int(m.icon)) + QLatin1String(" | ") + title + QLatin1String(" | ") + m.text);
        }
        for (const PromptText& t : prompts().texts())
            texts.append(QLatin1String("text | ") + t.title);
        prompts().clear();
        texts += std::exchange(opened, {});
        return texts;
    }

    // The panel table as "panelist survey lang status type" lines, and the document table's ids.
    QStringList panelRows()
    {
        QStringList lines;
        for (const QStringList& row : rowsOf(db,
                 QStringLiteral("SELECT panelist_id, survey_id, lang_id, del_status, survey_type FROM ac_panelist_info "
                                "ORDER BY survey_id, panelist_id, del_status")))
            lines.append(row.join(u' '));
        return lines;
    }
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
    QStringList opened;
};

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
    const auto a = [](const QString& id, const char* status) { return id + " 123456 en " + status + " 1"; };
    const auto inB = [](const QString& id, const char* status) { return id + " 654321 en " + status + " 1"; };
    // clang-format off
    const struct Step {
        const char* name;
        bool onB;
        QString action;
        QStringList list;
        std::optional<PromptAnswer> answer;
        QStringList told;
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
        SCOPED_TRACE(step.name);
        Questionnaire& on = step.onB ? *b : *q;
        const QString id = on.ScannerProperties()->SurveyID;
        panel(step.list, true);
        if (step.answer)
            prompts().queueAnswer(*step.answer);
        // Each deployment writes the title it finds, so a rewrite of the document row shows.
        on.ScannerProperties()->Title = QString::fromUtf8(step.name);
        const QList<QStringList> before = xmlRows(id);
        EXPECT_EQ(run(step.action, &on), step.told);
        EXPECT_EQ(panelRows(), step.rows);
        const QList<QStringList> after = xmlRows(id);
        ASSERT_EQ(after.size(), 1);
        const bool rewritten = after.at(0).at(2).contains(QString::fromUtf8(step.name));
        const bool written = step.told.endsWith(kTransferred) || step.told.endsWith(kDeleted);
        EXPECT_EQ(rewritten, written && step.action != "Delete") << after.at(0).at(2).toStdString();
        if (!written) {
            EXPECT_EQ(after, before);
        }
        const QString table = QLatin1String("T") + id;
        for (const QString& name : { table, table + "_RSP", table + "_XML" })
            EXPECT_TRUE(tables().contains(name)) << name.toStdString();
        EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM SURVEY_TABLE_MANAGER WHERE survey_name = ?", { table }),
            (QList<QStringList> { { "1" } }));
    }
}
