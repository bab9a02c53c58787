// Page scripts of skip-logic rules: the statement a rule adds to VlmNextPage() and the script
// term of one criterion, which triggers and choice conditions use too.
//
// A term refers to the form's fields by their response field names: on the page where the
// question stands they are its input controls, on later pages hidden fields of the same names.
// Every text from the questionnaire that lands in a script string is escaped for it, and a term
// that cannot be written becomes (false), so one bad criterion never leaves the page's script
// unable to run.
#include "model/Branch.h"
#include "model/BranchCriteria.h"

#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/FormFieldReference.h"
#include "model/IMatrixQuestion.h"
#include "model/IPage.h"
#include "model/IQuestion.h"
#include "model/ITableElement.h"
#include "model/QuestionProperties.h"
#include "model/QuestionRegistry.h"
#include "model/QuestionX.h"
#include "model/Questionnaire.h"
#include "textlib/String_Escape.h"

#include <algorithm>

// Throws instead of returning null, so a criterion on such a field fails in singleSource and its
// term is written as (false).
std::shared_ptr<ChoiceCollection> IMatrixQuestion::GroupChoices(const QString&)
{
    throw AppError(438, QStringLiteral("The matrix question does not tell the choices of its column groups."));
}

namespace {

// A question without a page throws here, so the callers can compare page numbers without testing
// for null first.
int pageNumberOf(const IQuestion& question)
{
    const std::shared_ptr<IPage> page = question.Page();
    if (!page)
        throw AppError(
            91, QStringLiteral("The question ") + question.Heading() + QStringLiteral(" stands on no page."));
    return page->PageNumber();
}

// The facts come through a registered function, so the answer classes must be registered before
// any term on a choice is written.
ChoiceFacts factsOf(ChoiceResponse& choice)
{
    const AnswerParts& parts = QuestionRegistry::answerParts();
    if (!parts.choiceFacts)
        throw AppError(91, QStringLiteral("The answer classes are not registered."));
    return parts.choiceFacts(choice);
}

// The choices and appearance that a choose-one field is written with: the question's, or those
// of the matrix column group that supplies the field.
struct SingleSource {
    std::shared_ptr<ChoiceCollection> choices;
    QString appearance;
};

SingleSource singleSource(IQuestion& question, const QString& field)
{
    // In a matrix each column group brings its own choices and appearance, so the field decides
    // which group is asked. The choices may still be null here; singleTerm tests them only where
    // it needs them.
    if (auto* matrix = dynamic_cast<IMatrixQuestion*>(&question)) {
        const std::shared_ptr<ITableElement> group = matrix->GetTableElement(field);
        if (!group)
            throw AppError(91, QStringLiteral("No column group supplies the field ") + field + u'.');
        return { matrix->GroupChoices(field), group->Appearance() };
    }
    return { question.Choices(), question.Properties()->Appearance };
}

// The first choice, from position 1 on, whose answer code or position equals the value.
std::shared_ptr<ChoiceResponse> choiceFromValue(const ChoiceCollection& choices, int value, ChoiceFacts& facts)
{
    // Code and position are tested together for each choice, so the earliest match in the list
    // wins. With the codes 5, 6, 7 both the value 6 (by code) and the value 2 (by position) find
    // the second choice. The facts are overwritten for each choice examined and describe the
    // result only when a choice is returned.
    for (int i = 1; i <= choices.Count(); ++i) {
        const std::shared_ptr<ChoiceResponse> choice = choices.Item(i);
        facts = factsOf(*choice);
        if (facts.DbValue == value || i == value)
            return choice;
    }
    return nullptr;
}

bool isPiped(const QString& value)
{
    return BranchCriteria::IsPipedValue(value);
}

// Every percent sign is removed, so "%Q3%" becomes parseFloat() around the value of the field Q3,
// read when the page's script runs.
QString pipedReference(const QString& value)
{
    QString field = value;
    field.remove(u'%');
    return QStringLiteral("parseFloat(") + FormFieldReference(field) + QStringLiteral(".value)");
}

// A value compared as a number: the number the program reads in it, which must be one.
double numberOf(const QString& value)
{
    const std::optional<double> number = BranchCriteria::NumberValue(value);
    if (!number)
        throw AppError(13, QStringLiteral("The value ") + value + QStringLiteral(" is no number."));
    return *number;
}

// The same number as the page's script writes it: the form the program reads ("1,000", "&H10")
// is no number to JavaScript, which would read "1,000" as 0 and stop at "&H10".
QString numericLiteral(const QString& value)
{
    return BranchCriteria::ScriptNumber(numberOf(value));
}

QString operatorText(int32_t code)
{
    // The comparison codes are taken as one unbroken range from Equals to GreaterOrEqual. A code
    // outside it, as a damaged file may hold, throws before it reaches the operator lookup.
    if (code < BranchCriteria::Equals || code > BranchCriteria::GreaterOrEqual)
        throw AppError(5, QStringLiteral("Unknown comparison code ") + QString::number(code) + u'.');
    return BranchCriteria::Operator(code);
}

// The field Q5 and the index 2 give 'Q5_2', with the single quotes as part of the result.
QString quotedId(const QString& field, int index)
{
    return u'\'' + EscapeJavaScript(field + u'_' + QString::number(index)) + u'\'';
}

// Tests radio buttons by their ids instead of a field value. Equality and inequality name the one
// button of the value; the ordering comparisons are worked out here, while the script is written,
// into the list of buttons that satisfy them.
QString radioTerm(const BranchCriteria& c, const SingleSource& source)
{
    const ChoiceCollection& choices = *source.choices;
    if (c.Expression == BranchCriteria::Equals || c.Expression == BranchCriteria::NotEqual) {
        const int16_t v = Rt::toInt16(numberOf(c.value));
        ChoiceFacts facts;
        if (!choiceFromValue(choices, v, facts))
            throw AppError(5,
                QStringLiteral("No choice of ") + c.Heading + QStringLiteral(" carries the value ") + c.value + u'.');
        const bool equals = c.Expression == BranchCriteria::Equals;
        // A choice with this visibility is treated as one that cannot be checked, so the answer is
        // settled now: equality is constantly false and inequality constantly true.
        if (facts.Visibility == 1)
            return equals ? QStringLiteral("(false)") : QStringLiteral("(true)");
        return u'(' + QString(equals ? QString() : QStringLiteral("!")) + QStringLiteral("VlmAnyButtonSelected(")
            + quotedId(c.Heading, facts.Index) + QStringLiteral("))");
    }
    const double value = numberOf(c.value);
    // The range starts as all places, and a comparison moves one end of it. With five choices,
    // "greater than 3" moves the start to 4 and leaves the places 4 and 5; "less than 1" moves the
    // end to 0, and the loop below does not run.
    int from = 1;
    int to = choices.Count();
    // A bound beyond the choices selects all or none of them, however far beyond it lies.
    const auto bound = [&](double v) { return Rt::toInt16(std::clamp(v, 0.0, double(choices.Count()) + 1)); };
    switch (c.Expression) {
    case BranchCriteria::LessThan:
        to = bound(value - 1);
        break;
    case BranchCriteria::LessOrEqual:
        to = bound(value);
        break;
    case BranchCriteria::GreaterThan:
        from = bound(value + 1);
        break;
    case BranchCriteria::GreaterOrEqual:
        from = bound(value);
        break;
    // singleTerm has already passed the code through operatorText, so only a code within that
    // range but without a case here could arrive.
    default:
        Debug_IllegalCase(c.Expression, QStringLiteral("GenerateJS"));
        throw AppError(5, QStringLiteral("Unknown comparison code ") + QString::number(c.Expression) + u'.');
    }
    // Each button is named once, by its own place in the list, even where values and places
    // differ.
    QStringList ids;
    QList<int> seen;
    for (int v2 = std::max(from, 1); v2 <= to; ++v2) {
        ChoiceFacts facts;
        // Codes of 0 or less are left out because the other forms of a choose-one term also demand
        // a value above 0: such an answer satisfies no ordering comparison.
        if (!choiceFromValue(choices, v2, facts) || facts.Visibility == 1 || facts.DbValue <= 0)
            continue;
        if (seen.contains(facts.Index))
            continue;
        // A choice can be found twice, once by its code and once by its place, so its index is
        // remembered.
        seen.append(facts.Index);
        ids.append(quotedId(c.Heading, facts.Index));
    }
    return QStringLiteral("(VlmAnyButtonSelected(") + ids.join(QStringLiteral(", ")) + QStringLiteral("))");
}

// Picks the script form by where the answer can be read: a field's value on later pages and in
// on-command surveys, the selected option of a list on the question's own page, or the checked
// radio buttons there. The operator and the value are worked out first, so a bad code or a value
// that is no number fails in every form.
QString singleTerm(const BranchCriteria& c, Questionnaire& questionnaire, IQuestion& question, int InsertPage)
{
    const QString field = FormFieldReference(c.Heading);
    const QString op = operatorText(c.Expression);
    const bool piped = isPiped(c.value);
    // An answer piped in from another field compares with that field's value.
    const QString v = piped ? FormFieldReference(QString(c.value).remove(u'%')) + QStringLiteral(".value")
                            : numericLiteral(c.value);
    if (pageNumberOf(question) != InsertPage || questionnaire.IsOnCommandSurvey()) {
        // The second half keeps an unanswered question from satisfying the comparison: JavaScript
        // reads an empty value as 0, which would pass "less than 3".
        return QStringLiteral("((") + field + QStringLiteral(".value") + op + v + QStringLiteral(") && (") + field
            + QStringLiteral(".value>0))");
    }
    const SingleSource source = singleSource(question, c.Heading);
    // Every appearance other than "radio" is written as a drop-down list, whose answer is the
    // value of the option at selectedIndex.
    if (source.appearance != QLatin1String("radio")) {
        const QString selected = field + QStringLiteral(".options[") + field + QStringLiteral(".selectedIndex].value");
        return QStringLiteral("((") + selected + op + v + QStringLiteral(") && (") + selected + QStringLiteral(">0))");
    }
    // This must come before radioTerm, which needs the number while the script is written; a piped
    // answer is known only when the page runs.
    if (piped) {
        // Radio buttons of the page compared with another answer: the checked button's value.
        return QStringLiteral("((") + field + QStringLiteral(".value") + op + v + QStringLiteral(") && (") + field
            + QStringLiteral(".value>0))");
    }
    // Only the radio form looks into the choices, so a missing list is an error here and not for
    // the forms above.
    if (!source.choices)
        throw AppError(91, QStringLiteral("The field ") + c.Heading + QStringLiteral(" has no choices."));
    return radioTerm(c, source);
}

QString multipleTerm(const BranchCriteria& c, IQuestion& question, int InsertPage)
{
    // The value "1" asks for a checked box and any other value for an unchecked one; the
    // criterion's comparison code plays no part.
    const bool selected = c.value == QLatin1String("1");
    const QString field = FormFieldReference(c.Heading);
    // On another page the box is a hidden field, so its value is compared with the text "1"
    // instead of asking for its checked state.
    if (pageNumberOf(question) != InsertPage)
        return u'(' + field + QStringLiteral(".value") + (selected ? QStringLiteral("==") : QStringLiteral("!="))
            + QStringLiteral("\"1\")");
    if (!dynamic_cast<IMatrixQuestion*>(&question)) {
        // The box number taken from the heading must lie within the choices before Item is called
        // with it. Matrix fields skip this block, as their headings are not looked up in a choice
        // list of the question.
        const int box = Question_SubIndex(c.Heading);
        const std::shared_ptr<ChoiceCollection> choices = question.Choices();
        if (box < 1 || box > choices->Count())
            throw AppError(
                9, QStringLiteral("The box ") + c.Heading + QStringLiteral(" is not a choice of its question."));
        // As in radioTerm, a box that cannot be checked gives a constant, so the script never
        // refers to it.
        if (factsOf(*choices->Item(box)).Visibility == 1)
            return selected ? QStringLiteral("(false)") : QStringLiteral("(true)");
    }
    return u'(' + QString(selected ? QString() : QStringLiteral("!")) + field + QStringLiteral(".checked)");
}

// An empty or unreadable answer makes parseFloat give NaN, for which every JavaScript comparison
// is false except "!=", which is true.
QString numberTerm(const BranchCriteria& c)
{
    const QString value = isPiped(c.value) ? pipedReference(c.value) : numericLiteral(c.value);
    return QStringLiteral("(parseFloat(") + FormFieldReference(c.Heading) + QStringLiteral(".value)")
        + operatorText(c.Expression) + value + u')';
}

// Both sides are strings in the script, so the ordering operators compare character by character:
// "10" is less than "9". The value is escaped before the quotes are put round it, so the enclosing
// quotes stay as they are.
QString textTerm(const BranchCriteria& c)
{
    return u'(' + FormFieldReference(c.Heading) + QStringLiteral(".value") + operatorText(c.Expression)
        + CoreStringUtil::Enquote(EscapeJavaScript(c.value)) + u')';
}

QString termOf(const BranchCriteria& c, Questionnaire& questionnaire, int InsertPage)
{
    const QString type = questionnaire.GetXmlTypeFromHeading(c.Heading);
    if (type == QLatin1String("int") || type == QLatin1String("float"))
        return numberTerm(c);
    // Any type not named here is compared as text. Number and text terms need only the field name,
    // so the question is looked up for choice fields alone.
    if (type != QLatin1String("single") && type != QLatin1String("multiple"))
        return textTerm(c);
    const std::shared_ptr<IQuestion> question = questionnaire.GetQuestion(c.Heading);
    if (!question)
        throw AppError(91, QStringLiteral("No question supplies the field ") + c.Heading + u'.');
    if (type == QLatin1String("single"))
        return singleTerm(c, questionnaire, *question, InsertPage);
    return multipleTerm(c, *question, InsertPage);
}

} // namespace

