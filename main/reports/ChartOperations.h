// The operations every chart slide goes through: building a chart from tab-separated data, setting
// its type from a type name of slide markup or a menu, writing it as HTML bar tables, and (through
// ChartOperations) reading and writing chart files and format files, asking for a title, the
// format painter and the default format. Each takes the chart it works on and catches and
// reports its own failures under its own name; none keeps state of its own.
//
// The operations that open file dialogs, touch the recent files or print are with the chart view
// (presentations/ChartOutput.h).
#pragma once

#include "reports/ChartFile.h"
#include "reports/ChartModel.h"

#include <QString>
#include <cstdint>
#include <functional>

class ApplicationData;
class CoreStringBuilder;
class Prompter;

// Rebuilds the chart's data from data text: lines separated by CR LF, cells by tabs. Each data line
// is a point: cell 1 its label (at most 40 characters, ending in "..." when cut; line breaks
// shown as " \ "), cells 2 to m its values, one per series, where m is the cell count of the first
// data line (a text that is no number counts as 0; missing cells as 0). Unless noLegendLine, the
// first line carries the series legends in cells 2 to n. Trailing blanks and control characters
// of the text are left out. The value axis then starts at 0. The chart's format stays; after a
// failure (reported as "cfx_CreateChartFromData") the chart is unchanged.
void cfx_CreateChartFromData(ChartModel& chart, const QString& text, bool noLegendLine);

// Sets the kind of chart, its stacking and its style flags from a type name as slide markup and
// menus write it ("Stacked Bars", "&Pie", "High-Low", "Stacked Columns To 100%"; see
// ChartType_Normalize). The legend flags are cleared first; "-" then changes nothing more. A name
// the table lacks is reported as an impossible case and gives horizontal bars.
void cfx_SetTypeFromStr(ChartModel& chart, const QString& name);
// The name as the type table reads it: every "&" removed, upper-cased, one final "S" removed, then
// "HIGH" read as "HI" and "HI-" as "HI" ("High-Low" gives "HILOW", "Bars" gives "BAR").
QString ChartType_Normalize(const QString& name);

// Appends the chart to an HTML page: its top title as a heading, then its values as bar tables
// (one series: one blue bar per point; more: the data table, then per point one bar per series
// in red, yellow, blue, green, magenta and violet), then a table of the other three titles. Every
// text is HTML-escaped. The data are read from the chart itself. False after a reported failure
// ("cfx_Export_HTMBody"; a chart whose values are all 0 or none stops after its heading), with
// what was written so far left in `out`.
bool cfx_Export_HTMBody(const ChartModel& chart, CoreStringBuilder& out);

// The operations that need the program's services, handed in by the window that shows the chart.
class ChartOperations {
public:
    // `showStatus` puts a text on the main window's status line; `menuPathText` gives the
    // instruction that leads to a menu item ("select the Format menu and then choose ...").
    ChartOperations(Prompter& prompter, ApplicationData& appData, std::function<void(const QString&)> showStatus,
        std::function<QString(const QString& menu, const QString& item)> menuPathText);

    // Reads the file at the path exactly as given into the chart: the whole chart, or only its
    // format (the data stay). A file that cannot be read is refused with the error dialog naming
    // the file, the chart unchanged; true when it was read.
    bool cfx_FileOpen(ChartModel& chart, const QString& path, ChartFileContent content) const;
    // Writes the chart (or its format) to the path exactly as given, through a temporary file so
    // an earlier file survives a failed write. True when written; a write that fails is told to
    // the user (what was not saved, where, and why) and written to the diagnostics file as
    // "cfx_FileSave", as is any other failure.
    bool cfx_FileSave(const ChartModel& chart, const QString& path, ChartFileContent content) const;
    // Applies a chart format file and, when it was applied, says so on the status line.
    bool cfx_ApplyTemplate(ChartModel& chart, const QString& path) const;
    // Asks for one of the titles (0 left, 1 right, 2 top, 3 bottom) with the current one as the
    // default; a non-empty answer becomes the title. 4 (the menu's separator) is a programmer's
    // error and 5 does nothing; other indexes are reported. True when the title changed.
    bool cfx_SetTitle(ChartModel& chart, int16_t index) const;
    // Saves the chart's format as the format painter's "ChartFormat.cht" in the user's folder.
    bool cfx_FormatPaintcan(const ChartModel& chart) const;
    // Applies the format painter's "ChartFormat.cht"; without one, tells the user how to make it.
    void cfx_FormatPainter(ChartModel& chart) const;
    // After the user confirms, saves the chart as "default.cht" in the user's reserved folder.
    void cfx_SetDefaultTemplate(const ChartModel& chart) const;

    // The file names.
    static constexpr const char* kPaintcanFile = "ChartFormat.cht";
    static constexpr const char* kDefaultTemplateFile = "default.cht";
    // The format painter's file in the user's folder, copied from the installation's settings on
    // first use.
    QString paintcanPath() const;
    // Puts the text on the main window's status line.
    void showStatus(const QString& text) const;

private:
    Prompter& mPrompter;
    ApplicationData& mAppData;
    std::function<void(const QString&)> mShowStatus;
    std::function<QString(const QString&, const QString&)> mMenuPathText;
};
