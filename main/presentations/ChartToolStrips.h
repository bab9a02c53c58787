// The chart's own strips above the chart of a chart slide: its toolbar (style 0x400), its palette
// bar (0x800) and its pattern bar (0x100000). The model's style flags say which strips show.
//
// A colour or fill pattern picked on the palette bar, the pattern bar or the toolbar's "Drag
// Color To Chart Item" list waits for the chart item clicked next, and goes to that item's
// palette entry (dropOn). The toolbar's other tools are the chart commands of the main command
// bar: the window that shows the chart runs them by their tool names.
#pragma once

#include "reports/ChartModel.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QToolBar;

// One tool of the chart's toolbar: the text the chart gives it, the text it shows and its status
// text, and the command-bar tools it stands for (their names, and the category they go under; a
// tool of several names opens them as a menu).
struct ChartToolbarTool {
    const char* given;
    const char* text;
    const char* status;
    const char* category;
    QStringList tools;
};
// The toolbar's tools in their order.
const QList<ChartToolbarTool>& ChartToolbar_Tools();
// The caption of a command-bar tool that a toolbar menu offers ("&Pie"); "" for another tool.
QString ChartToolbar_Caption(const QString& toolName);
// The text and status text shown for a text the chart gives one of its tools ("Rotate@the@chart."
// with each line feed as "@"); no value for a text of no tool.
std::optional<std::pair<QString, QString>> ChartToolbar_TextFor(const QString& given);

class ChartToolStrips : public QWidget {
    Q_OBJECT
public:
    explicit ChartToolStrips(QWidget* parent = nullptr);
    ~ChartToolStrips() override;

    // Shows the strips the chart's style flags ask for (the whole widget hides without any).
    void follow(const ChartModel& chart);

    // The strips, for the window's own tests and pictures.
    QToolBar* toolbar() const { return mToolbar; }
    QToolBar* paletteBar() const { return mPaletteBar; }
    QToolBar* patternBar() const { return mPatternBar; }

    // A pick that waits for a chart item: a colour, a fill pattern, or both.
    void pickColour(const QColor& colour);
    void pickPattern(Qt::BrushStyle pattern);
    bool hasPick() const { return mColour.has_value() || mPattern.has_value(); }
    // Gives palette entry `look` of the chart the waiting pick and uses the pick up; true when
    // the entry changed.
    bool dropOn(ChartModel& chart, int look);

    // Runs a command-bar tool of the toolbar by its name and category (set by the window).
    void setToolHandler(std::function<void(const QString& name, const QString& category)> handler)
    {
        mHandler = std::move(handler);
    }
    // The toolbar's "Zoom In On Chart" (set by the chart view): on or off.
    void setZoomHandler(std::function<void(bool on)> handler) { mZoom = std::move(handler); }

signals:
    // A text for the main window's status line (empty: clear it).
    void statusText(const QString& text);

private:
    void addTool(const ChartToolbarTool& tool);

    QToolBar* mToolbar;
    QToolBar* mPaletteBar;
    QToolBar* mPatternBar;
    std::optional<QColor> mColour;
    std::optional<Qt::BrushStyle> mPattern;
    std::function<void(const QString&, const QString&)> mHandler;
    std::function<void(bool)> mZoom;
};
