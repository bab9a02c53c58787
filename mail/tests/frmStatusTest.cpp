// The mail status window offscreen with a notification area of the test's: progress texts, the
// error list and its caption, how the window ends with and without errors, Hide and the close
// box while a job runs, the tray icon's menu, and a desktop without a notification area.
//
// QUORVEX_SCREENSHOT_DIR names a folder for pictures of a running and a failed job.
#include "mail/frmStatus.h"
#include "FakeTray.h"
#include "MailTestSupport.h"
#include "mail/frmSysTray.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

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
    };
    const Case cases[] = {
        { "no errors", {}, false, false },
        { "two errors", { QStringLiteral("first"), QStringLiteral("second") }, false, true },
        { "a failure", {}, true, true },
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
        if (c.failText) {
            EXPECT_EQ(job.get<QLabel>("LblStatus")->text(), QString());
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

} // namespace
