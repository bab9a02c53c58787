// The designer's commands through the main window's real command bar: where each tool of the
// five menus arrives (the operations built elsewhere recorded), which tools the main window
// still handles, the answers for tools a menu does not know, errors reported under the menu's
// name, and the toggles of the View menu.
#include "designer/tests/DesignerCommandBarSupport.h"
#include "websettings/WebEnvironment.h"

#include "host/Debug.h"
#include "mainwindow/frmMain.h"
#include "model/Branch.h"
#include "model/BranchCriteria.h"
#include "model/Questionnaire.h"
#include "platform/ClipboardViewer.h"
#include "richtextui/RichTextRuler.h"
#include "richtextui/SpellingDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>

#include <limits>

using namespace DesignerTest;

namespace {

class DesignerCommands : public DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
        // Surveys go to a server of the user's own on this machine, so publishing asks for no
        // set-up first (the fixture puts the default back).
        ownServer = std::make_shared<WebEnvironment>();
        ownServer->Name = QStringLiteral("Own Server");
        ownServer->ResponseHandling = ResponseSurveyProcessor;
        ownServer->setPerlPath(QStringLiteral("http://127.0.0.1/cgi-bin/vlmsurvey.pl"));
        ownServer->PublishLocation = QStringLiteral("http://127.0.0.1/surveys/");
        environments().DefaultEnvironment = ownServer;
        DesignerServices& s = services();
        const auto parse = s.parse;
        s.parse = [this, parse](RichText& text, Questionnaire* previous) {
            log << QStringLiteral("parse");
            return parse(text, previous);
        };
        const auto record = [this](const char* what) {
            return [this, what](QuestionnaireDesigner& designer) {
                EXPECT_EQ(designer.questionnaire(), designerShown->questionnaire());
                log << QLatin1String(what);
            };
        };
        s.askSaveName = [this](const QString&) {
            log << QStringLiteral("ask save name");
            return QString();
        };
        s.validForPublishing = [this](QuestionnaireDesigner&) {
            log << QStringLiteral("check publishing");
            return publishingPasses;
        };
        s.publish = record("publish");
        s.validForPreviewing = [this](QuestionnaireDesigner&) {
            log << QStringLiteral("check previewing");
            return true;
        };
        s.previewInBrowser
            = [this](QuestionnaireDesigner&, bool choose) { log << QStringLiteral("preview choosing %1").arg(choose); };
        s.pageSetup = record("page setup");
        s.printPreview = record("print preview");
        s.print = [this](QuestionnaireDesigner&, bool dialog) { log << QStringLiteral("print dialog %1").arg(dialog); };
        s.sendByMail = record("send");
        s.publishWithWord = record("publish with word");
        s.formatWithWebEditor = record("format with web editor");
        s.versionsDialog = record("versions");
        s.createTablesODBC = record("tables odbc");
        s.createDataDictionaryHTTP = record("tables http");
        s.transferToHandheld = record("handheld");
        s.transferToRDCHandheld = record("rdc handheld");
        s.transferToScanner
            = [this](QuestionnaireDesigner&, const QString& action) { log << QLatin1String("scanner ") + action; };
        s.findReplace = [this](QuestionnaireDesigner&, const QString& proposed) {
            log << QLatin1String("find proposing ") + proposed;
        };
        s.surveyWizard = record("survey wizard");
        s.questionWizard = record("question wizard");
        s.renumberQuestions = record("renumber");
        s.removeBreaks = record("remove breaks");
        s.emailTriggers = record("triggers");
        s.branching = record("branching");
        s.questionLooping = record("looping");
        s.webProperties
            = [this](QuestionnaireDesigner&, int tab) { log << QStringLiteral("web properties %1").arg(tab); };
        s.glossary = record("glossary");
        s.validationMessages = record("validation messages");
        s.rdcProperties = record("rdc properties");
        s.scannerProperties
            = [this](QuestionnaireDesigner&, int tab) { log << QStringLiteral("scanner properties %1").arg(tab); };
        s.interviewWindow = [this](const InterviewWindowRequest&) { log << QStringLiteral("interview window"); };
        s.paneUpdate = [this] { log << QStringLiteral("pane update"); };
        s.paneSetView = [this](int view) { log << QStringLiteral("pane view %1").arg(view); };
        s.thesaurus = [this](QWidget*, const QString&) {
            log << QStringLiteral("thesaurus");
            return QString();
        };
        // The main window's own targets, to see which tools reach it.
        MainWindowTest::ScriptedMainWindowServices& main = mainTargets;
        main.options = [this](int tab) { log << QStringLiteral("main: options %1").arg(tab); };
        main.richText.insertSymbol = [this](QWidget*) { log << QStringLiteral("main: insert symbol"); };
        main.richText.zoom = [this](QWidget*) { log << QStringLiteral("main: zoom"); };
        // Every modal window that comes up is recorded and cancelled.
        mModals.setInterval(5);
        QObject::connect(&mModals, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            log << QLatin1String("modal ") + QString::fromLatin1(w->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->close();
        });
        mModals.start();
    }
    void TearDown() override
    {
        mModals.stop();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<ClipboardViewer*>(w))
                delete w;
        }
        DesignerCommandBar::TearDown();
    }

    // The main window's services the program is started with.
    MainWindowTest::ScriptedMainWindowServices mainTargets;
    QuestionnaireDesigner* startShown()
    {
        designerShown = start({}, MainWindowTest::madeWith(mainTargets));
        // The questionnaire names the shipped hosted environment; the user set up their own.
        designerShown->questionnaire()->Properties()->setEnvironment(ownServer);
        QObject::connect(designerShown->views().TabView(), &QTabWidget::currentChanged, designerShown,
            [this](int index) { log << QStringLiteral("view %1").arg(index); });
        return designerShown;
    }
    // Clicks the tool as the command bar does; what the click brought: the log, the messages
    // shown, the lists offered and the diagnostics lines written.
    QStringList click(const QString& name)
    {
        log.clear();
        program->prompts.clear();
        TestEnv::clearDiagnostics();
        program->window->ActiveBar_ToolClick(&bar().tool(name));
        QStringList result = log;
        for (const PromptMessage& m : program->prompts.messages())
            result << QLatin1String("message ") + m.text;
        for (const PromptList& l : program->prompts.lists())
            result << QLatin1String("list ") + l.title;
        for (const QString& line : TestEnv::diagnostics().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            result << QLatin1String("report ") + line.section(QLatin1Char('\''), 1, 1);
        return result;
    }

    QStringList log;
    bool publishingPasses = true;
    WebEnvironmentPtr ownServer;
    QuestionnaireDesigner* designerShown = nullptr;

private:
    QTimer mModals;
};

