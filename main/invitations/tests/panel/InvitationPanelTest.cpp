// A master-panel invitation against the private MariaDB server of the test run (the panel tables
// of a seeded panel of twelve, the survey's tables made by the window) and, for the mailings,
// aiosmtpd on loopback with the built mail library (QUORVEX_SMTP_PORT and _SPOOL). Without the
// database server the tests skip; the mailing tests also skip without the mail server.
#include "invitations/tests/InvitationTestSupport.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "appenv/MailComponent.h"
#include "appenv/tests/SmtpMailSetup.h"
#include "host/CoreRandom.h"
#include "host/VlmMailApi.h"
#include "host/gui/CommandBar.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationWindows.h"
#include "invitations/InvitePane.h"
#include "invitations/panel/PanelSample.h"
#include "invitations/panel/tests/mariadb/PanelTables.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "model/Branch.h"
#include "model/BranchCriteria.h"
#include "platform/tests/DialogTestSupport.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "richtext/RichText.h"
#include "testsupport/SmtpTestServer.h"
#include "textlib/MiscHelpers.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <cstring>

using namespace InvitationTest;
using namespace MariaDbTest;

namespace {

QString hex(int32_t id)
{
    return QStringLiteral("%1").arg(uint32_t(id), 8, 16, QLatin1Char('0')).toUpper();
}

using MailServer = SmtpTestServer;

void saveAccount(const MailServer& server)
{
    SaveSmtpMailSetup(server, QStringLiteral("Panel Team"), QStringLiteral("panel@example.com"));
}

// The mail library's session that sends only the first `keep` messages of a mailing and answers
// as after Stop.
class StoppingSession : public QObject, public _VlmMailSession {
public:
    StoppingSession(Prompter& prompts, int keep)
        : mKeep(keep)
        , mReal(MailComponent_Create(prompts, VlmMailIds::kVlmMailSessionClass))
    {
    }
    void* qt_metacast(const char* name) override
    {
        if (name && std::strcmp(name, VlmMailIds::kVlmMailSessionInterface) == 0)
            return static_cast<_VlmMailSession*>(this);
        return QObject::qt_metacast(name);
    }
    void Setup() override { }
    void CheckNow() override { }
    VlmCollection GetMessages(bool, bool) override { return nullptr; }
    VlmCollection GetMessageHeaders(bool) override { return nullptr; }
    QVariant SendMessage(const VlmObject&) override { return {}; }
    QVariant SendMessages(const VlmCollection& messages) override
    {
        auto first = std::make_shared<CoreCollection>();
        for (int i = 1; i <= std::min(mKeep, messages->Count()); ++i)
            first->Add(messages->Item(i));
        VlmMail_cast<_VlmMailSession>(mReal)->SendMessages(first);
        return SEND_FAILURE;
    }
    QVariant SendDialog(const VlmObject&) override { return {}; }
    VlmCollection AddressBook() override { return nullptr; }
    void setSettings(const VlmObject&) override { }

private:
    int mKeep;
    VlmObject mReal;
};

// The MariaDB fixture run inside this test's own fixture.
struct PanelDatabase : MariaDbFixture {
    void TestBody() override { }
    void start() { SetUp(); }
    void stop() { TearDown(); }
    using MariaDbFixture::admin;
    using MariaDbFixture::database;
    using MariaDbFixture::descriptor;
    using MariaDbFixture::makeManagerTable;
    using MariaDbFixture::password;
    using MariaDbFixture::user;
};

// The questionnaire of the survey: a master-panel survey stored in the table PSURVEY whose first
// question asks for the password.
struct SurveyQuestionnaire : QuestionsTest::QuestionsFixture {
    void TestBody() override { }
    void start()
    {
        SetUp();
        auto q = fillIn({ QStringLiteral("Password") });
        q->setHeading(QStringLiteral("1"));
        q->Field(1)->setInputType(doc().InputTypes()->Item(QStringLiteral("password")));
        doc().AddQuestion(q);
        auto essay = make<QEssay>(QStringLiteral("textarea"));
        essay->setHeading(QStringLiteral("2"));
        doc().AddQuestion(essay);
        const std::shared_ptr<WebProperties>& web = doc().Properties();
        auto environment = std::make_shared<WebEnvironment>();
        environment->Name = QStringLiteral("Panel test");
        web->setEnvironment(environment);
        web->SurveyType = WebProperties::SurveyMasterPanel;
        web->StoreToTable = true;
        web->setTableName(QStringLiteral("PSURVEY"));
    }
    void stop() { TearDown(); }
    std::shared_ptr<Questionnaire> questionnaire() { return mDoc; }
    ScriptedPrompter& prompter() { return prompts(); }
};

class InvitationPanel : public InvitationFixture {
protected:
    void SetUp() override
    {
        InvitationFixture::SetUp();
        db.start();
        if (IsSkipped() || HasFatalFailure())
            return;
        survey.start();
        mStarted = true;
        // The windows' questions go to the survey's prompter, which the tests script and read.
        services.prompter = &prompter();
        tag = CoreRandom().RandomText(8);
        sales.openDataSource(QStringLiteral("Sales"), PanelDatabase::user(), PanelDatabase::password(), DbKind::MySql);
        makePanelTables(sales); // the survey table manager too
        sales.execute(QStringLiteral("INSERT INTO VLM_CUSTOM_FIELDS (field_name, default_values) VALUES "
                                     "('Gender', 'Female|Male')"));
        // Twelve panelists: the odd ids and 12 are women, 12 is marked deleted.
        for (int id = 1; id <= 12; ++id) {
            sales.execute(QStringLiteral(
                              "INSERT INTO VLM_MASTER_PANEL (panel_id, email, first_name, status) VALUES (?, ?, ?, ?)"),
                { id, address(id), QStringLiteral("P%1").arg(id),
                    id == 12 ? QVariant(QStringLiteral("DELETED")) : QVariant(QMetaType(QMetaType::QString)) });
            sales.execute(
                QStringLiteral("INSERT INTO VLM_DEMO_INFO (panel_id, field_name, field_value) VALUES (?, 'Gender', ?)"),
                { id, id % 2 == 1 || id == 12 ? QStringLiteral("Female") : QStringLiteral("Male") });
        }
        services.promptPanelLocation = [this] {
            ++logins;
            return loginAnswer;
        };
        loginAnswer = PanelDatabase::descriptor();
        services.choosePanelists = [this](const CoreCollection& fields) -> std::optional<PanelSample> {
            fieldsOffered = fields.Count();
            return sample;
        };
        services.createTablesOnWeb = [this](Questionnaire&) { ++webCreations; };
        sample = women();
    }
    void TearDown() override
    {
        InvitationFixture::TearDown();
        if (mStarted)
            survey.stop();
        sales.close();
        db.stop();
    }

