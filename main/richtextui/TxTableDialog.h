// The Insert Table dialog: the number of columns (1 to 12) and rows (1 to 50) of a new plain
// table, both starting at 2. F1 shows the help topic on tables.
#pragma once

#include <QDialog>

class HelpViewer;
class Prompter;
class QComboBox;
class QLabel;
class QPushButton;

class TxTableDialog final : public QDialog {
    Q_OBJECT
public:
    // F1 shows its help in `helpViewer` (not owned), telling what is missing through `prompts`.
    TxTableDialog(Prompter& prompts, HelpViewer* helpViewer, QWidget* parent = nullptr);

    // Shows the dialog; the chosen numbers are written back (those shown after Cancel). True
    // unless cancelled.
    bool Af_Open(int& rows, int& columns);

    QComboBox* cboColumns;
    QComboBox* cboRows;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QLabel* picBar;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool mCancelled = true;
    int mRows = 0;
    int mColumns = 0;
};
