// The launcher's run: show the splash, let at least two whole seconds pass, start the main
// program from the given folder with the launcher's arguments, and finish without waiting for it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class LauncherClock;
class QTimer;
class SplashScreen;

class Launcher : public QObject {
    Q_OBJECT
public:
    // Shows one failure text to the user ("53: File not found", a blank line and the program file
    // that could not be started); returns when the user closed it. Without a sink the text shows
    // in a message box parented to the splash and centred on it.
    using MessageSink = std::function<void(const QString& text)>;

    // The splash stays until the clock has read the first reading + kSplashSeconds.
    static constexpr int kSplashSeconds = 3;
    static constexpr int kPollMilliseconds = 20;
    static const QString kProgramName; // "quorvexer"
    static const QString kTitle; // caption of the launcher's message box

    // programDir: the folder that holds the main program (the launcher's own folder).
    // arguments: passed to the main program one by one, exactly as received.
    Launcher(QString programDir, QStringList arguments, QObject* parent = nullptr);
    ~Launcher() override;

    // For tests: another clock (not owned) and a sink that records instead of showing a box.
    void setClock(const LauncherClock* clock);
    void setMessageSink(MessageSink sink);

    // Shows the splash and begins the wait; finished() follows when the main program was
    // started, or after the failure message was closed.
    void start();

    SplashScreen* splash() const;
    QString programPath() const;
    bool hasFinished() const { return mFinished; }

    // The arguments of a process, without its own name, read from argv before QApplication
    // takes out the options it knows (-style, -platform...): those belong to the main program too.
    static QStringList argumentsOf(int argc, const char* const* argv);

signals:
    void finished(bool mainProgramStarted);

private:
    void poll();
    bool startMainProgram();
    void report(int number, const QString& description);

    QString mProgramDir;
    QStringList mArguments;
    std::unique_ptr<LauncherClock> mOwnClock;
    const LauncherClock* mClock;
    MessageSink mSink;
    std::unique_ptr<SplashScreen> mSplash;
    QTimer* mPoll;
    qint64 mFirstReading = 0;
    bool mFinished = false;
};
