// Helpers of the answer elements' web output: the input type of a question's buttons, and the
// accessible name of a control that stands without a label of its own. The escapers of every
// context are in textlib/String_Escape.h.
#pragma once

#include <QString>
#include <QStringList>

class IQuestion;

namespace WebText {

// The input type of a question's buttons: its appearance when that is "radio" or "checkbox". A
// question shown as a select box that is written as buttons after all (a choose-many question
// with the appearance "combobox") gets check boxes, or radio buttons for a choose-one question,
// never an input type that browsers show as a text box.
QString buttonType(IQuestion& question);

// The plain text a reader sees of a text the author wrote (HTML with typed tags): the typed tags
// repaired, then every tag stripped and the entities decoded, runs of white space as one blank.
QString visibleText(const QString& authoredHtml);

// ' aria-label="..."' for a control that stands without a label of its own (a select box, a text
// area, a specify field, a cell of a matrix): the question's heading and visible text, then each
// of the parts (a row, a column) that tells the control apart, joined by ", ". Nothing that is
// posted changes.
QString ariaLabel(IQuestion& question, const QStringList& parts = {});

} // namespace WebText
