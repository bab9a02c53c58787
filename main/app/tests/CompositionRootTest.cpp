// The program's composition root, made as the program makes it (without the event loop and the
// main window): every entry of every hook table it fills is bound, either to the service or to a
// named service that says which window brings the feature; everything it installed goes when it
// goes; and a feature this version does not have is told to the user in the user's words.
//
// Each table is walked through a structured binding that names all its members in order, so a
// member added to a table without a line here does not compile.
#include "app/QuorvexerServices.h"

#include "appdialogs/HelpWindow.h"
#include "appenv/HtmlHelp.h"
#include "appenv/LastWizardAnswers.h"
#include "datastores/DBImport.h"
#include "datastores/SqlLogin.h"
#include "dataview/DataViewCommands.h"
#include "dataview/DatabaseView.h"
#include "dataview/RUVTableSelectorDialog.h"
#include "dataview/frmLogin.h"
#include "designer/DesignerPrint.h"
#include "designer/DesignerServices.h"
#include "designer/DesignerWizards.h"
#include "homepage/HomePage.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/PrintSurface.h"
#include "host/Prompter.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/QtPrompter.h"
#include "host/web/BrowserEngine.h"
#include "invitations/InvitationManager.h"
#include "invitations/InvitationServices.h"
#include "invitations/PanelAdminDialog.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/NewQuestionnaire.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/frmMain.h"
#include "model/QuestionRegistry.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpen.h"
#include "model/QuestionnaireOpening.h"
#include "model/ScannerServices.h"
#include "platform/tests/DialogTestSupport.h"
#include "presentations/frmPreso.h"
#include "propertypane/PropertyPaneServices.h"
#include "richtext/RichText.h"
#include "richtext/SpellChecker.h"

#include "richtextui/SpellingDialogs.h"
#include "richtextui/TxEditing.h"
#include "ruledialogs/AddressBookService.h"
#include "testsupport/TestEnvironment.h"
#include "websettings/WebEnvironment.h"
#include "wizard/WizardQuestion.h"
#include "wizard/WizardScript.h"
#include "wizard/WizardWindowServices.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The names of a table's members that are bound (or, with `empty`, that are not), "table.member".
class SlotWalk {
public:
    explicit SlotWalk(bool empty)
        : mEmpty(empty)
    {
    }
    template <typename... Entries> void table(const char* table, const char* names, const Entries&... entries)
    {
        const QStringList members = QString::fromLatin1(names).split(QLatin1Char(','), Qt::SkipEmptyParts);
        int i = 0;
        (note(QLatin1String(table) + QLatin1Char('.') + members.value(i++).trimmed(), entries), ...);
    }
    template <typename Slot> void note(const QString& name, const Slot& slot)
    {
        if constexpr (std::is_same_v<Slot, MainWindowServices::RichTextOperations>) {
            walkRichText(name, slot);
        } else if constexpr (std::is_same_v<Slot, NewQuestionnaireServices>) {
            walkNewQuestionnaire(name, slot);
        } else if constexpr (std::is_same_v<Slot, DataViewCommandHooks>) {
            walkDataViewCommands(name, slot);
        } else if constexpr (std::is_same_v<Slot, DBImport::Hooks>) {
            walkImportHooks(name, slot);
        } else if constexpr (std::is_same_v<Slot, StyleEditorStarter>) {
            walkStyleEditor(name, slot);
        } else if constexpr (std::is_same_v<Slot, SqlAsk>) {
            walkSqlAsk(name, slot);
        } else if constexpr (std::is_same_v<Slot, QuestionnaireServices>) {
            walkQuestionnaireServices(name, slot);
        } else {
            if (static_cast<bool>(slot) != mEmpty)
                mFound << name;
        }
    }
    void walkRichText(const QString& name, const MainWindowServices::RichTextOperations& ops);
    void walkNewQuestionnaire(const QString& name, const NewQuestionnaireServices& services);
    void walkDataViewCommands(const QString& name, const DataViewCommandHooks& hooks);
    void walkImportHooks(const QString& name, const DBImport::Hooks& hooks);
    void walkStyleEditor(const QString& name, const StyleEditorStarter& starter);
    void walkSqlAsk(const QString& name, const SqlAsk& ask);
    void walkQuestionnaireServices(const QString& name, const QuestionnaireServices& services);
    const QStringList& found() const { return mFound; }

private:
    bool mEmpty;
    QStringList mFound;
};

