// Undo and Redo by their keys in the response data window of the program itself, under Xvfb and
// openbox (label openbox), where the keys are the X11 desktop's: the program opens a response
// database named on its command line, a name is typed into a cell, Ctrl+Z takes it back, and both
// keys desktops use for Redo, Ctrl+Y and Ctrl+Shift+Z, make it again; the keyboard goes through
// the X server (xdotool), and each step is read back from the database file. Skips where Xvfb,
// openbox or xdotool is missing.
//
// QUORVEX_SCREENSHOT_DIR=<folder> also saves a picture of the window (through xwd).
#include "../ResponseViewFixture.h"

#include "mainwindow/tests/openbox/OpenboxSupport.h"

#include "host/HostPaths.h"

#include <QColor>
#include <QProcess>
#include <QThread>

#include <cstdlib>

using namespace OpenboxTest;

namespace {

// xdotool on the test's screen.
class Keyboard {
public:
    explicit Keyboard(const QString& display)
        : mDisplay(display)
        , mProgram(QStandardPaths::findExecutable(QStringLiteral("xdotool")))
    {
    }
    bool there() const { return !mProgram.isEmpty(); }
    void run(const QStringList& arguments) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), mDisplay);
        p.setProcessEnvironment(env);
        p.start(mProgram, arguments);
        p.waitForFinished(30000);
    }
    void key(const QString& key) const { run({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key }); }
    void type(const QString& text) const
    {
        run({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text });
    }

private:
    QString mDisplay;
    QString mProgram;
};

// The middle of the grid's current cell in a picture of the window: a short run of the style's
// highlight (the window's title bars have it too, but across their width). A null point when
// the picture shows none.
QPoint currentCell(const QImage& picture)
{
    const QColor highlight(48, 140, 198); // Fusion's
    const auto lit = [&](int x, int y) {
        const QColor c = picture.pixelColor(x, y);
        return std::abs(c.red() - highlight.red()) < 24 && std::abs(c.green() - highlight.green()) < 24
            && std::abs(c.blue() - highlight.blue()) < 24;
    };
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!lit(x, y))
                continue;
            int end = x;
            while (end < picture.width() && lit(end, y))
                ++end;
            if (end - x >= 20 && end - x < 300)
                return { (x + end) / 2, y + 4 };
            x = end;
        }
    }
    return {};
}

class RedoKeysUnderWindowManager : public DataViewTest::ResponseStoreFixture {
protected:
    // The program's main window, once it has its caption.
    xcb_window_t mainWindow(const Screen& screen, const Child& program) const
    {
        for (const xcb_window_t w : screen.x->windowsOf(program.process->processId()))
            if (!screen.x->title(w).isEmpty())
                return w;
        return 0;
    }
    // Waits until the record's field holds the text; false after half a minute.
    bool storedBecomes(const QString& field, const QString& text)
    {
        return waitFor([&] { return stored(QStringLiteral("1"), field) == text; }, 30000);
    }
};

TEST_F(RedoKeysUnderWindowManager, CtrlYAndCtrlShiftZRedoInTheResponseWindow)
{
    Screen screen;
    if (!screen.skip.isEmpty())
        GTEST_SKIP() << screen.skip.toStdString();
    const Keyboard keyboard(screen.display);
    if (!keyboard.there())
        GTEST_SKIP() << "xdotool is needed to act as the user";
    ASSERT_FALSE(screen.display.isEmpty()) << "Xvfb did not start";
    ASSERT_TRUE(screen.managed) << "openbox did not take the screen";
    makeDatabase();
    const QString name = fieldNames().at(2);
    ASSERT_EQ(stored(QStringLiteral("1"), name), QStringLiteral("Name 1"));
    QDir().mkpath(HostPaths::configDir());
    TestEnv::writeBytes(
        HostPaths::configDir() + QStringLiteral("/QUORVEXA.INI"), "Show Survey HomePage at Startup=NO\r\n");

    Child program;
    program.process->setProcessEnvironment(screen.programEnvironment());
    program.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.process->start(QStringLiteral(QUORVEXER_PATH), { path });
    ASSERT_TRUE(program.process->waitForStarted(20000));
    xcb_window_t window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = mainWindow(screen, program)) != 0; }, 60000))
        << "the main window did not appear";
    keyboard.run({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window) });

    // The user clicks the grid's current cell, the first record's first field, once the window
    // shows it; the name is two fields on. F2 edits it, the typed name replaces its text, Enter
    // stores it.
    QPoint cell;
    ASSERT_TRUE(waitFor([&] { return !(cell = currentCell(windowPicture(screen.display, window))).isNull(); }, 60000))
        << "the grid did not show";
    const bool typed = waitFor(
        [&] {
            keyboard.run({ QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
                QString::number(cell.x()), QString::number(cell.y()) });
            keyboard.run({ QStringLiteral("click"), QStringLiteral("1") });
            for (const char* key : { "Right", "Right", "F2", "ctrl+a" })
                keyboard.key(QLatin1String(key));
            keyboard.type(QStringLiteral("Anna"));
            keyboard.key(QStringLiteral("Return"));
            if (storedBecomes(name, QStringLiteral("Anna")))
                return true;
            keyboard.key(QStringLiteral("Escape"));
            return false;
        },
        120000);
    ASSERT_TRUE(typed) << "the typed name was not stored: " << stored(QStringLiteral("1"), name).toStdString();

    const struct {
        const char* key;
    } redoKeys[] = { { "ctrl+y" }, { "ctrl+shift+z" } };
    for (const auto& k : redoKeys) {
        SCOPED_TRACE(k.key);
        keyboard.key(QStringLiteral("ctrl+z"));
        ASSERT_TRUE(storedBecomes(name, QStringLiteral("Name 1"))) << "Ctrl+Z undoes";
        keyboard.key(QLatin1String(k.key));
        EXPECT_TRUE(storedBecomes(name, QStringLiteral("Anna")))
            << "redone: " << stored(QStringLiteral("1"), name).toStdString();
    }
    if (!qEnvironmentVariableIsEmpty("QUORVEX_SCREENSHOT_DIR")) {
        // The picture once the window has drawn the last change: two pictures in a row alike.
        QImage last;
        waitFor(
            [&] {
                const QImage now = windowPicture(screen.display, window);
                const bool settled = !now.isNull() && now == last;
                last = now;
                return settled;
            },
            10000);
        saveScreenshot(screen.display, QStringLiteral("response-window-redo-keys.png"), window);
    }

    const bool ended = waitFor(
        [&] {
            if (const xcb_window_t w = mainWindow(screen, program))
                screen.x->requestClose(w);
            return program.process->waitForFinished(3000);
        },
        90000);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(program.process->exitCode(), 0);
}

} // namespace
