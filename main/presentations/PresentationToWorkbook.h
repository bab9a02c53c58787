// A presentation's table slides handed to the desktop's spreadsheet program: one worksheet per
// table slide, named after the slide's title, in a workbook that is then shown.
#pragma once

#include <QString>

class PresentationContext;
struct WorkbookDesktop;

// Whether a slide's template code is a table slide's: it holds "<table" and no "<chart" (a chart
// slide's code holds its data as a table too), without regard to case.
bool Preso_IsTableCode(const QString& code);

// Asks which slides ("All Table Slides", "Current Table Slide", and "Selected Table Slides" when
// slides are marked in the slide list and the last one marked is a table slide), writes every
// table slide among them into a worksheet of a new workbook, their cells' texts decoded, under
// the progress window ("Exporting to Excel", "Generating Workbook...", with Cancel), and shows the
// workbook with the desktop's program. Without a table slide among the chosen the user is told
// "No Table Slides Found" and nothing is shown; Cancel shows nothing. Failures are reported as
// "Preso_AnalyzeWithExcel".
void Preso_AnalyzeWithExcel(const PresentationContext& p, const WorkbookDesktop& desktop);
