/*
 * Builds the start page from an HTML template, a tip and a style sheet, writes it to the user's
 * folder and shows it, first in a simple text viewer and, once that has painted and the engine may
 * be used, in a real browser. Links carry command numbers: either viewer hands a click to
 * linkRequested(), which keeps the number and starts a timer, and ProcessCommand() then calls the
 * matching target. The tip's index is read when the page is made, moved by two of the commands and
 * stored when it closes. HomePageWindow keeps one page in the main window and decides whether it
 * comes to the front.
 */
#include "homepage/HomePage.h"

#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "files/Shell_Execute.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"
#include "host/web/BrowserEngine.h"
#include "host/web/WebBrowser.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

const QLatin1String HomePage::kCaption("Survey Home Page");
const QLatin1String HomePage::kLastTipKey("Last Tip");

// --- The page -----------------------------------------------------------------------------------

QStringList HomePage_ReadTips(Prompter& prompts, const QString& path)
{
    // An empty text gives an empty list here; split() would make it a list of one empty tip.
    const QString text = File_Read(prompts, path);
    if (text.isEmpty())
        return {};
    return text.split(QStringLiteral("\r\n"));
}

int HomePage_NextTip(int lastTip, int tipCount)
{
    // Starts over after the last tip: of five tips, 2 is followed by 3 and 4 by 0. Without tips
    // the index is 0.
    if (tipCount <= 0 || lastTip == tipCount - 1)
        return 0;
    return lastTip + 1;
}

QString HomePage_StyleFile(int screenWidth)
{
    // A width of 1279 takes the small style and 1280 the large one. An unknown width, given as 0,
    // takes the small one.
    return screenWidth < 1280 ? QStringLiteral("style_sm.css") : QStringLiteral("style_lg.css");
}

QString HomePage_Fill(const QString& pageTemplate, const QString& tip, const QString& styleAddress)
{
    QString page = pageTemplate;
    page.replace(QLatin1String("%tip%"), tip, Qt::CaseSensitive);
    page.replace(QLatin1String("%stylefile%"), styleAddress, Qt::CaseSensitive);
    return page;
}

QString HomePage_TemplateFolder()
{
    // Ends in a slash, as callers put the file name straight after it.
    return HostPaths::installDataDir() + QStringLiteral("/Home Page/");
}

QString HomePage_GeneratedPage()
{
    return HostPaths::userDataDir() + QStringLiteral("/Home Page/temp.htm");
}

std::optional<int16_t> HomePage_CommandOf(const QUrl& link)
{
    const QLatin1String marker("Command=");
    // The command may stand in the query or, failing that, after the "#". A link with it in
    // neither place is an ordinary one and gives no value, which callers tell apart from command
    // 0.
    QString text = link.query(QUrl::FullyDecoded);
    if (!text.contains(marker))
        text = link.fragment(QUrl::FullyDecoded);
    if (!text.contains(marker))
        return std::nullopt;
    text.remove(marker, Qt::CaseSensitive);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // What is left after the marker must be a number that fits 16 bits: "Command=12" gives 12,
    // while "Command=12&x=1" and "Command=40000" give 0, which ProcessCommand() reports as an
    // unknown case.
    if (!ok || value < -32768 || value > 32767)
        return int16_t(0);
    return int16_t(value);
}

// --- The window ---------------------------------------------------------------------------------

