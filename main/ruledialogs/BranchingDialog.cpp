#include "ruledialogs/BranchingDialog.h"

#include "ruleedit/BranchingRules.h"

BranchingDialog::BranchingDialog(QWidget* parent)
    : RuleDialog(std::make_unique<BranchingRules>(),
        { QStringLiteral("BranchingDialog"), QStringLiteral("BranchingBar"), QStringLiteral("BranchList") }, parent)
{
}

BranchingDialog::~BranchingDialog() = default;
