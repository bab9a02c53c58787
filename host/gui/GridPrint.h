// Printing a grid: the visible rows and columns as they are shown, the heading rows again at the
// top of every page, columns beyond the page's width left out.
#pragma once

#include <QString>

class Grid;
class QPrinter;

// Prints on the printer as the document named documentName. A printer that cannot start throws
// AppError(482).
void printGridTo(const Grid& grid, QPrinter& printer, const QString& documentName);
// Asks for the printer first (the print dialog, over the grid); Cancel prints nothing.
void printGridAskingPrinter(Grid& grid, const QString& documentName);
