// The home page: the start page of the main program, an MDI child captioned "Survey Home Page"
// whose only contents are a browser (`HTMLViewer`). It shows a page built from the
// installation's template "Home Page/enterprise.htm": "%tip%" becomes the tip of the day from
// the reserved "tips.txt" (one tip per CR LF line, inserted as HTML) and "%stylefile%" the
// file address of "style_sm.css" (screens narrower than 1280 pixels) or "style_lg.css" beside
// the template. The filled page is written to the per-user data folder ("Home Page/temp.htm"),
// since the installation folder is shared and read-only.
//
// Links start program commands: a link to an address holding "Command=" and the command's
// number (for example href="temp.htm?Command=3") is never followed; the command runs from the
// single-shot timer `Timer1` 250 ms later, outside the browser's event, so a modal dialog of the
// command cannot start it again, and a second link before then replaces the first. Commands are
// taken only while the generated page is the one shown: a "Command=" link on any other page the
// browser reaches does nothing.
//
// "Last Tip" (settings) keeps the tip shown last: every opening shows the next one, wrapping.
//
// The browser is QtWebEngine, which the program only uses once a check has shown that it can
// start (host/web/BrowserEngine.h), and which the page makes only after it has first been
// painted, so that the main window shows before the engine starts. Until then, and for good when
// it cannot start, the page is shown by a simple HTML viewer (`HTMLFallback`) whose links run the
// same commands; when the engine cannot start, a line above the page (`BrowserProblem`) says why.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class Prompter;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTextBrowser;
class QVBoxLayout;
class BrowserEngineCheck;
class WebBrowser;
class WebEngineModule;

// What the commands reach outside the home page: the main window's dialogs and the windows of
// other folders. The program's composition root binds every entry and hands the set to the page
// when it is made; the page calls every entry without looking whether it is bound.
struct HomePageTargets {
    Prompter* prompter = nullptr; // the page's messages (a missing file, a link the desktop cannot open)
    WebEngineModule* browserModule = nullptr; // makes the page's browser; it outlives the page
    // Whether the browser engine can start, which the page asks before it makes its browser; it
    // outlives the page.
    BrowserEngineCheck* browserCheck = nullptr;
    std::function<void()> newQuestionnaire; // QstWri_FileNew_Dlg
    std::function<QString(const QString& title, const QString& extensions)> chooseFile; // Prompt_FileOpen
    std::function<bool(const QString& file)> openByType; // Win_FileOpen
    std::function<QString(const QString& kind, const QString& extension, const QString& title)> chooseRecent;
    std::function<QString(const QString& choices, int picture, const QString& title)> chooseItem; // ListDialog
    std::function<void(const QString& text)> statusText;
    std::function<void(const QString& file)> openQuestionnaire; // designer, without the template flag
    // Later windows: each lets the user choose what it works on.
    std::function<void()> previewQuestionnaire; // SelectQuestionnaire, then PreviewInBrowser(True)
    std::function<void()> publishQuestionnaire; // SelectQuestionnaire, then QD_PublishToWeb
    std::function<void(bool sqlServer)> createDatabase;
    // A new response-data window asking for a database (local or server); the window, or
    // nullptr when none was opened.
    std::function<QWidget*(bool local)> openDatabase;
    // Adds records to the opened database: 0 from a file, 1 from e-mail.
    std::function<void(QWidget* database, int source)> addRecords;
    std::function<void(bool local)> newPresentation;
    std::function<void(bool updateWithLatest)> openSavedPresentation;
    // A new invitation window on the file ("" for a new invitation).
    std::function<void(const QString& file)> openInvitation;
};

// --- The page, without a window ---------------------------------------------------------------

// The tips of the file: split at every CR LF (a final line break gives an empty last tip). A
// missing file gives no tips (and the warning of File_Read, through `prompts`).
QStringList HomePage_ReadTips(Prompter& prompts, const QString& path);
// The tip index to show for the stored "Last Tip" (already bounded to 0..count-1).
int HomePage_NextTip(int lastTip, int tipCount);
// "style_sm.css" below 1280 pixels, else "style_lg.css".
QString HomePage_StyleFile(int screenWidth);
// The template with "%tip%" and "%stylefile%" replaced (letter case significant).
QString HomePage_Fill(const QString& pageTemplate, const QString& tip, const QString& styleAddress);
// The installation's template folder and the per-user generated page.
QString HomePage_TemplateFolder();
QString HomePage_GeneratedPage();
// The command of a link address: its text after "?" (else after "#") with every "Command="
// removed, as a 16-bit number (0 when it is none); no value when the address holds no
// "Command=".
std::optional<int16_t> HomePage_CommandOf(const QUrl& link);

