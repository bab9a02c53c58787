// The presentation window: the tools it enables, shows and checks for the current slide, its
// splitter's limits, and the window itself over a presentation of three slides (the views by slide
// kind, closing, a file that does not open).
#include "PresentationWindowFixture.h"
#include "PresentationsTestSupport.h"
#include "presentations/PresentationMenuState.h"
#include "presentations/PresentationSplitter.h"
#include "presentations/frmPreso.h"

#include "host/GridStore.h"
#include "host/gui/Grid.h"
#include "platform/tests/DialogTestSupport.h"
#include "reports/ChartModel.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationFileSave.h"
#include "reports/PresentationRegistry.h"
#include "reports/PresentationSlides.h"
#include "reports/SlideContent.h"
#include "richtext/RichText.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// The tools of the state that are enabled, as "name" or "!name".
QStringList enabledOf(const ToolStates& states, const QStringList& tools)
{
    // The result keeps the order of the tools asked for, not that of the map, so an expected list
    // has to name them in that same order.
    QStringList out;
    for (const QString& tool : tools) {
        const auto it = states.find(tool);
        // A tool with no entry, or with an entry that leaves enabled unset, counts as off: it
        // comes out as "!name", just like one set to false.
        const bool on = it != states.end() && it->second.enabled.value_or(false);
        out.append(on ? tool : u'!' + tool);
    }
    return out;
}

// A missing entry and an unset check both read as false, so a false result does not tell
// "unchecked" from "not mentioned in the states".
bool checkedIn(const ToolStates& states, const QString& tool)
{
    const auto it = states.find(tool);
    return it != states.end() && it->second.checked.value_or(false);
}

// Absence reads as hidden here: a tool that the states do not list, or list without a visible
// value, gives false.
bool visibleIn(const ToolStates& states, const QString& tool)
{
    const auto it = states.find(tool);
    return it != states.end() && it->second.visible.value_or(false);
}

// The position rules show in the numbers of the rows: Move Up is off when current is 1, Move Down
// when current equals count (3 of 3), and Delete when count is 1. The remaining tools of the list
// follow the slide's kind.
TEST(PresentationMenuState, EditAndSlideToolsByKindAndPlace)
{
    // The enabled list of each case must follow this order, because the two lists are compared
    // element by element.
    const QStringList tools { "miEUndo", "miECut", "miEPaste", "miECopy", "miESelectAll", "miSDeleteSlide",
        "miSMoveSlideUpOne", "miSMoveSlideDownOne", "miTSpelling", "miIPicture" };
    // The kind, current and count go into the input as they are; enabled is the expected outcome
    // in the "name" or "!name" form of enabledOf().
    struct Case {
        const char* what;
        int16_t kind;
        int16_t current;
        int16_t count;
        QStringList enabled;
    };
    // The kinds are numbers here: 0 is a table, 1 a chart and 2 a text slide. Slides count from 1,
    // so the last of three has current 3.
    const Case cases[] = {
        { "text, middle", 2, 2, 3,
            { "miEUndo", "miECut", "miEPaste", "miECopy", "miESelectAll", "miSDeleteSlide", "miSMoveSlideUpOne",
                "miSMoveSlideDownOne", "miTSpelling", "miIPicture" } },
        { "chart, first", 1, 1, 3,
            { "!miEUndo", "!miECut", "!miEPaste", "miECopy", "!miESelectAll", "miSDeleteSlide", "!miSMoveSlideUpOne",
                "miSMoveSlideDownOne", "!miTSpelling", "!miIPicture" } },
        { "table, last", 0, 3, 3,
            { "!miEUndo", "!miECut", "!miEPaste", "miECopy", "miESelectAll", "miSDeleteSlide", "miSMoveSlideUpOne",
                "!miSMoveSlideDownOne", "!miTSpelling", "!miIPicture" } },
        { "the only slide", 0, 1, 1,
            { "!miEUndo", "!miECut", "!miEPaste", "miECopy", "miESelectAll", "!miSDeleteSlide", "!miSMoveSlideUpOne",
                "!miSMoveSlideDownOne", "!miTSpelling", "!miIPicture" } },
    };
    for (const Case& c : cases) {
        // A fresh input for each case keeps anything set for one row from reaching the next;
        // fields not set here stay at their defaults.
        PresentationMenuInput in;
        in.slideKind = c.kind;
        in.currentSlide = c.current;
        in.slideCount = c.count;
        QStringList expected;
        for (const QString& tool : c.enabled)
            expected.append(tool);
        // Comparing whole lists makes a failure print each tool that differs by name, and c.what
        // tells which row it was.
        EXPECT_EQ(enabledOf(PresentationMenu_States(in), tools), expected) << c.what;
    }
}

