// The presentation window's answers to the command bar's tools: which tools it takes on which kind
// of slide and what they do to the presentation, the table slide's column commands over
// selections both ways, the slide commands with the list's mark, and Send To through the mail
// library's send dialog.
#include "PresentationWindowFixture.h"

#include "host/CoreCollection.h"
#include "host/GridStore.h"
#include "host/VlmMailApi.h"
#include "host/gui/Grid.h"
#include "presentations/PowerPointOutput.h"
#include "presentations/PresentationDocuments.h"
#include "reports/SlideMarkupSetters.h"
#include "richtext/RichText.h"
#include "richtextui/TxEditing.h"
#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Clicks command bar tools on a presentation window with one chart, one table and one text slide,
// then reads the window, clipboard, prompter or diagnostics as text and compares it with what is
// expected. Most tests are tables of cases: a shared runner builds a fresh window, shows the
// wanted slide, prepares it, sends the tool and reads the result. The handler's return value
// matters as much as the effect, since false leaves the tool to the main window. Rows of the slide
// list count from 0 and slides from 1, so the text slide in row 2 is current slide 3. Diagnostics
// and prompter records pile up, so cases that count them clear them first.
enum Row { ChartRow = 0, TableRow = 1, TextRow = 2 };

// The slides' titles and the current slide, as "title|title|title @current".
QString slidesOf(frmPreso& window)
{
    // Reads the presentation's state and not the list on screen, so a title shown wrongly in the
    // list is not noticed here. An untitled slide leaves an empty place, as in "A||B @2".
    const PresentationContext p = window.context();
    QStringList titles;
    for (int i = 1; i <= p.state().SlideCount; ++i)
        titles << p.state().slide(i).Title;
    return titles.join(u'|') + QStringLiteral(" @") + QString::number(p.state().CurrentSlide);
}

QString cellOf(frmPreso& window, int row, int col)
{
    // Reads the table behind the slide and not the grid on screen, so a change made in the grid
    // must have reached the slide to be seen.
    return window.slideViews().table().text(row, col);
}

Grid& gridOf(frmPreso& window)
{
    // Looked up by object name and used without a check: if the grid is renamed, the tests stop
    // here.
    return *window.findChild<Grid*>(QStringLiteral("ctlDtaGrd"));
}

// The reports of a tool or slide kind that did not apply.
int illegalReports(const QString& value)
{
    // Counts the reports since the diagnostics were last cleared. The value is matched together
    // with its parentheses, so "1" is not found in a report about "12".
    return int(TestEnv::diagnostics().count(
        QLatin1String("Unknown switch in Select Case statement (") + value + QLatin1String(")")));
}

class PresentationCommands : public PresentationWindow {
protected:
    // The tool clicked on a window of three slides with the row's slide shown; what happened is
    // read by `seen` afterwards.
    struct Case {
        const char* tool;
        int row;
        // What CommandHandler must return: true when the window dealt with the tool, false when it
        // passes it on.
        bool handled;
        // Called while the window is still open, right after the tool.
        std::function<QString(frmPreso&)> seen;
        QString expected;
        // Runs after the slide is shown and before the tool is sent, to select cells, queue
        // answers or set a tool's check. May be left out.
        std::function<void(frmPreso&)> before = {};
    };

    void run(const Case& c)
    {
        SCOPED_TRACE(std::string(c.tool) + " on row " + std::to_string(c.row));
        // QPointer turns null if the window is destroyed on the way, and deleting null does
        // nothing.
        QPointer<frmPreso> window = threeSlides();
        window->show();
        // Makes the slide current, so a tool acts on slide row + 1. Anything that "before" selects
        // comes after this and is not disturbed by the change of slide.
        window->lstTitles_Click(c.row);
        if (c.before)
            c.before(*window);
        EXPECT_EQ(window->CommandHandler(tool(c.tool)), c.handled);
        EXPECT_EQ(c.seen(*window), c.expected);
        window->context().state().Modified = false;
        delete window.data();
    }
};

// The titles that threeSlides starts with, in row order. A case adds " @" and the current slide;
// kSlides + " @3" thus means that nothing changed while the text slide was shown.
const QString kSlides = QStringLiteral("Respondents by age|Age groups|Summary");

