// The start-up benchmark's second peer: the widgets the suite's first window shows, in plain Qt
// and nothing else. A menu bar of five menus, one toolbar of twenty of the style's standard
// pictures in groups and a list box, a status bar with its text and an MDI area, shown, then the
// event loop. Against the bare window it tells what showing that much costs Qt itself; against
// quorvexer, what the program does beyond it.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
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
    const QStyle::StandardPixmap pics[]
        = { QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton, QStyle::SP_BrowserReload,
              QStyle::SP_DialogApplyButton, QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogYesButton,
              QStyle::SP_DialogCancelButton, QStyle::SP_TrashIcon, QStyle::SP_ArrowBack, QStyle::SP_ArrowForward,
              QStyle::SP_FileDialogListView, QStyle::SP_MessageBoxInformation, QStyle::SP_DriveHDIcon,
              QStyle::SP_DirHomeIcon, QStyle::SP_FileDialogContentsView, QStyle::SP_DialogHelpButton,
              QStyle::SP_ComputerIcon, QStyle::SP_DesktopIcon, QStyle::SP_DialogCloseButton };
    int n = 0;
    for (auto p : pics) {
        bar->addAction(window.style()->standardIcon(p), QStringLiteral("Tool %1").arg(++n));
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