// One chart goes through two rounds: a stacked 3-D bar chart on a chart slide, then the same
// object turned into a line chart on a text slide. The stacking is left at 100% throughout, which
// is what the last check relies on.
TEST(PresentationMenuState, ChartToolsFollowTheChartShownLast)
{
    ChartModel chart;
    chart.setGallery(ChartGallery::Bar);
    chart.setStacking(ChartStacking::Stacked100);
    chart.setView3D(true);
    chart.setStyle(ChartStyle::ShowValues | ChartStyle::SeriesLegend);
    chart.setGrid(ChartGrid::Vertical);
    PresentationMenuInput in;
    in.slideKind = 1;
    in.currentSlide = 1;
    in.slideCount = 1;
    // The input points at the chart and does not hold one of its own, so the later change of
    // gallery reaches the next call without setting this again. The chart must outlive the input's
    // use.
    in.chart = &chart;

    ToolStates states = PresentationMenu_States(in);
    // Of the three stacking tools just the one matching Stacked100 is checked; the other two are
    // tested as well, so that two checks at once would fail.
    EXPECT_FALSE(checkedIn(states, "miSDUnstacked"));
    EXPECT_FALSE(checkedIn(states, "miSDStacked"));
    EXPECT_TRUE(checkedIn(states, "miSDStackedTo100%"));
    EXPECT_EQ(enabledOf(states, { "miCStacked", "miCClusterIn3D", "miCRotateIn3D", "miCType" }),
        QStringList({ "miCStacked", "miCClusterIn3D", "miCRotateIn3D", "miCType" }));
    EXPECT_TRUE(checkedIn(states, "miCShow3DView"));
    // Of the style flags, ShowValues and SeriesLegend were set and the point legend was not, and
    // of the grids just the vertical one; the checks below cover both the set and the unset ones.
    EXPECT_TRUE(checkedIn(states, "miCShowValues"));
    EXPECT_TRUE(checkedIn(states, "miCShowSeriesLegend(YLegend)"));
    EXPECT_FALSE(checkedIn(states, "miCShowPointLegend(XLegend)"));
    EXPECT_TRUE(checkedIn(states, "miCShowVerticalGrid"));
    EXPECT_FALSE(checkedIn(states, "miCShowHorizontalGrid"));

    // A line chart has no stacking; on a text slide the 3-D view is not checked and the chart's
    // own tools are off.
    chart.setGallery(ChartGallery::Line);
    in.slideKind = 2;
    // The states are a result computed from the input at the time of the call, so they have to be
    // asked for again after the gallery and the kind change.
    states = PresentationMenu_States(in);
    EXPECT_EQ(enabledOf(states, { "miCStacked", "miCClusterIn3D", "miCRotateIn3D", "miCType", "miCProperties" }),
        QStringList({ "!miCStacked", "!miCClusterIn3D", "!miCRotateIn3D", "!miCType", "!miCProperties" }));
    EXPECT_FALSE(checkedIn(states, "miCShow3DView"));
    EXPECT_TRUE(checkedIn(states, "miSDStackedTo100%")) << "the check follows the chart, whatever the slide";
}