    ScriptedPrompter& prompter() { return survey.prompter(); }
    QString address(int id) const { return QStringLiteral("p%1-%2@example.org").arg(id).arg(tag); }

    static PanelSample women()
    {
        PanelSample s;
        s.SampleType = PanelSample::Filtered;
        s.Filter = std::make_shared<Branch>();
        auto criterion = std::make_shared<BranchCriteria>();
        criterion->Heading = QStringLiteral("Gender");
        criterion->Expression = 0;
        criterion->value = QStringLiteral("Female");
        criterion->Rule = 0;
        s.Filter->Criteria().Add(criterion);
        return s;
    }

    // A window on the survey with its list tab opened: the panel's login answered and the
    // missing tables made "using ODBC".
    InvitationManager* panelWindow()
    {
        InvitationManager* w = open(QString(), survey.questionnaire());
        if (!w)
            return nullptr;
        prompter().queueChoice(1); // using ODBC
        EXPECT_TRUE(w->switchToTab(InvitationManager::ListTab));
        w->Invitation.URL = QStringLiteral("http://www.example.com/psurvey.htm?id=%Panel Id%");
        w->message().txtSubject()->setText(QStringLiteral("Survey for %First Name%"));
        w->message().TXNormal().setText(QStringLiteral("Dear %First Name%, please answer: %URL%"));
        return w;
    }

    // The panelist has answered already: a status row and a completed respondent row.
    void completed(int id, const QString& password)
    {
        sales.execute(QStringLiteral("INSERT INTO VLM_SURVEY_STATUS (survey_name, panel_id, invite_status, "
                                     "invite_date) VALUES ('PSURVEY', ?, 0, 1000)"),
            { id });
        sales.execute(QStringLiteral("INSERT INTO PSURVEY_RSP (RecordId, panel_id, user_key1, invite_status, "
                                     "invite_date, last_page) VALUES (?, ?, ?, 0, 1000, 'Completed')"),
            { 900 + id, id, password });
    }

    // The list's rows: status, panel id, password, survey completed.
    QList<QStringList> rows(InvitationManager* w) const
    {
        QList<QStringList> out;
        Grid* g = &w->list().grid();
        for (int r = 1; r < g->Rows(); ++r)
            out << QStringList { g->TextMatrix(r, 0), g->TextMatrix(r, 1), g->TextMatrix(r, 6),
                g->TextMatrix(r, g->Cols() - 1) };
        return out;
    }
    QString statusOf(InvitationManager* w, int id) const
    {
        Grid* g = &w->list().grid();
        for (int r = 1; r < g->Rows(); ++r) {
            if (g->TextMatrix(r, 1) == hex(id))
                return g->TextMatrix(r, 0);
        }
        return QStringLiteral("<not listed>");
    }
    int rowOf(InvitationManager* w, int id) const
    {
        for (int r = 1; r < w->list().grid().Rows(); ++r) {
            if (w->list().grid().TextMatrix(r, 1) == hex(id))
                return r;
        }
        return -1;
    }

