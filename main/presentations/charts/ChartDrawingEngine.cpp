/*
 * Puts the chart engine interface over the ChartDrawing functions: a view for windows, drawing on
 * a painter and a picture. Each showChart builds a new QChart from the model and connects the
 * clicks of its items, so a changed model shows only after another call. Clicks leave through the
 * callbacks in Events, where an unset callback is skipped. The engine itself holds no state.
 */
#include "presentations/charts/ChartDrawingEngine.h"

#include "presentations/charts/ChartDrawing.h"

#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QXYSeries>
#include <utility>

namespace {

class DrawingView final : public QChartView, public ChartEngineView {
public:
    DrawingView(QWidget* parent, Events events)
        : QChartView(parent)
        , mEvents(std::move(events))
    {
    }

    QWidget* widget() override { return this; }

    void showChart(const ChartModel& model) override
    {
        // The old pointer has to be read before setChart, because afterwards chart() gives the new
        // one. Deleting the old chart also ends its series and their click connections, so
        // repeated calls do not pile up clicks.
        QChart* previous = chart();
        setChart(ChartDrawing_Make(model).release());
        // The view gives up the chart it showed: it goes with it.
        delete previous;
        // Each drawn item tells which palette entry it shows when it is clicked.
        const auto lookOf = [](const QObject* item) {
            // An item without the property gives -1; a bare toInt would give 0, which is a real
            // palette entry.
            const QVariant look = item->property(kChartLookProperty);
            return look.isValid() ? look.toInt() : -1;
        };
        const auto clicked = [this](int look) {
            if (mEvents.itemClicked)
                mEvents.itemClicked(look);
        };
        for (QAbstractSeries* series : chart()->series()) {
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
                for (QBarSet* set : bars->barSets())
                    connect(set, &QBarSet::clicked, this, [set, lookOf, clicked] { clicked(lookOf(set)); });
            } else if (auto* pie = qobject_cast<QPieSeries*>(series)) {
                for (QPieSlice* slice : pie->slices())
                    connect(slice, &QPieSlice::clicked, this, [slice, lookOf, clicked] { clicked(lookOf(slice)); });
            } else if (auto* xy = qobject_cast<QXYSeries*>(series)) {
                // A line series without a palette entry is not connected at all, whereas a bar set
                // or slice without one still reports its click, as -1.
                if (lookOf(xy) >= 0)
                    connect(xy, &QXYSeries::clicked, this, [xy, lookOf, clicked] { clicked(lookOf(xy)); });
            } else if (lookOf(series) >= 0 && qobject_cast<QAreaSeries*>(series)) {
                // The condition has already proved the type with qobject_cast, so a static cast is
                // enough.
                auto* area = static_cast<QAreaSeries*>(series);
                connect(area, &QAreaSeries::clicked, this, [area, lookOf, clicked] { clicked(lookOf(area)); });
            }
        }
    }

    void setPreferredDisplay() override
    {
        setRenderHint(QPainter::Antialiasing);
        setRubberBand(QChartView::NoRubberBand);
        setFrameShape(QFrame::NoFrame);
        setBackgroundBrush(Qt::white);
    }

    void zoom(bool in) override
    {
        if (!chart())
            return;
        // Zooming in multiplies: two steps give 1.5 * 1.5 = 2.25 times the size. Zooming out drops
        // all steps at once.
        if (in)
            chart()->zoom(1.5);
        else
            chart()->zoomReset();
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && mEvents.doubleClicked) {
            // Mouse events of a scroll area come in viewport coordinates; the callback gets the
            // point in those of the view.
            mEvents.doubleClicked(viewport()->mapTo(this, event->position().toPoint()));
            event->accept();
            return;
        }
        QChartView::mouseDoubleClickEvent(event);
    }

private:
    Events mEvents;
};

class DrawingEngine final : public ChartEngine {
public:
    bool ready() override { return true; }

    ChartEngineView* createView(QWidget* parent, ChartEngineView::Events events) override
    {
        // The parent widget owns the view; with a null parent the caller has to delete it.
        return new DrawingView(parent, std::move(events));
    }

    void render(const ChartModel& model, QPainter& painter, const QRectF& target, const QSizeF& layoutSize) override
    {
        ChartDrawing_Render(model, painter, target, layoutSize);
    }

    QImage picture(const ChartModel& model, const QSize& size) override { return ChartDrawing_Picture(model, size); }

    QString problem() const override { return QString(); }
};

} // namespace

std::unique_ptr<ChartEngine> ChartDrawing_Engine()
{
    return std::make_unique<DrawingEngine>();
}