// Font and Chart Font take turns by visibility: for kind 1 miOChartFont is shown and miOFont
// hidden, for kinds 0 and 2 the other way round.
TEST(PresentationMenuState, FormatToolsByKindAndTheFontTradingPlaces)
{
    const QStringList tools { "miOFont", "miOTBFont", "miOBold", "miOSaveFormat", "mnuFastFormat" };
    struct Case {
        int16_t kind;
        QStringList enabled;
        bool fontShown;
        bool chartFontShown;
    };
    const Case cases[] = {
        { 0, { "!miOFont", "!miOTBFont", "!miOBold", "!miOSaveFormat", "!mnuFastFormat" }, true, false },
        { 1, { "miOFont", "miOTBFont", "!miOBold", "miOSaveFormat", "!mnuFastFormat" }, false, true },
        { 2, { "miOFont", "miOTBFont", "miOBold", "miOSaveFormat", "mnuFastFormat" }, true, false },
    };
    for (const Case& c : cases) {
        // Slide position and chart stay at their defaults, as these expectations depend on the
        // kind alone.
        PresentationMenuInput in;
        in.slideKind = c.kind;
        const ToolStates states = PresentationMenu_States(in);
        // Enabled and visible are separate answers: for kind 1 miOFont is expected enabled
        // although it is hidden, so each is checked by itself.
        EXPECT_EQ(enabledOf(states, tools), c.enabled) << c.kind;
        EXPECT_EQ(visibleIn(states, "miOFont"), c.fontShown) << c.kind;
        EXPECT_EQ(visibleIn(states, "miOChartFont"), c.chartFontShown) << c.kind;
    }
}

// The same input is asked before and after titlesOnly is set, so the difference in the view tools
// comes from that flag.
TEST(PresentationMenuState, TitlesOnlyTurnsTheViewAndChartToolsOff)
{
    ChartModel chart;
    chart.setView3D(true);
    PresentationMenuInput in;
    in.slideKind = 2;
    in.chart = &chart;
    EXPECT_EQ(enabledOf(PresentationMenu_States(in), { "miVRuler", "miVZoom", "miVShowAll" }),
        QStringList({ "miVRuler", "miVZoom", "miVShowAll" }));
    in.titlesOnly = true;
    EXPECT_EQ(enabledOf(PresentationMenu_States(in), { "miVRuler", "miVZoom", "miVShowAll" }),
        QStringList({ "!miVRuler", "!miVZoom", "!miVShowAll" }));
    in.slideKind = 1;
    // With a chart slide and a chart whose 3-D view is on, the tools would have a reason to be on;
    // titlesOnly is expected to override both the enabling and the check.
    const ToolStates chartTitlesOnly = PresentationMenu_States(in);
    EXPECT_EQ(
        enabledOf(chartTitlesOnly, { "miCType", "miCRotateIn3D" }), QStringList({ "!miCType", "!miCRotateIn3D" }));
    EXPECT_FALSE(checkedIn(chartTitlesOnly, "miCShow3DView"));

    const ToolStates list = PresentationMenu_VisibleSlideTools(4);
    EXPECT_FALSE(visibleIn(list, "mnuPresoChart"));
    EXPECT_FALSE(visibleIn(list, "mnuPresoTable"));
    EXPECT_EQ(enabledOf(list, { "mnuPresoInsert" }), QStringList({ "!mnuPresoInsert" }));
}

