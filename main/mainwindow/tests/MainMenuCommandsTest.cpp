// The main window's own menu commands: every tool of the File, Edit, View, Insert, Format,
// Tools, Window, Help and Other procedures reaches its target (the windows and dialogs of other
// folders are fakes in the main window's services; the main window's own dialogs are shown and
// closed at once); text commands work on the active window's text control; unknown tools are
// left to the router; empty service entries tell the user and still count as handled.
//
// QUORVEX_SCREENSHOT_DIR names a folder for a picture of the customisation dialog.
#include "mainwindow/MainMenuCommands.h"
#include "MainWindowTestSupport.h"
#include "appenv/HtmlHelp.h"
#include "files/Shell_Execute.h"
#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/CommandBarConfig.h"
#include "mainwindow/CommandBarCustomize.h"
#include "mainwindow/HelpServices.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/NewQuestionnaire.h"
#include "mainwindow/RecentFiles.h"
#include "platform/ClipboardViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>
#include <optional>

using namespace MainWindowTest;

namespace {

// Every service entry a menu command reaches, recording its call.
void scriptTargets(MainWindowServices& s)
{
    s.newQuestionnaire.openInDesigner = [](const QString& file, bool asTemplate) {
        calls() << "designer [" + file + (asTemplate ? "] template" : "] file");
    };
    const auto record = [](const char* what) { return [what] { calls() << QString::fromLatin1(what); }; };
    const auto recordLocal = [](const char* what) {
        return [what](bool local) { calls() << QString::fromLatin1(what) + (local ? " local" : " server"); };
    };
    const auto onControl = [](const char* what) {
        return [what](QWidget* control) { calls() << QString::fromLatin1(what) + u' ' + control->objectName(); };
    };
    s.newInvitation = record("new invitation");
    s.createDatabase = record("create database");
    s.openDatabase = recordLocal("open database");
    s.newPresentation = recordLocal("new presentation");
    s.options = [](int tab) { calls() << QStringLiteral("options %1").arg(tab); };
    s.environmentEditor = [](const QString& name) { calls() << "environments [" + name + "]"; };
    s.panelAdministration = [](int tab) { calls() << QStringLiteral("panel administration %1").arg(tab); };
    s.scannerAdministration = record("scanner administration");
    s.scannerParameters = record("scanner parameters");
    s.mailSetup = record("mail setup");
    s.autoCorrectEdit = record("autocorrect");
    s.aboutBox = record("about");
    s.enterpriseSettings = record("enterprise settings");
    s.showHomePage = record("home page");
    s.findReplaceDialog = [](const QString& proposed) { calls() << "find [" + proposed + "]"; };
    s.showHelpTopic = [](const QString& topic) { calls() << "help " + topic; };
    s.richText.zoom = onControl("zoom");
    s.richText.insertSymbol = onControl("symbol");
    s.richText.insertDateTime = onControl("date and time");
    s.richText.insertFile = onControl("insert file");
    s.richText.insertImage = onControl("picture");
    s.richText.insertPageBreak = onControl("page break");
    s.richText.calculator = onControl("calculator");
    s.richText.spellCheck = onControl("spelling");
    s.richText.thesaurus = onControl("thesaurus");
    s.richText.publishWithWord = onControl("publish with word");
}

// The outside hook a menu command reaches (addresses), recording its calls; put back when the
// object goes.
class FakeTargets {
public:
    FakeTargets()
    {
        mOpener = Shell_SetUrlOpener([](const QUrl& url) {
            calls() << "url " + url.toString();
            return true;
        });
    }
    ~FakeTargets() { Shell_SetUrlOpener(mOpener); }

private:
    ShellUrlOpener mOpener;
};

// The scanner-panel client variant while the object lives.
class ScannerVariant : public InstallationFacts {
public:
    ScannerVariant() { InstallationFacts::install(this); }
    ~ScannerVariant() override { InstallationFacts::install(nullptr); }
    bool isDOZedorid() const override { return true; }
};

// While a command runs: every modal window that comes up is recorded by its class and closed,
// as a user who cancels it at once.
class ModalCanceller {
public:
    ModalCanceller()
    {
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            calls() << QLatin1String("modal ") + QString::fromLatin1(w->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->close();
        });
        mTimer.start();
    }

private:
    QTimer mTimer;
};

