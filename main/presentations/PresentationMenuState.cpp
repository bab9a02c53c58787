/*
 * Turns a snapshot of the window into tool states keyed by tool name. Each function sets only the
 * attributes it decides and leaves the others empty, and PresentationMenu_States lays the seven
 * parts over one another attribute by attribute. The Chart and View functions ask viewKind, so the
 * titles-only display counts as no kind for them, while the Edit, Tools, Format and Insert
 * functions read slideKind and still follow the current slide. PresentationMenu_VisibleSlideTools
 * stays outside that merge and works from the kind it is given.
 */
#include "presentations/PresentationMenuState.h"

#include "reports/ChartModel.h"

#include <initializer_list>

namespace {

// These values must match PresentationMenuInput::slideKind. kNoKind only has to differ from the
// other three, so that every comparison with a real kind fails.
constexpr int16_t kTable = 0;
constexpr int16_t kChart = 1;
constexpr int16_t kText = 2;
constexpr int16_t kNoKind = 4;

// The map's operator[] adds a missing tool and leaves its other attributes alone, so enable, show
// and check calls for one tool add up. A second enable call for the same tool overwrites the
// first, which PresentationMenu_FormatTools relies on.
void enable(ToolStates& out, std::initializer_list<const char*> tools, bool on)
{
    for (const char* tool : tools)
        out[QString::fromLatin1(tool)].enabled = on;
}

void show(ToolStates& out, const char* tool, bool on)
{
    out[QString::fromLatin1(tool)].visible = on;
}

void check(ToolStates& out, const char* tool, bool on)
{
    out[QString::fromLatin1(tool)].checked = on;
}

// The kind the Chart and View tools take: none in the titles-only display.
int16_t viewKind(const PresentationMenuInput& in)
{
    return in.titlesOnly ? kNoKind : in.slideKind;
}

// Sets the font items' visibility even when `on` is false, so that a table slide shown after a
// chart slide gets miOFont back in place of miOChartFont.
void formatTools(ToolStates& out, bool on)
{
    show(out, "miOFont", true);
    show(out, "miOChartFont", false);
    enable(out,
        { "mnuFastFormat", "miOFont", "miOTBFont", "miOFontColor", "miOParagraph", "miOChangeCase",
            "miOUseAsDefaultFormat", "miOSaveFormat", "miOApplySavedFormat", "miOFormatPainter", "miOBullets",
            "miOGrowFont", "miOShrinkFont", "miOBold", "miOItalic", "miOUnderline", "miOAlignLeft", "miOAlignCenter",
            "miOAlignRight" },
        on);
}

} // namespace

ToolStates PresentationMenu_EditTools(const PresentationMenuInput& in)
{
    ToolStates out;
    const bool text = in.slideKind == kText;
    enable(out, { "miEUndo", "miECut", "miEPaste", "miEPasteSpecial", "miEClear", "miEFind", "miEReplace" }, text);
    enable(out, { "miECopy" }, true);
    enable(out, { "miESelectAll" }, text || in.slideKind == kTable);
    enable(out, { "miSDeleteSlide" }, in.slideCount > 1);
    // Slides count from 1: on slide 3 of 3 moving up is enabled and moving down is not, and with a
    // single slide both are off.
    enable(out, { "miSMoveSlideUpOne" }, in.currentSlide > 1);
    enable(out, { "miSMoveSlideDownOne" }, in.currentSlide < in.slideCount);
    return out;
}

ToolStates PresentationMenu_ToolsTools(const PresentationMenuInput& in)
{
    ToolStates out;
    enable(out, { "miTSpelling", "miTThesaurus" }, in.slideKind == kText);
    return out;
}

ToolStates PresentationMenu_TableTools(const PresentationMenuInput& in)
{
    ToolStates out;
    // Set whatever the slide kind; whether the Table menu shows at all is decided in
    // PresentationMenu_VisibleSlideTools.
    check(out, "miAWordWrapInCell", in.tableWordWrap);
    return out;
}

