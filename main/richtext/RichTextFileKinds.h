// The formats a document for the rich-text control is read in, by the file's extension: the
// windows that take a message or a questionnaire's text from a file ask here.
#pragma once

#include "richtext/RichText.h"

#include <QString>
#include <optional>

// The format of a file by its extension in upper case, without the point: "TXT" and "ASC" plain
// text (one format in the control), "RTF", "WRD" the control's own, "DOC" a Word document; none
// for any other extension.
std::optional<RichTextFormat> RichText_FormatOfExtension(const QString& ext);
