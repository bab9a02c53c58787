// The presentation window's chart commands on a chart slide: the style-flag tools and what the
// view shows, the grids, stacking and its check marks, the chart types and titles in the slide's
// code, the chart's dialogs (each kept in the slide's chart file and in the presentation file),
// the palette and pattern bars, the chart's own toolbar, and the tools the window leaves to the
// main window.
#include "PresentationMainWindow.h"
#include "PresentationsTestSupport.h"
#include "presentations/ChartToolStrips.h"
#include "presentations/ChartView.h"
#include "presentations/frmPreso.h"

#include "appenv/tests/RecordingSpelling.h"
#include "host/HostPaths.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarLayout.h"
#include "host/gui/CommandBarTool.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "platform/tests/DialogTestSupport.h"
#include "reports/ChartFile.h"
#include "reports/ChartModel.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationFileSave.h"
#include "reports/PresentationRegistry.h"
#include "reports/PresentationSlides.h"
#include "reports/SlideContent.h"
#include "reports/SlideMarkupSetters.h"
#include "testsupport/TestEnvironment.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPercentBarSeries>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using DialogTest::child;
using DialogTest::whenModal;

// Runs the chart commands of a real frmPreso against a command bar loaded from the installed
// layout. Slide 1 is a column chart of two series and is on view; slide 2 is a text slide. A test
// passes a tool to one of the window's command methods and then compares the places where the
// result must agree: the chart model, the drawn view, the tool's check mark, the slide's chart
// file and the slide's code.
class ChartCommands : public ReportsTest::Fixture {
protected:
    void SetUp() override
    {
        ReportsTest::Fixture::SetUp();
        // The bar comes from the layout file, so a tool name used in a test has to be in that
        // file.
        bar = std::make_unique<CommandBar>(&host);
        bar->load(CommandBarLayout::read(HostPaths::installDataDir() + QStringLiteral("/commandbars.txt")));
        services.registry = registry;
        services.charts = std::make_shared<ChartOperations>(operations());
        services.prompter = &prompter;
        services.spelling = &spelling;
        services.opening = OpeningTest::idleOpening();
        PresentationsTest::handMainWindow(services);
        // The window asks for the bar through this callback, so the bar must live as long as the
        // window; TearDown deletes the window while the fixture's members still exist.
        services.commandBar = [this] { return bar.get(); };
        window = new frmPreso(services);
        window->resize(900, 560);
        const PresentationContext p = window->context();
        ASSERT_TRUE(Preso_FileNew(p));
        const PresentationContext q = window->context();
        // Tabs part the cells and line ends the rows. The first row names the series, Men and
        // Women, after an empty corner cell; each further row is an age group, such as 18-24 with
        // 12 and 15. That makes two series of three points.
        cfx_CreateChartFromData(
            chart(), QStringLiteral("\tMen\tWomen\r\n18-24\t12\t15\r\n25-39\t30\t22\r\n40-64\t25\t31"), false);
        cfx_SetTypeFromStr(chart(), QStringLiteral("Columns"));
        chart().setTitle(ChartTitle::Top, QStringLiteral("Respondents by age"));
        q.state().slide(1).Title = QStringLiteral("Respondents by age");
        // The chart is stored in slide 1 before the text slide takes its place on view.
        // Preso_DspSld then goes back to slide 1, because the commands under test work on the
        // slide shown.
        Preso_StoreXMLTemplate(q, 1);
        Preso_SaveCurSld(q);
        ASSERT_TRUE(Preso_InsTxtBlankSlide(q));
        Preso_SaveCurSld(q);
        Preso_DspSld(q, 1, true, false);
        // Building the slides is not a user's change; from here on, Modified tells only what a
        // test's own commands did.
        q.state().Modified = false;
        window->UpdateMenus();
        // (Showing the new presentation's blank slide before it had a chart file was reported.)
        TestEnv::clearDiagnostics();
    }

    // A test that expects a report must check and clear it itself, or it fails here.
    void TearDown() override
    {
        // Nothing a command did was reported as a failure.
        EXPECT_EQ(TestEnv::diagnostics(), QString());
        // The pointer is empty if the window has already gone. Modified is cleared first, so that
        // the window goes without changes left to save.
        if (window) {
            window->context().state().Modified = false;
            delete window.data();
        }
    }

public:
    // These helpers are public because the tests' lambdas reach them through a ChartCommands
    // reference, which protected access from a derived test class does not allow.
    ChartModel& chart() { return window->slideViews().chart(); }
    ChartView& view() { return *window->findChild<ChartView*>(QStringLiteral("chtSlide")); }
    // The chart the view shows, as drawn by the engine.
    QChart* shown() { return view().findChild<QChartView*>()->chart(); }