    // Panel id -> status in VLM_SURVEY_STATUS and in the respondent table ("status/status").
    QMap<int, QString> databaseStatuses()
    {
        QMap<int, QString> out;
        for (const QStringList& row : rowsOf(sales,
                 QStringLiteral("SELECT s.panel_id, s.invite_status, r.invite_status FROM "
                                "VLM_SURVEY_STATUS s LEFT JOIN PSURVEY_RSP r ON r.panel_id = s.panel_id "
                                "WHERE s.survey_name = 'PSURVEY'")))
            out.insert(row.at(0).toInt(), row.at(1) + u'/' + row.at(2));
        return out;
    }
    int receivedBy(int id) const { return int(mail.received(address(id)).size()); }
    // The n-th message the panelist received (from 0), its quoted-printable lines joined again
    // ("=" then travels as "=3D").
    QByteArray messageTo(int id, int n) const
    {
        return TestEnv::readBytes(mail.received(address(id)).at(n)).replace("=\r\n", "");
    }
    QStringList shown()
    {
        QStringList texts;
        for (const PromptMessage& m : prompter().messages())
            texts << m.text;
        return texts;
    }

    PanelDatabase db;
    DbConnection sales; // the test's database, as the administrator sees it
    SurveyQuestionnaire survey;
    MailServer mail;
    QString tag;
    QString loginAnswer;
    int logins = 0;
    int fieldsOffered = -1;
    int webCreations = 0;
    std::optional<PanelSample> sample;
    bool mStarted = false;
};

TEST_F(InvitationPanel, TheSurveysPanelistsAreAddedGivenPasswordsMailedOnceAndSavedAsIds)
{
    NEED_SMTP_SERVER(mail);
    saveAccount(mail);
    InvitationManager* w = panelWindow();
    ASSERT_NE(w, nullptr);
    // The login was asked for, the respondent table was missing and made over ODBC.
    EXPECT_EQ(logins, 1);
    ASSERT_GE(prompter().messages().size(), 2);
    EXPECT_EQ(prompter().messages().at(0).text, QStringLiteral("Respondent Table Not Found."));
    EXPECT_EQ(prompter().messages().at(0).title, QStringLiteral("Invitation Manager"));
    ASSERT_FALSE(prompter().lists().isEmpty());
    EXPECT_EQ(prompter().lists().at(0).title, QStringLiteral("Do you want to create the tables now?"));
    EXPECT_EQ(rowsOf(sales, QStringLiteral("SELECT COUNT(*) FROM PSURVEY_RSP")).at(0).at(0), "0");
    EXPECT_EQ(w->TabView()->currentIndex(), InvitationManager::ListTab);
    EXPECT_EQ(w->list().ListSource, SurveyInvite::MasterPanel);
    EXPECT_TRUE(w->Invitation.UsesPassword);
    EXPECT_EQ(w->list().PasswordColumn, 6);
    QStringList headers;
    for (int c = 0; c < w->list().grid().Cols(); ++c)
        headers << w->list().grid().TextMatrix(0, c);
    EXPECT_EQ(headers,
        (QStringList { "Invite Status", "Panel Id", "Email", "First Name", "Last Name", "Phone", "Password", "Gender",
            "Survey Completed" }));
    EXPECT_EQ(w->list().CompletedColumn, 8);

    // Woman 11 answered already.
    completed(11, QStringLiteral("keep1234"));
    prompter().clear();
    w->panelSide().CmdAddFromMasterPanel();
    EXPECT_EQ(fieldsOffered, 1);
    EXPECT_TRUE(w->Invitation.IsDirty);
    const QList<QStringList> listed = rows(w);
    ASSERT_EQ(listed.size(), 6);
    QStringList ids;
    for (const QStringList& row : listed) {
        ids << row.at(1);
        const bool answered = row.at(1) == hex(11);
        EXPECT_EQ(row.at(0), answered ? QStringLiteral("0") : QString()) << row.join(u',').toStdString();
        EXPECT_EQ(row.at(3) == QLatin1String("True"), answered);
        EXPECT_EQ(row.at(2), answered ? QStringLiteral("keep1234") : QString());
    }
    ids.sort();
    EXPECT_EQ(ids, (QStringList { hex(1), hex(3), hex(5), hex(7), hex(9), hex(11) }));
    w->show();
    DialogTest::screenshot(*w, QStringLiteral("master-panel-list.png"));

    // Random passwords for the five without a status.
    prompter().queueChoice(1); // Random Password
    prompter().queueChoice(2); // do not overwrite
    w->panelSide().CmdGeneratePasswords();
    QSet<QString> passwords;
    for (const QStringList& row : rows(w)) {
        if (row.at(1) == hex(11)) {
            EXPECT_EQ(row.at(2), QStringLiteral("keep1234"));
            continue;
        }
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z0-9]{8}$")).match(row.at(2)).hasMatch())
            << row.at(2).toStdString();
        passwords.insert(row.at(2));
    }
    EXPECT_EQ(passwords.size(), 5);

