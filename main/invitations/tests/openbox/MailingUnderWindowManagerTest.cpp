// Send Now of the program itself under a real window manager: Xvfb and openbox on a display of
// the test's own, `quorvexer` opened on an invitation whose list holds an address the SMTP server
// of the test run refuses (aiosmtpd on loopback, QUORVEX_SMTP_PORT and _SPOOL), the user's keys
// and clicks through the X server (xdotool). The mail library's status window stays in front of
// the main window from the end of the job until the user closes it: while the box at the end of
// the mailing is shown, after it is closed, and after the main window is clicked; Window, Window
// List offers it and brings it forward. Skips where Xvfb, openbox, xdotool or the SMTP server is
// missing.
//
// QUORVEX_SCREENSHOT_DIR=<folder> also saves pictures of the screen (Xvfb's own) and of the status
// window (through xwd).
#include "mainwindow/tests/openbox/OpenboxSupport.h"

#include "appenv/tests/MailComponentGuard.h"
#include "appenv/tests/SmtpMailSetup.h"
#include "host/CoreRandom.h"
#include "host/HostPaths.h"
#include "host/Win1252.h"
#include "testsupport/SmtpTestServer.h"

#include <QDir>

using namespace OpenboxTest;

namespace {

// The invitation the program opens: its own list of three, the second refused by the server.
QByteArray invitation(const QStringList& addresses)
{
    QByteArray rows;
    for (int i = 0; i < addresses.size(); ++i)
        rows += "<tr><td></td><td>" + QByteArray::number(i + 1) + "</td><td>" + addresses.at(i).toLatin1()
            + "</td><td>R" + QByteArray::number(i + 1) + "</td><td></td><td></td></tr>";
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SurveyInvites version=\"6.0\" tablename=\"\" "
           "datasource=\"1\" language=\"English (U.S.)\" usespassword=\"False\"><Table><tr><th>Invite Status</th>"
           "<th>User Id</th><th>Email</th><th>First Name</th><th>Last Name</th><th>Phone</th></tr>"
        + rows
        + "</Table><Message url=\"http://www.example.com/s.htm?id=%User Id%\" subject=\"Our survey\" "
          "aolmessage=\"\">Dear %First Name%, please answer: %URL%</Message></SurveyInvites>";
}

class MailingUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        NEED_SMTP_SERVER(server);
        if (!screen.skip.isEmpty())
            GTEST_SKIP() << screen.skip.toStdString();
        keyboard = std::make_unique<Keyboard>(screen.display);
        if (!keyboard->there())
            GTEST_SKIP() << "xdotool is needed to act as the user";
        ASSERT_FALSE(screen.display.isEmpty()) << "Xvfb did not start";
        ASSERT_TRUE(screen.managed) << "openbox did not take the screen";
    }
    // The program's client window of the title (a pattern; the window manager shows the program's
    // name after a dialog's title), 0 when it has none.
    xcb_window_t windowTitled(const QString& pattern) const
    {
        const QRegularExpression title(pattern);
        for (const xcb_window_t w : screen.x->windowsOf(program.process->processId()))
            if (title.match(screen.x->title(w)).hasMatch() && screen.x->viewable(w))
                return w;
        return 0;
    }
    xcb_window_t waitForWindow(const QString& pattern, int timeoutMs = 120000) const
    {
        xcb_window_t found = 0;
        waitFor([&] { return (found = windowTitled(pattern)) != 0; }, timeoutMs);
        return found;
    }
    // The upper window is above the lower one in the window manager's stack.
    bool above(xcb_window_t upper, xcb_window_t lower) const
    {
        const QList<xcb_window_t> order = screen.x->stacking();
        return order.contains(upper) && order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
    }
    xcb_window_t activeWindow() const { return screen.x->activeWindow(); }

    // A menu command given with the keyboard, until the window it opens shows: keys pressed before
    // a busy program has opened its menu are lost, and the user presses them again.
    xcb_window_t menuCommand(const QStringList& keys, const QString& window)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            keyboard->keys(keys);
            if (const xcb_window_t found = waitForWindow(window, 20000))
                return found;
            keyboard->keys({ QStringLiteral("Escape"), QStringLiteral("Escape") });
        }
        return 0;
    }

    // Mail Setup is saved through the mail library, whose classes leave the registry with the test.
    MailComponentGuard mailLibrary;
    SmtpTestServer server;
    Screen screen;
    std::unique_ptr<Keyboard> keyboard;
    Child program;
};

