// A text field's pieces of a survey page: the text or password input, the drop-down filled from
// a list file of the Auto Dropdown folder, the cells of a fill-in question's table, and the
// page-script checks that run before the page is sent.
//
// The checks call VlmJumpToQuestion('#Q5', message), which shows the message and stops the
// sending; messages are escaped for the script string. Limits from the file are numbers only:
// a limit that is no number writes no check, so a file can never break the page's script.
#include "answers/TextResponse.h"

#include "answers/InputType.h"
#include "answers/WebText.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/TextDictionary.h"
#include "model/BranchCriteria.h"
#include "model/FormFieldReference.h"
#include "model/IFillInQuestion.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/QuestionX.h"
#include "model/ReadTableFromFile.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Html.h"

#include <algorithm>

namespace {

// For pieces that need the question's heading or properties. The returned pointer keeps the
// question alive while the caller writes; the throw ends the caller's guarded block. The input and
// the drop-down lock Parent themselves, as they can be written without a question.
std::shared_ptr<IQuestion> parentOf(const std::weak_ptr<IQuestion>& parent)
{
    std::shared_ptr<IQuestion> question = parent.lock();
    if (!question)
        throw AppError(91, QStringLiteral("The text field belongs to no question."));
    return question;
}

// Ends a check: the closing brace written here belongs to the "if(...) {" line the caller must
// have appended just before. The heading and the message both stand inside single-quoted script
// strings, hence the escaping.
void jumpLines(CoreStringBuilder& Buffer, IQuestion& question, const QString& message)
{
    Buffer.AppendLine(QStringLiteral("  VlmJumpToQuestion('#") + EscapeJavaScript(question.XmlHeading())
        + QStringLiteral("', '") + EscapeJavaScript(message) + QStringLiteral("');"));
    Buffer.AppendLine(QStringLiteral("  return false;"));
    Buffer.AppendLine(QStringLiteral("}"));
}

// A limit as script: the number the program reads in it, written as JavaScript reads the same
// number ("1,000" as 1000, "&H10" as 16), or nothing when it is no number.
QString numericLimit(const QString& limit)
{
    // The empty text means "no number" for a blank limit as well as for a wrong one; callers look
    // at the original text to tell the two apart.
    const std::optional<double> number = BranchCriteria::NumberValue(limit);
    return number ? BranchCriteria::ScriptNumber(*number) : QString();
}

} // namespace

void TextResponse::GenerateHtml(
    CoreStringBuilder& Buffer, const QString& QuestionHeading, const QString& ExtraAttributes)
{
    if (UsesAutoDropdown())
        GenerateDropdown(Buffer, QuestionHeading);
    else
        GeneratateTextField(Buffer, QuestionHeading, true, ExtraAttributes);
}

