#include "QuorvexerServices.h"

#include "answers/AnswerClasses.h"
#include "appdialogs/AppDialogs.h"
#include "appdialogs/HelpWindow.h"
#include "appdialogs/QuestionnaireVersionsDialog.h"
#include "appdialogs/frmOptions.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/HtmlHelp.h"
#include "appenv/LastWizardAnswers.h"
#include "appenv/MailComponent.h"
#include "datastores/DBImport.h"
#include "datastores/SqlLogin.h"
#include "datastores/VlmSurvey.h"
#include "dataview/DataViewCommands.h"
#include "dataview/DataViewPanes.h"
#include "dataview/DatabaseView.h"
#include "dataview/DbLoginDialog.h"
#include "dataview/ImportSources.h"
#include "dataview/InterviewImport.h"
#include "dataview/RUVTableSelectorDialog.h"
#include "dataview/ReportPaneStatistics.h"
#include "dataview/ResponseTablesCreation.h"
#include "dataview/frmDataLocationDlg.h"
#include "dataview/frmLogin.h"
#include "designer/DesignerPrint.h"
#include "designer/DesignerServices.h"
#include "designer/DesignerWebBrowser.h"
#include "designer/DesignerWindows.h"
#include "designer/QuestionnaireDesigner.h"
#include "files/Shell_Execute.h"
#include "handheld/Fieldtally.h"
#include "handheld/ScannerPublishing.h"
#include "handhelddialogs/HandheldInstall.h"
#include "homepage/HomePage.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/PrintSurface.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/VlmMailApi.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/QtPrintSurface.h"
#include "host/gui/QtPrompter.h"
#include "host/web/BrowserEngine.h"
#include "host/web/WebBrowser.h"
#include "host/web/WebEngineModule.h"
#include "invitations/FilterDialog.h"
#include "invitations/InvitationServices.h"
#include "invitations/InvitationWindows.h"
#include "invitations/InvitePane.h"
#include "invitations/PanelAdminDialog.h"
#include "invitations/panel/PanelConnection.h"
#include "mainwindow/CommandBarCustomize.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/HelpServices.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/MailServices.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/NewQuestionnaire.h"
#include "mainwindow/NewQuestionnairePreview.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/frmMain.h"
#include "matrix/MatrixClasses.h"
#include "model/QuestionRegistry.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpen.h"
#include "model/QuestionnaireOpening.h"
#include "model/ScannerServices.h"
#include "panerules/IDesignerHost.h"
#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"
#include "platform/IDocumentCalls.h"
#include "platform/ListDialog.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformUi.h"
#include "platform/SearchDescription.h"
#include "platform/VLMExcel.h"
#include "presentations/AnalysisWizardWindows.h"
#include "presentations/ChartModule.h"
#include "presentations/PowerPointOutput.h"
#include "presentations/PresentationDocuments.h"
#include "presentations/frmPreso.h"
#include "propertypane/PropertyPaneServices.h"
#include "propertypane/QuestionPropertyPane.h"
#include "questions/QuestionClasses.h"
#include "questions/QuestionFiles.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationRegistry.h"
#include "reports/ReportStatistics.h"
#include "richtext/RichText.h"
#include "richtext/SpellChecker.h"
#include "richtext/TX9_Editing.h"
#include "richtext/TX9_TextHelpers.h"
#include "richtextui/AutoCorrect.h"
#include "richtextui/Calculator.h"
#include "richtextui/FindReplaceDialog.h"
#include "richtextui/SpellingDialogs.h"
#include "richtextui/TxEditing.h"
#include "ruledialogs/AddressBookService.h"
#include "ruledialogs/BranchingDialog.h"
#include "ruledialogs/EmailTriggerDialog.h"
#include "ruledialogs/GlossaryDialog.h"
#include "ruledialogs/InsertBreakDialog.h"
#include "ruledialogs/LibraryBrowserPreview.h"
#include "ruledialogs/LibraryDialog.h"
#include "ruledialogs/QdInsertTableQuestion.h"
#include "ruledialogs/ValidationMessageDialog.h"
#include "styledtext/QmlConversion.h"
#include "styledtext/StyledTextParser.h"
#include "webdialogs/BrowserPreview.h"
#include "webdialogs/EnvironmentEditor.h"
#include "webdialogs/PublishToWeb.h"
#include "webdialogs/WebPropertiesDialog.h"
#include "websettings/WebEnvironment.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardRun.h"
#include "wizard/WizardWindowServices.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// The panel database as the designer's panel-data placeholders see it: opened with the login
// dialog's descriptor, the names of its custom fields, closed when the designer lets it go.
class PanelFieldNames final : public DesignerPanelConnection {
public:
    PanelFieldNames(Prompter& prompts, const SqlAsk& ask)
        : mPanel(prompts, ask)
    {
    }
    ~PanelFieldNames() override { mPanel.CloseConnection(); }
    bool OpenConnection(const QString& descriptor) override { return mPanel.OpenConnection(descriptor); }
    QStringList CustomFields() override
    {
        QStringList names;
        if (const std::optional<CoreCollection> fields = mPanel.CustomFields()) {
            for (int i = 1; i <= fields->Count(); ++i)
                names << fields->key(i);
        }
        return names;
    }

private:
    PanelConnection mPanel;
};

// Dialogs open over the main window.
QWidget* dialogOwner()
{
    return frmMain::current();
}

// The document window the find dialog and the options dialog act on: the main window's active
// child.
QWidget* activeDocumentWindow()
{
    frmMain* main = frmMain::current();
    return main ? main->activeChildWindow() : nullptr;
}

// The main window's command bar; null while there is no main window.
CommandBar* mainCommandBar()
{
    frmMain* main = frmMain::current();
    return main ? &main->commandBar() : nullptr;
}

QWidget* paneWindow(const QString& name, DataViewPanes& panes)
{
    return panes.paneWindow(name);
}

