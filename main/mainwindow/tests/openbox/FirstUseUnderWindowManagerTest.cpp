// The first minutes of new users under Xvfb and openbox, each a user of no privilege with a home
// of their own inside the test root (when the test runs as root it makes them with setpriv: a
// user id nobody on this computer has; otherwise it runs them as itself). The mouse and the
// keyboard go through the X server (xdotool), as a user's do.
//  - The first user starts the program, opens a template through File, New, Questionnaire, and
//    completes the set-up that asks where surveys are published with their own web server and
//    its addresses: that environment is the default stored in their environment file.
//  - The second user cancels the set-up: nothing is stored, and publishing then asks for the
//    set-up first.
// Skips where Xvfb, openbox or xdotool is missing, or where no such user can be made.
//
// QUORVEX_SCREENSHOT_DIR=<folder> also saves pictures of the screen (through xwd).
#include "OpenboxSupport.h"

#include "host/Win1252.h"

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace OpenboxTest;

namespace {

// A user of the test's own: a fresh home inside the test root, and (as root) a user id of no
// account, through setpriv.
struct NewUser {
    QString home;
    QString setpriv; // empty: the test's own user
    uid_t uid = 0;
    QString skip;

    explicit NewUser(const QString& name)
    {
        home = TestEnv::freshDir(QStringLiteral("home-") + name);
        if (::geteuid() != 0)
            return;
        setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) {
            skip = QStringLiteral("the test runs as root and needs setpriv (util-linux) to run as a user");
            return;
        }
        for (uid_t id = 61000; id < 65000; ++id)
            if (!::getpwuid(id)) {
                uid = id;
                break;
            }
        if (uid == 0) {
            skip = QStringLiteral("no free user id to run as");
            return;
        }
        // The user reaches their home through the test root, and owns the home.
        ::chmod(TestEnv::root().toLocal8Bit().constData(), 0711);
        for (QDirIterator it(
                 home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            ::lchown(it.next().toLocal8Bit().constData(), uid, uid);
        ::chown(home.toLocal8Bit().constData(), uid, uid);
    }
    ~NewUser()
    {
        if (::geteuid() == 0) {
            // Everything the user made goes back to the test's user, so the test main can empty
            // the root; the root is private again.
            for (QDirIterator it(home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
                 it.hasNext();)
                ::lchown(it.next().toLocal8Bit().constData(), 0, 0);
            ::chown(home.toLocal8Bit().constData(), 0, 0);
            ::chmod(TestEnv::root().toLocal8Bit().constData(), 0700);
        }
    }

    // The program's environment for this user on the screen: their own home and folders, the
    // program's folders where a user's are (no QUORVEX_ROOT).
    QProcessEnvironment environment(const Screen& screen) const
    {
        QProcessEnvironment env = screen.programEnvironment();
        for (const char* name : { "QUORVEX_ROOT", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                 "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR", "XAUTHORITY" })
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("USER"), QStringLiteral("surveyor"));
        env.insert(QStringLiteral("LOGNAME"), QStringLiteral("surveyor"));
        env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        // The browser engine's sandbox needs what a container may not give a user; the program
        // itself decides nothing else by it.
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        return env;
    }

    // Starts the program as this user.
    void start(Child& program, const Screen& screen) const
    {
        QDir().mkpath(home + QStringLiteral("/tmp"));
        QDir().mkpath(home + QStringLiteral("/runtime"));
        QFile::setPermissions(
            home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (uid != 0)
            for (const char* folder : { "/tmp", "/runtime" })
                ::chown((home + QLatin1String(folder)).toLocal8Bit().constData(), uid, uid);
        program.process->setProcessEnvironment(environment(screen));
        program.process->setWorkingDirectory(home);
        program.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (setpriv.isEmpty()) {
            program.process->start(QStringLiteral(QUORVEXER_PATH), {});
        } else {
            const QString id = QString::number(uid);
            program.process->start(setpriv,
                { QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id, QStringLiteral("--clear-groups"),
                    QStringLiteral("--"), QStringLiteral(QUORVEXER_PATH) });
        }
    }

    // The user's environment file, once the program has made one: it lives in a hidden folder
    // of the home (~/.config), so hidden folders are searched too.
    QString environmentFile() const
    {
        QDirIterator it(
            home, { QStringLiteral("environment.xml") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
};

// The interview window's buttons, from its inside's bottom-right corner (the window lays them out
// so): Next (or Finish) and Cancel.
QPoint nextButton(const QSize& window)
{
    return { window.width() - 143, window.height() - 18 };
}
QPoint cancelButton(const QSize& window)
{
    return { window.width() - 59, window.height() - 18 };
}

class FirstUseUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!screen.skip.isEmpty())
            GTEST_SKIP() << screen.skip.toStdString();
        if (!keyboard().there())
            GTEST_SKIP() << "xdotool is needed to act as the user";
        ASSERT_FALSE(screen.display.isEmpty()) << "Xvfb did not start";
        ASSERT_TRUE(screen.managed) << "openbox did not take the screen";
    }
    Keyboard& keyboard()
    {
        if (!mKeyboard)
            mKeyboard = std::make_unique<Keyboard>(screen.display);
        return *mKeyboard;
    }
    // Waits for a window of the name (a pattern) to show; 0 after a minute without it.
    quint32 waitForWindow(const QString& name, int timeoutMs = 120000)
    {
        quint32 found = 0;
        waitFor([&] { return (found = keyboard().window(name)) != 0; }, timeoutMs);
        return found;
    }
    // A menu command given with the keyboard, until the window it opens shows: keys pressed
    // before a busy program has opened its menu are lost, and the user presses them again. 0 when
    // the window did not come after three tries.
    quint32 menuCommand(const QStringList& keys, const QString& window)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            keyboard().keys(keys);
            if (const quint32 found = waitForWindow(window, 20000))
                return found;
            // A menu left open closes before the next try.
            keyboard().keys({ QStringLiteral("Escape"), QStringLiteral("Escape") });
        }
        return 0;
    }
    // The set-up's page as the window shows it, once it is as `wanted` says; a null picture after
    // a minute. The browser engine draws the page, slowly on a busy computer: it shows before it
    // has loaded, and what is typed before the page gives the keyboard to its first box is lost
    // or lands in a later box.
    QImage waitForPage(quint32 window, const std::function<bool(const QImage&)>& wanted)
    {
        QImage shown;
        const bool came = waitFor(
            [&] {
                shown = windowPicture(screen.display, window);
                return !shown.isNull() && wanted(shown);
            },
            60000);
        return came ? shown : QImage();
    }
    // The engine's ring around the box that has the keyboard: its pixels in the picture.
    static int focusRing(const QImage& picture)
    {
        int ring = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                ring += std::abs(c.red() - 229) < 24 && std::abs(c.green() - 151) < 24 && c.blue() < 48;
            }
        return ring;
    }
    // Text on the page: many shades above the buttons (an empty page is one).
    static bool drawn(const QImage& picture)
    {
        QSet<QRgb> shades;
        for (int y = 0; y < picture.height() - 48 && shades.size() <= 8; y += 2)
            for (int x = 0; x < picture.width() && shades.size() <= 8; x += 2)
                shades.insert(picture.pixel(x, y));
        return shades.size() > 8;
    }
    // The form, loaded, with the keyboard in a box.
    QImage waitForTheForm(quint32 window)
    {
        const QImage form = waitForPage(window, [](const QImage& p) { return drawn(p) && focusRing(p) > 200; });
        // The window gives the keyboard to the page as the page ends loading.
        QThread::msleep(1000);
        return form;
    }
    // A new questionnaire from the General templates, as a user picks it in the File menu.
    void openATemplate()
    {
        ASSERT_NE(waitForWindow(QStringLiteral("^Quorvexer$")), 0u) << "the main window did not appear";
        // The start-up has settled once the home page's window is there.
        ASSERT_NE(waitForWindow(QStringLiteral("Survey Home Page|Quorvexer")), 0u);
        QThread::msleep(3000);
        const quint32 dialog = menuCommand({ QStringLiteral("alt+f"), QStringLiteral("n"), QStringLiteral("q") },
            QStringLiteral("^New Questionnaire"));
        ASSERT_NE(dialog, 0u) << "the New Questionnaire dialog did not come up";
        // The dialog is drawn, over a window that holds the browser: its tabs, list and buttons
        // (a window never drawn is one shade).
        EXPECT_FALSE(waitForPage(dialog, [](const QImage& p) { return drawn(p); }).isNull())
            << "the New Questionnaire dialog was not drawn";
        // The first template of the first tab clicked (its icon at the top left of the list),
        // then OK, the dialog's default button.
        QThread::msleep(1500);
        keyboard().click(dialog, 70, 60);
        QThread::msleep(500);
        keyboard().keys({ QStringLiteral("Return") });
    }
    void closeProgram(Child& program)
    {
        const bool ended = waitFor(
            [&] {
                for (const xcb_window_t w : screen.x->windowsOf(program.process->processId()))
                    if (screen.x->title(w) == QLatin1String("Quorvexer"))
                        screen.x->requestClose(w);
                return program.process->waitForFinished(3000);
            },
            90000);
        ASSERT_TRUE(ended) << "the program did not end";
        EXPECT_EQ(program.process->exitCode(), 0);
    }

