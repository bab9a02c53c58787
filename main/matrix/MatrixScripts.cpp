// A matrix's lines in the page's validation function and its piped-label fields.
//
// Every check is an "if" whose failure shows the group's message at the matrix's anchor and
// makes the validation function return false; the inner lines carry two blanks of their own.
// Messages are the questionnaire's templates ("ReqAns", "ReqRnk") with "%Q" replaced by the
// group's descriptive heading; a missing template gives an empty message. Field names reach the
// script through FormFieldReference, names in lists as escaped script strings.
//
// With a dynamic topic list a row's required check applies only while the row is shown: while
// the earlier question's field of the same number reads 1 (rows of selected choices) or 0 (rows
// of unselected choices). A row that is never shown is never checked.
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "matrix/TextTable.h"

#include "answers/ChoiceResponse.h"
#include "answers/QuestionHtml.h"
#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/TextDictionary.h"
#include "model/FormFieldReference.h"
#include "model/QuestionProperties.h"
#include "questions/QuestionWeb.h"
#include "textlib/String_Escape.h"

namespace {

using QuestionScripts::messageTemplate;
using QuestionScripts::quotedList;
// Every check of a matrix uses the flat layout.
using QuestionScripts::writeFlatCheck;

// What a group's checks need of its matrix's dynamic topic list.
struct RowFilter {
    QMatrix* matrix = nullptr;
    bool dynamic = false;
    QString dependentStem; // the earlier question's XmlHeading
    QString shown; // ".value == 1" or ".value == 0"

    explicit RowFilter(const std::shared_ptr<IQuestion>& parent)
        : matrix(dynamic_cast<QMatrix*>(parent.get()))
    {
        if (!matrix || !matrix->IsDynamicTopicList())
            return;
        const std::shared_ptr<IQuestion> dependent = matrix->DependentQuestion();
        if (!dependent)
            return;
        dynamic = true;
        dependentStem = dependent->XmlHeading();
        shown = matrix->UseSelectedChoices() ? QStringLiteral(".value == 1") : QStringLiteral(".value == 0");
    }
    bool neverShown(int row) const { return dynamic && matrix->RowAlwaysHidden(row); }
    QString condition(int row) const { return FormFieldReference(dependentStem + u'_' + QString::number(row)) + shown; }
};

} // namespace

// --- Matrix ------------------------------------------------------------------------------------

void QMatrix::GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages)
{
    guarded(QStringLiteral("QMatrix.GenerateValidationScript"), [&] {
        for (const auto& entry : *TableElements())
            entry.item->GenerateValidationScript(Buffer, Messages);
    });
}

bool QMatrix::UsesValidation()
{
    return Properties()->Validation == QLatin1String("ranked");
}

bool QMatrix::IsDynamicQuestion()
{
    return guarded(QStringLiteral("QMatrix.IsDynamicQuestion"), false,
        [&] { return IsDynamicTopicList() || Properties()->Randomize; });
}

// --- Text column group -------------------------------------------------------------------------

void TextTable::GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& ValidationMessages)
{
    guarded(QStringLiteral("TextTable.GenerateValidationScript"), [&] {
        const std::shared_ptr<IQuestion> matrix = parentOrThrow();
        if (!matrix->Properties()->Required())
            return;
        const QString text = messageTemplate(ValidationMessages, QStringLiteral("ReqAns"), DescriptiveHeading());
        const int topics = topicCount();
        const RowFilter rows(matrix);
        if (rows.dynamic) {
            for (int t = 1; t <= topics; ++t) {
                if (rows.neverShown(t))
                    continue;
                writeFlatCheck(Buffer,
                    QStringLiteral("if((") + rows.condition(t) + QStringLiteral(") && (")
                        + FormFieldReference(cellFieldName(t)) + QStringLiteral(".value == '')) {"),
                    matrix->XmlHeading(), text);
            }
            return;
        }
        QStringList cells;
        for (int t = 1; t <= topics; ++t)
            cells.append(cellFieldName(t));
        writeFlatCheck(Buffer, QStringLiteral("if (VlmAnyNotAnswered(") + quotedList(cells) + QStringLiteral(")) {"),
            matrix->XmlHeading(), text);
    });
}

// --- Choice column group -----------------------------------------------------------------------

