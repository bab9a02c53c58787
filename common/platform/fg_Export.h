// Writing a grid's data to files: delimited text, the plain tab-separated text of its data rows,
// an HTML page that looks like the grid (shown in the preview browser), and a workbook; and the
// question whether a filtered grid is saved whole. They read the grid's data (GridStore) and,
// for the page, its look (GridLook), never the grid control, so that code without a window can
// write them; a window passes its grid's store() and fg_Look(). Callers pass a file name the user
// has chosen. Positions are 0-based with the fixed rows and columns counted in.
#pragma once

#include <QString>
#include <cstdint>

class GridStore;
struct GridLook;

// The delimited text of a grid (fg_SaveAs) and the question whether a filtered grid is saved
// whole (fg_SaveAllRecords) are in files/fg_SaveAs.h, below the windows, for the stores.
// Writes every data row as one line of its texts from column 1 on, separated by tabs. True when
// written; a file that cannot be written is reported as "fg_FileSave" and gives False.
bool fg_FileSave(const GridStore& grid, const QString& fileName);
// The HTML page of the grid: its visible rows and columns with widths, colours, fonts, merged
// blocks, alignment and outline indents; the title and every text HTML-escaped. Every line ends
// in CR LF, and an empty line follows the table's opening tag, as in the pages that earlier
// versions of the suite wrote.
QString fg_HtmlPage(const GridStore& grid, const GridLook& look, const QString& title);
// Writes fg_HtmlPage to a new temporary .htm file and shows it in the preview browser (asking
// for the browser first with `chooseBrowser`). A file that cannot be written throws AppError.
void fg_SaveAsHTML(const GridStore& grid, const GridLook& look, const QString& title, bool chooseBrowser);
// Writes the grid (all rows, hidden ones too) as a one-sheet workbook. True when saved; a
// failure is told to the user ("Excel Save Error"), reported and gives False.
bool fg_FileExportXLS(const GridStore& grid, const QString& fileName);
