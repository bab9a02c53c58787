// Text read back out of slide markup. The writers of slide markup encode what they place in it
// ("&" and "<" in element text; the double quote and ">" as well in attribute values; see
// answers/SlideMarkup.h), so every reader that shows or exports a text of the markup (a text
// slide, a table cell, a title, a filter value) decodes it with this one function.
#pragma once

#include <QString>

// The text with "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and the numeric references
// ("&#60;", "&#x3C;") decoded in one pass from left to right, so what a reference stands for is
// never decoded again ("&amp;lt;" gives "&lt;"). Anything else that starts with "&" stays as it
// is, as does a reference to no character (0, a surrogate, beyond U+10FFFF).
QString SlideText_Decode(const QString& text);
