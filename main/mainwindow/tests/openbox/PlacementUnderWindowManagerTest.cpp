// The main window's placement under a real reparenting window manager: Xvfb and openbox on a
// display of the test's own, the program started, closed through the window manager (as a
// user's click on the close button does) and started again. Three runs must leave the stored
// placement unchanged and put the window where the settings say. Skips where Xvfb or openbox is
// missing.
//
// QUORVEX_SCREENSHOT_DIR=<folder> also saves a picture of the screen in each run (through xwd,
// when it is installed).
#include "OpenboxSupport.h"

#include "host/HostPaths.h"
#include "host/Win1252.h"

using namespace OpenboxTest;

namespace {

QString settingsFile()
{
    return HostPaths::configDir() + QStringLiteral("/QUORVEXA.INI");
}

// The placement lines of the settings file, sorted (the program writes the file sorted).
QStringList placement()
{
    QStringList lines;
    for (const QString& line : Win1252::decode(TestEnv::readBytes(settingsFile())).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1String("Main Dimensions.")))
            lines.append(line);
    }
    lines.sort();
    return lines;
}

TEST(PlacementUnderWindowManager, ThreeRunsKeepTheWindowWhereItWas)
{
    Screen screen;
    if (!screen.skip.isEmpty())
        GTEST_SKIP() << screen.skip.toStdString();
    ASSERT_FALSE(screen.display.isEmpty()) << "Xvfb did not start";
    ASSERT_TRUE(screen.managed) << "openbox did not take the screen";
    XDisplay& x = *screen.x;
    const QProcessEnvironment env = screen.programEnvironment();
    ASSERT_TRUE(env.value(QStringLiteral("QUORVEX_ROOT")).startsWith(TestEnv::root()));

    // A normal window 600 x 400 pixels at (100, 100): 15 twips to the pixel.
    QDir().mkpath(HostPaths::configDir());
    TestEnv::writeBytes(settingsFile(),
        "Show Survey HomePage at Startup=NO\r\nMain Dimensions.WinState=0\r\nMain Dimensions.Height=6000\r\n"
        "Main Dimensions.Width=9000\r\nMain Dimensions.Top=1500\r\nMain Dimensions.Left=1500\r\n");
    const QStringList first = placement();

    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Child program;
        program.process->setProcessEnvironment(env);
        program.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.process->start(QStringLiteral(QUORVEXER_PATH), {});
        ASSERT_TRUE(program.process->waitForStarted(20000));

        xcb_window_t window = 0;
        ASSERT_TRUE(waitFor(
            [&] {
                for (const xcb_window_t w : x.clients()) {
                    if (x.processOf(w) == program.process->processId())
                        window = w;
                }
                return window != 0;
            },
            30000))
            << "the main window did not appear";
        // The window manager frames and places it, and the program lays itself out: the window
        // comes to its stored place (a window that lands elsewhere shows in the failure).
        std::optional<QRect> shown;
        waitFor(
            [&] {
                shown = x.geometry(window);
                return shown == QRect(100, 100, 600, 400);
            },
            60000);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(*shown, QRect(100, 100, 600, 400));
        saveScreenshot(screen.display, QStringLiteral("placement-run%1.png").arg(run));

        x.requestClose(window);
        ASSERT_TRUE(program.process->waitForFinished(30000)) << "the program did not end";
        EXPECT_EQ(program.process->exitCode(), 0);
        EXPECT_EQ(placement(), first);
    }
}

} // namespace
