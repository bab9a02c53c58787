// Escaping helpers of the answer elements' web output, one per place a text lands: an attribute
// value, and a script string inside an attribute (escaped for the script, then for the
// attribute, so neither a quote nor a backslash ends either); and the input type of a question's
// buttons.
#pragma once

#include <QString>

class IQuestion;

namespace WebText {

// The value between double quotes, escaped for an attribute.
QString attr(const QString& value);

// A text inside a script string that stands in an attribute value.
QString scriptInAttr(const QString& text);

// The input type of a question's buttons: its appearance when that is "radio" or "checkbox". A
// question shown as a select box that is written as buttons after all (a choose-many question
// with the appearance "combobox") gets check boxes, or radio buttons for a choose-one question,
// never an input type that browsers show as a text box.
QString buttonType(IQuestion& question);

} // namespace WebText