    CommandBarTool& tool(const char* name)
    {
        CommandBarTool* t = bar->findTool(QLatin1String(name));
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }

    // The chart as the slide's chart file holds it.
    ChartModel chartFile()
    {
        // The file is read anew at each call, so the result is what the last command saved and not
        // the chart in memory. A file that cannot be read fails the test and gives a default
        // chart, which lets the remaining checks run.
        const PresentationContext p = window->context();
        QFile file(p.state().slide(1).ContentFile);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const ChartFileRead read = ChartFile_Read(file.readAll());
        EXPECT_TRUE(read.chart.has_value()) << read.problem.toStdString();
        return read.chart.value_or(ChartModel());
    }

    // Null when the view shows no series, or when the first one is not a bar series, as with a pie
    // or lines. A percent bar series also passes, since it derives from QAbstractBarSeries.
    QAbstractBarSeries* barsShown()
    {
        const QList<QAbstractSeries*> series = shown()->series();
        return series.isEmpty() ? nullptr : qobject_cast<QAbstractBarSeries*>(series.first());
    }

    QMainWindow host;
    std::unique_ptr<CommandBar> bar;
    // Shared by all windows made from these services, so a second window opened by a test keeps
    // its presentation in the same registry.
    std::shared_ptr<PresentationRegistry> registry = std::make_shared<PresentationRegistry>();
    RecordingSpelling spelling;
    PresentationWindowServices services = PresentationsTest::windowServices();
    // Does not own the window; it turns null when the window is deleted.
    QPointer<frmPreso> window;
};

TEST_F(ChartCommands, EachStyleToolTogglesItsFlagAndWhatTheViewShows)
{
    // A widget reports itself visible only when its parents are shown too, so the checks of the
    // toolbar and the two bars need the window on screen.
    window->show();
    using Shown = std::function<bool(ChartCommands&)>;
    struct Case {
        const char* tool;
        uint32_t bit;
        Shown shown; // none: the screen does not draw it
    };
    const Case cases[] = {
        { "miCShowValues", ChartStyle::ShowValues, [](ChartCommands& t) { return t.barsShown()->isLabelsVisible(); } },
        { "miCShowSeriesLegend(YLegend)", ChartStyle::SeriesLegend,
            [](ChartCommands& t) { return t.shown()->legend()->isVisible(); } },
        { "miCShowPointLegend(XLegend)", ChartStyle::PointLegend, {} },
        { "miCClusterIn3D", ChartStyle::ClusterIn3D, {} },
        { "miCToolbar", ChartStyle::Toolbar,
            [](ChartCommands& t) { return t.view().strips().toolbar()->isVisible(); } },
        { "miCPaletteBar", ChartStyle::PaletteBar,
            [](ChartCommands& t) { return t.view().strips().paletteBar()->isVisible(); } },
        { "miCPatternBar", ChartStyle::PatternBar,
            [](ChartCommands& t) { return t.view().strips().patternBar()->isVisible(); } },
    };
    for (const Case& c : cases) {
        CommandBarTool& t = tool(c.tool);
        const bool before = chart().hasStyle(c.bit);
        // Each tool is used twice, first to the opposite state and then back. A flag that starts
        // on is expected off and then on, so both directions are checked whatever the default is,
        // and the next case finds the chart as it was.
        for (const bool on : { !before, before }) {
            EXPECT_TRUE(window->ChartMenuCommands(t)) << c.tool;
            EXPECT_EQ(t.checked(), on) << c.tool;
            EXPECT_EQ(chart().hasStyle(c.bit), on) << c.tool;
            EXPECT_EQ(chartFile().hasStyle(c.bit), on) << c.tool << ": the slide's chart file";
            // An empty function tests as false; calling it would throw.
            if (c.shown) {
                EXPECT_EQ(c.shown(*this), on) << c.tool << ": the view";
            }
        }
    }
    // The 3-D view is a switch of its own; the screen keeps drawing the chart flat.
    EXPECT_TRUE(window->ChartMenuCommands(tool("miCShow3DView")));
    EXPECT_TRUE(chart().view3D());
    EXPECT_TRUE(tool("miCShow3DView").checked());
    EXPECT_TRUE(window->context().state().Modified);
}

