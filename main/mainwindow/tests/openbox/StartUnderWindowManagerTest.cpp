// The program as a new user starts it, as the user the test runs as (root included): on a
// fresh folder with no settings, under Xvfb and openbox, the main window comes up with the home
// page, and stays up; its caption names the program once. When the browser engine cannot start
// (here: its helper program is missing), the program still comes up and runs on, and the home
// page says why the browser is missing (written to the diagnostics file too); on a display
// without OpenGL the window and the page show as on any other. Every step waits
// for what the user would see (the window, its caption, the page drawn in it) and the program
// must still run when it is asked to close. Skips where Xvfb or openbox is missing.
//
// QUORVEX_SCREENSHOT_DIR=<folder> also saves pictures of the screen (through xwd, when it is
// installed).
#include "OpenboxSupport.h"

#include "host/HostPaths.h"
#include "host/Win1252.h"

#include <QFile>
#include <QSet>

using namespace OpenboxTest;

namespace {

QString diagnostics()
{
    return Win1252::decode(TestEnv::readBytes(HostPaths::userDataDir() + QStringLiteral("/Reserved/TUNEUP.VLM")));
}

// The processes whose parent is the process and whose name begins with the name.
int childrenNamed(qint64 parent, const QByteArray& name)
{
    int count = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the name may hold blanks, so it is read between the brackets.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest.at(1).toLongLong() == parent
            && line.mid(open + 1, close - open - 1).startsWith(name))
            ++count;
    }
    return count;
}

// The OpenGL drivers the process has loaded: the vendor libraries behind the dispatch libraries
// that Qt links (libGLX_mesa, libEGL_mesa, ...) and the DRI drivers (swrast_dri.so, ...).
QStringList openGLDriversOf(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList drivers;
    if (!maps.open(QIODevice::ReadOnly))
        return drivers;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at < 0)
            continue;
        const QString file = QString::fromLocal8Bit(line.mid(at));
        const QString name = file.section(u'/', -1);
        if ((name.startsWith(QLatin1String("libGLX_")) || name.startsWith(QLatin1String("libEGL_"))
                || name.contains(QLatin1String("_dri.so")))
            && !drivers.contains(file))
            drivers.append(file);
    }
    return drivers;
}

struct Started {
    Child program;
};

// The program's main window: its client window that carries a caption (the program has that one
// top-level window at the start; a native window being replaced would show as another).
xcb_window_t mainWindowOf(Screen& screen, Started& started)
{
    for (const xcb_window_t w : screen.x->windowsOf(started.program.process->processId()))
        if (!screen.x->title(w).isEmpty())
            return w;
    return 0;
}

// Starts the program on the screen and waits for its main window.
void start(Screen& screen, const QProcessEnvironment& env, Started& started)
{
    started.program.process->setProcessEnvironment(env);
    started.program.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    started.program.process->start(QStringLiteral(QUORVEXER_PATH), {});
    ASSERT_TRUE(started.program.process->waitForStarted(20000));
    ASSERT_TRUE(waitFor([&] { return mainWindowOf(screen, started) != 0; }, 60000)) << "the main window did not appear";
}

// The main window's caption, once it has one: the window may be between its two native windows
// for a moment (a busy machine makes the moment long).
QString captionOf(Screen& screen, Started& started)
{
    QString caption;
    waitFor(
        [&] {
            const xcb_window_t w = mainWindowOf(screen, started);
            caption = w ? screen.x->title(w) : QString();
            return !caption.isEmpty();
        },
        60000);
    return caption;
}

// Whether the main window shows the home page: the left half of the window's middle (the page,
// maximised in the workspace, its lists of links on the left) holds drawn text, many colours,
// where a window not drawn yet is black and the empty workspace one grey.
bool homePageShown(Screen& screen, Started& started)
{
    const xcb_window_t w = mainWindowOf(screen, started);
    const std::optional<QRect> at = w ? screen.x->geometry(w) : std::nullopt;
    if (!at || at->width() < 30 || at->height() < 30)
        return false;
    const QRect page(at->x(), at->y() + at->height() / 4, at->width() / 2, at->height() / 2);
    const QImage shown = screen.x->image(page);
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height() && colours.size() <= 8; ++y)
        for (int x = 0; x < shown.width() && colours.size() <= 8; ++x)
            colours.insert(shown.pixel(x, y));
    return colours.size() > 8;
}

