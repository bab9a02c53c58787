// From HTML fragments to plain text: character entities and numeric character references,
// tag stripping, and the runs of tags and entities at either end of a fragment.
#pragma once

#include <QString>

// The text with the program's entity table decoded (case-sensitive names, applied in a fixed
// order) and, when numeric is true, decimal references such as "&#8217;" too. References to
// characters beyond U+FFFF decode to surrogate pairs; an invalid reference (0, a surrogate,
// beyond U+10FFFF) stays as it is.
QString String_ConvertHTM(const QString& text, bool numeric);
// The text with its entities (the same table) and decimal references decoded in one pass from
// left to right, so what an entity stands for is never decoded again: "&amp;lt;" gives "&lt;".
QString String_DecodeEntities(const QString& text);
// Plain text of an HTML fragment: tags stripped, "&&" turned into "&", entities and numeric
// references decoded.
QString String_FromHTM(const QString& html);
// The text without its tags; an image tag leaves the text of its own alt attribute.
QString String_StripTags(const QString& text);
// The trailing run of blanks, tabs, tags and entity-like sequences of a fragment.
QString String_RHTMTags(const QString& html);
// The leading run of blanks, tabs, tags and entity-like sequences of a fragment.
QString String_LHTMTags(const QString& html);
// An HTML fragment as plain text for a script message: tags stripped, then entities and numeric
// references decoded. The result is plain text; EscapeJavaScript makes it a literal.
QString JSFromHTML(const QString& html);