TEST_F(PresentationCommands, EditToolsByKindOfSlide)
{
    const auto slides = [](frmPreso& w) { return slidesOf(w); };
    // Counts the messages with this text, so that a tool which silently does nothing ("0") can be
    // told from one that says so ("1").
    const auto notImplemented = [this](frmPreso&) {
        int told = 0;
        for (const PromptMessage& m : prompter.messages())
            told += m.text == QLatin1String("That feature is not yet implemented.");
        return QString::number(told);
    };
    const auto clipboardText = [](frmPreso&) { return QApplication::clipboard()->text(); };
    // Builds a reader for one tool's name. The tool is taken by the window, so handled is true,
    // yet it must leave exactly one diagnostic report.
    const auto illegal = [](const char* value) {
        return [value](frmPreso&) { return QString::number(illegalReports(QLatin1String(value))); };
    };
    // The numbers are row and column of the one corner, then row and column of the other.
    const auto selectCell
        = [](int r1, int c1, int r2, int c2) { return [=](frmPreso& w) { gridOf(w).select(r1, c1, r2, c2); }; };
    // The cut removes slide 1, the others move up, and the slide that followed becomes the current
    // one.
    const QString chartAfterCut = QStringLiteral("Age groups|Summary @1");
    // For the chart, Paste first copies the slide, so the copy lands behind the original and
    // becomes slide 2. For the table, cutting cell 2,2 empties that cell and leaves its neighbour
    // "25-39" alone, and copying two cells gives their texts with a tab between them.
    const Case cases[] = {
        // A text slide leaves them to the main window, which edits the text view.
        { "miEUndo", TextRow, false, slides, kSlides + " @3" },
        { "miECut", TextRow, false, slides, kSlides + " @3" },
        { "miECopy", TextRow, false, slides, kSlides + " @3" },
        { "miEPaste", TextRow, false, slides, kSlides + " @3" },
        { "miESelectAll", TextRow, false, slides, kSlides + " @3" },
        { "miEClear", TextRow, false, slides, kSlides + " @3" },
        { "miEPasteSpecial", TextRow, false, slides, kSlides + " @3" },
        // A chart slide: Undo does nothing, the slide goes to the clipboard and comes back.
        { "miEUndo", ChartRow, true, notImplemented, "0" },
        { "miECut", ChartRow, true, slides, chartAfterCut },
        { "miECopy", ChartRow, true,
            [](frmPreso&) { return QString::number(QApplication::clipboard()->mimeData()->hasImage()); }, "1" },
        { "miEPaste", ChartRow, true, slides,
            QStringLiteral("Respondents by age|Respondents by age|Age groups|Summary @2"),
            [this](frmPreso& w) { EXPECT_TRUE(w.CommandHandler(tool("miECopy"))); } },
        { "miESelectAll", ChartRow, true, illegal("miESelectAll"), "1" },
        { "miEClear", ChartRow, true, illegal("miEClear"), "1" },
        { "miEPasteSpecial", ChartRow, true, illegal("miEPasteSpecial"), "1" },
        // A table slide: the grid's cells.
        { "miEUndo", TableRow, true, notImplemented, "1" },
        { "miECut", TableRow, true, [](frmPreso& w) { return cellOf(w, 2, 1) + u'/' + cellOf(w, 2, 2); }, "25-39/",
            selectCell(2, 2, 2, 2) },
        { "miECopy", TableRow, true, clipboardText, "25-39\t52", selectCell(2, 1, 2, 2) },
        { "miEPaste", TableRow, true, [](frmPreso& w) { return cellOf(w, 1, 2); }, "61",
            [](frmPreso& w) {
                // Sets the clipboard itself, because an earlier case has left copied cells there.
                QApplication::clipboard()->setText(QStringLiteral("61"));
                gridOf(w).select(1, 2, 1, 2);
            } },
        { "miESelectAll", TableRow, true,
            [](frmPreso& w) {
                // Select All is expected to give 0,0-3,2: row 0 and column 0 belong to the
                // selection as well as the cells after them.
                const GridRect r = gridOf(w).selection();
                return QStringLiteral("%1,%2-%3,%4").arg(r.row1).arg(r.col1).arg(r.row2).arg(r.col2);
            },
            "0,0-3,2" },
        { "miEClear", TableRow, true, illegal("miEClear"), "1" },
        { "miEPasteSpecial", TableRow, true, illegal("miEPasteSpecial"), "1" },
        // Redo, Find and Replace are the main window's on every slide.
        { "miERedo", ChartRow, false, slides, kSlides + " @1" },
        { "miEFind", TableRow, false, slides, kSlides + " @2" },
    };
    for (const Case& c : cases) {
        // The expected counts are for one case alone. Without clearing, the reports and messages
        // of earlier cases would be added to them.
        TestEnv::clearDiagnostics();
        prompter.clear();
        run(c);
    }
}

