// The presentation window in the main window: slide files opened as presentations of one slide,
// the command bar on activation, the pop-up menus of the slide list and the table, the slide
// list's pictures and scroll tips, the text view's typing and the main window's find in it.
#include "PresentationMainWindow.h"
#include "PresentationsTestSupport.h"
#include "presentations/ChartView.h"
#include "presentations/PresentationActivation.h"
#include "presentations/SlideListLook.h"
#include "presentations/frmPreso.h"

#include "appenv/App_Spelling.h"
#include "appenv/tests/RecordingSpelling.h"
#include "files/FileHeader.h"
#include "host/AppCon.h"
#include "host/GridStore.h"
#include "host/HostPaths.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/tests/CommandBarTestSupport.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "platform/SearchDescription.h"
#include "platform/tests/DialogTestSupport.h"
#include "reports/ChartFile.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationFileSave.h"
#include "reports/PresentationRegistry.h"
#include "reports/PresentationSlides.h"
#include "reports/SlideContent.h"
#include "reports/SlideMarkupSetters.h"
#include "richtext/RichText.h"
#include "richtext/SpellChecker.h"
#include "richtextui/AutoCorrect.h"
#include "richtextui/RichTextView.h"
#include "richtextui/TxEditing.h"
#include "richtextui/tests/ProgramSpelling.h"
#include "testsupport/TestEnvironment.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <gtest/gtest.h>
#include <iostream>

using MainWindowTest::clearDiagnostics;
using MainWindowTest::diagnosticsText;
using MainWindowTest::illegalCaseReports;
using MainWindowTest::StartedProgram;

namespace {

// Drives the presentation window through its own calls, sent events and the main window's command
// bar, then checks the slides, the Modified flag and the recorded prompts. A test completes the
// shared services first, because the window gets them when it is made, and then fills it with
// slides of known kinds. Some tests make the window alone, others let the started program hold it.
// Before a window goes, a test usually clears Modified, so that closing it asks nothing.
class PresentationWindowEvents : public ReportsTest::Fixture {
protected:
    // The base fixture is set up first, then the services get their parts, and the main window's
    // share is handed over last. The services keep the addresses of the fixture's prompter and
    // speller, so a window made from them must be gone before the test ends.
    void SetUp() override
    {
        ReportsTest::Fixture::SetUp();
        services.registry = registry;
        services.charts = std::make_shared<ChartOperations>(operations());
        services.prompter = &prompter;
        services.spelling = &spelling;
        services.opening = OpeningTest::idleOpening();
        PresentationsTest::handMainWindow(services);
    }

    // A closed window is deleted through a deferred-delete event. With no event loop running in a
    // test, Qt delivers such events when asked for by type, so a QPointer to a closed window is
    // checked for null after this call.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A window of three slides (chart, table, text) in the program's main window, whose command
    // bar it runs.
    frmPreso* threeSlidesIn(StartedProgram& program)
    {
        // The pointer is captured by value, so the function stays usable after this method
        // returns, for as long as the program lives. It must be set before Preso_NewWindow, which
        // takes the services.
        CommandBar* bar = &program.window->commandBar();
        services.commandBar = [bar] { return bar; };
        frmPreso* window = Preso_NewWindow(services);
        // With three slides, list row 0 is a chart, row 1 a text slide and row 2 a table. The
        // tests choose slides by these rows: lstTitles_Click(1) shows the text slide, number 2.
        fill(*window, 3);
        return window;
    }

    // A presentation of `count` slides of the kinds in turn (table, chart, text), the first shown.
    static void fill(frmPreso& window, int count)
    {
        // A failed ASSERT here leaves this helper but not the test that called it, so the test
        // goes on with fewer slides. GoogleTest also requires the helper to return void for ASSERT
        // to compile.
        ASSERT_TRUE(Preso_FileNew(window.context()));
        const PresentationContext p = window.context();
        p.state().slide(1).Title = QStringLiteral("Chart 1");
        // Slide 1 comes from the new presentation, so the loop starts at 2. The remainder picks
        // the kind: 2 gives a text slide, 3 a table, 4 a chart, 5 a text slide again. The title
        // carries the slide number, which lets a test recognise a slide after it has moved.
        for (int n = 2; n <= count; ++n) {
            switch (n % 3) {
            case 0:
                ASSERT_TRUE(Preso_InsBlankTblSld(p, QStringLiteral("Table ") + QString::number(n)));
                break;
            case 1:
                ASSERT_TRUE(Preso_InsBlankChtSld(p));
                // The table call takes its title, while the chart and text slides are named
                // afterwards. This relies on the new slide having gone in at position n, the end
                // of the list.
                p.state().slide(n).Title = QStringLiteral("Chart ") + QString::number(n);
                break;
            default:
                ASSERT_TRUE(Preso_InsTxtBlankSlide(p));
                p.state().slide(n).Title = QStringLiteral("Text ") + QString::number(n);
                break;
            }
        }
        // The inserts leave a later slide current, so the first is shown again. Modified is
        // cleared last, after the steps that could set it, so that a test sees just the changes it
        // makes itself.
        Preso_DspSld(p, 1, true, false);
        p.state().Modified = false;
    }

