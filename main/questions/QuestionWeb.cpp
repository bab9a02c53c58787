// What the four single questions write on a survey page and on the results page. A hidden
// question writes only hidden fields carrying its preselected answers, so they are sent with the
// page.
#include "questions/QuestionWeb.h"
#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/QuestionHtml.h"
#include "answers/TextResponse.h"
#include "answers/WebText.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "model/FormFieldReference.h"
#include "model/QuestionProperties.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "textlib/String_Escape.h"

namespace {

// The empty specify field of each choice that has one, in choice order.
void hiddenSpecifyFields(CoreStringBuilder& Buffer, IQuestion& question)
{
    // Choices are counted from 1, but the field name takes the choice's own Index, as in
    // "Q5Specified_3".
    const std::shared_ptr<ChoiceCollection> choices = question.Choices();
    for (int i = 1; i <= choices->Count(); ++i) {
        const ChoiceResponse& choice = *choices->Item(i);
        if (choice.HasTextField())
            GenerateHtml_HiddenInput(Buffer,
                question.XmlHeading() + QStringLiteral("Specified_") + QString::number(choice.Index), QString());
    }
}

std::shared_ptr<TextResponse> topic(CoreCollection& topics, int n)
{
    // Gives a null pointer when the item holds no TextResponse, so callers test the result before
    // using it.
    return topics.Item(n).value<std::shared_ptr<TextResponse>>();
}

} // namespace

// A hidden question goes to generateHiddenHtml, which the one-choice and many-choice classes each
// supply: the first sends one value, the second a field per choice.
void ChoiceQuestion::GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("GenerateHtml"), [&] {
        if (Properties()->HideQuestion) {
            generateHiddenHtml(Buffer);
            return;
        }
        GenerateHtml_QuestionHeading(Buffer, questionnaire, *this);
        ChoiceList()->GenerateHtml(Buffer, questionnaire);
        // Must follow the heading call in the same run, since that call may have left a fieldset
        // open.
        GenerateHtml_EndQuestion(Buffer, questionnaire);
    });
}

void QChooseOne::generateHiddenHtml(CoreStringBuilder& Buffer)
{
    // The answer code the preselected choice's button would send, so that a hidden question
    // stores the same value as a shown one.
    QString value;
    // A position in Choices counted from 1; 0 or less means no preselection. The field is then
    // still written, with an empty value.
    const int16_t preselected = ChoiceList()->GetPreselection();
    if (preselected > 0)
        value = QString::number(Choices()->Item(preselected)->DbValue());
    GenerateHtml_HiddenInput(Buffer, DbHeading(), value);
    hiddenSpecifyFields(Buffer, *this);
}

// Writes one field per choice instead of one for the question. With the second of three choices
// preselected, Q5_1 and Q5_3 are empty and Q5_2 is "1". A specify field comes right after the
// field of its choice.
void QChooseMany::generateHiddenHtml(CoreStringBuilder& Buffer)
{
    const std::shared_ptr<ChoiceCollection> choices = Choices();
    for (int i = 1; i <= choices->Count(); ++i) {
        const ChoiceResponse& choice = *choices->Item(i);
        const QString index = QString::number(choice.Index);
        GenerateHtml_HiddenInput(
            Buffer, XmlHeading() + u'_' + index, choice.Preselected ? QStringLiteral("1") : QString());
        if (choice.HasTextField())
            GenerateHtml_HiddenInput(Buffer, XmlHeading() + QStringLiteral("Specified_") + index, QString());
    }
}

void ChoiceQuestion::GenerateResultsPage(CoreStringBuilder& Buffer, Questionnaire& questionnaire, bool UseCharts)
{
    guarded(QStringLiteral("GenerateResultsPage"), [&] {
        // A hidden question has no place on the results page, not even as hidden fields.
        if (Properties()->HideQuestion)
            return;
        GenerateHtml_QuestionHeading(Buffer, questionnaire, *this);
        // Only the table is told whether the question is of the "single" type; the chart is
        // written without that.
        if (UseCharts)
            ChoiceList()->GenerateChartResults(Buffer);
        else
            ChoiceList()->GenerateTableResults(Buffer, XMLType() == QLatin1String("single"));
        GenerateHtml_EndQuestion(Buffer, questionnaire);
    });
}

void QEssay::GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("GenerateHtml"), [&] {
        const QString preselection = Properties()->Preselection;
        if (Properties()->HideQuestion) {
            // Passed on unescaped because the hidden-field writer encodes the value itself. The
            // textarea below has to escape its text on its own.
            GenerateHtml_HiddenInput(Buffer, DbHeading(), preselection);
            return;
        }
        GenerateHtml_QuestionHeading(Buffer, questionnaire, *this);
        Buffer.AppendLine(QStringLiteral("<div class=\"response-set\">"));
        Buffer.Indent();
        // The tag is put together with Append up to the text and the end tag. A line end or
        // indentation inside the element would become part of the answer.
        Buffer.Append(QStringLiteral("<textarea name="));
        Buffer.Append(QuotedHtmlAttribute(DbHeading()));
        Buffer.Append(QStringLiteral(" rows="));
        // Rows and Cols go out as the stored text, with no conversion to a number as the rich-text
        // form has.
        Buffer.Append(QuotedHtmlAttribute(Rows));
        Buffer.Append(QStringLiteral(" cols="));
        Buffer.Append(QuotedHtmlAttribute(Cols));
        Buffer.Append(QStringLiteral(" wrap=\"soft\"") + WebText::ariaLabel(*this) + u'>');
        // A browser drops one line break right after the start tag: one more keeps the text's own.
        if (preselection.startsWith(u'\r') || preselection.startsWith(u'\n'))
            Buffer.Append(QStringLiteral("\r\n"));
        // Escaped so that a "</textarea>" within the preselected text cannot close the element
        // early.
        Buffer.Append(EscapeHtml(preselection));
        Buffer.AppendLine(QStringLiteral("</textarea>"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("</div>"));
        GenerateHtml_EndQuestion(Buffer, questionnaire);
    });
}