// The options dialog clears the recent files and asks the active document window to re-apply its
// settings.
void showOptions(int tab)
{
    OptionsDialogHooks hooks;
    hooks.recentFilesClear = &RecentFiles_Clear;
    hooks.activeWindowUpdate = [] {
        IDocumentCalls* calls = IDocumentCalls::of(activeDocumentWindow());
        if (!calls)
            return;
        try {
            calls->Af_Update();
        } catch (const AppError& e) {
            // A window without the operation is passed over; its own failure is reported.
            if (e.number() != IDocumentCalls::kNotOffered)
                Debug_Log(e.number(), e.text(), QStringLiteral("cmdOK_Click"));
        }
    };
    AppDialogs_ShowOptions(prompter(), SpellChecker_Component(), tab, std::move(hooks), dialogOwner());
}

void openFindDialog(const QString& proposed)
{
    FindReplaceDialog_Open(proposed, dialogOwner(), &activeDocumentWindow);
}

// What the response data windows use: the prompter, the docked panes, the find dialog, the
// location prompts, the thesaurus.
DatabaseViewServices databaseViewServices(Prompter& prompts, std::shared_ptr<const QuestionnaireOpening> opening,
    const SqlAsk& sqlAsk, const std::shared_ptr<DataViewPanes>& panes, const InvitationServices& invitations,
    const PresentationWindowServices& presentations, DataViewCommandHooks commands, DBImport::Hooks importHooks,
    ThesaurusAsk thesaurus)
{
    return DatabaseViewServices {
        .prompter = &prompts,
        .spelling = &SpellChecker_Component(),
        .opening = std::move(opening),
        .sqlAsk = sqlAsk,
        .questionPane = [panes] { return panes->questionPane(); },
        .statPane = [panes] { return panes->statPane(); },
        .findDialog = &openFindDialog,
        .promptLocation =
            [&prompts](bool local) {
                return local ? frmDataLocationDlg::Af_PromptLocation(prompts)
                             : DbLoginDialog::Af_PromptLocation(prompts);
            },
        .thesaurus = std::move(thesaurus),
        .printGrid = &DatabaseView_PrintGrid,
        .openPresentation
        = [presentations](
              const std::shared_ptr<VlmSurvey>& survey) { Preso_NewWindow(presentations)->Af_OpenConnection(survey); },
        .presentWithSlides =
            [wizards = presentations.wizards](const std::shared_ptr<VlmSurvey>& survey) {
                if (!survey)
                    return;
                const WorkbookDesktop desktop = WorkbookDesktop::system(prompter());
                const PowerPointPresentServices services { wizards,
                    appData().ReservedFile(QStringLiteral("autopres.wzu")),
                    QDir(appData().ReservedDir).filePath(QStringLiteral("autopres.wzf")), desktop.programRegistered,
                    desktop.openWithProgram };
                ReportRun run;
                PowerPoint_PresentWith(prompter(), *survey, run, services);
            },
        .openInvitations =
            [invitations](const std::shared_ptr<VlmSurvey>& survey) {
                Invitations_OpenFile(invitations, QString(), survey ? survey->GetQuestionnaire() : nullptr);
            },
        .commands = std::move(commands),
        .importHooks = std::move(importHooks),
        .commandBar = &mainCommandBar,
        .addDocumentWindow =
            [](QWidget* window) {
                if (frmMain* main = frmMain::current())
                    main->addDocumentWindow(window);
            },
        .activateMainWindow =
            [] {
                if (frmMain* main = frmMain::current())
                    main->Af_Activate();
            },
    };
}

// A rich-text operation of the Insert, View and Tools menus on the active window's text control.
template <typename F> std::function<void(QWidget*)> onControl(F operation)
{
    return [operation](QWidget* control) { operation(TxEditing_ControlOf(control)); };
}

DesignerParse parseStyledText(RichText& text, const QuestionnaireServices& services, Questionnaire* previous)
{
    StyledTextParse parsed = ParseTx(text, services, previous);
    DesignerParse result { std::move(parsed.questionnaire), {} };
    for (const TxQuestionPlace& place : parsed.places)
        result.places.append({ place.heading, place.position });
    return result;
}

// The handheld publishing's entries: its transfers open the survey properties and the Options
// dialog over the main window, and the Pocket PC is the device folder of the settings; they ask
// through the program's prompter.
HandheldEntries handheldEntries(Prompter& prompter, const SqlAsk& sqlAsk)
{
    HandheldTransferServices services;
    services.webProperties = [prompts = &prompter](Questionnaire& questionnaire, int tab) {
        WebPropertiesDialog dialog(*prompts, questionnaire.webEnvironments(), dialogOwner());
        dialog.Af_Open(questionnaire, tab);
    };
    services.options = &showOptions;
    services.panelLogin = [prompts = &prompter] { return DbLoginDialog::Af_PromptLocation(*prompts); };
    services.sqlAsk = sqlAsk;
    return Handheld_Install(prompter, std::move(services), &dialogOwner, &Pane_Picture);
}

// The wizard window's services: its boxes go to the program's prompter, its answer boxes are
// corrected as the user types, its About button shows the About window over it, and Browse
// offers the main window's recent files.
WizardWindowServices wizardWindow(Prompter& prompts, WebEngineModule& browserModule, BrowserEngineCheck& browserCheck)
{
    return WizardWindowServices {
        .prompter = &prompts,
        .showAbout = [p = &prompts, b = &browserModule,
                         c = &browserCheck] { AppDialogs_ShowAbout(*p, *b, *c, QApplication::activeWindow()); },
        .autoCorrect = [](QWidget* box, int key,
                           const QString& text) { AutoCorrect_TextBox_KeyPress(box, AutoCorrect_KeyCode(key, text)); },
        .chooseRecent = &RecentFiles_OpenDlg,
        .refreshActiveDocument =
            [] {
                if (frmMain* main = frmMain::current())
                    if (QMdiSubWindow* child = main->mdiArea()->activeSubWindow())
                        child->update();
            },
    };
}

// A run of the wizard window made with the services; true when the user finished it.
bool runWizard(const std::shared_ptr<const WizardWindowServices>& wizard, const QString& script, const QString& output,
    const QString& answers)
{
    bool finished = false;
    Wizard_ShowWithAnswers(*wizard, script, output, answers, finished);
    return finished;
}

