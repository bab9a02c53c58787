// Writing a grid's data to files: an HTML page that looks like the grid (shown in the preview
// browser) and a workbook. They read the grid's data (GridStore) and,
// for the page, its look (GridLook), never the grid control, so that code without a window can
// write them; a window passes its grid's store() and fg_Look(). Callers pass a file name the user
// has chosen. Positions are 0-based with the fixed rows and columns counted in.
#pragma once

#include <QString>
#include <cstdint>

class GridStore;
class Prompter;
struct GridLook;

// The delimited text of a grid (fg_SaveAs) and the question whether a filtered grid is saved
// whole (fg_SaveAllRecords) are in files/fg_SaveAs.h, the plain text of its data rows
// (fg_FileSave) in files/fg_GridText.h: below the windows, for the stores and the presentation
// model.

// The HTML page of the grid: its visible rows and columns with widths, colours, fonts, merged
// blocks, alignment and outline indents; the title and every text HTML-escaped. Every line ends
// in CR LF, and an empty line follows the table's opening tag, as in the pages that earlier
// versions of the suite wrote.
QString fg_HtmlPage(const GridStore& grid, const GridLook& look, const QString& title);
// Writes fg_HtmlPage to a new temporary .htm file and shows it in the preview browser (asking
// for the browser first with `chooseBrowser`). A file that cannot be written throws AppError.
void fg_SaveAsHTML(
    Prompter& prompts, const GridStore& grid, const GridLook& look, const QString& title, bool chooseBrowser);
// Writes the grid (all rows, hidden ones too) as a one-sheet workbook. True when saved; a
// failure is told to the user ("Excel Save Error"), reported and gives False.
bool fg_FileExportXLS(Prompter& prompts, const GridStore& grid, const QString& fileName);
