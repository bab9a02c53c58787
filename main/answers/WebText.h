// Escaping helpers of the answer elements' web output, one per place a text lands: an attribute
// value, and a script string inside an attribute (escaped for the script, then for the
// attribute, so neither a quote nor a backslash ends either).
#pragma once

#include "host/CoreStringUtil.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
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

// The input type of a question's buttons: its appearance when that is "radio" or "checkbox". A
// question shown as a select box that is written as buttons after all (a choose-many question
// with the appearance "combobox") gets check boxes, or radio buttons for a choose-one question,
// never an input type that browsers show as a text box.
inline QString buttonType(IQuestion& question)
{
    const QString appearance = question.Properties()->Appearance;
    if (appearance == QLatin1String("radio") || appearance == QLatin1String("checkbox"))
        return appearance;
    return question.XMLType() == QLatin1String("multiple") ? QStringLiteral("checkbox") : QStringLiteral("radio");
}

} // namespace WebText