    Screen screen;

private:
    std::unique_ptr<Keyboard> mKeyboard;
};

} // namespace

TEST_F(FirstUseUnderWindowManager, ANewUserSetsUpTheirOwnWebServerAndItIsTheDefaultStored)
{
    NewUser user(QStringLiteral("first"));
    if (!user.skip.isEmpty())
        GTEST_SKIP() << user.skip.toStdString();
    Child program;
    user.start(program, screen);
    ASSERT_TRUE(program.process->waitForStarted(20000));
    openATemplate();
    const quint32 setup = waitForWindow(QStringLiteral("^Welcome to Quorvexer"));
    ASSERT_NE(setup, 0u) << "the set-up of the web environment did not come up";
    // The page takes the keyboard in its first box once it is drawn.
    ASSERT_FALSE(waitForTheForm(setup).isNull()) << "the set-up's page did not give the keyboard to its first box";
    saveScreenshot(screen.display, QStringLiteral("first-run-setup.png"), setup);
    keyboard().type(QStringLiteral("http://127.0.0.1:8080/cgi-bin/vlmsurvey.pl"));
    keyboard().keys({ QStringLiteral("Tab") });
    keyboard().type(QStringLiteral("http://127.0.0.1:8080/surveys/"));
    keyboard().keys({ QStringLiteral("Tab") });
    keyboard().type(QStringLiteral("panel-7"));
    const QSize size = keyboard().size(setup);
    ASSERT_TRUE(size.isValid());
    saveScreenshot(screen.display, QStringLiteral("first-run-filled.png"), setup);
    keyboard().click(setup, nextButton(size).x(), nextButton(size).y());
    // Next shows what was chosen, with Finish: a page without boxes.
    const bool summary = !waitForPage(setup, [](const QImage& p) { return drawn(p) && focusRing(p) == 0; }).isNull();
    saveScreenshot(screen.display, QStringLiteral("first-run-ready.png"), setup);
    ASSERT_TRUE(summary) << "Next did not lead on from the filled page";
    keyboard().click(setup, nextButton(size).x(), nextButton(size).y());
    ASSERT_TRUE(waitFor([&] { return keyboard().window(QStringLiteral("^Welcome to Quorvexer")) == 0; }, 60000))
        << "Finish did not close the set-up";
    // The questionnaire opens once the set-up is done.
    QThread::msleep(4000);
    saveScreenshot(screen.display, QStringLiteral("first-run-designer.png"));
    closeProgram(program);

    const QString file = user.environmentFile();
    ASSERT_FALSE(file.isEmpty()) << "no environment file in " << user.home.toStdString();
    const QString xml = Win1252::decode(TestEnv::readBytes(file));
    EXPECT_TRUE(xml.contains(QLatin1String("<WebEnvironment name=\"Default\" default=\"True\" "
                                           "publishlocation=\"http://127.0.0.1:8080/surveys/\" responseoption=\"1\" "
                                           "perlpath=\"http://127.0.0.1:8080/cgi-bin/vlmsurvey.pl\" "
                                           "configid=\"panel-7\"/>")))
        << xml.toStdString();
    EXPECT_EQ(xml.count(QLatin1String("default=")), 1) << xml.toStdString();
}

