// The composition root of the main program `quorvexer`: it makes the program's services once, in
// the order of the layers, as structs of services bound whole with designated initializers (a
// member left out is a compile error: the build treats -Wmissing-field-initializers as an error),
// and hands each to the windows it makes: the main window, the home page, the response data,
// designer, invitation and presentation windows. The tables that lower layers still call up
// through are filled here too. The slot test (tests/CompositionRootTest.cpp) makes the root and
// walks every struct and table, and fails on an empty member.
//
// New windows take what they use through their constructors; a service they need is a member of
// the struct their constructor takes, bound here, never a new process-wide table.
//
// The root lives as long as the program (main.cpp). When it goes, every table, registry and
// installed object it changed is put back as it found them, so nothing points at the prompter or
// the print surface it owned, and a test that makes one leaves the process as it was.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

struct AddressBookService;
struct AppUi;
struct DBImportHooks;
class DataViewPanes;
struct DatabaseViewServices;
struct DesignerServices;
class FormatPainter;
struct HandheldEntries;
class HelpViewer;
class IPaneStatistics;
class InterviewWindow;
class InvitationPane;
class LastWizardAnswers;
class LibraryDialog;
struct InvitationServices;
struct PanelAdminServices;
class PresentationContext;
class ChartEngine;
class PresentationRegistry;
struct PresentationWindowServices;
struct PropertyPaneServices;
struct QuestionnaireOpening;
struct ScannerServices;
class WebEnvironmentManager;
class QuestionPropertyPane;
class QtPrintSurface;
struct SqlAsk;
class Prompter;
class QWidget;
class VlmSurvey;
class frmMain;
struct MainWindowServices;
struct WizardWindowServices;
struct HomePageTargets;
class HomePageWindow;
class BrowserEngineCheck;
class WebEngineModule;

class QuorvexerServices {
public:
    // Every question the program's services put to the user goes to `prompter` (the program's
    // dialogs in main(), a scripted one in a test), which must outlive the root. It is also
    // installed for the code that still asks through the installed prompter, and put back after.
    explicit QuorvexerServices(Prompter& prompter);
    // The same with what the SQL stores ask the user given (a test's scripted answers) instead
    // of the program's login form and table picker.
    QuorvexerServices(Prompter& prompter, const SqlAsk& sqlAsk);
    ~QuorvexerServices();
    QuorvexerServices(const QuorvexerServices&) = delete;
    QuorvexerServices& operator=(const QuorvexerServices&) = delete;

    // What a new presentation of a survey runs once it is made (Preso_NewForSurvey): the
    // automatic presentation in the wizard window. The presentation window is made with it.
    std::function<void(const PresentationContext&, VlmSurvey&)> newPresentationWizard() const;
    // How every questionnaire the program opens is chosen and read: one for the program, every
    // entry bound.
    const std::shared_ptr<const QuestionnaireOpening>& questionnaireOpening() const { return mOpening; }
    // What every response data window is made with (its commands: the data-view commands').
    const DatabaseViewServices& dataViewServices() const { return *mDatabaseView; }

    // The program's main window, made with the root's main-window services; the root's services
    // that act on the main window act on this one while it exists.
    std::unique_ptr<frmMain> makeMainWindow();
    // What the main window is made with, every entry bound.
    const MainWindowServices& mainWindowServices() const { return *mMainWindowServices; }
    // What the home page is made with, every entry bound.
    const HomePageTargets& homePageTargets() const { return *mHomePageTargets; }

    // What every questionnaire designer is made with: one set for the program, every entry bound.
    const std::shared_ptr<const DesignerServices>& designerSet() const { return mDesignerServices; }
    // What the designers' property pane is made with, every entry bound.
    const PropertyPaneServices& propertyPaneServices() const { return *mPropertyPaneServices; }

    // The address book the rule dialogs pick e-mail recipients from.
    const AddressBookService& addressBook() const { return *mAddressBook; }

    // What every invitation window is made with, made once by invitations().
    const InvitationServices& invitationServices() const;
    // What the panel administration dialog is made with, every entry bound.
    PanelAdminServices panelAdminServices() const;
    // What every presentation window is made with.
    PresentationWindowServices presentationWindowServices() const;
    // What every run of the wizard window is made with, every entry bound.
    const std::shared_ptr<const WizardWindowServices>& wizardWindowServices() const { return mWizardWindow; }
    // What every SQL store the program's windows make asks the user: the login form and the table
    // picker of the data view.
    const SqlAsk& sqlAsk() const { return *mSqlAsk; }
    // The help window every help request of the program's windows shows its pages in.
    HelpViewer& helpViewer() const { return mHelpViewer; }
    // The check of the browser engine, handed to every window that makes a web view: main()
    // announces it and starts it once the main window has been painted.
    BrowserEngineCheck& browserCheck() const { return *mBrowserCheck; }

private:
    // Each layer's share, called in this order by the constructor.
    void hostAndPlatform();
    void applicationEnvironment();
    void documentModel();
    void responseStores();
    void textServices();
    void mainWindow();
    void designer();
    void invitations();
    void presentations();

