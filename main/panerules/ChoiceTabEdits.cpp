/*
 * Applies single edits of choices and of a matrix question's column groups to the questionnaire
 * model. The setters first resolve what they act on, through ChoiceTab_Target for choices and
 * TableTab_Group or its choice-only variant for column groups, then change it and mark the
 * questionnaire dirty. They return true after a write and false when no choice is selected or the
 * group did not take an input type. Wrong question kinds and out-of-range options raise an
 * AppError before anything is changed.
 */
#include "panerules/ChoiceTabEdits.h"

#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "host/AppError.h"
#include "host/Runtime.h"
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "model/IQuestion.h"
#include "model/ITableElement.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"

namespace {

// The entry that stands for no destination. The model stores an empty text in its place, so this
// wording must not reach Destination.
const QString kNoDestination = QStringLiteral("(None)");

// Gives null for any other kind of question. ChoiceTab_Target then falls back to the question's
// own choices, while the table functions raise error 13.
QMatrix* asMatrix(IQuestion& question)
{
    return dynamic_cast<QMatrix*>(&question);
}

// Narrows a column group to one that has choices. A group of another kind, such as a text group,
// fails the cast and raises error 13, so callers can use the result without a null test.
std::shared_ptr<ChoiceTable> choiceGroup(IQuestion& matrix, int32_t group)
{
    auto table = std::dynamic_pointer_cast<ChoiceTable>(TableTab_Group(matrix, group));
    if (!table)
        throw AppError(13, QStringLiteral("Column group %1 is no choice group").arg(group));
    return table;
}

// The question's own choice at the position, whatever the question's class.
std::shared_ptr<ChoiceResponse> ownChoice(IQuestion& question, int32_t choice)
{
    // With the matrix branch switched off the fill-in position is not used, so the 0 is a mere
    // filler.
    return ChoiceTab_Target(question, choice, 0, false);
}

// Called last, after the change has gone through, so an edit that throws or returns early does not
// set the dirty flag here.
bool written(Questionnaire& questionnaire)
{
    questionnaire.IsDirty = true;
    return true;
}

} // namespace

// The meaning of the two positions depends on the question. For a matrix with matrixBranch set,
// choice is the column group and fillIn the choice within it: 2 and 3 pick choice 3 of group 2.
// Otherwise choice is the position in the question's own list and fillIn is ignored.
std::shared_ptr<ChoiceResponse> ChoiceTab_Target(IQuestion& question, int32_t choice, int32_t fillIn, bool matrixBranch)
{
    // Position 0 means no selection. It gives null, which the setters turn into false, whereas a
    // question without a choice collection is an error.
    if (choice == 0)
        return nullptr;
    if (matrixBranch && asMatrix(question)) {
        const std::shared_ptr<ChoiceCollection>& choices = choiceGroup(question, choice)->Choices();
        return choices->Item(fillIn);
    }
    const std::shared_ptr<ChoiceCollection> choices = question.Choices();
    if (!choices)
        throw AppError(91, QStringLiteral("The question has no choices"));
    return choices->Item(choice);
}

bool ChoiceTab_SetDestination(
    Questionnaire& questionnaire, IQuestion& question, int32_t choice, int32_t fillIn, const QString& entry)
{
    const std::shared_ptr<ChoiceResponse> target = ChoiceTab_Target(question, choice, fillIn, true);
    if (!target)
        return false;
    target->Destination = entry == kNoDestination ? QString() : entry;
    return written(questionnaire);
}

bool ChoiceTab_SetCode(Questionnaire& questionnaire, IQuestion& question, int32_t choice, int32_t fillIn, int16_t code)
{
    const std::shared_ptr<ChoiceResponse> target = ChoiceTab_Target(question, choice, fillIn, true);
    if (!target)
        return false;
    target->setDbValue(code);
    return written(questionnaire);
}

bool ChoiceTab_SetFixed(Questionnaire& questionnaire, IQuestion& question, int32_t choice, bool ticked)
{
    const std::shared_ptr<ChoiceResponse> target = ownChoice(question, choice);
    if (!target)
        return false;
    // Fetched before anything is changed, because the fixed state is set through the list by
    // position while Exclusive belongs to the choice itself. A missing list thus leaves both
    // untouched.
    const std::shared_ptr<::ChoiceList> list = question.ChoiceList();
    if (!list)
        throw AppError(91, QStringLiteral("The question has no choice list"));
    list->SetFixed(Rt::toInt16(choice), ticked);
    // A choice that may move among randomized choices cannot also end the others.
    if (!ticked && question.Properties()->Randomize)
        target->Exclusive = false;
    return written(questionnaire);
}

