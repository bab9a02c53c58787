// Slide shows handed to the desktop's presentation program, or saved as .pptx files: the export
// of evaluated slide markup (reports/PowerPointExport.h) written through a temporary file.
#pragma once

#include "presentations/PresentationFileCommands.h"
#include "reports/PowerPointExport.h"

#include <QString>
#include <QStringList>
#include <optional>

#include "reports/AnalysisWizards.h"

class PresentationContext;
class Prompter;
struct WorkbookDesktop;
class ReportRun;
class VlmSurvey;

// Builds the slide show of the markups under the progress window ("Presentation", "Exporting
// slides...", with Cancel) and either saves it as `fileName` or (showOnly) writes it to a
// temporary .pptx and opens that with the desktop's program for .pptx files. True when it was
// built whole and then saved or shown. Cancel saves and shows nothing. Without a program for
// .pptx files the user is told "Microsoft PowerPoint must be installed to use this feature"; a
// file that cannot be written "The Destination File is in use by another applciation" (the file
// that was there stays whole); both told through `prompter`, titled with the product's long name.
bool PowerPoint_SaveAsPPT(Prompter& prompter, const QString& fileName, const QStringList& markups, bool showOnly,
    const std::optional<PowerPointOverview>& overview, const WorkbookDesktop& desktop, int slideChoice = 0);

// Asks which slides ("All Slides", "Current Slide", and "Selected Slides" when slides are marked
// in the slide list, in its order) and shows their codes as a slide show.
// Failures are reported as "Preso_PresentWithPowerPoint".
void Preso_PresentWithPowerPoint(const PresentationContext& p, const WorkbookDesktop& desktop);

// What the automatic slide show of a response database takes from the program.
struct PowerPointPresentServices {
    AnalysisWizardServices wizards; // the wizard window and today's date
    QString script; // the installed "autopres.wzu"
    QString answers; // where its answers are kept ("autopres.wzf")
    // Whether the desktop has a program for files with the extension, and opening a file with it.
    std::function<bool(const QString& extension)> programRegistered;
    std::function<bool(const QString& file)> openWithProgram;
};

// The automatic slide show of the survey's responses: runs the automatic-presentation wizard
// (nothing happens when the user does not finish it), has the report engine write the slides of
// every question, evaluates them in one run of the statistics engine under the progress window
// ("Presentation", "Generating Slide Data...", with Cancel), and shows them after an overview
// slide (the wizard's title, the record count and today's date) with the desktop's program.
void PowerPoint_PresentWith(
    Prompter& prompter, VlmSurvey& survey, ReportRun& run, const PowerPointPresentServices& services);

// Save As of a presentation as a slide show (".pptx", and ".ppt" written as ".pptx"): the codes
// of every slide, saved under the name, without an overview slide.
bool Preso_SaveSlideShow(const PresentationContext& p, const QString& path);
// The outputs with the slide show's filled in.
PresentationOutputs Preso_SlideShowOutputs(PresentationOutputs others = {});