void BranchCriteria::GenerateJS(Questionnaire& questionnaire, int InsertPage, CoreStringBuilder& builder) const
{
    // A negative count is written as no parenthesis.
    builder.Append(QString(std::max<int>(LeftParen, 0), u'('));
    // Only the term is built under the guard, and it is appended when finished. A failure
    // therefore replaces the term alone, and the parentheses and the connector around (false)
    // still fit the rest of the condition.
    builder.Append(guarded(QStringLiteral("GenerateJS"), QStringLiteral("(false)"),
        [&] { return termOf(*this, questionnaire, InsertPage); }));
    builder.Append(QString(std::max<int>(RightParen, 0), u')'));
    switch (Rule) {
    case RuleAnd:
        builder.Append(QStringLiteral(" && "));
        break;
    case RuleOr:
        builder.Append(QStringLiteral(" || "));
        break;
    case RuleEnd:
    case RuleGoTo:
        break;
    default:
        Debug_IllegalCase(Rule, QStringLiteral("GenerateJS"));
    }
}

// Works in two passes: the first checks and repairs copies of all criteria, the second writes
// them. A throw in the first pass thus happens before any text exists, and the caller's guard has
// to take it. An empty list gives the empty text, which a caller must not put into an if.
QString BranchCriteria::ConditionJS(
    const KeyedList<BranchCriteria>& criteria, Questionnaire& questionnaire, int InsertPage, const QString& procedure)
{
    const int count = criteria.Count();
    // The criteria as they are written: copies with the parentheses and connectors that keep the
    // expression whole. The dialogs never save such conditions; files edited by hand or cut by
    // other programs may hold them.
    QList<BranchCriteria> written;
    // Counts the groups open after each criterion; it never falls below 0, because closings are
    // limited to it.
    int open = 0;
    int strayClosing = 0;
    for (int i = 1; i <= count; ++i) {
        BranchCriteria c = *criteria.Item(i);
        const bool last = i == count;
        const bool joins = c.Rule == RuleAnd || c.Rule == RuleOr;
        // Without a connector two terms would follow each other with no operator between them, so
        // the whole condition is given up. A last criterion with a connector can be repaired by
        // dropping it, as below.
        if (!last && !joins)
            throw AppError(5,
                QStringLiteral("Criterion ") + QString::number(i) + QStringLiteral(" of ") + QString::number(count)
                    + QStringLiteral(" (") + c.Heading
                    + QStringLiteral(") ends the condition before its last criterion; it is left out."));
        if (last && joins) {
            Debug_Log(5,
                QStringLiteral("The condition's last criterion (") + c.Heading
                    + QStringLiteral(") joins no further criterion; its connector is dropped."),
                procedure);
            c.Rule = RuleEnd;
        }
        c.LeftParen = int16_t(std::max<int>(c.LeftParen, 0));
        open += c.LeftParen;
        const int closing = std::max<int>(c.RightParen, 0);
        // Closes no more groups than are open and counts the rest as stray. One opening and three
        // closings on the first criterion write one closing, add two to the strays and leave no
        // group open.
        c.RightParen = int16_t(std::min(closing, open));
        strayClosing += closing - c.RightParen;
        open -= c.RightParen;
        // Groups still open are closed after the last term. With two openings and one closing in
        // all, the last criterion gets one more. The count is not reset, as the message below
        // reports it.
        if (last)
            c.RightParen = int16_t(c.RightParen + open);
        written.append(c);
    }
    if (strayClosing > 0 || open > 0)
        Debug_Log(5,
            QStringLiteral("The condition's parentheses do not balance: ")
                + CountedText(strayClosing, u"closing one", u"closing ones")
                + QStringLiteral(" without a group left out, ") + CountedText(open, u"group", u"groups")
                + QStringLiteral(" closed at its end."),
            procedure);
    CoreStringBuilder builder;
    for (const BranchCriteria& c : written)
        c.GenerateJS(questionnaire, InsertPage, builder);
    return builder.Text();
}