// A designer command on the designer's questionnaire; nothing while the designer holds none.
DesignerServices::Operation onQuestionnaire(std::function<void(Questionnaire&)> operation)
{
    return [operation = std::move(operation)](QuestionnaireDesigner& window) {
        if (Questionnaire* questionnaire = window.questionnaire())
            operation(*questionnaire);
    };
}

// The designer's commands that open the dialogs of other folders on its questionnaire, each made
// with `with` (which outlive the designers) and the dialog owner.
template <typename Dialog, typename... With> DesignerServices::Operation openOnQuestionnaire(With&... with)
{
    return [&with...](QuestionnaireDesigner& window) {
        Dialog dialog(with..., dialogOwner());
        dialog.Af_Open(*window.questionnaire());
    };
}

// The main window's hidden text control as the invitation and presentation windows use it; none
// without a main window.
RichText* mainText()
{
    frmMain* main = frmMain::current();
    return main ? main->mainTX() : nullptr;
}

void addDocumentWindow(QWidget* window)
{
    if (frmMain* main = frmMain::current())
        main->addDocumentWindow(window);
}

// A new session of the mail library, for a mailing or its address book.
QSharedPointer<QObject> newMailSession()
{
    return MailComponent_Create(prompter(), VlmMailIds::kVlmMailSessionClass);
}

// The invitation windows' task pane: the main window's command bar and the desktop's handler of
// addresses.
InvitePane::Services invitePaneServices()
{
    return InvitePane::Services {
        .mainBar = &mainCommandBar,
        .openURL = [](const QString& address) { return Shell_OpenURL(prompter(), address); },
        .branded = appBranding().IsBranded(),
    };
}

// Replace or Replace All in the main window's text; false while there is no main window.
bool replaceInMainText(void (frmMain::*replace)(SearchDescription&), SearchDescription& search)
{
    frmMain* main = frmMain::current();
    if (main)
        (main->*replace)(search);
    return main != nullptr;
}

} // namespace

QuorvexerServices::QuorvexerServices(Prompter& prompter)
    // The SQL stores ask for a login they were not given with the login form, and let the user
    // pick the survey's table when its questionnaire names none.
    : QuorvexerServices(prompter, SqlAsk { .login = &frmLogin_AskLogin, .tablePicker = &RUVTableSelector_Pick })
{
}

QuorvexerServices::QuorvexerServices(Prompter& prompter, const SqlAsk& sqlAsk)
    : mPrompts(prompter)
    , mBrowserModule(std::make_unique<WebEngineModule>())
    , mBrowserCheck(std::make_unique<BrowserEngineCheck>())
    , mWizardWindow(
          std::make_shared<const WizardWindowServices>(wizardWindow(prompter, *mBrowserModule, *mBrowserCheck)))
    , mWizardAnswers(std::make_shared<const LastWizardAnswers>(&Wizard_LookUpAnswer))
    , mSqlAsk(std::make_shared<const SqlAsk>(sqlAsk))
    , mHelpViewer(HelpWindow_Viewer())
    , mPaneStatistics(std::make_shared<ReportPaneStatistics>())
    , mDataViewPanes(std::make_shared<DataViewPanes>(prompter, &mHelpViewer, mPaneStatistics, &mainCommandBar))
    , mInterviewWindow(std::make_unique<InterviewWindow>(*mBrowserModule))
    , mInvitationPane(std::make_shared<InvitePaneLink>())
    , mPresentations(std::make_shared<PresentationRegistry>())
    , mChartEngine(std::make_shared<ChartModule>())
    , mHandheld(std::make_shared<const HandheldEntries>(handheldEntries(prompter, *mSqlAsk)))
{
    hostAndPlatform();
    applicationEnvironment();
    documentModel();
    responseStores();
    textServices();
    // The invitation and presentation windows' services come before the main window's commands,
    // which open those windows.
    invitations();
    presentations();
    mainWindow();
    designer();
}

std::unique_ptr<frmMain> QuorvexerServices::makeMainWindow()
{
    auto window = std::make_unique<frmMain>(*mMainWindowServices);
    mMainWindow = window.get();
    return window;
}

frmMain* QuorvexerServices::mainFrame() const
{
    return mMainWindow.data();
}

QuestionPropertyPane* QuorvexerServices::propertyPane()
{
    if (!mPropertyPane)
        mPropertyPane = new QuestionPropertyPane(*mPropertyPaneServices);
    return mPropertyPane;
}

QuorvexerServices::~QuorvexerServices()
{
    delete mPropertyPane.data();
    delete mLibraryDialog.data();
    for (auto it = mRestore.rbegin(); it != mRestore.rend(); ++it)
        (*it)();
}

void QuorvexerServices::keep(std::function<void()> restore)
{
    mRestore.push_back(std::move(restore));
}

// --- host, host/gui, platform -----------------------------------------------------------------

void QuorvexerServices::hostAndPlatform()
{
    // Every question to the user goes through the prompter, with the platform's dialogs as its
    // forms.
    keep([before = setPrompter(&mPrompts)] { setPrompter(before); });
    // Text printing goes to the printer the print dialogs set up, made when first printed to: the
    // text prompter's Print prints on it.
    mPrintSurface = std::make_unique<QtPrintSurface>([]() -> QPrinter& { return CmnDlg().printer(); });
    keep([before = QtPrompter::forms()] { QtPrompter::setForms(before); });
    QtPrompter::setForms(platformPromptForms(mPrintSurface.get()));

    // The main-window services of the lower layers: the platform's wait cursor and progress
    // window (made over the main window); the main window's own entries are its while it exists
    // (frmMain installs them over these).
    const AppUi platform = platformUi([this]() -> QWidget* { return mainFrame(); });
    mAppUi = std::make_unique<const AppUi>(AppUi {
        .setWaitCursor = platform.setWaitCursor,
        .setStatusMessage = {},
        .openProgress = platform.openProgress,
        .setProgress = platform.setProgress,
        .setProgressMessage = platform.setProgressMessage,
        .progressCancelled = platform.progressCancelled,
        .hideProgress = platform.hideProgress,
        .mainWindow = {},
    });
    keep([before = setAppUi(mAppUi.get())] { setAppUi(before); });
}

