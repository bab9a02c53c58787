/*
 * Checks coordinates against the store's present size and throws on the first one outside it.
 * Valid indexes run from 0 to the count less one, so a grid without rows refuses every row.
 */
#include "host/gui/GridBounds.h"

#include "host/AppError.h"

#include <algorithm>

namespace GridBounds {

void checkRow(const GridStore& store, int row)
{
    if (row < 0 || row >= store.rows())
        throw AppError(381);
}

void checkCol(const GridStore& store, int col)
{
    if (col < 0 || col >= store.cols())
        throw AppError(381);
}

void checkCell(const GridStore& store, int row, int col)
{
    checkRow(store, row);
    checkCol(store, col);
}

GridRect checkedBlock(const GridStore& store, int row1, int col1, int row2, int col2)
{
    checkRow(store, row1);
    checkRow(store, row2);
    checkCol(store, col1);
    checkCol(store, col2);
    // Corners (4, 1) and (2, 3) give rows 2 to 4 and columns 1 to 3.
    return { std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2) };
}

} // namespace GridBounds
