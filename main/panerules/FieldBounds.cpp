/*
 * Applies the fill-in tab's edits to a text field, where most rules hang on the field's kind, read
 * from the code of its current input type. FieldBounds_Apply takes that kind once, corrects the
 * typed bound, stores it, then derives the box colours and the validation code from the result.
 * FieldBounds_ChangeType resets the bounds when a field crosses between numeric and textual.
 * FieldBounds_Placeholders walks the questionnaire up to the current question for numeric fields.
 * Fields are changed in place, and marking the questionnaire changed is left to the caller.
 */
#include "FieldBounds.h"

#include "answers/ChoiceResponse.h"
#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Runtime.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"

namespace {

const QString kAutoDropdown = QStringLiteral("AutoDropdown");

FieldKind kindOfCode(const QString& code)
{
    if (code == QLatin1String("F") || code == QLatin1String("N"))
        return FieldKind::Numeric;
    if (code == QLatin1String("T"))
        return FieldKind::Textual;
    return FieldKind::Other;
}

} // namespace

FieldKind FieldBounds_Kind(const TextResponse& field)
{
    return kindOfCode(field.InputType()->FieldCode);
}

std::optional<QString> FieldBounds_Forced(FieldKind kind, bool maximum, const QString& typed)
{
    // Only textual bounds are corrected, so a piping placeholder such as "%Q1_2%" can stay in a
    // numeric bound.
    if (kind != FieldKind::Textual)
        return std::nullopt;
    // The number test comes first in both conditions, so valUnbounded is asked only about numeric
    // text. A minimum of "-3" gives "0", a maximum of "300" gives "255", and "40" passes at either
    // end.
    const bool number = Rt::isNumeric(typed);
    // A length beyond the range of numbers is beyond either end like any other.
    if (!maximum && (!number || Rt::valUnbounded(typed) < 0))
        return QStringLiteral("0");
    if (maximum && (!number || Rt::valUnbounded(typed) > 255))
        return QStringLiteral("255");
    return std::nullopt;
}

QString FieldBounds_Validation(FieldKind kind, const QString& minimum, const QString& maximum)
{
    if (kind == FieldKind::Numeric) {
        const bool both = !minimum.isEmpty() && !maximum.isEmpty();
        // The zeros are compared as text. "1" and "10" give "range", while "0" and "0", or "5"
        // with an empty maximum, give no code.
        const bool zeros = minimum == QLatin1String("0") && maximum == QLatin1String("0");
        return both && !zeros ? QStringLiteral("range") : QString();
    }
    return Rt::isNumeric(minimum) && Rt::valUnbounded(minimum) > 0 ? QStringLiteral("chrmin") : QString();
}

FieldBoundsColors FieldBounds_Colors(FieldKind kind, const QString& minimum, const QString& maximum)
{
    const TextResponse::BoundColors colors = TextResponse::BoundsColors(minimum, maximum, kind == FieldKind::Numeric);
    return { colors.minimum, colors.maximum };
}

FieldBoundsEdit FieldBounds_Apply(TextResponse& field, bool maximum, const QString& typed, const QString& otherBox)
{
    const FieldKind kind = FieldBounds_Kind(field);
    FieldBoundsEdit edit;
    const std::optional<QString> forced = FieldBounds_Forced(kind, maximum, typed);
    edit.forced = forced.has_value();
    // The corrected text is stored as well as shown: "300" typed as a textual maximum leaves "255"
    // in the field.
    edit.shown = forced.value_or(typed);
    (maximum ? field.Maximum : field.Minimum) = edit.shown;
    // The edited side contributes its corrected text, so the colours belong to what the box shows
    // afterwards.
    const QString& minText = maximum ? otherBox : edit.shown;
    const QString& maxText = maximum ? edit.shown : otherBox;
    edit.colors = FieldBounds_Colors(kind, minText, maxText);
    // Must follow the store above, because it reads both bounds back from the field and not from
    // the boxes.
    field.Validation = FieldBounds_Validation(kind, field.Minimum, field.Maximum);
    return edit;
}

