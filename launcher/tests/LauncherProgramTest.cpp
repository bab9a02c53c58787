// The built `quorvex` program, copied beside a stand-in main program and started as a process.
#include "LauncherTestSupport.h"

#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gmock/gmock.h>

namespace {

TEST(LauncherProgram, StartsTheProgramBesideItWithItsArgumentsAndEndsWithoutWaiting)
{
    StandInProgram program(QStringLiteral("install"));
    const QString launcher = QDir(program.dir()).filePath(QStringLiteral("quorvex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_LAUNCHER_BINARY), launcher));
    QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // "-style fusion" is an option the toolkit itself knows; the main program must see it too.
    const QStringList args = { QStringLiteral("a b"), QStringLiteral("-style"), QStringLiteral("fusion"), QString(),
        QStringLiteral("/p"), QStringLiteral("survey one.que") };
    const QString work = TestEnv::freshDir(QStringLiteral("documents"));
    QProcess run;
    run.setWorkingDirectory(work);
    run.start(launcher, args);
    ASSERT_TRUE(run.waitForFinished(60000)) << run.errorString().toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    const QStringList record = program.waitForRecord();
    ASSERT_GE(record.size(), 2);
    EXPECT_FALSE(program.hasEnded()) << "the launcher ended while the main program still runs";
    EXPECT_EQ(record.at(0), QString::number(args.size()));
    EXPECT_EQ(QDir(record.at(1)).canonicalPath(), QDir(work).canonicalPath());
    EXPECT_EQ(record.mid(2), args);
}

} // namespace
