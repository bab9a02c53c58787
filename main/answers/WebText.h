// Escaping helpers of the answer elements' web output, one per place a text lands: an attribute
// value, and a script string inside an attribute (escaped for the script, then for the
// attribute, so neither a quote nor a backslash ends either).
#pragma once

#include "host/CoreStringUtil.h"
#include "textlib/String_Escape.h"

#include <QString>

namespace WebText {

// The value between double quotes, escaped for an attribute.
inline QString attr(const QString& value)
{
    return CoreStringUtil::Enquote(EscapeHtmlAttribute(value));
}

// A text inside a script string that stands in an attribute value.
inline QString scriptInAttr(const QString& text)
{
    return EscapeHtmlAttribute(EscapeJavaScript(text));
}

} // namespace WebText
