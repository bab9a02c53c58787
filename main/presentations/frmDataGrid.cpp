#include "presentations/frmDataGrid.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/gui/Grid.h"
#include "platform/ControlHelpers.h"
#include "platform/fg_Helpers.h"
#include "reports/PresentationRegistry.h"
#include "reports/SlideRecalculation.h"
#include "textlib/MatrixText.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

#include <algorithm>

namespace {

// The dialog's sizes are given in twips, 15 to a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    return twips / 15;
}

// The grid's size before data come: enough rows and columns for a small chart to be typed in.
constexpr int kStartRows = 20;
constexpr int kStartCols = 10;

} // namespace

frmDataGrid::frmDataGrid(
    PresentationRegistry& registry, std::function<void(const QString&)> showStatus, QWidget* parent)
    : QDialog(parent)
    , mRegistry(registry)
    , mShowStatus(std::move(showStatus))
{
    setObjectName(QStringLiteral("frmDataGrid"));
    setWindowTitle(QStringLiteral("Data Grid"));
    // A fixed border with a title and no buttons of its own: OK, Cancel and Esc close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    DataGridBar = new QLineEdit(this);
    DataGridBar->setObjectName(QStringLiteral("DataGridBar"));
    DataGridBar->setGeometry(0, 0, px(3612), px(288));

    DataGrid = new Grid(this);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    DataGrid->setGeometry(0, px(360), px(3612), px(2652));
    DataGrid->setRows(kStartRows);
    DataGrid->setCols(kStartCols);
    DataGrid->setEditable(true);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(px(120), px(3480), px(1095), px(375));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(false);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(1320), px(3480), px(1095), px(375));
    cmdCancel->setAutoDefault(false);

    chkUpdateFromDatabase = new QCheckBox(QStringLiteral("Update Data From Database"), this);
    chkUpdateFromDatabase->setObjectName(QStringLiteral("chkUpdateFromDatabase"));
    chkUpdateFromDatabase->setGeometry(px(2760), px(3480), px(2895), px(375));

    connect(cmdOK, &QPushButton::clicked, this, &frmDataGrid::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDataGrid::cmdCancel_Click);
    // The switch follows the box at once; Cancel does not put it back.
    connect(chkUpdateFromDatabase, &QCheckBox::clicked, this,
        [this](bool ticked) { Preso_SetUpdateFromDatabase(mRegistry, ticked); });
    connect(DataGrid, &Grid::rowColChange, this, &frmDataGrid::followCurrentCell);
    connect(DataGrid, &Grid::afterEdit, this, [this](int row, int col) {
        if (row == DataGrid->Row() && col == DataGrid->Col()) {
            const QScopedValueRollback following(mFollowing, true);
            DataGridBar->setText(DataGrid->TextMatrix(row, col));
        }
    });
    // Every change of the bar goes into the current cell at once.
    connect(DataGridBar, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (mFollowing)
            return;
        const int row = DataGrid->Row();
        const int col = DataGrid->Col();
        if (row >= 0 && col >= 0 && row < DataGrid->Rows() && col < DataGrid->Cols())
            DataGrid->setTextMatrix(row, col, text);
    });
    DataGrid->view()->installEventFilter(this);
    DataGrid->view()->viewport()->installEventFilter(this);
    DataGridBar->installEventFilter(this);

    // 8070 by 4005 twips for the whole window.
    resize(px(8070), px(4005));
}

frmDataGrid::~frmDataGrid() = default;

void frmDataGrid::load(const QString& caption, const QString& data)
{
    guarded(QStringLiteral("DataEditorDialogLoad"), [&] {
        ClipString = data;
        Cancelled_mb = false;
        setWindowTitle(caption);
        // Room for every column of the data, so nothing handed in is dropped.
        DataGrid->setCols(std::max(kStartCols, int(MatStr_ColumnCount(data)) + 1));
        fg_SetContents(*DataGrid, data, 1, 1);
        fitDataColumns(int(MatStr_ColumnCount(data)));
        DataGrid->select(1, 1, 1, 1);
        chkUpdateFromDatabase->setChecked(Preso_UpdateFromDatabase(mRegistry));
        followCurrentCell();
    });
}

void frmDataGrid::fitDataColumns(int dataColumns)
{
    // Each column of the data is as wide as its widest text (a series' legend, a label, a
    // number), never narrower than a column of the empty grid.
    const int last = std::min(dataColumns, DataGrid->Cols() - 1);
    for (int col = 1; col <= last; ++col) {
        const int before = DataGrid->ColWidth(col);
        DataGrid->autoSize(col, col);
        if (DataGrid->ColWidth(col) < before)
            DataGrid->setColWidth(col, before);
    }
}

