// The verification passes that run after every parse of the designer's text: the rules,
// triggers, choice conditions, destinations and loop settings carried over from the previous
// parse are checked against the questions as they now are, and whatever no longer fits is
// dropped silently (a rule whole). Lists are walked from their end, so removing an item keeps
// the positions of those not yet visited. Each pass looks its names up through one index of the
// questions (QuestionLookupScope): it removes rules, never questions.
#include "model/Questionnaire.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/Branch.h"
#include "model/BranchCriteria.h"
#include "model/ChoiceCondition.h"
#include "model/IFillInQuestion.h"
#include "model/IMatrixQuestion.h"
#include "model/QuestionFinder.h"
#include "model/QuestionProperties.h"
#include "model/QuestionRegistry.h"
#include "model/QuestionX.h"
#include "model/Trigger.h"

#include <QHash>
#include <optional>

namespace {

enum class RulePass { Branching, Triggers, ChoiceConditions };

const QLatin1String kEnd("End");

QString passName(RulePass pass)
{
    switch (pass) {
    case RulePass::Branching:
        return QStringLiteral("VerifyBranching");
    case RulePass::Triggers:
        return QStringLiteral("VerifyTriggers");
    case RulePass::ChoiceConditions:
        break;
    }
    return QStringLiteral("VerifyChoiceConditions");
}

const AnswerParts& choiceParts()
{
    const AnswerParts& parts = QuestionRegistry::answerParts();
    if (!parts.choiceDestination || !parts.setChoiceDestination || !parts.choiceConditions || !parts.isNumericField)
        throw AppError(91, QStringLiteral("The answer classes are not registered."));
    return parts;
}

bool isChoiceQuestion(const IQuestion& question)
{
    const QString type = question.XMLType();
    return type == QLatin1String("single") || type == QLatin1String("multiple");
}

IMatrixQuestion& matrixOf(IQuestion& question)
{
    auto* matrix = dynamic_cast<IMatrixQuestion*>(&question);
    if (!matrix)
        throw AppError(13, QStringLiteral("The matrix question has no column groups."));
    return *matrix;
}

bool operatorIsEquality(int32_t op)
{
    return op == BranchCriteria::Equals || op == BranchCriteria::NotEqual;
}

// Whether the criterion no longer fits the questions: the first step that applies decides.
bool criterionFails(Questionnaire& questionnaire, const BranchCriteria& c, RulePass pass)
{
    const std::shared_ptr<IQuestion> question = questionnaire.GetQuestion(c.Heading);
    if (!question)
        return true;
    const QString questionType = question->XMLType();
    const bool isMatrix = questionType == QLatin1String("matrix");
    if (isMatrix) {
        // Rows that the page fills at run time cannot be checked; skip logic only minds a
        // dynamic topic list, triggers and conditions also a random row order.
        const bool dynamic
            = pass == RulePass::Branching ? matrixOf(*question).IsDynamicTopicList() : question->IsDynamicQuestion();
        if (dynamic)
            return true;
    }
    const bool isFillIn = questionType == QLatin1String("text");
    const int subIndex = Question_SubIndex(c.Heading);
    if (isFillIn) {
        const std::shared_ptr<CoreCollection> fields = question->Topics();
        if (subIndex < 1 || subIndex > fields->Count())
            return true;
        const bool numeric = choiceParts().isNumericField(fields->Item(subIndex));
        const bool fails = numeric
            ? (c.Expression < BranchCriteria::Equals || c.Expression > BranchCriteria::GreaterOrEqual)
            : !operatorIsEquality(c.Expression);
        if (fails || pass != RulePass::Branching)
            return fails;
    }
    const QString type = questionnaire.GetXmlTypeFromHeading(c.Heading);
    if (type == QLatin1String("multiple")) {
        if (c.Expression != BranchCriteria::Equals)
            return true;
        if (isMatrix) {
            const int choices = matrixOf(*question).GroupChoiceCount(c.Heading);
            if (choices <= 0)
                throw AppError(
                    11, QLatin1String("The column group of ") + c.Heading + QLatin1String(" has no choices."));
            const int remainder = subIndex % choices;
            const int position = remainder == 0 ? choices : remainder;
            return subIndex == 0 || position > choices;
        }
        return subIndex == 0 || subIndex > question->Choices()->Count();
    }
    if (type == QLatin1String("text") || type == QLatin1String("textarea"))
        return !operatorIsEquality(c.Expression);
    if (type == QLatin1String("single")) {
        const int choices = isMatrix ? matrixOf(*question).GroupChoiceCount(c.Heading) : question->Choices()->Count();
        // A piped answer ("%Q3%") counts as 0. A value that is no number is kept: the check
        // before the pages are made names it to the user (VerifyRuleValues).
        const std::optional<double> number = BranchCriteria::NumberValue(c.value);
        return number && *number > choices;
    }
    if (type.isEmpty())
        return true;
    if (!isFillIn)
        Debug_IllegalCase(type, passName(pass));
    return false;
}

bool anyCriterionFails(Questionnaire& questionnaire, const KeyedList<BranchCriteria>& criteria, RulePass pass)
{
    for (const auto& entry : criteria)
        if (criterionFails(questionnaire, *entry.item, pass))
            return true;
    return false;
}

} // namespace

