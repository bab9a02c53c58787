// The view of a chart slide's chart (the presentation window's chart): the chart's own strips
// above the chart drawn by the chart engine (ChartEngine.h), whose view is made when the first
// chart is shown. The window owns the model and hands it to the view again after every change.
#pragma once

#include "reports/ChartModel.h"

#include <QWidget>
#include <memory>

class ChartEngine;
class ChartEngineView;
class ChartToolStrips;
class QLabel;

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(std::shared_ptr<ChartEngine> engine, QWidget* parent = nullptr);
    ~ChartView() override;

    // Draws the model as it is now; the view keeps no reference to it. The chart's own strips
    // above it follow the model's style flags. Where the engine cannot draw, the view says why
    // in place of the chart.
    void showChart(const ChartModel& model);

    // The chart's toolbar, palette bar and pattern bar (ChartToolStrips.h).
    ChartToolStrips& strips() const { return *mStrips; }

    // The engine's view below the strips; none before the first chart or where the engine cannot
    // draw.
    QWidget* chartWidget() const;
    // Why no chart is drawn, in place of the chart; none while the chart is drawn.
    QLabel* problemLabel() const { return mProblem; }

    // The view's start settings (cfx_SetPreferredDisplay), kept for the engine's view.
    void setPreferredDisplay();

signals:
    // The user clicked an item of the chart (a series, bar or slice) drawn in palette entry
    // `look`.
    void itemClicked(int look);
    // The user double-clicked the chart with the left button, at the point of this view.
    void doubleClicked(const QPoint& point);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The engine's view, made at the first use; nullptr where the engine cannot draw.
    ChartEngineView* view();
    void placeStrips();

    std::shared_ptr<ChartEngine> mEngine;
    ChartToolStrips* mStrips;
    ChartEngineView* mView = nullptr;
    QLabel* mProblem = nullptr;
    bool mPreferredDisplay = false;
};

// Gives the view the start settings of a presentation window's chart: smooth (antialiased)
// drawing, a white background without a frame, no zooming by the mouse. (Every chart it shows is
// drawn without animation and with square corners.)
void cfx_SetPreferredDisplay(ChartView& view);
