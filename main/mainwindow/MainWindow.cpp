#include "MainWindow.h"

#include "AppEnvironment.h"
#include "CommandBar.h"
#include "CommandBarConfig.h"
#include "CommandBarTool.h"
#include "Debug.h"
#include "HostPaths.h"
#include "InstallationFacts.h"
#include "MenuState.h"

#include <QProgressBar>
#include <QStatusBar>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , mCommandBar(new CommandBar(this))
    , mPrgBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(appEnv().productNameLong());
    mPrgBar->setObjectName(QStringLiteral("PrgBar"));
    mPrgBar->setRange(0, 1000);
    mPrgBar->setTextVisible(false);
    mPrgBar->hide(); // shown in the status bar by the progress operations

    // The command bar's layout, its set-up and the no-document state. The start-up sequence
    // takes these steps over when it arrives.
    guarded(QStringLiteral("Main___s.LoadCommandBar"),
        [this] { mCommandBar->loadFile(HostPaths::installDataDir() + QLatin1String("/commandbars.txt")); });
    CommandBarConfig(*mCommandBar, InstallationFacts::current(), [this](const QString& name) -> QWidget* {
        return name == QLatin1String("PrgBar") ? static_cast<QWidget*>(mPrgBar)
                                               : CommandBarConfig::placeholderWindow(name);
    }).ConfigureActiveBar();
    MenuState(*mCommandBar, InstallationFacts::current()).Af_Activate(0);
    resize(1024, 720);

    AppUi& ui = appUi();
    ui.mainWindow = [this]() -> QObject* { return this; };
    ui.setStatusMessage = [this](const QString& text) { SetStatusMessage(text); };
}

MainWindow::~MainWindow()
{
    AppUi& ui = appUi();
    ui.mainWindow = nullptr;
    ui.setStatusMessage = nullptr;
}

void MainWindow::SetStatusMessage(const QString& text)
{
    mCommandBar->band(QStringLiteral("StatusBar"));
    mCommandBar->tool(QStringLiteral("StatusLabel")).setCaption(text);
    // Long operations block the event loop: the text shows at once.
    statusBar()->repaint();
}