void Questionnaire::VerifyDestinations()
{
    guarded(QStringLiteral("VerifyDestinations"), [&] {
        const QuestionLookupScope lookups(*this);
        // A destination that names a hidden question is cleared too: the respondent would
        // never reach it.
        const auto fits = [&](const QString& destination) {
            return destination.isEmpty() || destination == kEnd || IsValidDestination(destination);
        };
        for (const auto& entry : *Questions()) {
            IQuestion& question = *entry.item;
            if (const std::shared_ptr<QuestionProperties> properties = question.Properties())
                if (!fits(properties->Destination))
                    properties->Destination.clear();
            if (!isChoiceQuestion(question))
                continue;
            const AnswerParts& parts = choiceParts();
            for (const auto& choice : *question.Choices())
                if (!fits(parts.choiceDestination(*choice.item)))
                    parts.setChoiceDestination(*choice.item, QString());
        }
    });
}

void Questionnaire::VerifyBranching()
{
    guarded(QStringLiteral("VerifyBranching"), [&] {
        const QuestionLookupScope lookups(*this);
        const std::shared_ptr<BranchList>& branches = Branches();
        for (int n = branches->Count(); n >= 1; --n) {
            const Branch& branch = *branches->Item(n);
            // Here a hidden question still counts as a destination.
            const bool drop = !Contains(branch.CheckPoint)
                || (branch.Destination != kEnd && !Contains(branch.Destination))
                || anyCriterionFails(*this, branch.Criteria(), RulePass::Branching);
            if (drop)
                branches->Remove(n);
        }
    });
}

void Questionnaire::VerifyTriggers()
{
    guarded(QStringLiteral("VerifyTriggers"), [&] {
        const QuestionLookupScope lookups(*this);
        const std::shared_ptr<TriggerList>& triggers = Triggers();
        for (int n = triggers->Count(); n >= 1; --n)
            if (anyCriterionFails(*this, triggers->Item(n)->Criteria(), RulePass::Triggers))
                triggers->Remove(n);
    });
}

void Questionnaire::VerifyChoiceConditions()
{
    guarded(QStringLiteral("VerifyChoiceConditions"), [&] {
        const QuestionLookupScope lookups(*this);
        for (const auto& entry : *Questions()) {
            if (!isChoiceQuestion(*entry.item))
                continue;
            const AnswerParts& parts = choiceParts();
            for (const auto& choice : *entry.item->Choices()) {
                const std::shared_ptr<KeyedList<ChoiceCondition>> conditions = parts.choiceConditions(*choice.item);
                for (int n = conditions->Count(); n >= 1; --n)
                    if (anyCriterionFails(*this, conditions->Item(n)->Criteria(), RulePass::ChoiceConditions))
                        conditions->Remove(n);
            }
        }
    });
}

