// The bounds of a grid's coordinates, shared by the grid and its parts: a row or column outside
// the grid throws AppError(381).
#pragma once

#include "host/GridStore.h"

namespace GridBounds {

void checkRow(const GridStore& store, int row);
void checkCol(const GridStore& store, int col);
void checkCell(const GridStore& store, int row, int col);
// The block between two corners given in any order, after checking that both lie in the grid.
GridRect checkedBlock(const GridStore& store, int row1, int col1, int row2, int col2);

} // namespace GridBounds
