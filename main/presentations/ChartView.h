// The view of a chart slide's chart (the presentation window's chart): draws a chart model with
// Qt Charts (ChartDrawing.h). The window owns the model and hands it to the view again after
// every change.
#pragma once

#include "reports/ChartModel.h"

#include <QChartView>

class ChartToolStrips;

class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // Draws the model as it is now; the view keeps no reference to it. The chart's own strips
    // above it follow the model's style flags.
    void showChart(const ChartModel& model);

    // The chart's toolbar, palette bar and pattern bar (ChartToolStrips.h).
    ChartToolStrips& strips() const { return *mStrips; }

signals:
    // The user clicked an item of the chart (a series, bar or slice) drawn in palette entry
    // `look`.
    void itemClicked(int look);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeStrips();

    ChartToolStrips* mStrips;
};

// Gives the view the start settings of a presentation window's chart: smooth (antialiased)
// drawing, a white background without a frame, no zooming by the mouse. (Every chart it shows is
// drawn without animation and with square corners.)
void cfx_SetPreferredDisplay(ChartView& view);