TEST_F(ChartCommands, EachGridToolLeavesTheOtherGridAsItWas)
{
    struct Case {
        int start;
        const char* twice;
    };
    const Case cases[] = {
        { ChartGrid::Horizontal, "miCShowVerticalGrid" },
        { 0, "miCShowVerticalGrid" },
        { ChartGrid::Vertical, "miCShowHorizontalGrid" },
        { ChartGrid::Vertical | ChartGrid::Horizontal, "miCShowHorizontalGrid" },
    };
    for (const Case& c : cases) {
        // The grid is set on the model directly, behind the window's back, which leaves the tools'
        // check marks on the old state until the menus are refreshed.
        chart().setGrid(c.start);
        window->UpdateMenus(); // the check marks follow the chart shown
        CommandBarTool& t = tool(c.twice);
        const int flag = QLatin1String(c.twice) == QLatin1String("miCShowVerticalGrid") ? ChartGrid::Vertical
                                                                                        : ChartGrid::Horizontal;
        EXPECT_TRUE(window->ChartMenuCommands(t));
        // The exclusive or flips just the tool's own grid. From Horizontal, the vertical tool
        // gives both grids and the second use gives Horizontal again; from both, the horizontal
        // tool leaves Vertical and then restores both.
        EXPECT_EQ(chart().grid(), c.start ^ flag) << c.twice << " from " << c.start;
        EXPECT_TRUE(window->ChartMenuCommands(t));
        EXPECT_EQ(chart().grid(), c.start) << c.twice << " twice from " << c.start;
    }
}

TEST_F(ChartCommands, StackingChecksOnlyTheChosenTool)
{
    const char* const stacked[] = { "miSDUnstacked", "miSDStacked", "miSDStackedTo100%" };
    // Lists the checked tools by name, so comparing with a list of one name also proves that the
    // other two are unchecked.
    const auto checks = [&] {
        QStringList on;
        for (const char* name : stacked)
            if (tool(name).checked())
                on << QLatin1String(name);
        return on;
    };
    EXPECT_TRUE(window->StackedMenuCommands(tool("miSDStacked")));
    EXPECT_EQ(chart().stacking(), ChartStacking::Stacked);
    EXPECT_EQ(checks(), QStringList({ "miSDStacked" }));
    // The tool chosen before is still checked at this point, and the window has to uncheck it.
    EXPECT_TRUE(window->StackedMenuCommands(tool("miSDStackedTo100%")));
    EXPECT_EQ(chart().stacking(), ChartStacking::Stacked100);
    EXPECT_EQ(checks(), QStringList({ "miSDStackedTo100%" })) << "the submenu shows only the last choice";
    EXPECT_NE(qobject_cast<QPercentBarSeries*>(barsShown()), nullptr) << "the view stacks to 100%";
    EXPECT_EQ(chartFile().stacking(), ChartStacking::Stacked100);
    // The menu state, when it is next refreshed, agrees.
    window->UpdateMenus();
    EXPECT_EQ(checks(), QStringList({ "miSDStackedTo100%" }));
}

TEST_F(ChartCommands, EachChartTypeSetsTheChartAndTheSlidesCode)
{
    struct Case {
        const char* tool;
        ChartGallery gallery;
        bool horizontal;
        const char* coded; // the type in the slide's code
    };
    // Columns and horizontal bars share the gallery Bar and differ only in the horizontal flag,
    // which is why that flag is compared for Bar alone.
    const Case cases[] = {
        { "miCTypePie", ChartGallery::Pie, false, "Pie" },
        { "miCTypeDoughnut", ChartGallery::Doughnut, false, "Doughnut" },
        { "miCTypeColumns", ChartGallery::Bar, false, "Columns" },
        { "miCTypeHorizontalBars", ChartGallery::Bar, true, "Horizontal Bars" },
        { "miCTypePareto", ChartGallery::Pareto, false, "Pareto" },
        { "miCTypeArea", ChartGallery::Area, false, "Area" },
        { "miCTypeLines", ChartGallery::Line, false, "Lines" },
        { "miCTypeFitToCurve", ChartGallery::Spline, false, "Fit To Curve" },
        { "miCTypeCubes", ChartGallery::Cube, false, "Cubes" },
        { "miCTypeScatter(XVsY)", ChartGallery::Scatter, false, "Scatter (X Vs. Y)" },
    };
    // The types are set one after another on the same chart, so each change starts from the type
    // before it: the columns follow a doughnut and the horizontal bars follow the columns.
    for (const Case& c : cases) {
        EXPECT_TRUE(window->ChartTypeMenuCommands(tool(c.tool))) << c.tool;
        EXPECT_EQ(chart().gallery(), c.gallery) << c.tool;
        if (c.gallery == ChartGallery::Bar) {
            EXPECT_EQ(chart().horizontal(), c.horizontal) << c.tool;
        }
        EXPECT_EQ(chartFile().gallery(), c.gallery) << c.tool;
        // The code is a third record beside the model and the chart file, and it names the type by
        // its text, as in type="Pie".
        const QString code = Preso_CurSldTemCde(window->context());
        EXPECT_TRUE(code.contains(QStringLiteral("type=\"") + QLatin1String(c.coded) + u'"'))
            << c.tool << ": " << code.toStdString();
    }
}

