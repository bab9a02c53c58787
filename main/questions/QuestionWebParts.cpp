// The heading block and the page-script statements that the question writers share.
#include "questions/QuestionWeb.h"

#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/QuestionHtml.h"
#include "answers/WebText.h"
#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/xml/TextDictionary.h"
#include "model/IPage.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "websettings/WebProperties.h"

#include <QLocale>
#include <cmath>

// Writes the HTML around a question and builds the script fragments that checks, skips and the end
// of the survey are made of. The heading and GenerateHtml_EndQuestion are a pair: what the first
// opens for accessible HTML, the second closes under the same conditions. The check writers wrap a
// finished condition around jumpStatement, which escapes its own texts, so callers pass plain
// messages but valid script as the condition. The skip functions look destinations up in the
// questionnaire and raise AppError 91 when no page can be found.
void GenerateHtml_QuestionHeading(CoreStringBuilder& Buffer, Questionnaire& questionnaire, IQuestion& Question)
{
    guarded(QStringLiteral("GenerateHtml_QuestionHeading"), [&] {
        if (questionnaire.IsOnCommandSurvey()) {
            Buffer.Append(QStringLiteral(
                "<div style=\"position : absolute; top : 128px; left : 59px; width : 196px; text-align : center; "
                "font : 14pt Verdana, Arial; color : #C0C0C0; z-index : 2; visibility: visible;\">"));
            Buffer.Append(HtmlFragment::fromAuthored(Question.Body()).html());
            Buffer.AppendLine(QStringLiteral("</div>"));
            // Leaves before the fieldset and the anchor, which is why GenerateHtml_EndQuestion
            // tests for this kind of survey too.
            return;
        }
        const bool accessible = questionnaire.Properties()->AccessibleHtml;
        if (accessible)
            Buffer.AppendLine(QStringLiteral("<fieldset><legend>"));
        // The anchor is written even when the heading is hidden, because jumpStatement aims at "#"
        // and this same XmlHeading.
        if (Question.Properties()->HideHeading) {
            Buffer.Append(QStringLiteral("<a name="));
            Buffer.Append(QuotedHtmlAttribute(Question.XmlHeading()));
            Buffer.Append(QStringLiteral("></a>"));
        } else {
            Buffer.Append(QStringLiteral("<a class=\"question-heading\" name="));
            Buffer.Append(QuotedHtmlAttribute(Question.XmlHeading()));
            Buffer.Append(QStringLiteral(">"));
            // The heading is plain text and is escaped; the body is HTML and goes through
            // HtmlFragment instead, which keeps its markup.
            Buffer.Append(EscapeHtml(Question.Heading()) + QStringLiteral(". </a>"));
        }
        Buffer.Append(QStringLiteral("<span class=\"question-text\">"));
        Buffer.Append(HtmlFragment::fromAuthored(Question.Body()).html());
        Buffer.AppendLine(QStringLiteral("</span>"));
        if (accessible)
            Buffer.AppendLine(QStringLiteral("</legend>"));
    });
}

void GenerateHtml_EndQuestion(CoreStringBuilder& Buffer, Questionnaire& questionnaire)
{
    // Must match the conditions under which the heading opens the fieldset, or the page gets an
    // end tag without a start or the reverse.
    if (questionnaire.Properties()->AccessibleHtml && !questionnaire.IsOnCommandSurvey())
        Buffer.AppendLine(QStringLiteral("</fieldset>"));
}

namespace QuestionScripts {

QString messageTemplate(const TextDictionary& Messages, const QString& key, const QString& heading)
{
    // Other marks such as "%1" and "%2" stay for the caller. The heading goes in unescaped, since
    // the whole message is escaped later, when it is put into a script string.
    return Messages.Item(key).replace(QStringLiteral("%Q"), heading);
}

// Does the escaping for both texts. A caller that escaped them first would get doubled backslashes
// in the message.
QString jumpStatement(const QString& anchor, const QString& message)
{
    return QStringLiteral("VlmJumpToQuestion('#") + EscapeJavaScript(anchor) + QStringLiteral("', '")
        + EscapeJavaScript(message) + QStringLiteral("');");
}

void writeFlatCheck(CoreStringBuilder& Buffer, const QString& ifLine, const QString& anchor, const QString& message)
{
    Buffer.AppendLine(ifLine);
    // The two blanks are part of the text, so the buffer's indentation level stays as it was.
    Buffer.AppendLine(QStringLiteral("  ") + jumpStatement(anchor, message));
    Buffer.AppendLine(QStringLiteral("  return false;"));
    Buffer.AppendLine(QStringLiteral("}"));
}

void writeIndentedCheck(CoreStringBuilder& Buffer, const QString& ifLine, const QString& anchor, const QString& message)
{
    Buffer.AppendLine(ifLine);
    // Needs the Outdent below: the buffer is shared, and a level left over would shift everything
    // written after this check.
    Buffer.Indent();
    Buffer.AppendLine(jumpStatement(anchor, message));
    Buffer.AppendLine(QStringLiteral("return false;"));
    Buffer.Outdent();
    Buffer.AppendLine(QStringLiteral("}"));
}

// An empty list gives an empty text, so a call built from it has no arguments.
QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(u'\'' + EscapeJavaScript(name) + u'\'');
    return quoted.join(QStringLiteral(", "));
}