    // Woman 9 is marked deleted from another connection before the mailing.
    {
        DbConnection other;
        other.openDataSource(QStringLiteral("Sales"), db.user(), db.password(), DbKind::MySql);
        other.execute(QStringLiteral("UPDATE VLM_MASTER_PANEL SET status = 'DELETED' WHERE panel_id = 9"));
        other.close();
    }
    const int32_t before = TimeSinceEpoch();
    prompter().clear();
    prompter().queueChoice(1); // Initial Invitation
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(shown(), QStringList { QStringLiteral("4 messages sent. ") });
    const int32_t after = TimeSinceEpoch();
    for (int id : { 1, 3, 5, 7 }) {
        SCOPED_TRACE(id);
        ASSERT_EQ(receivedBy(id), 1);
        EXPECT_EQ(statusOf(w, id), QStringLiteral("1"));
        const QByteArray message = TestEnv::readBytes(mail.received(address(id)).at(0));
        // The body is quoted-printable: "=" travels as "=3D".
        EXPECT_TRUE(message.contains("psurvey.htm?id=3D" + hex(id).toLatin1())) << message.constData();
        const QList<QStringList> rsp = rowsOf(sales,
            QStringLiteral("SELECT invite_status, invite_date, user_key1 FROM PSURVEY_RSP WHERE panel_id = ?"), { id });
        ASSERT_EQ(rsp.size(), 1);
        EXPECT_EQ(rsp.at(0).at(0), "1");
        EXPECT_GE(rsp.at(0).at(1).toInt(), before);
        EXPECT_LE(rsp.at(0).at(1).toInt(), after);
        EXPECT_EQ(rsp.at(0).at(2), w->list().grid().TextMatrix(rowOf(w, id), 6));
    }
    EXPECT_EQ(receivedBy(9), 0);
    EXPECT_EQ(receivedBy(11), 0);
    EXPECT_EQ(statusOf(w, 9), QString()) << "the deleted panelist keeps her empty status";
    const QMap<int, QString> statuses = databaseStatuses();
    EXPECT_EQ(statuses, (QMap<int, QString> { { 1, "1/1" }, { 3, "1/1" }, { 5, "1/1" }, { 7, "1/1" }, { 11, "0/0" } }));

    // Saved, the list keeps only the ids; opened again it shows the same panelists and statuses.
    const QString path = QDir(folder).filePath(QStringLiteral("panel.inv"));
    ASSERT_TRUE(w->INV_FileSave(path));
    const QByteArray saved = TestEnv::readBytes(path);
    EXPECT_FALSE(saved.contains("@example.org"));
    EXPECT_FALSE(saved.contains("Female"));
    EXPECT_TRUE(saved.contains(hex(7).toLatin1()));
    const QList<QStringList> shownBefore = rows(w);
    InvitationManager* again = open(path, survey.questionnaire());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(logins, 2);
    EXPECT_EQ(again->list().ListSource, SurveyInvite::MasterPanel);
    // Read from the panel: the survey completed or not for every panelist (the list leaves the
    // box unticked where no row of the survey was there yet).
    QList<QStringList> shownAgain = rows(again);
    QList<QStringList> expected = shownBefore;
    for (QStringList& row : expected) {
        if (row.at(3).isEmpty())
            row[3] = QStringLiteral("False");
    }
    // The deleted panelist is no longer listed.
    expected.erase(
        std::remove_if(expected.begin(), expected.end(), [](const QStringList& row) { return row.at(1) == hex(9); }),
        expected.end());
    std::sort(shownAgain.begin(), shownAgain.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shownAgain, expected);

    // The first reminder reaches exactly those at 1.
    again->Invitation.URL = w->Invitation.URL;
    prompter().clear();
    prompter().queueChoice(2); // First Reminder
    EXPECT_TRUE(again->mailing().SendEmail(true, 0));
    EXPECT_EQ(shown(), QStringList { QStringLiteral("4 messages sent. ") });
    for (int id : { 1, 3, 5, 7 })
        EXPECT_EQ(receivedBy(id), 2) << id;
    EXPECT_EQ(receivedBy(11), 0);
    EXPECT_EQ(databaseStatuses().value(3), QStringLiteral("2/2"));
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
    again->Invitation.IsDirty = false;
    again->message().MessageChanged = false;
}

