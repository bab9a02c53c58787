// The presentation window's File commands that ask for a file or touch the recent files: Save As
// (the output chosen by the file's extension), Save, opening a presentation file, saving as a
// PowerPoint slide show and page set-up.
#pragma once

#include <QString>
#include <functional>

class PresentationContext;

// The outputs that other parts of the program write for Save As, handed in by whoever builds the
// window: each takes the presentation and the path and gives true when it wrote the file. An
// output that is not there is told to the user.
struct PresentationOutputs {
    using Writer = std::function<bool(const PresentationContext&, const QString&)>;
    Writer slideShow; // ".pptx" (and ".ppt", written as ".pptx")
    Writer webPage; // ".htm", ".html"
    Writer richText; // ".rtf"
    Writer wordDocument; // ".docx" (and ".doc", written as ".docx")
};

// File > Save As: asks for a file ("Save As", the kinds "pre|pptx|htm|rtf|docx"; a name without
// an extension takes that of the kind chosen in the dialog, "pre" for "All Files") and writes the
// presentation in the format its extension names; a name
// ending in ".ppt" or ".doc" is written with ".pptx" or ".docx", any other extension as a
// presentation file. A file that was written goes to the recent files; a presentation file
// named ".pre" (in any case) becomes the presentation's Path. True when written; Cancel writes
// nothing and gives false.
bool Preso_FileSaveAs(const PresentationContext& p, const PresentationOutputs& outputs);
// The output of Save As for the path (the dispatch alone, without the dialog). The path written
// is `path` with ".ppt" and ".doc" made ".pptx" and ".docx".
bool Preso_FileSaveAsPath(const PresentationContext& p, const PresentationOutputs& outputs, QString path);
// File > Save: to the presentation's Path, else Save As. True when saved.
bool Preso_FileSaveWindow(const PresentationContext& p, const PresentationOutputs& outputs);
// Opens the presentation file (a new presentation for the window) and adds it to the recent
// files; without a path the user is asked for one ("Open", "pre"). True when opened.
bool Preso_OpenSavedPresentation(const PresentationContext& p, const QString& path);
// The slide show of the presentation, through the outputs; told to the user when there is none.
bool Preso_FileSavePPT(const PresentationContext& p, const PresentationOutputs& outputs, const QString& path);
// Page set-up for the current slide: the printer set-up for a table or chart slide, the text's
// page set-up for a text slide (handed in by the window).
void Preso_FilePageSetup(const PresentationContext& p, const std::function<void()>& textPageSetup);
