// The program's main window: the MDI frame whose children are the document windows and the
// home page, the host of the command bar "ActiveBar" and of the service controls other windows
// use (the progress bar "PrgBar" of the status band, the off-screen rich-text control "MainTX",
// the picture holders). Loading it (MDIForm_Load) runs the whole start-up of the program; its
// exit sequence (ActiveBar_QueryUnload) closes every child, saves the placement, the command-bar
// layout and the settings, and empties the temporary folder. Every command-bar event arrives
// here and is offered to the active child through IWindow before the main window's own menu
// procedure of the tool's category runs (MainMenuCommands).
//
// One frmMain exists while the program runs (frmMain::current()); while it exists it installs
// the main-window services it found with its own status text and itself as the main window
// (AppUiInstall, host/AppEnvironment.h), and puts back the ones it found when it goes. It takes the services of the
// layers above it (MainWindowServices) through its constructor; the windows inside it reach them through services().
#pragma once

#include "appenv/App_CommandLine.h"
#include "mainwindow/MainWindowServices.h"

#include <QDateTime>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class AppUiInstall;
class CommandBar;
class CommandBarBand;
class CommandBarTool;
class IWindow;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QProxyStyle;
class RichText;
struct SearchDescription;

class frmMain final : public QMainWindow, public CommandLineHandler {
    Q_OBJECT
public:
    explicit frmMain(MainWindowServices services, QWidget* parent = nullptr);
    ~frmMain() override;

    // The main window of the running program, or nullptr.
    static frmMain* current();
    // The main window the widget is part of (a document window, a docked or floating pane, a
    // dialog made over it), or nullptr.
    static frmMain* containing(const QWidget* widget);

    // What the layers above supply, every entry bound.
    const MainWindowServices& services() const { return mServices; }

    CommandBar& commandBar() const { return *mActiveBar; }
    QMdiArea* mdiArea() const { return mMdi; }
    // The off-screen rich-text control other windows build, convert and print documents in.
    // Made at first use: laying out an empty document costs the start-up time before the window
    // is painted, and most sessions never need it.
    RichText* mainTX() const;

    // --- Start-up --------------------------------------------------------------------------
    enum class LoadResult { Running, Ended };
    // The start-up sequence: the component check, the branding file (missing: "Missing File"
    // and the program ends), application data, settings, caption, partner icon, placement,
    // command bar, the window shown, the How-do-I list, recent files, autocorrect, quick
    // styles, font combos, stale wizard answers, home page or no-document state, help, the
    // page of MainTX, spelling, and last the command line. A step reports its own failures and
    // the next runs; a failure reaching this procedure is reported as "Main___s.MDIForm_Load"
    // and skips the rest (before the window was shown it is also told to the user and the
    // program ends, since it would otherwise run on with no window).
    LoadResult MDIForm_Load();
    // The program's arguments (default: those it was started with).
    void setCommandLine(const QStringList& arguments) { mArguments = arguments; }
    // What ends the program (default: QCoreApplication::exit with the code).
    void setProgramEnd(std::function<void(int exitCode)> end) { mProgramEnd = std::move(end); }
    // Today's date and time for the temporary-folder clean-up.
    void setClock(std::function<QDateTime()> clock) { mClock = std::move(clock); }
    bool programEnded() const { return mEnded; }
    int exitCode() const { return mExitCode; }
    // Whether a widget of the window has been painted yet.
    bool painted() const { return mPainted; }
    // Runs `then` from the event loop right after the window's first paint (at once when it has
    // been painted), unless the program has ended by then. Work the user cannot see in the first
    // picture of the window waits here, so that the window is up sooner.
    void afterFirstPaint(std::function<void()> then);

    // --- Exit ------------------------------------------------------------------------------
    // The exit sequence: refused with a message while a publishing tool runs (the services'
    // publishBusy); else each active child is asked to unload (Af_Unload; a child without it,
    // the home page, is closed directly) until none is left or one sets Cancel; then
    // Program_Exit, and the window closes and the program ends. A child that neither closes
    // nor cancels stops the exit as a cancel would, with a report. Other failures are reported
    // as "Main___s.ActiveBar_QueryUnload" and stop the sequence.
    void ActiveBar_QueryUnload(bool& Cancel);
    // The answer of the last exit attempt: true when it was refused or a child cancelled it.
    bool ExitCancelled() const { return mExitCancelled; }
    // Saves the placement ("Main"), the command-bar layout (UserChanges.chg) and the settings
    // (sorted); deletes every file in the temporary folder and each subfolder last used more
    // than 10 days before today at 0:00; writes the trace line "Program_Exit". Each step
    // ignores its own failure.
    void Program_Exit();
    // Gives the window (and the application) the partner's icon, the reserved
    // "application.ico".
    void SetWindowIcon();