// The survey's address guessed from the questionnaire is shown in the task pane's box as the
// window opens, and Send Now (the main window's tool) mails that address; a box the user has
// emptied is asked for before anything is mailed, and the answer is what goes out.
TEST_F(InvitationPanel, SendNowMailsTheSurveyAddressTheTaskPaneShowsAndAsksForAnEmptyOne)
{
    NEED_SMTP_SERVER(mail);
    saveAccount(mail);
    MainWindowTest::StartedProgram program(MainWindowTest::kNoHomePage, {}, {}, &prompter());
    program.window->show();
    InvitePane::Services paneServices;
    paneServices.mainBar = [&] { return &program.window->commandBar(); };
    auto realPane = std::make_shared<InvitePane>(paneServices);
    services.pane = realPane;
    const std::shared_ptr<WebProperties>& web = survey.questionnaire()->Properties();
    web->setPublishLocation(QStringLiteral("http://www.example.org/surveys"));
    web->setResponseHandling(1);
    InvitationManager* w = Invitations_OpenFile(services, QString(), survey.questionnaire());
    ASSERT_NE(w, nullptr);
    const QString guessed = QStringLiteral("http://www.example.org/surveys/mysurvey.htm?id=%Panel Id%");
    EXPECT_EQ(w->Invitation.URL, guessed);
    EXPECT_EQ(realPane->TxtURL()->text(), guessed) << "the box shows the address a mailing uses";
    prompter().queueChoice(1); // using ODBC
    ASSERT_TRUE(w->switchToTab(InvitationManager::ListTab));
    w->message().txtSubject()->setText(QStringLiteral("Survey for %First Name%"));
    w->message().TXNormal().setText(QStringLiteral("Dear %First Name%, please answer: %URL%"));
    w->panelSide().CmdAddFromMasterPanel();
    ASSERT_EQ(w->list().grid().Rows(), 7);

    CommandBar& bar = program.window->commandBar();
    prompter().clear();
    prompter().queueChoice(1); // Initial Invitation
    emit bar.toolClick(&bar.tool(QStringLiteral("miINSend")));
    EXPECT_TRUE(prompter().inputs().isEmpty());
    EXPECT_EQ(shown(), QStringList { QStringLiteral("6 messages sent. ") });
    for (int id : { 1, 3, 5, 7, 9, 11 }) {
        ASSERT_EQ(receivedBy(id), 1) << id;
        EXPECT_TRUE(messageTo(id, 0).contains("www.example.org/surveys/mysurvey.htm?id=3D" + hex(id).toLatin1())) << id;
    }

    // The user empties the box; the reminder asks for the address and mails the answer.
    QLineEdit* box = realPane->TxtURL();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_TRUE(w->Invitation.URL.isEmpty());
    const QString answer = QStringLiteral("http://surveys.example.net/p.htm?id=%Panel Id%");
    prompter().clear();
    prompter().queueInput(answer);
    prompter().queueChoice(2); // First Reminder
    emit bar.toolClick(&bar.tool(QStringLiteral("miINSend")));
    ASSERT_EQ(prompter().inputs().size(), 1);
    EXPECT_EQ(prompter().inputs().at(0).prompt,
        QStringLiteral("What is the link or web address where the survey can be found?"));
    EXPECT_EQ(realPane->TxtURL()->text(), answer);
    EXPECT_EQ(shown(), QStringList { QStringLiteral("6 messages sent. ") });
    for (int id : { 1, 3, 5, 7, 9, 11 }) {
        ASSERT_EQ(receivedBy(id), 2) << id;
        EXPECT_TRUE(messageTo(id, 1).contains("surveys.example.net/p.htm?id=3D" + hex(id).toLatin1())) << id;
    }
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
}

// A panelist whose address the address check refuses gets no message, and one whose address the
// server refuses gets none either: both are "Invalid E-mail Address" in the list, in the survey's
// status table and in its respondent table, and the box counts them. A later mailing does not
// pass over them unmarked: they are no longer due.
TEST_F(InvitationPanel, PanelistsRefusedByTheAddressCheckOrTheServerAreInvalidAddressesInBothTables)
{
    NEED_SMTP_SERVER(mail);
    saveAccount(mail);
    // Two more women: 13 without a point after the "@" (the server would take it), 15 refused by
    // the server.
    const QString noPoint = QStringLiteral("p13-%1@example").arg(tag);
    const QString refused = QStringLiteral("refuse-p15-%1@example.org").arg(tag);
    for (const auto& [id, email] : { std::pair { 13, noPoint }, std::pair { 15, refused } }) {
        sales.execute(QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email, first_name) VALUES (?, ?, ?)"),
            { id, email, QStringLiteral("P%1").arg(id) });
        sales.execute(
            QStringLiteral(
                "INSERT INTO VLM_DEMO_INFO (panel_id, field_name, field_value) VALUES (?, 'Gender', 'Female')"),
            { id });
    }
    InvitationManager* w = panelWindow();
    ASSERT_NE(w, nullptr);
    w->panelSide().CmdAddFromMasterPanel();
    ASSERT_EQ(w->list().grid().Rows(), 9);
    prompter().clear();
    prompter().queueChoice(1); // Initial Invitation
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(shown(),
        QStringList { QStringLiteral("6 messages sent. \r\n1 message was refused by the server; the Mailer window "
                                     "lists it with the server's reply.\r\n1 respondent was left out: the e-mail "
                                     "address is improperly formatted.\r\nThose respondents now have the status "
                                     "Invalid E-mail Address.") });
    EXPECT_TRUE(mail.received(noPoint).isEmpty());
    EXPECT_TRUE(mail.received(refused).isEmpty());
    QMap<int, QString> expected;
    for (int id : { 1, 3, 5, 7, 9, 11 }) {
        EXPECT_EQ(receivedBy(id), 1) << id;
        EXPECT_EQ(statusOf(w, id), QStringLiteral("1")) << id;
        expected.insert(id, QStringLiteral("1/1"));
    }
    for (int id : { 13, 15 }) {
        EXPECT_EQ(statusOf(w, id), QStringLiteral("50")) << id;
        expected.insert(id, QStringLiteral("50/50"));
    }
    EXPECT_EQ(databaseStatuses(), expected);

    // The reminder reaches the six, nobody else; the two keep their status.
    prompter().clear();
    prompter().queueChoice(2); // First Reminder
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(shown(), QStringList { QStringLiteral("6 messages sent. ") });
    for (int id : { 13, 15 })
        EXPECT_EQ(statusOf(w, id), QStringLiteral("50")) << id;
    EXPECT_EQ(databaseStatuses().value(13), QStringLiteral("50/50"));
    EXPECT_TRUE(mail.received(noPoint).isEmpty());
    // The mail library's window that stayed with the refusal, closed as the user closes it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmStatus"))
            top->close();
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
}