// Asks the main window to close, again while the program runs on: a request sent to a native
// window that was just replaced reaches nobody. The program must still run when it is asked.
void closeThroughTheWindowManager(Screen& screen, Started& started)
{
    ASSERT_EQ(started.program.process->state(), QProcess::Running)
        << "the program ended before it was asked to close (exit code " << started.program.process->exitCode() << ")";
    const bool ended = waitFor(
        [&] {
            if (const xcb_window_t w = mainWindowOf(screen, started))
                screen.x->requestClose(w);
            return started.program.process->waitForFinished(3000);
        },
        90000);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(started.program.process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(started.program.process->exitCode(), 0);
}

class StartUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!screen.skip.isEmpty())
            GTEST_SKIP() << screen.skip.toStdString();
        ASSERT_FALSE(screen.display.isEmpty()) << "Xvfb did not start";
        ASSERT_TRUE(screen.managed) << "openbox did not take the screen";
        // A fresh user: no settings, no data.
        ASSERT_FALSE(QFile::exists(HostPaths::configDir() + QStringLiteral("/QUORVEXA.INI")));
    }
    Screen screen;
};

} // namespace

TEST_F(StartUnderWindowManager, AFreshUserSeesTheMainWindowAndTheHomePage)
{
    Started started;
    start(screen, screen.programEnvironment(), started);
    const qint64 pid = started.program.process->processId();
    // The home page's browser is the program's own engine (its helper processes are the
    // program's children); where the engine cannot run as this user, the page says so instead.
    bool browser = false;
    ASSERT_TRUE(waitFor(
        [&] {
            browser = childrenNamed(pid, "QtWebEngineProc") > 0;
            return browser || diagnostics().contains(QLatin1String("HomePage.HTMLViewer"));
        },
        120000))
        << "the home page made no browser and told no reason";
    // The page shows once the browser has drawn it.
    EXPECT_TRUE(waitFor([&] { return homePageShown(screen, started); }, 120000)) << "the home page did not show";
    ASSERT_EQ(started.program.process->state(), QProcess::Running) << "the program ended";
    EXPECT_EQ(captionOf(screen, started), QStringLiteral("Quorvexer"));
    if (browser) {
        EXPECT_FALSE(diagnostics().contains(QLatin1String("HomePage.HTMLViewer"))) << diagnostics().toStdString();
    }
    EXPECT_TRUE(QFile::exists(HostPaths::userDataDir() + QStringLiteral("/Home Page/temp.htm")));
    saveScreenshot(screen.display, QStringLiteral("start-fresh-user.png"));
    closeThroughTheWindowManager(screen, started);
}

// A display that gives no OpenGL (the platform told to use none): the browser draws the home page
// in software, so the main window and the page show as on any display.
TEST_F(StartUnderWindowManager, WithoutOpenGLTheMainWindowAndTheHomePageShow)
{
    QProcessEnvironment env = screen.programEnvironment();
    env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    Started started;
    start(screen, env, started);
    const qint64 pid = started.program.process->processId();
    ASSERT_TRUE(waitFor(
        [&] {
            return childrenNamed(pid, "QtWebEngineProc") > 0
                || diagnostics().contains(QLatin1String("HomePage.HTMLViewer"));
        },
        120000))
        << "the home page made no browser and told no reason";
    EXPECT_TRUE(waitFor([&] { return homePageShown(screen, started); }, 120000)) << "the home page did not show";
    EXPECT_EQ(captionOf(screen, started), QStringLiteral("Quorvexer"));
    saveScreenshot(screen.display, QStringLiteral("start-without-opengl.png"));
    closeThroughTheWindowManager(screen, started);
}

