// Waiting for a window to be drawn in a benchmark: a watch on a widget's paints, and the event
// loop run until it has painted and nothing is left to do.
#pragma once

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

// Notes the paints of a widget.
class PaintWatch : public QObject {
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

// Runs the event loop until the watch saw a paint and nothing is left to do but wait (the event
// dispatcher is about to block); false after a minute without.
inline bool untilPaintedAndIdle(PaintWatch& watch)
{
    QEventLoop loop;
    bool idle = false;
    const QMetaObject::Connection waiting
        = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
              if (watch.painted) {
                  idle = true;
                  loop.quit();
              }
          });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(waiting);
    return idle;
}