// The designer's text "Hello world" with "world" selected.
void selectWorld(QTextEdit* edit)
{
    edit->setPlainText("Hello world");
    QTextCursor c = edit->textCursor();
    c.setPosition(6);
    c.setPosition(11, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

// While the object lives: a How-do-I list of three entries in the user's reserved folder (which
// the program reads before the installation's), and the installation's help shown in this viewer,
// the main window's (`services`), which records the pages it is asked to show.
class HowDoIList : public HelpViewer {
public:
    explicit HowDoIList(MainWindowServices& services)
        : mPath(appData().ReservedDir + "FAQhelp.txt")
        , mHad(QFileInfo::exists(mPath))
        , mBefore(mHad ? TestEnv::readBytes(mPath) : QByteArray())
        , mServices(services)
    {
        mServices.helpViewer = this;
        TestEnv::writeBytes(mPath,
            "^HEADING Insert a table\r\nXX/I/Table\r\n"
            "^HEADING Add a calculated value\r\nXX/I/Calculation\r\n"
            "^HEADING Work with office documents\r\nXX/H/Microsoft Office Compatible\r\n");
        HtmlHelp_Init(QStringLiteral("Help/index.htm"));
    }
    ~HowDoIList() override
    {
        mServices.helpViewer = nullptr;
        HtmlHelp_Reset();
        if (mHad)
            TestEnv::writeBytes(mPath, mBefore);
        else
            QFile::remove(mPath);
    }
    HowDoIList(const HowDoIList&) = delete;
    HowDoIList& operator=(const HowDoIList&) = delete;

    void showPage(const QString& path) override { calls() << "help page " + QFileInfo(path).fileName(); }
    void showSearch() override { calls() << "help search"; }
    void showUsingHelp() override { calls() << "help using help"; }
    QString activeFormCaption() const override { return "Main"; }

private:
    QString mPath;
    bool mHad;
    QByteArray mBefore;
    MainWindowServices& mServices;
};

enum class Open { Nothing, HomePage, Designer, DesignerAndData };

// What is open around the command, and what became of it afterwards.
struct Scene {
    explicit Scene(Open open)
    {
        scriptTargets(*program.mainServices);
        if (open == Open::HomePage)
            program.window->addDocumentWindow(new QWidget)->widget()->setObjectName("Home");
        if (open == Open::DesignerAndData)
            program.add("R", DocumentKind::ResponseData);
        if (open == Open::Designer || open == Open::DesignerAndData) {
            designer = program.add("D", DocumentKind::Questionnaire);
            mHadDesigner = true;
            designer->onUnload = FakeDocument::Unload::Cancel; // the exit's save question cancelled
            selectWorld(designer->text);
        }
    }

    // The windows, pop-ups and text after the command, as lines to compare.
    QStringList afterwards()
    {
        QStringList seen;
        CommandBar& bar = program.window->commandBar();
        for (const char* band : { "mnuOpenDB", "mnuOpenPreso", "popHowDoI" }) {
            QMenu* menu = bar.band(band).menu();
            if (menu->isVisible()) {
                seen << QLatin1String("pop-up ") + band;
                menu->hide();
            }
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<ClipboardViewer*>(w) && w->isVisible()) {
                seen << "clipboard viewer";
                w->hide();
            }
        }
        if (program.endedWith >= 0)
            seen << QStringLiteral("ended %1").arg(program.endedWith);
        if (QWidget* active = program.window->activeChildWindow())
            seen << "active " + active->objectName();
        if (mHadDesigner && !designer)
            seen << "closed D";
        if (designer) {
            const QTextCursor c = designer->text->textCursor();
            seen << "text " + designer->text->toPlainText() + " [" + c.selectedText() + "]";
        }
        return seen;
    }

    StartedProgram program;
    QPointer<FakeDocument> designer;

private:
    bool mHadDesigner = false;
};

// Clicks the tool (the one of the id among tools of one name) with the targets faked; what the
// targets were asked, the modal windows shown, the messages and the lists offered, then what the
// scene shows.
QStringList click(Scene& scene, const QString& toolName, int id = 0)
{
    CommandBar& bar = scene.program.window->commandBar();
    CommandBarTool* tool = id ? bar.findTool(toolName, id) : &bar.tool(toolName);
    if (!tool) {
        ADD_FAILURE() << "no tool " << toolName.toStdString() << " " << id;
        return {};
    }
    calls().clear();
    scene.program.prompts.clear();
    {
        ModalCanceller canceller;
        emit bar.toolClick(tool);
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The offers to the active window (the tool, the menu opening) are the router's part.
    QStringList seen = calls().filter(QRegularExpression("^(?!. (command|band))"));
    // The support page is written to a temporary file of its own name.
    for (QString& line : seen) {
        if (line.startsWith("url file://") && line.endsWith(".htm"))
            line = "url <support page>";
    }
    for (const PromptMessage& m : scene.program.prompts.messages())
        seen << "message " + m.text;
    for (const PromptList& l : scene.program.prompts.lists())
        seen << "list " + l.title;
    return seen + scene.afterwards();
}

// The diagnostics lines' procedures and numbers ("Main___s.EditMenuCommands 91"), without the
// trace lines.
QStringList reports()
{
    QStringList found;
    for (const QString& line : diagnosticsText().split("\r\n", Qt::SkipEmptyParts)) {
        const QString number = line.section(", ", 2, 2);
        if (number != "9999")
            found << line.section('\'', 1, 1) + u' ' + number;
    }
    return found;
}

TEST(MainMenuCommands, EveryToolReachesItsTarget)
{
    FakeTargets targets;
    registerFakeKind(DocumentKind::ResponseData);
    const QString folder = TestEnv::root() + "/docs";
    const QString third = makeFile(folder, "third.mdb");
    RecentFiles_Add(third);
    RecentFiles_Add(makeFile(folder, "second.mdb"));
    RecentFiles_Add(makeFile(folder, "first.mdb"));

    const QString text = "text Hello world [world]";
    const QString untouched = "active D";
    const struct {
        const char* tool;
        Open open;
        QStringList seen;
        bool scanner = false;
        int id = 0; // a tool made at run time, one of several of its name
    } cases[] = {
        // File
        { "miFNewQuestionnaire", Open::Nothing, { "modal frmNewQuestionnaire" } },
        { "miFNewSurveyInvitation", Open::Nothing, { "new invitation" } },
        { "miFNewDatabase", Open::Nothing, { "create database" } },
        { "miFNewPersonalPresentation", Open::Nothing, { "new presentation local" } },
        { "miFNewEnterprisePresentation", Open::Nothing, { "new presentation server" } },
        { "miFNewShortcut", Open::Nothing, { "designer [] file" } },
        { "miFOpen", Open::Nothing, { "modal QFileDialog" } },
        { "miFClose", Open::Designer, { "closed D" } },
        { "miFRecentFile3", Open::Nothing, { "open " + third, "active Opened3" } },
        { "miFPageSetup", Open::Nothing, { "modal QPageSetupDialog" } },
        { "miFExit", Open::Nothing, { "ended 0" } },
        { "miFExit", Open::Designer, { "D unload", untouched, text } }, // the program runs on
        // Edit: the text commands are checked in a test of their own
        { "miEClear", Open::Designer, { untouched, "text Hello  []" } },
        { "miESelectAll", Open::Designer, { untouched, "text Hello world [Hello world]" } },
        { "miEFind", Open::Designer, { "find [world]", untouched, text } },
        { "miEReplace", Open::Nothing, { "find []" } },
        { "miEShowClipboard", Open::Nothing, { "clipboard viewer" } },
        // View
        { "miVToolbars", Open::Nothing, { "modal CommandBarCustomize" } },
        { "miVZoom", Open::Designer, { "zoom TXNormal", untouched, text } },
        // Insert
        { "miIBullet", Open::Designer, { untouched, QString::fromUtf8("text Hello \u2022 world []") } },
        { "miISymbol", Open::Designer, { "symbol TXNormal", untouched, text } },
        { "miIDateAndTime", Open::Designer, { "date and time TXNormal", untouched, text } },
        { "miICalculation", Open::Designer, { "calculator TXNormal", untouched, text } },
        { "miIFile", Open::Designer, { "insert file TXNormal", untouched, text } },
        { "miIPicture", Open::Designer, { "picture TXNormal", untouched, text } },
        { "miIPageBreak", Open::Designer, { "page break TXNormal", untouched, text } },
        // Format
        { "miOFont", Open::Designer, { "modal QFontDialog", untouched, text } },
        { "miOChangeCase", Open::Designer, { "list Change Case", untouched, "text Hello WORLD [WORLD]" } },
        { "miOResetFont", Open::Designer, { untouched, text } },
        // Tools
        { "miTSpelling", Open::Designer, { "spelling TXNormal", untouched, text } },
        { "miTThesaurus", Open::Designer, { "thesaurus TXNormal", untouched, text } },
        { "miTAutoCorrect", Open::Nothing, { "autocorrect" } },
        { "miTPublishWithWord", Open::Designer, { "publish with word TXNormal", untouched, text } },
        { "miTOptions", Open::Nothing, { "options 0" } },
        { "miTConfigWebEnvironments", Open::Nothing, { "environments []" } },
        { "miTPanelAdministration", Open::Nothing, { "panel administration 0" } },
        { "miTPanelAdministration", Open::Nothing, { "scanner administration" }, true },
        { "miTDatabaseAdministration", Open::Nothing, { "panel administration 2" } },
        { "miTDatabaseAdministration", Open::Nothing, { "scanner administration" }, true },
        { "miTCustomize", Open::Nothing, { "modal CommandBarCustomize" } },
        { "miTMailSetup", Open::Nothing, { "mail setup" } },
        { "miTACConfigParams", Open::Nothing, {} },
        { "miTACConfigParams", Open::Nothing, { "scanner parameters" }, true },
        // Window
        { "miWArrangeWindows", Open::Designer, { "list Arrange Windows", untouched, text } },
        { "miWWindowList", Open::Nothing, { "message No window is open." } },
        // Help
        { "miHVelmoraQuorvexTopics", Open::Nothing, { "help XX/H/Topics" } },
        { "miHHowDoIDrop", Open::Nothing, { "pop-up popHowDoI" } },
        { "miHAnswerSearch", Open::Nothing, { "help Answer Search" } },
        { "miHHowDoI?", Open::Nothing, { "help XX/I/Table", "list How Do I...?" } },
        { "miHAskTechnicalSupport", Open::Nothing, { "url <support page>" } },
        { "miHMicrosoftOfficeCompatible", Open::Nothing, { "help XX/H/Microsoft Office Compatible" } },
        { "miHEnterpriseFiles", Open::Nothing, { "enterprise settings" } },
        { "miHAboutVelmoraQuorvex", Open::Nothing, { "about" } },
        { "miHFeedback", Open::Nothing, { "url " + QString(kDefaultFeedbackAddress) } },
        // Other
        { "miOHome", Open::Nothing, { "home page" } },
        { "miOQuestionnaire", Open::HomePage, { "modal frmNewQuestionnaire", "active Home" } },
        { "miOQuestionnaire", Open::DesignerAndData, { untouched, text } },
        { "miOPInvite", Open::Nothing, { "new invitation" } },
        { "miOResults", Open::Designer, { "pop-up mnuOpenDB", untouched, text } },
        { "miOResults", Open::DesignerAndData, { "active R", text } },
        { "miODPersonal", Open::Nothing, { "open database local" } },
        { "miODEnterprise", Open::Nothing, { "open database server" } },
        { "miOPresentation", Open::Nothing, { "pop-up mnuOpenPreso" } },
        { "miOPPersonal", Open::Nothing, { "new presentation local" } },
        { "miOPEnterprise", Open::Nothing, { "new presentation server" } },
        { "miOSpringWidth", Open::Nothing, {} },
        { "StatusLabel", Open::Nothing, {} },
        // The second entry of the How-do-I pop-up, made from the reserved list at start-up: the
        // page of its topic ("XX/I/Calculation").
        { kHowDoITool, Open::Nothing, { "help page calculator.htm" }, false, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + (c.scanner ? " (scanner)" : ""));
        Scene scene(c.open);
        std::unique_ptr<ScannerVariant> scanner;
        if (c.scanner)
            scanner = std::make_unique<ScannerVariant>();
        std::optional<HowDoIList> howDoI;
        if (c.id) {
            howDoI.emplace(*scene.program.mainServices);
            HowDo_ShowTB(&*howDoI, scene.program.window->commandBar(), appData().ReservedFile("FAQhelp.txt"), 0);
        }
        clearDiagnostics();
        QStringList seen = click(scene, QString::fromLatin1(c.tool), c.id);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(reports(), QStringList()) << c.tool;
    }
}

} // namespace

namespace {

// Clipboard contents of the test: bold "there" as rich text with its plain form.
QMimeData* boldThere()
{
    auto* data = new QMimeData;
    data->setHtml("<b>there</b>");
    data->setText("there");
    return data;
}

bool boldAt(QTextEdit* edit, int position)
{
    QTextCursor c(edit->document());
    c.setPosition(position + 1);
    return c.charFormat().fontWeight() == QFont::Bold;
}

} // namespace

TEST(MainMenuCommands, TextCommandsWorkOnTheActiveTextControl)
{
    enum class Before { Selected, Typed, TypedAndUndone, ReadOnly };
    const struct {
        const char* tool;
        Before before;
        bool clipboard; // holds bold "there"; else empty
        const char* text;
        const char* selected;
        const char* clipboardAfter;
        bool insertedBold = false; // the character at 6 afterwards
    } cases[] = {
        { "miEUndo", Before::Typed, false, "Hello world", "", "" },
        { "miERedo", Before::TypedAndUndone, false, "Hello world!", "", "" },
        { "miECut", Before::Selected, false, "Hello ", "", "world" },
        { "miECopy", Before::Selected, false, "Hello world", "world", "world" },
        { "miEPaste", Before::Selected, true, "Hello there", "", "there", true },
        // Paste Special takes the clipboard's text once, without its formatting.
        { "miEPasteSpecial", Before::Selected, true, "Hello there", "", "there", false },
        // A control that cannot paste, or nothing to paste: nothing is inserted.
        { "miEPasteSpecial", Before::ReadOnly, true, "Hello world", "world", "there" },
        { "miEPasteSpecial", Before::Selected, false, "Hello world", "world", "" },
        { "miEClear", Before::Selected, false, "Hello ", "", "" },
        { "miESelectAll", Before::Typed, false, "Hello world!", "Hello world!", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + std::to_string(int(c.before)));
        StartedProgram program;
        FakeDocument* designer = program.add("D", DocumentKind::Questionnaire);
        QTextEdit* edit = designer->text;
        selectWorld(edit);
        if (c.before == Before::Typed || c.before == Before::TypedAndUndone) {
            QTextCursor end = edit->textCursor();
            end.movePosition(QTextCursor::End);
            end.insertText("!");
            edit->setTextCursor(end);
            if (c.before == Before::TypedAndUndone)
                edit->undo();
        }
        edit->setReadOnly(c.before == Before::ReadOnly);
        QGuiApplication::clipboard()->clear();
        if (c.clipboard)
            QGuiApplication::clipboard()->setMimeData(boldThere());
        clearDiagnostics();

        emit program.window->commandBar().toolClick(&program.window->commandBar().tool(c.tool));

        EXPECT_EQ(edit->toPlainText(), c.text);
        EXPECT_EQ(edit->textCursor().selectedText(), c.selected);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboardAfter);
        if (QString(c.text) == "Hello there") {
            EXPECT_EQ(boldAt(edit, 6), c.insertedBold);
        }
        EXPECT_EQ(reports(), QStringList());
    }
    QGuiApplication::clipboard()->clear();
}

