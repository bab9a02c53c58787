// Writing a grid's data as delimited text, and the question whether a filtered grid is saved
// whole: on the grid's data (GridStore) alone, so that the response stores and the exports,
// which have no window, use them as the windows do. Positions are 0-based with the fixed rows
// and columns counted in.
#pragma once

#include <QString>
#include <cstdint>

class GridStore;
class Prompter;

// Writes rows from firstRow and columns from firstCol (every row, or only the rows shown with
// `skipHidden`; hidden columns are written) as Windows-1252 text, one line per row ending in CR
// LF, the cells' shown texts separated by `separator` (a tab, "," or ", ") with none after the
// grid's last column. A cell holding the separator, a double quote, a line break, a tab, blanks at
// its ends or two apostrophes in a row is enclosed in double quotes by RFC 4180
// (files/DelimitedText.h, whose reader gives every cell back as it was); when a cell holds two
// apostrophes in a row and the first row written is a heading row, its names are enclosed too.
// The file is replaced whole or not at all. True when the file was written; a failure is reported
// and gives False.
bool fg_SaveAs(const GridStore& grid, const QString& fileName, const QString& separator, int32_t firstRow,
    int32_t firstCol, bool skipHidden);
// True when the whole grid is to be saved: at once when no data row is hidden, else when the
// user answers No (through `prompts`) to saving only the rows shown ("Save Filtered Database"). A failure is
// reported and gives False. Callers ask it before a save that may leave hidden rows out and
// pass the answer to the writer (VLMExcel::AddSheetVS).
bool fg_SaveAllRecords(Prompter& prompts, const GridStore& grid);
