// The start-up benchmark's peer: the least a Qt program with a main window does before its window
// is up. A QMainWindow with a menu bar of a few menus, shown, then the event loop.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    for (const char* title : { "&File", "&Edit", "&View", "&Insert", "&Tools", "&Window", "&Help" }) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 1; i <= 8; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i));
    }
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
