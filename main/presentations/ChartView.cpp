/*
 * Stacks a chart's tool strips above either the engine's drawing of the chart or a label saying
 * why there is none. showChart asks view() for the engine's view, which is made on the first call,
 * hands it the model, lets the strips follow the same model and lays the parts out again. Clicks
 * in the drawing come back as signals of this widget, double-click points mapped to its
 * coordinates.
 */
#include "presentations/ChartView.h"

#include "host/Debug.h"
#include "presentations/ChartEngine.h"
#include "presentations/ChartToolStrips.h"

#include <QLabel>
#include <utility>

ChartView::ChartView(std::shared_ptr<ChartEngine> engine, QWidget* parent)
    : QWidget(parent)
    , mEngine(std::move(engine))
    , mStrips(new ChartToolStrips(this))
{
    setObjectName(QStringLiteral("chtSlide"));
    // The view takes the focus for the chart drawn in it, so that the window sees its keys here.
    setFocusPolicy(Qt::StrongFocus);
    mStrips->setZoomHandler([this](bool on) {
        if (mView)
            mView->zoom(on);
    });
    mStrips->follow(ChartModel());
    placeStrips();
}

ChartView::~ChartView() = default;

QWidget* ChartView::chartWidget() const
{
    return mView ? mView->widget() : nullptr;
}

ChartEngineView* ChartView::view()
{
    // One attempt is made: a set mProblem means no view could be made before, so nullptr comes
    // back without asking the engine again.
    if (mView || mProblem)
        return mView;
    ChartEngineView::Events events;
    events.itemClicked = [this](int look) { emit itemClicked(look); };
    events.doubleClicked = [this](const QPoint& point) { emit doubleClicked(mView->widget()->mapTo(this, point)); };
    mView = mEngine ? mEngine->createView(this, std::move(events)) : nullptr;
    if (!mView) {
        mProblem = new QLabel(mEngine ? mEngine->problem() : QStringLiteral("No chart engine was given."), this);
        mProblem->setObjectName(QStringLiteral("chartProblem"));
        mProblem->setWordWrap(true);
        mProblem->setAlignment(Qt::AlignCenter);
        mProblem->setMargin(12);
        mProblem->show();
        return nullptr;
    }
    QWidget* shown = mView->widget();
    // The keys go to this view, whose window watches it.
    shown->setFocusProxy(this);
    // A setting made before the first chart was kept in the flag alone, so the new view gets it
    // here.
    if (mPreferredDisplay)
        mView->setPreferredDisplay();
    shown->show();
    return mView;
}

void ChartView::showChart(const ChartModel& model)
{
    guarded(QStringLiteral("ChartView.showChart"), [&] {
        if (ChartEngineView* shown = view())
            shown->showChart(model);
        mStrips->follow(model);
        placeStrips();
    });
}

void ChartView::setPreferredDisplay()
{
    mPreferredDisplay = true;
    if (mView)
        mView->setPreferredDisplay();
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeStrips();
}

void ChartView::placeStrips()
{
    // The strips stand above the chart, which keeps the rest of the view.
    const int height = mStrips->isHidden() ? 0 : mStrips->sizeHint().height();
    mStrips->setGeometry(0, 0, width(), height);
    // With strips 40 high, a view of 600 leaves the chart 560; a view lower than its strips gives
    // 0, not a negative height.
    const QRect rest(0, height, width(), std::max(0, this->height() - height));
    if (mView)
        mView->widget()->setGeometry(rest);
    if (mProblem)
        mProblem->setGeometry(rest);
    mStrips->raise();
}

void cfx_SetPreferredDisplay(ChartView& view)
{
    guarded(QStringLiteral("cfx_SetPreferredDisplay"), [&] { view.setPreferredDisplay(); });
}
