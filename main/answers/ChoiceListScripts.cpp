// A choice question's share of the survey page's scripts: the checks that run before the page
// is sent (an answer is given; every ticked choice with a specify field has its text) and the
// load-script statements that hide the choices whose condition holds.
//
// The checks decide between buttons and a select box by the same test as the page's inputs, so
// a check never names an element the page does not have.
#include "answers/ChoiceList.h"

#include "answers/TextResponse.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/xml/TextDictionary.h"
#include "model/ChoiceCondition.h"
#include "model/FormFieldReference.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"

namespace {

// "list" gives a select box for every question type, "combobox" only for a choose-one question; a
// "multiple" question with "combobox" is treated as buttons. The required check and the condition
// script both branch on this result.
bool writtenAsSelectBox(IQuestion& question)
{
    const QString appearance = question.Properties()->Appearance;
    return appearance == QLatin1String("list")
        || (appearance == QLatin1String("combobox") && question.XMLType() == QLatin1String("single"));
}

// The heading goes in before the escaping, so a quote in the heading is escaped along with the
// message text and cannot end the script string early. Each "%Q" is replaced: "Please answer %Q."
// becomes "Please answer Q5." for the heading "Q5".
QString message(const TextDictionary& Messages, const QString& key, IQuestion& question)
{
    return EscapeJavaScript(Messages.Item(key).replace(QStringLiteral("%Q"), question.Heading()));
}

// Returns the id with its single quotes, ready to stand as a script argument: field "Q5" and
// position 2 give 'Q5_2'. The number is the choice's place in the list, not its place in a
// reversed or shuffled display.
QString buttonId(const QString& field, int i)
{
    return u'\'' + EscapeJavaScript(field + u'_' + QString::number(i)) + u'\'';
}

} // namespace

// The lines written contain "return false;", so they must land inside a script function, one that
// takes false as the sign to stop.
void ChoiceList::GenerateRequiredAnswer(CoreStringBuilder& Buffer, const TextDictionary& Messages)
{
    guarded(QStringLiteral("GenerateRequiredAnswer"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        const QString field = question->XmlHeading();
        // Built once for both forms of the check. The field name and the message are each escaped
        // already, so they can be put between the single quotes as they are.
        const QString jump = QStringLiteral("VlmJumpToQuestion('#") + EscapeJavaScript(field) + QStringLiteral("', '")
            + message(Messages, QStringLiteral("ReqAns"), *question) + QStringLiteral("');");
        // Conditional choices (Visibility 2) are collected as well, because whether they are shown
        // is decided only in the browser. For a select box the ids serve just to tell whether
        // there is anything to answer.
        QStringList ids;
        const ChoiceCollection& choices = *Choices();
        for (int i = 1; i <= choices.Count(); ++i)
            if (choices.Item(i)->Visibility != 1)
                ids.append(buttonId(field, i));
        // Without a choice that can be shown the question cannot be answered; a check would stop
        // the page for good.
        if (ids.isEmpty())
            return;
        if (writtenAsSelectBox(*question)) {
            Buffer.AppendLine(
                QStringLiteral("var optionArray = ") + FormFieldReference(field) + QStringLiteral(".options;"));
            Buffer.AppendLine(QStringLiteral("var selectedIndex = VlmSelectedOption(optionArray);"));
            // Option 0 counts as no answer, and so does a selected option whose value is 0. The
            // script's loose comparison also treats an empty value as 0. An answer code of 0 would
            // therefore never satisfy a required question.
            Buffer.AppendLine(QStringLiteral("if ((selectedIndex == 0) || (optionArray[selectedIndex].value == 0)) {"));
            Buffer.Indent();
            Buffer.AppendLine(jump);
            Buffer.AppendLine(QStringLiteral("return false;"));
            Buffer.Outdent();
            Buffer.AppendLine(QStringLiteral("}"));
            return;
        }
        // One call counts the ticks over all collected buttons: for "Q5" with its second of three
        // choices hidden, the line is if (VlmSelectedCount('Q5_1', 'Q5_3') == 0) {.
        Buffer.AppendLine(
            QStringLiteral("if (VlmSelectedCount(") + ids.join(QStringLiteral(", ")) + QStringLiteral(") == 0) {"));
        Buffer.AppendLine(QStringLiteral("  ") + jump);
        Buffer.AppendLine(QStringLiteral("  return false;"));
        Buffer.AppendLine(QStringLiteral("}"));
    });
}

