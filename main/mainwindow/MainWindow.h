// The program's main window: the parent of the shared dialogs and the host of the command bar
// (menus, toolbars, docked panes and the status bar with its status text).
#pragma once

#include <QMainWindow>

class CommandBar;
class QProgressBar;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    CommandBar& commandBar() const { return *mCommandBar; }

    // The status text: the caption of the tool "StatusLabel" in the band "StatusBar".
    void SetStatusMessage(const QString& text);

private:
    CommandBar* mCommandBar;
    QProgressBar* mPrgBar;
};