// Builds one tag piece by piece, so every attribute has to be appended before the closing " />"
// and begins with its own blank.
void TextResponse::GeneratateTextField(
    CoreStringBuilder& Buffer, const QString& QuestionHeading, bool IncludeSize, const QString& ExtraAttributes)
{
    guarded(QStringLiteral("GeneratateTextField"), [&] {
        Buffer.Append(XMLType() == QLatin1String("password") ? QStringLiteral("<input type=\"password\"")
                                                             : QStringLiteral("<input type=\"text\""));
        // The id repeats the name because the label of GenerateTableCell points to the input by
        // this id.
        Buffer.Append(QStringLiteral(" name=") + QuotedHtmlAttribute(QuestionHeading) + QStringLiteral(" id=")
            + QuotedHtmlAttribute(QuestionHeading));
        if (!Preselection.isEmpty())
            Buffer.Append(QStringLiteral(" value=") + QuotedHtmlAttribute(Preselection));
        // A limit below one character (a negative one from a file) would make the field
        // unusable; such a field is limited to 255 like one without a limit, and so is one
        // beyond the range of numbers.
        const double maximum = Rt::roundHalfEven(Rt::valUnbounded(Maximum));
        // Only a textual field takes its maximum as a length; for other fields the tag gets 255.
        // "80" gives 80, "1000" gives 255, and "0.4" rounds to 0 and so gives 255.
        if (maximum >= 1 && IsTextualField()) {
            // The cap comes before the conversion, because a double too large for an int has no
            // defined result when converted.
            const int length = int(std::min(maximum, 255.0));
            Buffer.Append(QStringLiteral(" maxlength=") + QuotedHtmlAttribute(QString::number(length)));
        } else {
            Buffer.Append(QStringLiteral(" maxlength=\"255\""));
        }
        if (Size != 0 && IncludeSize)
            Buffer.Append(QStringLiteral(" size=") + QuotedHtmlAttribute(QString::number(Size)));
        if (!alignment.isEmpty())
            Buffer.Append(QStringLiteral(" style=\"text-align: ") + EscapeHtmlAttribute(alignment.toLower())
                + QStringLiteral(";\""));
        // Appended as given: the caller supplies the leading blank and finished, escaped
        // attributes.
        if (!ExtraAttributes.isEmpty())
            Buffer.Append(ExtraAttributes);
        // The question is optional here; without one only the change handler is left out. In an
        // allocation question that shows its total, each change calls a page function: a name part
        // "Q5" gives UpdateQ5Total().
        if (const std::shared_ptr<IQuestion> parent = Parent.lock()) {
            auto* fillIn = dynamic_cast<IFillInQuestion*>(parent.get());
            if (fillIn && parent->Properties()->Validation == QLatin1String("allocation") && fillIn->ShowsTotal())
                Buffer.Append(QStringLiteral(" onchange=\"Update")
                    + EscapeHtmlAttribute(ScriptNamePart(parent->XmlHeading())) + QStringLiteral("Total();\""));
        }
        Buffer.Append(QStringLiteral(" />"));
    });
}

void TextResponse::GenerateDropdown(CoreStringBuilder& Buffer, const QString& QuestionHeading)
{
    guarded(QStringLiteral("GenerateDropdown"), [&] {
        Buffer.Append(QStringLiteral("<select name=") + QuotedHtmlAttribute(QuestionHeading) + QStringLiteral(" id=")
            + QuotedHtmlAttribute(QuestionHeading));
        Buffer.AppendLine(QStringLiteral(">"));
        Buffer.Indent();
        const TextDictionary table = ReadTableFromFile(DropFilepath());
        // The caption option has an empty value, so a drop-down left untouched is seen as
        // unanswered by the required check, which compares with ''.
        Buffer.Append(QStringLiteral("<option value=\"\""));
        // With a preselection the mark is left to the matching option below. If none matches, no
        // option is marked and the browser shows this first one.
        if (Preselection.isEmpty())
            Buffer.Append(QStringLiteral(" selected=\"selected\""));
        const std::shared_ptr<IQuestion> parent = Parent.lock();
        Buffer.Append(
            u'>' + EscapeHtml(parent ? parent->Properties()->ListCaption() : QuestionProperties::defaultListCaption()));
        Buffer.AppendLine(QStringLiteral("</option>"));
        // Keys and values are read by the same index: the key is what the reader sees, the value
        // is what the page sends.
        const QStringList keys = table.Keys();
        const QStringList values = table.Items();
        for (int i = 0; i < keys.size(); ++i) {
            // An entry without a value sends its key. "Ohio" with "OH" sends OH; "Ohio" alone
            // sends Ohio.
            const QString value = values.at(i).isEmpty() ? keys.at(i) : values.at(i);
            Buffer.Append(QStringLiteral("<option value=") + QuotedHtmlAttribute(value));
            // Compared with the value sent, not the text shown, and with letter case: for the
            // entry above, "OH" selects it and "Ohio" does not.
            if (!Preselection.isEmpty() && value == Preselection)
                Buffer.Append(QStringLiteral(" selected=\"selected\""));
            Buffer.Append(QStringLiteral("> ") + EscapeHtml(keys.at(i)));
            Buffer.AppendLine(QStringLiteral(" </option>"));
        }
        Buffer.Outdent();
        Buffer.Append(QStringLiteral("</select>"));
    });
}