TEST_F(FirstUseUnderWindowManager, ANewUserWhoCancelsTheSetUpIsAskedForItWhenPublishing)
{
    NewUser user(QStringLiteral("second"));
    if (!user.skip.isEmpty())
        GTEST_SKIP() << user.skip.toStdString();
    Child program;
    user.start(program, screen);
    ASSERT_TRUE(program.process->waitForStarted(20000));
    openATemplate();
    const quint32 setup = waitForWindow(QStringLiteral("^Welcome to Quorvexer"));
    ASSERT_NE(setup, 0u) << "the set-up of the web environment did not come up";
    ASSERT_FALSE(waitForTheForm(setup).isNull()) << "the set-up's page did not give the keyboard to its first box";
    const QSize size = keyboard().size(setup);
    keyboard().click(setup, cancelButton(size).x(), cancelButton(size).y());
    ASSERT_TRUE(waitFor([&] { return keyboard().window(QStringLiteral("^Welcome to Quorvexer")) == 0; }, 60000))
        << "Cancel did not close the set-up";
    QThread::msleep(3000);
    // Nothing was stored: no environment is the default.
    const QString before = user.environmentFile();
    if (!before.isEmpty()) {
        EXPECT_FALSE(Win1252::decode(TestEnv::readBytes(before)).contains(QLatin1String("default=")));
    }

    // Publishing asks for the set-up first; No publishes nothing.
    QThread::msleep(2000);
    const quint32 asked
        = menuCommand({ QStringLiteral("alt+f"), QStringLiteral("w") }, QStringLiteral("^Publish To Web"));
    ASSERT_NE(asked, 0u) << "publishing did not ask for the set-up";
    saveScreenshot(screen.display, QStringLiteral("publish-asks-for-setup.png"));
    keyboard().keys({ QStringLiteral("Escape") });
    ASSERT_TRUE(waitFor([&] { return keyboard().window(QStringLiteral("^Publish To Web")) == 0; }, 30000));
    EXPECT_EQ(keyboard().window(QStringLiteral("^Welcome to Quorvexer")), 0u);
    closeProgram(program);
    const QString after = user.environmentFile();
    if (!after.isEmpty()) {
        EXPECT_FALSE(Win1252::decode(TestEnv::readBytes(after)).contains(QLatin1String("default=")));
    }
}