// --- appenv, richtext, appdialogs -------------------------------------------------------------

void QuorvexerServices::applicationEnvironment()
{
    // The help window, made on the first request. The spelling settings are applied to the
    // program's spelling checker, handed to the windows that apply them in their services.
}

// --- model, answers, questions, matrix, webgen, styledtext ------------------------------------

void QuorvexerServices::documentModel()
{
    // The questionnaire makes its questions and answer parts through the classes registered here.
    const QStringList typeNames = QuestionRegistry::typeNames();
    QList<std::pair<QString, QuestionRegistry::QuestionMaker>> makers;
    for (const QString& name : typeNames)
        makers.append({ name, QuestionRegistry::maker(name) });
    keep([makers, image = QuestionRegistry::imageMaker(), parts = QuestionRegistry::answerParts()] {
        for (const QString& name : QuestionRegistry::typeNames())
            QuestionRegistry::registerType(name, {});
        for (const auto& [name, maker] : makers)
            QuestionRegistry::registerType(name, maker);
        QuestionRegistry::registerImage(image);
        QuestionRegistry::registerAnswerParts(parts);
    });
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();

    // The scanner survey: each questionnaire's settings, read from and written to its file in the
    // scanner variant, the scanner ids of the questions a destination leads to, and the survey's
    // documents for the designer's XML view and the panel store. The web environments: one
    // manager for the run, read from the user's file once the application data is set up (the
    // main window's start-up, loadWebEnvironments). Every questionnaire is made with both.
    mScanner = std::make_shared<const ScannerServices>(ScannerPublishingServices());
    mWebEnvironments = std::make_shared<WebEnvironmentManager>();

    // Opening questionnaires: an older styled document is converted into its QML file first, the
    // old files move to a backup folder, and the save dialog asks where to save when they cannot;
    // choosing a questionnaire goes through the main window's recent-files dialog, and a
    // questionnaire chosen to preview or publish joins the recent files, as one opened does.
    mOpening = std::make_shared<const QuestionnaireOpening>(QuestionnaireOpening {
        .convertQueToQml
        = [this](const QString& que, const QString& qml) { return QSTYLE_CnvQUEToQML(mPrompts, que, qml); },
        .backupOldVersionFiles = [this](const QString& path) { return BackupOldVersionFiles(mPrompts, path); },
        .fileSave =
            [this](const QString& title, const QString& extensions, const QString& defaultExtension,
                const QString& fileName) {
                return Prompt_FileSave(mPrompts, title, extensions, defaultExtension, fileName);
            },
        .chooseRecent = &RecentFiles_OpenDlg,
        .addToRecent = &RecentFiles_Add,
        .services = { .scanner = mScanner, .webEnvironments = mWebEnvironments },
    });
}

// --- datastores -----------------------------------------------------------------------------------

void QuorvexerServices::responseStores()
{
    // The record import's windows and sources, handed to the response data windows.
    const DBImport::Hooks dataView = DataView_ImportHooks(mPrompts, *mInterviewWindow, mWizardWindow);
    const HandheldEntries& handheld = *mHandheld;
    mImportHooks = std::make_unique<DBImport::Hooks>(DBImport::Hooks {
        .multiFileOpen = dataView.multiFileOpen,
        .handheldResultsFolder = dataView.handheldResultsFolder,
        .choosePlatform = handheld.choosePlatform,
        .fromMail = [](DBImport& import) { import.AddFromMail(); },
        .fromPocketPC = [](DBImport& import) { import.AddFromPPC(); },
        .fromInterviews = dataView.fromInterviews,
        .mailInbox = dataView.mailInbox,
        .showWizard = dataView.showWizard,
        .wizardAnswer = dataView.wizardAnswer,
        .wizardExportNamVal = dataView.wizardExportNamVal,
        .handheldLink = handheld.handheldLink,
    });
}

// --- richtext, richtextui, styledtext, ruledialogs, ruleedit ------------------------------------

void QuorvexerServices::textServices()
{
    // The trigger's E-mail dialog picks its recipients in the mail library's address book.
    mAddressBook = std::make_unique<const AddressBookService>(AddressBookService {
        .pick = &MailServices_PickAddresses,
    });
    // The format painter the designers and the presentation windows share: it reports to the main
    // window's status text and command bar.
    mFormatPainter = std::make_shared<FormatPainter>(TxEditingServices {
        .statusMessage =
            [this](const QString& text) {
                if (frmMain* main = mainFrame())
                    main->SetStatusMessage(text);
            },
        .setToolChecked =
            [this](const QString& tool, bool checked) {
                if (frmMain* main = mainFrame())
                    if (CommandBarTool* t = main->commandBar().findTool(tool))
                        t->setChecked(checked);
            },
    });
    // The thesaurus of the editors and the data windows: its window over the program's checker.
    mThesaurus = [](QWidget* parent, const QString& word) { return ThesaurusWindow_Ask(spellChecker(), parent, word); };
}

// --- mainwindow, richtextui, wizard, homepage, dataview ---------------------------------------