    std::shared_ptr<PresentationRegistry> registry = std::make_shared<PresentationRegistry>();
    // Declared before the services, which hold its address, so it is destroyed after them.
    RecordingSpelling spelling;
    PresentationWindowServices services = PresentationsTest::windowServices();
};

// Four files go through the calls the main window uses for a document kind: create, then openFile.
// Two hold a slide and must give a presentation of one slide, named after the file but with no
// path of its own. The other two must end with one message, no window and no entry in the recent
// files.
TEST_F(PresentationWindowEvents, ASlideFileOpensAsAPresentationOfThatSlide)
{
    const QString folder = TestEnv::freshDir(QStringLiteral("slides"));
    RichText text;
    text.setText(QStringLiteral("Findings\nMost respondents are between 25 and 64."));
    const QString textSlide = folder + QStringLiteral("/findings.sld");
    // A slide file is a header of fixed width followed by the contents. The width is passed
    // explicitly, so exactly that many header bytes are copied, whatever their values.
    TestEnv::writeBytes(textSlide, QByteArray(kFileHeaderTx5.data(), kFileHeaderWidth) + text.toNative());
    const QString chartSlide = folder + QStringLiteral("/ages.cht");
    const ChartModel chart = PresentationsTest::chartOfType(QStringLiteral("Bar"));
    TestEnv::writeBytes(chartSlide, ChartFile_Bytes(chart, ChartFileContent::Chart));
    const QString notes = folder + QStringLiteral("/notes.sld");
    TestEnv::writeBytes(notes, "These are notes, not a slide.\r\n");
    const QString damaged = folder + QStringLiteral("/damaged.cht");
    TestEnv::writeBytes(damaged, QByteArray(kFileHeaderChartFx3.data(), kFileHeaderWidth) + "\x07\x00\x01");

    // For a file that does not open, kind and view are placeholders: the loop moves on to the next
    // case before reading them.
    struct Case {
        QString path;
        bool opens;
        SlideKind kind;
        const char* view; // the control showing the slide
    };
    const Case cases[] = {
        { textSlide, true, SlideKind::Text, "PresoTxControl" },
        { chartSlide, true, SlideKind::Chart, "chtSlide" },
        { notes, false, SlideKind::Table, "" },
        { damaged, false, SlideKind::Table, "" },
    };
    // File > Open and the recent files reach the window through its kind.
    const DocumentWindowKind kind = Preso_WindowKind(services);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        prompter.clear();
        // Cleared for each case, so that the list afterwards holds either exactly this file or
        // nothing.
        RecentFiles_Clear();
        // The guarded pointer turns null when the window is deleted. The raw window pointer taken
        // from it does not, so after a failed open or a close the checks go through made.
        QPointer<QWidget> made = kind.create();
        auto* window = qobject_cast<frmPreso*>(made.data());
        ASSERT_NE(window, nullptr);
        kind.openFile(window, c.path);
        settle();
        if (!c.opens) {
            EXPECT_TRUE(made.isNull()) << "a file that does not open takes its window with it";
            // The failure is told once. The save question must not be among the messages, because
            // a window that never got its slide has nothing to save.
            EXPECT_EQ(prompter.messages().size(), 1);
            for (const PromptMessage& m : prompter.messages())
                EXPECT_NE(m.title, QStringLiteral("Presentation Save")) << m.text.toStdString();
            EXPECT_TRUE(RecentFiles::entries().isEmpty());
            continue;
        }
        ASSERT_FALSE(made.isNull());
        for (const PromptMessage& m : prompter.messages())
            ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
        const PresentationContext p = window->context();
        ASSERT_EQ(p.state().SlideCount, 1);
        EXPECT_EQ(p.state().slide(1).Kind, c.kind);
        EXPECT_EQ(p.state().CurrentSlide, 1);
        EXPECT_TRUE(p.state().DataSource.isEmpty());
        EXPECT_TRUE(p.state().Path.isEmpty()) << "Save asks where to write the presentation";
        EXPECT_FALSE(p.state().Modified);
        EXPECT_EQ(window->windowTitle(), QFileInfo(c.path).fileName());
        EXPECT_EQ(RecentFiles::entries(), QStringList { c.path });
        // isVisibleTo asks whether the control would show if the window did, so the check holds
        // even when the window itself is not on the screen.
        EXPECT_TRUE(window->findChild<QWidget*>(QLatin1String(c.view))->isVisibleTo(window));
        if (c.kind == SlideKind::Text)
            EXPECT_EQ(window->slideViews().text().Text(), text.Text());
        else
            EXPECT_EQ(window->slideViews().chart(), chart);
        // Nothing changed: it closes without a question.
        bool cancel = true;
        // cancel starts as true, the opposite of what is expected, so a false afterwards proves
        // that the unload set it.
        window->Af_Unload(cancel);
        settle();
        EXPECT_FALSE(cancel);
        EXPECT_TRUE(made.isNull());
        EXPECT_TRUE(prompter.messages().isEmpty());
    }
}

