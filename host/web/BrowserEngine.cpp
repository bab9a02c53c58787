#include "host/web/BrowserEngine.h"

#include "host/web/WebEngineModule.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char* kFlagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr const char* kNoSandbox = "--no-sandbox";
// How long the check may take: the engine's first start reads its resources from disk, which
// a cold or busy machine makes slow.
constexpr int kCheckTimeoutMs = 60000;
// What of the check's output is kept to tell the user: its last lines.
constexpr int kKeptLines = 3;
constexpr qsizetype kKeptBytes = 16 * 1024;

bool flagsHoldNoSandbox()
{
    const QByteArray flags = qgetenv(kFlagsVariable);
    for (const QByteArray& flag : flags.split(' '))
        if (flag == kNoSandbox)
            return true;
    return false;
}

// The last few lines the check wrote, blank lines and the engine's harmless chatter left out.
QString lastLines(const QByteArray& output)
{
    QStringList kept;
    const QList<QByteArray> lines = output.split('\n');
    for (auto it = lines.crbegin(); it != lines.crend() && kept.size() < kKeptLines; ++it) {
        const QString line = QString::fromLocal8Bit(it->trimmed());
        if (line.isEmpty())
            continue;
        kept.prepend(line);
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace

namespace BrowserEngine {

void prepareProcess()
{
    if (::geteuid() != 0 || sandboxDisabled())
        return;
    QByteArray flags = qgetenv(kFlagsVariable).trimmed();
    if (!flags.isEmpty())
        flags += ' ';
    qputenv(kFlagsVariable, flags + kNoSandbox);
}

bool sandboxDisabled()
{
    return flagsHoldNoSandbox() || qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0;
}

bool isCheckRun(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kCheckArgument) == 0)
            return true;
    return false;
}

int runCheck(WebEngineModule& module, int argc, char** argv)
{
    // The check never shows a window, whatever display the program has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const WebEngineModule::RunCheckEntry check = module.runCheck();
    if (!check) {
        // The last line of the output is what the user is told.
        std::fprintf(stderr, "%s\n", qPrintable(module.problem()));
        return 4;
    }
    return check(argc, argv);
}

} // namespace BrowserEngine

BrowserEngineCheck::~BrowserEngineCheck()
{
    if (mCheck) {
        // Ended without a word: the state it would decide belongs to nobody any more.
        QObject::disconnect(mCheck, nullptr, nullptr, nullptr);
        delete mCheck;
    }
}

void BrowserEngineCheck::decide(bool ready, const QString& problem)
{
    mState = ready ? State::Ready : State::Unavailable;
    mProblem = ready ? QString() : problem;
    emit decided(ready);
}

void BrowserEngineCheck::expectCheck()
{
    if (mState == State::NotChecked)
        mState = State::Checking;
}

void BrowserEngineCheck::startCheck(const QString& program)
{
    if (mLaunched || (mState != State::NotChecked && mState != State::Checking))
        return;
    mLaunched = true;
    mState = State::Checking;
    auto* process = new QProcess(this);
    mCheck = process;
    process->setProcessChannelMode(QProcess::MergedChannels);
    auto output = std::make_shared<QByteArray>();
    QObject::connect(process, &QProcess::readyRead, process, [process, output] {
        *output += process->readAll();
        if (output->size() > kKeptBytes)
            *output = output->right(kKeptBytes);
    });
    QObject::connect(
        process, &QProcess::finished, process, [this, process, output](int exitCode, QProcess::ExitStatus status) {
            *output += process->readAll();
            process->deleteLater();
            if (status == QProcess::NormalExit && exitCode == 0) {
                decide(true, QString());
                return;
            }
            QString why = QStringLiteral("The built-in browser could not start");
            if (status != QProcess::NormalExit)
                why += QStringLiteral(" (it ended abnormally)");
            else if (exitCode == 3)
                why += QStringLiteral(" (it did not answer within a minute)");
            else if (exitCode == 4)
                why += QStringLiteral(" (its module could not be loaded)");
            else
                why += QStringLiteral(" (exit code %1)").arg(exitCode);
            const QString said = lastLines(*output);
            decide(false, said.isEmpty() ? why + u'.' : why + QLatin1String(". It reported:\n") + said);
        });
    QObject::connect(process, &QProcess::errorOccurred, process, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        decide(false, QLatin1String("The built-in browser could not be checked: ") + process->errorString());
    });
    QTimer::singleShot(kCheckTimeoutMs + 10000, process, [this, process] {
        if (mState == State::Checking)
            process->kill();
    });
    process->start(program, { QString::fromLatin1(BrowserEngine::kCheckArgument) });
}

bool BrowserEngineCheck::waitUntilDecided(int timeoutMs)
{
    if (mState == State::Checking) {
        QEventLoop loop;
        QObject::connect(this, &BrowserEngineCheck::decided, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return usable();
}

bool BrowserEngineCheck::usable() const
{
    return mState == State::NotChecked || mState == State::Ready;
}

void BrowserEngineCheck::setStateForTesting(State state, const QString& problem)
{
    mState = state;
    mProblem = problem;
    mLaunched = false;
}
