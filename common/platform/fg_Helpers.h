// The grid procedures every grid window of the program uses: column widths as fractions of the
// grid's width, copying, cutting and pasting blocks of cells through the clipboard, filtering
// and searching rows, formatting the selected cells, reading and writing blocks of text, and
// the grid as a string list. Row 0 is the header row, so loops over data rows start at row 1.
// Procedures that say so report their failures under their own name and return a neutral
// result; the others pass failures (AppError) to the caller.
#pragma once

#include "host/CoreCollection.h"
#include "host/GridLook.h"
#include "textlib/StrList.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <optional>

class Grid;

// Fits columns 1 to the last to their texts; with `fill`, when the columns are narrower than
// the grid, widens them evenly so that they fill it with 15 twips per column to spare.
void fg_AutoSizeAllCol(Grid& grid, bool fill);
// Each non-fixed column's width as a fraction of the grid's width; no collection after a
// reported failure.
std::optional<CoreCollection> fg_GetColPercents(Grid& grid);
// Gives each non-fixed column its fraction of the grid's width (fractions of 1 or more leave
// the column as it is). A count that differs from the number of non-fixed columns is a
// condition failure and changes nothing.
void fg_SetColPercents(Grid& grid, const CoreCollection& fractions);
int32_t fg_LastCol(const Grid& grid);
// The grid control's look, for the writers that reproduce it from the grid's data (fg_Export.h).
GridLook fg_Look(const Grid& grid);
int32_t fg_LastRow(const Grid& grid);

// The selected block's shown texts onto the clipboard: cells separated by tabs, rows by CR LF,
// no line break after the last row. Hidden cells are left out (a hidden column leaves no tab,
// a hidden row no line).
void fg_EditCopy(Grid& grid);
// The selected block's texts onto the clipboard (rows separated by CR LF), then the block's
// cells emptied.
void fg_EditCut(Grid& grid);
// Spreads the clipboard's text from the selection's top-left cell: the block selected first is
// as wide as the text's first line and as high as its number of lines (a text ending in a line
// break selects one row more, as far as the grid reaches). Lines may end in CR LF, CR or LF.
void fg_EditPaste(Grid& grid);
// Mode 1 hides every data row whose shown text in the current column differs from the current
// cell's; mode 2 hides those whose text equals it (exact comparison). Rows already hidden stay
// hidden, so filters add up until fg_ShowAllRows.
void fg_FilterGrid(Grid& grid, int mode);
// The first data row whose text in the column (or, for column -1, in columns 2 to the last,
// joined by tabs) contains the search text (exact); -1 when none, 0 after a reported failure.
int32_t fg_FindRowFromText(Grid& grid, const QString& searchText, int32_t col);
// The cell's shown text (a drop-down column shows labels, not stored values).
QString fg_GetCellText(const Grid& grid, int32_t row, int32_t col);
// The row's texts from column 1 on, separated by tabs.
QString fg_GetRowText(const Grid& grid, int32_t row);
// The texts from the given cell to the last row and column that show any text (looked for in
// columns 1 on), cells separated by tabs and rows by CR LF; "" when nothing shows at or after
// the given cell.
QString fg_GetContents(Grid& grid, int32_t firstRow, int32_t firstCol);
bool fg_IsCellVisible(const Grid& grid, int32_t row, int32_t col);
void fg_RedrawOff(Grid& grid);
void fg_RedrawOn(Grid& grid);
// The top row of the selected block; 0 after a reported failure.
int32_t fg_SelectedRow(Grid& grid);
void fg_SelectAll(Grid& grid);
// Unmarks every row marked in a list-box grid.
void fg_UnselectRows(Grid& grid);
void fg_SetCellBold(Grid& grid, int32_t row, int32_t col);
void fg_SetCellText(Grid& grid, int32_t row, int32_t col, const QString& text);
// Colours the selected block's text (0x00BBGGRR), then makes the block the current cell.
void fg_SetSelectedColor(Grid& grid, int32_t color);
void fg_SetSelectedFont(Grid& grid, const QFont& font);
void fg_SetSelectedColWidth(Grid& grid, int16_t width);
void fg_SetSelectedRowHeight(Grid& grid, int16_t height);
// Empties the grid and spreads the text (rows separated by CR LF, CR or LF, cells by tabs) from
// the given cell, adding rows when the text needs them; text beyond the last column is dropped.
void fg_SetContents(Grid& grid, const QString& text, int32_t firstRow, int32_t firstCol);
void fg_ShowAllCols(Grid& grid);
void fg_ShowAllRows(Grid& grid);
void fg_ShowCurrentCell(Grid& grid);
// Appends fg_GetRowText of every data row (and of the header row with `withHeader`).
void fg_ToLst(Grid& grid, StrList& list, bool withHeader);
// The stored number of a label shown in a drop-down column, from the column's list
// ("#1;Yes|#2;No|..."): the value of the first item whose label is exactly the shown text; 0
// when no label is (callers treat 0 as invalid data).
int16_t fg_NumericValue(const QString& comboList, const QString& shownText);