TEST_F(PresentationCommands, FormatToolsOnTheTextSlideAndPassedOnForATable)
{
    // The whole text selected, at 3 points.
    const auto selected = [](int size) {
        // Selects from the start to the full length first, because the font size is set on the
        // selection and the tool then works on that same selection.
        return [size](frmPreso& w) {
            RichText& tx = w.slideViews().text();
            tx.setSelStart(0);
            tx.setSelLength(int(tx.Text().size()));
            tx.setFontSize(size);
        };
    };
    const auto size = [](frmPreso& w) { return QString::number(w.slideViews().text().FontSize()); };
    const auto bold = [](frmPreso& w) { return QString::number(w.slideViews().text().FontBold()); };
    // Gives the alignment as its number; the cases below expect 0 for left, 1 for right and 2 for
    // centre.
    const auto align = [](frmPreso& w) { return QString::number(int(w.slideViews().text().paragraphs().Alignment())); };
    // Two digits: whether the tool is checked and whether the painter is active. The two must
    // change together, so "1 0" or "0 1" would be an error.
    const auto painter = [this](frmPreso&) {
        return QStringLiteral("%1 %2")
            .arg(int(tool("miOFormatPainter").checked()))
            .arg(int(services.formatPainter->active()));
    };
    // Growing and shrinking go by one point, 10 to 11 and 10 to 9. Shrinking stops at 2: from 3 it
    // reaches 2, and from 2 it stays there. Align Left starts from centred text, because 0 is also
    // what an untouched text gives and would prove nothing.
    const Case cases[] = {
        { "miOBold", TextRow, true, bold, "1", selected(10) },
        { "miOGrowFont", TextRow, true, size, "11", selected(10) },
        { "miOShrinkFont", TextRow, true, size, "9", selected(10) },
        { "miOShrinkFont", TextRow, true, size, "2", selected(3) },
        { "miOShrinkFont", TextRow, true, size, "2", selected(2) },
        { "miOFormatPainter", TextRow, true, painter, "1 1", selected(10) },
        { "miOFormatPainter", TextRow, true, painter, "0 0",
            [this](frmPreso&) { tool("miOFormatPainter").setChecked(true); } },
        { "miOAlignRight", TextRow, true, align, "1", selected(10) },
        { "miOAlignCenter", TextRow, true, align, "2", selected(10) },
        { "miOAlignLeft", TextRow, true, align, "0",
            [](frmPreso& w) { w.slideViews().text().paragraphs().setAlignment(RichTextAlign::Center); } },
        // The main window's on a table slide; not for a chart slide.
        { "miOBold", TableRow, false, bold, "0" },
        { "miOAlignCenter", TableRow, false, align, "0" },
        { "miOFont", ChartRow, true,
            [](frmPreso&) { return QString::number(illegalReports(QStringLiteral("miOFont"))); }, "1" },
        { "miOChangeCase", ChartRow, true,
            [](frmPreso&) { return QString::number(illegalReports(QStringLiteral("miOChangeCase"))); }, "1" },
    };
    for (const Case& c : cases) {
        TestEnv::clearDiagnostics();
        run(c);
    }
}

