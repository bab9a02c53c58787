/*
 * An event filter flags each paint of the watched object, and a local event loop runs until the
 * dispatcher is about to block with that flag set; reset has to come first if earlier paints must
 * not count.
 */
#include "PaintWatch.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

class PaintWatch::Filter : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

PaintWatch::PaintWatch(QObject* watched)
    : filter_(std::make_unique<Filter>())
{
    watched->installEventFilter(filter_.get());
}

PaintWatch::~PaintWatch() = default;

void PaintWatch::reset()
{
    filter_->painted = false;
}

bool PaintWatch::untilPaintedAndIdle()
{
    QEventLoop loop;
    bool idle = false;
    const QMetaObject::Connection waiting
        = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
              if (filter_->painted) {
                  idle = true;
                  loop.quit();
              }
          });
    // After 60 000 ms the loop quits with idle still false, which is the failure result.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(waiting);
    return idle;
}
