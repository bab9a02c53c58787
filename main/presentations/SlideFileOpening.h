// A slide file (a text or chart slide saved on its own, ".sld" or ".cht") opened the way a
// presentation file is: a new presentation of the window holding that one slide, with no data
// source behind it and no file of its own yet, so File > Save asks where to write it.
#pragma once

#include <QString>

class PresentationContext;

// Whether the file's first 23 bytes are the header of a text or a chart slide; false for a file
// that cannot be read.
bool SlideFile_HasSlideHeader(const QString& path);
// A new presentation for the window (the next index, told to the window) holding the slide of the
// file, shown and unmodified. A slide that cannot be read is told to the user, and the presentation
// is left without slides or content files; false then.
bool Preso_OpenSlideFile(const PresentationContext& p, const QString& path);