void QFillIn::GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("GenerateHtml"), [&] {
        CoreCollection& topics = *Topics();
        if (Properties()->HideQuestion) {
            for (int n = 1; n <= topics.Count(); ++n) {
                const std::shared_ptr<TextResponse> field = topic(topics, n);
                // A topic without a field still sends an empty value under its number, so the
                // numbers of the other fields do not shift.
                GenerateHtml_HiddenInput(
                    Buffer, IndexedFieldName(DbHeading(), n), field ? field->Preselection : QString());
            }
            return;
        }
        GenerateHtml_QuestionHeading(Buffer, questionnaire, *this);
        Buffer.AppendLine(QStringLiteral("<div class=\"response-set\">"));
        Buffer.Indent();
        Buffer.AppendLine(QStringLiteral("<table>"));
        // The row of the last field that had a row number. It starts at 0, which no numbered row
        // uses, so the first field opens a table row.
        int lastRow = 0;
        for (int n = 1; n <= topics.Count(); ++n) {
            const std::shared_ptr<TextResponse> field = topic(topics, n);
            const int row = field ? field->Row : 0;
            // Fields with the same row number share a table row, and row 0 opens a new one each
            // time. Rows 1, 1, 2 give two table rows: the first field opens one, the second joins
            // it, the third closes it and opens the next.
            if (row == 0 || row != lastRow) {
                // Before the first field there is no open row to close.
                if (n > 1)
                    Buffer.AppendLine(QStringLiteral("</tr>"));
                Buffer.Append(QStringLiteral("<tr>"));
            }
            if (row != 0)
                lastRow = row;
            if (field)
                field->GenerateTableCell(Buffer, IndexedFieldName(DbHeading(), n));
        }
        // Closes the row the loop left open. Without topics none was opened.
        if (topics.Count() > 0)
            Buffer.AppendLine(QStringLiteral("</tr>"));
        const QString symbol = Properties()->Symbol;
        // Both are needed: the total row belongs to allocations, and IncludeTotal can turn it off.
        // The same flag decides on the script below, which needs the cell to write to.
        const bool total = Properties()->Validation == QLatin1String("allocation") && IncludeTotal;
        if (total) {
            Buffer.Append(
                QStringLiteral("<tr><td>") + EscapeHtml(TotalLabel) + QStringLiteral("</td><td align=\"right\" id="));
            // The script below finds the cell by this id, such as "Q5TOTAL", so the two places
            // must build it alike.
            Buffer.Append(QuotedHtmlAttribute(XmlHeading() + QStringLiteral("TOTAL")));
            // The total shows 0 until a field changes and the page's script counts again: an empty
            // cell left the symbol ("%") standing without a number.
            Buffer.Append(QStringLiteral(">0</td>"));
            if (!symbol.isEmpty())
                Buffer.Append(QStringLiteral("<td>") + EscapeHtml(symbol) + QStringLiteral("</td>"));
            Buffer.AppendLine(QStringLiteral("</tr>"));
        }
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("</table></div>"));
        if (total) {
            QStringList names;
            for (int n = 1; n <= topics.Count(); ++n)
                names.append(IndexedFieldName(XmlHeading(), n));
            // The comment marks keep browsers without script support from showing the code as
            // text. The closing mark stands behind "//" so that the script does not read it as a
            // statement.
            Buffer.AppendLine(QStringLiteral("<script type=\"text/javascript\" language=\"JavaScript1.3\"><!--"));
            Buffer.Indent();
            // The function's name holds the heading made fit for a name ("5.1" would end it).
            Buffer.AppendLine(
                QStringLiteral("function Update") + ScriptNamePart(XmlHeading()) + QStringLiteral("Total() {"));
            Buffer.Indent();
            // Puts the sum of the fields into the total cell. The id is a string here and only
            // needs escaping, whereas the function name above must be a valid identifier.
            Buffer.AppendLine(QStringLiteral("VlmGetElement('")
                + EscapeJavaScript(XmlHeading() + QStringLiteral("TOTAL"))
                + QStringLiteral("').innerHTML = VlmFieldTotal(") + QuestionScripts::quotedList(names)
                + QStringLiteral(");"));
            Buffer.Outdent();
            Buffer.AppendLine(QStringLiteral("}"));
            Buffer.Outdent();
            Buffer.AppendLine(QStringLiteral("// --></script>"));
        }
        GenerateHtml_EndQuestion(Buffer, questionnaire);
    });
}
