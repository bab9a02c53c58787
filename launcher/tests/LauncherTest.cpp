// The launcher's run inside the test process: the wait, the start of the main program with its
// arguments, and the message when the main program cannot be started.
#include "launcher/Launcher.h"
#include "LauncherTestSupport.h"
#include "launcher/LauncherClock.h"
#include "launcher/SplashArt.h"
#include "launcher/SplashScreen.h"

#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <gmock/gmock.h>

#include <optional>

namespace {

using ::testing::ElementsAre;

// A launcher on a hand-set clock whose messages are recorded instead of shown.
struct LauncherRun {
    LauncherRun(const QString& dir, const QStringList& args)
        : launcher(dir, args)
    {
        QObject::connect(&launcher, &Launcher::finished, [this](bool started) { results << started; });
        launcher.setClock(&clock);
        launcher.setMessageSink([this](const QString& text) { messages << text; });
    }

    // Moves the clock to the end of the wait and returns once the launcher finished.
    bool finishWait()
    {
        clock.now += Launcher::kSplashSeconds;
        return spinUntil([this] { return launcher.hasFinished(); }, 10000);
    }

    FakeClock clock;
    Launcher launcher;
    QList<bool> results; // one entry per finished()
    QStringList messages;
};

TEST(Launcher, WaitsUntilTheClockHasMovedThreeWholeSeconds)
{
    const QString empty = TestEnv::freshDir(QStringLiteral("no-program"));
    LauncherRun run(empty, {});
    run.clock.now = 500;
    run.launcher.start();

    // Readings before first + 3: several poll passes each, and still nothing happens.
    for (const qint64 reading : { 500, 501, 502 }) {
        run.clock.now = reading;
        spinFor(8 * Launcher::kPollMilliseconds);
        EXPECT_FALSE(run.launcher.hasFinished()) << "reading " << reading;
        EXPECT_TRUE(run.messages.isEmpty()) << "reading " << reading;
        EXPECT_TRUE(run.launcher.splash()->isVisible()) << "reading " << reading;
    }
    run.clock.now = 503;
    ASSERT_TRUE(spinUntil([&] { return run.launcher.hasFinished(); }, 10000));
    EXPECT_FALSE(run.launcher.splash()->isVisible());
}

TEST(Launcher, MainProgramThatCannotBeStartedGivesOneMessageAfterTheWait)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        QString message;
        bool prefixOnly = false;
    };
    const Case cases[] = {
        { "missing", [](const QString&) {}, QStringLiteral("53: File not found") },
        { "a folder", [](const QString& p) { QDir().mkpath(p); }, QStringLiteral("53: File not found") },
        { "not executable",
            [](const QString& p) {
                TestEnv::writeBytes(p, "#!/bin/sh\n");
                QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
            },
            QStringLiteral("70: Permission denied") },
        // The system's own reason follows the number; only the number is ours.
        { "not a program",
            [](const QString& p) {
                TestEnv::writeBytes(p, "no program here\n");
                QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            },
            QStringLiteral("75: "), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = TestEnv::freshDir(QStringLiteral("broken"));
        LauncherRun run(dir, { QStringLiteral("a b") });
        c.make(run.launcher.programPath());
        run.launcher.start();
        spinFor(4 * Launcher::kPollMilliseconds);
        EXPECT_TRUE(run.messages.isEmpty()) << "no message before the wait is over";

        ASSERT_TRUE(run.finishWait());
        ASSERT_EQ(run.messages.size(), 1);
        // The error's number and description, then the program file that could not be started.
        const QStringList lines = run.messages.at(0).split(u'\n');
        ASSERT_EQ(lines.size(), 3) << run.messages.at(0).toStdString();
        if (c.prefixOnly)
            EXPECT_TRUE(lines.at(0).startsWith(c.message)) << lines.at(0).toStdString();
        else
            EXPECT_EQ(lines.at(0), c.message);
        EXPECT_EQ(lines.at(1), QString());
        EXPECT_EQ(lines.at(2),
            QStringLiteral("The program that could not be started: ") + dir + QStringLiteral("/quorvexer"));
        EXPECT_THAT(run.results, ElementsAre(false));
    }
}

