// What draws the charts of chart slides: the view of a presentation window's chart, the chart
// drawn on a painter (a printer's page) and its picture. The drawing is done with Qt Charts by
// libquorvexcharts.so (charts/), which the program loads when a chart is first drawn
// (ChartModule.h); this header includes no Qt Charts header.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>

class ChartModel;
class QPainter;
class QWidget;

// A view of a chart as the engine makes it. It lives as long as its widget; the widget's parent
// owns it.
class ChartEngineView {
public:
    struct Events {
        // The user clicked an item of the chart (a series, bar or slice) drawn in palette entry
        // `look`.
        std::function<void(int look)> itemClicked;
        // The user double-clicked the chart with the left button, at the point of the widget.
        std::function<void(const QPoint& point)> doubleClicked;
    };

    virtual QWidget* widget() = 0;
    // Draws the model as it is now; the view keeps no reference to it.
    virtual void showChart(const ChartModel& model) = 0;
    // Smooth (antialiased) drawing, a white background without a frame, no zooming by the mouse.
    virtual void setPreferredDisplay() = 0;
    // Zooms the chart in by half as much again, or back to its whole.
    virtual void zoom(bool in) = 0;

protected:
    ~ChartEngineView() = default; // deleted through its widget only
};

class ChartEngine {
public:
    virtual ~ChartEngine() = default;

    // Readies the engine to draw (a module is loaded here); false when it cannot, with the reason
    // in problem().
    virtual bool ready() = 0;
    // A new view, a child of the parent, that reports through the events; nullptr when the engine
    // cannot draw (problem() says why).
    virtual ChartEngineView* createView(QWidget* parent, ChartEngineView::Events events) = 0;
    // Draws the chart into the target rectangle of the painter, laid out as in a window of
    // `layoutSize` and scaled to the target (on a printer: drawn, not copied as a picture).
    // Throws AppError when the engine cannot draw.
    virtual void render(const ChartModel& model, QPainter& painter, const QRectF& target, const QSizeF& layoutSize) = 0;
    // The chart drawn as a picture of exactly that size in pixels. Throws AppError when the
    // engine cannot draw.
    virtual QImage picture(const ChartModel& model, const QSize& size) = 0;
    // Why the engine cannot draw, in a user's words; "" while it can.
    virtual QString problem() const = 0;
};