// Activation is tried on a bare command bar, without a window, once for each branding. The
// diagnostics are cleared before the first pass and read after the second, so a report from either
// pass fails the test.
TEST(PresentationActivation, TheCommandBarOfAPresentationWindow)
{
    TestEnv::clearDiagnostics();
    for (const bool own : { true, false }) {
        SCOPED_TRACE(own ? "own branding" : "a partner's branding");
        BarWindow w;
        FakeInstallation facts;
        facts.velmora = own;
        // These three start in the state opposite to the expected one. Without that, the checks
        // below could pass although activation had left them alone.
        w.bar->band(QStringLiteral("tbDB")).setVisible(true);
        w.bar->tool(QStringLiteral("miIHyperlink")).setEnabled(true);
        w.bar->tool(QStringLiteral("miTPublishWithWord")).setEnabled(false);
        PresentationWindow_ActivateTools(*w.bar, facts);
        EXPECT_TRUE(w.bar->band(QStringLiteral("tbPreso")).visible());
        EXPECT_EQ(w.bar->band(QStringLiteral("tbPreso")).flags(), 127);
        EXPECT_FALSE(w.bar->band(QStringLiteral("tbDB")).visible());
        EXPECT_FALSE(w.bar->band(QStringLiteral("tbText")).visible());
        for (const char* tool :
            { "miTOfficeLinks", "miTPublishWithWord", "miTPresentWithPowerPoint", "miTAnalyzeWithExcel" })
            EXPECT_TRUE(w.bar->tool(QLatin1String(tool)).enabled()) << tool;
        EXPECT_FALSE(w.bar->tool(QStringLiteral("miIHyperlink")).enabled());
        // The four analysis tools follow the branding: shown when the installation is velmora,
        // hidden when it is not. The other expectations are the same in both passes.
        for (const char* tool : { "miSBannerWizard", "miSCrosstabWizard", "miSRegressionWizard", "miSGapAnalysis" })
            EXPECT_EQ(w.bar->tool(QLatin1String(tool)).visible(), own) << tool;
    }
    EXPECT_EQ(TestEnv::diagnostics(), QString());
}

// Two presentation windows share one main window and its command bar. The test follows the bar as
// the slide changes and as the active window changes, since the tools must describe the active
// window's current slide.
TEST_F(PresentationWindowEvents, InTheMainWindowActivationSetsTheToolsAndThePopUpMenusOpen)
{
    StartedProgram program;
    CommandBar& bar = program.window->commandBar();
    services.commandBar = [&bar] { return &bar; };
    FakeInstallation facts;
    // With velmora false the banner tool has to be hidden further down. The facts are a local
    // object held by address, so they are set before the window is made and must outlive it.
    facts.velmora = false;
    services.installation = &facts;

    auto* window = Preso_NewWindow(services);
    fill(*window, 3);
    // Showing it made it the active child: its toolbar, its menu bar, the tools of its chart slide.
    window->Form_Activate();
    EXPECT_TRUE(window->isActiveDocument());
    EXPECT_TRUE(bar.band(QStringLiteral("tbPreso")).visible());
    EXPECT_FALSE(bar.tool(QStringLiteral("miSBannerWizard")).visible());
    EXPECT_TRUE(bar.tool(QStringLiteral("miECopy")).enabled());
    EXPECT_FALSE(bar.tool(QStringLiteral("miECut")).enabled()) << "a chart slide";
    EXPECT_TRUE(bar.tool(QStringLiteral("mnuPresoChart")).visible());

    // The right button on the slide list and on a table slide's grid: their bands' menus.
    struct Case {
        int row;
        const char* control;
        const char* band;
    };
    const Case cases[] = {
        { 0, "lstTitles", "mnuListTitles" },
        { 2, "ctlDtaGrd", "mnuPresoTable" },
    };
    for (const Case& c : cases) {
        // The row is chosen first because the table's grid belongs to the table slide: row 2 is
        // slide 3, the table.
        window->lstTitles_Click(c.row);
        auto* grid = window->findChild<Grid*>(QLatin1String(c.control));
        ASSERT_NE(grid, nullptr);
        // The press goes to the viewport, the part of a scrolling view that receives the mouse.
        // The call comes back while the menu is still open, which is why the menu can be looked
        // up, checked and closed in the lines after it.
        QTest::mousePress(grid->view()->viewport(), Qt::RightButton, {}, QPoint(10, 5));
        QMenu* menu = bar.band(QLatin1String(c.band)).menu();
        ASSERT_NE(menu, nullptr) << c.band;
        EXPECT_TRUE(menu->isVisible()) << c.band;
        menu->close();
    }

    // Another window activated: the first lets its speller go.
    auto* other = Preso_NewWindow(services);
    // One slide here against three in the first window makes the delete tool tell the two apart:
    // enabled for the first, disabled for this one.
    fill(*other, 1);
    QMdiArea* area = program.window->mdiArea();
    // In an MDI area each document sits inside a QMdiSubWindow, its parent widget. The area
    // activates that frame and not the document, hence the cast.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    EXPECT_TRUE(window->isActiveDocument());
    EXPECT_TRUE(bar.tool(QStringLiteral("miSDeleteSlide")).enabled());
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    EXPECT_TRUE(other->isActiveDocument());
    EXPECT_FALSE(window->isActiveDocument());
    EXPECT_FALSE(bar.tool(QStringLiteral("miSDeleteSlide")).enabled()) << "the other window's single slide";
    for (frmPreso* w : { window, other }) {
        bool cancel = true;
        w->Af_Unload(cancel);
        EXPECT_FALSE(cancel);
    }
    settle();
}