TEST_F(PresentationCommands, ViewInsertToolsAndTheToolsLeftToTheMainWindow)
{
    const auto slides = [](frmPreso& w) { return slidesOf(w); };
    // Asks isHidden and not isVisible, so the answer is about the list itself and does not depend
    // on the windows around it.
    const auto listShown
        = [](frmPreso& w) { return QString::number(!w.findChild<Grid*>(QStringLiteral("lstTitles"))->isHidden()); };
    // Takes the slide kind as the number that appears in the report: 0 for a table, 1 for a chart,
    // 2 for text.
    const auto kindReports = [](const char* kind) {
        return [kind](frmPreso&) { return QString::number(illegalReports(QLatin1String(kind))); };
    };
    // Gives the titles of all lists asked since the prompter was cleared, so a second, unexpected
    // question would show up behind a "|".
    const auto asked = [this](frmPreso&) {
        QStringList titles;
        for (const PromptList& list : prompter.lists())
            titles << list.title;
        return titles.join(u'|');
    };
    // The first case starts with the titles tool checked and expects the list to be hidden; the
    // second sends the tool once more beforehand, so the list is back. The Insert tools return
    // false on each kind of slide, but on the chart and the table they also leave a report of the
    // kind. Queuing 0 answers a list with Cancel.
    const Case cases[] = {
        { "miVTitles", ChartRow, true, listShown, "0", [this](frmPreso&) { tool("miVTitles").setChecked(true); } },
        { "miVTitles", ChartRow, true, listShown, "1",
            [this](frmPreso& w) {
                // The tool switches its own check, so it needs a known starting state: checked,
                // then hidden by the call below, then shown again by the call under test.
                tool("miVTitles").setChecked(true);
                EXPECT_TRUE(w.CommandHandler(tool("miVTitles")));
            } },
        { "miVShowAll", TextRow, true,
            [](frmPreso& w) { return QString::number(w.slideViews().text().FormattingMarks()); }, "1" },
        { "miVZoom", TextRow, true, [](frmPreso& w) { return QString::number(w.slideViews().text().ZoomFactor()); },
            "150", [this](frmPreso&) { prompter.queueChoice(6); } },
        { "miVRefresh", TableRow, true, [](frmPreso& w) { return cellOf(w, 2, 2); }, "52" },
        { "miVRuler", TextRow, false, slides, kSlides + " @3" },
        // Insert is the main window's; on a slide other than text the kind is reported.
        { "miIPicture", TextRow, false, kindReports("2"), "0" },
        { "miIPicture", ChartRow, false, kindReports("1"), "1" },
        { "miIDateAndTime", TableRow, false, kindReports("0"), "1" },
        // The outputs ask which slides first (answered with Cancel here).
        { "miTAnalyzeWithExcel", TableRow, true, asked, "Analyze With Excel...",
            [this](frmPreso&) { prompter.queueChoice(0); } },
        { "miTPresentWithPowerPoint", ChartRow, true, asked, "Present With PowerPoint...",
            [this](frmPreso&) { prompter.queueChoice(0); } },
        { "miTSpelling", TextRow, false, slides, kSlides + " @3" },
        // Help, Other and Window are the main window's.
        { "miHVelmoraQuorvexTopics", ChartRow, false, slides, kSlides + " @1" },
        { "miWArrangeWindows", ChartRow, false, slides, kSlides + " @1" },
    };
    for (const Case& c : cases) {
        TestEnv::clearDiagnostics();
        // Must come before run, because the case's own preparation queues its answer there.
        prompter.clear();
        run(c);
    }
}

TEST_F(PresentationCommands, UnknownToolsOfTheWindowsOwnCategoriesGoToTheMainWindow)
{
    QPointer<frmPreso> window = threeSlides();
    // Categories the window looks into itself, each with a tool it does not know: the name must be
    // what decides, and the result is false as for a foreign category.
    for (const char* category : { "Table", "Slide", "ListTitles", "Chart", "Window", "Questionnaire" }) {
        CommandBarToolDef def;
        def.id = 9999;
        def.name = QStringLiteral("miSomethingNew");
        def.category = QLatin1String(category);
        // Built directly from a definition and not taken from the bar, which has no tool of this
        // name.
        CommandBarTool unknown(def, false, nullptr);
        EXPECT_FALSE(window->CommandHandler(unknown)) << category;
    }
    // None of the unknown tools may have touched the presentation on its way to the main window.
    EXPECT_EQ(slidesOf(*window), kSlides + " @1");
    bool cancel = false;
    EXPECT_FALSE(window->BandOpen(bar->band(QStringLiteral("mnuFont")), cancel));
    // The band is neither handled nor stopped: cancel keeps the false it was given, so the band
    // may open.
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(window->ComboBoxSelectionChange(tool("cbFont")));
    delete window.data();
}