TEST_F(InvitationPanel, AfterAStopTheNextMailingReachesOnlyThoseNotMailed)
{
    NEED_SMTP_SERVER(mail);
    saveAccount(mail);
    sample = women();
    InvitationManager* w = panelWindow();
    ASSERT_NE(w, nullptr);
    w->panelSide().CmdAddFromMasterPanel();
    ASSERT_EQ(w->list().grid().Rows(), 7);
    // A second window on the same survey whose mailing stops after two messages.
    services.makeMailSession = [this] { return QSharedPointer<QObject>(new StoppingSession(prompter(), 2)); };
    InvitationManager* second = open(QString(), survey.questionnaire());
    ASSERT_NE(second, nullptr);
    prompter().clear();
    ASSERT_TRUE(second->switchToTab(InvitationManager::ListTab));
    second->Invitation.URL = w->Invitation.URL;
    second->panelSide().CmdAddFromMasterPanel();
    prompter().clear();
    prompter().queueChoice(1);
    second->mailing().SendEmail(true, 0);
    QMap<int, QString> statuses = databaseStatuses();
    EXPECT_EQ(statuses.size(), 6);
    EXPECT_EQ(statuses.values().count(QStringLiteral("1/1")), 2);
    EXPECT_EQ(statuses.values().count(QStringLiteral("0/0")), 4);
    for (auto it = statuses.cbegin(); it != statuses.cend(); ++it)
        EXPECT_EQ(receivedBy(it.key()), it.value() == QLatin1String("1/1") ? 1 : 0) << it.key();
    // Send Now again with the whole library mails the four.
    w->panelSide().ViewStatus();
    prompter().clear();
    prompter().queueChoice(1);
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(shown(), QStringList { QStringLiteral("4 messages sent. ") });
    for (int id : { 1, 3, 5, 7, 9, 11 })
        EXPECT_EQ(receivedBy(id), 1) << id;
    for (const QString& s : databaseStatuses())
        EXPECT_EQ(s, QStringLiteral("1/1"));
    for (InvitationManager* win : { w, second }) {
        win->Invitation.IsDirty = false;
        win->message().MessageChanged = false;
    }
}

TEST_F(InvitationPanel, StatusesTheDatabaseRefusesWaitAndAreWrittenLaterNobodyTwice)
{
    NEED_SMTP_SERVER(mail);
    saveAccount(mail);
    InvitationManager* w = panelWindow();
    ASSERT_NE(w, nullptr);
    w->panelSide().CmdAddFromMasterPanel();
    ASSERT_EQ(w->list().grid().Rows(), 7);
    // The database takes new statuses but refuses every change of one (as for a user whose
    // UPDATE on the table was revoked).
    sales.execute(QStringLiteral("CREATE TRIGGER no_status_change BEFORE UPDATE ON VLM_SURVEY_STATUS FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Status changes are closed'"));
    prompter().clear();
    prompter().queueChoice(1);
    EXPECT_FALSE(w->mailing().SendEmail(true, 0));
    // The user is told; the list shows 1; the database has the first statuses only.
    ASSERT_FALSE(prompter().messages().isEmpty());
    const QString told = prompter().messages().last().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("6 messages sent. "))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("not yet in the panel database"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Status changes are closed"))) << told.toStdString();
    for (int id : { 1, 3, 5, 7, 9, 11 }) {
        EXPECT_EQ(statusOf(w, id), QStringLiteral("1")) << id;
        EXPECT_EQ(receivedBy(id), 1) << id;
    }
    for (const QString& s : databaseStatuses())
        EXPECT_EQ(s, QStringLiteral("0/0"));
    // The next mailing is refused and says why.
    prompter().clear();
    EXPECT_FALSE(w->mailing().SendEmail(true, 0));
    ASSERT_EQ(prompter().messages().size(), 2) << "the store's database message, then the refusal";
    EXPECT_TRUE(prompter().messages().last().text.startsWith(QStringLiteral("The mailing was not started")));
    EXPECT_TRUE(prompter().messages().last().text.contains(QStringLiteral("Status changes are closed")));

    // Saved with what waits; written when opened after the grant, before the list shows.
    const QString path = QDir(folder).filePath(QStringLiteral("pending.inv"));
    ASSERT_TRUE(w->INV_FileSave(path));
    EXPECT_TRUE(TestEnv::readBytes(path).contains("<PendingStatus status=\"1\""));
    sales.execute(QStringLiteral("DROP TRIGGER no_status_change"));
    InvitationManager* reopened = open(path, survey.questionnaire());
    ASSERT_NE(reopened, nullptr);
    for (const QString& s : databaseStatuses())
        EXPECT_EQ(s, QStringLiteral("1/1"));
    for (int id : { 1, 3, 5, 7, 9, 11 })
        EXPECT_EQ(statusOf(reopened, id), QStringLiteral("1")) << id;
    EXPECT_TRUE(reopened->Invitation.PendingStatuses.empty());

    // In the first window, Refresh writes what waits there too (the same statuses), and the
    // mailing that follows finds nobody due for an initial invitation.
    w->panelSide().ViewStatus();
    EXPECT_TRUE(w->Invitation.PendingStatuses.empty());
    prompter().clear();
    prompter().queueChoice(1);
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(shown(), QStringList { QStringLiteral("0 messages sent. ") });
    for (int id : { 1, 3, 5, 7, 9, 11 })
        EXPECT_EQ(receivedBy(id), 1) << id;
    for (InvitationManager* win : { w, reopened }) {
        win->Invitation.IsDirty = false;
        win->message().MessageChanged = false;
    }
}