HomePage::HomePage(HomePageTargets targets, QWidget* parent, bool withBrowser)
    : QWidget(parent)
    , mTargets(std::move(targets))
{
    setObjectName(QStringLiteral("HomePage"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    mLayout = new QVBoxLayout(this);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->setSpacing(0);
    // Made before LoadPage(), so there is no address yet; the viewer gets its page from display().
    if (withBrowser)
        makeViewer();
    mTimer.setObjectName(QStringLiteral("Timer1"));
    mTimer.setSingleShot(true);
    mTimer.setInterval(kTimerInterval);
    connect(&mTimer, &QTimer::timeout, this, &HomePage::timerTick);

    guarded(QStringLiteral("HomePage.Form_Load"), [&] {
        mTips = HomePage_ReadTips(*mTargets.prompter, appData().ReservedFile(QStringLiteral("tips.txt")));
        // The stored index is held within the present list, which may have become shorter: with
        // ten tips the highest is 9. The empty list is taken apart, as its upper bound would be
        // -1.
        const int last = mTips.isEmpty() ? 0 : AppCon_GetInt(kLastTipKey, 0, 0, int16_t(mTips.size() - 1));
        mTipIndex = HomePage_NextTip(last, int(mTips.size()));
    });
    LoadPage();
}

HomePage::~HomePage()
{
    // Covers a page that is destroyed without being closed; closeEvent() has otherwise stored the
    // tip already.
    if (!mTipStored)
        guarded(
            QStringLiteral("HomePage.Form_Unload"), [&] { AppCon_SetVal(kLastTipKey, QString::number(mTipIndex)); });
}

int HomePage::screenWidth() const
{
    if (mScreenWidth > 0)
        return mScreenWidth;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

WebBrowser* HomePage::HTMLViewer() const
{
    return mViewer.data();
}

QTextBrowser* HomePage::HTMLFallback() const
{
    return mFallback.data();
}

QLabel* HomePage::BrowserProblem() const
{
    return mProblem.data();
}

void HomePage::makeViewer()
{
    // The page shows at once in the simple viewer; the browser is made only once the page has
    // been painted, so that the main window is up before the browser engine starts, and only
    // when the engine may be used.
    BrowserEngineCheck& check = *mTargets.browserCheck;
    switch (check.state()) {
    case BrowserEngine::State::NotChecked:
    case BrowserEngine::State::Ready:
        useFallback(QString());
        browserAfterFirstPaint();
        return;
    // The answer is still to come. Having this page as the receiver ends the connection if the
    // page goes before the engine check is decided.
    case BrowserEngine::State::Checking:
        useFallback(QString());
        connect(&check, &BrowserEngineCheck::decided, this, [this, &check](bool ready) {
            if (ready)
                browserAfterFirstPaint();
            else
                useFallback(check.problem());
        });
        return;
    case BrowserEngine::State::Unavailable:
        useFallback(check.problem());
        return;
    }
}

void HomePage::browserAfterFirstPaint()
{
    // The wish for a browser and the first paint can come in either order. If the paint was first,
    // the browser is made now; if not, the wish is noted and eventFilter() acts on it.
    if (mPainted) {
        useBrowser();
        return;
    }
    mBrowserWanted = true;
}

bool HomePage::eventFilter(QObject* watched, QEvent* event)
{
    // Waits for the first paint of the simple viewer and then takes the filter off, so this
    // happens once. The event itself is passed on and the paint goes ahead.
    if (event->type() == QEvent::Paint && !mPainted && mFallback && watched == mFallback->viewport()) {
        mPainted = true;
        watched->removeEventFilter(this);
        if (mBrowserWanted)
            // After the paint has reached the screen: the browser's start waits for the next turn.
            QTimer::singleShot(0, this, [this] {
                // Asked again, since the state of the engine may have changed by the time this
                // turn comes.
                if (mTargets.browserCheck->usable())
                    useBrowser();
            });
    }
    return QWidget::eventFilter(watched, event);
}

void HomePage::useBrowser()
{
    if (mViewer)
        return;
    mViewer = WebBrowser::create(*mTargets.browserModule, this);
    if (!mViewer) {
        // The simple viewer is there as a rule, so this mostly adds the notice with the reason.
        useFallback(mTargets.browserModule->problem());
        return;
    }
    mViewer->setObjectName(QStringLiteral("HTMLViewer"));
    // The filter lets a navigation go ahead on true; for a command linkRequested() gives false and
    // the browser stays on the page.
    mViewer->setNavigationFilter([this](const QUrl& url, bool) { return linkRequested(url); });
    mLayout->addWidget(mViewer);
    if (mFallback && mLocation.isValid()) {
        // The simple viewer keeps showing the page until the browser has it, so the page never
        // goes blank in between.
        mViewer->hide();
        QPointer<QTextBrowser> fallback = mFallback;
        // The connection is held in a shared handle so that the slot can end it at the first
        // completed document; later loads must not run the handover again.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(mViewer, &WebBrowser::documentComplete, this, [this, fallback, once](bool) {
            disconnect(*once);
            mViewer->show();
            if (fallback)
                fallback->deleteLater();
        });
    } else if (mFallback) {
        mFallback->deleteLater();
    }
    // Navigation starts after the slot above is connected, so the completion can't be missed.
    if (mLocation.isValid())
        mViewer->navigate(mLocation);
}

void HomePage::useFallback(const QString& problem)
{
    // May be called more than once: the viewer and the notice are each made a single time, so a
    // later call with a problem adds just the notice.
    if (!mFallback) {
        mFallback = new QTextBrowser(this);
        mFallback->setObjectName(QStringLiteral("HTMLFallback"));
        // Keeps the viewer from following links by itself; clicks still arrive through
        // anchorClicked.
        mFallback->setOpenLinks(false);
        mFallback->setFrameShape(QFrame::NoFrame);
        mFallback->setContextMenuPolicy(Qt::NoContextMenu);
        connect(mFallback, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            // A link that is no command leaves the home page for the user's own browser.
            if (linkRequested(link))
                Shell_OpenURL(*mTargets.prompter, link.toString());
        });
        mLayout->addWidget(mFallback);
        if (!mPainted)
            mFallback->viewport()->installEventFilter(this);
        // A viewer made after the page was written has missed display() and is given the address
        // here.
        if (mLocation.isValid())
            mFallback->setSource(mLocation);
    }
    if (problem.isEmpty() || mProblem)
        return;
    mProblem = new QLabel(this);
    mProblem->setObjectName(QStringLiteral("BrowserProblem"));
    mProblem->setWordWrap(true);
    mProblem->setTextFormat(Qt::PlainText);
    mProblem->setMargin(8);
    mProblem->setStyleSheet(QStringLiteral("background:#fff4ce;color:#3b3000;"));
    mProblem->setText(
        problem + QLatin1String("\nSo the home page is shown in a simple form; its links work as usual."));
    mLayout->insertWidget(0, mProblem);
    Debug_Log(Rt::ErrInvalidCall, problem, QStringLiteral("HomePage.HTMLViewer"));
}