bool FieldBounds_ChangeType(
    TextResponse& field, Questionnaire& questionnaire, const QString& key, const QString& shownText)
{
    if (key.isEmpty())
        return false;
    const std::shared_ptr<InputTypeManager>& types = questionnaire.InputTypes();
    if (!types)
        throw AppError(91, QStringLiteral("The questionnaire has no input types."));
    // Returns before the kinds are compared, which is what keeps the bounds and the validation
    // code here.
    if (key == kAutoDropdown) {
        field.setInputType(types->Item(QStringLiteral("text")));
        field.DropdownFile = shownText;
        return true;
    }
    const std::shared_ptr<InputType> type = types->Item(key);
    // Has to be read before setInputType, since the kind comes from the type the field holds at
    // that moment.
    const FieldKind before = FieldBounds_Kind(field);
    const FieldKind after = kindOfCode(type->FieldCode);
    // Only a crossing between the two kinds resets the bounds. Going from "F" to "N" stays numeric
    // and keeps them, as does a change to or from any other kind.
    if (before == FieldKind::Numeric && after == FieldKind::Textual) {
        field.Validation.clear();
        field.Minimum = QStringLiteral("0");
        field.Maximum = QStringLiteral("255");
    } else if (before == FieldKind::Textual && after == FieldKind::Numeric) {
        field.Validation.clear();
        field.Minimum = QStringLiteral("0");
        field.Maximum = QStringLiteral("0");
    }
    field.setInputType(type);
    field.DropdownFile = QStringLiteral("(None)");
    return true;
}

QStringList FieldBounds_Placeholders(
    Questionnaire& questionnaire, const QString& currentHeading, int32_t currentChoice, bool rdcVariant)
{
    QStringList found;
    const auto& questions = questionnaire.Questions();
    for (int i = 1; i <= questions->Count(); ++i) {
        const std::shared_ptr<IQuestion>& question = questions->Item(i);
        const bool current = question->Heading() == currentHeading;
        // Without the RDC variant the walk ends before the current question's own fields. With it
        // they are scanned too, and the break at the loop's end stops there.
        if (current && !rdcVariant)
            break;
        if (question->XMLType() == QLatin1String("text")) {
            const std::shared_ptr<CoreCollection> fields = question->Topics();
            for (int n = 1; fields && n <= fields->Count(); ++n) {
                const auto field = fields->Item(n).value<std::shared_ptr<TextResponse>>();
                if (!field || FieldBounds_Kind(*field) != FieldKind::Numeric)
                    continue;
                if (current && n >= currentChoice)
                    break;
                // The position counts all fields, not just the numeric ones: a textual field
                // followed by a numeric one under XmlHeading "Q2" gives "%Q2_2%".
                found << u'%' + question->XmlHeading() + u'_' + QString::number(n) + u'%';
            }
        }
        if (current)
            break;
    }
    return found;
}

std::shared_ptr<TextResponse> FieldBounds_Field(IQuestion& question, int32_t choice)
{
    std::shared_ptr<TextResponse> field;
    if (question.XMLType() == QLatin1String("text")) {
        const std::shared_ptr<CoreCollection> fields = question.Topics();
        if (fields && choice >= 1 && choice <= fields->Count())
            field = fields->Item(choice).value<std::shared_ptr<TextResponse>>();
    } else {
        // Positions start at 1. A choice without a specify field leaves the pointer null and ends
        // in the same error as a position out of range.
        const auto choices = question.Choices();
        if (choices && choice >= 1 && choice <= choices->Count())
            field = choices->Item(choice)->TextField;
    }
    if (!field)
        throw AppError(9, QStringLiteral("The row names no text field of the question ") + question.Heading());
    return field;
}

void FieldBounds_SetAlignment(TextResponse& field, const QString& alignment)
{
    field.alignment = alignment;
}

void FieldBounds_SetPreselection(TextResponse& field, const QString& text)
{
    field.Preselection = text;
}

void FieldBounds_SetRequired(TextResponse& field, bool required)
{
    field.Required = required;
}

QString FieldBounds_Minimum(const TextResponse& field)
{
    return field.Minimum;
}

QString FieldBounds_Maximum(const TextResponse& field)
{
    return field.Maximum;
}