// From its first appearance until the home page shows in the browser, the program has one
// top-level window on the screen, the same native window, never taken off the screen (a window
// made again when the browser arrives would vanish for a moment and come back under a new
// number), and nothing of the invitations shows as a window of its own. The window comes up
// without OpenGL: no OpenGL driver is loaded when it appears (the browser comes seconds later,
// once the engine's check has run).
TEST_F(StartUnderWindowManager, TheMainWindowIsShownOnceThroughTheStart)
{
    Started started;
    start(screen, screen.programEnvironment(), started);
    const qint64 pid = started.program.process->processId();
    const xcb_window_t first = mainWindowOf(screen, started);
    ASSERT_NE(first, 0u);
    const QStringList drivers = openGLDriversOf(pid);
    EXPECT_TRUE(drivers.isEmpty()) << "OpenGL was set up before the main window appeared: "
                                   << drivers.join(u' ').toStdString();
    QSet<xcb_window_t> windows;
    QStringList titles;
    int samplesOffScreen = 0;
    bool browser = false;
    const auto look = [&] {
        for (const xcb_window_t w : screen.x->windowsOf(pid)) {
            if (!windows.contains(w))
                titles.append(screen.x->title(w));
            windows.insert(w);
        }
        if (!screen.x->viewable(first))
            ++samplesOffScreen;
    };
    // Until the browser runs and the page shows, then a few more looks while the browser draws it.
    ASSERT_TRUE(waitFor(
        [&] {
            look();
            browser = childrenNamed(pid, "QtWebEngineProc") > 0;
            return (browser || diagnostics().contains(QLatin1String("HomePage.HTMLViewer")))
                && homePageShown(screen, started);
        },
        120000))
        << "the home page did not show";
    for (int i = 0; i < 40; ++i) {
        look();
        QThread::msleep(50);
    }
    ASSERT_EQ(started.program.process->state(), QProcess::Running) << "the program ended";
    EXPECT_EQ(windows, QSet<xcb_window_t> { first }) << "windows seen: " << titles.join(u'|').toStdString();
    EXPECT_EQ(samplesOffScreen, 0) << "the main window left the screen during the start";
    for (const QString& title : titles)
        EXPECT_FALSE(title.contains(QLatin1String("Invit"), Qt::CaseInsensitive)) << title.toStdString();
    saveScreenshot(screen.display, QStringLiteral("start-shown-once.png"));
    closeThroughTheWindowManager(screen, started);
}

TEST_F(StartUnderWindowManager, ABrowserThatCannotStartLeavesTheProgramRunningAndSaysWhy)
{
    QProcessEnvironment env = screen.programEnvironment();
    env.insert(
        QStringLiteral("QTWEBENGINEPROCESS_PATH"), TestEnv::root() + QStringLiteral("/missing/QtWebEngineProcess"));
    Started started;
    start(screen, env, started);
    ASSERT_TRUE(waitFor([&] { return diagnostics().contains(QLatin1String("HomePage.HTMLViewer")); }, 120000))
        << "the home page did not say why the browser is missing";
    EXPECT_TRUE(diagnostics().contains(QLatin1String("The built-in browser could not start")))
        << diagnostics().toStdString();
    EXPECT_TRUE(diagnostics().contains(QLatin1String("missing/QtWebEngineProcess"))) << diagnostics().toStdString();
    // The page shows in the simple viewer, and the program runs on until it is asked to close.
    EXPECT_TRUE(waitFor([&] { return homePageShown(screen, started); }, 120000)) << "the home page did not show";
    ASSERT_EQ(started.program.process->state(), QProcess::Running) << "the program ended";
    EXPECT_EQ(childrenNamed(started.program.process->processId(), "QtWebEngineProc"), 0);
    EXPECT_EQ(captionOf(screen, started), QStringLiteral("Quorvexer"));
    saveScreenshot(screen.display, QStringLiteral("start-without-browser.png"));
    closeThroughTheWindowManager(screen, started);
}