void HomePage::display(const QUrl& address)
{
    // During the handover both viewers exist, so both are brought up to date. The generated page
    // keeps one address while its content changes, hence the reload when the address is the same.
    if (mFallback) {
        if (mFallback->source() == address)
            mFallback->reload();
        else
            mFallback->setSource(address);
    }
    if (mViewer) {
        if (mViewer->url().adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == address)
            mViewer->reload();
        else
            mViewer->navigate(address);
    }
}

QUrl HomePage::location() const
{
    // The browser may have moved on to another page, so its own address counts; the simple viewer
    // stays on the generated page.
    return mViewer ? mViewer->url() : mLocation;
}

void HomePage::Af_Update()
{
    LoadPage();
}

void HomePage::LoadPage()
{
    guarded(QStringLiteral("LoadPage"), [&] {
        const QString folder = HomePage_TemplateFolder();
        const QString pageTemplate = File_Read(*mTargets.prompter, folder + QStringLiteral("enterprise.htm"));
        // No tips (a missing or empty file) give an empty tip: the page and its commands still work.
        const QString tip = mTips.value(mTipIndex);
        // The style sheet stays in the template folder while the page is written to the user's
        // folder, so it needs a full file address.
        const QString style = QUrl::fromLocalFile(folder + HomePage_StyleFile(screenWidth())).toString();
        const QString target = HomePage_GeneratedPage();
        // Private like the rest of the user's folder: the page and its tips are the user's.
        if (!HostPaths::makePrivateFolder(QFileInfo(target).absolutePath()))
            throw AppError(76, QLatin1String("Path not found: ") + QFileInfo(target).absolutePath());
        {
            // The page is made again at every showing: a sync to the disk would only make the
            // user wait for the window, and a page lost to a power cut is simply made again.
            const File_UnsyncedFolder regenerated(QFileInfo(target).absolutePath());
            // If the page can't be written, the viewers keep what they show and the address stays
            // as it was.
            if (!File_Output(target, HomePage_Fill(pageTemplate, tip, style), true))
                return;
        }
        const QUrl address = QUrl::fromLocalFile(target);
        mLocation = address;
        display(address);
        QCoreApplication::processEvents();
    });
}

bool HomePage::linkRequested(const QUrl& link)
{
    const std::optional<int16_t> command = HomePage_CommandOf(link);
    if (!command)
        return true;
    // A command is carried out only if the generated page is the one shown. On another page a link
    // with "Command=6" does nothing, and is still not followed.
    const QUrl shown = location().adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (shown == QUrl::fromLocalFile(HomePage_GeneratedPage())) {
        mStoredCommand = *command;
        // The command runs from the timer, after the click has been dealt with, because it may
        // load the page anew under the viewer that reported the click. A second click before then
        // replaces the number and starts the wait again.
        mTimer.start();
    }
    return false;
}

void HomePage::timerTick()
{
    mTimer.stop();
    ProcessCommand(mStoredCommand);
}

void HomePage::openFromDocument(const std::function<void(const QString&)>& open)
{
    const HomePageTargets& t = mTargets;
    t.statusText(QStringLiteral(
        "First, open your word processor and save the file you want to use here as a Word DOC file or an RTF file."));
    // Takes the hint off the status bar on every way out: a file opened, the choice cancelled or
    // an error thrown.
    struct ClearStatus {
        const HomePageTargets& t;
        ~ClearStatus() { t.statusText(QString()); }
    } clear { t };
    const QString file = t.chooseFile(QStringLiteral("Open File"), QStringLiteral("doc|rtf|que|txt"));
    if (!file.isEmpty())
        open(file);
}