    // The main window made by makeMainWindow while it exists, else nullptr.
    frmMain* mainFrame() const;
    // The designers' property pane, made on first use (and again after its window was deleted).
    QuestionPropertyPane* propertyPane();

    // Remembers how to put back what the next change replaces.
    void keep(std::function<void()> restore);
    template <typename T> void keepTable(T& table)
    {
        keep([&table, before = table]() mutable { table = std::move(before); });
    }

    // The prompter the root was made with.
    Prompter& mPrompts;
    // The browser engine's module, libquorvexweb.so, loaded when a window first makes a browser:
    // handed to every window that makes one (it outlives them all).
    const std::unique_ptr<WebEngineModule> mBrowserModule;
    // Whether the engine can start in this run, which those windows ask before they make a
    // browser (it outlives them all).
    const std::unique_ptr<BrowserEngineCheck> mBrowserCheck;
    // How questionnaires are chosen and read, older ones converted (documentModel()).
    std::shared_ptr<const QuestionnaireOpening> mOpening;
    // The scanner publishing's services and the web environments every questionnaire is made
    // with (documentModel(); in mOpening's services).
    std::shared_ptr<const ScannerServices> mScanner;
    std::shared_ptr<WebEnvironmentManager> mWebEnvironments;
    // What every run of the wizard window is made with: its boxes go to mPrompts.
    std::shared_ptr<const WizardWindowServices> mWizardWindow;
    // The answers of the wizard window's most recent run (the wizard engine's), for the analysis
    // wizards and the slides they build.
    std::shared_ptr<const LastWizardAnswers> mWizardAnswers;
    // What the SQL stores ask the user, handed to every window and command that makes one.
    std::shared_ptr<const SqlAsk> mSqlAsk;
    // The program's help window, handed to everything that shows help.
    HelpViewer& mHelpViewer;
    std::unique_ptr<QtPrintSurface> mPrintSurface;
    // The main-window services every layer reports to (wait cursor, status text, progress
    // window), installed for the root's life; the main window installs its own entries over it.
    std::unique_ptr<const AppUi> mAppUi;
    // The statistics pane's figures: the report engine's, with its state for the pane's runs.
    std::shared_ptr<IPaneStatistics> mPaneStatistics;
    // The response data windows' question and statistics panes, docked by the main window.
    std::shared_ptr<DataViewPanes> mDataViewPanes;
    // The interview window: the record import's interviews, the designer's interview preview and
    // the web environments' first-run set-up.
    std::unique_ptr<InterviewWindow> mInterviewWindow;
    // The record import's dialogs and sources, bound whole (responseStores()).
    std::unique_ptr<DBImportHooks> mImportHooks;
    // What every response data window is made with, and the data-view commands it and the
    // main window's and home page's commands use (its commands member), made once (mainWindow()).
    std::unique_ptr<DatabaseViewServices> mDatabaseView;
    // The invitation windows' one task pane.
    std::shared_ptr<InvitationPane> mInvitationPane;
    // What every invitation window is made with.
    std::shared_ptr<const InvitationServices> mInvitationServices;
    // The run's presentations, shared by every presentation window.
    std::shared_ptr<PresentationRegistry> mPresentations;
    // What draws the presentation windows' charts: libquorvexcharts.so, loaded when a chart is
    // first drawn.
    std::shared_ptr<ChartEngine> mChartEngine;
    // The main window's services, made once by mainWindow().
    std::unique_ptr<MainWindowServices> mMainWindowServices;
    // The main window the root made.
    QPointer<frmMain> mMainWindow;
    // The home page's commands, and the home page of the main window, made once by mainWindow().
    std::unique_ptr<HomePageTargets> mHomePageTargets;
    std::unique_ptr<HomePageWindow> mHomePage;
    // The handheld publishing's entries, made once over the dialogs they open.
    std::shared_ptr<const HandheldEntries> mHandheld;
    // The address book of the rule dialogs (textServices()).
    std::unique_ptr<const AddressBookService> mAddressBook;
    // The format painter the designers and the presentation windows share (textServices()).
    std::shared_ptr<FormatPainter> mFormatPainter;
    // The thesaurus the text editors and the data windows ask (textServices()).
    std::function<QString(QWidget* parent, const QString& word)> mThesaurus;
    // What every designer is made with (the designer section makes it).
    std::shared_ptr<const DesignerServices> mDesignerServices;
    // What the property pane is made with (the designer section makes it), and the program's one
    // pane, docked in the main window's band.
    std::unique_ptr<PropertyPaneServices> mPropertyPaneServices;
    QPointer<QuestionPropertyPane> mPropertyPane;
    // The question library's dialog: one for the program's life, hidden between uses, so the
    // keyword stays.
    QPointer<LibraryDialog> mLibraryDialog;
    std::vector<std::function<void()>> mRestore;
};
