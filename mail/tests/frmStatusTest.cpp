// The mail status window offscreen with a notification area of the test's: progress texts, the
// error list and its caption, how the window ends with and without errors, Hide and the close
// box while a job runs, the tray icon's menu, and a desktop without a notification area.
//
// The windows the library makes for the SMTP sender's jobs: a new one per job, Stop reaching the
// sender, the errors staying after the job.
//
// QUORVEX_SCREENSHOT_DIR names a folder for pictures of a running and a failed job.
#include "mail/frmStatus.h"
#include "FakeTray.h"
#include "MailTestSupport.h"
#include "host/Prompter.h"
#include "mail/core/VlmSMTP.h"
#include "mail/core/tests/ScriptedSmtpServer.h"
#include "mail/frmSysTray.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QThread>

using namespace MailTest;

namespace {

// A job's window, closed at the end of the test if it is still there.
struct Job {
    explicit Job(FakeTray& tray)
        : window(new frmStatus(tray.factory()))
    {
        window->Af_Open(QStringLiteral("Connecting to server..."));
    }
    ~Job()
    {
        if (window) {
            window->Af_Hide();
            delete window.data();
        }
    }
    template <typename T> T* get(const char* name) { return child<T>(window.data(), name); }
    QStringList errors()
    {
        QStringList rows;
        auto* list = get<QTableWidget>("FG");
        for (int r = 0; r < list->rowCount(); ++r)
            rows << list->item(r, 0)->text();
        return rows;
    }
    // Lets a deferred deletion happen.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPointer<frmStatus> window;
};

TEST(frmStatusTest, ProgressTextsFollowTheJob)
{
    FakeTray tray;
    Job job(tray);
    EXPECT_EQ(job.window->windowTitle(), QStringLiteral("Mailer"));
    EXPECT_TRUE(job.window->isVisible());
    EXPECT_EQ(job.window->parentWidget(), nullptr);
    EXPECT_FALSE(job.get<QLabel>("LblErrors")->isVisible());
    EXPECT_EQ(job.get<QLabel>("LblStatus")->text(), QStringLiteral("Connecting to server..."));
    EXPECT_EQ(job.get<QProgressBar>("ProgBar")->maximum(), 100);
    EXPECT_EQ(job.get<QTableWidget>("FG")->columnCount(), 1);
    EXPECT_EQ(job.get<QTableWidget>("FG")->rowCount(), 0);
    job.window->SetTotal(3);
    job.window->NextMessage(0);
    EXPECT_EQ(job.get<QLabel>("LblStatus")->text(), QStringLiteral("Sending message 1 of 3..."));
    job.window->NextMessage(1);
    EXPECT_EQ(job.get<QLabel>("LblStatus")->text(), QStringLiteral("Reading message 2 of 3..."));
    EXPECT_EQ(job.get<QProgressBar>("ProgBar")->value(), 2);
    job.window->SetStatus(QStringLiteral("Disconnecting..."));
    EXPECT_EQ(job.get<QLabel>("LblStatus")->text(), QStringLiteral("Disconnecting..."));

    // Stop raises the flag; opening the next job clears it.
    job.get<QPushButton>("CmdStop")->click();
    EXPECT_TRUE(job.window->Cancelled);
    job.window->Af_Open(QStringLiteral("again"));
    EXPECT_FALSE(job.window->Cancelled);
    EXPECT_EQ(job.get<QProgressBar>("ProgBar")->value(), 0);
    job.window->SetTotal(4);
    job.window->NextMessage(0);
    job.window->LogError(QStringLiteral("550 5.1.1 No such user"));
    screenshot(*job.window, QStringLiteral("mail-status-running.png"));
}

TEST(frmStatusTest, HowAJobEnds)
{
    struct Case {
        const char* what;
        QStringList errors;
        bool failText;
        bool staysOpen;
        QString status; // the status line at the end
    };
    const Case cases[] = {
        { "no errors", {}, false, false, {} },
        { "two errors", { QStringLiteral("first"), QStringLiteral("second") }, false, true,
            QStringLiteral("Finished with 2 errors, listed below.") },
        { "one error", { QStringLiteral("first") }, false, true,
            QStringLiteral("Finished with 1 error, listed below.") },
        { "a failure", {}, true, true, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTray tray;
        Job job(tray);
        job.window->SetStatus(QStringLiteral("Sending message 1 of 1..."));
        for (const QString& e : c.errors)
            job.window->LogError(e);
        if (c.failText)
            job.window->Fail(QStringLiteral("554 Service unavailable"));
        else
            job.window->Af_Hide();
        Job::settle();
        ASSERT_EQ(bool(job.window), c.staysOpen);
        if (!c.staysOpen)
            continue;
        EXPECT_TRUE(job.window->isVisible());
        EXPECT_TRUE(job.get<QLabel>("LblErrors")->isVisible());
        EXPECT_EQ(job.get<QLabel>("LblErrors")->text(),
            QStringLiteral("Some errors occured while processing the requested tasks. Please review the list of errors "
                           "below for more details."));
        EXPECT_FALSE(job.get<QPushButton>("CmdStop")->isEnabled());
        EXPECT_EQ(job.get<QLabel>("LblStatus")->text(), c.status);
        if (c.failText) {
            EXPECT_EQ(job.errors(), QStringList { QStringLiteral("554 Service unavailable") });
            screenshot(*job.window, QStringLiteral("mail-status-failed.png"));
        } else {
            EXPECT_EQ(job.errors(), c.errors);
        }
        // Once the job is over, Hide (and Enter and Esc) closes the window.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(job.window, &escape);
        Job::settle();
        EXPECT_FALSE(job.window);
    }
}

// Whether the window becomes the active one within a few seconds (a window manager activates
// windows after a while; the offscreen platform at once).
bool becomesActive(QWidget* window)
{
    QElapsedTimer waited;
    waited.start();
    while (!(window && window->isActiveWindow()) && waited.elapsed() < 3000) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    return window && window->isActiveWindow();
}

// The job's window comes in front of the window the user worked in, when it opens and again when
// it ends with errors, and shows each error whole: a refused recipient's line (the sentence, the
// address, the server's reply) wraps within the list instead of running off its right edge.
TEST(frmStatusTest, TheWindowComesToTheFrontAndShowsEachErrorWhole)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(640, 480);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(becomesActive(&main));

    FakeTray tray;
    Job job(tray);
    EXPECT_TRUE(becomesActive(job.window)) << "the status window opens in front";
    // The user goes back to the main window while the job runs.
    main.activateWindow();
    ASSERT_TRUE(becomesActive(&main));
    ASSERT_FALSE(job.window->isActiveWindow());

    const QString refused = VlmSMTP::kRecipientRefused
        + QStringLiteral("\r\nRecipient: 'someone.with.a.long.name@mail.example.com'\r\nServer Response: '550 5.1.1 "
                         "<someone.with.a.long.name@mail.example.com>: Recipient address rejected: User unknown'");
    job.window->SetStatus(QStringLiteral("Disconnecting..."));
    job.window->LogError(refused);
    job.window->Af_Hide();
    ASSERT_TRUE(job.window);
    EXPECT_TRUE(becomesActive(job.window)) << "the window with the errors comes back in front";
    EXPECT_EQ(job.get<QLabel>("LblStatus")->text(), QStringLiteral("Finished with 1 error, listed below."));
    auto* list = job.get<QTableWidget>("FG");
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), refused);
    // The whole text within the list's width: nothing to scroll sideways, and the row as high as
    // the wrapped lines (at least the three lines of the text).
    EXPECT_LE(list->columnWidth(0), list->viewport()->width());
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(list->rowHeight(0), 3 * list->fontMetrics().lineSpacing());
    screenshot(*job.window, QStringLiteral("mail-status-refused.png"));
}

