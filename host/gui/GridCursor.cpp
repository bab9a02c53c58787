/*
 * Holds the current cell and the opposite corner of the selection as plain numbers. set() stores
 * them unchecked and in any order, block() sorts them when asked, and clampTo() fits them to a
 * grid's size.
 */
#include "host/gui/GridCursor.h"

#include <algorithm>

namespace {

// With 5 rows of which 1 is fixed, -1 becomes 1 and 7 becomes 4.
int clamped(int v, int first, int count)
{
    if (count == 0)
        return -1;
    if (v < 0)
        v = first < count ? first : 0;
    return std::min(v, count - 1);
}

} // namespace

GridRect GridCursor::block() const
{
    // The last row lies before the first, so loops from row1 to row2 do nothing.
    if (mRow < 0 || mCol < 0)
        return GridRect { 0, 0, -1, -1 };
    return { std::min(mRow, mRowSel), std::min(mCol, mColSel), std::max(mRow, mRowSel), std::max(mCol, mColSel) };
}

void GridCursor::set(int row, int col, int rowSel, int colSel)
{
    mRow = row;
    mCol = col;
    mRowSel = rowSel;
    mColSel = colSel;
}

bool GridCursor::clampTo(int rows, int cols, int fixedRows, int fixedCols)
{
    const int oldRow = mRow;
    const int oldCol = mCol;
    mRow = clamped(mRow, fixedRows, rows);
    mCol = clamped(mCol, fixedCols, cols);
    // The current cell has to be clamped first, as it is the fallback for a negative other corner.
    mRowSel = clamped(mRowSel, mRow, rows);
    mColSel = clamped(mColSel, mCol, cols);
    return mRow != oldRow || mCol != oldCol;
}
