// The presentation window's chart commands: the Chart menu, the chart titles, the chart types,
// stacking, the chart elements' fonts, the style-flag tools, and the chart's own toolbar, palette
// bar and pattern bar.
#include "presentations/frmPreso.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "presentations/ChartDialogs.h"
#include "presentations/ChartFormatAll.h"
#include "presentations/ChartToolStrips.h"
#include "presentations/ChartView.h"
#include "reports/ChartModel.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationRegistry.h"
#include "reports/PresentationSlides.h"
#include "reports/SlideContent.h"
#include "reports/SlideMarkupSetters.h"

#include <map>
#include <memory>

namespace {

QString procedure(const char* name)
{
    return QStringLiteral("Preso__s.") + QLatin1String(name);
}

// The style flag each flag tool switches.
const std::map<QString, uint32_t>& styleTools()
{
    static const std::map<QString, uint32_t> table {
        { QStringLiteral("miCClusterIn3D"), ChartStyle::ClusterIn3D },
        { QStringLiteral("miCShowValues"), ChartStyle::ShowValues },
        { QStringLiteral("miCShowPointLegend(XLegend)"), ChartStyle::PointLegend },
        { QStringLiteral("miCShowSeriesLegend(YLegend)"), ChartStyle::SeriesLegend },
        { QStringLiteral("miCToolbar"), ChartStyle::Toolbar },
        { QStringLiteral("miCPaletteBar"), ChartStyle::PaletteBar },
        { QStringLiteral("miCPatternBar"), ChartStyle::PatternBar },
    };
    return table;
}

// The element each font tool opens the font dialog for. The constant legend and the values
// trade places against their order in the menu.
const std::map<QString, int>& fontTools()
{
    static const std::map<QString, int> table {
        { QStringLiteral("miFontLeftTitle"), 0 },
        { QStringLiteral("miFontRightTitle"), 1 },
        { QStringLiteral("miFontTopTitle"), 2 },
        { QStringLiteral("miFontBottomTitle"), 3 },
        { QStringLiteral("miFontPointLegend(XLegend)"), 4 },
        { QStringLiteral("miFontSeriesLegend(YLegend)"), 5 },
        { QStringLiteral("miFontLegendBox"), 6 },
        { QStringLiteral("miFontConstantLegend"), 8 },
        { QStringLiteral("miFontValuesFont"), 7 },
    };
    return table;
}

const std::map<QString, int16_t>& titleTools()
{
    static const std::map<QString, int16_t> table {
        { QStringLiteral("miSTLeftTitle"), 0 },
        { QStringLiteral("miSTRightTitle"), 1 },
        { QStringLiteral("miSTTopTitle"), 2 },
        { QStringLiteral("miSTBottomTitle"), 3 },
    };
    return table;
}

bool isChartTypeTool(const QString& name)
{
    static const QStringList names { QStringLiteral("miCTypePie"), QStringLiteral("miCTypeDoughnut"),
        QStringLiteral("miCTypeColumns"), QStringLiteral("miCTypeHorizontalBars"), QStringLiteral("miCTypePareto"),
        QStringLiteral("miCTypeArea"), QStringLiteral("miCTypeLines"), QStringLiteral("miCTypeFitToCurve"),
        QStringLiteral("miCTypeCubes"), QStringLiteral("miCTypeScatter(XVsY)") };
    return names.contains(name);
}

const QStringList& stackedTools()
{
    static const QStringList names { QStringLiteral("miSDUnstacked"), QStringLiteral("miSDStacked"),
        QStringLiteral("miSDStackedTo100%") };
    return names;
}

// Whether the chart is as a checked tool of that name says.
bool chartHas(const ChartModel& chart, const QString& name)
{
    if (const auto style = styleTools().find(name); style != styleTools().end())
        return chart.hasStyle(style->second);
    if (name == QLatin1String("miCShow3DView"))
        return chart.view3D();
    if (name == QLatin1String("miCShowVerticalGrid"))
        return chart.grid() & ChartGrid::Vertical;
    if (name == QLatin1String("miCShowHorizontalGrid"))
        return chart.grid() & ChartGrid::Horizontal;
    if (const int at = int(stackedTools().indexOf(name)); at >= 0)
        return int(chart.stacking()) == at;
    return false;
}

// Runs `body`; a failure is reported under the procedure's name and the result held so far
// (true) stands.
template <typename F> bool commands(const char* name, F&& body)
{
    bool result = true;
    try {
        result = body();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure(name));
    }
    return result;
}

} // namespace