#define WALK(walker, name, object, ...)                                                                                \
    do {                                                                                                               \
        auto& [__VA_ARGS__] = (object);                                                                                \
        (walker).table(name, #__VA_ARGS__, __VA_ARGS__);                                                               \
    } while (false)

void SlotWalk::walkRichText(const QString& name, const MainWindowServices::RichTextOperations& ops)
{
    const QByteArray table = name.toLatin1();
    WALK(*this, table.constData(), ops, zoom, insertSymbol, insertDateTime, insertFile, insertImage, insertPageBreak,
        calculator, spellCheck, thesaurus, publishWithWord);
}

void SlotWalk::walkNewQuestionnaire(const QString& name, const NewQuestionnaireServices& services)
{
    const QByteArray table = name.toLatin1();
    WALK(*this, table.constData(), services, openInDesigner, loadPreview);
}

void SlotWalk::walkDataViewCommands(const QString& name, const DataViewCommandHooks& hooks)
{
    const QByteArray table = name.toLatin1();
    WALK(*this, table.constData(), hooks, saveFile, chooseRecent, selectQuestionnaire, openQuestionnaire,
        promptSqlLocation, openDatabaseWindow, openWithProgram, programRegistered, applyChartTemplate);
}

void SlotWalk::walkImportHooks(const QString& name, const DBImport::Hooks& hooks)
{
    const QByteArray table = name.toLatin1();
    WALK(*this, table.constData(), hooks, multiFileOpen, handheldResultsFolder, choosePlatform, fromMail, fromPocketPC,
        fromInterviews, mailInbox, showWizard, wizardAnswer, wizardExportNamVal, handheldLink);
}

void SlotWalk::walkStyleEditor(const QString& name, const StyleEditorStarter& starter)
{
    const QByteArray table = name.toLatin1();
    WALK(*this, table.constData(), starter, start, editFile);
}

void SlotWalk::walkSqlAsk(const QString& name, const SqlAsk& ask)
{
    const QByteArray table = name.toLatin1();
    WALK(*this, table.constData(), ask, login, tablePicker);
}

// Every entry of the scanner services the questionnaires are made with, and their web environments.
void SlotWalk::walkQuestionnaireServices(const QString& name, const QuestionnaireServices& services)
{
    note(name + QLatin1String(".scanner"), services.scanner);
    note(name + QLatin1String(".webEnvironments"), services.webEnvironments);
    if (!services.scanner)
        return;
    const QByteArray table = (name + QLatin1String(".scanner")).toLatin1();
    WALK(*this, table.constData(), *services.scanner, ACNextQuestion, LanguageCode, AC_SaveXML, SurveyID, SurveyType,
        AC_DeletionXML, NewScannerProperties, ScannerPropertiesNode, ReadScannerProperties);
}

// The program's own login form and table picker, as the root binds them.
bool asksThroughTheProgramsForms(const SqlAsk& ask)
{
    const auto* login = ask.login.target<std::optional<SqlLogin> (*)()>();
    const auto* picker = ask.tablePicker.target<QString (*)(const QList<SqlSurvey>&)>();
    return login && *login == &frmLogin_AskLogin && picker && *picker == &RUVTableSelector_Pick;
}

// What an installer took the place of, read by installing it again.
template <typename T> T* installed(T* (*install)(T*))
{
    T* current = install(nullptr);
    install(current);
    return current;
}
template <typename F> F installedFunction(F (*install)(F))
{
    F current = install({});
    install(current);
    return current;
}

// Every hook table the root fills, and the single hooks and installed objects it sets.
QStringList walk(bool empty)
{
    SlotWalk w(empty);
    WALK(w, "appUi", installedAppUi(), setWaitCursor, setStatusMessage, openProgress, setProgress, setProgressMessage,
        progressCancelled, hideProgress, mainWindow);
    WALK(w, "QtPrompter::forms", QtPrompter::forms(), input, choose, editText, messageNoShow);
    WALK(w, "answerParts", QuestionRegistry::answerParts(), readInputTypes, writeInputTypes, readImage, writeImage,
        choiceDestination, setChoiceDestination, choiceConditions, isNumericField, choiceFacts);

    // The single hooks and installed objects.
    w.note(QStringLiteral("prompter"), installed(&setPrompter));
    w.note(QStringLiteral("appUi installed"), installed(&setAppUi));
    w.note(QStringLiteral("DocumentWindows::Questionnaire"), DocumentWindows::registered(DocumentKind::Questionnaire));
    w.note(QStringLiteral("DocumentWindows::ResponseData"), DocumentWindows::registered(DocumentKind::ResponseData));
    w.note(QStringLiteral("QuestionRegistry::single"), QuestionRegistry::maker(QStringLiteral("single")));
    w.note(QStringLiteral("QuestionRegistry::matrix"), QuestionRegistry::maker(QStringLiteral("matrix")));
    return w.found();
}

// The structs the root makes once and hands to the windows it makes: the names of their members
// that are not bound.
QStringList walkRoot(const QuorvexerServices& root)
{
    SlotWalk w(true);
    WALK(w, "questionnaireOpening", *root.questionnaireOpening(), convertQueToQml, backupOldVersionFiles, fileSave,
        chooseRecent, addToRecent, services);
    WALK(w, "DatabaseViewServices", root.dataViewServices(), prompter, spelling, opening, sqlAsk, questionPane,
        statPane, findDialog, promptLocation, thesaurus, printGrid, openPresentation, presentWithSlides,
        openInvitations, commands, importHooks, commandBar, addDocumentWindow, activateMainWindow);
    WALK(w, "mainWindowServices", root.mainWindowServices(), loadWebEnvironments, howDoIToolbar, autoCorrectList,
        wizardAnswers, helpInit, showHelpTopic, helpViewer, spelling, showHomePage, paneWindow, findReplaceDialog,
        aboutBox, enterpriseSettings, printDocument, publishBusy, newInvitation, createDatabase, openDatabase,
        newPresentation, options, environmentEditor, panelAdministration, scannerAdministration, scannerParameters,
        mailSetup, autoCorrectEdit, newQuestionnaire, richText);
    WALK(w, "homePageTargets", root.homePageTargets(), prompter, browserModule, browserCheck, newQuestionnaire,
        chooseFile, openByType, chooseRecent, chooseItem, statusText, openQuestionnaire, previewQuestionnaire,
        publishQuestionnaire, createDatabase, openDatabase, addRecords, newPresentation, openSavedPresentation,
        openInvitation);
    WALK(w, "addressBook", root.addressBook(), pick);
    WALK(w, "designerServices", *root.designerSet(), prompter, environmentSetup, opening, helpViewer, spelling,
        spellingOwner, parse, paneConnect, paneUpdate, paneSetView, paneCurrentView, askSaveName, makeBrowser,
        interviewWindow, validForPublishing, publish, validForPreviewing, previewInBrowser, textPageSetup,
        textPrintPreview, textPrint, pageSetup, printPreview, print, publishToWeb, writeHandheldFile, sendMail,
        sendByMail, publishWithWord, formatWithWebEditor, versionsDialog, createTablesODBC, createDataDictionaryHTTP,
        transferToHandheld, transferToRDCHandheld, transferToScanner, findReplace, wizardShow, wizardAnswer,
        surveyWizard, questionWizard, renumberQuestions, removeBreaks, pageBreakDialog, tableQuestionLayout,
        emailTriggers, branching, questionLooping, webProperties, glossary, libraryQuestion, validationMessages,
        rdcProperties, scannerProperties, panelLogin, panelConnection, mainBar, addDocumentWindow, customizeToolbars,
        showProgress, setProgress, hideProgress, formatPainter, thesaurus);
    WALK(w, "propertyPaneServices", root.propertyPaneServices(), prompter, helpViewer, designerHost, mainBar, options,
        styleEditor);
    WALK(w, "wizardWindowServices", *root.wizardWindowServices(), prompter, showAbout, autoCorrect, chooseRecent,
        refreshActiveDocument);
    return w.found();
}

TEST(CompositionRoot, EveryEntryIsBoundAndEverythingGoesBackAfter)
{
    const QStringList boundBefore = walk(false);
    {
        ScriptedPrompter prompts;
        QuorvexerServices services(prompts);
        // The main window installs its own two entries of the main-window services while it exists.
        const std::unique_ptr<frmMain> window = services.makeMainWindow();
        EXPECT_EQ(walk(true), QStringList {}) << "entries left empty by the composition root";
        ASSERT_TRUE(services.designerSet());
        EXPECT_EQ(walkRoot(services), QStringList {}) << "members the composition root left empty";
        EXPECT_EQ(services.dataViewServices().prompter, &prompts) << "the data windows ask the root's prompter";
        EXPECT_EQ(services.designerSet()->prompter, &prompts) << "the designers ask the root's prompter";
        EXPECT_EQ(services.propertyPaneServices().prompter, &prompts) << "the property pane asks the root's prompter";
        EXPECT_EQ(services.dataViewServices().opening, services.questionnaireOpening())
            << "the data windows open questionnaires the program's one way";
        EXPECT_EQ(services.designerSet()->opening, services.questionnaireOpening())
            << "the designers open questionnaires the program's one way";
        // Every questionnaire of every window is made with the one scanner publishing and the one
        // set of web environments of the program.
        const QuestionnaireServices& made = services.questionnaireOpening()->services;
        for (const auto& [window, opening] : { std::pair { "data windows", services.dataViewServices().opening },
                 std::pair { "designers", services.designerSet()->opening },
                 std::pair { "invitation windows", services.invitationServices().opening },
                 std::pair { "presentation windows", services.presentationWindowServices().opening } }) {
            ASSERT_TRUE(opening) << window;
            EXPECT_EQ(opening->services.scanner, made.scanner) << window;
            EXPECT_EQ(opening->services.webEnvironments, made.webEnvironments) << window;
        }
        HelpViewer* const help = &services.helpViewer();
        EXPECT_EQ(help, &HelpWindow_Viewer()) << "the program's help window";
        EXPECT_EQ(services.mainWindowServices().helpViewer, help) << "the main window shows the root's help";
        EXPECT_EQ(services.designerSet()->helpViewer, help) << "the designers show the root's help";
        EXPECT_EQ(services.propertyPaneServices().helpViewer, help) << "the property pane shows the root's help";
        EXPECT_EQ(services.invitationServices().helpViewer, help) << "the invitation windows show the root's help";
        // The spelling settings every window applies go to the program's one spelling checker.
        SpellingComponent* const spelling = &SpellChecker_Component();
        EXPECT_EQ(services.mainWindowServices().spelling, spelling) << "the main window's start-up";
        EXPECT_EQ(services.dataViewServices().spelling, spelling) << "the data windows";
        EXPECT_EQ(services.designerSet()->spelling, spelling) << "the designers";
        EXPECT_EQ(services.invitationServices().spelling, spelling) << "the invitation windows";
        EXPECT_EQ(services.presentationWindowServices().spelling, spelling) << "the presentation windows";
        EXPECT_TRUE(asksThroughTheProgramsForms(services.sqlAsk()));
        EXPECT_TRUE(asksThroughTheProgramsForms(services.dataViewServices().sqlAsk)) << "the data windows' stores";
        EXPECT_TRUE(asksThroughTheProgramsForms(services.invitationServices().sqlAsk)) << "the invitation windows'";
        EXPECT_TRUE(asksThroughTheProgramsForms(services.panelAdminServices().sqlAsk)) << "the panel administration's";
        EXPECT_TRUE(asksThroughTheProgramsForms(services.presentationWindowServices().sqlAsk)) << "the presentations'";
        EXPECT_EQ(services.homePageTargets().prompter, &prompts) << "the home page asks the root's prompter";
        EXPECT_EQ(services.homePageTargets().browserCheck, &services.browserCheck())
            << "the home page asks the root's check of the browser engine";
    }
    EXPECT_EQ(walk(false), boundBefore) << "what the composition root installed stays after it";
}

// The root installs its main-window services over the ones it found and puts those back when it
// goes; the main window does the same with its own entries while it exists.
TEST(CompositionRoot, TheMainWindowServicesFoundBeforeComeBackAfter)
{
    QStringList shown;
    AppUi before;
    before.setStatusMessage = [&shown](const QString& text) { shown << text; };
    const AppUiInstall outer(std::move(before));
    {
        ScriptedPrompter prompts;
        QuorvexerServices services(prompts);
        const AppUi& root = installedAppUi();
        EXPECT_NE(&root, &outer.ui());
        EXPECT_TRUE(root.openProgress);
        EXPECT_FALSE(root.mainWindow);
        {
            const std::unique_ptr<frmMain> window = services.makeMainWindow();
            ASSERT_TRUE(installedAppUi().mainWindow);
            EXPECT_EQ(installedAppUi().mainWindow(), window.get());
        }
        EXPECT_EQ(&installedAppUi(), &root) << "the main window's entries went with it";
    }
    EXPECT_EQ(&installedAppUi(), &outer.ui()) << "the root left its main-window services installed";
    App_SetStatusText(QStringLiteral("After the program"));
    EXPECT_EQ(shown, QStringList { QStringLiteral("After the program") });
}

// The designer's handheld file is the real writer: a questionnaire without a project id is
// refused with the writer's own words, and nothing is written.
TEST(CompositionRoot, TheDesignerWritesHandheldFilesWithTheHandheldWriter)
{
    ScriptedPrompter prompts;
    const QuorvexerServices services(prompts);
    auto questionnaire = std::make_shared<Questionnaire>(services.questionnaireOpening()->services);
    EXPECT_FALSE(services.designerSet()->writeHandheldFile(*questionnaire, QStringLiteral("survey.pml")));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().last().text, QStringLiteral("Please specify a Project ID"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("survey.pml")));
}