const QString kNotImplemented = QStringLiteral("message That feature is not yet implemented.");

// Each tool of the five menus reaches its operation, the parse first where the model must follow
// the text; the tools the designer does not list go to the main window (File, Tools) or stay
// with the designer (Edit, View, Insert, Format, Questionnaire).
TEST_F(DesignerCommands, EachToolReachesItsOperation)
{
    QuestionnaireDesigner* w = startShown();
    // The parse that follows a pause in the typing is not what these clicks are about: on a busy
    // machine it came in the middle of a click that opens a dialog.
    auto* followTyping = w->findChild<QTimer*>(QStringLiteral("followTyping"));
    ASSERT_NE(followTyping, nullptr);
    followTyping->setInterval(std::numeric_limits<int>::max());
    ASSERT_TRUE(QDir().mkpath(appData().LanguagesDir));
    QFile::copy(QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../model/tests/data/English (U.S.).xml")),
        QDir(appData().LanguagesDir).filePath(QStringLiteral("Deutsch.xml")));
    bar().addTool(9001, QStringLiteral("miEExtra"), QStringLiteral("Edit"), QStringLiteral("Extra"));
    bar().addTool(9002, QStringLiteral("miQExtra"), QStringLiteral("Questionnaire"), QStringLiteral("Extra"));
    bar().addTool(9004, QStringLiteral("miIExtra"), QStringLiteral("Insert"), QStringLiteral("Extra"));
    struct Case {
        const char* tool;
        int view;
        QStringList expected;
        int choice = 0; // the choice made in a list offered, from 1
    };
    const QString illegal = QStringLiteral("report frmQstWri_Ex.MenuCommands_Questionnaire");
    const Case cases[] = {
        // File
        { "miFSave", 0, { "parse" } },
        // The save dialog first: cancelled, nothing is parsed.
        { "miFSaveAs", 0, { "ask save name" } },
        { "miFPublishToWeb", 0, { "check publishing", "parse", "publish" } },
        { "miFVersions", 0, { "versions" } },
        { "miFCreateDDodbc", 0, { "parse", "tables odbc" } },
        { "miFCreateDDhttp", 0, { "parse", "tables http" } },
        { "miFTransferToHandheld", 0, { "parse", "handheld" } },
        // Outside the scanner variant: handled, nothing done.
        { "miFACSendSurvey", 0, {} },
        { "miFACDeleteSurvey", 0, {} },
        { "miFACPreviewSurvey", 0, {} },
        { "miFPreviewInBrowser", 0, { "check previewing", "parse", "preview choosing 1" } },
        { "miFPreviewInBrowserShortcut", 0, { "check previewing", "parse", "preview choosing 0" } },
        { "miFPageSetup", 3, { "page setup" } },
        { "miFPrintPreview", 3, { "print preview" } },
        { "miFPrint", 3, { "print dialog 1" } },
        { "miFPrintShortcut", 3, { "print dialog 0" } },
        { "miFSendTo", 0, { "send" } },
        { "miFOpen", 0, { "modal QFileDialog" } },
        // Edit
        { "miEFind", 0, { "find proposing x" } },
        { "miEReplace", 0, { "find proposing x" } },
        { "miEFind", 2, { "find proposing " } },
        { "miEExtra", 0, { kNotImplemented } },
        // View
        { "miVNormal", 3, { "pane view 0", "view 0" } },
        { "miVWebLayout", 0, { "parse", "pane view 1", "view 1" } },
        { "miVEmailLayout", 0, { "parse", "view 2" } },
        { "miVPaperLayout", 0, { "parse", "view 3" } },
        { "miVSource", 0, { "parse", "view 4" } },
        { "miVXML", 0, { "parse", "view 5" } },
        { "miVToolbars", 0, { "modal CommandBarCustomize" } },
        { "miVZoom", 0, { "list Zoom" } },
        { "miVRefresh", 0, { "parse" } },
        { "miVQuestionPane", 0, { kNotImplemented } },
        // Insert and Format: kept from the main window, whose commands act on other windows.
        { "miIExtra", 0, { kNotImplemented } },
        { "miOBullets", 0, { kNotImplemented } },
        // Tools
        { "miTSpelling", 0,
            { "message Spelling cannot be checked because no dictionary is chosen or the chosen one cannot be read. "
              "Choose a dictionary in the spelling options." } },
        { "miTThesaurus", 0, { "thesaurus" } },
        { "miTPublishWithWord", 0, { "publish with word" } },
        { "miTFormatWithFrontPage", 0, { "format with web editor" } },
        { "miTOptions", 0, { "main: options 0" } },
        // Questionnaire
        { "miQSurveyWizard", 0, { "survey wizard" } },
        { "miQQuestionWizard", 0, { "question wizard" } },
        { "miQPreviewInteractively", 0, { "parse", "interview window" } },
        { "miQTriggers", 0, { "parse", "triggers" } },
        { "miQQuestionLooping", 0, {} },
        { "miQBranching", 0, { "parse", "branching" } },
        { "miQWebProperties", 0, { "parse", "web properties 0", "pane update" } },
        { "miQGlossary", 0, { "glossary" } },
        { "miQValidationMessages", 0, { "validation messages" } },
        { "miQRDCProperties", 0, { "rdc properties" } },
        { "miQScannerProperties", 0, { "scanner properties 0" } },
        { "miQRenumberQuestions", 0, { "renumber" } },
        { "miQRemoveBreaks", 0, { "remove breaks" } },
        { "miQSetLanguage", 0, { "list Select Language" }, 1 },
        { "miQExtra", 0, { illegal } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        w->views().TabView()->setCurrentIndex(c.view);
        if (c.view == DesignerViewSet::NormalView) {
            // A changed text, the x selected: the parse shows where a command needs the model.
            w->TXNormal().setSelStart(w->TXNormal().Text().size());
            w->TXNormal().setSelText(QStringLiteral(" x"));
            w->TXNormal().setSelStart(w->TXNormal().Text().size() - 1);
            w->TXNormal().setSelLength(1);
            ASSERT_TRUE(w->textChanged());
        }
        if (c.choice)
            program->prompts.queueChoice(c.choice);
        EXPECT_EQ(click(QLatin1String(c.tool)), c.expected);
    }
    EXPECT_EQ(w->questionnaire()->Properties()->Language, "Deutsch");
}

// The client-variant tools act in the scanner variant; the handheld transfer follows the RDC
// variant; the question wizard is the pane's New Question view there.
TEST_F(DesignerCommands, TheVariantsChooseTheOperation)
{
    facts.scanner = true;
    QuestionnaireDesigner* w = startShown();
    EXPECT_EQ(click(QStringLiteral("miFACSendSurvey")), (QStringList { "scanner Send" }));
    EXPECT_EQ(click(QStringLiteral("miFACDeleteSurvey")), (QStringList { "scanner Delete" }));
    EXPECT_EQ(click(QStringLiteral("miFACPreviewSurvey")), (QStringList { "scanner Preview" }));
    EXPECT_EQ(click(QStringLiteral("miQQuestionWizard")), (QStringList { "pane view 3" }));
    w->TXNormal().setSelText(QStringLiteral("x"));
    EXPECT_EQ(click(QStringLiteral("miQQuestionLooping")), (QStringList { "parse", "looping" }));
    appData().IsDOZedoridRDC = true;
    EXPECT_EQ(click(QStringLiteral("miFTransferToHandheld")), (QStringList { "rdc handheld" }));
}

// After a Questionnaire tool the File and Insert tools follow at once: survey properties that
// make the survey a master-panel survey storing to a table enable the piped panel field.
TEST_F(DesignerCommands, AQuestionnaireToolRefreshesTheFileAndInsertTools)
{
    QuestionnaireDesigner* w = startShown();
    w->questionnaire()->Properties()->SurveyType = WebProperties::SurveyOpen;
    w->UpdateMenus();
    EXPECT_FALSE(tool("miIPipedPanelField").enabled());
    services().webProperties = [](QuestionnaireDesigner& d, int) {
        d.questionnaire()->Properties()->SurveyType = WebProperties::SurveyMasterPanel;
        d.questionnaire()->Properties()->StoreToTable = true;
    };
    click(QStringLiteral("miQWebProperties"));
    EXPECT_TRUE(tool("miIPipedPanelField").enabled());
    // An unknown Questionnaire tool refreshes them too.
    tool("miIPipedPanelField").setEnabled(false);
    bar().addTool(9004, QStringLiteral("miQExtra"), QStringLiteral("Questionnaire"), QStringLiteral("Extra"));
    click(QStringLiteral("miQExtra"));
    EXPECT_TRUE(tool("miIPipedPanelField").enabled());
}

// A publishing check that fails stops before the parse; a publishing target the user declines to
// set up stops before the check; the tools count as handled.
TEST_F(DesignerCommands, PublishingOnlyAfterItsCheck)
{
    QuestionnaireDesigner* w = startShown();
    w->TXNormal().setSelText(QStringLiteral("x"));
    publishingPasses = false;
    EXPECT_EQ(click(QStringLiteral("miFPublishToWeb")), (QStringList { "check publishing" }));
    EXPECT_TRUE(w->textChanged());
    // Bound to the shipped hosted environment, whose answers would go to an example address, the
    // user is asked to set up publishing first; declined, nothing is checked, parsed or published.
    publishingPasses = true;
    const WebEnvironmentPtr hosted = environments().NamedEnvironment(WebEnvironmentManager::EasyEnvironmentName());
    ASSERT_NE(hosted, nullptr);
    ASSERT_FALSE(hosted->ExampleAddress().isEmpty());
    w->questionnaire()->Properties()->setEnvironment(hosted);
    program->prompts.queueAnswer(PromptAnswer::No);
    const QStringList asked = click(QStringLiteral("miFPublishToWeb"));
    ASSERT_EQ(asked.size(), 1) << asked.join(u'|').toStdString();
    EXPECT_TRUE(asked.first().startsWith(QLatin1String("message Where your surveys are published has not been set up "
                                                       "yet: their answers would go to ")))
        << asked.first().toStdString();
    EXPECT_TRUE(asked.first().endsWith(QLatin1String("Set up where your surveys are published now?")));
    EXPECT_TRUE(w->textChanged());
    w->questionnaire()->Properties()->setEnvironment(ownServer);
    publishingPasses = false;
    EXPECT_EQ(click(QStringLiteral("miFPublishToWeb")), (QStringList { "check publishing" }));
    EXPECT_TRUE(w->textChanged());
    EXPECT_EQ(click(QStringLiteral("miFVersions")), (QStringList { "versions" }));
    EXPECT_TRUE(w->CommandHandler(tool("miFVersions")));
}

// A skip rule whose value holds no number is refused, naming the rule, by the check before
// publishing and before previewing: nothing is parsed, published or previewed until it is mended.
TEST_F(DesignerCommands, ARuleValueThatIsNoNumberStopsPublishingWithItsMessage)
{
    QuestionnaireDesigner* w = startShown();
    services().validForPublishing = [](QuestionnaireDesigner& d) { return d.QD_ValidForPublishing(); };
    services().validForPreviewing = [](QuestionnaireDesigner& d) { return d.QD_ValidForPreviewing(); };
    auto rule = std::make_shared<Branch>();
    rule->CheckPoint = QStringLiteral("Q1");
    rule->Destination = QStringLiteral("Q4");
    auto criterion = std::make_shared<BranchCriteria>();
    criterion->Heading = QStringLiteral("Q1");
    criterion->value = QStringLiteral("1.2.3");
    rule->Criteria().Add(criterion);
    w->questionnaire()->Branches()->Add(rule);
    const QString message = QStringLiteral(
        "message These rules compare an answer with a value that is not a number, so they could never be taken. "
        "Please correct them before previewing or publishing:\r\n"
        "\tSkip rule %1 (at question Q1, going to Q4): the value \"1.2.3\" compared with question Q1 is not a "
        "number.\r\n")
                                .arg(w->questionnaire()->Branches()->Count());
    EXPECT_EQ(click(QStringLiteral("miFPublishToWeb")), QStringList { message });
    EXPECT_EQ(click(QStringLiteral("miFPreviewInBrowser")), QStringList { message });

    // Mended, the same rule goes on to the publishing.
    criterion->value = QStringLiteral("2");
    const QStringList mended = click(QStringLiteral("miFPublishToWeb"));
    EXPECT_TRUE(mended.contains(QStringLiteral("publish"))) << mended.join(u'|').toStdString();
}

// The answers the main window relies on: false for an unknown category and for the tools left
// to it, true after an error inside a menu, which is reported under the menu's name.
TEST_F(DesignerCommands, TheAnswersAndErrorsOfTheMenus)
{
    QuestionnaireDesigner* w = startShown();
    CommandBarTool& odd
        = bar().addTool(9003, QStringLiteral("miOdd"), QStringLiteral("Nonsense"), QStringLiteral("Odd"));
    EXPECT_FALSE(w->CommandHandler(odd));
    bar().addTool(9005, QStringLiteral("miTXTOdd"), QStringLiteral("TxTable"), QStringLiteral("Odd"));
    bar().addTool(9006, QStringLiteral("miQTOdd"), QStringLiteral("QDTable"), QStringLiteral("Odd"));
    for (const char* name : { "miFOpen", "miTOptions", "miTXTOdd", "miQTOdd" })
        EXPECT_FALSE(w->CommandHandler(tool(name))) << name;

    struct Case {
        const char* tool;
        int view;
        std::function<void()> failing;
        QString reportedUnder;
    };
    const auto fails = [](QuestionnaireDesigner&) { throw AppError(5, QStringLiteral("Invalid procedure call")); };
    const Case cases[] = {
        { "miFVersions", 0, [&] { services().versionsDialog = fails; }, "frmQstWri_Ex.MenuCommands_File" },
        // No text control in the Web view.
        { "miECopy", 1, nullptr, "frmQstWri_Ex.MenuCommands_Edit" },
        { "miESelectAll", 5, nullptr, "frmQstWri_Ex.MenuCommands_Edit" },
        { "miEFind", 1, nullptr, "frmQstWri_Ex.FindReplace_Dlg" },
        { "miTPublishWithWord", 0, [&] { services().publishWithWord = fails; }, "frmQstWri_Ex.MenuCommands_Tools" },
        { "miQGlossary", 0, [&] { services().glossary = fails; }, "frmQstWri_Ex.MenuCommands_Questionnaire" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        w->views().TabView()->setCurrentIndex(c.view);
        if (c.failing)
            c.failing();
        TestEnv::clearDiagnostics();
        EXPECT_TRUE(w->CommandHandler(tool(c.tool)));
        const QString lines = TestEnv::diagnostics();
        EXPECT_EQ(lines.count(QLatin1Char('\n')), 1) << lines.toStdString();
        EXPECT_TRUE(lines.contains(QLatin1Char('\'') + c.reportedUnder + QLatin1Char('\''))) << lines.toStdString();
    }
}

// Edit: the text operations on the Normal view mark the text changed (Cut, Paste, Paste Special,
// Clear) or not (Undo, Redo, Copy, Select All); Copy and Select All act on the view shown; every
// Edit tool brings all tool states up to date.
TEST_F(DesignerCommands, TheEditToolsActOnTheirView)
{
    QuestionnaireDesigner* w = startShown();
    RichText& tx = w->TXNormal();
    tx.setSelStart(0);
    tx.setSelLength(0);
    tx.setSelText(QStringLiteral("abc"));
    w->views().TabView()->setCurrentIndex(DesignerViewSet::EmailView);
    w->views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);
    ASSERT_FALSE(w->textChanged());
    const QString before = tx.Text();

    // Undo and redo leave the flag to the control's change notification, which marks it.
    tx.setSelStart(0);
    tx.setSelLength(3);
    click(QStringLiteral("miECopy"));
    EXPECT_FALSE(w->textChanged());
    EXPECT_EQ(QApplication::clipboard()->text(), "abc");
    EXPECT_TRUE(tool("miEPaste").enabled()) << "the states follow each Edit tool";
    click(QStringLiteral("miECut"));
    EXPECT_TRUE(w->textChanged());
    EXPECT_EQ(tx.Text(), before.mid(3));
    EXPECT_TRUE(tool("miEUndo").enabled());
    click(QStringLiteral("miEUndo"));
    EXPECT_EQ(tx.Text(), before);
    EXPECT_TRUE(tool("miERedo").enabled());
    click(QStringLiteral("miERedo"));
    EXPECT_EQ(tx.Text(), before.mid(3));
    tx.setSelStart(0);
    tx.setSelLength(0);
    click(QStringLiteral("miEPaste"));
    EXPECT_EQ(tx.Text(), before);
    click(QStringLiteral("miESelectAll"));
    EXPECT_EQ(tx.SelLength(), tx.Text().size());
    click(QStringLiteral("miEClear"));
    EXPECT_TRUE(tx.Text().isEmpty());
    click(QStringLiteral("miEPasteSpecial"));
    EXPECT_EQ(tx.Text(), "abc");

    // Copy and Select All in the Source view act on its text.
    w->views().TabView()->setCurrentIndex(DesignerViewSet::SourceView);
    click(QStringLiteral("miESelectAll"));
    EXPECT_GT(w->views().TXSource().SelLength(), 0);
    EXPECT_EQ(w->views().TXSource().SelLength(), w->views().TXSource().Text().size());
    click(QStringLiteral("miECopy"));
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(QLatin1String("<!DOCTYPE")) && copied.contains(QLatin1String("<title>Rich")))
        << copied.left(300).toStdString();
    EXPECT_EQ(tx.Text(), "abc");

    // The clipboard viewer opens.
    EXPECT_TRUE(click(QStringLiteral("miEShowClipboard")).isEmpty());
    bool viewerShown = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        viewerShown = viewerShown || (qobject_cast<ClipboardViewer*>(top) && top->isVisible());
    EXPECT_TRUE(viewerShown);
}