// A drag gives left plus offset unless a limit steps in. The two sides differ: too far left, or
// rightwards with too little room, returns the old position unchanged, while a drag past the right
// edge is cut back to the nearest allowed position.
TEST(PresentationSplitter, DragsAreTakenWithinTheLimits)
{
    struct Case {
        const char* what;
        int left;
        int offset;
        int inner;
        int expected;
    };
    // The limit on the left is exclusive: 2040 - 200 = 1840 is taken, 2040 - 240 = 1800 is not. At
    // 9000 of 12000 just 3000 remain, so 9100 is refused but 8900 taken. From 8000 there is still
    // room, so 11900 is reached for and cut to 12000 - 300 = 11700.
    const Case cases[] = {
        { "wider list", 2040, 500, 12000, 2540 },
        { "narrower, still above 1800", 2040, -200, 12000, 1840 },
        { "list of 1800 refused", 2040, -240, 12000, 2040 },
        { "list below 1800 refused", 2040, -1000, 12000, 2040 },
        { "rightwards with 3000 right of the splitter refused", 9000, 100, 12000, 9000 },
        { "leftwards then allowed", 9000, -100, 12000, 8900 },
        { "never nearer than 300 to the right edge", 8000, 3900, 12000, 11700 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PresentationSplitter::dragTo(c.left, c.offset, c.inner), c.expected) << c.what;

    // hideList() is given the position the splitter has at that moment, returns 0 for the hidden
    // list and keeps the position: after 3500 is handed in, showList() gives 3500 instead of the
    // initial 2040.
    PresentationSplitter splitter;
    EXPECT_EQ(splitter.showList(), 2040);
    EXPECT_EQ(splitter.hideList(3500), 0);
    EXPECT_EQ(splitter.showList(), 3500);
}

// The password is the third field between the bars. Its text goes but the bars stay, so "results"
// remains the fourth field; a location with fewer than three fields comes back unchanged.
TEST(PresentationDataSource, ADescriptorIsKeptWithoutItsPassword)
{
    const struct {
        const char* location;
        const char* kept;
    } cases[] = {
        { "Survey|ann|s3cret|results", "Survey|ann||results" },
        { "Survey|ann|s3cret", "Survey|ann|" },
        { "Survey", "Survey" },
        { "/data/colours.mdb", "/data/colours.mdb" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Preso_DataSourceWithoutPassword(QLatin1String(c.location)), QLatin1String(c.kept)) << c.location;
}

// --- the window -----------------------------------------------------------------------------

TEST_F(PresentationWindow, RowClicksShowTheViewOfTheSlideAndItsTools)
{
    // The guarded pointer turns null by itself once the window is destroyed, which is how the end
    // of the test sees that closing deleted it.
    QPointer<frmPreso> window = threeSlides();
    // isVisible() is false for a child of a window that is not shown, so without this the checks
    // of the views below could not succeed.
    window->show();
    auto* chart = window->findChild<QWidget*>(QStringLiteral("chtSlide"));
    auto* table = window->findChild<QWidget*>(QStringLiteral("ctlDtaGrd"));
    auto* text = window->findChild<QWidget*>(QStringLiteral("PresoTxControl"));
    auto* list = window->findChild<Grid*>(QStringLiteral("lstTitles"));
    ASSERT_TRUE(chart && table && text && list);
    // threeSlides() ends by displaying slide 1, which is row 0 of the list.
    EXPECT_TRUE(list->isRowSelected(0)) << "the list marks the slide the program showed";

    struct Case {
        int row;
        QWidget* shown;
        const char* name;
        bool selectAll;
        bool cut;
    };
    // The rows follow the order in which threeSlides() inserts its slides: chart, table, text.
    // Rows count from 0 and slides from 1, hence the row + 1 below.
    const Case cases[] = {
        { 0, chart, "chart", false, false },
        { 1, table, "table", true, false },
        { 2, text, "text", true, true },
    };
    for (const Case& c : cases) {
        window->lstTitles_Click(c.row);
        EXPECT_EQ(window->context().state().CurrentSlide, c.row + 1) << c.name;
        for (QWidget* view : { chart, table, text })
            EXPECT_EQ(view->isVisible(), view == c.shown) << c.name << " " << view->objectName().toStdString();
        const ToolStates& tools = window->toolStates();
        // This is stricter than enabledOf(): at() fails on a tool without an entry, and an unset
        // value is not equal to false, so the window must have stated each of these.
        EXPECT_EQ(tools.at(QStringLiteral("miESelectAll")).enabled, c.selectAll) << c.name;
        EXPECT_EQ(tools.at(QStringLiteral("miECut")).enabled, c.cut) << c.name;
        EXPECT_EQ(tools.at(QStringLiteral("mnuPresoChart")).visible, c.shown == chart) << c.name;
        PresentationsTest::keepScreenshot(
            window->grab().toImage(), QStringLiteral("frmPreso-") + QLatin1String(c.name) + QStringLiteral(".png"));
    }
    // The list shows every slide with its number.
    const GridStore& titles = window->slideViews().titles();
    // A wrong number of rows ends the test here, before the cells of rows 0 and 2 are read.
    ASSERT_EQ(titles.rows(), 3);
    EXPECT_EQ(titles.text(0, 0), QStringLiteral("1. Respondents by age"));
    EXPECT_EQ(titles.text(2, 0), QStringLiteral("3. Summary"));

    // The slide list alone: no view, the kind's tools off.
    Preso_DspPresoMde(window->context(), PresentationDisplay::Titles, 3, true);
    // The display was changed by a direct call and not by a command, so the tools are brought up
    // to date before they are read.
    window->UpdateMenus();
    for (QWidget* view : { chart, table, text })
        EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(window->toolStates().at(QStringLiteral("miVZoom")).enabled, false);
    EXPECT_EQ(list->SelectedRows(), 1) << "only the current slide's row stays marked";
    PresentationsTest::keepScreenshot(window->grab().toImage(), QStringLiteral("frmPreso-titles.png"));
    // A click there only moves the current slide.
    window->lstTitles_Click(0);
    // Slide 1 is the chart, so in the full display this click would have shown the chart view;
    // here the view must stay hidden.
    EXPECT_EQ(window->context().state().CurrentSlide, 1);
    EXPECT_FALSE(chart->isVisible());

    // Starting from true makes the check below prove that Af_Unload() itself cleared the flag.
    bool cancel = true;
    window->Af_Unload(cancel);
    EXPECT_FALSE(cancel);
    // The window goes by a deferred deletion, and no event loop is running in the test to carry it
    // out; settle() delivers it, and the pointer may be checked after that.
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(PresentationWindow, ClosingAsksToSaveOnlyAChangedPresentation)
{
    // An empty answer means that no question is expected. The field stays covers two things at
    // once: the cancel flag handed back and the window still existing.
    struct Case {
        const char* what;
        bool modified;
        std::optional<PromptAnswer> answer;
        bool stays;
    };
    const Case cases[] = {
        { "unchanged closes quietly", false, std::nullopt, false },
        { "changed, Cancel stays", true, PromptAnswer::Cancel, true },
        { "changed, No closes", true, PromptAnswer::No, false },
    };
    for (const Case& c : cases) {
        QPointer<frmPreso> window = threeSlides();
        // threeSlides() hands its presentation over as unmodified, so the state under test is set
        // afterwards.
        window->context().state().Modified = c.modified;
        // The prompter keeps its messages from one case to the next, so each case counts from here
        // and not from zero.
        const qsizetype before = prompter.messages().size();
        if (c.answer)
            prompter.queueAnswer(*c.answer);
        bool cancel = false;
        window->Af_Unload(cancel);
        settle();
        EXPECT_EQ(cancel, c.stays) << c.what;
        EXPECT_EQ(!window.isNull(), c.stays) << c.what;
        EXPECT_EQ(prompter.messages().size() - before, c.modified ? 1 : 0) << c.what;
        if (c.modified) {
            EXPECT_EQ(prompter.messages().last().title, QStringLiteral("Presentation Save")) << c.what;
        }
        // After Cancel the window is still there and has to be removed by hand; in the other cases
        // the pointer is null already, and deleting null does nothing.
        delete window.data();
    }
}

TEST_F(PresentationWindow, AFileThatDoesNotOpenGoesWithoutASaveQuestion)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("preso"));
    const QString text = dir + QStringLiteral("/notes.pre");
    // The name has the extension of a presentation but the content is plain text, so the refusal
    // has to come from reading the file.
    TestEnv::writeBytes(text, "These are notes, not a presentation.\r\n");
    QPointer<frmPreso> window = new frmPreso(services);
    EXPECT_FALSE(window->Af_OpenSavedPresentation(text, false));
    settle();
    EXPECT_TRUE(window.isNull());
    // With no message at all the loop below would pass without checking anything; this makes sure
    // that the failure was reported.
    ASSERT_FALSE(prompter.messages().isEmpty());
    for (const PromptMessage& m : prompter.messages())
        EXPECT_NE(m.title, QStringLiteral("Presentation Save"));
}

TEST_F(PresentationWindow, ANewPresentationWhoseLocationIsCancelledOrFailsLeavesNoWindow)
{
    // An empty location stands for the cancelled prompt. It is set before the windows are made,
    // since they receive the services in their constructor.
    services.promptLocation = [](bool) { return QString(); };
    QPointer<frmPreso> cancelled = new frmPreso(services);
    cancelled->Af_PromptOpen(true);
    QPointer<frmPreso> failed = new frmPreso(services);
    EXPECT_FALSE(failed->Af_OpenFile(TestEnv::freshDir(QStringLiteral("gone")) + QStringLiteral("/missing.mdb")));
    // settle() names no receiver, so one call carries out the pending deletions of both windows.
    settle();
    EXPECT_TRUE(cancelled.isNull());
    EXPECT_TRUE(failed.isNull());
}

TEST_F(PresentationWindow, ASavedPresentationOpensWithItsSlides)
{
    const QString path = TestEnv::freshDir(QStringLiteral("preso")) + QStringLiteral("/three.pre");
    {
        // The first window is destroyed before the second one opens, so the slides checked
        // afterwards have to come out of the file.
        QPointer<frmPreso> window = threeSlides();
        ASSERT_TRUE(Preso_FileSave(window->context(), path));
        delete window.data();
    }
    QPointer<frmPreso> window = new frmPreso(services);
    EXPECT_TRUE(window->Af_OpenSavedPresentation(path, false)) << "no database to connect to";
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("three.pre"));
    const PresentationContext p = window->context();
    ASSERT_EQ(p.state().SlideCount, 3);
    EXPECT_EQ(p.state().slide(3).Title, QStringLiteral("Summary"));
    // The table view holds the table of the slide being shown, so slide 2 (row 1) is selected
    // before its cell is read; "52" is what threeSlides() put at 2, 2.
    window->lstTitles_Click(1);
    EXPECT_EQ(window->slideViews().table().text(2, 2), QStringLiteral("52"));
    delete window.data();
}

