/*
 * Builds the dialog by giving RuleDialog a BranchingRules to own and three object names; behaviour
 * stays there.
 */
#include "ruledialogs/BranchingDialog.h"

#include "ruleedit/BranchingRules.h"

BranchingDialog::BranchingDialog(Prompter& prompts, QWidget* parent)
    : RuleDialog(prompts, std::make_unique<BranchingRules>(),
        { QStringLiteral("BranchingDialog"), QStringLiteral("BranchingBar"), QStringLiteral("BranchList") }, parent)
{
}

BranchingDialog::~BranchingDialog() = default;
