#include "ruleedit/TriggerRules.h"

#include "host/Debug.h"
#include "host/GridStore.h"
#include "model/BranchCriteria.h"
#include "model/Questionnaire.h"
#include "model/Trigger.h"
#include "ruleedit/RuleGrid.h"
#include "ruleedit/TriggerTexts.h"

TriggerRules::TriggerRules()
{
    caption = QStringLiteral("Survey Triggers");
    // clang-format off
    columns = {
        { QStringLiteral("("), 405 },
        { QStringLiteral("Question"), 1440 },
        { QStringLiteral("Expression"), 1185 },
        { QStringLiteral("Choice"), 1500 },
        { QStringLiteral(")"), 405 },
        { QStringLiteral("Rule"), 885 },
        { QStringLiteral("Destination"), 975 },
        { QStringLiteral("Message"), 960 },
        { QStringLiteral("Send Results"), 960, true },
    };
    // clang-format on
    ruleList = QStringLiteral("#0;EMAIL|#3;GOTO LOCATION|#1;AND|#2;OR");
    closingRules = { RuleEmail, RuleLocation };
    lastRuleMessage = QStringLiteral("Last Rule must be a GOTO");
    pipedNumericValues = true;
    numericValueMessage = QStringLiteral("Choice Must be a numeric value or piped answer");
    // The Send Results tick stays with a new field.
    clearedByNewField = { ColDestination, ColMessage };
    names = { QStringLiteral("EmailTriggerDialogTriggerBar_ToolClick"), QStringLiteral("LoadTriggers"),
        QStringLiteral("SaveTriggers"), QStringLiteral("ValidateTriggers"), QStringLiteral("TriggerList_BeforeEdit"),
        QStringLiteral("TriggerList_AfterEdit"), QStringLiteral("ShadeTriggerList") };
}

int32_t TriggerRules::ruleOf(const RuleGrid& grid, int row)
{
    bool ok = false;
    const int32_t rule = grid.text(row, RuleGrid::ColRule).trimmed().toInt(&ok);
    return ok ? rule : -1;
}

bool TriggerRules::isTicked(const RuleGrid& grid, int row)
{
    return GridStore::isTrue(grid.text(row, ColSendResults));
}

RuleEditStart TriggerRules::beforeEditOwn(RuleGrid& grid, int row, int col) const
{
    const int32_t rule = ruleOf(grid, row);
    switch (col) {
    case ColDestination:
        if (!grid.editQuestion())
            return RuleEditStart::refused();
        if (rule == RuleEmail)
            return RuleEditStart::fromList(kButtonOnly);
        if (rule == RuleLocation)
            return RuleEditStart::text(); // the location is typed in
        return RuleEditStart::refused();
    case ColMessage:
        return grid.editQuestion() && rule == RuleEmail ? RuleEditStart::fromList(kButtonOnly)
                                                        : RuleEditStart::refused();
    case ColSendResults:
        // Only an e-mail sends results; the tick may be set before the field is chosen.
        return rule == RuleEmail ? RuleEditStart::text() : RuleEditStart::refused();
    default:
        return RuleEditStart::text();
    }
}

void TriggerRules::afterEditOwn(RuleGrid& grid, int row, int col) const
{
    // A new location leaves no message behind.
    if (col == ColDestination && grid.text(row, col) != grid.editOldText())
        grid.setText(row, ColMessage, QString());
}

void TriggerRules::ruleEdited(RuleGrid& grid, int row) const
{
    // EMAIL and GOTO LOCATION keep each other's texts: an address list becomes the location and
    // back. A joining row has none.
    if (grid.isClosingRow(row))
        return;
    grid.setText(row, ColDestination, QString());
    grid.setText(row, ColMessage, QString());
    grid.setText(row, ColSendResults, kUnticked);
}

QList<int> TriggerRules::requiredOwn(const RuleGrid& grid, int row) const
{
    if (ruleOf(grid, row) == RuleEmail)
        return { ColDestination, ColMessage };
    return { ColDestination };
}

QString TriggerRules::closingText(const RuleGrid& grid, int row) const
{
    return QStringLiteral(" \"") + grid.text(row, ColDestination) + u'"';
}

void TriggerRules::load(RuleGrid& grid) const
{
    for (const auto& entry : *grid.questionnaire().Triggers()) {
        const Trigger& trigger = *entry.item;
        for (const auto& c : trigger.Criteria()) {
            // A criterion that fails is reported and the rest still load, so that OK cannot drop
            // triggers the user never saw. A trigger that does not close runs on into the next.
            guarded(names.open, [&] {
                const int row = grid.appendCriterion(*c.item);
                if (c.item->Rule == RuleEmail) {
                    grid.setText(row, ColDestination, trigger.EmailAddress);
                    grid.setText(row, ColMessage, trigger.Message);
                    grid.setText(row, ColSendResults, trigger.SendResults ? kTicked : kUnticked);
                } else if (c.item->Rule == RuleLocation) {
                    grid.setText(row, ColDestination, trigger.Location);
                }
            });
        }
    }
}

void TriggerRules::save(RuleGrid& grid, const QList<RuleStatement>& statements) const
{
    // The questionnaire's own list is emptied and refilled: an older parse shares it.
    const std::shared_ptr<TriggerList>& triggers = grid.questionnaire().Triggers();
    triggers->Clear();
    for (const RuleStatement& statement : statements) {
        auto trigger = std::make_shared<Trigger>();
        const int row = statement.closingRow;
        if (ruleOf(grid, row) == RuleEmail) {
            // A GOTO LOCATION row turned into EMAIL brings its typed location along: it is
            // cleaned as every address list is, so no white space reaches the recipients.
            trigger->EmailAddress = TriggerTexts::AddressesForStoring(grid.text(row, ColDestination));
            trigger->Message = grid.text(row, ColMessage);
            trigger->SendResults = isTicked(grid, row);
        } else {
            trigger->Location = grid.text(row, ColDestination);
        }
        for (const std::shared_ptr<BranchCriteria>& c : statement.criteria)
            trigger->Criteria().Add(c);
        triggers->Add(trigger);
    }
}

void TriggerRules::cellButtonClick(RuleGrid& grid, int row, int col, const MessageEditor& edit) const
{
    if ((col != ColDestination && col != ColMessage) || !grid.editQuestion() || row < 1 || row > grid.lastRow())
        return;
    QString addresses = grid.text(row, ColDestination);
    QString message = grid.text(row, ColMessage);
    edit(addresses, message);
    grid.setText(row, ColDestination, addresses);
    grid.setText(row, ColMessage, message);
    grid.buildExpression(row);
}