// The handheld publishing's entries ask through the prompter the program was made with, not
// through whichever prompter is installed when they run.
// What the SQL stores ask goes to the answers the root was made with, for every window that makes
// a store; a second root made meanwhile with answers of its own takes none of them.
TEST(CompositionRoot, TheStoresOfEveryWindowAskWhatTheRootWasMadeWith)
{
    struct Heard {
        QStringList calls;
        SqlAsk ask(const QString& who)
        {
            return SqlAsk { .login = [this, who]() -> std::optional<SqlLogin> {
                               calls << who + QLatin1String(" login");
                               return SqlLogin { who, QString(), QString() };
                           },
                .tablePicker =
                    [this, who](const QList<SqlSurvey>& surveys) {
                        calls << who + QLatin1String(" picker");
                        return surveys.value(0).name;
                    } };
        }
    } heard;
    ScriptedPrompter prompts;
    const QuorvexerServices services(prompts, heard.ask(QStringLiteral("first")));
    const QuorvexerServices other(prompts, heard.ask(QStringLiteral("second")));
    const QList<SqlSurvey> offered { { QStringLiteral("Survey1"), QStringLiteral("P-1") } };
    const struct {
        const char* window;
        SqlAsk ask;
    } cases[] = {
        { "root", services.sqlAsk() },
        { "data windows", services.dataViewServices().sqlAsk },
        { "invitation windows", services.invitationServices().sqlAsk },
        { "panel administration", services.panelAdminServices().sqlAsk },
        { "presentation windows", services.presentationWindowServices().sqlAsk },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        heard.calls.clear();
        const std::optional<SqlLogin> login = c.ask.askLogin();
        ASSERT_TRUE(login.has_value());
        EXPECT_EQ(login->user, "first");
        EXPECT_EQ(c.ask.pickTable(offered), "Survey1");
        EXPECT_EQ(heard.calls, QStringList({ "first login", "first picker" }));
    }
}

