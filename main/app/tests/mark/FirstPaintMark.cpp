// Loaded into the program a test starts (LD_PRELOAD), and nowhere else. When
// QUORVEX_FIRST_PAINT_MARK names a file, it watches the application from its construction: once
// a widget of a main window has been painted and the event loop is about to wait after that (the
// painted window has been put on the screen by then), it writes "painted" into the file through a
// temporary one renamed over it, then closes the program's windows, so that the program ends
// through its own exit sequence.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QObject>
#include <QWidget>

namespace {

class FirstPaintMark : public QObject {
public:
    explicit FirstPaintMark(QObject* parent)
        : QObject(parent)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!mPainted && event->type() == QEvent::Paint && watched->isWidgetType()
            && qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window())) {
            mPainted = true;
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
                connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &FirstPaintMark::mark,
                    Qt::SingleShotConnection);
        }
        return false;
    }

private:
    void mark()
    {
        const QString path = qEnvironmentVariable("QUORVEX_FIRST_PAINT_MARK");
        QFile file(path + QLatin1String(".part"));
        if (file.open(QIODevice::WriteOnly) && file.write("painted\n") == 8 && file.flush()) {
            file.close();
            file.rename(path);
        }
        QMetaObject::invokeMethod(
            qApp, [] { QApplication::closeAllWindows(); }, Qt::QueuedConnection);
    }

    bool mPainted = false;
};

void watchFirstPaint()
{
    if (qEnvironmentVariableIsEmpty("QUORVEX_FIRST_PAINT_MARK")
        || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QCoreApplication::instance()->installEventFilter(new FirstPaintMark(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)
