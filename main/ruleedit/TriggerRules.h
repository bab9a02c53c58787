// The survey-trigger member of the rule-grid family (the "Survey Triggers" dialog): each closed
// statement is a Trigger of the questionnaire. A statement closes with EMAIL (0): its closing row
// names the recipients (Destination), the message and whether the respondent's results go with
// it (Send Results, a check box); or with GOTO LOCATION (3): its closing row names the page
// address the respondent is sent on to (Destination). The field list offers every question, the
// last one included.
//
// The Destination and Message cells of an EMAIL row take no typed text: their cell button opens
// the E-mail dialog on both texts, so every stored address list has been through its cleaning.
#pragma once

#include "ruleedit/RuleFamily.h"

#include <QString>
#include <functional>

class TriggerRules : public RuleFamily {
public:
    enum OwnColumn : int { ColDestination = 6, ColMessage = 7, ColSendResults = 8 };
    enum TriggerRule : int32_t { RuleEmail = 0, RuleAnd = 1, RuleOr = 2, RuleLocation = 3 };
    // The edit list that gives a cell its button and takes no typed text.
    static inline const QString kButtonOnly = QStringLiteral("|...");
    // How the grid's check box cells hold their tick.
    static inline const QString kTicked = QStringLiteral("True");
    static inline const QString kUnticked = QStringLiteral("False");

    TriggerRules();

    int lastOfferedPosition(int count) const override { return count; }
    RuleEditStart beforeEditOwn(RuleGrid& grid, int row, int col) const override;
    void afterEditOwn(RuleGrid& grid, int row, int col) const override;
    void ruleEdited(RuleGrid& grid, int row) const override;
    QList<int> requiredOwn(const RuleGrid& grid, int row) const override;
    QString closingText(const RuleGrid& grid, int row) const override;
    void load(RuleGrid& grid) const override;
    void save(RuleGrid& grid, const QList<RuleStatement>& statements) const override;

    // The rule number of a row; -1 when its Rule cell holds none.
    static int32_t ruleOf(const RuleGrid& grid, int row);
    static bool isTicked(const RuleGrid& grid, int row);

    // Edits a row's address list and message, both in their stored forms, in place (the E-mail
    // dialog); leaves them as they were when the user cancels.
    using MessageEditor = std::function<void(QString& addresses, QString& message)>;
    // The cell button of a Destination or Message cell: both texts of the row go through the
    // editor and come back into their cells. This is no edit of a cell, so nothing is emptied
    // (a new address list keeps the message); the statement text is renewed. Nothing happens for
    // another column or when the edit that showed the button found no question for the row.
    void cellButtonClick(RuleGrid& grid, int row, int col, const MessageEditor& edit) const;
};