bool readTotal(const QString& text, QString& number)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // The finite test is separate because a conversion can succeed and still give infinity or NaN,
    // which would be no number literal in the script.
    if (!ok || !std::isfinite(value))
        return false;
    // Fifteen significant digits hide the rounding of binary fractions: "99.50" becomes "99.5" and
    // "1e2" becomes "100".
    number = QString::number(value, 'g', 15);
    return true;
}

// Takes two steps, from the name to the question and from the question to its page, each with its
// own error text.
int destinationPageNumber(Questionnaire& questionnaire, const QString& Destination)
{
    const std::shared_ptr<IQuestion> target = questionnaire.GetQuestion(Destination);
    if (!target)
        throw AppError(91, QStringLiteral("The destination \"%1\" names no question.").arg(Destination));
    const std::shared_ptr<IPage> page = target->Page();
    if (!page)
        throw AppError(91, QStringLiteral("The destination \"%1\" is on no page.").arg(Destination));
    return page->PageNumber();
}

bool writesSkipStatement(Questionnaire& questionnaire, IQuestion& Question, ChoiceResponse& Choice)
{
    // Tested before any lookup, so a choice without a destination or a hidden one cannot raise an
    // error.
    if (Choice.Destination.isEmpty() || Choice.Visibility == 1)
        return false;
    // "End" is a fixed word and not a question's name, so it must be caught before the lookup,
    // which would raise an error for it.
    if (Choice.Destination == QLatin1String("End"))
        return true;
    const std::shared_ptr<IPage> own = Question.Page();
    if (!own)
        throw AppError(91, QStringLiteral("Question %1 is on no page.").arg(Question.Heading()));
    // Strictly later: from page 3, a destination on page 4 gets a statement, one on page 3 or 2
    // does not.
    return destinationPageNumber(questionnaire, Choice.Destination) > own->PageNumber();
}

// The headings are escaped as a script string's body: a line break would end the comment and a
// "</" could end the script element.
void writeSkipComment(CoreStringBuilder& Buffer, IQuestion& Question, ChoiceResponse& Choice)
{
    Buffer.AppendLine(QStringLiteral("// if Choice #") + QString::number(Choice.Index) + QStringLiteral(" of question ")
        + EscapeJavaScript(Question.Heading()) + QStringLiteral(" selected then go to question ")
        + EscapeJavaScript(HeadingFromDestination(Choice.Destination)) + u'.');
}

// Looks the destination up itself because it needs the page's name, where destinationPageNumber
// gives only the number. The braces make one block that can follow an if, and its return keeps
// later statements of the function from running.
QString goToPageAction(Questionnaire& questionnaire, const QString& Destination)
{
    const std::shared_ptr<IQuestion> target = questionnaire.GetQuestion(Destination);
    if (!target || !target->Page())
        throw AppError(91, QStringLiteral("The destination \"%1\" is on no page.").arg(Destination));
    return QStringLiteral("{document.VlmSurvey.VlmNextPage.value=\"") + EscapeJavaScript(target->Page()->PageNameFull())
        + QStringLiteral("\"; return;}");
}

QString endSurveyClearNext()
{
    // Opens a brace that endSurveyClearPage closes, so the two texts must be written in this order
    // and both of them.
    return QStringLiteral("{document.VlmSurvey.next.name='';");
}

QString endSurveyClearPage()
{
    return QStringLiteral("document.VlmSurvey.VlmNextPage.value='';return;}");
}

// Visibility is not tested, so hidden choices get a field too. The names use the heading passed
// in, as in "Q5LBL_2", and not one read from Question.
void writePipedLabels(CoreStringBuilder& Buffer, const QString& XmlHeading, IQuestion& Question)
{
    const std::shared_ptr<ChoiceCollection> choices = Question.Choices();
    for (int i = 1; i <= choices->Count(); ++i) {
        const ChoiceResponse& choice = *choices->Item(i);
        GenerateHtml_HiddenInput(Buffer, XmlHeading + QStringLiteral("LBL_") + QString::number(choice.Index),
            RepairAuthoredTags(choice.Label));
    }
}

} // namespace QuestionScripts
