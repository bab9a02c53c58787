#include "MainWindow.h"

#include "AppEnvironment.h"

#include <QLabel>
#include <QStatusBar>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), mStatusLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(appEnv().productNameLong());
    mStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    statusBar()->addWidget(mStatusLabel, 1);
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
    mStatusLabel->setText(text);
    mStatusLabel->repaint();
}
