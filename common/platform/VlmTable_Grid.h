// Moving a string table to and from a grid. The table lives in the text library, which knows no
// widgets, so its grid members are these two procedures beside the grid. Loading reads the
// grid's data only; filling goes through the grid control, which tells its view.
#pragma once

#include <cstdint>

class Grid;
class GridStore;
class VlmTable;

// Empties the table and copies the grid's texts into it, every row and the columns firstCol to
// lastCol (lastCol 0 means the grid's last column), each into the same row and column of the
// table. Failures are reported as "VlmTable.LoadFlexGrid"; what was copied stays.
// A column outside the grid is the grid's index error (381).
void VlmTable_LoadFlexGrid(VlmTable& table, const GridStore& grid, int16_t firstCol, int16_t lastCol);
// Empties the grid, sizes it to the table's rows and columns and writes every cell. Failures are
// reported as "VlmTable.FillFlexGrid"; what was written stays.
void VlmTable_FillFlexGrid(const VlmTable& table, Grid& grid);
