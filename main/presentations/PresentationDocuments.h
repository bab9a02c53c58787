// A presentation as other documents: its HTML page (Save As a web page, the browser preview), the
// RTF and Word documents built one slide a page in the main window's off-screen rich-text control
// (Save As, Publish With Word), printing and the print preview of every slide.
//
// Every walk makes each slide current in turn and loads it into its view, under the progress
// window; a slide that fails is reported and the walk goes on with the next one.
#pragma once

#include "presentations/PresentationFileCommands.h"
#include "presentations/SlidePages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class PresentationContext;
class RichText;
class TxPageSink;

// The page's title: "Survey Results", and for a presentation with a file " - " and the file's
// base name with every word capitalised ("my results.pre" gives "Survey Results - My Results").
QString Preso_HtmlTitle(const QString& presentationPath);

// The page's lines, without their line ends:
//   "<html><head><title>T</title></head><body>", "<h1>T</h1>", one part for each slide in order
//   (a table as an HTML table, a chart as its HTML, a text slide as its HTML body), and
//   "</BODY></HTML>".
// Every text of a slide is HTML-escaped, the title too. A slide that fails is reported as
// "Preso_FileSaveHTM" and writes nothing; a table whose HTML cannot be made is written as
// preformatted text. The noted slide is shown again afterwards.
QStringList Preso_HtmlLines(const PresentationContext& p);
// The text as the page is written: ASCII, every character above 127 as a character reference
// ("&#233;"), so the page reads the same whatever encoding its reader assumes.
QByteArray Preso_HtmlBytes(const QString& text);
// Writes the page to the path (lines ending in CR LF) through a temporary file that replaces the
// path when whole. False after a failure reported as "Preso_FileSaveHTM" (the path is then as it
// was).
bool Preso_FileSaveHTM(const PresentationContext& p, const QString& path);
// Writes the page to a new temporary file and opens it in the preview browser (the user asked
// for a browser first when `chooseBrowser`). `open` is the browser preview (File_PreviewInBrowser
// in the program).
void Preso_PreviewInBrowser(const PresentationContext& p, bool chooseBrowser,
    const std::function<void(const QString& file, bool chooseBrowser)>& open);

// Empties the target, gives it a letter page with one-inch margins when it has no page, and
// appends slides first to last, one page each (SlidePages.h), under the progress window
// ("Presentation", "Processing slides..."). The last slide built stays current. Failures are
// reported as "Preso_SaveSlidesUsingRTF".
void Preso_SaveSlidesUsingRTF(const PresentationContext& p, const SlideDocumentTools& tools, int first, int last);
// Save As ".rtf" and ".docx": every slide built into the target, the target saved through a
// temporary file and emptied. True when the file was written.
bool Preso_SaveAsRtf(const PresentationContext& p, const SlideDocumentTools& tools, const QString& path);
bool Preso_SaveAsWordDocument(const PresentationContext& p, const SlideDocumentTools& tools, const QString& path);
// The web page, RTF and Word outputs of Save As over the tools, beside the other outputs given.
PresentationOutputs Preso_DocumentOutputs(const SlideDocumentTools& tools, PresentationOutputs others = {});

// Prints every slide, one a page: on the main window's printer (after the print dialog when
// `showDialog`), or on the sink given. The target is emptied afterwards. Failures are reported
// as "FilePrint".
void Preso_FilePrint(
    const PresentationContext& p, const SlideDocumentTools& tools, bool showDialog, TxPageSink* sink = nullptr);
// Shows every slide, one a page, in the print preview (`preview` takes over the document; the
// program's print preview window in the program). The target is emptied afterwards. Failures are
// reported as "PrintPreview".
void Preso_PrintPreview(
    const PresentationContext& p, const SlideDocumentTools& tools, const std::function<void(const RichText&)>& preview);
// The print preview window of the program over the document.
void Preso_ShowPrintPreview(const RichText& document);

// Tools > Publish It with MS Word: asks "All Slides|Current Slide" ("Publish With Word...");
// builds the chosen slides one a page, each ending in a page break, under the progress window
// ("Publishing to Word", "Exporting Slide...") when there are several; makes the noted slide
// current again and loads it; and hands the document to `publish` (TX9_PublishWithWord in the
// program: a Word document in a temporary file, opened with the desktop's program). The target
// is emptied afterwards. Failures are reported as "Preso_PublishWithWord".
void Preso_PublishWithWord(
    const PresentationContext& p, const SlideDocumentTools& tools, const std::function<void(RichText&)>& publish);
