/*
 * Presents a GridStore to Qt's views by shifting coordinates by the fixed counts: with 2 fixed
 * rows, grid row 2 is item row 0, and the fixed cells come out through headerData. Noted changes
 * merge into one pending rectangle, which flushChanges announces. Structural changes flush that
 * rectangle first, while its coordinates still fit, and then change the store between the matching
 * begin and end calls. A tick passes startEdit and acceptEdit inside setData before it is stored,
 * whereas text with the edit role is stored without asking.
 */
#include "host/gui/GridModel.h"

#include "host/Runtime.h"
#include "host/gui/GridColor.h"

#include <QBrush>

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    mFlushTimer.setSingleShot(true);
    mFlushTimer.setInterval(0);
    connect(&mFlushTimer, &QTimer::timeout, this, &GridModel::flushChanges);
}

void GridModel::setLook(const Look& look)
{
    mLook = look;
    refreshAll();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // Items of a table have no children, so a valid parent gives 0. A grid of 10 rows with 2 fixed
    // gives 8.
    return parent.isValid() ? 0 : std::max(0, mStore.rows() - mStore.fixedRows());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, mStore.cols() - mStore.fixedCols());
}

QModelIndex GridModel::indexOf(int row, int col) const
{
    // A fixed cell yields a negative number here, and index() answers that, like a cell past the
    // end, with an invalid index.
    return index(row - mStore.fixedRows(), col - mStore.fixedCols());
}

bool GridModel::isTrue(const QString& text)
{
    return GridStore::isTrue(text);
}