TEST_F(InvitationPanel, WhenTheFirstStatusesCannotBeWrittenNobodyIsMailed)
{
    NEED_SMTP_SERVER(mail);
    saveAccount(mail);
    InvitationManager* w = panelWindow();
    ASSERT_NE(w, nullptr);
    w->panelSide().CmdAddFromMasterPanel();
    ASSERT_EQ(w->list().grid().Rows(), 7);
    sales.execute(QStringLiteral("CREATE TRIGGER no_new_status BEFORE INSERT ON VLM_SURVEY_STATUS FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'No new statuses'"));
    prompter().clear();
    prompter().queueChoice(1);
    EXPECT_FALSE(w->mailing().SendEmail(true, 0));
    ASSERT_FALSE(prompter().messages().isEmpty());
    EXPECT_TRUE(prompter().messages().last().text.contains(QStringLiteral("No new statuses")));
    for (int id : { 1, 3, 5, 7, 9, 11 }) {
        EXPECT_EQ(receivedBy(id), 0) << id;
        EXPECT_EQ(statusOf(w, id), QString()) << id;
    }
    EXPECT_TRUE(databaseStatuses().isEmpty());
    EXPECT_TRUE(w->Invitation.PendingStatuses.empty());
    // Allowed again, the same mailing goes out once.
    sales.execute(QStringLiteral("DROP TRIGGER no_new_status"));
    prompter().clear();
    prompter().queueChoice(1);
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    for (int id : { 1, 3, 5, 7, 9, 11 })
        EXPECT_EQ(receivedBy(id), 1) << id;
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
}