void frmPreso::connectChartStrips()
{
    ChartToolStrips& strips = chtSlide->strips();
    strips.setToolHandler([this](const QString& name, const QString& category) { chartToolbarTool(name, category); });
    connect(&strips, &ChartToolStrips::statusText, this, [this](const QString& text) {
        if (mServices.charts)
            mServices.charts->showStatus(text);
    });
    // "Drag Color To Chart Item": the colour or pattern picked goes to the item clicked next.
    connect(chtSlide, &ChartView::doubleClicked, this, &frmPreso::chtSlide_DoubleClick);
    connect(chtSlide, &ChartView::itemClicked, this, [this](int look) {
        guarded(procedure("chtSlide_Click"), [&] {
            if (chtSlide->strips().dropOn(mViews.chart(), look))
                chartChanged();
        });
    });
}

void frmPreso::chartChanged()
{
    chtSlide->showChart(mViews.chart());
    if (mIndex == 0)
        return;
    const PresentationContext p = context();
    if (Preso_CurPresoOrSlideTyp(p) != int16_t(SlideKind::Chart))
        return;
    p.state().Modified = true;
    // The slide's chart file keeps what the window shows.
    Preso_SaveCurSld(p);
}

void frmPreso::checkTool(CommandBarTool& tool, bool on)
{
    tool.setChecked(on);
    mToolStates[tool.name()].checked = on;
}

void frmPreso::chartToolbarTool(const QString& name, const QString& category)
{
    guarded(procedure("chtSlide_UserCommand"), [&] {
        CommandBar* bar = mServices.commandBar ? mServices.commandBar() : nullptr;
        CommandBarTool* tool = bar ? bar->findTool(name) : nullptr;
        // Without the main command bar (or a layout without the tool) a tool of the same name
        // stands in, checked as the chart is.
        std::unique_ptr<CommandBarTool> standIn;
        if (!tool) {
            CommandBarToolDef def;
            def.name = name;
            def.category = category;
            def.caption = ChartToolbar_Caption(name);
            standIn = std::make_unique<CommandBarTool>(def, false, nullptr);
            standIn->setChecked(chartHas(mViews.chart(), name));
            tool = standIn.get();
        }
        if (category == QLatin1String("Chart"))
            ChartMenuCommands(*tool);
        else if (category == QLatin1String("ChartType"))
            ChartTypeMenuCommands(*tool);
        else if (category == QLatin1String("SetTitle"))
            ChartTitleMenuCommands(*tool);
        else if (category == QLatin1String("Font"))
            FormatFontMenuCommands(*tool);
        else
            Debug_IllegalCase(name + QLatin1String(" in ") + category, procedure("chtSlide_UserCommand"));
    });
}

