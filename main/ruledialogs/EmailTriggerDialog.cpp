#include "ruledialogs/EmailTriggerDialog.h"

#include "ruledialogs/EmailTriggerMessage.h"
#include "ruleedit/TriggerRules.h"

EmailTriggerDialog::EmailTriggerDialog(QWidget* parent)
    : RuleDialog(std::make_unique<TriggerRules>(),
        { QStringLiteral("EmailTriggerDialog"), QStringLiteral("TriggerBar"), QStringLiteral("TriggerList") }, parent)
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
    static_cast<const TriggerRules&>(family()).cellButtonClick(*grid, row, col, [&](QString& a, QString& m) {
        EmailTriggerMessage message(this);
        message.Af_Open(questionnaire, a, m);
    });
    showRules();
}
