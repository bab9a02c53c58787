/*
 * Writes the question tab's edits into the questionnaire. A QuestionTabEdits works on one question
 * or, when that is null, on the All row. Edits offered for both go through forEachTarget; those
 * for a single question go through current(), which throws when there is none. Each write is
 * followed by changed(), which counts it and marks the questionnaire dirty. The free functions
 * interpret what controls show before an edit is made.
 */
#include "QuestionTabEdits.h"

#include "PaneFilter.h"

#include "answers/ChoiceList.h"
#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "host/Runtime.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "questions/QFillIn.h"
#include "textlib/Case_Conversions.h"
#include "textlib/String_Numbers.h"

#include <QLocale>
#include <limits>

namespace {

// These are the spellings of IQuestion::XMLType and also of the types in Pane_FilterTools, so a
// filter type can be compared with them directly.
const QString kFillIn = QStringLiteral("text");
const QString kMatrix = QStringLiteral("matrix");
const QString kChooseMany = QStringLiteral("multiple");

// Shared by ChooseManyValidations and setCustom, so the rule stored by ticking the box is spelled
// exactly like the first entry of the list.
QString countText(int k)
{
    return Case_CapitalizeFirst(String_Plural(k, QStringLiteral("Choice"), QStringLiteral("Choices")));
}

QFillIn& fillInOf(IQuestion& question)
{
    auto* fillIn = dynamic_cast<QFillIn*>(&question);
    if (!fillIn)
        throw AppError(Rt::ErrObjectNotSet,
            QStringLiteral("The question ") + question.Heading() + QStringLiteral(" has no text fields."));
    return *fillIn;
}

ChoiceList& choiceListOf(IQuestion& question)
{
    const std::shared_ptr<ChoiceList> list = question.ChoiceList();
    if (!list)
        throw AppError(Rt::ErrObjectNotSet,
            QStringLiteral("The question ") + question.Heading() + QStringLiteral(" has no choice list."));
    return *list;
}

// Blank text and the entry "(None)" both mean no symbol. Other text is returned untrimmed.
QString noneAsEmpty(const QString& text)
{
    return text.trimmed().isEmpty() || text == QLatin1String("(None)") ? QString() : text;
}

} // namespace

std::optional<bool> QuestionTab_BoxValue(PaneTick shown)
{
    // A grayed box sums up questions that differ, so it holds no value that could be written to
    // them.
    if (shown == PaneTick::Grayed)
        return std::nullopt;
    return shown == PaneTick::Checked;
}

QStringList ChooseManyValidations(int n)
{
    QStringList out;
    // "At least" starts from 1, the other two from 2. For n = 3 that makes 3 + 2 + 2 = 7 entries,
    // for n = 1 a single one, and for 0 an empty list.
    for (int k = 1; k <= n; ++k)
        out << QStringLiteral("Choose At Least ") + countText(k);
    for (int k = 2; k <= n; ++k)
        out << QStringLiteral("Choose At Most ") + countText(k);
    for (int k = 2; k <= n; ++k)
        out << QStringLiteral("Choose Exactly ") + countText(k);
    return out;
}

AllocationTotalInput QuestionTab_AllocationInput(const QString& typed, const QString& stored)
{
    AllocationTotalInput in;
    // Only a truly empty text puts the stored total back; blanks alone fall through to the number
    // check and are refused.
    if (typed.isEmpty()) {
        in.action = AllocationTotalInput::Action::PutBack;
        return in;
    }
    // The stored total shown again is taken as it is, a hand-edited one that is no number too.
    if (typed == stored) {
        in.action = AllocationTotalInput::Action::Unchanged;
        return in;
    }
    const QString number = typed.trimmed();
    bool ok = false;
    QLocale c = QLocale::c();
    // Without this option the C locale would take commas as group separators; with it, "1,000" is
    // refused.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    c.toDouble(number, &ok);
    if (!ok || number.isEmpty()) {
        in.action = AllocationTotalInput::Action::Refuse;
        return in;
    }
    // The comparison is by text after trimming: with "100" stored, " 100 " is unchanged, while
    // "100.0" is stored as a new total.
    in.action = number == stored ? AllocationTotalInput::Action::Unchanged : AllocationTotalInput::Action::Store;
    in.total = number;
    return in;
}