TEST(frmStatusTest, HiddenJobsGoToTheTrayAndComeBack)
{
    FakeTray tray;
    Job job(tray);
    job.window->SetTotal(2);
    job.window->NextMessage(0);
    job.window->LogError(QStringLiteral("an early error"));
    job.get<QPushButton>("CmdHide")->click();
    EXPECT_FALSE(job.window->isVisible());
    ASSERT_NE(job.window->TrayWindow(), nullptr);
    EXPECT_EQ(tray.log, QStringList { QStringLiteral("icon Mailer") });

    // A left click does nothing; a right click offers the one item.
    QMenu* menu = job.window->TrayWindow()->popupMenu();
    tray.icon->click(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(menu->isVisible());
    tray.icon->click(QSystemTrayIcon::Context);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("&Details..."));
    menu->hide();

    // "&Details..." brings the window back with its progress and errors, and the icon goes.
    menu->actions().first()->trigger();
    Job::settle();
    EXPECT_TRUE(job.window->isVisible());
    EXPECT_EQ(job.window->TrayWindow(), nullptr);
    EXPECT_EQ(tray.log.last(), QStringLiteral("icon removed"));
    EXPECT_EQ(job.get<QLabel>("LblStatus")->text(), QStringLiteral("Sending message 1 of 2..."));
    EXPECT_EQ(job.errors(), QStringList { QStringLiteral("an early error") });

    // The close box while the job runs hides it the same way.
    job.window->close();
    Job::settle();
    ASSERT_TRUE(job.window);
    EXPECT_FALSE(job.window->isVisible());
    EXPECT_NE(job.window->TrayWindow(), nullptr);

    // The job ends with errors while hidden: the icon goes and the window comes back by itself.
    job.window->Af_Hide();
    Job::settle();
    ASSERT_TRUE(job.window);
    EXPECT_TRUE(job.window->isVisible());
    EXPECT_EQ(tray.log.last(), QStringLiteral("icon removed"));
}

