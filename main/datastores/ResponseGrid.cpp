/*
 * Gives a GridStore the row and column handling of a response grid. It keeps only a reference, so
 * the store must outlive it and changes show there at once. Resizing through it sets the fixed
 * rows or columns again, to one at most.
 */
#include "datastores/ResponseGrid.h"

#include <QStringList>
#include <algorithm>

ResponseGrid::ResponseGrid(GridStore& store)
    : mStore(store)
{
    // An empty grid has no row to fix: 0 rows give 0 fixed, 5 rows give 1.
    mStore.setFixedRows(std::min(1, mStore.rows()));
    mStore.setFixedCols(std::min(1, mStore.cols()));
}

void ResponseGrid::setRows(int rows)
{
    mStore.resize(rows, mStore.cols());
    mStore.setFixedRows(std::min(1, mStore.rows()));
}

void ResponseGrid::setCols(int cols)
{
    mStore.resize(mStore.rows(), cols);
    mStore.setFixedCols(std::min(1, mStore.cols()));
}

void ResponseGrid::AddItem(const QString& line)
{
    const int row = mStore.rows();
    mStore.insertRow(row);
    mStore.setRowTexts(row, 0, line.split(u'\t'));
    // The first line added to an empty grid becomes its heading row.
    if (mStore.fixedRows() == 0)
        mStore.setFixedRows(1);
}

void ResponseGrid::setCellForeColor(int row1, int col1, int row2, int col2, int32_t color)
{
    // The corners may come in either order and both count: rows 3 to 1 colour 1, 2 and 3.
    for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r) {
        for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c) {
            GridCellFormat& format = mStore.editFormat(r, c);
            format.foreColor = color;
            format.has |= GridCellFormat::ForeColor;
        }
    }
}

int ResponseGrid::ColIndex(const QString& key) const
{
    for (int c = 0; c < mStore.cols(); ++c)
        if (mStore.column(c).key == key)
            return c;
    return -1;
}

std::optional<int64_t> ResponseGrid::RowData(int row) const
{
    const GridRowProps& props = mStore.rowProps(row);
    // The flag keeps a stored 0 apart from a row without data.
    return props.hasData ? std::optional<int64_t>(props.data) : std::nullopt;
}

void ResponseGrid::setRowData(int row, int64_t data)
{
    GridRowProps& props = mStore.rowProps(row);
    props.hasData = true;
    props.data = data;
}

int ResponseGrid::FindRow(int64_t item) const
{
    for (int r = 0; r < mStore.rows(); ++r) {
        const GridRowProps& props = mStore.rowProps(r);
        if (props.hasData && props.data == item)
            return r;
    }
    return -1;
}

int ResponseGrid::FindRow(const QString& value, int startRow, int col) const
{
    // Lengths are compared first, so a cell's text is fetched only when it could match. A negative
    // start row counts as 0.
    for (int r = std::max(startRow, 0); r < mStore.rows(); ++r)
        if (mStore.textLength(r, col) == value.size() && mStore.text(r, col) == value)
            return r;
    return -1;
}
