#include "presentations/ChartView.h"

#include "host/Debug.h"
#include "presentations/ChartDrawing.h"

ChartView::ChartView(QWidget* parent)
    : QChartView(parent)
{
    setObjectName(QStringLiteral("chtSlide"));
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
    });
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