// Writes one independent check per specify field, in list order, so the page jumps for the first
// missing text and the later checks run only once that one passes.
void ChoiceList::GenerateRequiredSpecifies(CoreStringBuilder& Buffer, const TextDictionary& Messages)
{
    guarded(QStringLiteral("GenerateRequiredSpecifies"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        const QString field = question->XmlHeading();
        const ChoiceCollection& choices = *Choices();
        for (int i = 1; i <= choices.Count(); ++i) {
            const ChoiceResponse& choice = *choices.Item(i);
            // Only choices with Visibility 1 are left out; a conditional choice keeps its check,
            // since it may be on show when the page is sent.
            if (!choice.HasTextField() || choice.Visibility == 1)
                continue;
            // The text is demanded only while its own choice is ticked. For the third choice of
            // "Q5" the button is 'Q5_3' and the text field "Q5Specified_3". Only an empty text
            // fails; one made of blanks passes.
            Buffer.AppendLine(QStringLiteral("if ((VlmSelectedCount(") + buttonId(field, i)
                + QStringLiteral(") != 0) && (")
                + FormFieldReference(field + QStringLiteral("Specified_") + QString::number(i))
                + QStringLiteral(".value=='')) {"));
            Buffer.AppendLine(QStringLiteral("  VlmJumpToQuestion('#") + EscapeJavaScript(field)
                + QStringLiteral("', '") + message(Messages, QStringLiteral("ReqSpecify"), *question)
                + QStringLiteral("');"));
            Buffer.AppendLine(QStringLiteral("  return false;"));
            Buffer.AppendLine(QStringLiteral("}"));
        }
    });
}

// Each statement hides a choice when its condition is true, so the choice stays on the page while
// the condition is false.
void ChoiceList::GenerateConditionalChoiceScript(Questionnaire& questionnaire, CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateConditionalChoiceScript"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        const QString field = question->XmlHeading();
        const bool selectBox = writtenAsSelectBox(*question);
        const ChoiceCollection& choices = *Choices();
        for (int i = 1; i <= choices.Count(); ++i) {
            ChoiceResponse& choice = *choices.Item(i);
            const std::shared_ptr<ChoiceConditionList>& conditions = choice.Conditions();
            if (conditions->Count() == 0)
                continue;
            // Buttons: only a conditional choice stands in the span the statement hides. Select
            // boxes: a hidden choice has no option to remove.
            if (selectBox ? choice.Visibility == 1 : choice.Visibility != 2)
                continue;
            // An empty condition would write "if() {", a syntax error that would stop the whole
            // script block from running, so such a choice gets no statement.
            const QString condition = conditions->Item(1)->GenerateJS(questionnaire, *question);
            if (condition.isEmpty())
                continue;
            Buffer.AppendLine(QStringLiteral("if(") + condition + QStringLiteral(") {"));
            Buffer.Indent();
            // Buttons are hidden through the element around the choice, named by list position:
            // "Q5C2" for the second choice of "Q5". An option is instead named by its answer code,
            // so the removal of one option does not change how the next is found.
            if (!selectBox)
                Buffer.AppendLine(QStringLiteral("VlmGetElement(")
                    + CoreStringUtil::Enquote(EscapeJavaScript(field + u'C' + QString::number(i)))
                    + QStringLiteral(").style.display=\"none\"; }"));
            else
                Buffer.AppendLine(QStringLiteral("VlmRemoveOption(") + CoreStringUtil::Enquote(EscapeJavaScript(field))
                    + u',' + CoreStringUtil::Enquote(QString::number(choice.DbValue())) + QStringLiteral("); }"));
            // The closing brace was already written at the end of the statement above; this only
            // takes the indentation back.
            Buffer.Outdent();
        }
    });
}

