/*
 * Runs a shell script in place of the main program and lets a test wait for what it does. Script
 * and test talk only through files in the script's folder: args.txt and ended come from the
 * script, release from the test. The waits poll for these files in a nested event loop, so timers
 * and signals of the launcher under test keep running meanwhile.
 */
#include "LauncherTestSupport.h"

#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

// The record is written to args.tmp and then renamed, so a test that sees args.txt finds it
// complete.
const char kScript[] = R"(#!/bin/sh
here=$(dirname "$0")
{
  echo "$#"
  pwd
  for a in "$@"; do printf '%s\n' "$a"; done
} > "$here/args.tmp"
mv "$here/args.tmp" "$here/args.txt"
i=0
while [ ! -e "$here/release" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done
: > "$here/ended"
)";

} // namespace

StandInProgram::StandInProgram(const QString& folderName)
    : mDir(TestEnv::freshDir(folderName))
{
    const QString path = QDir(mDir).filePath(QStringLiteral("quorvexer"));
    TestEnv::writeBytes(path, QByteArray(kScript));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

StandInProgram::~StandInProgram()
{
    // Without the release file a running script would go on sleeping past the wait below.
    release();
    // A started script gets a moment to end before the test's folders are removed.
    if (QFile::exists(argsFile()))
        spinUntil([this] { return hasEnded(); }, 5000);
}

QString StandInProgram::argsFile() const
{
    return QDir(mDir).filePath(QStringLiteral("args.txt"));
}

bool StandInProgram::hasEnded() const
{
    return QFile::exists(QDir(mDir).filePath(QStringLiteral("ended")));
}

void StandInProgram::release()
{
    TestEnv::writeBytes(QDir(mDir).filePath(QStringLiteral("release")), QByteArray());
}

QStringList StandInProgram::waitForRecord(int timeoutMs) const
{
    if (!spinUntil([this] { return QFile::exists(argsFile()); }, timeoutMs))
        return {};
    QString text = QString::fromLocal8Bit(TestEnv::readBytes(argsFile()));
    // Only the last line end goes, so an empty last argument survives: "1\n/d\n\n" becomes "1",
    // "/d" and "".
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool spinUntil(const std::function<bool()>& cond, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the time, so it is tried at least once even with a limit of
    // 0.
    while (!cond()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void spinFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