void QuorvexerServices::mainWindow()
{
    // The data-view commands: the dialogs and programs they use, and the windows of later work;
    // a new database opens in a response data window. Every response data window, and the
    // commands of the main window and the home page, take them from here.
    const DataViewCommandHooks commands = dataViewCommandDefaults(mPrompts, mOpening);
    mDatabaseView = std::make_unique<DatabaseViewServices>(databaseViewServices(mPrompts, mOpening, *mSqlAsk,
        mDataViewPanes, invitationServices(), presentationWindowServices(),
        DataViewCommandHooks {
            .saveFile = commands.saveFile,
            .chooseRecent = commands.chooseRecent,
            .selectQuestionnaire = commands.selectQuestionnaire,
            .openQuestionnaire = commands.openQuestionnaire,
            .promptSqlLocation = commands.promptSqlLocation,
            .openDatabaseWindow = [this](const QString& location) { DatabaseView_Open(*mDatabaseView, location); },
            .openWithProgram = commands.openWithProgram,
            .programRegistered = commands.programRegistered,
            .applyChartTemplate = commands.applyChartTemplate,
        },
        *mImportHooks, mThesaurus));

    mMainWindowServices = std::make_unique<MainWindowServices>(MainWindowServices {
        .loadWebEnvironments = [this] { mWebEnvironments->ReInit(mPrompts); },
        .howDoIToolbar =
            [this] {
                if (frmMain* main = mainFrame())
                    HowDo_ShowTB(
                        &mHelpViewer, main->commandBar(), appData().ReservedFile(QStringLiteral("FAQhelp.txt")), 0);
            },
        .autoCorrectList = &AutoCorrect_UpdateGrid,
        .wizardAnswers = &Wizard_DelAnsIfChanged,
        .helpInit = &HtmlHelp_Init,
        .showHelpTopic = [this](const QString& topic) { HtmlHelp_Show(mPrompts, &mHelpViewer, topic); },
        .helpViewer = &mHelpViewer,
        .spelling = &SpellChecker_Component(),
        .showHomePage = [this] { mHomePage->showAfterFirstPaint(); },
        .paneWindow =
            [this, panes = mDataViewPanes,
                invitePane = std::static_pointer_cast<InvitePaneLink>(mInvitationPane)](const QString& name) -> QWidget* {
            // The invitation windows' task pane, made once when the main window docks it.
            if (name == QLatin1String("InvitePane")) {
                if (!invitePane->pane())
                    invitePane->attach(new InvitePane(invitePaneServices()));
                return invitePane->pane();
            }
            // The designers' property pane.
            if (name == QLatin1String("QuestionPropertyPane"))
                return propertyPane();
            return paneWindow(name, *panes);
        },
        .findReplaceDialog = &openFindDialog,
        .aboutBox = [this] { AppDialogs_ShowAbout(mPrompts, *mBrowserModule, *mBrowserCheck, dialogOwner()); },
        .enterpriseSettings =
            [this] {
                AppDialogs_GetEnterpriseSettings(
                    mPrompts, *mBrowserModule, *mBrowserCheck, *mWebEnvironments, dialogOwner());
            },
        .printDocument = [this](QWidget* control) { Designer_PrintDocument(*mDesignerServices, control); },
        .publishBusy = &QD_PublishBusy,
        .newInvitation = [this] { Invitations_OpenFile(invitationServices(), QString()); },
        .createDatabase = [this] { VD_CreateDatabase(mPrompts, mDatabaseView->commands); },
        .openDatabase = [this](bool local) { DatabaseView_PromptOpen(*mDatabaseView, local); },
        .newPresentation = [this](bool local) { Preso_NewWindow(presentationWindowServices())->Af_PromptOpen(local); },
        .options = &showOptions,
        .environmentEditor =
            [this](const QString& environmentName) {
                EnvironmentEditor editor(mPrompts, *mWebEnvironments, dialogOwner());
                editor.Af_Open(environmentName);
            },
        .panelAdministration =
            [this](int tab) {
                PanelAdminDialog dialog(panelAdminServices(), dialogOwner());
                dialog.Af_Open(tab);
            },
        .scannerAdministration = mHandheld->scannerAdministration,
        .scannerParameters = mHandheld->scannerParameters,
        .mailSetup = &MailServices_Setup,
        .autoCorrectEdit = [this] { AutoCorrect_Edit(mPrompts, dialogOwner()); },
        // The New Questionnaire dialog opens its template in a designer and previews a template's
        // RTF in a rich-text copy.
        .newQuestionnaire = {
            .openInDesigner = [this](const QString& fileName,
                                  bool asTemplate) { Designer_OpenFile(mDesignerServices, fileName, asTemplate); },
            .loadPreview = &NewQuestionnaire_LoadPreview,
        },
        .richText = {
            .zoom = onControl([this](RichText& tx) { TX9_ViewZoom(mPrompts, tx); }),
            .insertSymbol = onControl([this](RichText& tx) { TX9_InsertSymbol(mPrompts, tx); }),
            .insertDateTime = onControl([this](RichText& tx) { TX9_InsertDateTime(mPrompts, tx); }),
            .insertFile = onControl([this](RichText& tx) { TX9_InsertFile(mPrompts, tx); }),
            .insertImage = onControl([this](RichText& tx) { TX9_InsertImage(mPrompts, tx); }),
            .insertPageBreak = onControl(&TX9_InsertPageBreak),
            .calculator =
                [this](QWidget* control) {
                    Calculator::Af_Open(mPrompts, &mHelpViewer, TxEditing_ControlOf(control), dialogOwner());
                },
            .spellCheck = [this](QWidget* control) { TX9_SpellCheckDialog(mPrompts, control); },
            .thesaurus = [this](QWidget* control) { ThesaurusDialog(mThesaurus, control); },
            .publishWithWord = onControl([this](RichText& tx) { TX9_PublishWithWord(mPrompts, tx); }),
        },
    });

    // The home page's commands: the main window's dialogs, publishing and previewing a
    // questionnaire of the user's choice, new response databases (a file beside the
    // questionnaire, or the scanner client's survey tables on a database server).
    mHomePageTargets = std::make_unique<HomePageTargets>(HomePageTargets {
        .prompter = &mPrompts,
        .browserModule = mBrowserModule.get(),
        .browserCheck = mBrowserCheck.get(),
        .newQuestionnaire = [this] { QstWri_FileNew_Dlg(mMainWindowServices->newQuestionnaire, mainFrame()); },
        .chooseFile
        = [this](const QString& title,
              const QString& extensions) { return Prompt_FileOpen(mPrompts, title, extensions, QString()); },
        .openByType = [](const QString& file) { return Win_FileOpen(file); },
        .chooseRecent = [](const QString& kind, const QString& extension,
                            const QString& title) { return RecentFiles_OpenDlg(kind, extension, title); },
        .chooseItem =
            [this](const QString& choices, int picture, const QString& title) {
                return ListDialog::GetChoiceString(mPrompts, choices, picture, title, QString(), false);
            },
        .statusText = [](const QString& text) { App_SetStatusText(text); },
        .openQuestionnaire
        = [this](const QString& file) { mMainWindowServices->newQuestionnaire.openInDesigner(file, false); },
        .previewQuestionnaire = [this] { PreviewChosenQuestionnaire(mPrompts, *mOpening); },
        .publishQuestionnaire
        = [this] { QD_PublishChosenQuestionnaire(mPrompts, *mOpening, mInterviewWindow->setupPage()); },
        .createDatabase =
            [this](bool sqlServer) {
                if (sqlServer)
                    VD_CreateSqlDatabase(mPrompts, *mSqlAsk, mDatabaseView->commands);
                else
                    VD_CreateDatabase(mPrompts, mDatabaseView->commands);
            },
        .openDatabase = [this](bool local) -> QWidget* { return DatabaseView_PromptOpen(*mDatabaseView, local); },
        .addRecords =
            [](QWidget* database, int source) {
                if (auto* view = qobject_cast<DatabaseView*>(database))
                    view->Rv_NewRec(source);
            },
        .newPresentation = [this](bool local) { Preso_NewWindow(presentationWindowServices())->Af_PromptOpen(local); },
        .openSavedPresentation =
            [this](bool updateWithLatest) {
                Preso_NewWindow(presentationWindowServices())->Af_OpenSavedPresentation(QString(), updateWithLatest);
            },
        .openInvitation = [this](const QString& file) { Invitations_OpenFile(invitationServices(), file); },
    });
    // The home page shows in the main window the root made.
    mHomePage = std::make_unique<HomePageWindow>(
        HomePageHost {
            .documentArea = [this]() -> QMdiArea* { return mainFrame() ? mainFrame()->mdiArea() : nullptr; },
            .adoptPage =
                [this](QWidget* page) {
                    frmMain& main = *mainFrame();
                    main.commandBar().registerMenuBar(page, MenuState::menuBarOf(WindowKind::HomePage));
                    return main.adoptChild(page);
                },
            .activeChild = [this] { return mainFrame()->activeChild(); },
            .pageActivated =
                [this] {
                    if (frmMain* main = mainFrame())
                        MenuState(main->commandBar(), InstallationFacts::current())
                            .ActivateWindowKind(WindowKind::HomePage);
                },
            .painted = [this] { return mainFrame()->painted(); },
            .afterFirstPaint = [this](std::function<void()> then) { mainFrame()->afterFirstPaint(std::move(then)); },
        },
        *mHomePageTargets);

    // Response databases (".mdb" files by File > Open and the recent files) open in the response
    // data window.
    const DocumentWindowKind* responseKind = DocumentWindows::registered(DocumentKind::ResponseData);
    keep([before = responseKind ? *responseKind : DocumentWindowKind {}] {
        DocumentWindows::registerKind(DocumentKind::ResponseData, before);
    });
    DocumentWindows::registerKind(DocumentKind::ResponseData, DatabaseView_WindowKind(*mDatabaseView));
}