QString QuestionTab_DestinationOf(int position, const QString& entryText, bool scannerVariant)
{
    // Position 0 stands for no destination and gives the empty text, except in the scanner
    // variant, where the first entry is a destination like the others.
    if (scannerVariant)
        return entryText;
    return position == 0 ? QString() : entryText;
}

QuestionTabEdits::QuestionTabEdits(
    Questionnaire& questionnaire, std::shared_ptr<IQuestion> current, const QString& filterType)
    : mQuestionnaire(questionnaire)
    , mCurrent(std::move(current))
    , mFilterType(filterType)
{
}

void QuestionTabEdits::changed()
{
    // The count goes up once per question written, so an edit on the All row can add several.
    ++mWritten;
    mQuestionnaire.IsDirty = true;
}

IQuestion& QuestionTabEdits::current()
{
    if (!mCurrent)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("No question is selected."));
    return *mCurrent;
}

// Applies one write to the current question, or on the All row to each matching question. If a
// write throws halfway, the questions before it keep their new value and are already counted and
// marked dirty.
void QuestionTabEdits::forEachTarget(bool fillInsOnly, const std::function<void(IQuestion&)>& write)
{
    // A selected question is written without consulting the filter or fillInsOnly, so the write
    // itself must cope with a wrong type, as fillInOf does by throwing.
    if (mCurrent) {
        write(*mCurrent);
        changed();
        return;
    }
    const auto& questions = mQuestionnaire.Questions();
    for (int i = 1; i <= questions->Count(); ++i) {
        IQuestion& question = *questions->Item(i);
        // With fillInsOnly the type filter is not asked: every fill-in question is written.
        // Otherwise InFilter decides, and a question whose type cannot be read counts as not
        // admitted.
        if (fillInsOnly ? question.XMLType() != kFillIn : !InFilter(mFilterType, question))
            continue;
        write(question);
        changed();
    }
}

void QuestionTabEdits::setInputType(const QString& displayName)
{
    forEachTarget(false, [&](IQuestion& q) { q.Properties()->SetDescriptiveAppearance(displayName); });
}

void QuestionTabEdits::setLayout(int position)
{
    // The position is stored in different places: for fill-in questions in the question's
    // properties, for others in the choice list. On the All row the filter type decides this once
    // for the whole run.
    const bool screens = mCurrent ? mCurrent->XMLType() == kFillIn : mFilterType == kFillIn;
    forEachTarget(false, [&](IQuestion& q) {
        if (screens) {
            q.Properties()->Layout = position;
            return;
        }
        choiceListOf(q).Layout = position;
        // Any layout but the first switches randomizing off; going back to position 0 does not
        // switch it on again.
        if (position != 0)
            q.Properties()->Randomize = false;
    });
}

void QuestionTabEdits::setColumns(const QString& text)
{
    const QString number = text.trimmed();
    // An empty box is no edit: nothing is written and the questionnaire is not marked dirty.
    if (number.isEmpty())
        return;
    bool ok = false;
    // Parsing into 64 bits separates the two errors: "abc" is a type mismatch, while 40000 is a
    // number but overflows the 16-bit column count. Both are found before any question is written.
    const qlonglong value = QLocale::c().toLongLong(number, &ok);
    if (!ok)
        throw AppError(
            Rt::ErrTypeMismatch, QStringLiteral("The columns \"") + text + QStringLiteral("\" are no number."));
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        throw AppError(Rt::ErrOverflow);
    forEachTarget(false, [&](IQuestion& q) { choiceListOf(q).Cols = int16_t(value); });
}

void QuestionTabEdits::setBox(QuestionTabBox box, bool value)
{
    // Randomize has no summary box on the All row, so it is written to the current question only
    // and throws without one.
    if (box == QuestionTabBox::Randomize) {
        current().Properties()->Randomize = value;
        changed();
        return;
    }
    forEachTarget(false, [&](IQuestion& q) {
        QuestionProperties& p = *q.Properties();
        switch (box) {
        case QuestionTabBox::HideQuestion:
            p.HideQuestion = value;
            break;
        case QuestionTabBox::HideHeading:
            p.HideHeading = value;
            break;
        case QuestionTabBox::Required:
            p.setRequired(value);
            break;
        case QuestionTabBox::RequireSpecifies:
            p.RequireSpecifies = value;
            break;
        case QuestionTabBox::ReverseOrder:
            p.ReverseChoices = value;
            break;
        // Not reached, as Randomize returned before the loop.
        case QuestionTabBox::Randomize:
            break;
        }
    });
}

