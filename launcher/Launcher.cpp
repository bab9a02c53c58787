#include "launcher/Launcher.h"

#include "launcher/LauncherClock.h"
#include "launcher/SplashArt.h"
#include "launcher/SplashScreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

const QString Launcher::kProgramName = QStringLiteral("quorvexer");
const QString Launcher::kTitle = QStringLiteral("Quorvex");

namespace {

// The launcher links nothing of the suite, so it keeps the few runtime error texts it can show.
constexpr int kErrFileNotFound = 53;
constexpr int kErrPermissionDenied = 70;
constexpr int kErrPathFileAccess = 75;

// The failure message, centred on the splash it belongs to (and kept on the splash's screen),
// as the window manager keeps it above the splash it is parented to. Its size is only known
// once it is shown, so it is placed then.
class LauncherMessageBox final : public QMessageBox {
public:
    LauncherMessageBox(const QString& text, QWidget* splash)
        : QMessageBox(QMessageBox::Critical, Launcher::kTitle, text, QMessageBox::Ok, splash)
    {
        setObjectName(QStringLiteral("LauncherFailure"));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        QWidget* splash = parentWidget();
        if (!splash || event->spontaneous())
            return;
        QRect r(QPoint(), frameGeometry().size());
        r.moveCenter(splash->frameGeometry().center());
        if (const QScreen* s = splash->screen()) {
            const QRect screen = s->availableGeometry();
            r.moveLeft(std::max(screen.left(), std::min(r.left(), screen.right() - r.width() + 1)));
            r.moveTop(std::max(screen.top(), std::min(r.top(), screen.bottom() - r.height() + 1)));
        }
        move(r.topLeft());
    }
};

} // namespace

Launcher::Launcher(QString programDir, QStringList arguments, QObject* parent)
    : QObject(parent)
    , mProgramDir(std::move(programDir))
    , mArguments(std::move(arguments))
    , mOwnClock(std::make_unique<MonotonicClock>())
    , mClock(mOwnClock.get())
    , mPoll(new QTimer(this))
{
    mPoll->setInterval(kPollMilliseconds);
    connect(mPoll, &QTimer::timeout, this, &Launcher::poll);
}

Launcher::~Launcher() = default;

void Launcher::setClock(const LauncherClock* clock)
{
    mClock = clock ? clock : mOwnClock.get();
}

void Launcher::setMessageSink(MessageSink sink)
{
    mSink = std::move(sink);
}

SplashScreen* Launcher::splash() const
{
    return mSplash.get();
}

QString Launcher::programPath() const
{
    return QDir(mProgramDir).filePath(kProgramName);
}

QStringList Launcher::argumentsOf(int argc, const char* const* argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

void Launcher::start()
{
    mSplash = std::make_unique<SplashScreen>(QPixmap::fromImage(SplashArt::picture()));
    mSplash->show();
    // One pass of the event loop so the picture is on screen before the wait is counted.
    QCoreApplication::processEvents();
    mFirstReading = mClock->wholeSeconds();
    // The wait yields to the event loop between readings instead of sleeping, so the splash
    // stays painted; a coarse timer keeps it from spinning the processor.
    mPoll->start();
}

void Launcher::poll()
{
    // Whole seconds: the splash stays more than 2 and at most 3 seconds after the first reading.
    if (mClock->wholeSeconds() < mFirstReading + kSplashSeconds)
        return;
    mPoll->stop();
    const bool started = startMainProgram();
    // The launcher ends here, and the splash goes with it.
    mSplash->close();
    mFinished = true;
    emit finished(started);
}

bool Launcher::startMainProgram()
{
    const QString path = programPath();
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        report(kErrFileNotFound, QStringLiteral("File not found"));
        return false;
    }
    if (!info.isExecutable()) {
        report(kErrPermissionDenied, QStringLiteral("Permission denied"));
        return false;
    }
    // Each argument goes to the main program as it came, never through a shell. The main
    // program keeps the launcher's working folder, so relative file names still resolve.
    QProcess process;
    process.setProgram(path);
    process.setArguments(mArguments);
    if (!process.startDetached()) {
        const QString why = process.errorString();
        report(kErrPathFileAccess, why.isEmpty() ? QStringLiteral("Path/File access error") : why);
        return false;
    }
    return true;
}

void Launcher::report(int number, const QString& description)
{
    // The error's number and description, then the program file that could not be started:
    // the description alone ("File not found") leaves the user guessing which file.
    const QString text = QString::number(number) + QLatin1String(": ") + description
        + QLatin1String("\n\nThe program that could not be started: ") + QDir::toNativeSeparators(programPath());
    if (mSink) {
        mSink(text);
        return;
    }
    LauncherMessageBox box(text, mSplash.get());
    box.exec();
}
