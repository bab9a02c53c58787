#include "mainwindow/frmMain.h"

#include "appenv/App_Init.h"
#include "appenv/App_Spelling.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/ToolPictures.h"
#include "mainwindow/CommandBarConfig.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/IWindow.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/MainMenuCommands.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/QuickStyleCombo.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/StandardKeys.h"
#include "platform/ControlHelpers.h"
#include "platform/IDocumentCalls.h"
#include "platform/SearchDescription.h"
#include "platform/TextSelection.h"
#include "platform/WindowPlacement.h"
#include "richtext/MarksFont.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QStatusBar>
#include <QTimer>

#include <utility>

#include <algorithm>

namespace {

frmMain* gCurrent = nullptr;

const QLatin1String kMainPlacement("Main");
// The progress bar's range: the fraction done in thousandths.
constexpr int kProgressSteps = 1000;

// Find flags of the rich-text control.
constexpr int kFindUp = 1;
constexpr int kFindMatchCase = 4;
constexpr int kFindNoHighlight = 16;

// The rich-text control's find over the control's text: forward, the first occurrence
// beginning at or after `start`; upward (kFindUp), the last one beginning at or before it.
// Case counts with kFindMatchCase. The match is selected. -1 when there is none; the search
// never wraps round, and an empty text is never found (it would match everywhere).
int TX_Find(TextSelection& control, const QString& text, int start, int flags)
{
    if (text.isEmpty() || start < 0)
        return -1;
    const QString all = control.Text();
    const Qt::CaseSensitivity cs = (flags & kFindMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = -1;
    if (flags & kFindUp)
        at = all.lastIndexOf(text, std::min<qsizetype>(start, all.size()), cs);
    else if (start <= all.size())
        at = all.indexOf(text, start, cs);
    if (at < 0)
        return -1;
    control.setSelStart(int(at));
    control.setSelLength(int(text.size()));
    return int(at);
}

// The selection of the active window's text control; AppError when there is none.
std::unique_ptr<TextSelection> activeSelection(frmMain& main)
{
    QWidget* control = main.ActiveTXControl();
    if (!control)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("There is no active text."));
    std::unique_ptr<TextSelection> selection = TextSelection::of(control);
    if (!selection)
        throw AppError(IDocumentCalls::kNotOffered, Rt::errorText(IDocumentCalls::kNotOffered));
    return selection;
}

// A step of the exit clean-up: its failure is ignored and the next step runs.
template <typename F> void ignoringFailure(F&& step)
{
    try {
        step();
    } catch (const AppError&) {
    } catch (const std::exception&) {
    }
}

// The style of the document windows: a maximised one keeps its own caption bar inside the
// main window instead of moving its window buttons into the menu bar, where they would take
// the place of the far end of the bar ("How Do I?"), grow the bar (so the toolbars below
// jump) and put the window's caption into the main window's caption.
class ChildWindowStyle : public QProxyStyle {
public:
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Workspace_FillSpaceOnMaximize)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

frmMain::frmMain(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent)
    , mServices(std::move(services))
    , mActiveBar(new CommandBar(this))
    , mMdi(new QMdiArea(this))
    , mHiddenControls(new QWidget(this))
    , mPicAppIcon(new QLabel(mHiddenControls))
    , mPrgBar(new QProgressBar(this))
    , mImageHolder(new QLabel(mHiddenControls))
    , mChildStyle(std::make_unique<ChildWindowStyle>())
    , mArguments(QCoreApplication::arguments().mid(1))
    , mProgramEnd([](int code) { QCoreApplication::exit(code); })
    , mClock([] { return QDateTime::currentDateTime(); })
{
    gCurrent = this;
    setObjectName(QStringLiteral("frmMain"));
    mActiveBar->setObjectName(QStringLiteral("ActiveBar"));
    mMdi->setObjectName(QStringLiteral("MDIClient"));
    // When the active child closes, the one active before it takes its place.
    mMdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(mMdi);

    // The service controls: never shown, reached by name.
    mHiddenControls->setObjectName(QStringLiteral("picHiddenVBXes"));
    mHiddenControls->hide();
    mPicAppIcon->setObjectName(QStringLiteral("PicAppIcon"));
    mImageHolder->setObjectName(QStringLiteral("ImageHolder"));
    mPrgBar->setObjectName(QStringLiteral("PrgBar"));
    mPrgBar->setRange(0, kProgressSteps);
    mPrgBar->setTextVisible(false);
    mPrgBar->hide(); // the status band shows it

    // An MDI frame opens maximised unless a saved placement says otherwise.
    resize(1024, 720);
    setWindowState(Qt::WindowMaximized);

    // The response marks' font is registered before anything measures text: registering a font
    // empties Qt's font cache, and every font in use would be looked up and loaded again.
    MarksFont_Register(); // reports its own failure; the marks then show as letters

    guarded(QStringLiteral("Main___s.LoadCommandBar"), [this] {
        mActiveBar->loadFile(HostPaths::installDataDir() + QLatin1String("/commandbars.txt"));
        StandardKeys_Apply(*mActiveBar);
    });
    connect(mActiveBar, &CommandBar::toolClick, this, &frmMain::ActiveBar_ToolClick);
    connect(mActiveBar, &CommandBar::comboSelChange, this, &frmMain::ActiveBar_ComboSelChange);
    connect(mActiveBar, &CommandBar::comboKeyDown, this, &frmMain::OnActiveBarComboKeyDown);
    connect(mActiveBar, &CommandBar::bandOpen, this, &frmMain::ActiveBar_BandOpen);
    // The menu bar follows the active child. Losing the application's focus deactivates every
    // child without changing the menus; the main menu bar returns when the last child closes.
    connect(mMdi, &QMdiArea::subWindowActivated, this, &frmMain::showMenuBarOf);

    AppUi ui = installedAppUi();
    ui.mainWindow = [this]() -> QObject* { return this; };
    ui.setStatusMessage = [this](const QString& text) { SetStatusMessage(text); };
    mAppUi = std::make_unique<AppUiInstall>(std::move(ui));
}

frmMain::~frmMain()
{
    // The children outlive this part of the object: their signals must not reach it, nor may
    // they keep the style that goes with it.
    for (QMdiSubWindow* sub : mMdi->subWindowList())
        if (sub->style() == mChildStyle.get())
            sub->setStyle(nullptr);
    mMdi->disconnect(this);
    mActiveBar->disconnect(this);
    if (!mPainted && !mAfterFirstPaint.isEmpty())
        qApp->removeEventFilter(this);
    mAppUi.reset();
    if (gCurrent == this)
        gCurrent = nullptr;
}

frmMain* frmMain::current()
{
    return gCurrent;
}

frmMain* frmMain::containing(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* main = qobject_cast<const frmMain*>(w))
            return const_cast<frmMain*>(main);
    }
    return nullptr;
}

