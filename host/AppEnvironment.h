// The application environment as the text library and the platform services see it: the
// settings store, the program's version and reserved folder, the branding texts, and the few
// main-window services (wait cursor, status text, progress window, parent window). The real
// application data, branding and main window are installed here at start-up; until then, and in
// tests, the defaults below serve.
#pragma once

#include <QString>
#include <functional>

class QObject;
class SettingsStore;

class AppEnvironment {
public:
    AppEnvironment();
    virtual ~AppEnvironment();

    virtual SettingsStore& settings();
    // Major "." minor "." revision with at least three digits, such as 6.0.012.
    virtual QString formattedVersion() const;
    // The reserved folder (ends with "/"): the per-user data folder's "Reserved".
    virtual QString reservedDir() const;
    QString reservedFile(const QString& name) const;
    virtual QString productNameLong() const;
    // The short product name of the registry key and the folders ("Quorvex" by default).
    virtual QString productNameShort() const;
    virtual QString companyNameShort() const;
    virtual QString fileExtension() const;

private:
    SettingsStore* mDefaultSettings;
};

// The installed environment; a default one before any is installed.
AppEnvironment& appEnv();
// Installs `env` (not owned; nullptr restores the default). Returns the previous one. The
// settings seen through appEnv() change with it: a new settings generation (SettingsStore.h).
AppEnvironment* setAppEnv(AppEnvironment* env);
// Puts the in-memory defaults back as a new process has them: the default environment's
// settings store empty, no quote character, no status text shown. The test main calls it before
// every test, so a test sees what it would see in a process of its own.
void App_ResetRun();

// The main window's services every layer reports to, the way it writes to the log: the wait
// cursor, the status text and the shared progress window, and the window that dialogs open over.
// Each member may be empty: then the call does nothing. Code reports through the App_ functions
// below (or AppProgress, host/AppProgress.h), never by holding a set of its own.
struct AppUi {
    std::function<void(bool wait)> setWaitCursor;
    std::function<void(const QString&)> setStatusMessage;
    // The shared progress window, for long work in any layer (grid loading, exports, imports,
    // document writers). The program maps these to its one progress window.
    //
    // Shows the window with the title and the message, the bar at 0 and Cancel enabled when
    // allowCancel is true, and clears the cancel flag.
    std::function<void(const QString& title, const QString& message, bool allowCancel)> openProgress;
    // Moves the bar to a fraction of the work done, 0 to 1, and lets the window's pending events
    // run (so a press of Cancel arrives).
    std::function<void(double fraction)> setProgress;
    // Replaces the message under the title.
    std::function<void(const QString& message)> setProgressMessage;
    // True once the user pressed Cancel since openProgress.
    std::function<bool()> progressCancelled;
    // Hides the shared progress window (creating it when needed).
    std::function<void()> hideProgress;
    // The main window, for the shared dialogs that open over it (FormSupport_MainWindow).
    std::function<QObject*()> mainWindow;
};

// The installed set, read-only; an empty one while none is installed. The program's composition
// root installs its set for the run, the main window its own entries while it exists.
const AppUi& installedAppUi();
// Installs `ui` (not owned: it must stay until it is put back; nullptr installs none). Returns
// the previous one. AppUiInstall below does it for a scope.
const AppUi* setAppUi(const AppUi* ui);

// Installs a copy of a set while it lives and puts the previous one back when it goes, so
// installs nest: the one made last goes first.
class AppUiInstall {
public:
    explicit AppUiInstall(AppUi ui);
    ~AppUiInstall();
    AppUiInstall(const AppUiInstall&) = delete;
    AppUiInstall& operator=(const AppUiInstall&) = delete;

    const AppUi& ui() const { return mUi; }

private:
    const AppUi mUi;
    const AppUi* mPrevious;
};

// The program-wide quote character: empty until start-up sets it to a double quote.
const QString& QuoteChar();
void setQuoteChar(const QString& q);

// Hourglass and the status text (or "Please wait..." for an empty text); failures are ignored.
void App_ShowWaitCursor(const QString& status = QString());
// Normal pointer and an empty status text; never reports anything.
void App_RestoreCursor();
// Passes the text to the main window's status label when it differs from the last one set here.
void App_SetStatusText(const QString& text);

// The progress window's operations (the installed AppUi); each does nothing, and App_ProgressCancelled
// gives false, while its hook is empty. Failures of the window are ignored.
void App_ProgressOpen(const QString& title, const QString& message, bool allowCancel);
// A fraction outside 0 to 1 is taken as the nearer end.
void App_ProgressSet(double fraction);
void App_ProgressMessage(const QString& message);
bool App_ProgressCancelled();
void App_ProgressHide();