bool ChoiceTab_SetExclusive(Questionnaire& questionnaire, IQuestion& question, int32_t choice, bool ticked)
{
    const std::shared_ptr<ChoiceResponse> target = ownChoice(question, choice);
    if (!target)
        return false;
    target->Exclusive = ticked;
    return written(questionnaire);
}

bool ChoiceTab_SetPreselected(
    Questionnaire& questionnaire, IQuestion& question, int32_t choice, int32_t fillIn, bool ticked)
{
    const std::shared_ptr<ChoiceResponse> target = ChoiceTab_Target(question, choice, fillIn, true);
    if (!target)
        return false;
    // Sets the flag on this one choice and leaves the others' flags as they are.
    target->Preselected = ticked;
    return written(questionnaire);
}

bool ChoiceTab_SetVisibility(Questionnaire& questionnaire, IQuestion& question, int32_t choice, int32_t option)
{
    // Checked ahead of the selection, so an option such as 3 raises error 380 even when choice is
    // 0.
    if (option < 0 || option > 2)
        throw AppError(380, QStringLiteral("No visibility option %1").arg(option));
    const std::shared_ptr<ChoiceResponse> target = ownChoice(question, choice);
    if (!target)
        return false;
    target->Visibility = option;
    return written(questionnaire);
}

std::shared_ptr<ITableElement> TableTab_Group(IQuestion& matrix, int32_t group)
{
    QMatrix* table = asMatrix(matrix);
    if (!table)
        throw AppError(13, QStringLiteral("The question is no table question"));
    return table->TableElements()->Item(group);
}

bool TableTab_SetInputType(Questionnaire& questionnaire, IQuestion& matrix, int32_t group, const QString& text)
{
    const std::shared_ptr<ChoiceTable> table = choiceGroup(matrix, group);
    // Remembered because SetDescriptiveAppearance gives no result to test. A refusal shows as an
    // unchanged appearance whose description differs from the text. Picking the entry already in
    // force also changes nothing, but there the description matches, so it counts as written.
    const QString before = table->Appearance();
    table->SetDescriptiveAppearance(text);
    // An entry the box should not hold is reported by the group and changes nothing.
    if (table->Appearance() == before && table->GetDescriptiveAppearance() != text)
        return false;
    return written(questionnaire);
}

bool TableTab_SetCaption(Questionnaire& questionnaire, IQuestion& matrix, const QString& text)
{
    if (!asMatrix(matrix))
        throw AppError(13, QStringLiteral("The question is no table question"));
    matrix.Properties()->setListCaption(text);
    return written(questionnaire);
}

bool TableTab_SetPreselection(Questionnaire& questionnaire, IQuestion& matrix, int32_t group, int position)
{
    const std::shared_ptr<ChoiceTable> table = choiceGroup(matrix, group);
    // Position 0 clears the preselection and 1 to Count choose an entry. With three choices, 0 to
    // 3 are accepted and 4 raises the subscript error.
    if (position < 0 || position > table->Choices()->Count())
        throw AppError(Rt::ErrSubscript);
    if (position == 0)
        table->ClearPreselection();
    else
        table->SetPreselection(Rt::toInt16(position));
    return written(questionnaire);
}

bool TableTab_SetLayout(Questionnaire& questionnaire, IQuestion& matrix, int32_t group, int position)
{
    if (position < 0 || position > 1)
        throw AppError(380, QStringLiteral("No layout %1").arg(position));
    // Goes through TableTab_Group and not choiceGroup, so a group without choices can have its
    // layout set too.
    TableTab_Group(matrix, group)->setLayout(position);
    return written(questionnaire);
}

bool TableTab_SetHideChoiceLabels(Questionnaire& questionnaire, IQuestion& matrix, int32_t group, bool ticked)
{
    // The tick means hide while the model stores show, hence the negation.
    choiceGroup(matrix, group)->ShowChoices = !ticked;
    return written(questionnaire);
}