// Without a sink the message shows in a box of its own: parented to the splash and centred on
// it, with the program file named, not a small box in a corner of the screen.
TEST(Launcher, TheFailureMessageShowsOnTheSplash)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("no-program"));
    Launcher launcher(dir, {});
    FakeClock clock;
    launcher.setClock(&clock);
    launcher.start();
    SplashScreen* splash = launcher.splash();
    // Away from the screen's centre, so that a box centred on the screen would not pass.
    splash->move(splash->pos() - QPoint(150, 100));

    struct Seen {
        QString text;
        QWidget* parent = nullptr;
        QRect geometry;
        QString title;
    };
    std::optional<Seen> seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen = Seen { box->text(), box->parentWidget(), box->frameGeometry(), box->windowTitle() };
        box->accept();
    });
    poll.start(20);
    const QRect splashFrame = splash->frameGeometry();
    clock.now += Launcher::kSplashSeconds;
    ASSERT_TRUE(spinUntil([&] { return launcher.hasFinished(); }, 20000));

    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->parent, splash);
    EXPECT_EQ(seen->title, Launcher::kTitle);
    EXPECT_TRUE(seen->text.startsWith(QStringLiteral("53: File not found\n\n"))) << seen->text.toStdString();
    EXPECT_TRUE(seen->text.endsWith(dir + QStringLiteral("/quorvexer"))) << seen->text.toStdString();
    const QPoint offset = seen->geometry.center() - splashFrame.center();
    EXPECT_LE(offset.manhattanLength(), 2) << "box at " << seen->geometry.x() << "," << seen->geometry.y();
    EXPECT_GT(seen->geometry.width(), 200);
}

TEST(Launcher, PassesEveryArgumentOnAsItCameAndDoesNotWaitForTheMainProgram)
{
    // Blanks, empty arguments, quotes and shell syntax must arrive untouched: no shell in between.
    const QStringList cases[] = {
        {},
        { QStringLiteral("a b") },
        { QStringLiteral("/p"), QStringLiteral("C:\\Surveys\\a.que") },
        { QString(), QStringLiteral("x"), QString() },
        { QStringLiteral("it's"), QStringLiteral("\"q\""), QStringLiteral("$HOME"), QStringLiteral("*"),
            QStringLiteral("a; rm -rf b"), QStringLiteral("`id`"), QStringLiteral("Fr\u00e9d\u00e9ric.que") },
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char('|')).toStdString());
        StandInProgram program(QStringLiteral("stand-in"));
        LauncherRun run(program.dir(), args);
        run.launcher.start();
        ASSERT_TRUE(run.finishWait());
        EXPECT_THAT(run.results, ElementsAre(true));
        EXPECT_TRUE(run.messages.isEmpty());

        const QStringList record = program.waitForRecord();
        ASSERT_GE(record.size(), 2);
        // The launcher is done while the main program is still running.
        EXPECT_FALSE(program.hasEnded());
        EXPECT_EQ(record.at(0), QString::number(args.size()));
        EXPECT_EQ(QDir(record.at(1)).canonicalPath(), QDir::current().canonicalPath())
            << "the main program keeps the launcher's working folder";
        EXPECT_EQ(record.mid(2), args);
    }
}

// The real clock counts whole seconds of the system's monotonic clock (the one QElapsedTimer
// reads), so its reading lies between two readings of that clock taken around it.
TEST(Launcher, TheRealClockReadsWholeSecondsOfTheMonotonicClock)
{
    ASSERT_EQ(QElapsedTimer::clockType(), QElapsedTimer::MonotonicClock);
    const auto monotonicSeconds = [] {
        QElapsedTimer now;
        now.start();
        return now.msecsSinceReference() / 1000;
    };
    const MonotonicClock clock;
    const qint64 before = monotonicSeconds();
    const qint64 reading = clock.wholeSeconds();
    const qint64 after = monotonicSeconds();
    EXPECT_GE(reading, before);
    EXPECT_LE(reading, after);
}

// A launcher given no clock waits on the real one, and then starts the main program.
TEST(Launcher, WithoutAClockOfItsOwnTheRealClockEndsTheWait)
{
    StandInProgram program(QStringLiteral("stand-in"));
    Launcher launcher(program.dir(), { QStringLiteral("a b") });
    QStringList messages;
    launcher.setMessageSink([&](const QString& text) { messages << text; });
    launcher.start();
    EXPECT_TRUE(launcher.splash()->isVisible());
    ASSERT_TRUE(spinUntil([&] { return launcher.hasFinished(); }, 120000));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_THAT(program.waitForRecord().mid(2), ElementsAre(QStringLiteral("a b")));
}

TEST(Launcher, ShowsTheSplashPictureCentredWhileWaiting)
{
    LauncherRun run(TestEnv::freshDir(QStringLiteral("no-program")), {});
    run.launcher.start();
    SplashScreen* splash = run.launcher.splash();
    ASSERT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(SplashArt::kWidth, SplashArt::kHeight));
    EXPECT_EQ(splash->geometry().center(), splash->screen()->availableGeometry().center());

    const QImage shot = splash->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(SplashArt::kWidth, SplashArt::kHeight));
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        shot.save(out + QLatin1String("/splash.png"));
    run.finishWait();
}

} // namespace