// Writes label, input, symbol when the topic comes first, else symbol, input, label. An empty
// symbol gets no cell, so the row then has two cells instead of three.
void TextResponse::GenerateTableCell(CoreStringBuilder& Buffer, const QString& QuestionHeading)
{
    guarded(QStringLiteral("TextResponse.GenerateTableCell"), [&] {
        // Fetched before anything is appended, so a field without a question leaves the builder
        // untouched.
        const QString symbol = parentOf(Parent)->Properties()->Symbol;
        // The label may hold markup and goes through HtmlFragment; the symbol is plain text and is
        // escaped instead.
        const QString label = QStringLiteral("<td><label class=\"topic-text\" for=")
            + QuotedHtmlAttribute(QuestionHeading) + u'>' + HtmlFragment::fromAuthored(Label).html()
            + QStringLiteral("</label></td>");
        if (TopicFirst) {
            Buffer.Append(label + QStringLiteral("<td>"));
            GenerateHtml(Buffer, QuestionHeading, QString());
            Buffer.Append(QStringLiteral("</td>"));
            if (!symbol.isEmpty())
                Buffer.Append(QStringLiteral("<td>") + EscapeHtml(symbol) + QStringLiteral("</td>"));
        } else {
            if (!symbol.isEmpty())
                Buffer.Append(QStringLiteral("<td>") + EscapeHtml(symbol) + QStringLiteral("</td>"));
            Buffer.Append(QStringLiteral("<td align=\"right\">"));
            GenerateHtml(Buffer, QuestionHeading, QString());
            Buffer.Append(QStringLiteral("</td>") + label);
        }
    });
}

// The order written is the order in which the page checks: the first failing check shows its
// message and returns. The type, length and range checks let an empty answer pass, so only the
// required check stops a blank.
void TextResponse::GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages, int16_t Index)
{
    guarded(QStringLiteral("GenerateValidationScript"), [&] {
        const std::shared_ptr<IQuestion> parent = parentOf(Parent);
        // Fills "%Q" in the messages: heading "5" and label "Age" read "5 (Age)".
        const QString questionText = parent->Heading() + QStringLiteral(" (") + JSFromHTML(Label) + u')';
        const auto message
            = [&](const QString& key) { return Messages.Item(key).replace(QStringLiteral("%Q"), questionText); };
        // In an allocation question a blank field gets no check of its own, even when Required is
        // set.
        if (parent->Properties()->Validation != QLatin1String("allocation") && Required)
            GenerateRequiredAnswer(Buffer, message(QStringLiteral("ReqAns")), Index);
        if (XMLType() != QLatin1String("text"))
            GenerateTypeCheck(Buffer, Index);
        // Validation holds one code, so a field gets the length check or the range check, not
        // both.
        if (Validation == QLatin1String("chrmin"))
            GenerateMinLength(Buffer, message(QStringLiteral("MinLen")), Index);
        if (Validation == QLatin1String("range"))
            GenerateRange(Buffer, message(QStringLiteral("Range")), Index);
    });
}

void TextResponse::GenerateRequiredAnswer(CoreStringBuilder& Buffer, const QString& Message, int16_t Index)
{
    guarded(QStringLiteral("GenerateRequiredAnswer"), [&] {
        const std::shared_ptr<IQuestion> parent = parentOf(Parent);
        // Opens the block that jumpLines closes; Index picks this field among those of the
        // question.
        Buffer.AppendLine(QStringLiteral("if(") + FormFieldReference(IndexedFieldName(parent->XmlHeading(), Index))
            + QStringLiteral(".value == '') {"));
        jumpLines(Buffer, *parent, Message);
    });
}

void TextResponse::GenerateTypeCheck(CoreStringBuilder& Buffer, int16_t Index)
{
    guarded(QStringLiteral("GenerateTypeCheck"), [&] {
        const std::shared_ptr<IQuestion> parent = parentOf(Parent);
        // A type other than "text" may still have no expression; then no line is written.
        if (mInputType->Expression.isEmpty())
            return;
        const QString questionText = parent->Heading() + QStringLiteral(" (") + JSFromHTML(Label) + u')';
        // The type's expression is placed in the script unchanged, so it has to find the answer
        // under the name textValue. Several checks may declare this variable again, which
        // JavaScript permits with var.
        Buffer.AppendLine(QStringLiteral("var textValue = ")
            + FormFieldReference(IndexedFieldName(parent->XmlHeading(), Index)) + QStringLiteral(".value"));
        // The expression describes a wrong answer: when it is true, the jump and "return false"
        // run.
        Buffer.AppendLine(
            QStringLiteral("if((textValue != '') && (") + mInputType->Expression + QStringLiteral(")) {"));
        // Replaces in a copy, since replace changes its text in place and the type object may be
        // shared with other fields.
        jumpLines(Buffer, *parent, QString(mInputType->Message).replace(QStringLiteral("%Q"), questionText));
    });
}

