// A grid's current cell and the other corner of its selected block, in grid coordinates (-1 when
// the grid has no rows or no columns).
#pragma once

#include "host/GridStore.h"

class GridCursor {
public:
    int row() const { return mRow; }
    int col() const { return mCol; }
    int rowSel() const { return mRowSel; }
    int colSel() const { return mColSel; }
    // The block between the current cell and the other corner, ordered (row1 <= row2, col1 <=
    // col2); empty while there is no current cell.
    GridRect block() const;
    // Makes (row, col) the current cell and (rowSel, colSel) the other corner.
    void set(int row, int col, int rowSel, int colSel);
    // Brings the current cell inside a grid of the size: a row or column before the first goes
    // to the first data one (the first one when there is no data one), one past the last to the
    // last, and on a grid without rows or columns to -1. The other corner follows likewise, going
    // to the current cell's row or column when it is before the first. Says whether the current
    // cell moved.
    bool clampTo(int rows, int cols, int fixedRows, int fixedCols);

private:
    int mRow = -1;
    int mCol = -1;
    int mRowSel = -1;
    int mColSel = -1;
};