TEST_F(PresentationCommands, TableToolsOverSelectionsBothWays)
{
    // Reduces the widths to shown or hidden, "1 0" meaning column 1 shown and column 2 hidden, so
    // the cases do not depend on exact widths.
    const auto widths = [](frmPreso& w) {
        return QStringLiteral("%1 %2").arg(int(gridOf(w).ColWidth(1) > 0)).arg(int(gridOf(w).ColWidth(2) > 0));
    };
    const auto selection = [](frmPreso& w) {
        const GridRect r = gridOf(w).selection();
        return QStringLiteral("%1,%2-%3,%4").arg(r.row1).arg(r.col1).arg(r.row2).arg(r.col2);
    };
    // Columns 1 and 2 from left to right (current column 1) or from right to left (current 2).
    const auto leftToRight = [](int width) {
        return [width](frmPreso& w) {
            // A negative width leaves the columns as they are; 0 hides them before the tool runs.
            if (width >= 0) {
                gridOf(w).setColWidth(1, width);
                gridOf(w).setColWidth(2, width);
            }
            gridOf(w).select(2, 1, 3, 2);
        };
    };
    const auto rightToLeft = [](int width) {
        return [width](frmPreso& w) {
            if (width >= 0) {
                gridOf(w).setColWidth(1, width);
                gridOf(w).setColWidth(2, width);
            }
            // Covers the same cells as the selection from left to right, but column 2 is the
            // current one and column 1 the far end.
            gridOf(w).select(2, 2, 3, 1);
        };
    };
    const auto widthOne = [](frmPreso& w) { return QString::number(gridOf(w).ColWidth(1)); };
    // The direction of the selection decides. From left to right, hiding, showing and sizing take
    // effect on the columns. From right to left the same tools change nothing: hidden columns stay
    // at "0 0", shown ones at "1 1", and the width set to 15 remains 15. All of them still count
    // as handled.
    const Case cases[] = {
        { "miASelectColumn", TableRow, true, selection, "0,1-3,2", leftToRight(-1) },
        { "miASelectRow", TableRow, true, selection, "2,0-3,2", leftToRight(-1) },
        { "miASelectTable", TableRow, true, selection, "0,0-3,2", leftToRight(-1) },
        { "miAHideColumn", TableRow, true, widths, "0 0", leftToRight(-1) },
        { "miAHideColumn", TableRow, true, widths, "1 1", rightToLeft(-1) },
        { "miAShowAllColumns", TableRow, true, widths, "1 1", leftToRight(0) },
        { "miAShowAllColumns", TableRow, true, widths, "0 0", rightToLeft(0) },
        { "miAAutoSizeColumn", TableRow, true, [](frmPreso& w) { return QString::number(gridOf(w).ColWidth(1) != 15); },
            "1", leftToRight(15) },
        { "miAAutoSizeColumn", TableRow, true, widthOne, "15", rightToLeft(15) },
    };
    for (const Case& c : cases)
        run(c);

    // The slide keeps the widths: a hidden column is hidden in the slide's table too.
    QPointer<frmPreso> window = threeSlides();
    window->lstTitles_Click(TableRow);
    gridOf(*window).select(1, 2, 1, 2);
    EXPECT_TRUE(window->CommandHandler(tool("miAHideColumn")));
    // Checks the slide's table and not the grid, since a width kept only by the grid would be lost
    // when the slide is shown again.
    EXPECT_EQ(window->slideViews().table().column(2).width, 0);

    // Word wrap follows the tool's check, both ways.
    CommandBarTool& wrap = tool("miAWordWrapInCell");
    // The first call has to turn wrapping on and the second off, so the tool must be unchecked at
    // the start. The tool's check and the grid's view are compared after each call.
    for (const bool expected : { true, false }) {
        EXPECT_TRUE(window->CommandHandler(wrap));
        EXPECT_EQ(wrap.checked(), expected);
        EXPECT_EQ(gridOf(*window).view()->wordWrap(), expected);
    }

    // Banner Percentage asks for the base and keeps it.
    prompter.queueChoice(2);
    EXPECT_TRUE(window->CommandHandler(tool("miABannerPercentage")));
    ASSERT_FALSE(prompter.lists().isEmpty());
    EXPECT_EQ(prompter.lists().last().title, QStringLiteral("Banner Percentage"));
    // The choice is stored as its number in the registry and not in this window's own state.
    EXPECT_EQ(registry->BannerPercentage, 2);
    window->context().state().Modified = false;
    delete window.data();
}

