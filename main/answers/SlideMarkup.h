// Texts placed into result-slide markup (the tag language of presentation slides: slide, chart,
// table, tr, th, td, text, lookup, calc). Question texts, titles, choice labels, topics and
// categories are plain text with their entities already decoded, so each is encoded for where
// it lands: "&" and "<" everywhere, the double quote and ">" as well inside a double-quoted
// attribute (the slide reader cuts a tag at its first ">", inside quotes too). Nothing else
// changes (apostrophes, ">" in element text, characters beyond ASCII), so ordinary texts come
// out exactly as typed and the slide reader decodes the rest (textlib/SlideText.h).
#pragma once

#include <QString>

// Element text: "&" as "&amp;", "<" as "&lt;".
QString slideText(const QString& text);
// A double-quoted attribute value, quotes included: as slideText, '"' as "&quot;" and ">" as
// "&gt;".
QString slideAttribute(const QString& text);
// A choice label for a label cell: its double quotes removed, then as slideText.
QString slideCleanLabel(const QString& label);

// The text slides of one field of typed answers. Title and caption are plain texts (the caption
// follows "<b>Q." in bold: the heading, a blank and the label); fieldName is the response field.
// The verbatim slide lists the answers as typed and ends with a line break; it writes no blank
// before type= (the slide reader's default type is "verbatim", and stored presentations hold the
// text in this form). The frequency slide lists them with their counts and ends without a line
// break.
QString slideVerbatimText(const QString& title, const QString& caption, const QString& fieldName);
QString slideFrequencyText(const QString& title, const QString& caption, const QString& fieldName);