TEST_F(InvitationPanel, EditsBouncesAndTheStatusOnlyPassWriteToBothTables)
{
    InvitationManager* w = panelWindow();
    ASSERT_NE(w, nullptr);
    completed(11, QStringLiteral("keep1234"));
    w->panelSide().CmdAddFromMasterPanel();
    ASSERT_EQ(w->list().grid().Rows(), 7);

    // The status-only pass (mailed by another program): the due panelists rise in both places,
    // the one who completed keeps her status.
    prompter().clear();
    EXPECT_TRUE(w->mailing().SendEmail(false, 0));
    for (int id : { 1, 3, 5, 7, 9 })
        EXPECT_EQ(statusOf(w, id), QStringLiteral("1")) << id;
    EXPECT_EQ(statusOf(w, 11), QStringLiteral("0"));
    QMap<int, QString> statuses = databaseStatuses();
    EXPECT_EQ(statuses,
        (QMap<int, QString> { { 1, "1/1" }, { 3, "1/1" }, { 5, "1/1" }, { 7, "1/1" }, { 9, "1/1" }, { 11, "0/0" } }));

    // Edits: only non-empty status cells; "Not Sent" refused; "Invite Sent" writes 1 now.
    Grid* g = &w->list().grid();
    sales.execute(QStringLiteral("UPDATE VLM_SURVEY_STATUS SET invite_status = 2, invite_date = 5 WHERE panel_id = 3"));
    sales.execute(QStringLiteral("UPDATE PSURVEY_RSP SET invite_status = 2, invite_date = 5 WHERE panel_id = 3"));
    const int row3 = rowOf(w, 3);
    const int32_t before = TimeSinceEpoch();
    g->setTextMatrix(row3, 0, QStringLiteral("1"));
    emit g->afterEdit(row3, 0);
    EXPECT_EQ(databaseStatuses().value(3), QStringLiteral("1/1"));
    EXPECT_GE(rowsOf(sales, QStringLiteral("SELECT invite_date FROM VLM_SURVEY_STATUS WHERE panel_id = 3"))
                  .at(0)
                  .at(0)
                  .toInt(),
        before);
    // A status cell that holds no number is reported; nothing is written.
    g->setTextMatrix(row3, 0, QStringLiteral("Invite Sent?"));
    TestEnv::clearDiagnostics();
    emit g->afterEdit(row3, 0);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("Invites.InvitePanel_AfterEdit")));
    EXPECT_EQ(databaseStatuses().value(3), QStringLiteral("1/1"));
    EXPECT_TRUE(w->Invitation.IsDirty);
    g->setTextMatrix(row3, 0, QStringLiteral("1"));

    // The bounce file: 51 for the bounced panelists, once each.
    const QString bounces = file(QStringLiteral("bounces.txt"),
        (QLatin1String("Undeliverable: ") + address(7) + QLatin1String("\nUndeliverable: ") + address(1)
            + QLatin1String("\nagain ") + address(7) + u'\n')
            .toUtf8());
    DialogTest::whenModal([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(bounces);
        static_cast<QDialog*>(files)->accept();
    });
    w->list().CmdProcessBounceBanks();
    statuses = databaseStatuses();
    EXPECT_EQ(statuses.value(7), QStringLiteral("51/51"));
    EXPECT_EQ(statuses.value(1), QStringLiteral("51/51"));
    EXPECT_EQ(statusOf(w, 7), QStringLiteral("51"));
    EXPECT_EQ(statuses.value(5), QStringLiteral("1/1"));

    // An edit the database refuses waits, and closing the window writes it.
    sales.execute(QStringLiteral("CREATE TRIGGER no_status_change BEFORE UPDATE ON VLM_SURVEY_STATUS FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Status changes are closed'"));
    const int row5 = rowOf(w, 5);
    g->setTextMatrix(row5, 0, QStringLiteral("2"));
    prompter().clear();
    emit g->afterEdit(row5, 0);
    ASSERT_FALSE(prompter().messages().isEmpty());
    EXPECT_TRUE(prompter().messages().last().text.contains(QStringLiteral("not yet in the panel database")));
    EXPECT_EQ(w->Invitation.PendingStatuses.size(), 1u);
    EXPECT_EQ(databaseStatuses().value(5), QStringLiteral("1/1"));
    sales.execute(QStringLiteral("DROP TRIGGER no_status_change"));
    prompter().queueAnswer(PromptAnswer::No); // do not save
    EXPECT_TRUE(w->close());
    EXPECT_EQ(databaseStatuses().value(5), QStringLiteral("2/2"));
}

TEST_F(InvitationPanel, CancellingThePanelLoginAndAnEmptyDocument)
{
    // Cancel at the login of a new list: the tab does not change.
    loginAnswer.clear();
    InvitationManager* w = open(QString(), survey.questionnaire());
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->switchToTab(InvitationManager::ListTab));
    EXPECT_EQ(w->TabView()->currentIndex(), InvitationManager::MessageTab);
    EXPECT_EQ(w->list().ListSource, SurveyInvite::NoSource);

    // A master-panel document: Cancel at the login closes the window.
    const QString path = file(QStringLiteral("empty.inv"),
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SurveyInvites version=\"6.0\" tablename=\"PSURVEY\" "
        "datasource=\"2\" usespassword=\"True\"><Table><tr><th></th><th>Panel Id</th></tr></Table>"
        "<Message url=\"\" subject=\"\" aolmessage=\"\"/></SurveyInvites>");
    EXPECT_EQ(open(path), nullptr);
    // With the login: the master-panel columns and no panelists.
    loginAnswer = PanelDatabase::descriptor();
    InvitationManager* d = open(path);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->list().ListSource, SurveyInvite::MasterPanel);
    EXPECT_EQ(d->list().grid().Rows(), 1);
    EXPECT_EQ(d->list().grid().TextMatrix(0, 1), QStringLiteral("Panel Id"));
    EXPECT_EQ(d->list().grid().TextMatrix(0, 6), QStringLiteral("Password"));
    EXPECT_EQ(d->list().grid().TextMatrix(0, d->list().grid().Cols() - 1), QStringLiteral("Survey Completed"));

    // "using the Web" hands the questionnaire to the survey processor.
    InvitationManager* web = open(QString(), survey.questionnaire());
    ASSERT_NE(web, nullptr);
    prompter().queueChoice(2);
    EXPECT_TRUE(web->switchToTab(InvitationManager::ListTab));
    EXPECT_EQ(webCreations, 1);
    // No choice: the tab does not change.
    InvitationManager* none = open(QString(), survey.questionnaire());
    ASSERT_NE(none, nullptr);
    prompter().queueChoice(0);
    EXPECT_FALSE(none->switchToTab(InvitationManager::ListTab));
}

} // namespace