Qt::Alignment GridModel::alignmentFor(int code, int dataType, const QString& shown)
{
    // The code counts down each column of a three by three square: 5 gives 5 / 3 = 1, centred, and
    // 5 % 3 = 2, bottom. Other codes fall through to the general alignment.
    if (code >= 0 && code <= 8) {
        static constexpr Qt::Alignment h[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
        static constexpr Qt::Alignment v[] = { Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom };
        return h[code / 3] | v[code % 3];
    }
    // General: Boolean columns centred, numbers right, everything else left.
    if (dataType == 11)
        return Qt::AlignCenter;
    // Type 7 is ruled out before the text is examined, which lets data() pass an empty string for
    // it.
    if (dataType != 7 && Rt::isNumeric(shown))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Only the parts marked as set replace those of the base, so a cell can also switch off the base
// font's bold. A size of 0 or less is ignored, because Qt accepts only positive point sizes.
QFont GridModel::fontFor(const QFont& base, const GridCellFormat* f)
{
    QFont font = base;
    if (!f)
        return font;
    if (f->isSet(GridCellFormat::FontName))
        font.setFamily(f->fontName);
    if (f->isSet(GridCellFormat::FontSize) && f->fontSize > 0)
        font.setPointSizeF(f->fontSize);
    if (f->isSet(GridCellFormat::Bold))
        font.setBold(f->bold);
    if (f->isSet(GridCellFormat::Italic))
        font.setItalic(f->italic);
    if (f->isSet(GridCellFormat::Underline))
        font.setUnderline(f->underline);
    if (f->isSet(GridCellFormat::Strikeout))
        font.setStrikeOut(f->strikeout);
    return font;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = gridRow(index);
    const int col = gridCol(index);
    if (row >= mStore.rows() || col >= mStore.cols())
        return QVariant();
    const GridColumn& column = mStore.column(col);
    const bool boolean = column.dataType == 11;
    switch (role) {
    case Qt::DisplayRole:
        if (boolean)
            return QVariant(); // the check box shows the value
        return mStore.displayText(row, col);
    case Qt::EditRole:
        return mStore.text(row, col);
    case Qt::CheckStateRole:
        if (!boolean)
            return QVariant();
        return isTrue(mStore.text(row, col)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        // Only the general alignment of a column that is neither Boolean nor dates looks at the
        // text; the others are the same for every cell of the column.
        if ((column.alignment >= 0 && column.alignment <= 8) || boolean || column.dataType == 7)
            return QVariant::fromValue(alignmentFor(column.alignment, column.dataType, QString()));
        return QVariant::fromValue(alignmentFor(column.alignment, column.dataType, mStore.displayText(row, col)));
    case Qt::BackgroundRole:
        if (const GridCellFormat* f = mStore.format(row, col); f && f->isSet(GridCellFormat::BackColor))
            return QBrush(GridColor::toQColor(f->backColor));
        return QVariant();
    case Qt::ForegroundRole:
        if (const GridCellFormat* f = mStore.format(row, col); f && f->isSet(GridCellFormat::ForeColor))
            return QBrush(GridColor::toQColor(f->foreColor));
        return QVariant();
    case Qt::FontRole:
        // Without a format of its own the cell returns no font, and the view uses its default one.
        if (const GridCellFormat* f = mStore.format(row, col))
            return fontFor(mLook.font, f);
        return QVariant();
    default:
        return QVariant();
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int row = gridRow(index);
    const int col = gridCol(index);
    if (role == Qt::CheckStateRole) {
        // Only the user ticks through the view; the grid may refuse it.
        if (!startEdit(row, col))
            return false;
        const bool checked = value.toInt() == Qt::Checked;
        if (!acceptEdit(row, col, checked ? QStringLiteral("True") : QStringLiteral("False")))
            return false;
        mStore.setText(row, col, checked ? QStringLiteral("True") : QStringLiteral("False"));
        mEditValue = mStore.text(row, col);
    } else if (role == Qt::EditRole) {
        mStore.setText(row, col, value.toString());
    } else {
        return false;
    }
    // The view hears of the change before cellEdited goes out, so the announcement is already made
    // when the grid reacts to the edit.
    emit dataChanged(index, index);
    emit cellEdited(row, col);
    return true;
}

// Without a callback every edit is accepted.
bool GridModel::acceptEdit(int row, int col, const QString& shownText)
{
    return !mEditAccepting || mEditAccepting(row, col, shownText);
}

bool GridModel::startEdit(int row, int col)
{
    // These resets must come before the callback, which may set a list and a length for this edit;
    // resetting afterwards would wipe them out. Without a callback the edit may start.
    mEditList = GridComboList();
    mEditMaxLength = 0;
    mEditValue.clear();
    return !mEditStarting || mEditStarting(row, col);
}

// Unlike data(), this gives a font and both brushes even for a cell without a format, taking them
// from the look.
QVariant GridModel::fixedData(int row, int col, int role, const QString& text) const
{
    const GridCellFormat* f = mStore.format(row, col);
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::FontRole:
        return fontFor(mLook.font, f);
    case Qt::BackgroundRole:
        return QBrush(
            GridColor::toQColor(f && f->isSet(GridCellFormat::BackColor) ? f->backColor : mLook.backColorFixed));
    case Qt::ForegroundRole:
        return QBrush(
            GridColor::toQColor(f && f->isSet(GridCellFormat::ForeColor) ? f->foreColor : mLook.foreColorFixed));
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::FontRole && role != Qt::BackgroundRole && role != Qt::ForegroundRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        // The fixed rows above the column, one line each.
        const int col = section + mStore.fixedCols();
        if (col >= mStore.cols() || mStore.fixedRows() == 0)
            return QVariant();
        QStringList lines;
        if (role == Qt::DisplayRole) {
            for (int r = 0; r < mStore.fixedRows(); ++r) {
                if (!mStore.rowProps(r).hidden)
                    lines.append(mStore.displayText(r, col));
            }
        }
        // A section has one look for all its lines, so the format comes from grid row 0 alone,
        // even if that row is hidden. With three fixed rows and the middle one hidden, the text
        // has two lines.
        return fixedData(0, col, role, lines.join(u'\n'));
    }
    const int row = section + mStore.fixedRows();
    if (row >= mStore.rows() || mStore.fixedCols() == 0)
        return QVariant();
    QStringList parts;
    if (role == Qt::DisplayRole) {
        for (int c = 0; c < mStore.fixedCols(); ++c) {
            if (!mStore.column(c).hidden)
                parts.append(mStore.displayText(row, c));
        }
    }
    // As with the column headers, a single cell decides the look, here the one in grid column 0.
    return fixedData(row, 0, role, parts.join(QLatin1String("  ")));
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Ticking hangs on the same switch as typing, so a Boolean cell of a grid that is not editable
    // cannot be ticked through the view.
    if (mLook.editable) {
        f |= Qt::ItemIsEditable;
        const int col = gridCol(index);
        if (col < mStore.cols() && mStore.column(col).dataType == 11)
            f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

void GridModel::noteChanged(const GridRect& block)
{
    if (block.isEmpty())
        return;
    // The pending block grows to enclose both: cells (2, 2) and (5, 1) become rows 2 to 5 of
    // columns 1 to 2, so 8 cells are announced for 2 changes.
    if (mPending.isEmpty())
        mPending = block;
    else
        mPending = { std::min(mPending.row1, block.row1), std::min(mPending.col1, block.col1),
            std::max(mPending.row2, block.row2), std::max(mPending.col2, block.col2) };
    // A running timer is not restarted, so a stream of changes does not keep putting off the
    // announcement.
    if (!mFlushTimer.isActive())
        mFlushTimer.start();
}

void GridModel::flushChanges()
{
    mFlushTimer.stop();
    if (mPending.isEmpty())
        return;
    // The block is copied and cleared before any signal goes out, so a change noted by a slot
    // starts a new block and is not lost.
    const GridRect p = mPending;
    mPending = GridRect { 0, 0, -1, -1 };
    const int fr = mStore.fixedRows();
    const int fc = mStore.fixedCols();
    // The block is split into data cells and headers. In a 10 by 10 grid with 1 fixed row and
    // column, rows 0 to 3 of columns 0 to 2 give data cells (1, 1) to (3, 2), column sections 0 to
    // 1 and row sections 0 to 2.
    const GridRect data = GridRect { fr, fc, mStore.rows() - 1, mStore.cols() - 1 }.intersected(p);
    if (!data.isEmpty())
        emit dataChanged(indexOf(data.row1, data.col1), indexOf(data.row2, data.col2));
    if (p.row1 < fr && columnCount() > 0) {
        const int first = std::max(p.col1 - fc, 0);
        const int last = std::min(p.col2 - fc, columnCount() - 1);
        // A change confined to the corner where fixed rows and columns cross makes last negative,
        // and nothing is announced.
        if (first <= last)
            emit headerDataChanged(Qt::Horizontal, first, last);
    }
    if (p.col1 < fc && rowCount() > 0) {
        const int first = std::max(p.row1 - fr, 0);
        const int last = std::min(p.row2 - fr, rowCount() - 1);
        if (first <= last)
            emit headerDataChanged(Qt::Vertical, first, last);
    }
}

void GridModel::resizeGrid(int rows, int cols)
{
    flushChanges();
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    // Fixed rows and columns shrink with the grid.
    if (rows < mStore.fixedRows() || cols < mStore.fixedCols()) {
        // Moving the fixed boundary changes which grid cell each item stands for, which row or
        // column signals cannot express, hence the reset. The fixed counts are lowered before the
        // store shrinks, so they do not exceed its size in between.
        beginResetModel();
        mStore.setFixedRows(std::min(mStore.fixedRows(), rows));
        mStore.setFixedCols(std::min(mStore.fixedCols(), cols));
        mStore.resize(rows, cols);
        endResetModel();
        return;
    }
    const int oldRows = rowCount();
    const int oldCols = columnCount();
    const int newRows = rows - mStore.fixedRows();
    const int newCols = cols - mStore.fixedCols();
    // Columns first, with the old row count, then rows with the new column count.
    if (newCols < oldCols) {
        // Qt needs the range before the data changes. Going from 5 to 3 grid columns with 1 fixed
        // gives oldCols 4 and newCols 2, so items 2 to 3 go. The store keeps its old row count
        // during this step, so the view sees one dimension change at a time.
        beginRemoveColumns(QModelIndex(), newCols, oldCols - 1);
        mStore.resize(mStore.rows(), cols);
        endRemoveColumns();
    } else if (newCols > oldCols) {
        beginInsertColumns(QModelIndex(), oldCols, newCols - 1);
        mStore.resize(mStore.rows(), cols);
        endInsertColumns();
    }
    if (newRows < oldRows) {
        beginRemoveRows(QModelIndex(), newRows, oldRows - 1);
        mStore.resize(rows, cols);
        endRemoveRows();
    } else if (newRows > oldRows) {
        beginInsertRows(QModelIndex(), oldRows, newRows - 1);
        mStore.resize(rows, cols);
        endInsertRows();
    }
}

void GridModel::setFixed(int fixedRows, int fixedCols)
{
    flushChanges();
    // New offsets make the items stand for other grid cells, so the view has to start afresh.
    beginResetModel();
    mStore.setFixedRows(fixedRows);
    mStore.setFixedCols(fixedCols);
    endResetModel();
}

void GridModel::insertGridRow(int at)
{
    flushChanges();
    // A row placed among the fixed ones belongs to the headers and has no item number to announce,
    // so the model is reset.
    if (at < mStore.fixedRows()) {
        beginResetModel();
        mStore.insertRow(at);
        endResetModel();
        return;
    }
    // With 2 fixed rows, inserting at grid row 5 announces item row 3. The position may be at most
    // the grid's row count, which appends.
    const int v = at - mStore.fixedRows();
    beginInsertRows(QModelIndex(), v, v);
    mStore.insertRow(at);
    endInsertRows();
}

void GridModel::removeGridRow(int at)
{
    flushChanges();
    if (at < mStore.fixedRows()) {
        beginResetModel();
        mStore.removeRow(at);
        // The fixed count may not exceed the rows left: removing the only row of a grid brings it
        // to 0.
        mStore.setFixedRows(std::min(mStore.fixedRows(), mStore.rows()));
        endResetModel();
        return;
    }
    const int v = at - mStore.fixedRows();
    beginRemoveRows(QModelIndex(), v, v);
    mStore.removeRow(at);
    endRemoveRows();
}

void GridModel::fillStore(const std::function<void(GridStore&)>& fill)
{
    flushChanges();
    beginResetModel();
    // The callback runs inside the reset, so it must change the store directly; calling resizeGrid
    // or another structural method of the model from it would nest a second reset.
    fill(mStore);
    mStore.setFixedRows(std::min(mStore.fixedRows(), mStore.rows()));
    mStore.setFixedCols(std::min(mStore.fixedCols(), mStore.cols()));
    endResetModel();
}

void GridModel::refreshAll()
{
    // Pending changes are dropped without being announced, since the signals below cover the whole
    // grid.
    mPending = GridRect { 0, 0, -1, -1 };
    mFlushTimer.stop();
    // An empty dimension has no last item to name, so each signal is guarded; headers are
    // announced even when there are no data cells.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}
