// The start-up benchmark's clock stop, loaded into the program being measured with LD_PRELOAD by
// bench/startup.sh and read by nothing else. When QUORVEX_STARTUP_MARK names a file, it watches
// the application from its construction: once a main window (or a widget inside one) has been
// painted and the event loop is about to wait for the first time after that, it writes the
// monotonic clock (seconds) and the number of shared libraries the process has loaded by then
// into the file, and ends the process at once, so that what a run leaves behind never depends
// on how far the program got after its first idle moment.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QObject>
#include <QSet>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!mPainted && event->type() == QEvent::Paint && watched->isWidgetType()
            && qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window())) {
            mPainted = true;
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
                connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &PaintWatch::stop);
        }
        return false;
    }

private:
    void stop()
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // The shared libraries mapped into the process (this one included).
        QSet<QByteArray> libraries;
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (maps.open(QIODevice::ReadOnly))
            for (const QByteArray& line : maps.readAll().split('\n'))
                if (const qsizetype at = line.indexOf('/'); at >= 0 && line.contains(".so"))
                    libraries.insert(line.mid(at));
        const QByteArray path = qgetenv("QUORVEX_STARTUP_MARK");
        if (FILE* out = std::fopen(path.constData(), "w")) {
            std::fprintf(out, "%lld.%09ld %lld\n", static_cast<long long>(now.tv_sec), now.tv_nsec,
                static_cast<long long>(libraries.size()));
            std::fclose(out);
        }
        _exit(0);
    }

    bool mPainted = false;
};

void watchStartup()
{
    if (qEnvironmentVariableIsEmpty("QUORVEX_STARTUP_MARK")
        || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QCoreApplication::instance()->installEventFilter(new PaintWatch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchStartup)
