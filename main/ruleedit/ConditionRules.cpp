#include "ruleedit/ConditionRules.h"

#include "answers/ChoiceResponse.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "model/BranchCriteria.h"
#include "model/ChoiceCondition.h"
#include "model/IQuestion.h"
#include "ruleedit/RuleGrid.h"

ConditionRules::ConditionRules(std::shared_ptr<const ConditionTarget> target)
    : mTarget(std::move(target))
{
    caption = QStringLiteral("Choice Conditions");
    // clang-format off
    columns = {
        { QStringLiteral("("), 435 },
        { QStringLiteral("Question"), 1830 },
        { QStringLiteral("Expression"), 1815 },
        { QStringLiteral("Choice"), 2595 },
        { QStringLiteral(")"), 435 },
        { QStringLiteral("Rule"), 1500 },
    };
    // clang-format on
    ruleList = QStringLiteral("#0;HIDE CHOICE|#1;AND|#2;OR");
    closingRules = { 0 };
    lastRuleMessage = QStringLiteral("Last Rule must be a Hide Choice");
    // The page compares the answer with a number written into its script: a piped answer is not
    // taken here.
    pipedNumericValues = false;
    numericValueMessage = QStringLiteral("Choice Must be a numeric value");
    oneStatement = true;
    oneStatementMessage = QStringLiteral(
        "Only one conditional statement allowed. You can combine multiple expressions using AND or OR");
    clearedByNewField = {};
    names = { QStringLiteral("ChoiceConditionsDialogConditionsBar_ToolClick"), QStringLiteral("OpenConditions"),
        QStringLiteral("SaveConditions"), QStringLiteral("ValidateConditions"),
        QStringLiteral("ConditionList_BeforeEdit"), QStringLiteral("ConditionList_AfterEdit"),
        QStringLiteral("ShadeConditionList") };
}

RuleFamily::Offer ConditionRules::offers(IQuestion& question) const
{
    // Without a question nothing comes before it.
    if (!mTarget || !mTarget->question)
        return Offer::Stop;
    return question.Heading() == mTarget->question->Heading() ? Offer::Stop : Offer::Yes;
}

void ConditionRules::load(RuleGrid& grid) const
{
    if (!mTarget || !mTarget->choice)
        return;
    for (const auto& condition : *mTarget->choice->Conditions()) {
        for (const auto& c : condition.item->Criteria()) {
            // A criterion that fails is reported and the rest still load, so that OK cannot drop
            // a statement the user never saw.
            guarded(names.open, [&] { grid.appendCriterion(*c.item); });
        }
    }
}

void ConditionRules::save(RuleGrid&, const QList<RuleStatement>& statements) const
{
    if (!mTarget || !mTarget->choice)
        throw AppError(91, QStringLiteral("No choice to save the conditions of"));
    // The choice's own list is emptied and refilled: the choice of an older parse shares it.
    const std::shared_ptr<ChoiceConditionList>& conditions = mTarget->choice->Conditions();
    conditions->Clear();
    for (const RuleStatement& statement : statements) {
        auto condition = std::make_shared<ChoiceCondition>();
        for (const std::shared_ptr<BranchCriteria>& c : statement.criteria)
            condition->Criteria().Add(c);
        conditions->Add(condition);
    }
}

std::shared_ptr<ChoiceResponse> ConditionRules::ChoiceOf(IQuestion& question, int position)
{
    const std::shared_ptr<ChoiceCollection> choices = question.Choices();
    if (!choices)
        throw AppError(91, QStringLiteral("The question has no choices"));
    return choices->Item(position);
}
