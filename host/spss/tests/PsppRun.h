// Opening a .sav file in PSPP, as a user would: pspp runs a syntax file headless, or
// pspp-convert turns the file into CSV, each with HOME in the test root, and the test compares
// the CSV with what it expects. Tests that use it carry the label pspp and skip where PSPP is
// not installed.
#pragma once

#include "testsupport/TestEnvironment.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace SavTest {

// The path of pspp, or "" when PSPP is not installed (the caller skips).
inline QString psppPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("pspp"));
}

// The path of pspp-convert, or "" when it is not installed (the caller skips).
inline QString psppConvertPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("pspp-convert"));
}

// Runs `program` with the arguments in `dir` (inside the test root), HOME there too; false, with
// its messages in `log`, when it fails.
inline bool runInRoot(const QString& program, const QStringList& arguments, const QString& dir, QString* log)
{
    TestEnv::insideRoot(dir);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForStarted(30000) && process.waitForFinished(120000);
    if (log)
        *log = QString::fromUtf8(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The cases of the .sav file as pspp-convert writes them to CSV (a row of names, then one row
// per case); empty, with the program's messages in `log`, when it fails.
inline QString convertToCsv(const QString& savPath, const QString& dir, QString* log = nullptr)
{
    const QString output = dir + QLatin1String("/cases.csv");
    if (!runInRoot(psppConvertPath(), { savPath, output }, dir, log))
        return QString();
    return QString::fromUtf8(TestEnv::readBytes(output));
}

// Runs the syntax in `dir` (inside the test root) and returns pspp's output tables as CSV; empty,
// with pspp's messages in `log`, when pspp fails.
inline QString runPspp(const QString& syntax, const QString& dir, QString* log = nullptr)
{
    TestEnv::insideRoot(dir);
    const QString script = dir + QLatin1String("/run.sps");
    const QString output = dir + QLatin1String("/output.csv");
    TestEnv::writeBytes(script, syntax.toUtf8());
    if (!runInRoot(psppPath(),
            { QStringLiteral("-O"), QStringLiteral("format=csv"), QStringLiteral("-o"), output, script }, dir, log))
        return QString();
    return QString::fromUtf8(TestEnv::readBytes(output));
}

} // namespace SavTest
