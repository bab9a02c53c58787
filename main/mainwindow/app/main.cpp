// quorvexer: the main program. Everything from the component check to the command line is the
// main window's start-up (frmMain::MDIForm_Load); closing the window runs the exit sequence.
#include "answers/AnswerClasses.h"
#include "appdialogs/AppDialogs.h"
#include "appdialogs/HelpWindow.h"
#include "appdialogs/QuestionnaireVersionsDialog.h"
#include "appdialogs/frmOptions.h"
#include "appenv/ApplicationData.h"
#include "appenv/HtmlHelp.h"
#include "dataview/DataViewCommands.h"
#include "dataview/DataViewPanes.h"
#include "dataview/DbLoginDialog.h"
#include "dataview/InterviewImport.h"
#include "dataview/RUVTableSelectorDialog.h"
#include "dataview/ResponseTablesCreation.h"
#include "dataview/frmLogin.h"
#include "designer/DesignerServices.h"
#include "designer/DesignerWebBrowser.h"
#include "designer/DesignerWindows.h"
#include "designer/QuestionnaireDesigner.h"
#include "homepage/HomePage.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/PrintSurface.h"
#include "host/ProcessMemory.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/QtPrintSurface.h"
#include "host/gui/QtPrompter.h"
#include "host/gui/ToolPictures.h"
#include "host/web/BrowserEngine.h"
#include "host/web/WebBrowser.h"
#include "mainwindow/HelpServices.h"
#include "mainwindow/IDocumentCalls.h"
#include "mainwindow/MailServices.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/NewQuestionnaire.h"
#include "mainwindow/NewQuestionnairePreview.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/frmMain.h"
#include "matrix/MatrixClasses.h"
#include "model/OlderFormatServices.h"
#include "model/QuestionnaireOpen.h"
#include "model/ScannerServices.h"
#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"
#include "platform/PlatformUi.h"
#include "propertypane/QuestionPropertyPane.h"
#include "questions/QuestionClasses.h"
#include "questions/QuestionFiles.h"
#include "richtext/SpellChecker.h"
#include "richtext/TX9_Editing.h"
#include "richtext/TX9_TextHelpers.h"
#include "richtextui/AutoCorrect.h"
#include "richtextui/Calculator.h"
#include "richtextui/FindReplaceDialog.h"
#include "richtextui/SpellingDialogs.h"
#include "richtextui/TxEditing.h"
#include "ruledialogs/BranchingDialog.h"
#include "ruledialogs/EmailTriggerDialog.h"
#include "ruledialogs/GlossaryDialog.h"
#include "ruledialogs/InsertBreakDialog.h"
#include "ruledialogs/LibraryDialog.h"
#include "ruledialogs/QdInsertTableQuestion.h"
#include "ruledialogs/ValidationMessageDialog.h"
#include "styledtext/QmlConversion.h"
#include "styledtext/StyledTextParser.h"
#include "webdialogs/BrowserPreview.h"
#include "webdialogs/EnvironmentEditor.h"
#include "webdialogs/PublishToWeb.h"
#include "webdialogs/WebPropertiesDialog.h"
#include "webgen/WizLangOutput.h"
#include "wizard/WizardRun.h"
#include "wizard/frmWizard.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QUrl>

