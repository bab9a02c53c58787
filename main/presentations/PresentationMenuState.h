// The tools of the main command bar that the presentation window enables, shows and checks to fit
// its current slide: the Edit, Tools, Table, Chart, Format, View and Insert tools. The states are
// computed here from what the window reports (no widget), and the window applies them to the
// command bar by tool name. The window refreshes them on activation, after every click or
// selection change in the slide list and at the end of opening; the commands themselves do not,
// so after a command the tools keep the state of the last refresh.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>

class ChartModel;

// One tool's state; a value left empty is not touched.
struct ToolState {
    std::optional<bool> enabled;
    std::optional<bool> visible;
    std::optional<bool> checked;

    friend bool operator==(const ToolState&, const ToolState&) = default;
};

// What the menu state is computed from.
struct PresentationMenuInput {
    // The current slide's kind: 0 table, 1 chart, 2 text (another value is no kind).
    int16_t slideKind = 0;
    // Whether only the slide list is shown (titles-only display): the Chart and View tools then
    // take no kind.
    bool titlesOnly = false;
    int16_t currentSlide = 0;
    int16_t slideCount = 0;
    // The chart view's chart: it keeps the settings of the chart slide shown last.
    const ChartModel* chart = nullptr;
    bool tableWordWrap = false;
    bool slideListVisible = true;
    bool textShowsNonprinting = false;
};

using ToolStates = std::map<QString, ToolState>;

// Every tool's state, procedure by procedure in the order the window applies them (a later
// procedure's value for a tool wins over an earlier one's).
ToolStates PresentationMenu_EditTools(const PresentationMenuInput& in);
ToolStates PresentationMenu_ToolsTools(const PresentationMenuInput& in);
ToolStates PresentationMenu_TableTools(const PresentationMenuInput& in);
ToolStates PresentationMenu_ChartTools(const PresentationMenuInput& in);
ToolStates PresentationMenu_FormatTools(const PresentationMenuInput& in);
ToolStates PresentationMenu_ViewTools(const PresentationMenuInput& in);
ToolStates PresentationMenu_InsertTools(const PresentationMenuInput& in);
// All of them merged in that order.
ToolStates PresentationMenu_States(const PresentationMenuInput& in);

// The menus that follow the shown view (0 table, 1 chart, 2 text, 4 the slide list alone): the
// Insert menu enabled on text, Format > Font shown on charts and text, the Chart menu shown on
// charts and the Table menu on tables.
ToolStates PresentationMenu_VisibleSlideTools(int16_t kind);