// --- designer, propertypane, ruledialogs --------------------------------------------------------

void QuorvexerServices::designer()
{
    // Questionnaire files open in the designer.
    const DocumentWindowKind* registered = DocumentWindows::registered(DocumentKind::Questionnaire);
    keep([before = registered ? *registered : DocumentWindowKind {}] {
        DocumentWindows::registerKind(DocumentKind::Questionnaire, before);
    });
    // The property pane calls the main window's active designer, hides its band through the main
    // window's command bar and opens the Options dialog; the style-sheet editor is the desktop's.
    mPropertyPaneServices = std::make_unique<PropertyPaneServices>(PropertyPaneServices {
        .prompter = &mPrompts,
        .helpViewer = &mHelpViewer,
        .designerHost = [this]() -> IDesignerHost* {
            frmMain* main = mainFrame();
            return main ? dynamic_cast<IDesignerHost*>(main->activeChildWindow()) : nullptr;
        },
        .mainBar = [this]() -> CommandBar* { return mainFrame() ? &mainFrame()->commandBar() : nullptr; },
        .options = &showOptions,
        .styleEditor = PropertyPane_StyleEditorStarter(mPrompts),
    });

    const DesignerServices own = Designer_OwnServices(mPrompts);
    const HandheldEntries& handheld = *mHandheld;
    mDesignerServices = std::make_shared<const DesignerServices>(DesignerServices {
        .prompter = &mPrompts,
        // A questionnaire opened before any web environment exists, and one published to an
        // example address, set up where surveys are published in the interview window first.
        .environmentSetup = &mInterviewWindow->setupPage(),
        .opening = mOpening,
        .helpViewer = &mHelpViewer,
        .spelling = &SpellChecker_Component(),
        .parse = [this](RichText& text,
                     Questionnaire* previous) { return parseStyledText(text, mOpening->services, previous); },
        // The docked property pane, bound by each designer as it becomes active.
        .paneConnect = [this](Questionnaire& questionnaire) { propertyPane()->Af_Connect(questionnaire); },
        .paneUpdate = [this] { propertyPane()->Af_Update(); },
        .paneSetView = [this](int view) { propertyPane()->SetView(view); },
        .paneCurrentView = [this] { return propertyPane()->CurrentView; },
        .askSaveName = own.askSaveName,
        // The Web and XML views are browsers.
        .makeBrowser = [this](QWidget* parent) -> std::unique_ptr<DesignerBrowser> {
            return std::make_unique<DesignerWebBrowser>(*mBrowserModule, parent);
        },
        // The interviewer's preview runs in the interview window of the response-data windows.
        .interviewWindow =
            [this](const InterviewWindowRequest& request) {
                mInterviewWindow->preview(
                    request.firstPage, request.caption, request.fullScreen, request.heightTwips, request.widthTwips);
            },
        .validForPublishing = own.validForPublishing,
        .publish = own.publish,
        .validForPreviewing = own.validForPreviewing,
        .previewInBrowser
        = [this](QuestionnaireDesigner& window,
              bool chooseBrowser) { PreviewInBrowser(mPrompts, *window.questionnaire(), chooseBrowser); },
        .textPageSetup = own.textPageSetup,
        .textPrintPreview = own.textPrintPreview,
        .textPrint = own.textPrint,
        .pageSetup = own.pageSetup,
        .printPreview = own.printPreview,
        .print = own.print,
        .publishToWeb = [this](QuestionnaireDesigner& window) { QD_PublishToWeb(mPrompts, *window.questionnaire()); },
        // The writer tells the user itself why a file was not written.
        .writeHandheldFile = [this](Questionnaire& questionnaire,
                                 const QString& path) { return GenFieldtally(questionnaire, path, mPrompts); },
        // Send To opens a new message through the provider chosen in Mail Setup.
        .sendMail = &MailServices_SendDialog,
        .sendByMail = own.sendByMail,
        .publishWithWord = own.publishWithWord,
        .formatWithWebEditor = own.formatWithWebEditor,
        .versionsDialog =
            [this](QuestionnaireDesigner& window) {
                AppDialogs_ShowQuestionnaireVersions(
                    mPrompts, *window.questionnaire(),
                    [services = window.sharedServices()](std::shared_ptr<Questionnaire> version) {
                        Designer_OpenQuestionnaire(services, std::move(version));
                    },
                    dialogOwner());
            },
        .createTablesODBC
        = [this](QuestionnaireDesigner& window) { db_CreateTablesODBC(mPrompts, *mSqlAsk, *window.questionnaire()); },
        .createDataDictionaryHTTP
        = [this](QuestionnaireDesigner& window) { db_CreateDataDictionaryHTTP(mPrompts, *window.questionnaire()); },
        .transferToHandheld = onQuestionnaire(handheld.transferToHandheld),
        .transferToRDCHandheld = onQuestionnaire(handheld.transferToRDCHandheld),
        .transferToScanner =
            [transfer = handheld.transferToScanner](QuestionnaireDesigner& window, const QString& action) {
                if (Questionnaire* questionnaire = window.questionnaire())
                    transfer(*questionnaire, action);
            },
        // Find and replace: each command opens a new modeless dialog that searches the active
        // window.
        .findReplace = [](QuestionnaireDesigner&, const QString& proposed) { openFindDialog(proposed); },
        .wizardShow = [wizard = mWizardWindow](const QString& script,
                          const QString& output) { return runWizard(wizard, script, output, QString()); },
        .wizardAnswer = own.wizardAnswer,
        .surveyWizard = own.surveyWizard,
        .questionWizard = own.questionWizard,
        .renumberQuestions = own.renumberQuestions,
        .removeBreaks = own.removeBreaks,
        .pageBreakDialog =
            [](QuestionnaireDesigner&) {
                InsertBreakDialog dialog(dialogOwner());
                dialog.Af_Open();
                return dialog.Cancelled ? 0 : dialog.TypeOfBreak;
            },
        .tableQuestionLayout =
            [](QuestionnaireDesigner&, int& sides, bool& categories, bool& headings) {
                QdInsertTableQuestion dialog(dialogOwner());
                return dialog.Af_Open(sides, categories, headings);
            },
        .emailTriggers = openOnQuestionnaire<EmailTriggerDialog>(mPrompts, *mAddressBook),
        .branching = openOnQuestionnaire<BranchingDialog>(mPrompts),
        .questionLooping = onQuestionnaire(handheld.questionLooping),
        .webProperties =
            [this](QuestionnaireDesigner& window, int tab) {
                WebPropertiesDialog dialog(mPrompts, window.questionnaire()->webEnvironments(), dialogOwner());
                dialog.Af_Open(*window.questionnaire(), tab);
            },
        .glossary = openOnQuestionnaire<GlossaryDialog>(mPrompts),
        .libraryQuestion =
            [this](QuestionnaireDesigner& window) {
                if (!mLibraryDialog)
                    mLibraryDialog = new LibraryDialog(mPrompts, mOpening, dialogOwner(),
                        [this](QWidget* parent) { return makeLibraryBrowserPreview(*mBrowserModule, parent); });
                mLibraryDialog->Af_Open(window.TXNormal());
            },
        .validationMessages = openOnQuestionnaire<ValidationMessageDialog>(mPrompts),
        .rdcProperties = onQuestionnaire(handheld.rdcProperties),
        .scannerProperties =
            [properties = handheld.scannerProperties](QuestionnaireDesigner& window, int tab) {
                if (Questionnaire* questionnaire = window.questionnaire())
                    properties(*questionnaire, tab);
            },
        // The panel-data placeholders log in to the panel database through the SQL login dialog
        // and list the panel's custom fields.
        .panelLogin = [this] { return DbLoginDialog::Af_PromptLocation(mPrompts); },
        .panelConnection
        = [&prompts = mPrompts,
              ask = mSqlAsk] { return std::unique_ptr<DesignerPanelConnection>(new PanelFieldNames(prompts, *ask)); },
        // The main window the root made: its command bar, its document area, its Customize
        // Toolbars dialog and its progress bar.
        .mainBar = [this]() -> CommandBar* { return mainFrame() ? &mainFrame()->commandBar() : nullptr; },
        .addDocumentWindow =
            [this](QWidget* window) {
                if (frmMain* main = mainFrame())
                    main->addDocumentWindow(window);
            },
        .customizeToolbars =
            [this] {
                frmMain* main = mainFrame();
                if (!main)
                    throw AppError(Rt::ErrObjectNotSet);
                CommandBar_Customize(*main);
            },
        .showProgress =
            [this](const QString& caption) {
                if (frmMain* main = mainFrame())
                    main->ShowProgressBar(caption);
            },
        .setProgress =
            [this](float fraction) {
                if (frmMain* main = mainFrame())
                    main->SetProgressBar(fraction);
            },
        .hideProgress =
            [this] {
                if (frmMain* main = mainFrame())
                    main->HideProgressBar();
            },
        .formatPainter = mFormatPainter,
        .thesaurus = mThesaurus,
    });

    // One designer per questionnaire file: opening it again brings its window forward.
    DocumentWindowKind designer = Designer_WindowKind(mDesignerServices);
    designer.openedFile = [](const QWidget* window) {
        const auto* shown = qobject_cast<const QuestionnaireDesigner*>(window);
        return shown && shown->questionnaire() ? shown->questionnaire()->QueFilepath : QString();
    };
    DocumentWindows::registerKind(DocumentKind::Questionnaire, designer);
}