TEST_F(MailingUnderWindowManager, TheStatusWindowWithTheRefusalStaysInFrontUntilItIsClosed)
{
    const QString tag = CoreRandom().RandomText(8);
    const QString first = QStringLiteral("a-%1@example.org").arg(tag);
    const QString refused = QStringLiteral("refuse-%1@example.org").arg(tag);
    const QString third = QStringLiteral("c-%1@example.org").arg(tag);
    SaveSmtpMailSetup(server, QStringLiteral("Survey Team"), QStringLiteral("surveys@example.com"));
    QDir().mkpath(HostPaths::configDir());
    TestEnv::writeBytes(HostPaths::configDir() + QStringLiteral("/QUORVEXA.INI"),
        "Show Survey HomePage at Startup=NO\r\nMain Dimensions.WinState=0\r\nMain Dimensions.Height=9000\r\n"
        "Main Dimensions.Width=12000\r\nMain Dimensions.Top=600\r\nMain Dimensions.Left=600\r\n");
    const QString file = TestEnv::freshDir(QStringLiteral("mailing")) + QStringLiteral("/mailing.inv");
    TestEnv::writeBytes(file, invitation({ first, refused, third }));

    program.process->setProcessEnvironment(screen.programEnvironment());
    program.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.process->start(QStringLiteral(QUORVEXER_PATH), { file });
    ASSERT_TRUE(program.process->waitForStarted(20000));
    const xcb_window_t main = waitForWindow(QStringLiteral("^Quorvexer$"));
    ASSERT_NE(main, 0u) << "the main window did not appear";
    QThread::msleep(3000);

    // Invitation, Send Now; the kind of mailing: Initial Invitation, chosen already.
    const xcb_window_t kinds
        = menuCommand({ QStringLiteral("alt+n"), QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return") },
            QStringLiteral("^Send Invitation( —|$)"));
    ASSERT_NE(kinds, 0u) << "Send Now did not ask for the kind of mailing";
    keyboard->keys({ QStringLiteral("Return") });

    // The mailing ends with the refusal in the status window and the box over the main window.
    const xcb_window_t box = waitForWindow(QStringLiteral("^Send Mail( —|$)"));
    ASSERT_NE(box, 0u) << "the box at the end of the mailing did not come";
    const xcb_window_t status = windowTitled(QStringLiteral("^Mailer( —|$)"));
    ASSERT_NE(status, 0u) << "the status window is not on the screen";
    EXPECT_TRUE(above(status, main)) << "the status window dropped behind the main window as the box came";
    screen.saveFramebuffer(QStringLiteral("mailing-box.png"));

    // The box closed with Enter: the status window is still in front of the main window.
    keyboard->keys({ QStringLiteral("Return") });
    ASSERT_TRUE(waitFor([&] { return windowTitled(QStringLiteral("^Send Mail( —|$)")) == 0; }, 30000));
    QThread::msleep(1000);
    EXPECT_TRUE(screen.x->viewable(status));
    EXPECT_TRUE(above(status, main)) << "the status window is behind the main window after the box";
    screen.saveFramebuffer(QStringLiteral("mailing-status-after-box.png"));
    saveScreenshot(screen.display, QStringLiteral("mailing-status-window.png"), status);

    // A click into the main window: it takes the keyboard, the status window stays in front.
    const std::optional<QRect> mainPlace = screen.x->geometry(main);
    ASSERT_TRUE(mainPlace.has_value());
    keyboard->click(main, 20, mainPlace->height() - 40);
    ASSERT_TRUE(waitFor([&] { return activeWindow() == main; }, 20000)) << "the main window did not take the keyboard";
    EXPECT_TRUE(above(status, main)) << "the status window went behind the clicked main window";

    // Window, Window List: the last entry is the status window, which comes forward.
    const xcb_window_t list = menuCommand({ QStringLiteral("alt+w"), QStringLiteral("Down"), QStringLiteral("Return") },
        QStringLiteral("^Window List( —|$)"));
    ASSERT_NE(list, 0u) << "the Window List did not come up";
    keyboard->keys({ QStringLiteral("End"), QStringLiteral("Return") });
    EXPECT_TRUE(waitFor([&] { return activeWindow() == status; }, 20000))
        << "choosing the status window in the Window List did not bring it forward";

    // Closed with Enter (its Hide button), it is gone.
    keyboard->keys({ QStringLiteral("Return") });
    EXPECT_TRUE(waitFor([&] { return windowTitled(QStringLiteral("^Mailer( —|$)")) == 0; }, 20000));

    // The program closed as the window manager's close button does; the changed invitation is
    // not saved.
    screen.x->requestClose(main);
    const xcb_window_t save = waitForWindow(QStringLiteral("^Quorvex( —|$)"));
    ASSERT_NE(save, 0u) << "the program did not ask whether to save the invitation";
    keyboard->keys({ QStringLiteral("alt+n") });
    ASSERT_TRUE(program.process->waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(program.process->exitCode(), 0);

    EXPECT_EQ(server.received(first).size(), 1);
    EXPECT_EQ(server.received(third).size(), 1);
    EXPECT_TRUE(server.received(refused).isEmpty());
}

} // namespace