void frmDataGrid::Af_Open(const QString& caption, const QString& data)
{
    guarded(QStringLiteral("Af_Open"), [&] {
        load(caption, data);
        exec();
    });
}

void frmDataGrid::followCurrentCell()
{
    const int row = DataGrid->Row();
    const int col = DataGrid->Col();
    if (row < 0 || col < 0)
        return;
    {
        const QScopedValueRollback following(mFollowing, true);
        DataGridBar->setText(DataGrid->TextMatrix(row, col));
    }
    Ctl_SelectAll(DataGridBar);
}

bool frmDataGrid::gridKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held
        = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrlAlone = held == Qt::ControlModifier;
    if (ctrlAlone && key == Qt::Key_C) {
        fg_EditCopy(*DataGrid);
        return true;
    }
    if (ctrlAlone && key == Qt::Key_V) {
        fg_EditPaste(*DataGrid);
        followCurrentCell();
        return true;
    }
    if (ctrlAlone && key == Qt::Key_X) {
        fg_EditCut(*DataGrid);
        followCurrentCell();
        return true;
    }
    if (!ctrlAlone && key == Qt::Key_Delete) {
        const int row = DataGrid->Row();
        const int col = DataGrid->Col();
        if (row >= 0 && col >= 0)
            DataGrid->setTextMatrix(row, col, QString());
        return true;
    }
    return false;
}

bool frmDataGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == DataGrid->view()) {
            if (gridKey(key->key(), key->modifiers()))
                return true;
        } else if (watched == DataGridBar && (key->modifiers() & Qt::ControlModifier)) {
            // With Ctrl held the bar's keys act on the grid's selection, and nowhere else.
            gridKey(key->key(), key->modifiers());
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride && watched == DataGridBar) {
        // The bar's own clipboard shortcuts must not take the keys before the grid's handling.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == DataGrid->view()->viewport()) {
        // The press has moved the current cell by now; the bar shows it again even when it stayed.
        followCurrentCell();
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDataGrid::cmdOK_Click()
{
    guarded(QStringLiteral("DataEditorDialog.cmdOK_Click"), [&] {
        // The whole data block is returned whatever the user selected: rows 1 to the last row
        // holding text, columns 1 to the column count of the data handed in.
        const int columns = std::min(int(MatStr_ColumnCount(ClipString)), DataGrid->Cols() - 1);
        int lastRow = 1;
        for (int r = DataGrid->Rows() - 1; r > 1 && lastRow == 1; --r) {
            for (int c = 1; c <= columns; ++c) {
                if (!DataGrid->TextMatrix(r, c).isEmpty()) {
                    lastRow = r;
                    break;
                }
            }
        }
        const bool oneColumn = !DataGrid->Clip().contains(u'\t');
        const int endColumn = DataGrid->cursor().colSel();
        DataGrid->select(1, 1, lastRow, columns);
        if (oneColumn)
            mShowStatus(QStringLiteral("Since you didn't specify a multi-column selection, the last selected range of "
                                       "columns (")
                + QString::number(endColumn) + QStringLiteral(") was used."));
        else
            mShowStatus(QString());
        ClipString = DataGrid->Clip();
        Cancelled_mb = false;
        done(QDialog::Accepted);
    });
}

void frmDataGrid::cmdCancel_Click()
{
    reject();
}

void frmDataGrid::reject()
{
    Cancelled_mb = true;
    QDialog::reject();
}

void frmDataGrid::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    DataGrid->view()->setFocus();
}

void frmDataGrid::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

void frmDataGrid::layoutControls()
{
    guarded(QStringLiteral("DataEditorDialog.Form_Resize"), [&] {
        const int height = this->height();
        const int width = this->width();
        if (height < px(1860))
            return;
        const int okTop = height - px(480);
        cmdOK->move(cmdOK->x(), okTop);
        cmdCancel->move(cmdCancel->x(), okTop);
        DataGridBar->setGeometry(0, 0, width, DataGridBar->height());
        const int gridTop = DataGridBar->height() + px(72);
        DataGrid->setGeometry(0, gridTop, width, std::max(0, okTop - px(60) - gridTop));
    });
}

std::optional<QString> frmDataGrid_EditDatasheet(PresentationRegistry& registry,
    std::function<void(const QString&)> showStatus, QWidget* parent, const QString& caption, const QString& data)
{
    frmDataGrid dialog(registry, std::move(showStatus), parent);
    dialog.Af_Open(caption, data);
    if (dialog.Cancelled_mb || dialog.result() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ClipString;
}