void TextResponse::GenerateMinLength(CoreStringBuilder& Buffer, const QString& Message, int16_t Index)
{
    guarded(QStringLiteral("GenerateMinLength"), [&] {
        const std::shared_ptr<IQuestion> parent = parentOf(Parent);
        const QString minimum = numericLimit(Minimum);
        // A blank minimum means no check and no report. Other text that is no number is thrown as
        // an error, before any script has been appended.
        if (minimum.isEmpty()) {
            if (!Minimum.trimmed().isEmpty())
                throw AppError(13,
                    QStringLiteral("The minimum length ") + Minimum
                        + QStringLiteral(" is no number; no check is written."));
            return;
        }
        Buffer.AppendLine(QStringLiteral("var textValue = ")
            + FormFieldReference(IndexedFieldName(parent->XmlHeading(), Index)) + QStringLiteral(".value"));
        // With a minimum of 3, "ab" is stopped and "abc" passes.
        Buffer.AppendLine(
            QStringLiteral("if((textValue != '') && (textValue.length < ") + minimum + QStringLiteral(")) {"));
        // The reader sees the limit as it was entered, while the script compares with its numeric
        // form: "1,000" in the message, 1000 in the check.
        jumpLines(Buffer, *parent, QString(Message).replace(QStringLiteral("%1"), Minimum.trimmed()));
    });
}

void TextResponse::GenerateRange(CoreStringBuilder& Buffer, const QString& Message, int16_t Index)
{
    guarded(QStringLiteral("GenerateRange"), [&] {
        const std::shared_ptr<IQuestion> parent = parentOf(Parent);
        const QString minimum = numericLimit(Minimum);
        const QString maximum = numericLimit(Maximum);
        // One wrong limit drops the whole check: with "1" and "ten" not even the minimum is
        // tested. A blank limit is no error and just leaves that side open.
        if ((minimum.isEmpty() && !Minimum.trimmed().isEmpty()) || (maximum.isEmpty() && !Maximum.trimmed().isEmpty()))
            throw AppError(13, QStringLiteral("A range limit is no number; no range check is written."));
        QString condition;
        // Both limits are themselves allowed: for 1 and 10 the condition stops 0 and 11 but not 1
        // or 10. Comparing with a number makes JavaScript convert the answer; text such as "abc"
        // makes both comparisons false, so it is left to the type check.
        if (!minimum.isEmpty() && !maximum.isEmpty())
            condition
                = QStringLiteral("(textValue < ") + minimum + QStringLiteral(") || (textValue > ") + maximum + u')';
        else if (!minimum.isEmpty())
            condition = QStringLiteral("textValue < ") + minimum;
        else if (!maximum.isEmpty())
            condition = QStringLiteral("textValue > ") + maximum;
        else
            return; // no limits, nothing to check
        Buffer.AppendLine(QStringLiteral("var textValue = ")
            + FormFieldReference(IndexedFieldName(parent->XmlHeading(), Index)) + QStringLiteral(".value"));
        // The parentheses around the condition keep its "||" behind the test for an empty answer.
        // Without them a blank, which JavaScript compares as 0, would be stopped by a maximum of
        // -1.
        Buffer.AppendLine(QStringLiteral("if((textValue != '') && (") + condition + QStringLiteral(")) {"));
        // In a one-sided range the blank limit is put in as it stands, so its placeholder
        // disappears from the message.
        jumpLines(Buffer, *parent,
            QString(Message).replace(QStringLiteral("%1"), Minimum).replace(QStringLiteral("%2"), Maximum));
    });
}