// --- invitations ----------------------------------------------------------------------------------

const InvitationServices& QuorvexerServices::invitationServices() const
{
    return *mInvitationServices;
}

void QuorvexerServices::invitations()
{
    mInvitationServices = std::make_shared<const InvitationServices>(InvitationServices {
        .prompter = &mPrompts,
        .opening = mOpening,
        .sqlAsk = *mSqlAsk,
        .helpViewer = &mHelpViewer,
        .spelling = &SpellChecker_Component(),
        .askSaveName
        = [this](const QString& title, const QString& extension,
              const QString& fileName) { return Prompt_FileSave(mPrompts, title, extension, extension, fileName); },
        // A master-panel list logs in to the panel database through the SQL login dialog.
        .promptPanelLocation = [this] { return DbLoginDialog::Af_PromptLocation(mPrompts); },
        .choosePanelists
        = [this](const CoreCollection& fields) { return FilterDialog::Af_Open(mPrompts, fields, dialogOwner()); },
        // The page that posts the tables to the survey processor, opened in the web browser.
        .createTablesOnWeb
        = [this](Questionnaire& questionnaire) { db_CreateDataDictionaryHTTP(mPrompts, questionnaire); },
        .runWizard = [wizard = mWizardWindow](const QString& script,
                         const QString& answers) { return runWizard(wizard, script, QString(), answers); },
        .pane = mInvitationPane,
        .makeMailSession = &newMailSession,
        .analyzeWithExcel =
            [this](GridStore& list) {
                VD_AnalyzeWithExcel(mPrompts, list, dataViewCommandDefaults(mPrompts, mOpening).openWithProgram);
            },
        .thesaurus = mThesaurus,
        .commandBar = &mainCommandBar,
        .mainText = &mainText,
        .customizeToolbars =
            [] {
                frmMain* main = frmMain::current();
                if (!main)
                    throw AppError(Rt::ErrObjectNotSet);
                CommandBar_Customize(*main);
            },
        .addDocumentWindow = &addDocumentWindow,
    });

    // Invitation documents open in the invitation manager.
    const DocumentWindowKind* registered = DocumentWindows::registered(DocumentKind::Invitations);
    keep([before = registered ? *registered : DocumentWindowKind {}] {
        DocumentWindows::registerKind(DocumentKind::Invitations, before);
    });
    DocumentWindows::registerKind(DocumentKind::Invitations, Invitations_WindowKind(invitationServices()));
}

