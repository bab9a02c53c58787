// A grid's data as plain text, on the grid's data (GridStore) alone, so that code without a
// window (the presentation model's table slides) reads and writes it as the windows do: the text
// file of the data rows, and blocks of tab-separated text put into the grid and taken out of it.
// Positions are 0-based with the fixed rows and columns counted in; row 0 is the header row.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class GridStore;

// Writes every data row (row 1 on) as one line of its texts from column 1 on, separated by tabs,
// each line ended by CR LF. The text is Windows-1252 when every character has a code there;
// otherwise UTF-8 after a byte-order mark, so that no character is lost. The file is replaced
// whole or not at all. True when written; a failure is reported as "fg_FileSave" and gives False.
bool fg_FileSave(const GridStore& grid, const QString& fileName);
// The text of a file as fg_FileSave writes it: UTF-8 after a byte-order mark, else
// Windows-1252. A failure is reported as "fg_FileRead" and gives "".
QString fg_FileRead(const QString& fileName);
// The bytes of such a file as text.
QString fg_FileText(const QByteArray& bytes);

// Empties every cell of the grid (texts and formats) and spreads the text (rows separated by CR
// LF, CR or LF, cells by tabs) from the given cell, adding rows when the text needs them; text
// beyond the last column is dropped. One pass over the text.
void fg_SetContents(GridStore& grid, const QString& text, int32_t firstRow, int32_t firstCol);
// The shown texts from the given cell to the last row and column that hold any text (looked for
// in the rows from the first row and the columns from 1), cells separated by tabs and rows by CR
// LF; "" when nothing shows at or after the given cell, and after a failure reported as
// "fg_GetContents".
QString fg_GetContents(const GridStore& grid, int32_t firstRow, int32_t firstCol);
// Makes the cell's text bold.
void fg_SetCellBold(GridStore& grid, int32_t row, int32_t col);