// The toggles: the ruler, the task pane and the formatting marks follow their tick, and two
// clicks bring back the first state.
TEST_F(DesignerCommands, TheViewTogglesFollowTheirTick)
{
    QuestionnaireDesigner* w = startShown();
    const bool ruler = w->views().rulerShown();
    const bool rulerTick = tool("miVRuler").checked();
    EXPECT_EQ(rulerTick, ruler) << "the tick shows the ruler's state";
    click(QStringLiteral("miVRuler"));
    EXPECT_EQ(w->views().rulerShown(), !ruler);
    EXPECT_EQ(tool("miVRuler").checked(), !rulerTick);
    click(QStringLiteral("miVRuler"));
    EXPECT_EQ(w->views().rulerShown(), ruler);
    EXPECT_EQ(tool("miVRuler").checked(), rulerTick);

    const bool pane = band("tbQstProp").visible();
    click(QStringLiteral("miVTaskPane"));
    EXPECT_EQ(band("tbQstProp").visible(), !pane);
    EXPECT_EQ(tool("miVTaskPane").checked(), !pane);
    click(QStringLiteral("miVTaskPane"));
    EXPECT_EQ(band("tbQstProp").visible(), pane);

    const bool marks = w->TXNormal().FormattingMarks();
    click(QStringLiteral("miVShowAll"));
    EXPECT_EQ(w->TXNormal().FormattingMarks(), !marks);
    EXPECT_EQ(tool("miVShowAll").checked(), !marks);
    click(QStringLiteral("miVShowAll"));
    EXPECT_EQ(w->TXNormal().FormattingMarks(), marks);

    // The zoom dialog's choice shows in the zoom combo at once.
    program->prompts.queueChoice(4);
    EXPECT_EQ(click(QStringLiteral("miVZoom")), (QStringList { "list Zoom" }));
    EXPECT_EQ(w->TXNormal().ZoomFactor(), 75);
    EXPECT_EQ(tool("miVZoomCombo").text(), "75%");
}

} // namespace
