// The choice-condition member of the rule-grid family (the "Choice Conditions" dialog): the
// condition under which a survey page hides one choice of a question. A statement closes with
// HIDE CHOICE (0) and becomes one ChoiceCondition of the choice; the grid takes one statement
// only. Only the questions before the choice's own question can be tested (bar-code questions
// included), a numeric fill-in field takes a number and nothing else, and a new field empties
// the Choice text alone.
#pragma once

#include "ruleedit/RuleFamily.h"

#include <memory>

class ChoiceResponse;

// The question whose choice the grid edits and that choice. The dialog sets them when it opens;
// the family reads them whenever it loads, saves or lists fields.
struct ConditionTarget {
    std::shared_ptr<IQuestion> question;
    std::shared_ptr<ChoiceResponse> choice;
};

class ConditionRules : public RuleFamily {
public:
    explicit ConditionRules(std::shared_ptr<const ConditionTarget> target);

    // The walk of the field list ends at the target's question (compared by heading).
    Offer offers(IQuestion& question) const override;
    // Every criterion of every condition of the choice, in order; a criterion that fails is
    // reported and the others still load.
    void load(RuleGrid& grid) const override;
    // The choice's conditions emptied and refilled with one condition per closed statement.
    void save(RuleGrid& grid, const QList<RuleStatement>& statements) const override;

    // The choice at the position (from 1) of the question's choices; AppError when there is none.
    static std::shared_ptr<ChoiceResponse> ChoiceOf(IQuestion& question, int position);

    static inline const QString kHideChoice = QStringLiteral("HIDE CHOICE");

private:
    std::shared_ptr<const ConditionTarget> mTarget;
};