int main(int argc, char** argv)
{
    // The browser engine's flags are read once, when it first starts: they are set before
    // anything else. The check of the engine is this program started again with its argument.
    BrowserEngine::prepareProcess();
    if (BrowserEngine::isCheckRun(argc, argv))
        return BrowserEngine::runCheck(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvexer"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    // The style Qt picks, with the toolbars' extension pictures made when first shown (each
    // toolbar would otherwise read the style's picture files as it is made).
    QApplication::setStyle(ToolBarPicturesStyle_Create());

    // The windows that show web pages make a browser only once a check has found that the
    // engine starts (a failing engine would end the whole program); meanwhile they show their
    // pages without it. The check itself starts once the main window has been painted.
    BrowserEngine::expectCheck();

    QtPrompter prompter;
    setPrompter(&prompter);
    installPlatformUi();
    // The application environment's windows: help, About and the enterprise settings download.
    installHelpWindow();
    MainWindowServices& services = mainWindowServices();
    services.helpInit = [](const QString& helpFile) { HtmlHelp_Init(helpFile); };
    services.aboutBox = [] { AppDialogs_ShowAbout(frmMain::current()); };
    services.enterpriseSettings = [] { AppDialogs_GetEnterpriseSettings(frmMain::current()); };
    // The options dialog clears the recent files and asks the active document window to re-apply
    // its settings through the main window.
    services.options = [](int tab) {
        OptionsDialogHooks hooks;
        hooks.recentFilesClear = [] { RecentFiles_Clear(); };
        hooks.activeWindowUpdate = [] {
            QWidget* window = frmMain::current() ? frmMain::current()->activeChildWindow() : nullptr;
            IDocumentCalls* calls = window ? IDocumentCalls::of(window) : nullptr;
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
        AppDialogs_ShowOptions(tab, std::move(hooks), frmMain::current());
    };
    services.howDoIToolbar = [] {
        HowDo_ShowTB(frmMain::current()->commandBar(), appData().ReservedFile(QStringLiteral("FAQhelp.txt")), 0);
    };
    services.environmentEditor = [](const QString& environmentName) {
        EnvironmentEditor editor(webEnvironments(), frmMain::current());
        editor.Af_Open(environmentName);
    };
    services.publishBusy = [] { return QD_PublishBusy(); };
    // Mail set-up through the mail library, loaded from the program's folder at first use.
    MailServices_Install();
    Wizard_InstallServices();
    // The response-data windows' panes and the record import's file dialog.
    DataView_Install();
    // Questionnaire files open in the designer; its Web and XML views are browsers, and saving
    // under a new name asks in the save dialog.
    Designer_Install();
    // The designer's docked property pane, bound by each designer as it becomes active.
    PropertyPane_Install();
    designerServices().makeBrowser = [](QWidget* parent) -> std::unique_ptr<DesignerBrowser> {
        return std::make_unique<DesignerWebBrowser>(parent);
    };
    // The designer's commands that open the dialogs of other folders on its questionnaire.
    {
        DesignerServices& designer = designerServices();
        designer.versionsDialog = [](QuestionnaireDesigner& window) {
            AppDialogs_ShowQuestionnaireVersions(
                *window.questionnaire(),
                [](std::shared_ptr<Questionnaire> version) { Designer_OpenQuestionnaire(std::move(version)); },
                frmMain::current());
        };
        designer.createTablesODBC = [](QuestionnaireDesigner& window) { db_CreateTablesODBC(*window.questionnaire()); };
        designer.publishToWeb = [](QuestionnaireDesigner& window) { QD_PublishToWeb(*window.questionnaire()); };
        // Send To opens a new message through the provider chosen in Mail Setup.
        designer.sendMail = MailServices_SendDialog;
        designer.createDataDictionaryHTTP
            = [](QuestionnaireDesigner& window) { db_CreateDataDictionaryHTTP(*window.questionnaire()); };
        designer.previewInBrowser = [](QuestionnaireDesigner& window, bool chooseBrowser) {
            PreviewInBrowser(*window.questionnaire(), chooseBrowser);
        };
        designer.webProperties = [](QuestionnaireDesigner& window, int tab) {
            WebPropertiesDialog dialog(webEnvironments(), frmMain::current());
            dialog.Af_Open(*window.questionnaire(), tab);
        };
        designer.branching = [](QuestionnaireDesigner& window) {
            BranchingDialog dialog(frmMain::current());
            dialog.Af_Open(*window.questionnaire());
        };
        designer.emailTriggers = [](QuestionnaireDesigner& window) {
            EmailTriggerDialog dialog(frmMain::current());
            dialog.Af_Open(*window.questionnaire());
        };
        designer.libraryQuestion = [](QuestionnaireDesigner& window) {
            // One dialog for the program's life, hidden between uses: the keyword stays.
            static QPointer<LibraryDialog> dialog;
            if (!dialog)
                dialog = new LibraryDialog(frmMain::current());
            dialog->Af_Open(window.TXNormal());
        };
        designer.glossary = [](QuestionnaireDesigner& window) {
            GlossaryDialog dialog(frmMain::current());
            dialog.Af_Open(*window.questionnaire());
        };
        designer.pageBreakDialog = [](QuestionnaireDesigner&) {
            InsertBreakDialog dialog(frmMain::current());
            dialog.Af_Open();
            return dialog.Cancelled ? 0 : dialog.TypeOfBreak;
        };
        designer.tableQuestionLayout = [](QuestionnaireDesigner&, int& sides, bool& categories, bool& headings) {
            QdInsertTableQuestion dialog(frmMain::current());
            return dialog.Af_Open(sides, categories, headings);
        };
        designer.validationMessages = [](QuestionnaireDesigner& window) {
            ValidationMessageDialog dialog(frmMain::current());
            dialog.Af_Open(*window.questionnaire());
        };
    }
    // The interviewer's preview runs in the interview window of the response-data windows.
    designerServices().interviewWindow = [](const InterviewWindowRequest& request) {
        Interview_Preview(
            request.firstPage, request.caption, request.fullScreen, request.heightTwips, request.widthTwips);
    };
    // The panel-data placeholders log in to the panel database through the SQL login dialog; the
    // panel connection itself comes with the panel windows.
    designerServices().panelLogin = [] { return DbLoginDialog::Af_PromptLocation(); };
    designerServices().parse = [](RichText& text, Questionnaire* previous) {
        StyledTextParse parsed = ParseTx(text, previous);
        DesignerParse result { std::move(parsed.questionnaire), {} };
        for (const TxQuestionPlace& place : parsed.places)
            result.places.append({ place.heading, place.position });
        return result;
    };
    // The Insert and View menus' rich-text commands act on the active window's text control; the
    // editing operations report to the main window's status text and command bar.
    MainWindowServices::RichTextOperations& richText = services.richText;
    richText.zoom = [](QWidget* control) { TX9_ViewZoom(TxEditing_ControlOf(control)); };
    richText.insertSymbol = [](QWidget* control) { TX9_InsertSymbol(TxEditing_ControlOf(control)); };
    richText.insertDateTime = [](QWidget* control) { TX9_InsertDateTime(TxEditing_ControlOf(control)); };
    richText.insertFile = [](QWidget* control) { TX9_InsertFile(TxEditing_ControlOf(control)); };
    richText.insertImage = [](QWidget* control) { TX9_InsertImage(TxEditing_ControlOf(control)); };
    richText.insertPageBreak = [](QWidget* control) { TX9_InsertPageBreak(TxEditing_ControlOf(control)); };
    richText.publishWithWord = [](QWidget* control) { TX9_PublishWithWord(TxEditing_ControlOf(control)); };
    richText.calculator
        = [](QWidget* control) { Calculator::Af_Open(TxEditing_ControlOf(control), frmMain::current()); };
    txEditingServices().statusMessage = [](const QString& text) {
        if (frmMain* main = frmMain::current())
            main->SetStatusMessage(text);
    };
    txEditingServices().setToolChecked = [](const QString& tool, bool checked) {
        if (frmMain* main = frmMain::current())
            if (CommandBarTool* t = main->commandBar().findTool(tool))
                t->setChecked(checked);
    };
    txEditingServices().workingControl
        = []() -> RichText* { return frmMain::current() ? frmMain::current()->mainTX() : nullptr; };
    // Spelling, thesaurus and autocorrect: the spelling checker takes the spelling settings, the
    // Tools commands work on the active window's text control, and the wizard's answer boxes are
    // corrected as the user types.
    SpellChecker_Install();
    services.autoCorrectList = [] { AutoCorrect_UpdateGrid(); };
    services.autoCorrectEdit = [] { AutoCorrect_Edit(frmMain::current()); };
    services.richText.spellCheck = [](QWidget* control) { TX9_SpellCheckDialog(control); };
    services.richText.thesaurus = [](QWidget* control) { ThesaurusDialog(control); };
    // Find and replace: each command opens a new modeless dialog that searches the active window.
    services.findReplaceDialog = [](const QString& proposed) { FindReplaceDialog_Open(proposed); };
    designerServices().findReplace
        = [](QuestionnaireDesigner&, const QString& proposed) { FindReplaceDialog_Open(proposed); };
    frmWizard::autoCorrectHook() = [](QWidget* box, int key, const QString& text) {
        AutoCorrect_TextBox_KeyPress(box, AutoCorrect_KeyCode(key, text));
    };
    HomePage_Install();
    // The SQL response stores ask for a login they were not given in the login prompt.
    installFrmLoginPrompt();
    // ... and let the user pick the survey's table when its questionnaire names none.
    installTableSelectorPicker();
    // The home page's publishing commands each ask for a questionnaire file of their own.
    homePageTargets().publishQuestionnaire = [] { QD_PublishChosenQuestionnaire(); };
    homePageTargets().previewQuestionnaire = [] { PreviewChosenQuestionnaire(); };
    // New response databases: a file beside the questionnaire, or the scanner client's survey
    // tables on a database server.
    DataViewCommands_Install();
    homePageTargets().createDatabase = [](bool sqlServer) {
        if (sqlServer)
            VD_CreateSqlDatabase();
        else
            VD_CreateDatabase();
    };
    // The document model makes its questions and answer parts through the classes registered here.
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();
    // The scanner ids of the questions a destination leads to, by the questionnaire's own order
    // (the pane's views of the scanner variant show them), until scanner publishing brings its own.
    if (!scannerServices().ACNextQuestion)
        scannerServices().ACNextQuestion = ACNextQuestionOfQuestionnaire;
    // Survey pages, exports and documents are built in large buffers one after another: freed
    // ones stay in the process for the next instead of being faulted in afresh.
    ProcessMemory_KeepLargeBlocks();
    // The questions' interview-script jumps resolve their destinations through the outputs.
    WizLang_InstallServices();
    // Converting older questionnaire file sets: the old files move to a backup folder, and the
    // save dialog asks where to save when they cannot.
    olderFormatServices().backupOldVersionFiles = BackupOldVersionFiles;
    olderFormatServices().fileSave = Prompt_FileSave;
    // An older styled document without its QML file beside it is converted into one first.
    olderFormatServices().convertQueToQml = QSTYLE_CnvQUEToQML;
    // The new-questionnaire dialog previews a template's RTF in a rich-text copy.
    newQuestionnaireServices().loadPreview = NewQuestionnaire_LoadPreview;
    // Choosing a questionnaire to open goes through the main window's recent-files dialog.
    setRecentFilesOpenDlg(RecentFiles_OpenDlg);
    // A questionnaire chosen to preview or publish joins the recent files, as one opened does.
    setRecentFilesAdd(RecentFiles_Add);
    // Text printing goes to the printer the print dialogs set up, made when first printed to.
    QtPrintSurface printSurface([]() -> QPrinter& { return CmnDlg().printer(); });
    setDefaultPrintSurface(&printSurface);

    int rc = 0;
    {
        frmMain window;
        // The check of the browser engine runs a second copy of the program that starts the
        // engine: started after the main window's first paint, it does not slow the window down.
        window.afterFirstPaint([] { BrowserEngine::startCheck(QCoreApplication::applicationFilePath()); });
        if (window.MDIForm_Load() == frmMain::LoadResult::Ended)
            rc = window.exitCode();
        else
            rc = app.exec();
    }
    setDefaultPrintSurface(nullptr);
    setPrompter(nullptr);
    return rc;
}