QStringList Questionnaire::VerifyRuleValues()
{
    return guarded(QStringLiteral("VerifyRuleValues"), QStringList(), [&] {
        const QuestionLookupScope lookups(*this);
        QStringList problems;
        // The criteria of one rule, told with the words that name the rule to the user.
        const auto check = [&](const KeyedList<BranchCriteria>& criteria, const QString& rule) {
            for (const auto& entry : criteria) {
                const BranchCriteria& c = *entry.item;
                const QString type = GetXmlTypeFromHeading(c.Heading);
                const bool numeric
                    = type == QLatin1String("single") || type == QLatin1String("int") || type == QLatin1String("float");
                if (!numeric || BranchCriteria::IsPipedValue(c.value) || BranchCriteria::NumberValue(c.value))
                    continue;
                const std::shared_ptr<IQuestion> question = GetQuestion(c.Heading);
                const QString asked = question && question->XmlHeading() != c.Heading
                    ? QLatin1String("question ") + question->XmlHeading() + QLatin1String(" (field ") + c.Heading + u')'
                    : QLatin1String("question ") + c.Heading;
                problems << rule + QLatin1String(": the value \"") + c.value + QLatin1String("\" compared with ")
                        + asked + QLatin1String(" is not a number.");
            }
        };
        const std::shared_ptr<BranchList>& branches = Branches();
        for (int n = 1; n <= branches->Count(); ++n) {
            const Branch& branch = *branches->Item(n);
            check(branch.Criteria(),
                QLatin1String("Skip rule ") + QString::number(n) + QLatin1String(" (at question ") + branch.CheckPoint
                    + QLatin1String(", going to ") + branch.Destination + u')');
        }
        const std::shared_ptr<TriggerList>& triggers = Triggers();
        for (int n = 1; n <= triggers->Count(); ++n)
            check(triggers->Item(n)->Criteria(), QLatin1String("Survey trigger ") + QString::number(n));
        for (const auto& entry : *Questions()) {
            if (!isChoiceQuestion(*entry.item))
                continue;
            const AnswerParts& parts = choiceParts();
            const std::shared_ptr<ChoiceCollection> choices = entry.item->Choices();
            for (int i = 1; i <= choices->Count(); ++i) {
                const std::shared_ptr<KeyedList<ChoiceCondition>> conditions
                    = parts.choiceConditions(*choices->Item(i));
                for (int n = 1; n <= conditions->Count(); ++n)
                    check(conditions->Item(n)->Criteria(),
                        QLatin1String("Condition ") + QString::number(n) + QLatin1String(" of choice ")
                            + QString::number(i) + QLatin1String(" of question ") + entry.item->XmlHeading());
            }
        }
        return problems;
    });
}

void Questionnaire::VerifyLooping()
{
    guarded(QStringLiteral("VerifyLooping"), [&] {
        const QuestionLookupScope lookups(*this);
        // Every question with a loop parent follows a question with the same parent or the
        // parent itself; every loop start is named as parent; every loop exit names a question
        // or is "End". The first question where that breaks is the cut: from there on every
        // loop setting is cleared.
        const std::shared_ptr<QuestionList>& questions = Questions();
        const auto propertiesAt = [&](int n) {
            const std::shared_ptr<QuestionProperties> p = questions->Item(n)->Properties();
            if (!p)
                throw AppError(91, QStringLiteral("The question has no properties."));
            return p;
        };
        int cut = 0;
        QHash<QString, int> parentCount;
        QString previousParent;
        QString previousHeading;
        for (int i = 1; i <= questions->Count() && cut == 0; ++i) {
            const std::shared_ptr<QuestionProperties> p = propertiesAt(i);
            if (p->ACLoopStart && p->ACLoopExit != kEnd && !Contains(p->ACLoopExit)) {
                cut = i;
                break;
            }
            if (!p->ACLoopParent.isEmpty()) {
                if (!Contains(p->ACLoopParent)) {
                    cut = i;
                    break;
                }
                ++parentCount[p->ACLoopParent];
                if (i > 1 && p->ACLoopParent != previousParent && p->ACLoopParent != previousHeading) {
                    cut = i - 1;
                    break;
                }
            }
            previousParent = p->ACLoopParent;
            previousHeading = questions->Item(i)->XmlHeading();
        }
        for (int i = 1; i <= questions->Count(); ++i) {
            if (propertiesAt(i)->ACLoopStart && parentCount.value(questions->Item(i)->XmlHeading()) < 1) {
                cut = i;
                break;
            }
        }
        if (cut == 0)
            return;
        for (int i = cut; i <= questions->Count(); ++i) {
            const std::shared_ptr<QuestionProperties> p = propertiesAt(i);
            p->ACLoopStart = false;
            p->ACLoopExit.clear();
            p->ACLoopParent.clear();
        }
    });
}