// --- Start-up -----------------------------------------------------------------------------

frmMain::LoadResult frmMain::end(int exitCode)
{
    mEnded = true;
    mExitCode = exitCode;
    if (mProgramEnd)
        mProgramEnd(exitCode);
    return LoadResult::Ended;
}

frmMain::LoadResult frmMain::MDIForm_Load()
{
    const QString proc = QStringLiteral("Main___s.MDIForm_Load");
    const MainWindowServices& services = mServices;
    // The suite's own icon for every window, the first message boxes included: the sizes the
    // window's frame shows now, every size once the window is painted, unless a partner's icon
    // has taken its place by then.
    const QIcon frameIcon = ApplicationIcon_FrameSizes();
    QGuiApplication::setWindowIcon(frameIcon);
    afterFirstPaint([frameIcon] {
        if (QGuiApplication::windowIcon().cacheKey() == frameIcon.cacheKey())
            QGuiApplication::setWindowIcon(ApplicationIcon());
    });
    try {
        if (!App_CheckComponents(prompter()))
            return end(1); // the check told the user
        ApplicationBranding& branding = appBranding();
        if (!branding.LoadBrandingXML(prompter())) {
            Prompt_Message(QLatin1String("The application is missing one or more files.\r\n")
                    + QLatin1String("You may need to repair or reinstall the installation."),
                QStringLiteral("Missing File"), PromptIcon::Critical);
            return end(1);
        }
        QGuiApplication::setApplicationDisplayName(branding.ProductNameLong);
        // The desktop entry that names the suite's icon.
        QGuiApplication::setDesktopFileName(QStringLiteral("quorvex"));
        appData().Initialize(prompter());
        App_Init();
        services.loadWebEnvironments();
        setWindowTitle(branding.ProductNameLong);
        // A partner's icon is decoration: a file that cannot be read must not end the start-up.
        guarded(proc, [&] {
            if (branding.IsBranded() && QFileInfo(appData().ReservedFile(QStringLiteral("application.ico"))).isFile())
                SetWindowIcon();
        });
        if (AppCon_IsPresent(QStringLiteral("Main Dimensions.WinState")))
            Form_LoadDim(this, kMainPlacement);
        configureActiveBar();
        show();
        mShown = true;

        services.howDoIToolbar();
        RecentFileList_Update(*mActiveBar);
        services.autoCorrectList();
        QStyleEx_Init();
        QStyleEx_LoadStyleCombo(*mActiveBar);
        Ctl_FillFontCombos();
        services.wizardAnswers();
        const QString homePage
            = AppCon_GetStr(QStringLiteral("Show Survey HomePage at Startup"), QStringLiteral("YES")).toUpper();
        if (homePage == QLatin1String("YES"))
            services.showHomePage();
        else
            Af_Activate();
        services.helpInit(branding.HelpFile);
        setUpMainTX();
        SetSpellCheck(*services.spelling);
        ParseCommandLine(prompter(), *this, mArguments);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), proc);
        if (!mShown) {
            Debug_ErrorDialog(e.number(), e.text(), QStringLiteral("starting the program."));
            return end(1);
        }
    } catch (const std::exception& e) {
        Debug_Log(Rt::ErrInvalidCall, QString::fromLocal8Bit(e.what()), proc);
        if (!mShown)
            return end(1);
    }
    return mEnded ? LoadResult::Ended : LoadResult::Running;
}

