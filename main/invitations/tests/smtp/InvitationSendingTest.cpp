// Send Now of the invitation window with the SMTP server chosen in Mail Setup: the built mail
// library sends one merged message per due respondent to aiosmtpd on loopback (started by
// scripts/test.sh; QUORVEX_SMTP_PORT and _SPOOL, _USER and _PASSWORD; without them the tests
// skip), Python's email package reads what arrived, and the statuses of the list follow. Each
// test sends to recipients of its own.
#include "invitations/tests/InvitationTestSupport.h"

#include "appenv/MailComponent.h"
#include "appenv/tests/SmtpMailSetup.h"
#include "host/CoreRandom.h"
#include "host/VlmMailApi.h"
#include "host/gui/CommandBar.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationWindows.h"
#include "invitations/InvitePane.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/RichText.h"
#include "testsupport/SmtpTestServer.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace InvitationTest;

namespace {

using Server = SmtpTestServer;

// What Python's email package reads from the message file.
QJsonObject parsed(const QString& file)
{
    QProcess p;
    p.start(
        QStandardPaths::findExecutable(QStringLiteral("python3")), { QStringLiteral(QUORVEX_MAIL_PARSE_SCRIPT), file });
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The text of the message without the line end the sender adds after the last line.
QString textOf(const QJsonObject& message)
{
    QString text = message.value("parts").toArray().at(0).toObject().value("text").toString();
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Mail Setup with the SMTP server chosen, as the user saved it (port 0: the server's own).
void saveAccount(const Server& server, int port = 0)
{
    SaveSmtpMailSetup(server, QStringLiteral("Survey Team"), QStringLiteral("surveys@example.com"), port);
}

// Runs `step` every few milliseconds until it returns true (bounded, so that a hang fails).
void whileSending(std::function<bool()> step)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, step] {
        if (step() || ++*tries > 12000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

class InvitationSending : public InvitationFixture {
protected:
    void SetUp() override
    {
        InvitationFixture::SetUp();
        tag = CoreRandom().RandomText(8);
    }

    void TearDown() override
    {
        // The mail library's status windows that stayed open to show their errors, closed as the
        // user closes them.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("frmStatus"))
                top->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InvitationFixture::TearDown();
    }

    // An address of this test's own.
    QString to(const QString& name) const { return name + u'-' + tag + QLatin1String("@example.org"); }

    // The window with its own list of rows (status, id, e-mail, first name).
    InvitationManager* windowWith(const QList<QStringList>& rows)
    {
        InvitationManager* w = ownList();
        Grid* grid = &w->list().grid();
        grid->setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            grid->setRowTexts(r + 1, rows.at(r));
        w->Invitation.URL = QStringLiteral("http://www.example.com/my survey.htm?id=%User Id%");
        w->Invitation.AOLMessage = QStringLiteral("AOL users: %URL%");
        w->message().txtSubject()->setText(QStringLiteral("Survey for %First Name%, %first name%"));
        w->message().TXNormal().setText(QStringLiteral("Dear %First Name%, no. %Index%: %URL% %Unknown% [%AOL%]"));
        w->Invitation.IsDirty = false;
        w->message().MessageChanged = false;
        return w;
    }

    QStringList statuses(InvitationManager* w) const
    {
        QStringList s;
        for (int r = 1; r < w->list().grid().Rows(); ++r)
            s << w->list().grid().TextMatrix(r, 0);
        return s;
    }

    QStringList shown() const
    {
        QStringList texts;
        for (const PromptMessage& m : prompts.messages())
            texts << m.text;
        return texts;
    }

    QString tag;
};

TEST_F(InvitationSending, TheInitialInvitationAndTheFirstReminderReachTheDueRowsOnce)
{
    const Server server;
    NEED_SMTP_SERVER(server);
    saveAccount(server);
    const QString a = to("a"), b = to("b"), c = to("c"), refused = QLatin1String("refuse") + to("x");
    const QString aol = QLatin1String("aol-") + tag + QLatin1String("@AOL.COM");
    const QString gaol = QLatin1String("g-") + tag + QLatin1String("@gaol.com");
    // clang-format off
    InvitationManager* w = windowWith({
        { "", "11", a, "Ann" },
        { "0", "12", b, "Bob" },
        { "1", "13", c, "Cy" },
        { "50", "14", to("d"), "Di" },
        { "90", "15", to("e"), "Ed" },
        { "4", "16", to("f"), "Flo" },
        { "0", "17", refused, "Gus" },
        { "51", "18", aol, "Al" },
        { "51", "19", gaol, "Gil" },
    });
    // clang-format on
    prompts.queueChoice(1); // Initial Invitation
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(statuses(w), (QStringList { "1", "1", "1", "50", "90", "4", "50", "51", "51" }));
    EXPECT_EQ(shown(),
        QStringList { QStringLiteral("2 messages sent. \r\n1 message was refused by the server; the Mailer window "
                                     "lists it with the server's reply.\r\nThat respondent now has the status Invalid "
                                     "E-mail Address.") });
    EXPECT_TRUE(w->Invitation.IsDirty);
    EXPECT_FALSE(w->mailing().pSending);
    ASSERT_EQ(server.received(a).size(), 1);
    ASSERT_EQ(server.received(b).size(), 1);
    EXPECT_TRUE(server.received(refused).isEmpty());
    const QJsonObject first = parsed(server.received(a).at(0));
    EXPECT_EQ(first.value("subject").toString(), QStringLiteral("Survey for Ann, %first name%"));
    EXPECT_EQ(
        textOf(first), QStringLiteral("Dear Ann, no. 1: http://www.example.com/my%20survey.htm?id=11 %Unknown% []"));
    EXPECT_TRUE(textOf(parsed(server.received(b).at(0))).startsWith(QLatin1String("Dear Bob, no. 2: ")));

    // The reminder: a, b and c, counted 1 to 3; nobody else.
    prompts.clear();
    prompts.queueChoice(2);
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(shown(), QStringList { QStringLiteral("3 messages sent. ") });
    EXPECT_EQ(statuses(w), (QStringList { "2", "2", "2", "50", "90", "4", "50", "51", "51" }));
    const QString* order[] = { &a, &b, &c };
    for (int i = 0; i < 3; ++i) {
        const QStringList files = server.received(*order[i]);
        ASSERT_EQ(files.size(), i < 2 ? 2 : 1) << order[i]->toStdString();
        EXPECT_TRUE(textOf(parsed(files.last())).contains(QStringLiteral("no. %1:").arg(i + 1)));
    }
    for (const QString& nobody : { to("d"), to("e"), to("f"), refused, aol, gaol })
        EXPECT_TRUE(server.received(nobody).isEmpty()) << nobody.toStdString();

    // The AOL block: merged for aol.com in capitals, not for gaol.com.
    w->list().grid().setTextMatrix(8, 0, QStringLiteral("0"));
    w->list().grid().setTextMatrix(9, 0, QStringLiteral("0"));
    prompts.clear();
    prompts.queueChoice(1);
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    ASSERT_EQ(server.received(aol).size(), 1);
    ASSERT_EQ(server.received(gaol).size(), 1);
    EXPECT_EQ(textOf(parsed(server.received(aol).at(0))),
        QStringLiteral("Dear Al, no. 1: http://www.example.com/my%20survey.htm?id=18 %Unknown% "
                       "[AOL users: http://www.example.com/my%20survey.htm?id=18]"));
    EXPECT_TRUE(textOf(parsed(server.received(gaol).at(0))).endsWith(QLatin1String("%Unknown% []")));

    // Saved, the raised statuses are in the file.
    const QString path = QDir(folder).filePath(QStringLiteral("mailed.inv"));
    ASSERT_TRUE(w->INV_FileSave(path));
    SurveyInvite saved;
    ASSERT_TRUE(saved.XmlLoad(prompts, path));
    EXPECT_EQ(saved.InviteList().Cell(1, 0), QStringLiteral("2"));
    EXPECT_EQ(saved.InviteList().Cell(7, 0), QStringLiteral("50"));
    EXPECT_EQ(saved.InviteList().Cell(8, 0), QStringLiteral("1"));
}

TEST_F(InvitationSending, WhileAMailingWaitsSendNowAndClosingAreRefusedAndItEndsNormally)
{
    const Server server;
    NEED_SMTP_SERVER(server);
    saveAccount(server);
    QList<QStringList> rows;
    for (int i = 0; i < 5; ++i)
        rows << QStringList { "", QString::number(i), to(QStringLiteral("w%1").arg(i)), "W" };
    InvitationManager* w = windowWith(rows);
    prompts.queueChoice(1);
    bool tried = false;
    bool secondResult = true;
    bool closed = true;
    whileSending([&] {
        if (!w->mailing().pSending)
            return false;
        tried = true;
        secondResult = w->mailing().SendEmail(true, 0);
        closed = w->close();
        return true;
    });
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    ASSERT_TRUE(tried);
    EXPECT_FALSE(secondResult);
    EXPECT_FALSE(closed);
    EXPECT_EQ(shown(),
        (QStringList { QStringLiteral("Mailing Already in Progress.\r\nPlease wait until previous mailing is complete"),
            QStringLiteral("Please wait till sending is complete before closing the invitation."),
            QStringLiteral("5 messages sent. ") }));
    EXPECT_EQ(statuses(w), QStringList(5, QStringLiteral("1")));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(server.received(to(QStringLiteral("w%1").arg(i))).size(), 1);
}

TEST_F(InvitationSending, TheProgramsExitWaitsForAMailingThatWaitsForTheServer)
{
    const Server server;
    NEED_SMTP_SERVER(server);
    MainWindowTest::StartedProgram program(MainWindowTest::kNoHomePage, {}, {}, &prompts);
    saveAccount(server);
    InvitationManager* w = Invitations_OpenFile(services, QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->switchToTab(InvitationManager::ListTab));
    w->list().grid().setRows(4);
    for (int i = 1; i <= 3; ++i)
        w->list().grid().setRowTexts(i, { "", QString::number(i), to(QStringLiteral("x%1").arg(i)), "X" });
    w->Invitation.URL = QStringLiteral("http://www.example.com/s.htm");
    program.prompts.clear();
    program.prompts.queueChoice(1);
    bool tried = false;
    bool cancelled = false;
    whileSending([&] {
        if (!w->mailing().pSending)
            return false;
        tried = true;
        program.window->ActiveBar_QueryUnload(cancelled);
        return true;
    });
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    ASSERT_TRUE(tried);
    EXPECT_TRUE(cancelled);
    QStringList texts;
    for (const PromptMessage& m : program.prompts.messages())
        texts << m.text;
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("Please wait till sending is complete before closing the invitation."),
            QStringLiteral("3 messages sent. ") }));
    EXPECT_EQ(program.endedWith, -1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(server.received(to(QStringLiteral("x%1").arg(i))).size(), 1);
    // The mailing left the invitation changed: the window is closed without saving.
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
}

TEST_F(InvitationSending, StopInTheStatusWindowLeavesTheUnsentRowsDueForTheNextMailing)
{
    const Server server;
    NEED_SMTP_SERVER(server);
    saveAccount(server);
    QList<QStringList> rows;
    for (int i = 0; i < 30; ++i)
        rows << QStringList { "", QString::number(i), to(QStringLiteral("s%1").arg(i)), "S" };
    InvitationManager* w = windowWith(rows);
    auto receivedCount = [&] {
        int n = 0;
        for (int i = 0; i < 30; ++i)
            n += int(server.received(to(QStringLiteral("s%1").arg(i))).size());
        return n;
    };
    prompts.queueChoice(1);
    whileSending([&] {
        if (receivedCount() < 10)
            return false;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("frmStatus") && top->isVisible()) {
                if (auto* stop = top->findChild<QPushButton*>(QStringLiteral("CmdStop")); stop && stop->isEnabled()) {
                    stop->click();
                    return true;
                }
            }
        }
        return false;
    });
    w->mailing().SendEmail(true, 0);
    // Every row whose message arrived is at 1, every other one as it was.
    int raised = 0;
    for (int i = 0; i < 30; ++i) {
        const int got = int(server.received(to(QStringLiteral("s%1").arg(i))).size());
        EXPECT_EQ(w->list().grid().TextMatrix(i + 1, 0), got ? QStringLiteral("1") : QString()) << i;
        raised += got;
    }
    EXPECT_GE(raised, 10);
    EXPECT_LT(raised, 30);
    // Send Now again reaches the rest, and everybody once.
    prompts.clear();
    prompts.queueChoice(1);
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(shown(),
        QStringList { 30 - raised == 1 ? QStringLiteral("1 message sent. ")
                                       : QStringLiteral("%1 messages sent. ").arg(30 - raised) });
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(server.received(to(QStringLiteral("s%1").arg(i))).size(), 1) << i;
    EXPECT_EQ(statuses(w), QStringList(30, QStringLiteral("1")));
}

// Validate Email Addresses in the task pane marks the badly formed addresses; Send Now on the main
// window's command bar then leaves those rows out (though the server would take them), gives
// them the status Invalid E-mail Address, frames their addresses and says how many. No later
// mailing passes over them unmarked: they are no longer due.
TEST_F(InvitationSending, SendNowMarksTheAddressesValidateRefusesAsInvalidAndSaysHowMany)
{
    const Server server;
    NEED_SMTP_SERVER(server);
    MainWindowTest::StartedProgram program(MainWindowTest::kNoHomePage, {}, {}, &prompts);
    saveAccount(server);
    InvitationManager* w = Invitations_OpenFile(services, QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->switchToTab(InvitationManager::ListTab));
    // Badly formed, yet the SMTP server takes each: a blank before the address, no point after
    // the "@", a final point.
    const QString a = to("a"), c = to("c");
    const QString blank = QLatin1String(" ") + to("blank");
    const QString noPoint = QLatin1String("nopoint-") + tag + QLatin1String("@example");
    const QString finalPoint = to("final") + u'.';
    const QList<QStringList> rows { { "", "1", a, "Ann" }, { "", "2", blank, "Bea" }, { "0", "3", c, "Cy" },
        { "", "4", noPoint, "Di" }, { "1", "5", finalPoint, "Ed" } };
    w->list().grid().setRows(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        w->list().grid().setRowTexts(r + 1, rows.at(r));
    w->Invitation.URL = QStringLiteral("http://www.example.com/s.htm");

    InvitePane::Services paneServices;
    paneServices.mainBar = [&] { return &program.window->commandBar(); };
    auto realPane = std::make_unique<InvitePane>(paneServices);
    realPane->show();
    realPane->Af_Connect(*w);
    program.prompts.clear();
    QTest::mouseClick(realPane->link(QStringLiteral("LblValidateAddresses")), Qt::LeftButton);
    auto texts = [&] {
        QStringList shownTexts;
        for (const PromptMessage& m : program.prompts.messages())
            shownTexts << m.text;
        return shownTexts;
    };
    ASSERT_EQ(texts(), QStringList { QStringLiteral("One or more improperly formatted e-mail addresses found") });

    program.prompts.clear();
    program.prompts.queueChoice(1); // Initial Invitation
    CommandBar& bar = program.window->commandBar();
    emit bar.toolClick(&bar.tool(QStringLiteral("miINSend")));
    EXPECT_EQ(texts(),
        QStringList { QStringLiteral("2 messages sent. \r\n2 respondents were left out: their e-mail addresses are "
                                     "improperly formatted.\r\nThose respondents now have the status Invalid E-mail "
                                     "Address.") });
    EXPECT_EQ(server.received(a).size(), 1);
    EXPECT_EQ(server.received(c).size(), 1);
    for (const QString& bad : { blank.trimmed(), noPoint, finalPoint, finalPoint.chopped(1) })
        EXPECT_TRUE(server.received(bad).isEmpty()) << bad.toStdString();
    EXPECT_EQ(statuses(w), (QStringList { "1", "50", "1", "50", "1" }));
    for (const int r : { 2, 4 })
        EXPECT_EQ(w->list().grid().cells().borderWidth(r, 2), 2) << r;
    program.window->resize(1000, 500);
    ASSERT_TRUE(w->switchToTab(InvitationManager::ListTab));
    DialogTest::screenshot(*program.window, QStringLiteral("invitation-list-invalid-addresses.png"));

    // The reminder reaches the three at 1 but the one whose address is badly formed: one message,
    // and she is marked too.
    program.prompts.clear();
    program.prompts.queueChoice(2); // First Reminder
    emit bar.toolClick(&bar.tool(QStringLiteral("miINSend")));
    EXPECT_EQ(texts(),
        QStringList { QStringLiteral("2 messages sent. \r\n1 respondent was left out: the e-mail address is improperly "
                                     "formatted.\r\nThat respondent now has the status Invalid E-mail Address.") });
    EXPECT_EQ(statuses(w), (QStringList { "2", "50", "2", "50", "50" }));

    // Nobody is due for an initial invitation any more: the rows marked are not passed over
    // again unmarked.
    program.prompts.clear();
    program.prompts.queueChoice(1);
    emit bar.toolClick(&bar.tool(QStringLiteral("miINSend")));
    EXPECT_EQ(texts(), QStringList { QStringLiteral("0 messages sent. ") });
    for (const QString& bad : { blank.trimmed(), noPoint, finalPoint, finalPoint.chopped(1) })
        EXPECT_TRUE(server.received(bad).isEmpty()) << bad.toStdString();
    EXPECT_EQ(statuses(w), (QStringList { "2", "50", "2", "50", "50" }));
    // Saved, the statuses are in the file.
    const QString path = QDir(folder).filePath(QStringLiteral("marked.inv"));
    ASSERT_TRUE(w->INV_FileSave(path));
    SurveyInvite saved;
    ASSERT_TRUE(saved.XmlLoad(prompts, path));
    EXPECT_EQ(saved.InviteList().Cell(2, 0), QStringLiteral("50"));
    EXPECT_EQ(saved.InviteList().Cell(5, 0), QStringLiteral("50"));
}

// A mailing in which the server refuses one recipient: the mail library's status window opens in
// front of the main window, ends in a final state (not on "Disconnecting...") and lists the
// refused address with the server's reply. QUORVEX_SCREENSHOT_DIR names a folder for its picture.
TEST_F(InvitationSending, TheStatusWindowComesToTheFrontAndListsTheRefusedAddressWithTheReply)
{
    const Server server;
    NEED_SMTP_SERVER(server);
    MainWindowTest::StartedProgram program(MainWindowTest::kNoHomePage, {}, {}, &prompts);
    saveAccount(server);
    program.window->show();
    InvitationManager* w = Invitations_OpenFile(services, QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->switchToTab(InvitationManager::ListTab));
    const QString refused = QLatin1String("refuse-") + to("x");
    const QList<QStringList> rows { { "", "1", to("a"), "Ann" }, { "", "2", refused, "Rex" },
        { "", "3", to("c"), "Cy" } };
    w->list().grid().setRows(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        w->list().grid().setRowTexts(r + 1, rows.at(r));
    w->Invitation.URL = QStringLiteral("http://www.example.com/s.htm");
    program.window->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(program.window->isActiveWindow());

    auto statusWindow = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmStatus") && top->isVisible())
                return top;
        return static_cast<QWidget*>(nullptr);
    };
    bool seen = false;
    bool activeWhenShown = false;
    // Looked at while the messages go out (the window's own events have been handled by then).
    whileSending([&] {
        QWidget* status = statusWindow();
        const auto* line = status ? status->findChild<QLabel*>(QStringLiteral("LblStatus")) : nullptr;
        if (!line || !line->text().startsWith(QLatin1String("Sending message")))
            return false;
        seen = true;
        activeWhenShown = status->isActiveWindow();
        return true;
    });
    program.prompts.clear();
    program.prompts.queueChoice(1);
    CommandBar& bar = program.window->commandBar();
    emit bar.toolClick(&bar.tool(QStringLiteral("miINSend")));
    QCoreApplication::processEvents();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(activeWhenShown) << "the status window opens in front of the main window";
    EXPECT_EQ(statuses(w), (QStringList { "1", "50", "1" }));
    // The box at the end counts the refusal and points at the window.
    QStringList told;
    for (const PromptMessage& m : program.prompts.messages())
        told << m.title + QLatin1String(": ") + m.text;
    EXPECT_EQ(told,
        QStringList { QStringLiteral("Send Mail: 2 messages sent. \r\n1 message was refused by the server; the Mailer "
                                     "window lists it with the server's reply.\r\nThat respondent now has the status "
                                     "Invalid E-mail Address.") });

    QWidget* status = statusWindow();
    ASSERT_NE(status, nullptr) << "the window stays with its error";
    EXPECT_TRUE(status->isActiveWindow()) << "the window with the error is in front";
    auto* line = status->findChild<QLabel*>(QStringLiteral("LblStatus"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Finished with 1 error, listed below."));
    auto* errors = status->findChild<QTableWidget*>(QStringLiteral("FG"));
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(errors->rowCount(), 1);
    EXPECT_EQ(errors->item(0, 0)->text(),
        QStringLiteral("The message could not be sent because one of the recipients was rejected by the server.\r\n"
                       "Recipient: '%1'\r\nServer Response: '550 5.1.1 Recipient refused'")
            .arg(refused));
    EXPECT_EQ(errors->horizontalScrollBar()->maximum(), 0) << "the line is shown whole";
    const QImage shot = status->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        shot.save(out + QLatin1String("/invitation-mailing-status.png"));

    // Window, Window List names it after the documents; chosen, it comes to the front again.
    program.window->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_FALSE(status->isActiveWindow());
    program.prompts.clear();
    program.prompts.queueChoice(2);
    program.click("miWWindowList");
    ASSERT_EQ(program.prompts.lists().size(), 1);
    EXPECT_EQ(program.prompts.lists().at(0).title, QStringLiteral("Window List"));
    EXPECT_EQ(program.prompts.lists().at(0).choices, (QStringList { w->windowTitle(), QStringLiteral("Mailer") }));
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(status->isActiveWindow()) << "the chosen window is in front";
    // The mailing left the invitation changed: the window is closed without saving.
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
}

// A server that takes three messages and then closes the connection.
class CuttingServer : public QObject {
public:
    CuttingServer()
    {
        mListener.listen(QHostAddress::LocalHost);
        connect(&mListener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = mListener.nextPendingConnection()) {
                s->write("220 cut ESMTP\r\n");
                connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            }
        });
    }
    int port() const { return mListener.serverPort(); }
    int taken = 0;

private:
    void serve(QTcpSocket* s)
    {
        mBuffer += s->readAll();
        qsizetype end;
        while ((end = mBuffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = mBuffer.left(end);
            mBuffer.remove(0, end + 2);
            if (mInData) {
                if (line == ".") {
                    mInData = false;
                    ++taken;
                    s->write("250 taken\r\n");
                }
                continue;
            }
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "MAIL" && taken >= 3) {
                s->close();
                return;
            }
            if (verb == "EHLO")
                s->write("250-cut\r\n250 8BITMIME\r\n");
            else if (verb == "DATA") {
                mInData = true;
                s->write("354 go on\r\n");
            } else if (verb == "QUIT") {
                s->write("221 bye\r\n");
                s->disconnectFromHost();
            } else
                s->write("250 ok\r\n");
        }
    }
    QTcpServer mListener;
    QByteArray mBuffer;
    bool mInData = false;
};

TEST_F(InvitationSending, AConnectionCutAfterThreeMessagesRaisesThoseThreeAndTheRestGoNextTime)
{
    const Server server;
    NEED_SMTP_SERVER(server);
    CuttingServer cutting;
    saveAccount(server, cutting.port());
    QList<QStringList> rows;
    for (int i = 0; i < 6; ++i)
        rows << QStringList { "", QString::number(i), to(QStringLiteral("k%1").arg(i)), "K" };
    InvitationManager* w = windowWith(rows);
    prompts.queueChoice(1);
    w->mailing().SendEmail(true, 0);
    EXPECT_EQ(cutting.taken, 3);
    EXPECT_EQ(statuses(w), (QStringList { "1", "1", "1", "", "", "" }));
    EXPECT_EQ(shown().last(),
        QStringLiteral("3 messages sent. \r\nThe mailing ended before every message was sent; the Mailer window says "
                       "why. The respondents it did not reach keep their status, so the next mailing reaches them."));
    // The mail library's status window stays with the error shown.
    bool errorShown = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("frmStatus") && top->isVisible())
            if (auto* errors = top->findChild<QLabel*>(QStringLiteral("LblErrors")); errors && errors->isVisible())
                errorShown = true;
    }
    EXPECT_TRUE(errorShown);

    // The real server then gets the rest only.
    saveAccount(server);
    prompts.clear();
    prompts.queueChoice(1);
    EXPECT_TRUE(w->mailing().SendEmail(true, 0));
    EXPECT_EQ(statuses(w), QStringList(6, QStringLiteral("1")));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(server.received(to(QStringLiteral("k%1").arg(i))).size(), i < 3 ? 0 : 1) << i;
}

} // namespace
