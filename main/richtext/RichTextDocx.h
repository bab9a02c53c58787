// The control's Word documents (.docx): a writer of our own over the zip layer for what the
// control holds: paragraphs (alignment, indents, tab stops, a page break after them) with runs of
// text (font, size, bold, italic, underline, strike-through, colour; tabs and line breaks);
// tables (column widths, cells spanning columns and rows); PNG and JPEG pictures at their size;
// the page size and margins. Fields are written as their text; a table inside a table cell flows
// as its paragraphs, as the RTF writer does.
#pragma once

#include "richtext/RichTextModel.h"
#include "richtext/RichTextRtf.h"

#include <QByteArray>
#include <QString>

namespace RichTextDocx {

// The parts of the package, by name ("[Content_Types].xml", "word/document.xml", ...), in the
// order they are written. The same model always gives the same parts.
struct Part {
    QString name;
    QByteArray bytes;
};
QList<Part> parts(const RtDocument& model, const QString& defaultFamily, const RichTextRtf::PictureBytes& pictures);

// Writes the package to the path through a temporary file that replaces the path only when the
// archive is whole. AppError when it cannot be written.
void write(const RtDocument& model, const QString& defaultFamily, const RichTextRtf::PictureBytes& pictures,
    const QString& path);

} // namespace RichTextDocx