// The panel administration dialog: the enterprise database logs in through the SQL login dialog.
PanelAdminServices QuorvexerServices::panelAdminServices() const
{
    return PanelAdminServices {
        .prompter = &mPrompts,
        .sqlAsk = *mSqlAsk,
        .promptLocation = [this] { return DbLoginDialog::Af_PromptLocation(mPrompts); },
        .selectQuestionnaire
        = [this](std::shared_ptr<Questionnaire>& q) { return SelectQuestionnaire(mPrompts, *mOpening, q); },
        .makeMailSession = &newMailSession,
    };
}

// --- presentations --------------------------------------------------------------------------------

std::function<void(const PresentationContext&, VlmSurvey&)> QuorvexerServices::newPresentationWizard() const
{
    return AnalysisWizards_NewPresentationWizard(AnalysisWizards_WindowServices(mWizardWindow, mWizardAnswers));
}

PresentationWindowServices QuorvexerServices::presentationWindowServices() const
{
    // The questions of a window and of its chart operations go to the program's prompter.
    return PresentationWindowServices {
        .registry = mPresentations,
        .charts = std::make_shared<ChartOperations>(mPrompts, appData(), App_SetStatusText, MenuState::GetMenuPathText),
        .chartEngine = mChartEngine,
        .prompter = &mPrompts,
        .spelling = &SpellChecker_Component(),
        .opening = mOpening,
        .sqlAsk = *mSqlAsk,
        .wizard = newPresentationWizard(),
        .wizards = AnalysisWizards_WindowServices(mWizardWindow, mWizardAnswers),
        .promptLocation =
            [this](bool local) {
                return local ? frmDataLocationDlg::Af_PromptLocation(
                           mPrompts, QStringLiteral("Enter the path to a database to use with the presentation."))
                             : DbLoginDialog::Af_PromptLocation(mPrompts);
            },
        .outputs =
            [charts = mChartEngine] {
                RichText* mainTX = mainText();
                // Save As writes slide shows, and the documents through the main window's text.
                return Preso_SlideShowOutputs(
                    mainTX ? Preso_DocumentOutputs(SlideDocumentTools { *mainTX, *charts }) : PresentationOutputs {});
            },
        .commandBar = &mainCommandBar,
        .installation = nullptr, // the program's, as installed when asked
        .sendMail = &MailServices_SendDialog,
        .formatPainter = mFormatPainter,
        .mainText = &mainText,
        .clickMainTool =
            [](const QString& name) {
                if (frmMain* main = frmMain::current())
                    if (CommandBarTool* tool = main->commandBar().findTool(name))
                        main->ActiveBar_ToolClick(tool);
            },
        .documentArea = []() -> QWidget* { return frmMain::current() ? frmMain::current()->centralWidget() : nullptr; },
        .addDocumentWindow = &addDocumentWindow,
        .findInText
        = [](SearchDescription& search) { return frmMain::current() ? frmMain::current()->Af_Find(search) : -1; },
        .replaceInText = [](SearchDescription& search) { return replaceInMainText(&frmMain::Af_Replace, search); },
        .replaceAllInText
        = [](SearchDescription& search) { return replaceInMainText(&frmMain::Af_ReplaceAll, search); },
    };
}

void QuorvexerServices::presentations()
{

    // Presentation files (and slide files) open in the presentation window.
    const DocumentWindowKind* registered = DocumentWindows::registered(DocumentKind::Presentation);
    keep([before = registered ? *registered : DocumentWindowKind {}] {
        DocumentWindows::registerKind(DocumentKind::Presentation, before);
    });
    DocumentWindows::registerKind(DocumentKind::Presentation, Preso_WindowKind(presentationWindowServices()));
}