TEST_F(PresentationWindow, SaveAsGivesTheWindowTheNameOfTheFileWritten)
{
    const QString folder = TestEnv::freshDir(QStringLiteral("saved"));
    QPointer<frmPreso> window = threeSlides();
    // If the window had this name already, the check after saving would prove nothing.
    ASSERT_NE(window->windowTitle(), QStringLiteral("results.pre"));
    // This must be called before the command: runCommand() does not return until the dialog is
    // closed, so the reply has to be waiting. The inner function copies the name and folder,
    // because it runs after this one has returned.
    const auto answer = [&](const QString& name) {
        DialogTest::whenModal([=](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(folder);
            // The edit is a child of Qt's own file dialog, found by its object name; a native
            // dialog of the platform would not have it.
            w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            // QFileDialog makes accept() protected while QDialog has it public. The call is
            // virtual, so the file dialog's own handling still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
    };

    answer(QStringLiteral("results.pre"));
    EXPECT_TRUE(window->runCommand(QStringLiteral("miFSaveAs")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("results.pre"));
    EXPECT_FALSE(window->context().state().Modified);

    // A copy under another kind of name leaves the presentation and its caption where they were.
    answer(QStringLiteral("copy.txt"));
    EXPECT_TRUE(window->runCommand(QStringLiteral("miFSaveAs")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/copy.txt")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("results.pre"));
    delete window.data();
}

// File > Save of a presentation never saved asks for its file; a name typed without an extension
// takes that of the kind of file chosen in the dialog, so a presentation file is written as
// ".pre", names the window and is offered by File > Open, and a slide show chosen as its kind is
// written as ".pptx".
TEST_F(PresentationWindow, SaveOfAnUntitledPresentationAsksAndTypedNamesTakeTheKindsExtension)
{
    const QString folder = TestEnv::freshDir(QStringLiteral("untitled"));
    QStringList written;
    // The slide show writer is replaced by one that records the file name and writes a few bytes,
    // so the test sees which path the command settled on. It must be set before threeSlides()
    // passes the services to the window.
    services.outputs = [&] {
        PresentationOutputs outputs;
        outputs.slideShow = [&](const PresentationContext&, const QString& path) {
            written << QFileInfo(path).fileName();
            TestEnv::writeBytes(path, "show");
            return true;
        };
        return outputs;
    };
    QPointer<frmPreso> window = threeSlides();
    // An empty path is what makes the later miFSave ask for a file.
    ASSERT_TRUE(window->context().state().Path.isEmpty());
    const QString untitled = window->windowTitle();
    const auto answer = [&](const QString& name, const QString& kind) {
        DialogTest::whenModal([=](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Save As"));
            dialog->setDirectory(folder);
            if (!kind.isEmpty()) {
                // The filter is looked up among those offered before it is selected, so a changed
                // wording fails here with the list of filters and not later with a wrong
                // extension.
                ASSERT_TRUE(dialog->nameFilters().contains(kind)) << dialog->nameFilters().join(u'|').toStdString();
                dialog->selectNameFilter(kind);
            }
            w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            static_cast<QDialog*>(dialog)->accept();
        });
    };

    // A slide show chosen as the kind: "slides" is written as "slides.pptx"; the presentation
    // itself is still unsaved.
    answer(QStringLiteral("slides"), QStringLiteral("PowerPoint Presentation Files (*.pptx)"));
    EXPECT_TRUE(window->runCommand(QStringLiteral("miFSaveAs")));
    EXPECT_EQ(written, QStringList { QStringLiteral("slides.pptx") });
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/slides")));
    EXPECT_EQ(window->windowTitle(), untitled);

    // File > Save: the same question; the kind the dialog starts with is a presentation file.
    answer(QStringLiteral("results"), QString());
    EXPECT_TRUE(window->runCommand(QStringLiteral("miFSave")));
    const QString path = folder + QStringLiteral("/results.pre");
    ASSERT_TRUE(QFileInfo::exists(path));
    // The header shows that the content is in the presentation format too, not just the name.
    EXPECT_TRUE(TestEnv::readBytes(path).startsWith("VELMORA PRE5 FILEFORMAT"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/results")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("results.pre"));
    EXPECT_EQ(window->context().state().Path, path);
    EXPECT_FALSE(window->context().state().Modified);
    // File > Open offers presentation files by their extension.
    EXPECT_EQ(QDir(folder).entryList({ QStringLiteral("*.pre") }, QDir::Files), QStringList { "results.pre" });

    // Saved once, Save writes to its file without asking.
    window->context().state().Modified = true;
    // No reply has been prepared for a dialog this time. The flag raised just before and cleared
    // by the command shows that the save did take place.
    EXPECT_TRUE(window->runCommand(QStringLiteral("miFSave")));
    EXPECT_FALSE(window->context().state().Modified);
    delete window.data();
}

TEST_F(PresentationWindow, CommandsWorkOnTheWindowsPresentation)
{
    QPointer<frmPreso> window = threeSlides();
    struct Case {
        const char* command;
        QStringList titles; // the slides afterwards
        QList<int> marked; // the marked rows of the list afterwards
        int current;
    };
    // The cases run in order on one window, each starting where the last one ended. After the
    // first, row 1 is marked but slide 1 is current, and Move Down moves slide 1: it works on the
    // current slide, not on the marked row. The new text slide goes in after the current one,
    // becomes slide 2 (row 1) and has an empty title.
    const Case cases[] = {
        { "miLTSelectAllTableSlides", { "Respondents by age", "Age groups", "Summary" }, { 1 }, 1 },
        { "miSMoveSlideDownOne", { "Age groups", "Respondents by age", "Summary" }, { 1 }, 2 },
        { "miSMoveSlideUpOne", { "Respondents by age", "Age groups", "Summary" }, { 0 }, 1 },
        { "miSNewTextSlide", { "Respondents by age", "", "Age groups", "Summary" }, { 1 }, 2 },
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(window->runCommand(QLatin1String(c.command))) << c.command;
        const PresentationContext p = window->context();
        QStringList titles;
        for (int i = 1; i <= p.state().SlideCount; ++i)
            titles.append(p.state().slide(i).Title);
        EXPECT_EQ(titles, c.titles) << c.command;
        QList<int> marked;
        for (const int r : window->slideViews().titles().selectedRows())
            marked.append(r);
        EXPECT_EQ(marked, c.marked) << c.command;
        EXPECT_EQ(p.state().CurrentSlide, c.current) << c.command;
    }
    EXPECT_FALSE(window->runCommand(QStringLiteral("miFOpen"))) << "left to the main window";
    window->context().state().Modified = false;
    delete window.data();
}

TEST_F(PresentationWindow, UpdateAllSlidesRunsWithTheWindowTakingNoInput)
{
    QPointer<frmPreso> window = threeSlides();
    window->show();
    QStringList enabledWhileAsked;
    // The handler runs while the question is being asked, the one moment at which the test can see
    // whether the window takes input.
    prompter.onMessage([&](const PromptMessage& m) {
        enabledWhileAsked.append(
            m.title + (window->isEnabled() ? QStringLiteral(": input") : QStringLiteral(": none")));
    });
    prompter.queueAnswer(PromptAnswer::No);
    EXPECT_TRUE(window->runCommand(QStringLiteral("miSUpdateAllSlides")));
    // The handler refers to local variables of this test, while the prompter belongs to the
    // fixture and outlives them, so it is taken off again.
    prompter.onMessage({});
    EXPECT_EQ(enabledWhileAsked, QStringList({ "Update All Slides: none" }));
    EXPECT_TRUE(window->isEnabled()) << "input comes back after the walk";
    delete window.data();
}

} // namespace
