// Prints a plain text on the printer: 1000-twip margins, word wrap at blanks, tab stops every
// ten widths of the digit 0, new pages at the bottom margin, and the end of the document.
#pragma once

#include <QString>

class PrintSurface;

// Prints on the surface. Printer failures (no printer installed, a job that cannot start) raise
// AppError to the caller.
void String_Print(const QString& text, PrintSurface& surface);
