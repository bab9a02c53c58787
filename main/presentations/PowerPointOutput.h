// Slide shows handed to the desktop's presentation program, or saved as .pptx files: the export
// of evaluated slide markup (reports/PowerPointExport.h) written through a temporary file.
#pragma once

#include "reports/PowerPointExport.h"

#include <QString>
#include <QStringList>
#include <optional>

class PresentationContext;
struct WorkbookDesktop;

// Builds the slide show of the markups under the progress window ("Presentation", "Exporting
// slides...", with Cancel) and either saves it as `fileName` or (showOnly) writes it to a
// temporary .pptx and opens that with the desktop's program for .pptx files. True when it was
// built whole and then saved or shown. Cancel saves and shows nothing. Without a program for
// .pptx files the user is told "Microsoft PowerPoint must be installed to use this feature"; a
// file that cannot be written "The Destination File is in use by another applciation" (the file
// that was there stays whole); both titled with the product's long name.
bool PowerPoint_SaveAsPPT(const QString& fileName, const QStringList& markups, bool showOnly,
    const std::optional<PowerPointOverview>& overview, const WorkbookDesktop& desktop, int slideChoice = 0);

// Asks which slides ("All Slides", "Current Slide", and "Selected Slides" when slides are marked
// in the slide list, in its order) and shows their codes as a slide show.
// Failures are reported as "Preso_PresentWithPowerPoint".
void Preso_PresentWithPowerPoint(const PresentationContext& p, const WorkbookDesktop& desktop);
