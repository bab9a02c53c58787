// The presentation file commands below the window: a new presentation, opening a presentation
// file, saving to it, and File > Save. The choice of a file (Save As, the open dialog) and the
// recent files are the window's.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class PresentationContext;
class PresentationRegistry;
class VlmSurvey;

// A new presentation for the window (the next index, told to the window) with one blank chart
// slide, shown; the banner percentage base read from the setting "BannerPercentage" (1 to 3).
// False after a reported failure ("Preso_FileNew").
bool Preso_FileNew(const PresentationContext& p);
// The automatic presentation's wizard for a survey, handed in by the wizards.
using PresentationWizard = std::function<void(const PresentationContext&, VlmSurvey&)>;
// Preso_FileNew, then, when the setting "Show VodoDodezor Wizard at New Presentation Load" is yes
// (its default), the wizard for the survey on the new presentation. False when no presentation
// was made; a failure of the wizard is told to the user.
bool Preso_NewForSurvey(const PresentationContext& p, VlmSurvey& survey, const PresentationWizard& wizard);
// The number of presentations made in the run (indexes are never reused); 0 before the first.
int16_t Preso_PresentationCount(const PresentationRegistry& registry);
// Reads the presentation file into a new presentation for the window, each slide's content into
// a new content file byte for byte, and shows its current slide; Path becomes the path. A file of
// the earlier format, any other file and a damaged file are refused with a message, and no
// presentation is made. True when opened.
bool Preso_FileOpen(const PresentationContext& p, const QString& path);
// Writes the presentation to the file: the slide on view saved into its content file first, then
// everything checked, written to a temporary file beside the target and renamed over it, so a
// failure leaves the old file whole (the user is told why). Path is not changed. True when
// saved; the presentation is then no longer modified.
bool Preso_FileSave(const PresentationContext& p, const QString& path);
// File > Save: to Path; a presentation never saved goes to the services' Save As (which asks
// for a file), or, where there is none, the user is told to use Save As. True when saved.
bool Preso_FileSave_Dlg(const PresentationContext& p);
// Whether the presentation has a file to be saved to.
bool Preso_HasPath(const PresentationContext& p);