TEST_F(PresentationCommands, SlideToolsLeaveTheCurrentSlidesRowMarked)
{
    struct Case {
        const char* tool;
        QString slides;
        // Queues the reply to the question the tool will ask; empty for tools that ask nothing.
        std::function<void()> answer = {};
        int row = ChartRow; // the slide shown first
    };
    const QString three = kSlides + " @";
    // A new slide goes in behind the current one and has no title, hence the "||", and becomes
    // slide 2. Deleting needs a Yes; after a No the three slides are unchanged. Moving the first
    // slide up leaves it where it is, while moving it down takes the current slide along to 2.
    const Case cases[] = {
        { "miSNewChartSlide", QStringLiteral("Respondents by age||Age groups|Summary @2") },
        { "miSNewTableSlide", QStringLiteral("Respondents by age||Age groups|Summary @2") },
        { "miSNewTextSlide", QStringLiteral("Respondents by age||Age groups|Summary @2") },
        { "miSDuplicateSlide", QStringLiteral("Respondents by age|Respondents by age|Age groups|Summary @2") },
        { "miSDeleteSlide", QStringLiteral("Age groups|Summary @1"),
            [this] { prompter.queueAnswer(PromptAnswer::Yes); } },
        { "miSDeleteSlide", three + "1", [this] { prompter.queueAnswer(PromptAnswer::No); } },
        { "miSMoveSlideDownOne", QStringLiteral("Age groups|Respondents by age|Summary @2") },
        { "miSMoveSlideUpOne", three + "1" },
        { "miSEditTitle", QStringLiteral("Respondents by age|Age groups|Closing words @3"),
            [this] { prompter.queueInput(QStringLiteral("Closing words")); }, TextRow },
        { "miSUpdateSlide", three + "1" },
        { "miSUpdateAllSlides", three + "1", [this] { prompter.queueAnswer(PromptAnswer::No); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        QPointer<frmPreso> window = threeSlides();
        window->show();
        Grid* list = window->findChild<Grid*>(QStringLiteral("lstTitles"));
        window->lstTitles_Click(c.row);
        if (c.answer)
            c.answer();
        EXPECT_TRUE(window->CommandHandler(tool(c.tool)));
        EXPECT_EQ(slidesOf(*window), c.slides);
        const PresentationContext p = window->context();
        const int current = p.state().CurrentSlide;
        // The current slide counts from 1 and the rows from 0. The mark is checked in the grid and
        // in the list's model behind it, as one could change without the other.
        EXPECT_TRUE(list->isRowSelected(current - 1));
        EXPECT_TRUE(window->slideViews().titles().rowProps(current - 1).selected);
        EXPECT_EQ(window->focusWidget(), static_cast<QWidget*>(list->view())) << "the list has the focus";
        window->context().state().Modified = false;
        delete window.data();
    }

    // A new slide is of its kind, with the blank code of its kind, shown in the view of its kind.
    const struct {
        const char* tool;
        SlideKind kind;
        const char* view;
    } kinds[] = {
        { "miSNewChartSlide", SlideKind::Chart, "chtSlide" },
        { "miSNewTableSlide", SlideKind::Table, "ctlDtaGrd" },
        { "miSNewTextSlide", SlideKind::Text, "PresoTxControl" },
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.tool);
        QPointer<frmPreso> window = threeSlides();
        window->show();
        EXPECT_TRUE(window->CommandHandler(tool(k.tool)));
        const PresentationContext p = window->context();
        // The window starts on slide 1, so the new slide is number 2.
        EXPECT_EQ(p.state().slide(2).Kind, k.kind);
        EXPECT_FALSE(p.codes()[2].isEmpty());
        {
            // The blank code of the kind, as the model stores it for a new slide.
            QPointer<frmPreso> other = threeSlides();
            const PresentationContext q = other->context();
            // Stores the blank code for the current slide of a second, untouched window, which is
            // slide 1. That is why entry 2 of the first window is compared with entry 1 of the
            // other.
            Preso_StoreXMLTemplate(q, int16_t(k.kind));
            EXPECT_EQ(p.codes()[2], q.codes()[1]);
            q.state().Modified = false;
            delete other.data();
        }
        // isVisible is true only when the window itself is on screen, so this check needs the show
        // above.
        EXPECT_TRUE(window->findChild<QWidget*>(QLatin1String(k.view))->isVisible());
        window->context().state().Modified = false;
        delete window.data();
    }
}

TEST_F(PresentationCommands, TheSlideListsMenuMarksSlidesByKind)
{
    // Joins the marked rows, so an additional or missing mark changes the text.
    const auto marked = [](frmPreso& w) {
        QStringList rows;
        for (const int r : w.slideViews().titles().selectedRows())
            rows << QString::number(r);
        return rows.join(u',');
    };
    // The chart case starts on the text slide and expects "0", not "0,2": the tool replaces the
    // marks that were there and does not add to them. The other two kinds likewise start from a
    // slide of a different kind.
    const Case cases[] = {
        { "miLTSelectAll", ChartRow, true, marked, "0,1,2" },
        { "miLTSelectAllChartSlides", TextRow, true, marked, "0" },
        { "miLTSelectAllTableSlides", ChartRow, true, marked, "1" },
        { "miLTSelectAllTextSlides", ChartRow, true, marked, "2" },
    };
    for (const Case& c : cases)
        run(c);
}

// --- Send To --------------------------------------------------------------------------------

// The mail library as the program reaches it, stood in: its send dialog records the message it
// is asked to open (address, subject, body and the "|"-separated attachments, as the program
// hands them over).
class RecordingMail final : public _Mail {
public:
    void Mail_SendDialog(
        const QString& Address, const QString& Subject, const QString& Body, const QString& Attachments) override
    {
        // One line of text for each dialog, so a test can compare recipient, subject, body and
        // files at once and sees a second dialog as a second entry.
        opened << QStringLiteral("to=%1 subject=%2 body=%3 files=%4").arg(Address, Subject, Body, Attachments);
    }
    void Mail_CheckNow() override { }
    void Mail_Setup() override { }
    VlmCollection Mail_Subjects(const VlmCollection&) override { return nullptr; }

    QStringList opened;
};

TEST_F(PresentationCommands, SendToAttachesTheSlideShowOrTheWebPageFromTheReservedFolder)
{
    RecordingMail mail;
    // A reference and not a copy, so it follows what the dialog records and is empty again when
    // the record is cleared.
    const QStringList& sent = mail.opened;
    // As the program's composition root hands the library's send dialog to the window.
    services.sendMail
        = [&mail](const QString& address, const QString& subject, const QString& body, const QStringList& attachments) {
              // The window hands over a list, while the library takes one string; with a single
              // attachment no separator appears.
              mail.Mail_SendDialog(address, subject, body, attachments.join(u'|'));
          };
    // Gives the window the real slide show output, so the mailed .pptx is truly written.
    services.outputs = [] { return Preso_SlideShowOutputs(); };

    struct Case {
        int choice; // in "PowerPoint Presentation|Web Page (HTML)", 0 for Cancel
        const char* file;
        // A .pptx is a zip archive, and those begin with the letters "PK".
        const char* starts; // the file's first bytes
    };
    // The case with choice 1 also leaves Presentation.pptx behind, which the part after the loop
    // depends on.
    const Case cases[] = {
        { 2, "Presentation.html", "<html><head><title>Survey Results</title>" },
        { 1, "Presentation.pptx", "PK" },
        { 0, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        mail.opened.clear();
        prompter.clear();
        QPointer<frmPreso> window = threeSlides();
        prompter.queueChoice(c.choice);
        EXPECT_TRUE(window->CommandHandler(tool("miFSendTo")));
        ASSERT_FALSE(prompter.lists().isEmpty());
        EXPECT_EQ(prompter.lists().first().title, QStringLiteral("Send Presentation"));
        EXPECT_EQ(prompter.lists().first().choices,
            (QStringList { QStringLiteral("PowerPoint Presentation"), QStringLiteral("Web Page (HTML)") }));
        if (c.choice == 0) {
            EXPECT_TRUE(sent.isEmpty()) << "Cancel sends nothing";
        } else {
            // Joined without a slash, so ReservedDir has to end with one.
            const QString path = appData().ReservedDir + QLatin1String(c.file);
            EXPECT_EQ(sent, QStringList { QStringLiteral("to= subject= body= files=") + path });
            // Opens the attachment after the command has returned: the file must be complete and
            // still in place by then.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().startsWith(c.starts)) << c.file;
        }
        delete window.data();
    }

    // A slide show that could not be written is not mailed, though an earlier send's file is there.
    ASSERT_TRUE(QFileInfo::exists(appData().ReservedDir + QStringLiteral("Presentation.pptx")));
    // An empty set of outputs leaves the window with nothing that can write the slide show. It is
    // put in place before the new window is made.
    services.outputs = [] { return PresentationOutputs {}; };
    mail.opened.clear();
    prompter.clear();
    QPointer<frmPreso> window = threeSlides();
    prompter.queueChoice(1);
    EXPECT_TRUE(window->CommandHandler(tool("miFSendTo")));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(prompter.messages().isEmpty()) << "the user is told why";
    delete window.data();
}

} // namespace
