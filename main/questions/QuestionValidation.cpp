// The checks the single questions add to the page's validation function. See QuestionWeb.h for
// the conventions every check follows.
#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/xml/TextDictionary.h"
#include "model/FormFieldReference.h"
#include "model/QuestionProperties.h"
#include "model/QuestionX.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "questions/QuestionWeb.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Numbers.h"
#include "textlib/String_Pieces.h"

using namespace QuestionScripts;

namespace {

// Writes the script by which a page checks the answers to its single questions. Each generator
// reads the question's properties and appends if statements to the shared buffer, in the order in
// which the page will run them. A check that finds a fault jumps to the question and returns
// false, so later checks run only when the earlier ones passed. Choice questions leave the
// required answer and the specify fields to their choice list; fill-ins let each field write its
// own check and add one on the total. The UsesValidation methods answer from the properties alone
// and write nothing.
struct CountRule {
    // The blank at the end belongs to the prefix: the text cut off for the number starts with it.
    const char* prefix;
    // Key of the message template, in which "%1" stands for the count.
    const char* key;
    // The comparison that is true when the answer is at fault, so "at least" is tested with "<".
    const char* op;
};

// The count rules of a choose-many question, tried in this order; the first match wins.
// clang-format off
const CountRule countRules[] = {
    { "Choose At Least ", "ChkMin", "<"  },
    { "Choose At Most ",  "ChkMax", ">"  },
    { "Choose Exactly ",  "ChkExc", "!=" },
};
// clang-format on

} // namespace

void QChooseOne::GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages)
{
    guarded(QStringLiteral("GenerateValidationScript"), [&] {
        if (Properties()->Required())
            ChoiceList()->GenerateRequiredAnswer(Buffer, Messages);
        // The specify check depends on the radio appearance as well as on the property, and
        // follows the required answer, so a missing choice is reported before a missing specify
        // text.
        if (Properties()->Appearance == QLatin1String("radio") && Properties()->RequireSpecifies
            && ChoiceList()->ContainsSpecifies())
            ChoiceList()->GenerateRequiredSpecifies(Buffer, Messages);
    });
}

bool ChoiceQuestion::UsesValidation()
{
    // Required plays no part here: a question that only requires an answer gives false.
    return Properties()->RequireSpecifies && ChoiceList()->ContainsSpecifies();
}

void QChooseMany::GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages)
{
    guarded(QStringLiteral("GenerateValidationScript"), [&] {
        if (Properties()->Required())
            ChoiceList()->GenerateRequiredAnswer(Buffer, Messages);
        // Trimmed so that blanks before the wording do not keep a prefix from matching. A text
        // that matches no prefix writes no count check.
        const QString validation = Properties()->Validation.trimmed();
        if (!validation.isEmpty()) {
            for (const CountRule& rule : countRules) {
                const QString prefix = QString::fromLatin1(rule.prefix);
                if (!String_LeftMatch(validation, prefix))
                    continue;
                // The count follows the prefix; a count that is no number counts as 0.
                int16_t count = 0;
                QString problem;
                // The cut starts one character before the prefix ends: "Choose At Least 2" has a
                // prefix of 16 characters, so the text from position 15, " 2", is converted. A
                // failure is reported through problem.
                String_ConvertToNumber(validation.mid(prefix.size() - 1).toLower(), count, problem);
                if (!problem.isEmpty())
                    count = 0;
                // The heading is already in the message at this point, while "%1" is left for
                // GenerateMinMaxCheck to fill.
                GenerateMinMaxCheck(Buffer, messageTemplate(Messages, QString::fromLatin1(rule.key), Heading()),
                    QString::fromLatin1(rule.op), count);
                break;
            }
        }
        if (Properties()->RequireSpecifies && ChoiceList()->ContainsSpecifies())
            ChoiceList()->GenerateRequiredSpecifies(Buffer, Messages);
    });
}

// Builds a check on the number of selected choices. With heading Q5, two visible choices, operator
// "<" and count 2 the line reads if(VlmSelectedCount('Q5_1', 'Q5_2')<2) {.
void QChooseMany::GenerateMinMaxCheck(
    CoreStringBuilder& Buffer, const QString& Message, const QString& Operator, int16_t Count)
{
    guarded(QStringLiteral("GenerateMinMaxCheck"), [&] {
        QStringList ids;
        const std::shared_ptr<ChoiceCollection> choices = Choices();
        for (int i = 1; i <= choices->Count(); ++i) {
            const ChoiceResponse& choice = *choices->Item(i);
            // Hidden choices are left out of the count. The others keep their own Index, so with
            // the second of three hidden the list is 'Q5_1', 'Q5_3'.
            if (choice.Visibility != 1)
                ids.append(XmlHeading() + u'_' + QString::number(choice.Index));
        }
        const QString count = QString::number(Count);
        // Works on a copy, as Message is const. The same count text goes into the message and the
        // condition, so the two cannot disagree.
        QString message = Message;
        message.replace(QStringLiteral("%1"), count);
        writeFlatCheck(Buffer,
            QStringLiteral("if(VlmSelectedCount(") + quotedList(ids) + u')' + Operator + count + QStringLiteral(") {"),
            XmlHeading(), message);
    });
}

