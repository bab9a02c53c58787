// Opening a .sav file in PSPP, as a user would: pspp runs a syntax file headless, with HOME in
// the test root, and writes its output tables as CSV, which the test compares with what it
// expects. Tests that use it carry the label pspp and skip where PSPP is not installed.
#pragma once

#include "testsupport/TestEnvironment.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

namespace SavTest {

// The path of pspp, or "" when PSPP is not installed (the caller skips).
inline QString psppPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("pspp"));
}

// Runs the syntax in `dir` (inside the test root) and returns pspp's output tables as CSV; empty,
// with pspp's messages in `log`, when pspp fails.
inline QString runPspp(const QString& syntax, const QString& dir, QString* log = nullptr)
{
    TestEnv::insideRoot(dir);
    const QString script = dir + QLatin1String("/run.sps");
    const QString output = dir + QLatin1String("/output.csv");
    TestEnv::writeBytes(script, syntax.toUtf8());
    QProcess pspp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir);
    pspp.setProcessEnvironment(env);
    pspp.setWorkingDirectory(dir);
    pspp.setProcessChannelMode(QProcess::MergedChannels);
    pspp.start(
        psppPath(), { QStringLiteral("-O"), QStringLiteral("format=csv"), QStringLiteral("-o"), output, script });
    const bool finished = pspp.waitForStarted(30000) && pspp.waitForFinished(120000);
    if (log)
        *log = QString::fromUtf8(pspp.readAll());
    if (!finished || pspp.exitStatus() != QProcess::NormalExit || pspp.exitCode() != 0)
        return QString();
    return QString::fromUtf8(TestEnv::readBytes(output));
}

} // namespace SavTest