// Returns 0 for the rules that GenerateJS would report as errors for a missing question or page,
// so a caller can find the rule's page without causing a report. The destination "End" needs no
// question.
int Branch::CheckPage(Questionnaire& questionnaire) const
{
    const std::shared_ptr<IQuestion> checkPoint = questionnaire.GetQuestion(CheckPoint);
    const std::shared_ptr<IPage> checkPage = checkPoint ? checkPoint->Page() : nullptr;
    if (!checkPage)
        return 0;
    if (Destination != QLatin1String("End")) {
        const std::shared_ptr<IQuestion> target = questionnaire.GetQuestion(Destination);
        if (!target || !target->Page())
            return 0;
    }
    return checkPage->PageNumber();
}

// The headings are resolved before the page is compared, so a rule with a missing check point or
// destination is reported for whichever page is being written. A rule that resolves adds nothing
// on pages other than its check point's.
void Branch::GenerateJS(Questionnaire& questionnaire, CoreStringBuilder& builder, int PageNumber) const
{
    guarded(QStringLiteral("Branch.GenerateJS"), [&] {
        const std::shared_ptr<IQuestion> checkPoint = questionnaire.GetQuestion(CheckPoint);
        if (!checkPoint)
            throw AppError(91, QStringLiteral("The check point ") + CheckPoint + QStringLiteral(" names no question."));
        const int checkPage = pageNumberOf(*checkPoint);
        const bool toEnd = Destination == QLatin1String("End");
        QString destinationPage;
        if (!toEnd) {
            const std::shared_ptr<IQuestion> target = questionnaire.GetQuestion(Destination);
            if (!target)
                throw AppError(
                    91, QStringLiteral("The destination ") + Destination + QStringLiteral(" names no question."));
            const std::shared_ptr<IPage> page = target->Page();
            if (!page)
                throw AppError(
                    91, QStringLiteral("The destination ") + Destination + QStringLiteral(" stands on no page."));
            destinationPage = page->PageNameFull();
        }
        if (PageNumber != checkPage)
            return;
        const int count = mCriteria.Count();
        if (count == 0)
            throw AppError(
                5, QStringLiteral("The rule at ") + CheckPoint + QStringLiteral(" has no criteria; it is left out."));
        // The condition is complete before the builder is touched, so a failure in it leaves no
        // half-written statement in the page's script.
        const QString condition
            = BranchCriteria::ConditionJS(mCriteria, questionnaire, checkPage, QStringLiteral("Branch.GenerateJS"));
        builder.Indent();
        builder.Indent();
        builder.AppendLine(QStringLiteral("// Advanced Branching Instruction"));
        // A single term brings its own parentheses, as in if(false). Several joined terms need an
        // outer pair: if((a) && (b)).
        builder.Append(count > 1 ? QStringLiteral("if(") : QStringLiteral("if"));
        builder.Append(condition);
        builder.AppendLine(count > 1 ? QStringLiteral(")") : QString());
        builder.Indent();
        if (!toEnd) {
            builder.Append(QStringLiteral("{document.VlmSurvey.VlmNextPage.value=")
                + CoreStringUtil::Enquote(EscapeJavaScript(destinationPage)) + u';');
            // The return leaves VlmNextPage() at the first rule that holds, so the order of the
            // rules decides between several that would.
            builder.AppendLine(QStringLiteral(" return;}"));
        } else {
            const bool onCommand = questionnaire.IsOnCommandSurvey();
            builder.Append(QStringLiteral("{"));
            // A form control with an empty name is not sent with the form, so the submission
            // carries no "next". On-command surveys set the save field instead.
            if (!onCommand)
                builder.Append(QStringLiteral("document.VlmSurvey.next.name='';"));
            builder.Append(QStringLiteral("document.VlmSurvey.VlmNextPage.value='';"));
            if (onCommand)
                builder.Append(QStringLiteral("document.VlmSurvey.save.value='Save';"));
            builder.AppendLine(QStringLiteral("return;}"));
        }
        builder.AppendLine();
        // Undoes the two indents before the statement and the one before its body, so the next
        // rule starts at the same level.
        builder.Outdent();
        builder.Outdent();
        builder.Outdent();
    });
}