TEST(CompositionRoot, TheHandheldEntriesAskThroughTheProgramsPrompter)
{
    ScriptedPrompter prompts;
    const QuorvexerServices services(prompts);
    prompts.queueChoice(0); // Cancel
    const ScriptedPrompter installedLater;
    EXPECT_EQ(services.dataViewServices().importHooks.choosePlatform(QStringLiteral("Import from Handheld")), 0);
    ASSERT_EQ(prompts.lists().size(), 1);
    EXPECT_EQ(prompts.lists().at(0).title, QStringLiteral("Import from Handheld"));
    EXPECT_TRUE(installedLater.lists().isEmpty());
}

// Presentation files open in the presentation window.
TEST(CompositionRoot, PresentationFilesOpenInThePresentationWindow)
{
    ScriptedPrompter prompts;
    const QuorvexerServices services(prompts);
    const DocumentWindowKind* presentations = DocumentWindows::registered(DocumentKind::Presentation);
    ASSERT_NE(presentations, nullptr);
    EXPECT_TRUE(presentations->create && presentations->openFile);
}

// Invitations open from the File menu, the home page and by file type in the invitation manager;
// a new one asks for its questionnaire, and a master-panel document asks for the panel database.
TEST(CompositionRoot, InvitationsOpenInTheInvitationManager)
{
    ScriptedPrompter prompts;
    const QuorvexerServices services(prompts);
    // The questionnaire is chosen in the main window's recent-files dialog, cancelled here.
    const QString recent = TestEnv::freshDir(QStringLiteral("recent")) + QStringLiteral("/survey.que");
    TestEnv::writeBytes(recent, "<?xml version=\"1.0\"?>\r\n<Questionnaire/>\r\n");
    RecentFiles_Add(recent);
    prompts.queueChoice(0);
    prompts.queueChoice(0);
    services.mainWindowServices().newInvitation();
    services.homePageTargets().openInvitation(QString());
    QStringList asked;
    for (const PromptList& list : prompts.lists())
        asked << list.title;
    EXPECT_EQ(asked, (QStringList { "Select a Questionnaire", "Select a Questionnaire" }));
    EXPECT_TRUE(prompts.messages().isEmpty());

    const QString document = TestEnv::freshDir(QStringLiteral("invitations")) + QStringLiteral("/panel.inv");
    TestEnv::writeBytes(document,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SurveyInvites "
        "datasource=\"2\"><Table/></SurveyInvites>");
    ASSERT_NE(DocumentWindows::registered(DocumentKind::Invitations), nullptr);
    // A master-panel document asks for the panel database first; cancelling the login closes it.
    QString loginName;
    DialogTest::whenModal([&](QWidget* login) {
        loginName = login->objectName();
        static_cast<QDialog*>(login)->reject();
    });
    services.homePageTargets().openInvitation(document);
    EXPECT_EQ(loginName, QStringLiteral("DbLoginDialog"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<InvitationManager*>(top), nullptr) << "the window closed";
        EXPECT_TRUE(top->findChildren<InvitationManager*>().isEmpty()) << "the window closed";
    }
    RecentFiles_Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The invitation windows are made with every service the program has: none is left for the window
// to fill with a default of its own.
TEST(CompositionRoot, TheInvitationWindowsAreMadeWithEveryServiceBound)
{
    ScriptedPrompter prompts;
    const QuorvexerServices services(prompts);
    SlotWalk unbound(true);
    WALK(unbound, "invitationServices", services.invitationServices(), prompter, opening, sqlAsk, helpViewer, spelling,
        askSaveName, promptPanelLocation, choosePanelists, createTablesOnWeb, runWizard, pane, makeMailSession,
        analyzeWithExcel, thesaurus, commandBar, mainText, customizeToolbars, addDocumentWindow);
    const PanelAdminServices panelAdmin = services.panelAdminServices();
    WALK(unbound, "panelAdminServices", panelAdmin, prompter, sqlAsk, promptLocation, selectQuestionnaire,
        makeMailSession);
    EXPECT_EQ(unbound.found(), QStringList {});
    // Their questions go to the prompter the program was made with.
    EXPECT_EQ(services.invitationServices().prompter, &prompts);
    EXPECT_EQ(services.invitationServices().opening, services.questionnaireOpening());
    EXPECT_EQ(panelAdmin.prompter, &prompts);
}

// The presentation windows are made with every main-window part bound, and ask through the
// prompter the program was made with.
TEST(CompositionRoot, ThePresentationWindowsAreMadeWithTheMainWindowsParts)
{
    ScriptedPrompter prompts;
    const QuorvexerServices services(prompts);
    const PresentationWindowServices presentations = services.presentationWindowServices();
    SlotWalk unbound(true);
    const auto& [registry, charts, chartEngine, handedPrompter, spelling, opening, sqlAsk, wizard, wizards,
        promptLocation, outputs, commandBar, installation, sendMail, formatPainter, mainText, clickMainTool,
        documentArea, addDocumentWindow, findInText, replaceInText, replaceAllInText]
        = presentations;
    unbound.table("presentationWindowServices",
        "registry, charts, chartEngine, spelling, opening, sqlAsk, wizard, promptLocation, outputs, commandBar, "
        "sendMail, formatPainter, mainText, clickMainTool, documentArea, addDocumentWindow, findInText, "
        "replaceInText, replaceAllInText",
        registry, charts, chartEngine, spelling, opening, sqlAsk, wizard, promptLocation, outputs, commandBar, sendMail,
        formatPainter, mainText, clickMainTool, documentArea, addDocumentWindow, findInText, replaceInText,
        replaceAllInText);
    // Every window draws through the one chart engine the root made: the module is loaded once.
    EXPECT_EQ(chartEngine, services.presentationWindowServices().chartEngine);
    WALK(unbound, "presentationWindowServices.wizards", wizards, runWizard, answers, today);
    EXPECT_EQ(unbound.found(), QStringList {});
    EXPECT_EQ(handedPrompter, &prompts);
    EXPECT_EQ(opening, services.questionnaireOpening());
    // The wizards read the answers of the wizard engine, which the wizard window runs.
    ASSERT_TRUE(wizards.answers);
    const WizardTable before = wizardTable();
    WizardScript_Parse(QStringLiteral("Q:Title\r\nA:TEXT\r\nV:My slides\r\n"), wizardTable());
    EXPECT_EQ(wizards.answers->text(QStringLiteral("Title")), QStringLiteral("My slides"));
    wizardTable() = before;
}

// The designers and the presentation windows share the program's one format painter (copied in
// one, it applies in another), which tells the main window: the status text while it is on, its
// tool unticked and the status text cleared when it ends.
TEST(CompositionRoot, TheEditorsShareOneFormatPainterThatTellsTheMainWindow)
{
    ScriptedPrompter prompts;
    QuorvexerServices services(prompts);
    const std::unique_ptr<frmMain> window = services.makeMainWindow();
    const std::shared_ptr<FormatPainter> painter = services.designerSet()->formatPainter;
    ASSERT_TRUE(painter);
    EXPECT_EQ(services.presentationWindowServices().formatPainter.get(), painter.get());

    CommandBarTool& tool = window->commandBar().tool(QStringLiteral("miOFormatPainter"));
    CommandBarTool& status = window->commandBar().tool(QStringLiteral("StatusLabel"));
    tool.setChecked(true);
    RichText text;
    text.setText(QStringLiteral("Some text"));
    text.select(0, 4);
    painter->copy(text);
    EXPECT_TRUE(painter->active());
    EXPECT_EQ(status.caption(),
        QStringLiteral("Use the mouse to apply the previously copied paragraph formatting onto other text, or press "
                       "Esc to cancel."));
    painter->end();
    EXPECT_FALSE(painter->active());
    EXPECT_FALSE(tool.checked());
    EXPECT_EQ(status.caption(), QString());
}

// The scanner survey's facts and documents come from each questionnaire's own settings.
TEST(CompositionRoot, TheScannerSurveyIsTheQuestionnairesOwn)
{
    ScriptedPrompter prompts;
    const QuorvexerServices services(prompts);
    auto questionnaire = std::make_shared<Questionnaire>(services.questionnaireOpening()->services);
    const ScannerServices& scanner = questionnaire->scanner();
    questionnaire->setScannerProperties(scanner.NewScannerProperties());
    const QString id = scanner.SurveyID(*questionnaire);
    EXPECT_EQ(id.size(), 6);
    EXPECT_EQ(scanner.SurveyType(*questionnaire), 0);
    EXPECT_EQ(scanner.LanguageCode(*questionnaire), QStringLiteral("en"));
    const QString deletion = scanner.AC_DeletionXML(*questionnaire);
    EXPECT_TRUE(deletion.contains(QLatin1String("s_nm=\"") + id + u'"')) << deletion.toStdString();
    EXPECT_TRUE(deletion.contains(QLatin1String("<Del"))) << deletion.toStdString();
}

} // namespace