// Every choice gets a row, hidden and conditional ones too, and its placeholders carry its list
// position. Whatever fills the page must number the choices the same way.
void ChoiceList::GenerateTableResults(CoreStringBuilder& Buffer, bool IncludeTotal)
{
    guarded(QStringLiteral("GenerateTableResults"), [&] {
        const QString field = parentQuestion()->XmlHeading();
        Buffer.AppendLine(QStringLiteral("<div class=\"response-set\">"));
        Buffer.Indent();
        Buffer.AppendLine(QStringLiteral("<table>"));
        Buffer.Append(QStringLiteral("<tr align=\"center\">"));
        Buffer.AppendLine(QStringLiteral("<th></th><th>Count</th><th>Percentage</th></tr>"));
        const ChoiceCollection& choices = *Choices();
        for (int i = 1; i <= choices.Count(); ++i) {
            // The stem opens the placeholder and the suffix closes it: "%Q5_2" becomes "%Q5_2CNT%"
            // and "%Q5_2PCT%".
            const QString stem = u'%' + field + u'_' + QString::number(i);
            Buffer.AppendLine(i % 2 == 0 ? QStringLiteral("<tr class=\"even-row\" align=\"center\">")
                                         : QStringLiteral("<tr class=\"odd-row\" align=\"center\">"));
            Buffer.Append(QStringLiteral("<td align=\"left\">")
                + HtmlFragment::fromAuthored(choices.Item(i)->Label).html() + QStringLiteral("</td><td>") + stem
                + QStringLiteral("CNT%</td><td>") + stem + QStringLiteral("PCT%"));
            Buffer.AppendLine(QStringLiteral("</td></tr>"));
        }
        // The total's count placeholder has no position, as in "%Q5CNT%", while its percentage is
        // fixed text that is not calculated.
        if (IncludeTotal) {
            Buffer.Append(QStringLiteral("<tr class=\"total-row\" align=\"center\"><td align=\"left\">Total</td><td>%")
                + field + QStringLiteral("CNT%"));
            Buffer.AppendLine(QStringLiteral("</td><td>100.0%</td></tr>"));
        }
        Buffer.AppendLine(QStringLiteral("</table></div>"));
        Buffer.Outdent();
    });
}

// Draws each bar as a nested one-cell table with a blue background, so the chart needs neither
// pictures nor scripts.
void ChoiceList::GenerateChartResults(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateChartResults"), [&] {
        const QString field = parentQuestion()->XmlHeading();
        Buffer.AppendLine(QStringLiteral("<table width=\"90%\">"));
        const ChoiceCollection& choices = *Choices();
        for (int i = 1; i <= choices.Count(); ++i) {
            // The same placeholder is used twice in the row, as the width of the bar and as the
            // printed figure, so both follow from one filled-in value. In the width a blank and a
            // percent sign come after it: "%Q5_2PCT% %".
            const QString pct = u'%' + field + u'_' + QString::number(i) + QStringLiteral("PCT%");
            Buffer.Append(QStringLiteral("<tr><td class=\"choice-text\" align=\"right\" width=\"25%\">")
                + HtmlFragment::fromAuthored(choices.Item(i)->Label).html()
                + QStringLiteral("</td><td width=\"50%\"><table width=")
                + CoreStringUtil::Enquote(pct + QStringLiteral(" %"))
                + QStringLiteral("><tr><td bgcolor=\"blue\">&nbsp</td></tr></table></td>")
                + QStringLiteral("<td class=\"choice-text\" width=\"50%\">") + pct);
            Buffer.AppendLine(QStringLiteral("</td></tr>"));
        }
        Buffer.AppendLine(QStringLiteral("</table>"));
    });
}
