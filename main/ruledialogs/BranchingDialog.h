// The "Advanced Branching" dialog: the skip logic of a questionnaire edited as criteria rows of
// a grid (BranchList) under a command bar (BranchingBar); the window is the rule grids' own
// (RuleDialog) with the BranchingRules description.
#pragma once

#include "ruledialogs/RuleDialog.h"

class BranchingDialog : public RuleDialog {
    Q_OBJECT
public:
    // The grid's messages go to `prompts`, which must outlive the dialog.
    explicit BranchingDialog(Prompter& prompts, QWidget* parent = nullptr);
    ~BranchingDialog() override;

    // Loads the questionnaire's rules and shows the dialog modally; returns when it has closed.
    // Whether the rules changed shows in the questionnaire (its rules and IsDirty).
    void Af_Open(Questionnaire& questionnaire) { openModal(questionnaire); }
    // Af_Open without showing the window.
    void OpenBranching(Questionnaire& questionnaire) { openRules(questionnaire); }
    void BranchingBar_ToolClick(const QString& tool) { toolClick(tool); }
};