    // --- Command-bar events ----------------------------------------------------------------
    void ActiveBar_ToolClick(CommandBarTool* Tool);
    void ActiveBar_ComboSelChange(CommandBarTool* Tool);
    void ActiveBar_BandOpen(CommandBarBand* Band);
    void OnActiveBarComboKeyDown(CommandBarTool* Tool, int KeyCode);
    // The command bar's customisation ended; a change is saved at once.
    void OnActiveBarCustomized(bool Changed);

    // --- Public operations -----------------------------------------------------------------
    // The caption of "StatusLabel" in the band "StatusBar".
    void SetStatusMessage(const QString& Message);
    // The no-document state of the command bar once at most the closing child is left.
    void Af_Activate();
    // The active child's rich-text control (designer and invitation manager: "TXNormal",
    // presentation window: "PresoTxControl"), or nullptr. Reported as "Main___s.ActiveTxControl".
    QWidget* ActiveTXControl();
    // Finds the next match in ActiveTXControl and selects it; its position, or -1 when there is
    // none or the search failed ("Main___s.Af_Find"). The search never wraps round.
    int Af_Find(SearchDescription& Search);
    // Replaces the selection when it matches the find text (ignoring case unless MatchCase).
    void Af_Replace(SearchDescription& Search);
    // Replaces every match from the selection on in the search direction; the selection is
    // compared case-sensitively. StatusMessage becomes "<n> Replacements" ("1 Replacement").
    void Af_ReplaceAll(SearchDescription& Search);
    // Re-applies the tools that depend on the installation.
    void Af_Update();
    // The fraction done, 0 to 1.
    void SetProgressBar(float Value);
    void ShowProgressBar(const QString& Message);
    void HideProgressBar();
    // Opens one more modeless find dialog with the selected text of ActiveTXControl.
    void FindReplace_Dlg();

    // --- Children --------------------------------------------------------------------------
    // Makes the window an MDI child (closing it deletes it) and shows it.
    QMdiSubWindow* addDocumentWindow(QWidget* window);
    // Makes the window an MDI child that closing deletes, not yet shown. A maximised child keeps
    // its own caption bar inside the main window: its window buttons never take the place of
    // the menu bar's far end ("How Do I?"), the bar keeps its height as children open and close,
    // and the main window's caption stays the program's name.
    QMdiSubWindow* adoptChild(QWidget* window);
    // The active MDI child, also while the application is not the active one; nullptr when
    // there is no child.
    QMdiSubWindow* activeChild() const;
    // Its window, or nullptr.
    QWidget* activeChildWindow() const;

    // --- The command line ------------------------------------------------------------------
    bool Win_FileOpen(const QString& path) override;
    void printActiveDocument() override;
    void endProgram(int exitCode) override;

protected:
    // Every close request runs the exit sequence; the close is refused when a child cancelled
    // (the window's own close query answers with ExitCancelled).
    void closeEvent(QCloseEvent* event) override;
    // Watches the application's paint events until the window's first one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LoadResult end(int exitCode);
    void configureActiveBar();
    // The menu bar of the child that became active, or the main one once no child is left.
    // Failures are reported as "Main___s.ShowMenuBar"; the menu bar shown stays.
    void showMenuBarOf(QMdiSubWindow* sub);
    void setUpMainTX();
    IWindow* activeIWindow() const;

    const MainWindowServices mServices;
    CommandBar* mActiveBar;
    QMdiArea* mMdi;
    QWidget* mHiddenControls; // picHiddenVBXes
    QLabel* mPicAppIcon;
    QProgressBar* mPrgBar;
    mutable RichText* mMainTX = nullptr;
    bool mMainTXOnLetter = false; // set up for letter paper (the control may not exist yet)
    QLabel* mImageHolder;
    std::unique_ptr<QProxyStyle> mChildStyle;
    // The main-window services with this window's status text and this window as the main window.
    std::unique_ptr<AppUiInstall> mAppUi;

    QStringList mArguments;
    std::function<void(int)> mProgramEnd;
    std::function<QDateTime()> mClock;
    bool mShown = false;
    bool mPainted = false;
    QList<std::function<void()>> mAfterFirstPaint;
    bool mEnded = false;
    int mExitCode = 0;
    bool mExitCancelled = false;
    bool mUnloading = false;
};

// The outermost window above the form (the form itself when it has none).
QWidget* TopLevelWindow(QWidget* Form);
