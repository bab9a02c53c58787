// The built `quorvexer` started whole as a process, as a new user starts it: a fresh home folder
// (inside the test root), no arguments. A library loaded into it (tests/mark) tells when the main
// window has been painted and put on the screen, then closes the program.
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString output;
    bool painted = false;
};

// Starts the program with a home of its own on the platform and waits until it ends (at most
// three minutes: a program that hangs is killed and fails the test).
ProgramRun startAsNewUser(const QString& platform, const QString& home)
{
    const QString mark = TestEnv::root() + QStringLiteral("/first-paint");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "QUORVEX_ROOT", "QUORVEX_DATA_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
             "XDG_STATE_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS", "DISPLAY", "WAYLAND_DISPLAY" })
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("TMPDIR"), TestEnv::freshDir(QStringLiteral("tmp")));
    const QString runtime = TestEnv::freshDir(QStringLiteral("runtime"));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("QUORVEX_FIRST_PAINT_MARK"), mark);
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUORVEXER_FIRST_PAINT_MARK));
    // In the sanitized build the runtime is no longer the first library the program loads.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
        (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("verify_asan_link_order=0"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(TestEnv::freshDir(QStringLiteral("documents")));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(QUORVEXER_BINARY), {});
    ProgramRun run;
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        run.output = QStringLiteral("(did not end within three minutes) ");
    }
    run.status = process.exitStatus();
    run.code = process.exitCode();
    run.output += QString::fromLocal8Bit(process.readAll());
    run.painted = QFileInfo::exists(mark);
    return run;
}

// A platform without OpenGL (the offscreen one draws windows into memory): the main window,
// which never needs OpenGL, is painted, and nothing of the program asks for OpenGL.
TEST(ProgramStart, OnAPlatformWithoutOpenGLTheMainWindowIsPainted)
{
    const QString home = TestEnv::freshDir(QStringLiteral("home"));
    const ProgramRun run = startAsNewUser(QStringLiteral("offscreen"), home);
    ASSERT_EQ(run.status, QProcess::NormalExit) << "the program crashed:\n" << run.output.toStdString();
    EXPECT_EQ(run.code, 0) << run.output.toStdString();
    EXPECT_TRUE(run.painted) << "the main window was never painted:\n" << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QLatin1String("OpenGL"), Qt::CaseInsensitive)) << run.output.toStdString();
}

} // namespace