// A chart of two series whose series legend is shown keeps it through a change of kind on the
// chart's menus: horizontal bars name their series as columns do, on the screen and in the
// slide's chart file.
TEST_F(ChartCommands, TheSeriesLegendStaysThroughAChangeOfKind)
{
    window->show();
    // Horizontal bars come twice, so that they are reached from the columns at first and from the
    // lines at the end.
    for (const char* type : { "miCTypeHorizontalBars", "miCTypeColumns", "miCTypeLines", "miCTypeHorizontalBars" }) {
        // The tool toggles, so it is used only while the legend is off; using it on a shown legend
        // would hide it.
        if (!chart().hasStyle(ChartStyle::SeriesLegend)) {
            EXPECT_TRUE(window->ChartMenuCommands(tool("miCShowSeriesLegend(YLegend)")));
        }
        ASSERT_TRUE(chart().hasStyle(ChartStyle::SeriesLegend));
        EXPECT_TRUE(window->ChartTypeMenuCommands(tool(type))) << type;
        EXPECT_TRUE(chart().hasStyle(ChartStyle::SeriesLegend)) << type;
        EXPECT_TRUE(chartFile().hasStyle(ChartStyle::SeriesLegend)) << type;
        const QLegend* legend = shown()->legend();
        EXPECT_TRUE(legend->isVisible()) << type;
        // Hidden markers are passed over, so the list holds the names the user can read in the
        // legend.
        QStringList named;
        for (QLegendMarker* marker : legend->markers())
            if (marker->isVisible())
                named << marker->label();
        EXPECT_EQ(named, (QStringList { "Men", "Women" })) << type;
    }
    EXPECT_EQ(chart().horizontal(), true);
    // Without the legend before, the change of kind shows none.
    EXPECT_TRUE(window->ChartMenuCommands(tool("miCShowSeriesLegend(YLegend)")));
    // The tool above has switched the flag off. A change of kind that set the legend for itself,
    // rather than keeping the former state, would fail here.
    EXPECT_TRUE(window->ChartTypeMenuCommands(tool("miCTypeColumns")));
    EXPECT_FALSE(chart().hasStyle(ChartStyle::SeriesLegend));
    EXPECT_FALSE(shown()->legend()->isVisible());
}

TEST_F(ChartCommands, TitleToolsStoreAllFourTitlesLeftRightBottomThenTop)
{
    // A code whose chart tag carries no titles yet: each title goes in right after "<chart", so
    // the tag shows the order they were stored in, the last one first.
    const PresentationContext p = window->context();
    p.codes()[1] = QStringLiteral("<slide> <chart type='bar'> <table title=' ' intro=' '> "
                                  "<tr><td>column1</td><td>column2</td></tr> </table> </chart>");
    // Right and bottom go straight into the model and top was set in SetUp; the left title is the
    // one asked for. The left title tool must nevertheless write all four into the code.
    chart().setTitle(ChartTitle::Right, QStringLiteral("Per cent"));
    chart().setTitle(ChartTitle::Bottom, QStringLiteral("Age group"));
    prompter.queueInput(QStringLiteral("Respondents"));
    EXPECT_TRUE(window->ChartTitleMenuCommands(tool("miSTLeftTitle")));
    EXPECT_EQ(chart().title(ChartTitle::Left), QStringLiteral("Respondents"));
    const QString code = Preso_CurSldTemCde(window->context());
    // Left goes in first and is pushed along by right, then bottom, then top. Read from the tag's
    // start, the order is therefore top, bottom, right, left, with the old type attribute last.
    EXPECT_TRUE(
        code.contains(QStringLiteral("<chart top=\"Respondents by age\" bottom=\"Age group\" right=\"Per cent\" "
                                     "left=\"Respondents\" type='bar'>")))
        << code.toStdString();
    EXPECT_EQ(p.state().slide(1).Title, QStringLiteral("Respondents by age"));

    // Each title tool asks for its own title.
    struct Case {
        const char* tool;
        ChartTitle title;
    };
    const Case cases[] = {
        { "miSTRightTitle", ChartTitle::Right },
        { "miSTBottomTitle", ChartTitle::Bottom },
        { "miSTTopTitle", ChartTitle::Top },
    };
    for (const Case& c : cases) {
        // The tool's own name serves as the typed title, so the three texts differ and a title
        // stored in the wrong place would be noticed.
        prompter.queueInput(QLatin1String(c.tool));
        EXPECT_TRUE(window->ChartTitleMenuCommands(tool(c.tool)));
        EXPECT_EQ(chart().title(c.title), QLatin1String(c.tool));
    }
    EXPECT_EQ(window->context().state().slide(1).Title, QStringLiteral("miSTTopTitle"))
        << "the top title is the slide's";
    // The slide is recomputed from its code after its titles are stored; this window's survey has
    // no questionnaire, which the recomputation reports, leaving the chart as it was.
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("The survey has no questionnaire")));
    // The report was expected, and TearDown fails on any that is left.
    TestEnv::clearDiagnostics();
}

