// The slide-level commands of a presentation: adding and deleting a slide, showing the slide list
// and one slide, copying, cutting and pasting, the chart's data sheet, the slide's title, and
// closing the presentation. Each reports its own failures under its own name and ends where it
// failed; each marks the presentation modified when it changes it.
#pragma once

#include "reports/PresentationContext.h"

#include <QString>
#include <cstdint>

// The slide file that Copy and Cut of a chart slide write in the user's reserved folder and
// Paste inserts: the chart with the slide's title and template code.
inline constexpr const char* kClipboardSlideFile = "~clipbrd.slx";

// Inserts an empty slot after the current slide (at 1 when none is current), makes it current and
// gives it the kind, the title and a new content file name in the temporary folder (the file
// itself is written by the first save). Its template code is empty. The slide on view is saved
// first. A presentation of 999 slides refuses another one with a message, unchanged; false then
// and after a reported failure ("Preso_AddNewSlide").
bool Preso_AddNewSlide(const PresentationContext& p, SlideKind kind, const QString& title);
// Deletes the current slide, after asking when `confirm`. The only slide of a presentation is
// never deleted (the user is told why). The content file is renamed to the ".del" name beside it
// first; when that fails nothing else changes. Then the following slides move up with their
// template codes and the slide list and the slide that took the deleted one's place (or the new
// last slide) are shown, the deleted slide's view written into no slide. True when deleted.
bool Preso_DelSlide(const PresentationContext& p, bool confirm);
// Shows the presentation in the display mode: mode 3 the slide beside the list (Preso_DspSld),
// mode 4 the list alone; the mode is stored.
void Preso_DspPresoMde(const PresentationContext& p, int16_t mode, int16_t slide, bool saveFirst);
// Shows the slide: the slide on view saved first when asked, the slide made current and loaded
// into the view of its kind, the list filled again unless `keepList`, and the view shown.
void Preso_DspSld(const PresentationContext& p, int16_t slide, bool saveFirst, bool keepList);
// Fills the slide list: row r shows slide r + 1 as its number right-aligned to the width of the
// slide count, ". " and its title, with the picture of its kind; the current slide's row is
// marked. The slide on view is saved first.
void Preso_DspTtls(const PresentationContext& p);

// The Edit commands by the current slide's kind: a table's selection through the window; a
// chart slide's picture onto the clipboard together with the slide file kClipboardSlideFile
// (Cut deletes the slide only after that file was written), and Paste inserting that file as a
// new slide with its title and template code.
void Preso_EditCopy(const PresentationContext& p);
void Preso_EditCut(const PresentationContext& p);
void Preso_EditPaste(const PresentationContext& p);
// Shows the data-sheet dialog over the current chart slide's data (read from the chart itself);
// an edited text rebuilds the chart, goes into the slide's template code and is saved. On a
// table or text slide nothing is shown.
void Preso_EditDatasheet(const PresentationContext& p);
// Asks for a new title of the current slide; a non-empty answer becomes its title in the list and
// in its template code.
void Preso_EditTitle(const PresentationContext& p);
// The close step of the presentation's window. A modified presentation asks whether to save it
// first: Cancel, or a save that was not made, keeps the window (cancel stays True); No, or a
// save that succeeded, deletes the slides' content files and lets the window close (cancel
// False). Without a presentation nothing happens and cancel is left as it was.
void Preso_Close(const PresentationContext& p, bool& cancel);
