// The program's main window: the parent of the shared dialogs and the owner of the status label.
#pragma once

#include <QMainWindow>

class QLabel;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void SetStatusMessage(const QString& text);

private:
    QLabel* mStatusLabel;
};
