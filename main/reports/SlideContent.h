// A slide's content between its content file and the slide views, and the slides' places: saving
// and loading the current slide, inserting blank slides, copies, slides from slide files and
// text slides, moving and exchanging slides, and setting the current slide's chart, template code
// and text.
//
// Content files, one per slide, in the program's temporary folder:
//   table  the table's rows below its header row, one line each (CR LF), the cells of the
//          columns after the first separated by tabs (files/fg_GridText.h)
//   chart  the chart file (ChartFile.h)
//   text   the rich text as RTF; a slide inserted from a slide file keeps that file's bytes
//          until it is next saved: "VELMORA TX5 FILE FORMAT" and the rich-text control's own
//          format after it
// Slide files: a file that begins with "VELMORA TX5 FILE FORMAT" is a text slide, one that begins
// with "VELMORA CHARTFX3 FORMAT" a chart slide; the whole file becomes the slide's content.
#pragma once

#include "reports/PresentationContext.h"

#include <QString>
#include <cstdint>

// Writes the view of the slot's kind into its content file; false after a reported failure
// ("Preso_SlideExport").
bool Preso_SlideExport(const PresentationContext& p, const SlideSlot& slot);
// Fills the view of the slot's kind from its content file and makes the current slide the one
// loaded. A table takes the shape of its text; its template code decides whether the user may
// type into it (no heading) or whether it is a computed table (bold first cell, columns fitted).
// False after a reported failure ("Preso_SlideImport"; a chart file that cannot be read is told
// to the user by the chart operations).
bool Preso_SlideImport(const PresentationContext& p, const SlideSlot& slot);
// Writes the views into the current slide's content file; nothing when no slide is current or
// the views hold another slide's content than the current one's.
void Preso_SaveCurSld(const PresentationContext& p);
// Loads the current slide into its view; a current slide of 0 is a range error.
bool Preso_LoadCurSld(const PresentationContext& p);
// Makes the slide current; nothing is loaded or checked.
void Preso_SetCurSld(const PresentationContext& p, int16_t slide);
int16_t Preso_SlideCount(const PresentationContext& p);
// Readies the presentation for slides a wizard appends: a presentation of one untitled slide
// (a new presentation's blank slide) drops it and gives 0, so the first new slide takes its
// place; any other makes its last slide current and gives the slide count.
int16_t Preso_ReadyForAppend(const PresentationContext& p);

// Blank slides after the current one, made current, the view of their kind emptied (the caller
// shows them). False when no slide was added.
bool Preso_InsBlankChtSld(const PresentationContext& p);
bool Preso_InsBlankTblSld(const PresentationContext& p, const QString& title);
bool Preso_InsTxtBlankSlide(const PresentationContext& p);
// A copy of the current slide (its content, title and template code) after it, shown.
bool Preso_InsDupSlide(const PresentationContext& p);
// A new slide after the current one from a slide file, shown. A file that is no slide file, or
// whose slide cannot be read, is refused with a message and nothing is inserted. A chart slide
// saved on its own (the clipboard's slide file) brings its title and template code; any other
// slide gets an empty title and no template code.
bool Preso_InsSldFil(const PresentationContext& p, const QString& path);
// Opens a free slot at the position (1 to the slide count + 1): the slides from there on move one
// place down with their template codes; the new slot and its code are empty. A presentation of
// 999 slides has no room: a range error, nothing changes.
bool Preso_InsSpaceForNewSlide(const PresentationContext& p, int16_t position);
// A text slide titled by the tag's "title" ("Untitled" without one), the title above the body
// (plain text, written at 10 points).
bool Preso_InsTxtSld(const PresentationContext& p, const QString& tag, const QString& body);
// Exchange slide n with its neighbour above or below; nothing for the first slide upwards and the
// last slide downwards.
void Preso_MoveSlideUp(const PresentationContext& p, int16_t slide);
void Preso_MoveSlideDown(const PresentationContext& p, int16_t slide);
// Exchanges slides a and b (their slots and template codes), makes b current and shows the
// presentation again; the slide on view is saved first. The caller checks the numbers.
void Preso_SwapSlides(const PresentationContext& p, int16_t a, int16_t b);

// Fills the current chart slide: the top and bottom titles (the top one also the slide's title),
// the data text (its first line the series legends) and the chart type by name. The type
// "Pie (for 2, 3 or 4 choices) otherwise horizontal bars" is a pie for data of fewer than five
// line ends after the legend line, else bars.
void Preso_SetCurSldCht(
    const PresentationContext& p, const QString& top, const QString& type, const QString& data, const QString& bottom);
// Stores the current slide's template code.
void Preso_SetCurSldTemCde(const PresentationContext& p, const QString& code);
// Replaces the current text slide's text by the RTF document and saves the slide; a text that is
// no RTF is reported and shown as plain text.
void Preso_UpdateText(const PresentationContext& p, const QString& rtf);
// Stores the data source the presentation is built from.
void Preso_SetDataSource(const PresentationContext& p, const QString& dataSource);