void ChoiceTable::GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& ValidationMessages)
{
    guarded(QStringLiteral("ChoiceTable.GenerateValidationScript"), [&] {
        const std::shared_ptr<IQuestion> matrix = parentOrThrow();
        if (matrix->Properties()->Required())
            GenerateRequiredAnswer(Buffer, ValidationMessages);
        if (mXmlType == QLatin1String("single") && matrix->Properties()->Validation == QLatin1String("ranked"))
            GenerateRankOrder(Buffer, ValidationMessages);
    });
}

void ChoiceTable::GenerateRequiredAnswer(CoreStringBuilder& Buffer, const TextDictionary& ValidationMessages)
{
    guarded(QStringLiteral("ChoiceTable.GenerateRequiredAnswer"), [&] {
        const std::shared_ptr<IQuestion> matrix = parentOrThrow();
        const int count = int(Choices()->Count());
        // No choice could ever be checked: a check would hold the respondent on the page.
        if (count == 0)
            throw AppError(Rt::ErrInvalidCall, QStringLiteral("The column group has no choices to require."));
        const QString text = messageTemplate(ValidationMessages, QStringLiteral("ReqAns"), DescriptiveHeading());
        const QString stem = XmlHeading();
        const bool single = mXmlType == QLatin1String("single");
        const bool buttons = !single || mAppearance == QLatin1String("radio");
        const bool list = mAppearance == QLatin1String("combobox") || mAppearance == QLatin1String("list");
        const RowFilter rows(matrix);
        const int topics = topicCount();
        for (int t = 1; t <= topics; ++t) {
            if (rows.neverShown(t))
                continue;
            if (rows.dynamic) {
                Buffer.AppendLine(QStringLiteral("if(") + rows.condition(t) + QStringLiteral(") {"));
                Buffer.Indent();
            }
            const QString row = stem + u'_' + QString::number(t);
            if (buttons) {
                QStringList ids;
                for (int k = 1; k <= count; ++k)
                    ids.append(
                        single ? row + u'_' + QString::number(k) : stem + u'_' + QString::number(count * (t - 1) + k));
                writeFlatCheck(Buffer,
                    QStringLiteral("if (VlmSelectedCount(") + quotedList(ids) + QStringLiteral(") == 0) {"),
                    matrix->XmlHeading(), text);
            } else if (list) {
                Buffer.AppendLine(
                    QStringLiteral("var optionArray = ") + FormFieldReference(row) + QStringLiteral(".options;"));
                Buffer.AppendLine(QStringLiteral("var selectedIndex = VlmSelectedOption(optionArray);"));
                writeFlatCheck(Buffer,
                    QStringLiteral("if ((selectedIndex == 0) || (optionArray[selectedIndex].value == 0)) {"),
                    matrix->XmlHeading(), text);
            }
            if (rows.dynamic) {
                Buffer.Outdent();
                Buffer.AppendLine(QStringLiteral("}"));
            }
        }
    });
}

void ChoiceTable::GenerateRankOrder(CoreStringBuilder& Buffer, const TextDictionary& ValidationMessages)
{
    guarded(QStringLiteral("ChoiceTable.GenerateRankOrder"), [&] {
        const std::shared_ptr<IQuestion> matrix = parentOrThrow();
        const QString text = messageTemplate(ValidationMessages, QStringLiteral("ReqRnk"), DescriptiveHeading());
        QStringList rows;
        for (int t = 1; t <= topicCount(); ++t)
            rows.append(cellFieldName(t));
        writeFlatCheck(Buffer, QStringLiteral("if(!VlmValidateRankings(") + quotedList(rows) + QStringLiteral(")) {"),
            matrix->XmlHeading(), text);
    });
}

void ChoiceTable::GeneratePipedLabels(CoreStringBuilder& Buffer)
{
    const QString stem = XmlHeading();
    const int count = int(Choices()->Count());
    const int topics = topicCount();
    const bool single = mXmlType == QLatin1String("single");
    for (int t = 1; t <= topics; ++t)
        for (int k = 1; k <= count; ++k) {
            const QString name = single ? stem + u'_' + QString::number(t) + QStringLiteral("LBL_") + QString::number(k)
                                        : stem + QStringLiteral("LBL_") + QString::number(count * (t - 1) + k);
            GenerateHtml_HiddenInput(Buffer, name, Choices()->Item(k)->Label);
        }
}
