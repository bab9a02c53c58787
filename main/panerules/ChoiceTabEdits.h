// What the property pane's choice tab and table tab write into the model, without their window.
//
// The choice tab edits one answer choice: of a choose-one or choose-many question the choice at
// position `choice` of the question's choices (`fillIn` 0); of a matrix the choice at position
// `fillIn` of column group `choice`. The destination, the code and the preselection follow that
// matrix rule; the fixed position, exclusivity and visibility always take the question's own
// choice `choice` (the column group's view hides their controls). With the question's own row
// selected (`choice` 0) nothing is written.
//
// The table tab edits column group `choice` of a matrix and the matrix's one drop-down caption.
//
// Each edit returns true when it wrote something and then marks the questionnaire changed; the
// caller updates the designer's File tools. A position outside the collections, or a group of
// the other class, throws AppError and writes nothing.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class ChoiceResponse;
class IQuestion;
class ITableElement;
class Questionnaire;

// The choice the choice tab edits (see above); null for the question's own row.
std::shared_ptr<ChoiceResponse> ChoiceTab_Target(
    IQuestion& question, int32_t choice, int32_t fillIn, bool matrixBranch);

// The destination entry chosen: "(None)" stores no destination, any other entry its text
// ("Q5", "End").
bool ChoiceTab_SetDestination(
    Questionnaire& questionnaire, IQuestion& question, int32_t choice, int32_t fillIn, const QString& entry);
// The code entry's value: 0 (the choice stores its position), -1, -2 or -3.
bool ChoiceTab_SetCode(Questionnaire& questionnaire, IQuestion& question, int32_t choice, int32_t fillIn, int16_t code);
// Fixed Position through the choice list (clearing may clear other choices' flags); clearing it
// on a randomized question also clears the choice's Exclusive.
bool ChoiceTab_SetFixed(Questionnaire& questionnaire, IQuestion& question, int32_t choice, bool ticked);
bool ChoiceTab_SetExclusive(Questionnaire& questionnaire, IQuestion& question, int32_t choice, bool ticked);
bool ChoiceTab_SetPreselected(
    Questionnaire& questionnaire, IQuestion& question, int32_t choice, int32_t fillIn, bool ticked);
// 0 shown, 1 hidden, 2 conditional.
bool ChoiceTab_SetVisibility(Questionnaire& questionnaire, IQuestion& question, int32_t choice, int32_t option);

// The column group at position `group` of the matrix.
std::shared_ptr<ITableElement> TableTab_Group(IQuestion& matrix, int32_t group);
// "Radio Buttons" or "Dropdown Boxes" of a choice group.
bool TableTab_SetInputType(Questionnaire& questionnaire, IQuestion& matrix, int32_t group, const QString& text);
// The matrix's one drop-down caption; "(None)" or a blank text stores none.
bool TableTab_SetCaption(Questionnaire& questionnaire, IQuestion& matrix, const QString& text);
// Position 0 ("(None)") clears the group's preselections; position n preselects choice n (a
// single-choice group keeps it alone).
bool TableTab_SetPreselection(Questionnaire& questionnaire, IQuestion& matrix, int32_t group, int position);
// The handheld layout of a group of either class: 0 "Same Screen", 1 "Different Screens".
bool TableTab_SetLayout(Questionnaire& questionnaire, IQuestion& matrix, int32_t group, int position);
// "Hide Choice Labels" of a choice group: the labels are shown exactly when it is clear.
bool TableTab_SetHideChoiceLabels(Questionnaire& questionnaire, IQuestion& matrix, int32_t group, bool ticked);
