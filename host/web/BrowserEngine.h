// Whether the browser engine (QtWebEngine) can start in this program, and what it needs to.
//
// QtWebEngine cannot fail softly: when its helper program or its resources are missing, or the
// system refuses its sandbox, it ends the whole process at the first web view, silently for the
// user. So the program never risks its own process on it. Before the first web view it starts a
// copy of itself that only opens a blank page in an off-screen web view (the argument
// kCheckArgument); only when that copy reports success do windows make web views. When it fails,
// windows show their pages without the engine or say why they cannot, and the reason is kept.
// That state is a BrowserEngineCheck: the program's composition root makes one and hands it to
// every window that makes a web view, as it hands them the engine's module (WebEngineModule).
//
// As root, Chromium refuses to start with its sandbox ("Running as root without --no-sandbox is
// not supported") and ends the process. prepareProcess therefore adds "--no-sandbox" to the
// engine's flags when the program runs as root: the pages the program shows are its own files,
// the home page, the About page and the enterprise service's page.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QProcess;
class WebEngineModule;

namespace BrowserEngine {

// The argument that makes the program run the check and nothing else.
constexpr const char* kCheckArgument = "--check-browser";

// Before the application object: the engine flags this process needs (no sandbox as root). The
// graphics context the engine shares is made when its module is first loaded (WebEngineModule).
void prepareProcess();
// Whether the sandbox is off for the engine of this process (the flags or the variable that
// turns it off).
bool sandboxDisabled();

// Whether the program was started to run the check.
bool isCheckRun(int argc, char** argv);
// The check: an off-screen web view of the module loads a blank page; 0 when it loaded. Makes its
// own application object.
int runCheck(WebEngineModule& module, int argc, char** argv);

enum class State {
    NotChecked, // no check was started: web views are made as asked (tests, tools)
    Checking,
    Ready,
    Unavailable,
};

} // namespace BrowserEngine

// The check of one run, and what it decided. The program's composition root makes one and hands it
// to every window that makes a web view; a test makes its own.
class BrowserEngineCheck : public QObject {
    Q_OBJECT
public:
    using State = BrowserEngine::State;

    BrowserEngineCheck() = default;
    // A check still running is ended; it decides nothing.
    ~BrowserEngineCheck() override;
    BrowserEngineCheck(const BrowserEngineCheck&) = delete;
    BrowserEngineCheck& operator=(const BrowserEngineCheck&) = delete;

    State state() const { return mState; }
    // Why the engine cannot start, in a user's words with the engine's last message; "" unless
    // Unavailable.
    QString problem() const { return mProblem; }

    // Announces the check before it starts: from now on windows show their pages without the
    // engine until startCheck's check has decided. For a program that starts the check only once
    // its main window is up, so that the check's process does not compete with the window's start.
    // Does nothing once a check was announced or has decided.
    void expectCheck();
    // Starts the check in the background: the program at the path run with kCheckArgument. Once;
    // a second call does nothing, as does a call after the state was decided.
    void startCheck(const QString& program);
    // Waits (the event loop running) until the check has ended, at most `timeoutMs`; true when the
    // engine is ready, or when no check was started or announced.
    bool waitUntilDecided(int timeoutMs);
    // True when a web view may be made now: no check was started, or it succeeded.
    bool usable() const;

    // For tests: the state and problem as a check would leave them.
    void setStateForTesting(State state, const QString& problem = QString());

signals:
    // The check has ended.
    void decided(bool ready);

private:
    void decide(bool ready, const QString& problem);

    State mState = State::NotChecked;
    QString mProblem;
    QPointer<QProcess> mCheck;
    bool mLaunched = false; // startCheck ran
};
