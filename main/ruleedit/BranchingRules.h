// The skip-logic member of the rule-grid family (the "Advanced Branching" dialog): each closed
// statement is a Branch of the questionnaire. Its closing rule is GOTO (0), and the closing row
// also names the destination (a question after the questions the statement tests, or "End")
// and the check point (the question on whose page the rule is tested). The field list leaves
// out the last question and the scanner variant's bar-code questions.
#pragma once

#include "ruleedit/RuleFamily.h"

class BranchingRules : public RuleFamily {
public:
    enum OwnColumn : int { ColDestination = 6, ColCheckPoint = 7 };

    BranchingRules();

    Offer offers(IQuestion& question) const override;
    RuleEditStart beforeEditOwn(RuleGrid& grid, int row, int col) const override;
    void afterEditOwn(RuleGrid& grid, int row, int col) const override;
    void ruleEdited(RuleGrid& grid, int row) const override;
    QList<int> requiredOwn(const RuleGrid& grid, int row) const override;
    QString closingText(const RuleGrid& grid, int row) const override;
    void load(RuleGrid& grid) const override;
    void save(RuleGrid& grid, const QList<RuleStatement>& statements) const override;

    // The questions a destination may be: those after the latest question the statement of the
    // row tests (from question 2 when it tests none), then "End".
    static QString DestinationQuestionsAsSeries(RuleGrid& grid, int row);
    // The questions a check point may be: from the latest tested question up to the one before
    // the statement's destination (all the rest for "End"; none when the destination is no
    // question), hidden questions left out.
    static QString CheckPointQuestionsAsSeries(RuleGrid& grid, int row);
};