// Modified is set back to false before each kind of change, so that each of them has to raise it
// by its own effect: typing, the Delete key, a replace and an edited table cell.
TEST_F(PresentationWindowEvents, TypingAndReplacingInATextSlideAreSomethingToSave)
{
    StartedProgram program;
    CommandBar& bar = program.window->commandBar();
    frmPreso* window = threeSlidesIn(program);
    window->lstTitles_Click(1);
    auto* view = window->findChild<RichTextView*>(QStringLiteral("PresoTxControl"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(program.window->ActiveTXControl(), view);

    QTest::keyClicks(view, QStringLiteral("Most"));
    EXPECT_TRUE(window->context().state().Modified);
    window->context().state().Modified = false;
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_TRUE(window->context().state().Modified);

    // The main window's find and replace through the window's calls.
    window->context().state().Modified = false;
    // The main window reaches a document through this interface, so the search runs by the same
    // way as its own find and replace.
    IDocumentCalls* calls = IDocumentCalls::of(window);
    ASSERT_NE(calls, nullptr);
    SearchDescription search;
    search.FindString = QStringLiteral("yes");
    search.ReplaceString = QStringLiteral("no");
    window->slideViews().text().setText(QStringLiteral("Most answered yes"));
    // The caret is put at the start with nothing selected, so the search begins before the word.
    // The find comes first, then the replace turns "Most answered yes" into "Most answered no".
    window->slideViews().text().setSelStart(0);
    window->slideViews().text().setSelLength(0);
    // The font combos follow the caret.
    EXPECT_TRUE(window->isActiveDocument());
    EXPECT_EQ(bar.tool(QStringLiteral("cbFont")).text(), window->slideViews().text().FontName());
    EXPECT_EQ(bar.tool(QStringLiteral("cbFontSize")).text(), QString::number(window->slideViews().text().FontSize()));
    EXPECT_GE(calls->Af_Find(search), 0);
    EXPECT_TRUE(calls->Af_Replace(search));
    EXPECT_TRUE(window->slideViews().text().Text().contains(QStringLiteral("Most answered no")));
    EXPECT_TRUE(window->context().state().Modified);

    // A table cell typed into is something to save too.
    window->context().state().Modified = false;
    window->lstTitles_Click(2);
    auto* table = window->findChild<Grid*>(QStringLiteral("ctlDtaGrd"));
    // The grid's signal is raised directly, with no cell editor opened. What is tested is the
    // window's answer to an edit that has just ended.
    emit table->afterEdit(1, 1);
    EXPECT_TRUE(window->context().state().Modified);

    window->context().state().Modified = false;
    bool cancel = true;
    window->Af_Unload(cancel);
    settle();
}

// The edit tools act on the text from the main window, not through keys typed into the view. Those
// that alter the text must still mark the presentation as changed, and copying must not.
TEST_F(PresentationWindowEvents, TheMainWindowsEditToolsInATextSlideAreSomethingToSave)
{
    StartedProgram program;
    CommandBar& bar = program.window->commandBar();
    frmPreso* window = threeSlidesIn(program);
    window->lstTitles_Click(1);
    RichText& text = window->slideViews().text();
    text.setText(QStringLiteral("Most answered yes"));

    // Each tool clicked on the main window's command bar, the text's first word selected.
    struct Case {
        const char* tool;
        bool changes;
        const char* after;
    };
    // The order matters, as each case starts from the text the last one left. Copy changes
    // nothing, cut takes "Most" away, paste puts it back from the clipboard, clear takes it away
    // again and undo restores it.
    const Case cases[] = {
        { "miECopy", false, "Most answered yes" },
        { "miECut", true, " answered yes" },
        { "miEPaste", true, "Most answered yes" },
        { "miEClear", true, " answered yes" },
        { "miEUndo", true, "Most answered yes" },
    };
    for (const Case& c : cases) {
        // Events left by the previous case are handled before the flag is cleared. Handled later,
        // they could set Modified again and be taken for the effect of this tool.
        QCoreApplication::processEvents();
        window->context().state().Modified = false;
        text.setSelStart(0);
        // Paste gets a caret and no selection, because pasting replaces what is selected. With
        // four characters selected, " answered yes" would become "Mostwered yes" and not "Most
        // answered yes".
        text.setSelLength(QLatin1String(c.tool) == QLatin1String("miEPaste") ? 0 : 4);
        program.window->ActiveBar_ToolClick(&bar.tool(QLatin1String(c.tool)));
        QCoreApplication::processEvents();
        EXPECT_EQ(text.Text(), QLatin1String(c.after)) << c.tool;
        EXPECT_EQ(window->context().state().Modified, c.changes) << c.tool;
    }

    // Showing another slide and coming back loads the text again: nothing new to save.
    window->context().state().Modified = false;
    // Loading a slide's text into the view also changes the view's contents. The window must not
    // take that for typing, or merely looking through the slides would bring up the save question.
    window->lstTitles_Click(0);
    window->lstTitles_Click(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->context().state().Modified);

    // Cut, then the close asks.
    text.setSelStart(0);
    text.setSelLength(4);
    program.window->ActiveBar_ToolClick(&bar.tool(QStringLiteral("miECut")));
    QCoreApplication::processEvents();
    // The answer is queued before the unload, because the question is asked and answered inside
    // that call. Cancel has to come back as cancel being true, with the window still usable.
    prompter.queueAnswer(PromptAnswer::Cancel);
    bool cancel = false;
    window->Af_Unload(cancel);
    EXPECT_TRUE(cancel) << "the cut text would be lost";
    // The prompter was not cleared in this test, so one message also means that none of the edit
    // tools asked anything.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Presentation Save"));

    // With the flag cleared the second unload has nothing to ask, and no answer is queued for it.
    window->context().state().Modified = false;
    cancel = true;
    window->Af_Unload(cancel);
    settle();
}

// A tool with a known category but an unknown name must fall through the window's handling to the
// main window, which reports it. The slides, their titles and the Modified flag must come out
// untouched.
TEST_F(PresentationWindowEvents, AToolTheWindowDoesNotKnowIsReportedByTheMainWindow)
{
    StartedProgram program;
    CommandBar& bar = program.window->commandBar();
    frmPreso* window = threeSlidesIn(program);
    window->Form_Activate();
    const auto titles = [&] {
        QStringList out;
        for (int n = 1; n <= window->context().state().SlideCount; ++n)
            out << window->context().state().slide(n).Title;
        return out.join(u',');
    };
    const QString before = titles();
    int id = 990;
    for (const char* category : { "Chart", "Table", "Slide", "ListTitles" }) {
        const QString name = QStringLiteral("miSomethingNew") + QLatin1String(category);
        CommandBarTool& unknown = bar.addTool(id++, name, QLatin1String(category), QStringLiteral("Test"));
        // Cleared for each tool, so that the count of one belongs to this click alone.
        clearDiagnostics();
        // The bar's signal is raised as for a real click, so the call takes the whole way through
        // the main window. For the first category the expected report reads "miSomethingNewChart
        // in Chart".
        emit bar.toolClick(&unknown);
        EXPECT_EQ(illegalCaseReports(name + QLatin1String(" in ") + QLatin1String(category)), 1) << category;
        EXPECT_TRUE(diagnosticsText().contains(QStringLiteral("'Main___s.ActiveBar_ToolClick', 32766,"))) << category;
        EXPECT_EQ(titles(), before) << category;
        EXPECT_FALSE(window->context().state().Modified) << category;
    }
    clearDiagnostics();
    bool cancel = true;
    window->Af_Unload(cancel);
    settle();
}

// Typing into a text slide: the autocorrect list's pairs replace what they name, the words the
// dictionary does not know are marked while the window is the active one, and the slide is
// something to save.
TEST_F(PresentationWindowEvents, TypingInATextSlideIsAutocorrectedAndSpellChecked)
{
    // The window and the spelling component keep using this object, so it is made first and lives
    // to the end of the test. It takes the place of the recording speller set by the fixture.
    const ProgramSpelling checker;
    services.spelling = &checker.component();
    // The pair file is written before AutoCorrect_UpdateGrid, so that the list holds the pair by
    // the time the typing starts.
    TestEnv::writeBytes(AutoCorrect_PairFile(), "teh > the\r\n");
    SetSpellCheck(checker.component());
    AutoCorrect_UpdateGrid();
    StartedProgram program;
    frmPreso* window = threeSlidesIn(program);
    window->Form_Activate();
    window->lstTitles_Click(1);
    auto* view = window->findChild<RichTextView*>(QStringLiteral("PresoTxControl"));
    ASSERT_NE(view, nullptr);
    RichText& text = window->slideViews().text();
    text.setText(QString());
    window->context().state().Modified = false;
    // The words are typed key by key, since both corrections work while typing. "teh" must turn
    // into "the" on the way, and the closing space ends the last word.
    QTest::keyClicks(view, QStringLiteral("teh Zzyzx survey "));
    QCoreApplication::processEvents();
    EXPECT_EQ(text.document()->toPlainText(), QStringLiteral("the Zzyzx survey ")) << "the list's pair";
    EXPECT_TRUE(window->context().state().Modified);

    // The marks need a dictionary on the machine. Without one the test still checks the
    // replacement and the Modified flag, and prints a notice in place of the check of the marks.
    if (spellChecker().hasMainDictionary()) {
        EXPECT_TRUE(spellChecker().checkAsYouType());
        const QString typed = text.document()->toPlainText();
        QStringList marked;
        // The marks are read from the layout's additional formats, which affect the display and
        // are not part of the document's text. The text is a single block, so a range's start is
        // also its place in the whole text: "Zzyzx" is at 4, with length 5.
        for (const QTextLayout::FormatRange& range : text.document()->begin().layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                marked << typed.mid(range.start, range.length);
        EXPECT_EQ(marked, QStringList { QStringLiteral("Zzyzx") });
    } else {
        std::cerr << "Spelling while typing not checked: the shipped dictionary names Debian's en_US hunspell "
                     "dictionary (hunspell-en-us), which is not installed.\n";
    }

    window->context().state().Modified = false;
    bool cancel = true;
    window->Af_Unload(cancel);
    settle();
}

// The slide list keeps the keyboard while the user goes through it: after a change of its
// selection, a key that reaches the text view gives the focus back to the list. A click into the
// text says the user means the text: every word typed after it goes there.
TEST_F(PresentationWindowEvents, TypingAfterAClickIntoTheTextStaysInTheText)
{
    QPointer<frmPreso> window = new frmPreso(services);
    window->resize(900, 560);
    fill(*window, 3);
    window->show();
    window->activateWindow();
    // Keyboard focus means little until the window is active, so the test waits for that before it
    // clicks or types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* list = window->findChild<Grid*>(QStringLiteral("lstTitles"));
    auto* view = window->findChild<RichTextView*>(QStringLiteral("PresoTxControl"));
    ASSERT_TRUE(list && view);
    RichText& text = window->slideViews().text();
    // What the user does, each step followed by the events it leaves.
    const auto clickRow = [&](int row) {
        QTableView* rows = list->view();
        // A real click at the middle of the row, and not a call of lstTitles_Click, because the
        // focus rule depends on the list having been used by the mouse.
        QTest::mouseClick(
            rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(row, 0)).center());
        QCoreApplication::processEvents();
    };
    const auto clickIntoText = [&] {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QCoreApplication::processEvents();
    };
    // Keys go where the keyboard is: the window's focus.
    const auto type = [&](const QString& keys) {
        // The target is looked up for each call, so the keys follow the focus. Had the list taken
        // it back after "one ", then "two" would go to the list and be missing from the text.
        QTest::keyClicks(window->focusWidget(), keys);
        QCoreApplication::processEvents();
    };

    // The text slide chosen in the list, then a click into its text and two words typed.
    clickRow(1);
    ASSERT_EQ(window->context().state().CurrentSlide, 2);
    clickIntoText();
    EXPECT_EQ(window->focusWidget(), view);
    type(QStringLiteral("one "));
    type(QStringLiteral("two"));
    EXPECT_EQ(text.document()->toPlainText(), QStringLiteral("one two"));
    EXPECT_EQ(window->focusWidget(), view);
    EXPECT_EQ(window->context().state().CurrentSlide, 2);

    // Another slide chosen and the text slide again: a key reaching the text view without a click
    // into it gives the focus back to the list.
    clickRow(0);
    clickRow(1);
    ASSERT_EQ(window->context().state().CurrentSlide, 2);
    // The focus is set from code, with no mouse click, which is the case the rule is about: the
    // next key hands the keyboard back to the list.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->focusWidget(), list->view());
    // Once only: a click into the text keeps the keyboard there again.
    clickIntoText();
    type(QStringLiteral("!"));
    EXPECT_EQ(window->focusWidget(), view);
    EXPECT_TRUE(text.document()->toPlainText().contains(u'!')) << text.document()->toPlainText().toStdString();

    window->context().state().Modified = false;
    delete window.data();
}

TEST_F(PresentationWindowEvents, TheSlideListShowsEachSlidesKindAndScrollTips)
{
    QPointer<frmPreso> window = new frmPreso(services);
    window->resize(700, 300);
    // Forty slides are more than a window 300 pixels high can list, which gives the scroll bar
    // something to scroll.
    fill(*window, 40);
    window->show();
    auto* list = window->findChild<Grid*>(QStringLiteral("lstTitles"));
    ASSERT_NE(list, nullptr);

    // The pictures in their order: text, table, chart.
    const SlideKindIcons& icons = window->imageList();
    ASSERT_EQ(icons.images().size(), 3);
    // Equal cache keys mean the same picture, so no pixels need comparing. Kind 2 has the first
    // picture, kind 0 the second and kind 1 the third; kind 4 has none and gives a null picture.
    EXPECT_EQ(icons.forKind(2).cacheKey(), icons.images().at(0).cacheKey());
    EXPECT_EQ(icons.forKind(0).cacheKey(), icons.images().at(1).cacheKey());
    EXPECT_EQ(icons.forKind(1).cacheKey(), icons.images().at(2).cacheKey());
    EXPECT_TRUE(icons.forKind(4).isNull());

    // Each row shows its kind's picture: the chart's red bar only on chart rows.
    QTableView* view = list->view();
    const QImage shown = view->viewport()->grab().toImage();
    const auto redIn = [&](int row) {
        const QRect r = view->visualRect(view->model()->index(row, 0));
        // Only the first 24 pixels of the row are searched, where the picture is drawn, with a
        // tolerance of 10 around the red. The row's rectangle is in viewport coordinates, which is
        // why the viewport was grabbed and not the whole view.
        return PresentationsTest::pixelsNear(shown.copy(r.left(), r.top(), 24, r.height()), QColor(190, 60, 50), 10);
    };
    EXPECT_GT(redIn(0), 0) << "slide 1 is a chart";
    EXPECT_EQ(redIn(1), 0) << "slide 2 is a text slide";
    EXPECT_EQ(redIn(2), 0) << "slide 3 is a table";
    EXPECT_GT(redIn(3), 0) << "slide 4 is a chart";
    PresentationsTest::keepScreenshot(window->grab().toImage(), QStringLiteral("frmPreso-list.png"));

    // Dragging the scroll bar tells the row at the top.
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 10);
    // Marking the slider as held down makes the following change of value count as dragging.
    bar->setSliderDown(true);
    bar->setValue(10);
    // The top row is asked from the view and not taken to be 10, because a scroll value need not
    // be a row number. The tip must show that row's text in column 0.
    const int top = view->rowAt(0);
    ASSERT_GE(top, 1);
    EXPECT_EQ(QToolTip::text(), list->store().text(top, 0));
    bar->setSliderDown(false);
    QToolTip::hideText();
    delete window.data();
}

// The save question answered with Yes leads to Save As, as the presentation has no path yet.
// Turning down the file dialog must stop the close as Cancel would, or the unsaved slides would be
// lost.
TEST_F(PresentationWindowEvents, YesToTheSaveQuestionWithSaveAsCancelledKeepsTheWindow)
{
    QPointer<frmPreso> window = new frmPreso(services);
    fill(*window, 2);
    window->context().state().Modified = true;
    prompter.queueAnswer(PromptAnswer::Yes);
    // Set up before the unload, because the dialog runs its own event loop inside that call and
    // nothing after it would run until the dialog closed.
    DialogTest::whenModal([](QWidget* w) {
        ASSERT_NE(qobject_cast<QFileDialog*>(w), nullptr);
        static_cast<QDialog*>(w)->reject();
    });
    bool cancel = false;
    window->Af_Unload(cancel);
    settle();
    EXPECT_TRUE(cancel);
    ASSERT_FALSE(window.isNull()) << "nothing was saved, so the presentation stays open";
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Presentation Save"));
    window->context().state().Modified = false;
    delete window.data();
}

TEST_F(PresentationWindowEvents, TheWindowsKeys)
{
    QPointer<frmPreso> window = new frmPreso(services);
    window->resize(900, 560);
    fill(*window, 3);
    window->show();
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // The event goes straight to the window, past the focused control. Whether it comes back
        // accepted tells if the window used the key up or left it for others.
        QApplication::sendEvent(window, &event);
        return event.isAccepted();
    };
    const auto titles = [&] {
        QStringList out;
        const PresentationContext p = window->context();
        for (int n = 1; n <= p.state().SlideCount; ++n)
            out << p.state().slide(n).Title;
        return out;
    };

    // Keypad plus and minus move the current slide, never past either end.
    struct Move {
        int16_t slide;
        int key;
        QStringList order;
    };
    // Plus moves a slide towards the front and minus towards the end. Plus on slide 1 and minus on
    // slide 3 therefore change nothing, while minus on slide 1 swaps it with slide 2. The swapped
    // order stays for the checks after the loop.
    const Move moves[] = {
        { 1, Qt::Key_Plus, { "Chart 1", "Text 2", "Table 3" } },
        { 3, Qt::Key_Minus, { "Chart 1", "Text 2", "Table 3" } },
        { 1, Qt::Key_Minus, { "Text 2", "Chart 1", "Table 3" } },
    };
    for (const Move& m : moves) {
        Preso_DspSld(window->context(), m.slide, true, false);
        EXPECT_FALSE(press(m.key, Qt::KeypadModifier)) << "the list sees the key too";
        EXPECT_EQ(titles(), m.order) << m.slide;
    }

    // Ctrl+D, the font dialog, on a text slide only.
    Preso_DspSld(window->context(), 2, true, false);
    // The last move put the chart second and the text slide first, so here slide 2 is the chart
    // and slide 1 the text.
    ASSERT_EQ(window->context().state().slide(2).Kind, SlideKind::Chart);
    EXPECT_FALSE(press(Qt::Key_D, Qt::ControlModifier)) << "a chart slide";
    Preso_DspSld(window->context(), 1, true, false);
    EXPECT_TRUE(press(Qt::Key_D, Qt::ControlModifier)) << "a text slide";

    // F12: Save As.
    bool asked = false;
    DialogTest::whenModal([&](QWidget* w) {
        asked = qobject_cast<QFileDialog*>(w) != nullptr;
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_TRUE(press(Qt::Key_F12, Qt::NoModifier));
    EXPECT_TRUE(asked);

    // Ctrl+W closes the window.
    window->context().state().Modified = false;
    // With Modified cleared the close asks nothing. The window goes by deferred deletion, so the
    // pointer turns null after settle.
    EXPECT_TRUE(press(Qt::Key_W, Qt::ControlModifier));
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(PresentationWindowEvents, AChartDoubleClickEditsATitleOrTheDataByWhereItFalls)
{
    QPointer<frmPreso> window = new frmPreso(services);
    window->resize(900, 560);
    fill(*window, 2);
    window->show();
    // Writes the code of slide 1 before the double-click, so that the new title can be looked for
    // in it. The codes are counted from 1, like the slides.
    Preso_StoreXMLTemplate(window->context(), 1);
    auto* chart = window->findChild<QWidget*>(QStringLiteral("chtSlide"));
    ASSERT_TRUE(chart && chart->isVisible());

    // Near the top: the top title, into the chart and the slide's code.
    prompter.queueInput(QStringLiteral("Respondents by age"));
    // Five pixels below the top edge at half the width falls on the top title. The answer was
    // queued first, as the window asks for the title during this call.
    window->chtSlide_DoubleClick(QPoint(chart->width() / 2, 5));
    ASSERT_EQ(prompter.inputs().size(), 1);
    EXPECT_EQ(prompter.inputs().first().title, QStringLiteral("Set Top Title"));
    EXPECT_EQ(window->slideViews().chart().title(ChartTitle::Top), QStringLiteral("Respondents by age"));
    EXPECT_TRUE(window->context().codes()[1].contains(QStringLiteral("top=\"Respondents by age\"")))
        << window->context().codes()[1].toStdString();

    // The middle: the data sheet.
    bool sheet = false;
    DialogTest::whenModal([&](QWidget* w) {
        sheet = true;
        static_cast<QDialog*>(w)->reject();
    });
    window->chtSlide_DoubleClick(QPoint(chart->width() / 2, chart->height() / 2));
    EXPECT_TRUE(sheet);
    // The prompter's inputs are not cleared, so a count still at one means that the data sheet
    // came without a question for a title.
    EXPECT_EQ(prompter.inputs().size(), 1) << "no title asked for";

    // The mouse's double-click on the drawn chart goes the same way.
    sheet = false;
    DialogTest::whenModal([&](QWidget* w) {
        sheet = true;
        static_cast<QDialog*>(w)->reject();
    });
    // The drawn chart is a scrolling widget inside the view, and the mouse reaches its viewport.
    // This double-click thus tests the way from the inner widget to the handler called directly
    // above.
    auto* drawn = qobject_cast<QAbstractScrollArea*>(static_cast<ChartView*>(chart)->chartWidget());
    ASSERT_NE(drawn, nullptr);
    QTest::mouseDClick(drawn->viewport(), Qt::LeftButton, {}, drawn->viewport()->rect().center());
    EXPECT_TRUE(sheet);
    EXPECT_EQ(prompter.inputs().size(), 1) << "no title asked for";
    window->context().state().Modified = false;
    delete window.data();
}

// Deleting a slide from the menu changes the presentation but not the stored tool states. They are
// worked out anew when a row of the list is clicked.
TEST_F(PresentationWindowEvents, AfterDeleteSlideTheToolsWaitForTheNextListClick)
{
    // The window runs a tool of the installation's command bar.
    QMainWindow main;
    CommandBar bar(&main);
    bar.loadFile(HostPaths::installDataDir() + QStringLiteral("/commandbars.txt"));
    services.commandBar = [&bar] { return &bar; };
    QPointer<frmPreso> window = new frmPreso(services);
    fill(*window, 2);
    window->UpdateMenus();
    const auto deleteEnabled = [&] { return window->toolStates().at(QStringLiteral("miSDeleteSlide")).enabled; };
    EXPECT_EQ(deleteEnabled(), true);
    // The delete asks first, so its Yes is queued before the command runs.
    prompter.queueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(window->runCommand(QStringLiteral("miSDeleteSlide")));
    ASSERT_EQ(window->context().state().SlideCount, 1);
    EXPECT_EQ(deleteEnabled(), true) << "the commands leave the menu state alone";
    window->lstTitles_Click(0);
    // One slide is left and it may not be deleted, so the click turns the tool off: two slides
    // gave true, one gives false.
    EXPECT_EQ(deleteEnabled(), false);
    window->context().state().Modified = false;
    delete window.data();
}

// Only the word "Bold" is made bold, so "plain" shows whether the painter's format was applied.
// The painter belongs to the shared services, which lets the test start it and ask whether it is
// still active.
TEST_F(PresentationWindowEvents, TheFormatPainterAppliesOnTheLeftButtonAndEndsWithEsc)
{
    QPointer<frmPreso> window = new frmPreso(services);
    fill(*window, 2);
    window->lstTitles_Click(1);
    auto* view = window->findChild<RichTextView*>(QStringLiteral("PresoTxControl"));
    ASSERT_NE(view, nullptr);
    RichText& text = window->slideViews().text();
    text.setText(QStringLiteral("Bold plain"));
    const auto select = [&](int start, int length) {
        text.setSelStart(start);
        text.setSelLength(length);
    };
    select(0, 4);
    text.setFontBold(true);

    // The painter's format onto the selection when the left button comes up; that ends it.
    services.formatPainter->copy(text);
    // Five characters from position 5 are the word "plain"; the copied format must land on this
    // selection.
    select(5, 5);
    // The first argument is the mouse button, 2 for the right and 1 for the left. The right one
    // must leave the painter active, so that the left one can still apply the format.
    emit view->mouseReleased(2, 0, 0, 0);
    EXPECT_EQ(text.FontBold(), 0) << "the right button applies nothing";
    EXPECT_TRUE(services.formatPainter->active());
    emit view->mouseReleased(1, 0, 0, 0);
    EXPECT_EQ(text.FontBold(), 1);
    EXPECT_FALSE(services.formatPainter->active());

    // Esc ends it without applying.
    services.formatPainter->copy(text);
    // 27 is the character code of the Esc key.
    int esc = 27;
    emit view->keyTyped(esc);
    EXPECT_FALSE(services.formatPainter->active());
    services.formatPainter->end();
    window->context().state().Modified = false;
    delete window.data();
}

} // namespace