TEST(frmStatusTest, AHiddenJobWithoutErrorsEndsWithItsIcon)
{
    FakeTray tray;
    Job job(tray);
    job.get<QPushButton>("CmdHide")->click();
    job.window->Af_Hide();
    Job::settle();
    EXPECT_FALSE(job.window);
    EXPECT_EQ(tray.log, (QStringList { QStringLiteral("icon Mailer"), QStringLiteral("icon removed") }));
}

TEST(frmStatusTest, WithoutANotificationAreaHideOnlyHides)
{
    FakeTray tray;
    tray.available = false;
    Job job(tray);
    job.get<QPushButton>("CmdHide")->click();
    EXPECT_FALSE(job.window->isVisible());
    EXPECT_EQ(job.window->TrayWindow(), nullptr);
    job.window->LogError(QStringLiteral("refused"));
    job.window->Af_Hide();
    Job::settle();
    ASSERT_TRUE(job.window);
    EXPECT_TRUE(job.window->isVisible());
    EXPECT_TRUE(tray.log.isEmpty());
}

// The SMTP sender's jobs in the windows the library makes for them: each job a window of its own,
// Stop in the window ending the batch, and a job's errors staying in its window after it.
TEST(frmStatusTest, TheSmtpSendersJobsShowInWindowsOfTheirOwn)
{
    const auto openWindows = [] {
        QList<QPointer<frmStatus>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* status = qobject_cast<frmStatus*>(w); status && status->isVisible())
                open << status;
        return open;
    };
    ScriptedSmtpServer server;
    server.refusedRecipients = QStringList { QStringLiteral("bo@example.com") };
    const auto settings = VlmMailSettings::create();
    settings->setProvider(PROVIDER_SMTP);
    settings->setSMTPServer(QStringLiteral("127.0.0.1"));
    settings->setSMTPPort(int16_t(server.port()));
    settings->setSMTPTimeOut(5);
    settings->setSMTPEmailAddress(QStringLiteral("team@example.com"));
    SettingsSession session(settings);
    FakeTray tray;
    VlmSMTP sender(prompter(), VlmSMTP::Options { frmStatus::jobs(tray.factory()), {} });
    sender.Register(&session);

    EXPECT_TRUE(sender.Send(
        collectionOf({ message("One", { "ann@example.com" }), message("Two", { "bo@example.com" }) }), false));
    Job::settle();
    QList<QPointer<frmStatus>> open = openWindows();
    ASSERT_EQ(open.size(), 1) << "the job with an error keeps its window";
    QTableWidget* errors = child<QTableWidget>(open.first().data(), "FG");
    ASSERT_EQ(errors->rowCount(), 1);
    EXPECT_TRUE(errors->item(0, 0)->text().startsWith(VlmSMTP::kRecipientRefused));
    EXPECT_TRUE(errors->item(0, 0)->text().contains(QStringLiteral("Recipient: 'bo@example.com'")))
        << "the line names the refused address";
    EXPECT_NE(child<QLabel>(open.first().data(), "LblStatus")->text(), QStringLiteral("Disconnecting..."));
    QPointer<frmStatus> first = open.first();

    // The next job has a window of its own; the server keeps the second message waiting and the
    // user presses Stop in that window.
    server.refusedRecipients.clear();
    server.script = [&](const QString& line) -> std::optional<QByteArray> {
        if (line != QLatin1String("RCPT TO:<di@example.com>"))
            return std::nullopt;
        for (const QPointer<frmStatus>& w : openWindows())
            if (w != first)
                child<QPushButton>(w.data(), "CmdStop")->click();
        return QByteArray();
    };
    const auto second = message("Three", { "cy@example.com" });
    const auto third = message("Four", { "di@example.com" });
    EXPECT_FALSE(sender.Send(collectionOf({ second, third }), false));
    EXPECT_TRUE(second->Sent());
    EXPECT_FALSE(third->Sent());
    Job::settle();
    EXPECT_TRUE(first) << "the earlier job's window stays with its error";

    for (const QPointer<frmStatus>& w : openWindows())
        delete w.data();
}

} // namespace
