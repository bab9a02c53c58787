// The application environment as the text library and the platform services see it: the
// settings store, the program's version and reserved folder, the branding texts, and the few
// main-window services (wait cursor, status text, progress window, parent window). The real
// application data, branding and main window install themselves here at start-up; until then,
// and in tests, the defaults below serve.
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

// Main-window services. Each hook may be empty: then the call does nothing.
struct AppUi {
    std::function<void(bool wait)> setWaitCursor;
    std::function<void(const QString&)> setStatusMessage;
    // The shared progress window, for long work in any layer (grid loading, exports, imports,
    // document writers). The program maps these to its one progress window; code calls them
    // through the App_Progress functions below (or AppProgress, host/AppProgress.h), which do
    // nothing while a hook is empty.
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
    std::function<QObject*()> mainWindow;
    // Shows the help topic of the name (the help viewer's HtmlHelp_Show).
    std::function<void(const QString& topic)> showHelpTopic;
};
AppUi& appUi();

// The program-wide quote character: empty until start-up sets it to a double quote.
const QString& QuoteChar();
void setQuoteChar(const QString& q);

// Hourglass and the status text (or "Please wait..." for an empty text); failures are ignored.
void App_ShowWaitCursor(const QString& status = QString());
// Normal pointer and an empty status text; never reports anything.
void App_RestoreCursor();
// Passes the text to the main window's status label when it differs from the last one set here.
void App_SetStatusText(const QString& text);

// The progress window's operations (AppUi above); each does nothing, and App_ProgressCancelled
// gives false, while its hook is empty. Failures of the window are ignored.
void App_ProgressOpen(const QString& title, const QString& message, bool allowCancel);
// A fraction outside 0 to 1 is taken as the nearer end.
void App_ProgressSet(double fraction);
void App_ProgressMessage(const QString& message);
bool App_ProgressCancelled();
void App_ProgressHide();