TEST(MainMenuCommands, PlainFormatClearsTheSelectionAndTheFormatTools)
{
    for (const bool toolsChecked : { true, false }) {
        SCOPED_TRACE(toolsChecked ? "format tools checked" : "format tools clear");
        StartedProgram program;
        CommandBar& bar = program.window->commandBar();
        QTextEdit* edit = program.add("D", DocumentKind::Questionnaire)->text;
        selectWorld(edit);
        QTextCharFormat all;
        all.setFontWeight(QFont::Bold);
        all.setFontItalic(true);
        all.setFontUnderline(true);
        all.setFontStrikeOut(true);
        edit->mergeCurrentCharFormat(all);
        const char* const formatTools[] = { "miOBold", "miOItalic", "miOUnderline" };
        for (const char* t : formatTools)
            bar.tool(t).setChecked(toolsChecked);
        bar.tool("miOResetFont").setChecked(!toolsChecked);

        emit bar.toolClick(&bar.tool("miOResetFont"));

        EXPECT_TRUE(bar.tool("miOResetFont").checked());
        for (const char* t : formatTools)
            EXPECT_FALSE(bar.tool(t).checked()) << t;
        for (int at = 6; at < 11; ++at) {
            QTextCursor c(edit->document());
            c.setPosition(at + 1);
            const QTextCharFormat f = c.charFormat();
            EXPECT_NE(f.fontWeight(), QFont::Bold) << at;
            EXPECT_FALSE(f.fontItalic() || f.fontUnderline() || f.fontStrikeOut()) << at;
        }
        EXPECT_EQ(edit->toPlainText(), "Hello world");
        EXPECT_EQ(edit->textCursor().selectedText(), "world");
    }
}