ToolStates PresentationMenu_ChartTools(const PresentationMenuInput& in)
{
    ToolStates out;
    const bool chartSlide = viewKind(in) == kChart;
    // Without a chart there are no settings to read, so only these three tools get a value and the
    // check marks stay as they are on the command bar.
    if (!in.chart) {
        enable(out, { "miCType", "miCProperties", "miCTools" }, chartSlide);
        return out;
    }
    const ChartModel& chart = *in.chart;
    // Judged by the chart alone, not by the slide kind, as are the stacking, style and grid marks
    // below.
    enable(out, { "miCStacked" }, chart.gallery() == ChartGallery::Bar || chart.gallery() == ChartGallery::Area);
    check(out, "miSDUnstacked", chart.stacking() == ChartStacking::None);
    check(out, "miSDStacked", chart.stacking() == ChartStacking::Stacked);
    check(out, "miSDStackedTo100%", chart.stacking() == ChartStacking::Stacked100);
    // Needs both a chart slide in view and a 3D chart. If the view still holds a 3D chart while a
    // text slide is current, miCShow3DView is unchecked and the two 3D commands are disabled, yet
    // miCClusterIn3D keeps its check mark.
    const bool view3D = chartSlide && chart.view3D();
    check(out, "miCShow3DView", view3D);
    check(out, "miCClusterIn3D", chart.hasStyle(ChartStyle::ClusterIn3D));
    enable(out, { "miCClusterIn3D", "miCRotateIn3D" }, view3D);
    enable(out, { "miCType", "miCProperties", "miCTools" }, chartSlide);
    check(out, "miCShowValues", chart.hasStyle(ChartStyle::ShowValues));
    check(out, "miCShowPointLegend(XLegend)", chart.hasStyle(ChartStyle::PointLegend));
    check(out, "miCShowSeriesLegend(YLegend)", chart.hasStyle(ChartStyle::SeriesLegend));
    // The grid is a set of bits tested one by one, so both marks can be on together.
    check(out, "miCShowVerticalGrid", (chart.grid() & ChartGrid::Vertical) != 0);
    check(out, "miCShowHorizontalGrid", (chart.grid() & ChartGrid::Horizontal) != 0);
    check(out, "miCToolbar", chart.hasStyle(ChartStyle::Toolbar));
    check(out, "miCPaletteBar", chart.hasStyle(ChartStyle::PaletteBar));
    check(out, "miCPatternBar", chart.hasStyle(ChartStyle::PatternBar));
    return out;
}

ToolStates PresentationMenu_FormatTools(const PresentationMenuInput& in)
{
    ToolStates out;
    switch (in.slideKind) {
    case kTable:
        formatTools(out, false);
        break;
    case kChart:
        // The order matters: everything is switched on first, then the font items are swapped and
        // the text-only tools switched off. Enabled in the end are miOFont (hidden), miOTBFont,
        // miOUseAsDefaultFormat, miOSaveFormat and miOApplySavedFormat.
        formatTools(out, true);
        show(out, "miOFont", false);
        show(out, "miOChartFont", true);
        enable(out,
            { "mnuFastFormat", "miOFontColor", "miOParagraph", "miOChangeCase", "miOFormatPainter", "miOBullets",
                "miOGrowFont", "miOShrinkFont", "miOBold", "miOItalic", "miOUnderline", "miOAlignLeft",
                "miOAlignCenter", "miOAlignRight" },
            false);
        break;
    case kText:
        formatTools(out, true);
        break;
    default:
        break; // no kind: the Format tools keep their state
    }
    return out;
}

ToolStates PresentationMenu_ViewTools(const PresentationMenuInput& in)
{
    ToolStates out;
    const bool text = viewKind(in) == kText;
    enable(out, { "miVRuler", "miVZoom", "miVShowAll" }, text);
    check(out, "miVTitles", in.slideListVisible);
    // Independent of the enabling above: the mark follows the text setting even while the tool is
    // disabled.
    check(out, "miVShowAll", in.textShowsNonprinting);
    return out;
}

ToolStates PresentationMenu_InsertTools(const PresentationMenuInput& in)
{
    ToolStates out;
    enable(out, { "miIBullet", "miISymbol", "miIDateAndTime", "miICalculation", "miIFile", "miIPicture" },
        in.slideKind == kText);
    return out;
}

ToolStates PresentationMenu_States(const PresentationMenuInput& in)
{
    ToolStates out;
    for (const ToolStates& part : { PresentationMenu_EditTools(in), PresentationMenu_ToolsTools(in),
             PresentationMenu_TableTools(in), PresentationMenu_ChartTools(in), PresentationMenu_FormatTools(in),
             PresentationMenu_ViewTools(in), PresentationMenu_InsertTools(in) }) {
        for (const auto& [tool, state] : part) {
            ToolState& merged = out[tool];
            // Tests whether the optional holds a value, not whether that value is true. A part
            // that says false therefore overrides an earlier true, while a part that says nothing
            // leaves the earlier value in place.
            if (state.enabled)
                merged.enabled = state.enabled;
            if (state.visible)
                merged.visible = state.visible;
            if (state.checked)
                merged.checked = state.checked;
        }
    }
    return out;
}

ToolStates PresentationMenu_VisibleSlideTools(int16_t kind)
{
    ToolStates out;
    enable(out, { "mnuPresoInsert" }, kind == kText);
    // For a chart this shows miOFont, which PresentationMenu_FormatTools hides, so the result
    // applied last decides. Kind 4 hides all three items and disables the Insert menu.
    show(out, "miOFont", kind == kChart || kind == kText);
    show(out, "mnuPresoChart", kind == kChart);
    show(out, "mnuPresoTable", kind == kTable);
    return out;
}
