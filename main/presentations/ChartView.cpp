#include "presentations/ChartView.h"

#include "host/Debug.h"
#include "presentations/ChartToolStrips.h"
#include "presentations/charts/ChartDrawing.h"

#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarSet>
#include <QPieSeries>
#include <QPieSlice>
#include <QXYSeries>

ChartView::ChartView(QWidget* parent)
    : QChartView(parent)
    , mStrips(new ChartToolStrips(this))
{
    setObjectName(QStringLiteral("chtSlide"));
    mStrips->setZoomHandler([this](bool on) {
        if (!chart())
            return;
        if (on)
            chart()->zoom(1.5);
        else
            chart()->zoomReset();
    });
    showChart(ChartModel());
}

ChartView::~ChartView() = default;

void ChartView::showChart(const ChartModel& model)
{
    guarded(QStringLiteral("ChartView.showChart"), [&] {
        QChart* previous = chart();
        setChart(ChartDrawing_Make(model).release());
        // The view gives up the chart it showed: it goes with it.
        delete previous;
        // Each drawn item tells which palette entry it shows when it is clicked.
        const auto lookOf = [](const QObject* item) {
            const QVariant look = item->property(kChartLookProperty);
            return look.isValid() ? look.toInt() : -1;
        };
        for (QAbstractSeries* series : chart()->series()) {
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
                for (QBarSet* set : bars->barSets())
                    connect(set, &QBarSet::clicked, this, [this, set, lookOf] { emit itemClicked(lookOf(set)); });
            } else if (auto* pie = qobject_cast<QPieSeries*>(series)) {
                for (QPieSlice* slice : pie->slices())
                    connect(
                        slice, &QPieSlice::clicked, this, [this, slice, lookOf] { emit itemClicked(lookOf(slice)); });
            } else if (auto* xy = qobject_cast<QXYSeries*>(series)) {
                if (lookOf(xy) >= 0)
                    connect(xy, &QXYSeries::clicked, this, [this, xy, lookOf] { emit itemClicked(lookOf(xy)); });
            } else if (lookOf(series) >= 0 && qobject_cast<QAreaSeries*>(series)) {
                auto* area = static_cast<QAreaSeries*>(series);
                connect(area, &QAreaSeries::clicked, this, [this, area, lookOf] { emit itemClicked(lookOf(area)); });
            }
        }
        mStrips->follow(model);
        placeStrips();
    });
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    placeStrips();
}

void ChartView::placeStrips()
{
    // The strips stand above the chart, which keeps the rest of the view.
    const int height = mStrips->isHidden() ? 0 : mStrips->sizeHint().height();
    mStrips->setGeometry(0, 0, width(), height);
    setViewportMargins(0, height, 0, 0);
    // The chart view sizes its chart to the whole view: the chart takes the part the strips leave.
    if (QChart* shown = chart()) {
        shown->resize(viewport()->size());
        setSceneRect(shown->geometry());
    }
}

void cfx_SetPreferredDisplay(ChartView& view)
{
    guarded(QStringLiteral("cfx_SetPreferredDisplay"), [&] {
        view.setRenderHint(QPainter::Antialiasing);
        view.setRubberBand(QChartView::NoRubberBand);
        view.setFrameShape(QFrame::NoFrame);
        view.setBackgroundBrush(Qt::white);
    });
}