bool QChooseMany::UsesValidation()
{
    // A non-empty Validation is enough, whether or not it matches a count rule, so true does not
    // promise that a count check is written.
    return !Properties()->Validation.isEmpty() || ChoiceQuestion::UsesValidation();
}

void QEssay::GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages)
{
    guarded(QStringLiteral("GenerateValidationScript"), [&] {
        if (!Properties()->Required())
            return;
        // The comparison is with the empty text exactly, so an answer of one blank counts as
        // given.
        writeIndentedCheck(Buffer,
            QStringLiteral("if(") + FormFieldReference(XmlHeading()) + QStringLiteral(".value == '') {"), XmlHeading(),
            messageTemplate(Messages, QStringLiteral("ReqAns"), Heading()));
    });
}

// Lets each field write its own check first, then, for an allocation, adds one block on all the
// fields together. With a total of 100 and fields of 60 and 30, the page finds 90, shows the
// message and returns false.
void QFillIn::GenerateValidationScript(CoreStringBuilder& Buffer, const TextDictionary& Messages)
{
    guarded(QStringLiteral("GenerateValidationScript"), [&] {
        CoreCollection& topics = *Topics();
        QStringList names;
        for (int n = 1; n <= topics.Count(); ++n) {
            // An allocation's fields leave their required check to the allocation block.
            if (const auto field = topics.Item(n).value<std::shared_ptr<TextResponse>>())
                field->GenerateValidationScript(Buffer, Messages, int16_t(n));
            // The name is added even when the topic holds no field, so the numbering in the list
            // follows the topics' positions.
            names.append(IndexedFieldName(XmlHeading(), n));
        }
        if (Properties()->Validation != QLatin1String("allocation"))
            return;
        const QString list = quotedList(names);
        const QString required = messageTemplate(Messages, QStringLiteral("ReqAns"), Heading());
        QString total;
        // The total comes back as plain number text, " 99.50 " as "99.5", because it is written
        // into the script without quotes.
        if (!readTotal(Properties()->ForcedTotal, total)) {
            // A total that is no number would make the page's whole validation function invalid
            // script; only the required answer is still checked.
            Debug_Log(13,
                QStringLiteral("The total \"%1\" of question %2 is not a number; the total is not checked.")
                    .arg(Properties()->ForcedTotal, Heading()),
                QStringLiteral("GenerateValidationScript"));
            if (Properties()->Required())
                writeIndentedCheck(Buffer, QStringLiteral("if (!VlmAnyAnswered(") + list + QStringLiteral(")) {"),
                    XmlHeading(), required);
            return;
        }
        // The outer if separates an untouched question from a partly filled one: the sum is
        // compared only once something has been answered.
        Buffer.AppendLine(QStringLiteral("if (VlmAnyAnswered(") + list + QStringLiteral(")) {"));
        Buffer.Indent();
        Buffer.AppendLine(QStringLiteral("var Total=VlmFieldTotal(") + list + QStringLiteral(");"));
        Buffer.AppendLine(QStringLiteral("if (Total == ") + total + QStringLiteral(") {"));
        Buffer.Indent();
        // This branch has no return, so when the total is right the page goes on to the checks
        // that follow.
        Buffer.AppendLine(QStringLiteral("VlmZeroNotAnswered(") + list + QStringLiteral(");"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("} else {"));
        Buffer.Indent();
        QString sum = messageTemplate(Messages, QStringLiteral("ReqSum"), Heading());
        // "%1" is known now and filled here. "%2", the sum the user reached, is known only in the
        // browser, so the script itself replaces it, and only its first occurrence.
        sum.replace(QStringLiteral("%1"), total);
        // The message goes into a variable because the jump below has to run replace on it;
        // jumpStatement writes a fixed text and would not do here.
        Buffer.AppendLine(QStringLiteral("var message = '") + EscapeJavaScript(sum) + QStringLiteral("';"));
        Buffer.AppendLine(QStringLiteral("VlmJumpToQuestion('#") + EscapeJavaScript(XmlHeading())
            + QStringLiteral("', message.replace(/%2/, Total));"));
        Buffer.AppendLine(QStringLiteral("return false;"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("}"));
        Buffer.Outdent();
        // Append, not AppendLine: the line stays open so that " else {" can follow the brace. When
        // no answer is required, the empty AppendLine below ends it instead.
        Buffer.Append(QStringLiteral("}"));
        if (!Properties()->Required()) {
            Buffer.AppendLine(QString());
            return;
        }
        // Reached when no field is answered, which is a fault only for a required question.
        Buffer.AppendLine(QStringLiteral(" else {"));
        Buffer.Indent();
        Buffer.AppendLine(jumpStatement(XmlHeading(), required));
        Buffer.AppendLine(QStringLiteral("return false;"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("}"));
    });
}

bool QFillIn::UsesValidation()
{
    // Answered before the fields are looked at: an allocation counts as validated whatever its
    // fields say.
    if (Properties()->Validation == QLatin1String("allocation"))
        return true;
    CoreCollection& topics = *Topics();
    // One field with a check is enough. Topics that hold no field are passed over.
    for (int n = 1; n <= topics.Count(); ++n)
        if (const auto field = topics.Item(n).value<std::shared_ptr<TextResponse>>(); field && field->UsesValidation())
            return true;
    return false;
}