void QuestionTabEdits::setRunningTotal(bool value)
{
    forEachTarget(true, [&](IQuestion& q) { fillInOf(q).IncludeTotal = value; });
}

void QuestionTabEdits::setTotalLabel(const QString& label)
{
    forEachTarget(true, [&](IQuestion& q) { fillInOf(q).TotalLabel = label; });
}

void QuestionTabEdits::setCaption(const QString& caption)
{
    current().Properties()->setListCaption(caption);
    changed();
}

void QuestionTabEdits::setPreselectedChoice(int position)
{
    IQuestion& q = current();
    // Positions count from 1, so 0 or less means no choice and clears the preselection. A real
    // position goes in with an empty text, the reverse of setPreselectedText, which passes
    // position 0.
    if (position <= 0)
        q.ClearPreselection();
    else
        q.SetPreselection(QString(), position);
    changed();
}

void QuestionTabEdits::setPreselectedText(const QString& text)
{
    current().SetPreselection(text, 0);
    changed();
}

void QuestionTabEdits::setSymbol(const QString& symbol)
{
    current().Properties()->Symbol = noneAsEmpty(symbol);
    changed();
}

// The one box has a meaning for each question type: allocation for fill-in, ranking for matrix, a
// minimum number of choices for choose-many and a custom validation for the rest. The result tells
// the caller which controls to update.
CustomCheckResult QuestionTabEdits::setCustom(bool ticked)
{
    IQuestion& q = current();
    QuestionProperties& p = *q.Properties();
    const QString type = q.XMLType();
    CustomCheckResult result;
    if (type == kFillIn) {
        result.fillIn = true;
        if (ticked) {
            // The cast and the lookup of the number type come before the first write, so an
            // exception from them leaves the validation as it was.
            QFillIn& fillIn = fillInOf(q);
            const auto& types = mQuestionnaire.InputTypes();
            if (!types)
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The questionnaire has no input types."));
            const std::shared_ptr<InputType> number = types->Item(QStringLiteral("float"));
            p.Validation = QStringLiteral("allocation");
            changed();
            // An allocation adds up its fields, so each one becomes a right-aligned number.
            // Unticking clears the validation only; the fields keep this type and alignment.
            for (int n = 1; n <= fillIn.FieldCount(); ++n) {
                const std::shared_ptr<TextResponse> field = fillIn.Field(n);
                field->setInputType(number);
                field->alignment = QStringLiteral("Right");
            }
            // The total itself is not filled in here; the flag asks the caller to supply one when
            // none is stored.
            result.needsDefaultTotal = p.ForcedTotal.isEmpty();
        } else {
            p.Validation.clear();
            changed();
        }
        return result;
    }
    if (type == kMatrix)
        p.Validation = ticked ? QStringLiteral("ranked") : QString();
    else if (type == kChooseMany)
        p.Validation = ticked ? QStringLiteral("Choose At Least ") + countText(1) : QString();
    else
        p.Validation = ticked ? QStringLiteral("Custom Validation...") : QString();
    changed();
    // Matrix questions have no use for the button, as their ranking has no details to choose; for
    // the other types it follows the tick.
    result.buttonApplies = type != kMatrix;
    result.buttonEnabled = result.buttonApplies && ticked;
    return result;
}

void QuestionTabEdits::setValidation(const QString& validation)
{
    current().Properties()->Validation = validation;
    changed();
}

void QuestionTabEdits::setAllocationTotal(const QString& total)
{
    current().Properties()->ForcedTotal = total;
    changed();
}

void QuestionTabEdits::setDestination(const QString& destination)
{
    current().Properties()->Destination = destination;
    changed();
}

void QuestionTabEdits::setScannerType(int index)
{
    current().Properties()->ACQuestionType = index;
    changed();
}

QStringList QuestionTabEdits::chooseManyValidations()
{
    // Throws without a selected question; a question of another type gives an empty list. The
    // number of visible choices limits the counts offered.
    IQuestion& q = current();
    if (q.XMLType() != kChooseMany)
        return {};
    return ChooseManyValidations(choiceListOf(q).VoVisibleCount());
}

QString QuestionTabEdits::validation()
{
    return current().Properties()->Validation;
}

QString QuestionTabEdits::allocationTotal()
{
    return current().Properties()->ForcedTotal;
}
