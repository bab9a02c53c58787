#include "presentations/ChartModule.h"

#include "host/AppError.h"
#include "host/Runtime.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <utility>

ChartModule::ChartModule(QString path)
    : mPath(std::move(path))
{
}

// The module's engine goes first; the file stays loaded (QLibrary's object only is deleted).
ChartModule::~ChartModule() = default;

QString ChartModule::libraryPath() const
{
    if (!mPath.isEmpty())
        return mPath;
    return QCoreApplication::applicationDirPath() + QLatin1String("/libquorvexcharts.so");
}

ChartEngine* ChartModule::engine()
{
    if (mTried)
        return mEngine.get();
    mTried = true;
    const QString path = libraryPath();
    const QString failed = QLatin1String("The charts could not be loaded (") + path + QLatin1String("): ");
    mLibrary = std::make_unique<QLibrary>(path);
    if (!mLibrary->load()) {
        mProblem = failed
            + (QFileInfo::exists(path)
                    ? mLibrary->errorString()
                    : QStringLiteral("the file is missing; reinstalling the program brings it back."));
        return nullptr;
    }
    const auto create = reinterpret_cast<CreateEngineEntry>(mLibrary->resolve(kCreateEngineEntry));
    if (!create) {
        mProblem = failed + QLatin1String("it has no entry ") + QLatin1String(kCreateEngineEntry) + u'.';
        return nullptr;
    }
    mEngine.reset(create());
    if (!mEngine)
        mProblem = failed + QLatin1String("it made no engine.");
    return mEngine.get();
}

ChartEngine& ChartModule::drawingEngine()
{
    ChartEngine* loaded = engine();
    if (!loaded)
        throw AppError(Rt::ErrCannotCreateObject, mProblem);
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
    return mProblem;
}