bool frmPreso::ChartMenuCommands(CommandBarTool& tool)
{
    return commands("ChartMenuCommands", [&] {
        const QString name = tool.name();
        ChartModel& chart = mViews.chart();
        if (name == QLatin1String("miCEditDatasheet")) {
            Preso_EditDatasheet(context());
            chtSlide->showChart(chart);
        } else if (name == QLatin1String("miCScales")) {
            if (ChartDialog_Scales(this, chart))
                chartChanged();
        } else if (name == QLatin1String("miCSeries")) {
            if (ChartDialog_Series(this, chart))
                chartChanged();
        } else if (name == QLatin1String("miCProperties")) {
            QString typeName;
            if (ChartDialog_Properties(this, chart, &typeName)) {
                chartChanged();
                // A new kind of chart is kept in the slide's code, as the chart-type menu keeps it,
                // so that recomputing the slide keeps it too.
                if (!typeName.isEmpty() && mIndex != 0
                    && Preso_CurPresoOrSlideTyp(context()) == int16_t(SlideKind::Chart))
                    Preso_SetXMLChartType(context(), typeName);
            }
        } else if (name == QLatin1String("miCRotateIn3D")) {
            if (ChartDialog_Rotate3D(this, chart))
                chartChanged();
        } else if (name == QLatin1String("miCShow3DView")) {
            checkTool(tool, !tool.checked());
            chart.setView3D(tool.checked());
            chartChanged();
        } else if (styleTools().count(name)) {
            SetChartTool(tool);
        } else if (name == QLatin1String("miCShowVerticalGrid") || name == QLatin1String("miCShowHorizontalGrid")) {
            checkTool(tool, !tool.checked());
            const int flag = name == QLatin1String("miCShowVerticalGrid") ? ChartGrid::Vertical : ChartGrid::Horizontal;
            chart.setGrid(tool.checked() ? (chart.grid() | flag) : (chart.grid() & ~flag));
            chartChanged();
        } else if (name == QLatin1String("miCFormatAllChartsLikeThisOne")) {
            // Failures are of no interest here: each chart is formatted as far as it goes.
            try {
                blockedWalk([&] { Preso_FmtAllCht(context()); });
            } catch (const AppError&) {
            }
            chtSlide->showChart(chart);
        } else {
            return false;
        }
        return true;
    });
}

bool frmPreso::SetChartTool(CommandBarTool& tool)
{
    return commands("SetChartTool", [&] {
        const auto style = styleTools().find(tool.name());
        if (style == styleTools().end())
            return false;
        checkTool(tool, !tool.checked());
        mViews.chart().setStyleBits(style->second, tool.checked());
        chartChanged();
        return true;
    });
}

bool frmPreso::ChartTitleMenuCommands(CommandBarTool& tool)
{
    return commands("ChartTitleMenuCommands", [&] {
        const auto title = titleTools().find(tool.name());
        if (title == titleTools().end())
            return false;
        ChartModel& chart = mViews.chart();
        mServices.charts->cfx_SetTitle(chart, title->second);
        chtSlide->showChart(chart);
        const PresentationContext p = context();
        // All four go into the slide's code: left, right and bottom without recomputing the
        // slide, the top title (the slide's title) last.
        for (const int16_t which : { int16_t(0), int16_t(1), int16_t(3) })
            Preso_SetChartTitlesXML(p, chart.title(which), which, true);
        Preso_SetChartTitlesXML(p, chart.title(2), 2, false);
        chtSlide->showChart(mViews.chart());
        return true;
    });
}

bool frmPreso::ChartTypeMenuCommands(CommandBarTool& tool)
{
    return commands("ChartTypeMenuCommands", [&] {
        if (!isChartTypeTool(tool.name()))
            return false;
        const QString caption = tool.caption();
        ChartModel& chart = mViews.chart();
        // The series legend the user sees stays through a change of kind: the series it names
        // are the same, and bars across name them as columns do.
        const bool seriesLegend = chart.hasStyle(ChartStyle::SeriesLegend);
        cfx_SetTypeFromStr(chart, caption);
        if (seriesLegend)
            chart.setStyleBits(ChartStyle::SeriesLegend, true);
        chartChanged();
        Preso_SetXMLChartType(context(), caption);
        return true;
    });
}

bool frmPreso::StackedMenuCommands(CommandBarTool& tool)
{
    return commands("StackedMenuCommands", [&] {
        const int stacking = int(stackedTools().indexOf(tool.name()));
        if (stacking < 0)
            return false;
        ToolStates cleared;
        for (const QString& name : stackedTools())
            cleared[name].checked = false;
        applyToolStates(cleared);
        mViews.chart().setStacking(ChartStacking(stacking));
        checkTool(tool, true);
        chartChanged();
        return true;
    });
}

bool frmPreso::FormatFontMenuCommands(CommandBarTool& tool)
{
    return commands("FormatFontMenuCommands", [&] {
        const auto element = fontTools().find(tool.name());
        if (element == fontTools().end())
            return false;
        if (ChartDialog_ElementFont(mViews.chart(), element->second))
            chartChanged();
        return true;
    });
}