TEST(MainMenuCommands, UnknownToolsAreLeftToTheRouterAndFailedCommandsAreReported)
{
    FakeTargets targets;
    StartedProgram program;
    scriptTargets(*program.mainServices);
    frmMain& main = *program.window;
    CommandBar& bar = main.commandBar();
    MainMenuCommands commands(main);

    // A name a procedure does not know gives false, in every category.
    int id = 990;
    for (const char* category : { "File", "Edit", "View", "Insert", "Format", "Tools", "Window", "Help", "Other" }) {
        CommandBarTool& unknown = bar.addTool(id++, QStringLiteral("miNoSuch%1").arg(category), category, "x");
        EXPECT_FALSE((commands.*MainMenuCommands::procedureFor(category))(unknown)) << category;
    }
    // Names that only look like known ones.
    for (const char* name : { "miFRecentFile0", "miFRecentFile10", "miFRecentFileX" }) {
        CommandBarTool& like = bar.addTool(id++, name, "File", "x");
        EXPECT_FALSE(commands.FileMenuCommands(like)) << name;
    }

    // A text command with only the home page open fails under its procedure's name, once, and
    // still counts as handled; the user is asked nothing and the rich-text target is not called.
    program.window->addDocumentWindow(new QWidget);
    const struct {
        const char* tool;
        const char* procedure;
    } cases[] = {
        { "miEUndo", "Edit" },
        { "miEPasteSpecial", "Edit" },
        { "miVZoom", "View" },
        { "miIBullet", "Insert" },
        { "miIPicture", "Insert" },
        { "miOFont", "Format" },
        { "miOChangeCase", "Format" },
        { "miOResetFont", "Format" },
        { "miTSpelling", "Tools" },
        { "miTPublishWithWord", "Tools" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        calls().clear();
        Debug_ResetRun(); // the channel drops a long run of one error number
        clearDiagnostics();
        CommandBarTool& tool = bar.tool(c.tool);
        EXPECT_TRUE((commands.*MainMenuCommands::procedureFor(tool.category()))(tool));
        EXPECT_EQ(reports(), QStringList { QLatin1String("Main___s.") + c.procedure + "MenuCommands 91" });
        EXPECT_EQ(calls(), QStringList());
        EXPECT_TRUE(program.prompts.messages().isEmpty());
    }

    // A text control that is no text editor cannot take the editor's operations.
    auto* other = new QWidget;
    DocumentWindows::setKind(other, DocumentKind::Questionnaire);
    (new QLabel("Hello", other))->setObjectName("TXNormal");
    program.window->addDocumentWindow(other);
    clearDiagnostics();
    EXPECT_TRUE(commands.EditMenuCommands(bar.tool("miECopy")));
    EXPECT_EQ(reports(), QStringList { "Main___s.EditMenuCommands 438" });

    // Close with no document window open.
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        delete sub;
    clearDiagnostics();
    EXPECT_TRUE(commands.FileMenuCommands(bar.tool("miFClose")));
    EXPECT_EQ(reports(), QStringList { "Main___s.FileMenuCommands 91" });
}

TEST(MainMenuCommands, TheCustomisationDialogShowsAndHidesToolbars)
{
    for (const bool ok : { false, true }) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        StartedProgram program;
        CommandBar& bar = program.window->commandBar();
        const QString changes = CommandBarConfig(bar, InstallationFacts::current(), nullptr).layoutChangesFile();
        QFile::remove(changes);
        ASSERT_TRUE(bar.band("tbStandard").visible());
        QStringList listed;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<CommandBarCustomize*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), "Customize");
            for (int row = 0; row < d->lstToolbars()->count(); ++row) {
                QListWidgetItem* item = d->lstToolbars()->item(row);
                listed << item->text() + (item->checkState() == Qt::Checked ? " shown" : "");
                if (item->text() == "Standard")
                    item->setCheckState(Qt::Unchecked);
                if (item->text() == "Text Editing Toolbar")
                    item->setCheckState(Qt::Checked);
            }
            if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty() && ok)
                d->grab().save(out + "/CommandBarCustomize.png");
            (ok ? d->cmdOK() : d->cmdCancel())->click();
        });
        emit bar.toolClick(&bar.tool(ok ? "miTCustomize" : "miVToolbars"));

        // Every toolbar of the layout, in its order, ticked as it shows.
        QStringList expected;
        for (const CommandBarBand* band : bar.bands()) {
            if (band->kind() == CommandBarBandKind::Toolbar)
                expected << QString(band->caption()).remove('&');
        }
        ASSERT_EQ(listed.size(), expected.size());
        for (int i = 0; i < listed.size(); ++i)
            EXPECT_TRUE(listed[i].startsWith(expected[i])) << listed[i].toStdString();
        EXPECT_TRUE(listed.contains("Standard shown"));
        EXPECT_FALSE(listed.contains("Text Editing Toolbar shown"));

        // OK applies the ticks and saves the layout at once; Cancel changes nothing.
        EXPECT_EQ(bar.band("tbStandard").visible(), !ok);
        EXPECT_EQ(bar.band("tbText").visible(), ok);
        EXPECT_EQ(QFileInfo::exists(changes), ok);
        EXPECT_EQ(reports(), QStringList());
    }
}