// --- The window -----------------------------------------------------------------------------

class HomePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimerInterval = 250;
    static const QLatin1String kCaption; // "Survey Home Page"
    static const QLatin1String kLastTipKey; // "Last Tip"

    // Reads the tips and "Last Tip" and builds the page. `withBrowser` false builds the page
    // file only (the window logic without QtWebEngine).
    explicit HomePage(HomePageTargets targets, QWidget* parent = nullptr, bool withBrowser = true);
    ~HomePage() override;

    // Builds the page again, keeping the tip.
    void Af_Update();
    // Builds the page into the per-user file and shows it. Failures are reported as "LoadPage";
    // the browser keeps what it showed.
    void LoadPage();
    // Runs one command (1 to 18); another number is reported under "ProcessCommand". A failure
    // inside a command is reported as "ProcessCommand" and the page stays usable.
    void ProcessCommand(int16_t command);
    // A link the page asked to follow: false when it is not to be followed. A "Command=" link is
    // never followed; its command is stored for the timer when the page shown is the generated
    // page.
    bool linkRequested(const QUrl& link);

    // The browser; nullptr while the page is shown by the simple viewer (always until the page
    // has been painted).
    WebBrowser* HTMLViewer() const;
    // The simple viewer, while it shows the page; else nullptr.
    QTextBrowser* HTMLFallback() const;
    // The line that tells why the browser is missing; nullptr while there is none.
    QLabel* BrowserProblem() const;
    QTimer& Timer1() { return mTimer; }
    const QStringList& tips() const { return mTips; }
    int tipIndex() const { return mTipIndex; }
    // The address the page shows (the generated page after LoadPage without a browser).
    QUrl location() const;
    // The screen width used for the style sheet (the screen's; tests set one).
    void setScreenWidth(int pixels) { mScreenWidth = pixels; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first paint of the simple viewer lets the browser be made.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void timerTick();
    // The browser when the engine may be used; the simple viewer (and, when the engine cannot
    // start, the reason) otherwise.
    void makeViewer();
    void useBrowser();
    // Makes the browser now when the page has been painted, else right after its first paint.
    void browserAfterFirstPaint();
    void useFallback(const QString& problem);
    void display(const QUrl& address);
    void openFromDocument(const std::function<void(const QString&)>& open);
    int screenWidth() const;

    const HomePageTargets mTargets;
    QVBoxLayout* mLayout = nullptr;
    QPointer<WebBrowser> mViewer;
    QPointer<QTextBrowser> mFallback;
    QPointer<QLabel> mProblem;
    QTimer mTimer;
    QStringList mTips;
    int mTipIndex = 0;
    int16_t mStoredCommand = 0;
    int mScreenWidth = 0;
    QUrl mLocation;
    bool mTipStored = false;
    bool mPainted = false;
    bool mBrowserWanted = false;
};

// What the home page needs of the main window it shows in, bound by the program's composition root
// to the main window it made.
struct HomePageHost {
    // The main window's area of document windows; nullptr while there is no main window.
    std::function<QMdiArea*()> documentArea;
    // Makes the page a document window of the main window, with the home page's menu bar; not
    // shown yet.
    std::function<QMdiSubWindow*(QWidget* page)> adoptPage;
    // The active document window (also while another application has the focus), or nullptr.
    std::function<QMdiSubWindow*()> activeChild;
    // Sets the command bar's no-document state of the home page (at every activation of the page).
    std::function<void()> pageActivated;
    // Whether the main window has been painted.
    std::function<bool()> painted;
    // Runs `then` right after the main window's first paint.
    std::function<void(std::function<void()> then)> afterFirstPaint;
};

// The home page of one main window: at most one page, made with the targets when it is not open.
class HomePageWindow {
public:
    HomePageWindow(HomePageHost host, HomePageTargets targets);

    // Shows the home page (creating it maximised in the main window when it is not open) and
    // makes it the active window. Failures are reported as "HomePage_Show".
    void show();
    // show() once the main window has been painted (at once when it has been): at start-up the
    // window comes up first and the page follows a moment later. A document opened meanwhile
    // (from the command line) stays the active window, in front of the page.
    void showAfterFirstPaint();
    // The open home page, or nullptr.
    HomePage* current() const { return mPage.data(); }

private:
    // `toFront` false leaves a window already active in front.
    void show(bool toFront);

    const HomePageHost mHost;
    const HomePageTargets mTargets;
    QPointer<HomePage> mPage;
};