void HomePage::ProcessCommand(int16_t command)
{
    guarded(QStringLiteral("ProcessCommand"), [&] {
        const HomePageTargets& t = mTargets;
        switch (command) {
        case 1:
            t.newQuestionnaire();
            break;
        case 2:
            openFromDocument([&](const QString& file) { t.openByType(file); });
            break;
        case 3: {
            const QString file = t.chooseRecent(
                QStringLiteral("questionnaire"), QStringLiteral("que"), QStringLiteral("Select a Questionnaire"));
            if (!file.isEmpty())
                t.openQuestionnaire(file);
            break;
        }
        case 4:
            t.previewQuestionnaire();
            break;
        case 5:
            t.publishQuestionnaire();
            break;
        case 6:
            t.createDatabase(appData().IsDOZedorid);
            break;
        case 7: {
            const QString choice = t.chooseItem(
                QStringLiteral("From E-Mail|From a File"), 14, QStringLiteral("Update with latest Results"));
            if (choice.isEmpty())
                break;
            // Records are added only if a database was opened; 1 stands for e-mail and 0 for a
            // file.
            if (QWidget* db = t.openDatabase(true))
                t.addRecords(db, choice == QLatin1String("From E-Mail") ? 1 : 0);
            break;
        }
        // The paired commands here and below share one call and differ in its flag, which is true
        // for the first of each pair.
        case 8:
        case 9:
            t.openDatabase(command == 8);
            break;
        case 10:
        case 11:
            t.newPresentation(command == 10);
            break;
        case 12:
        case 13:
            t.openSavedPresentation(command == 12);
            break;
        case 14:
            // Steps back and wraps: of five tips, 3 goes to 2 and 0 to 4. Without tips the wrap
            // gives -1, which is set to 0.
            mTipIndex = mTipIndex <= 0 ? int(mTips.size()) - 1 : mTipIndex - 1;
            if (mTipIndex < 0)
                mTipIndex = 0;
            LoadPage();
            break;
        case 15:
            // Steps on and wraps from the last tip to the first; without tips it stays at 0.
            mTipIndex = mTipIndex >= int(mTips.size()) - 1 ? 0 : mTipIndex + 1;
            LoadPage();
            break;
        case 16:
            t.openInvitation(QString());
            break;
        case 17:
            openFromDocument([&](const QString& file) { t.openInvitation(file); });
            break;
        case 18: {
            const QString file = t.chooseRecent(
                QStringLiteral("survey invitation"), QStringLiteral("inv"), QStringLiteral("Select an Inivitation"));
            if (!file.isEmpty())
                t.openInvitation(file);
            break;
        }
        default:
            Debug_IllegalCase(int(command), QStringLiteral("ProcessCommand"));
        }
    });
}

void HomePage::closeEvent(QCloseEvent* event)
{
    // A command clicked just before closing must not run on a page that is going away.
    mTimer.stop();
    guarded(QStringLiteral("HomePage.Form_Unload"), [&] { AppCon_SetVal(kLastTipKey, QString::number(mTipIndex)); });
    // Tells the destructor that the tip is stored, so it isn't written twice.
    mTipStored = true;
    QWidget::closeEvent(event);
}

// --- In the main window ---------------------------------------------------------------------------

HomePageWindow::HomePageWindow(HomePageHost host, HomePageTargets targets)
    : mHost(std::move(host))
    , mTargets(std::move(targets))
{
}

void HomePageWindow::show(bool toFront)
{
    guarded(QStringLiteral("HomePage_Show"), [&] {
        QMdiArea* area = mHost.documentArea();
        if (!area)
            throw AppError(91, QStringLiteral("The main window is not loaded."));
        // The page is made at the first showing; later calls find it and just bring its window
        // forward.
        if (!mPage) {
            auto* page = new HomePage(mTargets);
            mPage = page;
            QMdiSubWindow* sub = mHost.adoptPage(page);
            // Every activation sets the no-document state of the command bar.
            QObject::connect(area, &QMdiArea::subWindowActivated, page,
                [page, activated = mHost.pageActivated](QMdiSubWindow* active) {
                    // The area reports every change of window, so other windows, and none at all,
                    // are passed over.
                    if (active && active->widget() == page)
                        guarded(QStringLiteral("HomePage.Form_Activate"), activated);
                });
            // Asked before the page is shown, because showing it maximized can make it the active
            // window.
            QMdiSubWindow* front = toFront ? nullptr : mHost.activeChild();
            sub->showMaximized();
            if (front) {
                // The document that was in front gets its place back, and the return keeps the
                // loop below from raising the page.
                area->setActiveSubWindow(front);
                return;
            }
        }
        for (QMdiSubWindow* sub : area->subWindowList()) {
            if (sub->widget() == mPage)
                area->setActiveSubWindow(sub);
        }
    });
}

void HomePageWindow::show()
{
    show(true);
}

void HomePageWindow::showAfterFirstPaint()
{
    // Without a document area there is no first paint to wait for, and show() reports that the
    // main window is missing.
    if (!mHost.documentArea() || mHost.painted()) {
        show();
        return;
    }
    // A document opened meanwhile (from the command line) stays in front of the page.
    mHost.afterFirstPaint([this] { show(false); });
}
