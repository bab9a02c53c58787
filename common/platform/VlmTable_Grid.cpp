#include "platform/VlmTable_Grid.h"

#include "host/Debug.h"
#include "host/gui/Grid.h"
#include "textlib/VlmTable.h"

void VlmTable_LoadFlexGrid(VlmTable& table, const Grid& grid, int16_t firstCol, int16_t lastCol)
{
    guarded(QStringLiteral("VlmTable.LoadFlexGrid"), [&] {
        table = VlmTable();
        const int last = lastCol == 0 ? grid.Cols() - 1 : lastCol;
        for (int r = 0; r < grid.Rows(); ++r) {
            for (int c = firstCol; c <= last; ++c)
                table.SetCell(r, c, grid.TextMatrix(r, c));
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
