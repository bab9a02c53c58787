/*
 * Copies texts cell by cell between a string table and a grid, with the same row and column
 * numbers on both sides.
 */
#include "platform/VlmTable_Grid.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/gui/Grid.h"
#include "textlib/VlmTable.h"

void VlmTable_LoadFlexGrid(VlmTable& table, const GridStore& grid, int16_t firstCol, int16_t lastCol)
{
    guarded(QStringLiteral("VlmTable.LoadFlexGrid"), [&] {
        table = VlmTable();
        // The range is inclusive: in a grid of five columns a lastCol of 0 becomes 4, so column 0
        // alone cannot be asked for.
        const int last = lastCol == 0 ? grid.cols() - 1 : lastCol;
        for (int r = 0; r < grid.rows(); ++r) {
            for (int c = firstCol; c <= last; ++c) {
                // Checked per cell, so a grid without rows raises no error whatever the columns.
                if (c < 0 || c >= grid.cols())
                    throw AppError(381);
                table.SetCell(r, c, grid.text(r, c));
            }
        }
    });
}

void VlmTable_FillFlexGrid(const VlmTable& table, Grid& grid)
{
    guarded(QStringLiteral("VlmTable.FillFlexGrid"), [&] {
        grid.Clear();
        grid.setRows(table.Rows());
        grid.setCols(table.Columns());
        const int rows = grid.Rows();
        const int cols = grid.Cols();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c)
                grid.setTextMatrix(r, c, table.Cell(r, c));
        }
    });
}
