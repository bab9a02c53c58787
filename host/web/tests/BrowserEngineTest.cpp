// The check of the browser engine, with stand-ins for the program that runs it: a check that
// ends well makes the engine usable, one that fails or crashes leaves it unavailable with the
// last lines it wrote as the reason, one still running ends with the object it belongs to; and the
// flags a process running as root needs.
#include "host/web/BrowserEngine.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

QString standIn(const QString& name, const QByteArray& body)
{
    const QString path = TestEnv::freshDir("checks") + '/' + name;
    TestEnv::writeBytes(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(BrowserEngine, TheCheckDecidesWhetherWebViewsAreMade)
{
    const struct {
        const char* what;
        QByteArray script;
        BrowserEngine::State state;
        const char* inProblem;
    } cases[] = {
        { "a check that loads its page", "test \"$1\" = --check-browser || exit 9\nexit 0\n",
            BrowserEngine::State::Ready, "" },
        { "a helper program that is missing",
            "echo 'chatter'\necho 'The following paths were searched for Qt WebEngine Process:' >&2\n"
            "echo '  /nowhere/QtWebEngineProcess' >&2\necho 'but could not find it.' >&2\nkill -ABRT $$\n",
            BrowserEngine::State::Unavailable,
            "ended abnormally). It reported:\nThe following paths were searched for Qt WebEngine Process:\n"
            "/nowhere/QtWebEngineProcess\nbut could not find it." },
        { "root without the sandbox switch",
            "echo 'Running as root without --no-sandbox is not supported.' >&2\nexit 1\n",
            BrowserEngine::State::Unavailable,
            "(exit code 1). It reported:\nRunning as root without --no-sandbox is not supported." },
        { "a page that does not load", "exit 1\n", BrowserEngine::State::Unavailable, "(exit code 1)." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrowserEngineCheck check;
        QSignalSpy decided(&check, &BrowserEngineCheck::decided);
        check.startCheck(standIn("check.sh", c.script));
        EXPECT_EQ(check.state(), BrowserEngine::State::Checking);
        EXPECT_FALSE(check.usable());
        const bool ready = check.waitUntilDecided(30000);
        EXPECT_EQ(check.state(), c.state);
        EXPECT_EQ(ready, c.state == BrowserEngine::State::Ready);
        EXPECT_EQ(decided.size(), 1);
        EXPECT_TRUE(check.problem().contains(QString::fromLatin1(c.inProblem))) << check.problem().toStdString();
        if (c.state == BrowserEngine::State::Ready) {
            EXPECT_TRUE(check.problem().isEmpty());
        }
        // A second start does nothing.
        check.startCheck(QStringLiteral("/nonexistent"));
        EXPECT_EQ(check.state(), c.state);
    }
    // No check started: web views are made as asked.
    BrowserEngineCheck unchecked;
    EXPECT_EQ(unchecked.state(), BrowserEngine::State::NotChecked);
    EXPECT_TRUE(unchecked.usable());
    EXPECT_TRUE(unchecked.waitUntilDecided(0));
}

// A check announced before its start holds web views back until it has run and decided; the
// announcement changes nothing once the state is decided.
TEST(BrowserEngine, AnAnnouncedCheckHoldsWebViewsBackUntilItHasRun)
{
    BrowserEngineCheck check;
    check.expectCheck();
    EXPECT_EQ(check.state(), BrowserEngine::State::Checking);
    EXPECT_FALSE(check.usable());
    EXPECT_FALSE(check.waitUntilDecided(50)); // nothing runs yet
    QSignalSpy decided(&check, &BrowserEngineCheck::decided);
    check.startCheck(standIn("check.sh", "exit 0\n"));
    EXPECT_TRUE(check.waitUntilDecided(30000));
    EXPECT_EQ(decided.size(), 1);
    check.expectCheck();
    check.startCheck(QStringLiteral("/nonexistent"));
    EXPECT_EQ(check.state(), BrowserEngine::State::Ready);
}

TEST(BrowserEngine, AProgramThatCannotStartLeavesTheEngineUnavailable)
{
    BrowserEngineCheck check;
    check.startCheck(TestEnv::root() + "/no such program");
    EXPECT_FALSE(check.waitUntilDecided(30000));
    EXPECT_EQ(check.state(), BrowserEngine::State::Unavailable);
    EXPECT_TRUE(check.problem().startsWith("The built-in browser could not be checked"))
        << check.problem().toStdString();
}

// The check belongs to its object: an object that goes while its check still runs ends that run,
// and no process of it is left behind.
TEST(BrowserEngine, ACheckStillRunningEndsWithItsObject)
{
    const QString told = TestEnv::freshDir("running") + "/pid";
    // The stand-in tells its process id, then waits for input that never comes.
    const QByteArray file = told.toLocal8Bit();
    const QString program
        = standIn("check.sh", "echo $$ > '" + file + ".part'\nmv '" + file + ".part' '" + file + "'\nread line\n");
    pid_t pid = 0;
    {
        BrowserEngineCheck check;
        check.startCheck(program);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(told); }, 60000));
        pid = pid_t(TestEnv::readBytes(told).trimmed().toLong());
        ASSERT_GT(pid, 0);
        EXPECT_EQ(check.state(), BrowserEngine::State::Checking);
    }
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1) << "the check's process outlives its object";
    EXPECT_EQ(errno, ESRCH);
}

// As root the engine refuses its sandbox and ends the process: the flag that turns it off is
// added, after any flags already given. Others keep the sandbox.
TEST(BrowserEngine, RootRunsTheEngineWithoutItsSandbox)
{
    const struct {
        const char* flags;
        const char* asRoot;
    } cases[] = {
        { "", "--no-sandbox" },
        { "--disable-gpu", "--disable-gpu --no-sandbox" },
        { "--no-sandbox --disable-gpu", "--no-sandbox --disable-gpu" },
    };
    for (const auto& c : cases) {
        TestEnv::ScopedEnv env;
        env.set("QTWEBENGINE_CHROMIUM_FLAGS", c.flags).unset("QTWEBENGINE_DISABLE_SANDBOX");
        BrowserEngine::prepareProcess();
        EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), ::geteuid() == 0 ? QByteArray(c.asRoot) : QByteArray(c.flags))
            << c.flags;
        EXPECT_EQ(BrowserEngine::sandboxDisabled(), ::geteuid() == 0 || QByteArray(c.flags).contains("--no-sandbox"));
    }
    TestEnv::ScopedEnv env;
    env.set("QTWEBENGINE_CHROMIUM_FLAGS", "").set("QTWEBENGINE_DISABLE_SANDBOX", "1");
    BrowserEngine::prepareProcess();
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray());
    EXPECT_TRUE(BrowserEngine::sandboxDisabled());
}
