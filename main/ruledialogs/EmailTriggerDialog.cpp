/*
 * Runs the rule grid with TriggerRules and adds the cell button. A click goes from the base's
 * virtual hook to TriggerRules, which calls back with the row's two texts to open the E-mail
 * dialog.
 */
#include "ruledialogs/EmailTriggerDialog.h"

#include "ruledialogs/EmailTriggerMessage.h"
#include "ruleedit/TriggerRules.h"

EmailTriggerDialog::EmailTriggerDialog(Prompter& prompts, AddressBookService addressBook, QWidget* parent)
    : RuleDialog(prompts, std::make_unique<TriggerRules>(),
        { QStringLiteral("EmailTriggerDialog"), QStringLiteral("TriggerBar"), QStringLiteral("TriggerList") }, parent)
    , mAddressBook(std::move(addressBook))
{
}

EmailTriggerDialog::~EmailTriggerDialog() = default;

void EmailTriggerDialog::cellButtonClick(int row, int col)
{
    TriggerList_CellButtonClick(row, col);
}

void EmailTriggerDialog::TriggerList_CellButtonClick(int row, int col)
{
    RuleGrid* grid = rules();
    if (!grid)
        return;
    Questionnaire& questionnaire = grid->questionnaire();
    // The cast holds because the constructor gives the base a TriggerRules.
    static_cast<const TriggerRules&>(family()).cellButtonClick(*grid, row, col, [&](QString& a, QString& m) {
        EmailTriggerMessage message(mAddressBook, this);
        message.Af_Open(questionnaire, a, m);
    });
    showRules();
}