TEST_F(ChartCommands, EachDialogChangesTheChartAndTheFilesKeepTheChange)
{
    using Script = std::function<void(QWidget*)>;
    using Check = std::function<bool(const ChartModel&)>;
    const auto ok = [](QWidget* w) { child<QPushButton>(w, "ok")->click(); };
    // One dialog: run opens it and does not return until it is closed, script works its controls
    // meanwhile, and changed is asked of both the model and the chart file afterwards.
    struct Case {
        const char* what;
        std::function<bool()> run; // the command, as its tool runs it
        Script script;
        Check changed;
    };
    // The name is captured by value, because the returned function is called long after this
    // lambda has ended.
    const auto run = [&](const char* name) { return [this, name] { return window->ChartMenuCommands(tool(name)); }; };
    const auto font
        = [&](const char* name) { return [this, name] { return window->FormatFontMenuCommands(tool(name)); }; };
    const auto chooseFont = [](QWidget* w) {
        auto* dialog = qobject_cast<QFontDialog*>(w);
        QFont chosen = dialog->currentFont();
        // A style name left on the font takes precedence over weight and slant in Qt's font
        // matching, so it is emptied before bold is set.
        chosen.setStyleName(QString());
        chosen.setPointSizeF(17);
        chosen.setBold(true);
        dialog->setCurrentFont(chosen);
        dialog->accept();
    };
    // The order matters, since the cases change one chart in turn. "Values Font" expects the
    // constant legend not to be at 17 points yet, so it has to come before "Constant Legend",
    // which sets just that.
    std::vector<Case> cases {
        { "Scales", run("miCScales"),
            [&](QWidget* w) {
                EXPECT_TRUE(child<QCheckBox>(w, "autoMaximum")->isChecked()) << "automatic by default";
                child<QCheckBox>(w, "autoMinimum")->setChecked(false);
                child<QCheckBox>(w, "autoMaximum")->setChecked(false);
                child<QCheckBox>(w, "autoStep")->setChecked(false);
                // Starts with a refused range, 50 to 40. Lowering the minimum to 10 further down
                // makes it 10 to 40 with a step of 5, which is what the check expects in the
                // model.
                child<QDoubleSpinBox>(w, "minimum")->setValue(50);
                child<QDoubleSpinBox>(w, "maximum")->setValue(40);
                child<QDoubleSpinBox>(w, "step")->setValue(5);
                ok(w);
                // A minimum above the maximum keeps the dialog open and says why.
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(
                    child<QLabel>(w, "problem")->text(), QStringLiteral("The minimum must be less than the maximum."));
                child<QDoubleSpinBox>(w, "minimum")->setValue(10);
                DialogTest::screenshot(*w, QStringLiteral("chart-scales.png"));
                ok(w);
            },
            [](const ChartModel& c) {
                return c.valueScale() == ChartValueScale { 10, 40, 5 };
            } },
        { "Series", run("miCSeries"),
            [&](QWidget* w) {
                auto* list = child<QListWidget>(w, "series");
                EXPECT_EQ(list->count(), 2);
                EXPECT_EQ(list->item(1)->text(), QStringLiteral("Women"));
                list->setCurrentRow(1);
                // The script for the colour dialog has to be set up before the button is clicked,
                // because the click opens that dialog and waits for it inside the series dialog.
                whenModal(
                    [](QWidget* colours) {
                        auto* dialog = qobject_cast<QColorDialog*>(colours);
                        ASSERT_NE(dialog, nullptr);
                        dialog->setCurrentColor(QColor(0x11, 0x88, 0x44));
                        dialog->accept();
                    },
                    w);
                child<QPushButton>(w, "colour")->click();
                auto* pattern = child<QComboBox>(w, "pattern");
                // The entry is found by its brush style and not by its position, so the order of
                // the list does not matter here.
                pattern->setCurrentIndex(pattern->findData(int(Qt::BDiagPattern)));
                DialogTest::screenshot(*w, QStringLiteral("chart-series.png"));
                ok(w);
            },
            [](const ChartModel& c) {
                // The second series must have both the new colour and the new pattern, while the
                // first keeps its default look.
                return c.look(1) == ChartLook { QColor(0x11, 0x88, 0x44), Qt::BDiagPattern }
                && c.look(0) == ChartModel::defaultLook(0);
            } },
        { "Properties", run("miCProperties"),
            [&](QWidget* w) {
                EXPECT_EQ(child<QComboBox>(w, "type")->currentText(), QStringLiteral("Columns"));
                child<QComboBox>(w, "type")->setCurrentText(QStringLiteral("Horizontal Bars"));
                child<QComboBox>(w, "stacking")->setCurrentIndex(1);
                child<QCheckBox>(w, "seriesLegend")->setChecked(false);
                child<QCheckBox>(w, "showValues")->setChecked(true);
                // Only the vertical grid is ticked, yet the check asks for both: the chart's
                // horizontal grid was on already and has to survive the dialog.
                child<QCheckBox>(w, "verticalGrid")->setChecked(true);
                DialogTest::screenshot(*w, QStringLiteral("chart-properties.png"));
                ok(w);
            },
            [](const ChartModel& c) {
                return c.gallery() == ChartGallery::Bar && c.horizontal() && c.stacking() == ChartStacking::Stacked
                    && !c.hasStyle(ChartStyle::SeriesLegend) && c.hasStyle(ChartStyle::ShowValues)
                    && c.grid() == (ChartGrid::Vertical | ChartGrid::Horizontal);
            } },
        { "Rotate In 3D", run("miCRotateIn3D"),
            [&](QWidget* w) {
                child<QSpinBox>(w, "angleX")->setValue(15);
                child<QSpinBox>(w, "angleY")->setValue(200);
                DialogTest::screenshot(*w, QStringLiteral("chart-rotate.png"));
                ok(w);
            },
            [](const ChartModel& c) { return c.angleX() == 15 && c.angleY() == 200; } },
        // The values font is element 7 and the constant legend 8, the other way round from the
        // menu's order.
        { "Values Font", font("miFontValuesFont"), chooseFont,
            [](const ChartModel& c) {
                // Checking that the constant legend did not get 17 points catches a mix-up of the
                // two elements, which checking the values font alone would not.
                return c.font(ChartElement::Values).pointSize == 17
                    && c.font(ChartElement::ConstantLegend).pointSize != 17;
            } },
        { "Constant Legend", font("miFontConstantLegend"), chooseFont,
            [](const ChartModel& c) { return c.font(ChartElement::ConstantLegend).pointSize == 17; } },
        { "Left Title font", font("miFontLeftTitle"), chooseFont,
            [](const ChartModel& c) { return c.font(ChartElement::LeftTitle).pointSize == 17; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cancel changes nothing.
        const ChartModel before = chart();
        window->context().state().Modified = false;
        // The rejection is set up before the command runs, since the command waits for its dialog.
        // The command still returns true: a cancelled dialog means that the window took the tool,
        // not that anything changed.
        whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        EXPECT_TRUE(c.run());
        EXPECT_EQ(chart(), before);
        EXPECT_FALSE(window->context().state().Modified);

        // The same command runs again, now with the case's own script. Modified is still false
        // from the cancelled run, so the check below shows that this run set it.
        whenModal(c.script);
        EXPECT_TRUE(c.run());
        EXPECT_TRUE(c.changed(chart()));
        EXPECT_TRUE(window->context().state().Modified);
        EXPECT_TRUE(c.changed(chartFile())) << "the slide's chart file";
    }
    // The properties dialog's new kind went into the slide's code too.
    EXPECT_TRUE(Preso_CurSldTemCde(window->context()).contains(QStringLiteral("type=\"Horizontal Bars\"")));

    // Saved and opened again, the presentation shows the chart as the dialogs left it.
    const ChartModel changed = chart();
    const QString path = TestEnv::freshDir(QStringLiteral("preso")) + QStringLiteral("/chart.pre");
    ASSERT_TRUE(Preso_FileSave(window->context(), path));
    // A second window on the same services, opened while the first still holds its presentation,
    // so the chart compared below has to come from the saved file.
    QPointer<frmPreso> reopened = new frmPreso(services);
    EXPECT_TRUE(reopened->Af_OpenSavedPresentation(path, false));
    ASSERT_FALSE(reopened.isNull());
    EXPECT_EQ(reopened->slideViews().chart(), changed);
    reopened->context().state().Modified = false;
    delete reopened.data();
}

TEST_F(ChartCommands, APaletteOrPatternPickedGoesToTheSeriesClickedNext)
{
    window->show();
    EXPECT_TRUE(window->ChartMenuCommands(tool("miCPaletteBar")));
    EXPECT_TRUE(window->ChartMenuCommands(tool("miCPatternBar")));
    ChartToolStrips& strips = view().strips();
    ASSERT_TRUE(strips.paletteBar()->isVisible());
    // Emits the bar set's clicked signal in place of a real mouse click. The bars are looked up at
    // each call, so that the signal comes from the series then on view.
    const auto clickSeries = [&](int series) {
        QAbstractBarSeries* bars = barsShown();
        ASSERT_NE(bars, nullptr);
        emit bars->barSets().at(series)->clicked(0);
    };

    // The colour of default look 5 differs from that of series 1, which starts with default look
    // 1, so a change can be seen.
    const QColor picked = ChartModel::defaultLook(5).colour;
    strips.paletteBar()->findChild<QAction*>(QStringLiteral("colour5"))->trigger();
    EXPECT_EQ(chart().look(1).colour, ChartModel::defaultLook(1).colour) << "nothing changes before the click";
    clickSeries(1);
    EXPECT_EQ(chart().look(1).colour, picked);
    EXPECT_EQ(chart().look(0), ChartModel::defaultLook(0));
    EXPECT_EQ(barsShown()->barSets().at(1)->brush().color(), picked) << "the view shows the new colour";
    EXPECT_EQ(chartFile().look(1).colour, picked);
    // The pick is used up: the next click changes nothing.
    clickSeries(0);
    EXPECT_EQ(chart().look(0), ChartModel::defaultLook(0));

    // A pattern goes the same way, and so does a colour from the toolbar's list.
    strips.patternBar()->findChild<QAction*>(QStringLiteral("pattern%1").arg(int(Qt::CrossPattern)))->trigger();
    clickSeries(0);
    // A picked pattern replaces only the pattern; the series keeps its colour.
    EXPECT_EQ(chart().look(0).pattern, Qt::CrossPattern);
    EXPECT_EQ(chart().look(0).colour, ChartModel::defaultLook(0).colour);
    QAction* drag = strips.toolbar()->findChild<QAction*>(QStringLiteral("Drag Color To Chart Item"));
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->statusTip(),
        QStringLiteral("Select a color from the dropdown list and drag it to the item whose color you want to change"));
    drag->menu()->findChild<QAction*>(QStringLiteral("colour2"))->trigger();
    clickSeries(0);
    // The colour is now that of default look 2, while the cross pattern from the click before
    // stays: a colour and a pattern are set independently of each other.
    EXPECT_EQ(chart().look(0), (ChartLook { ChartModel::defaultLook(2).colour, Qt::CrossPattern }));
}

TEST_F(ChartCommands, TheChartsToolbarRunsTheChartCommands)
{
    window->show();
    EXPECT_TRUE(window->ChartMenuCommands(tool("miCToolbar")));
    QToolBar* toolbar = view().strips().toolbar();
    ASSERT_TRUE(toolbar->isVisible());
    // The tools under their texts, in the chart's order, with their status texts.
    QStringList texts;
    for (QAction* action : toolbar->actions())
        texts << action->text();
    EXPECT_EQ(texts,
        QStringList({ "Drag Color To Chart Item", "Change Chart Type", "Show Or Hide 3D View", "Rotate In 3D",
            "Cluster In 3D", "Zoom In On Chart", "Show Or Hide Point Legend", "Show Or Hide Series Legend",
            "Show Or Hide Vertical Grid", "Show Or Hide Horizontal Grid", "Set Titles", "Change Text Fonts",
            "Pop-up Tool Menu", "Properties" }));
    // findChild searches by object name, so this works because the toolbar's actions are named by
    // their texts.
    const auto action = [&](const char* text) { return toolbar->findChild<QAction*>(QLatin1String(text)); };
    EXPECT_EQ(action("Cluster In 3D")->statusTip(),
        QStringLiteral("Show the chart series front to back (= pressed down) or side to side (= not depressed)"));
    // The lookup goes from a status text, here with "@" between its words, to the tool's text and
    // gives no value for a text it does not know.
    EXPECT_EQ(ChartToolbar_TextFor(QStringLiteral("Rotate@the@chart."))->first, QStringLiteral("Rotate In 3D"));
    EXPECT_FALSE(ChartToolbar_TextFor(QStringLiteral("Something else")).has_value());

    // Its tools are the command bar's: check marks included.
    const int grid = chart().grid();
    action("Show Or Hide Vertical Grid")->trigger();
    EXPECT_EQ(chart().grid(), grid | ChartGrid::Vertical);
    EXPECT_TRUE(tool("miCShowVerticalGrid").checked());
    // Entries of the drop-down menus are found by the command bar's tool names, unlike the
    // toolbar's own actions, which go by their texts.
    action("Pop-up Tool Menu")->menu()->findChild<QAction*>(QStringLiteral("miCPaletteBar"))->trigger();
    EXPECT_TRUE(chart().hasStyle(ChartStyle::PaletteBar));
    EXPECT_TRUE(view().strips().paletteBar()->isVisible());

    // A chart slide with its toolbar and palette bar, as the user sees it.
    PresentationsTest::keepScreenshot(window->grab().toImage(), QStringLiteral("frmPreso-chart-toolbar.png"));
    // The chart keeps to the room below the strips: none of it is cut off at the bottom.
    EXPECT_LE(shown()->size().height(), view().height() - view().strips().height());

    // The drop-down entry reaches the same type command as the menu does.
    action("Change Chart Type")->menu()->findChild<QAction*>(QStringLiteral("miCTypePie"))->trigger();
    EXPECT_EQ(chart().gallery(), ChartGallery::Pie);

    // Without the main command bar the tools stand in for themselves, checked as the chart is.
    services.commandBar = {};
    QPointer<frmPreso> alone = new frmPreso(services);
    alone->slideViews().chart() = chart();
    alone->findChild<ChartView*>(QStringLiteral("chtSlide"))->showChart(chart());
    QToolBar* itsToolbar = alone->findChild<ChartView*>(QStringLiteral("chtSlide"))->strips().toolbar();
    itsToolbar->findChild<QAction*>(QStringLiteral("Pop-up Tool Menu"))
        ->menu()
        ->findChild<QAction*>(QStringLiteral("miCPaletteBar"))
        ->trigger();
    EXPECT_FALSE(alone->slideViews().chart().hasStyle(ChartStyle::PaletteBar)) << "on, then off";
    delete alone.data();
}

TEST_F(ChartCommands, ToolsTheWindowDoesNotKnowAreLeftToTheMainWindow)
{
    struct Case {
        // Lets one loop call the different command methods, which share this signature.
        bool (frmPreso::*procedure)(CommandBarTool&);
        const char* category;
    };
    const Case cases[] = {
        { &frmPreso::ChartMenuCommands, "Chart" },
        { &frmPreso::ChartTitleMenuCommands, "SetTitle" },
        { &frmPreso::ChartTypeMenuCommands, "ChartType" },
        { &frmPreso::StackedMenuCommands, "Stacked" },
        { &frmPreso::FormatFontMenuCommands, "Font" },
        { &frmPreso::SetChartTool, "Chart" },
    };
    const ChartModel before = chart();
    for (const Case& c : cases) {
        CommandBarToolDef def;
        def.name = QStringLiteral("miCNotAChartTool");
        // The category suits the method called, so the tool is refused for its unknown name and
        // not for its category.
        def.category = QLatin1String(c.category);
        CommandBarTool unknown(def, false, nullptr);
        // The return value false is how a method says that the tool is not its own, leaving it to
        // the caller.
        EXPECT_FALSE((window.data()->*c.procedure)(unknown)) << c.category;
    }
    // A style tool is not a grid tool.
    EXPECT_FALSE(window->SetChartTool(tool("miCShowVerticalGrid")));
    // A refused tool must leave no trace: the chart equals the copy taken before the loop.
    EXPECT_EQ(chart(), before);
}

} // namespace
