/*
 * Loads the chart library at the first need and passes drawing calls on to the engine it makes.
 * Those calls go through engine(), which tries once and keeps the outcome. Without an engine,
 * ready() and createView() answer false or nullptr, while render() and picture() throw through
 * drawingEngine(); libraryPath() and problem() ask the module without loading it.
 */
#include "presentations/ChartModule.h"

#include "host/AppError.h"
#include "host/ProgramModule.h"
#include "host/Runtime.h"

#include <utility>

ChartModule::ChartModule(QString path)
    : mModule(std::make_unique<ProgramModule>(
        QStringLiteral("libquorvexcharts.so"), QStringLiteral("The charts"), std::move(path)))
{
}

// The module's engine goes first; the file stays loaded.
ChartModule::~ChartModule() = default;

QString ChartModule::libraryPath() const
{
    return mModule->path();
}

ChartEngine* ChartModule::engine()
{
    if (mTried)
        return mEngine.get();
    // Set before the attempt, so that a failed load is not repeated: later calls return the empty
    // mEngine.
    mTried = true;
    const auto create = mModule->entry<CreateEngineEntry>(kCreateEngineEntry);
    if (!create)
        return nullptr;
    mEngine.reset(create());
    // The library loaded but gave nothing, so the module has to be told the reason.
    if (!mEngine)
        mModule->fail(QStringLiteral("it made no engine."));
    return mEngine.get();
}

ChartEngine& ChartModule::drawingEngine()
{
    ChartEngine* loaded = engine();
    if (!loaded)
        throw AppError(Rt::ErrCannotCreateObject, mModule->problem());
    return *loaded;
}

bool ChartModule::ready()
{
    return engine() != nullptr;
}

ChartEngineView* ChartModule::createView(QWidget* parent, ChartEngineView::Events events)
{
    ChartEngine* loaded = engine();
    return loaded ? loaded->createView(parent, std::move(events)) : nullptr;
}

void ChartModule::render(const ChartModel& model, QPainter& painter, const QRectF& target, const QSizeF& layoutSize)
{
    drawingEngine().render(model, painter, target, layoutSize);
}

QImage ChartModule::picture(const ChartModel& model, const QSize& size)
{
    return drawingEngine().picture(model, size);
}

QString ChartModule::problem() const
{
    return mModule->problem();
}