void frmMain::configureActiveBar()
{
    CommandBarConfig(*mActiveBar, InstallationFacts::current(), [this](const QString& name) -> QWidget* {
        if (name == QLatin1String("PrgBar"))
            return mPrgBar;
        if (QWidget* window = mServices.paneWindow(name))
            return window;
        return CommandBarConfig::placeholderWindow(name);
    }).ConfigureActiveBar();
}

void frmMain::afterFirstPaint(std::function<void()> then)
{
    if (!then)
        return;
    if (mPainted) {
        then();
        return;
    }
    if (mAfterFirstPaint.isEmpty())
        qApp->installEventFilter(this);
    mAfterFirstPaint.append(std::move(then));
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (!mPainted && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        mPainted = true;
        qApp->removeEventFilter(this);
        // After the paint has been put on the screen: the waiting work runs at the next turn.
        QTimer::singleShot(0, this, [this] {
            const QList<std::function<void()>> waiting = std::exchange(mAfterFirstPaint, {});
            for (const std::function<void()>& then : waiting)
                if (!mEnded)
                    guarded(QStringLiteral("Main___s.AfterFirstPaint"), then);
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

RichText* frmMain::mainTX() const
{
    if (!mMainTX) {
        auto* self = const_cast<frmMain*>(this);
        mMainTX = new RichText(self);
        mMainTX->setObjectName(QStringLiteral("MainTX"));
        if (mMainTXOnLetter)
            self->setUpMainTX();
    }
    return mMainTX;
}

void frmMain::setUpMainTX()
{
    mMainTXOnLetter = true;
    if (!mMainTX)
        return; // made so at first use
    // Letter paper, 8.5 by 11 inches, with 1-inch side margins, in twips.
    mMainTX->setPageSize(12240, 15840);
    mMainTX->setPageMargins(1440, 0, 1440, 0);
}

void frmMain::SetWindowIcon()
{
    const QString file = appData().ReservedFile(QStringLiteral("application.ico"));
    const QPixmap picture(file);
    if (picture.isNull())
        throw AppError(Rt::ErrInvalidPicture, QLatin1String("The icon ") + file + QLatin1String(" cannot be read."));
    mPicAppIcon->setPixmap(picture);
    mPicAppIcon->adjustSize();
    mPicAppIcon->hide();
    const QIcon icon(picture);
    TopLevelWindow(this)->setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

QWidget* TopLevelWindow(QWidget* Form)
{
    if (!Form)
        throw AppError(Rt::ErrObjectNotSet);
    return Form->window();
}

// --- Exit ---------------------------------------------------------------------------------

void frmMain::ActiveBar_QueryUnload(bool& Cancel)
{
    const QString proc = QStringLiteral("Main___s.ActiveBar_QueryUnload");
    try {
        // A publishing tool runs inside a nested event loop, so the user can reach the exit while
        // it still reads the generated folder (and the FTP macro) that the exit would delete.
        // Refused before any window is asked, so that nothing is closed for an exit that cannot
        // happen.
        if (mServices.publishBusy()) {
            Prompt_Message(QStringLiteral("A questionnaire is being published. Please wait until the publishing "
                                          "tool has finished, then close the program again."),
                appEnv().productNameLong(), PromptIcon::Information);
            Cancel = true;
            mExitCancelled = true;
            return;
        }
        while (QMdiSubWindow* child = activeChild()) {
            const QPointer<QMdiSubWindow> sub(child);
            bool offered = false;
            if (IDocumentCalls* calls = IDocumentCalls::of(child->widget())) {
                try {
                    calls->Af_Unload(Cancel);
                    offered = true;
                } catch (const AppError& e) {
                    if (e.number() != IDocumentCalls::kNotOffered)
                        throw;
                }
            }
            if (!offered)
                child->close(); // the home page unloads directly
            mExitCancelled = Cancel;
            if (Cancel)
                return;
            // A child that neither closed nor cancelled (its unload failed inside its own
            // handling) would be asked again and again: the exit stops as if it had cancelled.
            if (sub && mMdi->subWindowList().contains(sub.data())) {
                Debug_Programmer(QLatin1String("The window \"") + sub->windowTitle()
                        + QLatin1String("\" neither closed nor cancelled the exit."),
                    proc);
                Cancel = true;
                mExitCancelled = true;
                return;
            }
        }
        Program_Exit();
        QCoreApplication::processEvents();
        mUnloading = true;
        close();
        QCoreApplication::processEvents();
        end(0);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), proc);
    } catch (const std::exception& e) {
        Debug_Log(Rt::ErrInvalidCall, QString::fromLocal8Bit(e.what()), proc);
    }
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (mUnloading) {
        event->accept();
        return;
    }
    bool cancel = false;
    ActiveBar_QueryUnload(cancel);
    // The window's own close query: refused unless the exit sequence ran to its end.
    if (mUnloading)
        event->accept();
    else
        event->ignore();
}

void frmMain::Program_Exit()
{
    ignoringFailure([&] { Form_SaveDim(this, kMainPlacement); });
    // Written at every exit, whatever "Load layout changes" says.
    ignoringFailure([&] { CommandBarConfig(*mActiveBar, InstallationFacts::current(), nullptr).SaveLayoutChanges(); });
    ignoringFailure([] { AppCon_Save(true); });
    ignoringFailure([&] {
        // Files go whatever their age; a subfolder when more than 10 days lie between its last
        // use and today at 0:00.
        const QDateTime now = mClock();
        appData().EmptyTempDir(QDateTime(now.date(), QTime(0, 0)));
    });
    ignoringFailure([] { Debug_Trace(QStringLiteral("Program_Exit")); });
}

// --- Children -----------------------------------------------------------------------------

void frmMain::showMenuBarOf(QMdiSubWindow* sub)
{
    // Called from the event loop: a failure must end here, never in the loop (which would end
    // the program). A layout that failed to load, or one without the menu bar asked for, leaves
    // the menu bar that is shown.
    guarded(QStringLiteral("Main___s.ShowMenuBar"), [&] {
        if (sub)
            mActiveBar->showMenuBarFor(sub->widget());
        else if (mMdi->subWindowList().isEmpty())
            mActiveBar->showMenuBarFor(nullptr);
    });
}

QMdiSubWindow* frmMain::addDocumentWindow(QWidget* window)
{
    QMdiSubWindow* sub = adoptChild(window);
    // The first document fills the area; later ones open as the active one is shown.
    if (mMdi->subWindowList().size() == 1)
        sub->showMaximized();
    else
        sub->show();
    mMdi->setActiveSubWindow(sub);
    return sub;
}

QMdiSubWindow* frmMain::adoptChild(QWidget* window)
{
    if (!window)
        throw AppError(Rt::ErrObjectNotSet);
    QMdiSubWindow* sub = mMdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setStyle(mChildStyle.get());
    // The window menu of a child binds the close key too; two actions with one key would both be
    // deaf to it. The File menu's Close answers it, wherever the focus is.
    if (QMenu* menu = sub->systemMenu()) {
        const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            keys.removeIf([&](const QKeySequence& key) { return closeKeys.contains(key); });
            action->setShortcuts(keys);
        }
    }
    return sub;
}

QMdiSubWindow* frmMain::activeChild() const
{
    // The area names no active child while another application has the focus; the child
    // that was active last is still the one commands and the exit address.
    if (QMdiSubWindow* current = mMdi->currentSubWindow())
        return current;
    const QList<QMdiSubWindow*> history = mMdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    return history.isEmpty() ? nullptr : history.last();
}

QWidget* frmMain::activeChildWindow() const
{
    QMdiSubWindow* child = activeChild();
    return child ? child->widget() : nullptr;
}

IWindow* frmMain::activeIWindow() const
{
    return dynamic_cast<IWindow*>(activeChildWindow());
}

// --- Command-bar events -------------------------------------------------------------------

void frmMain::ActiveBar_ToolClick(CommandBarTool* Tool)
{
    const QString proc = QStringLiteral("Main___s.ActiveBar_ToolClick");
    guarded(proc, [&] {
        if (!Tool)
            throw AppError(Rt::ErrObjectNotSet);
        if (Tool->name() == QLatin1String("miChildWindow"))
            return;
        if (IWindow* window = activeIWindow()) {
            if (window->CommandHandler(*Tool)) {
                mActiveBar->recalcLayout();
                return;
            }
        }
        bool handled = false;
        const QString category = Tool->category();
        if (const MainMenuCommands::Procedure procedure = MainMenuCommands::procedureFor(category)) {
            MainMenuCommands commands(*this);
            handled = (commands.*procedure)(*Tool);
        } else {
            Debug_IllegalCase(category, proc);
        }
        mActiveBar->recalcLayout();
        if (!handled)
            Debug_IllegalCase(Tool->name() + QLatin1String(" in ") + category, proc);
    });
}

void frmMain::ActiveBar_ComboSelChange(CommandBarTool* Tool)
{
    const QString proc = QStringLiteral("Main___s.ActiveBar_ComboSelChange");
    guarded(proc, [&] {
        if (!Tool)
            throw AppError(Rt::ErrObjectNotSet);
        if (QWidget* child = activeChildWindow()) {
            if (IWindow* window = dynamic_cast<IWindow*>(child)) {
                if (window->ComboBoxSelectionChange(*Tool)) {
                    mActiveBar->recalcLayout();
                    return;
                }
            } else {
                const QString name = child->objectName();
                Debug_IllegalCase(name.isEmpty() ? QString::fromLatin1(child->metaObject()->className()) : name, proc);
            }
            if (DocumentWindows::kindOf(child) == DocumentKind::ResponseData) {
                Debug_IllegalCase(Tool->name(), proc);
                return;
            }
        }
        if (Tool->name() == QLatin1String("cbFont"))
            abFont_ApplyFontName(ActiveTXControl(), Tool->name());
        else if (Tool->name() == QLatin1String("cbFontSize"))
            abFont_ApplyFontSize(ActiveTXControl(), Tool->name());
        else
            Debug_IllegalCase(Tool->name(), proc);
        mActiveBar->recalcLayout();
    });
}

void frmMain::ActiveBar_BandOpen(CommandBarBand* Band)
{
    guarded(QStringLiteral("Main___s.ActiveBar_BandOpen"), [&] {
        IWindow* window = activeIWindow();
        if (!window || !Band)
            return;
        bool cancel = false; // a menu that is opening cannot be stopped here
        if (window->BandOpen(*Band, cancel))
            mActiveBar->recalcLayout();
    });
}

void frmMain::OnActiveBarComboKeyDown(CommandBarTool* Tool, int KeyCode)
{
    if (!Tool || Tool->name() != QLatin1String("cbFontSize") || KeyCode != 13)
        return;
    QWidget* child = activeChildWindow();
    if (DocumentWindows::kindOf(child) != DocumentKind::Questionnaire)
        return;
    if (IWindow* window = dynamic_cast<IWindow*>(child))
        window->ComboBoxSelectionChange(*Tool);
}

void frmMain::OnActiveBarCustomized(bool Changed)
{
    if (Changed)
        CommandBarConfig(*mActiveBar, InstallationFacts::current(), nullptr).SaveLayoutChanges();
}

// --- Public operations --------------------------------------------------------------------

void frmMain::SetStatusMessage(const QString& Message)
{
    mActiveBar->band(QStringLiteral("StatusBar"));
    mActiveBar->tool(QStringLiteral("StatusLabel")).setCaption(Message);
    // Long operations block the event loop: the text shows at once.
    statusBar()->repaint();
}

void frmMain::Af_Activate()
{
    MenuState(*mActiveBar, InstallationFacts::current()).Af_Activate(int(mMdi->subWindowList().size()));
}

void frmMain::Af_Update()
{
    MenuState(*mActiveBar, InstallationFacts::current()).Af_Update();
}

QWidget* frmMain::ActiveTXControl()
{
    return guarded(QStringLiteral("Main___s.ActiveTxControl"), static_cast<QWidget*>(nullptr), [&]() -> QWidget* {
        QWidget* child = activeChildWindow();
        QString name;
        switch (DocumentWindows::kindOf(child)) {
        case DocumentKind::Questionnaire:
        case DocumentKind::Invitations:
            name = QStringLiteral("TXNormal");
            break;
        case DocumentKind::Presentation:
            name = QStringLiteral("PresoTxControl");
            break;
        default:
            return nullptr;
        }
        QWidget* control = child->findChild<QWidget*>(name);
        if (!control)
            throw AppError(730, QLatin1String("Control '") + name + QLatin1String("' not found"));
        return control;
    });
}

int frmMain::Af_Find(SearchDescription& Search)
{
    // A failed search answers "no match": 0 would be taken for a match at the start.
    return guarded(QStringLiteral("Main___s.Af_Find"), -1, [&] {
        const std::unique_ptr<TextSelection> selection = activeSelection(*this);
        int start = 0;
        int flags = 0;
        if (Search.Direction) {
            start = selection->SelStart() - selection->SelLength();
            flags = kFindUp;
        } else {
            start = selection->SelStart() + selection->SelLength();
        }
        if (Search.MatchCase)
            flags += kFindMatchCase;
        flags += kFindNoHighlight;
        return TX_Find(*selection, Search.FindString, start, flags);
    });
}

void frmMain::Af_Replace(SearchDescription& Search)
{
    guarded(QStringLiteral("Main___s.Af_Replace"), [&] {
        const std::unique_ptr<TextSelection> selection = activeSelection(*this);
        const QString selected = selection->SelText();
        const bool equal
            = Search.MatchCase ? selected == Search.FindString : selected.toLower() == Search.FindString.toLower();
        if (!equal)
            return;
        selection->setSelText(Search.ReplaceString);
        ++Search.ReplaceCount;
    });
}

void frmMain::Af_ReplaceAll(SearchDescription& Search)
{
    guarded(QStringLiteral("Main___s.Af_ReplaceAll"), [&] {
        const std::unique_ptr<TextSelection> selection = activeSelection(*this);
        int lastReplaced = -1;
        for (;;) {
            if (!Search.FindString.isEmpty() && selection->SelText() == Search.FindString) {
                lastReplaced = selection->SelStart();
                selection->setSelText(Search.ReplaceString);
                ++Search.ReplaceCount;
                if (Search.Direction)
                    selection->setSelStart(selection->SelStart() - int(Search.ReplaceString.size()));
            }
            int found = Af_Find(Search);
            // Upward, a replacement that begins with the find text is found again where it was
            // put, and replacing it would go on for ever: search on from before it instead.
            if (found != -1 && Search.Direction && lastReplaced >= 0 && found >= lastReplaced) {
                if (lastReplaced == 0)
                    break;
                selection->setSelStart(lastReplaced - 1);
                found = Af_Find(Search);
            }
            if (found == -1)
                break;
        }
        Search.StatusMessage = CountedText(Search.ReplaceCount, u"Replacement", u"Replacements");
    });
}

void frmMain::ShowProgressBar(const QString& Message)
{
    mPrgBar->setValue(0);
    CommandBarTool& label = mActiveBar->tool(QStringLiteral("ProgressLabel"));
    label.setCaption(Message);
    label.setVisible(true);
    mActiveBar->tool(QStringLiteral("ProgressBar")).setVisible(true);
    mActiveBar->recalcLayout();
}

void frmMain::SetProgressBar(float Value)
{
    mPrgBar->setValue(int(Rt::roundHalfEven(std::clamp(double(Value), 0.0, 1.0) * kProgressSteps)));
}

void frmMain::HideProgressBar()
{
    mActiveBar->tool(QStringLiteral("ProgressLabel")).setVisible(false);
    mActiveBar->tool(QStringLiteral("ProgressBar")).setVisible(false);
}

void frmMain::FindReplace_Dlg()
{
    guarded(QStringLiteral("Main___s.FindReplace_Dlg"), [&] {
        QWidget* control = ActiveTXControl();
        mServices.findReplaceDialog(control ? Ctl_GetSelText(control) : QString());
    });
}

// --- The command line ---------------------------------------------------------------------

bool frmMain::Win_FileOpen(const QString& path)
{
    return ::Win_FileOpen(path);
}

void frmMain::printActiveDocument()
{
    QWidget* control = ActiveTXControl();
    if (!control)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("its window has no text to print"));
    mServices.printDocument(control);
}

void frmMain::endProgram(int exitCode)
{
    end(exitCode);
}
