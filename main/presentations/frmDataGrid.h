// The data sheet of a chart slide: a modal dialog in which the chart's data are edited as a grid
// of cells, with an edit bar over the grid's current cell, the grid's clipboard keys, and the
// check box of the update-from-database switch. It knows nothing of slides or charts: it is
// handed tab-separated text and gives the edited text back. The presentation window's
// editDatasheet (PresentationView) opens it through frmDataGrid_EditDatasheet.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class Grid;
class PresentationRegistry;
class QCheckBox;
class QLineEdit;
class QPushButton;

class frmDataGrid final : public QDialog {
    Q_OBJECT
public:
    // The switch lives in the registry; `showStatus` puts a text on the main window's status line.
    frmDataGrid(
        PresentationRegistry& registry, std::function<void(const QString&)> showStatus, QWidget* parent = nullptr);
    ~frmDataGrid() override;

    // Fills the dialog with the data under the caption and shows it modally; the caller reads
    // Cancelled_mb and ClipString afterwards. Failures are reported as "Af_Open".
    void Af_Open(const QString& caption, const QString& data);
    // What Af_Open does before the dialog shows: the data into ClipString and into the grid from
    // row 1, column 1, the caption, and the check box from the switch.
    void load(const QString& caption, const QString& data);

    // On entry the data handed in; after OK the edited block (cells separated by tabs, rows by
    // carriage returns): rows 1 to the last row holding text, columns 1 to the data's column
    // count, whatever was selected.
    QString ClipString;
    // True when the dialog was left with Cancel (or Esc).
    bool Cancelled_mb = false;

    QLineEdit* DataGridBar;
    Grid* DataGrid;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QCheckBox* chkUpdateFromDatabase;

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    // The edit bar takes the current cell's text, the focus and selects its text.
    void followCurrentCell();
    // The grid's keys: true when the key was taken.
    bool gridKey(int key, Qt::KeyboardModifiers modifiers);
    void layoutControls();
    // Widens the columns of the data handed in to their texts.
    void fitDataColumns(int dataColumns);

    PresentationRegistry& mRegistry;
    std::function<void(const QString&)> mShowStatus;
    bool mFollowing = false;
};

// Shows the data sheet over the data and gives the edited text after OK, no value after Cancel.
std::optional<QString> frmDataGrid_EditDatasheet(PresentationRegistry& registry,
    std::function<void(const QString&)> showStatus, QWidget* parent, const QString& caption, const QString& data);
