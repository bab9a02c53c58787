// The start-up benchmark's second peer: the widgets the suite's first window shows, in plain Qt
// and nothing else. A menu bar of five menus, one toolbar of twenty pictures in groups and a
// list box, a status bar with its text and an MDI area, shown, then the event loop. Against the
// bare window it tells what showing that much costs Qt itself; against quorvexer, what the
// program does beyond it.
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("First window in plain Qt"));
    for (const char* title : { "&File", "&View", "&Tools", "&Window", "&Help" }) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 1; i <= 8; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i));
    }
    QToolBar* bar = window.addToolBar(QStringLiteral("Standard"));
    // Pictures that cost next to nothing (a square of one colour each), so that the figure is
    // what the widgets cost, not what reading or drawing pictures does.
    for (int n = 1; n <= 20; ++n) {
        QPixmap square(16, 16);
        square.fill(QColor::fromHsv(n * 17, 160, 200));
        bar->addAction(QIcon(square), QStringLiteral("Tool %1").arg(n));
        if (n % 4 == 0)
            bar->addSeparator();
    }
    auto* combo = new QComboBox;
    combo->setMinimumWidth(120);
    bar->addWidget(combo);
    window.statusBar()->addWidget(new QLabel(QStringLiteral("Ready")));
    window.setCentralWidget(new QMdiArea);
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
