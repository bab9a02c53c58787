// The "Choice Conditions" dialog: the condition under which a survey page hides one choice of a
// question, edited as criteria rows of a grid (ConditionList) under a command bar
// (ConditionsBar); the window is the rule grids' own (RuleDialog) with the ConditionRules
// description, centred on the screen. OK replaces the choice's conditions and marks the
// questionnaire changed; the choice's visibility setting is left as it is.
#pragma once

#include "ruledialogs/RuleDialog.h"

#include <memory>

class IQuestion;
struct ConditionTarget;

class ChoiceConditionsDialog : public RuleDialog {
    Q_OBJECT
public:
    // The grid's messages go to `prompts`, which must outlive the dialog.
    explicit ChoiceConditionsDialog(Prompter& prompts, QWidget* parent = nullptr);
    ~ChoiceConditionsDialog() override;

    // Loads the conditions of the question's choice at the position (from 1) and shows the
    // dialog modally; returns when it has closed. The question stays the caller's (the same
    // object). A choice that is not there is reported as "OpenConditions" and nothing is shown.
    void Af_Open(Questionnaire& questionnaire, const std::shared_ptr<IQuestion>& question, int choicePosition);
    // Af_Open without showing the window; false when the choice is not there.
    bool OpenConditions(Questionnaire& questionnaire, const std::shared_ptr<IQuestion>& question, int choicePosition);
    void ConditionsBar_ToolClick(const QString& tool) { toolClick(tool); }

private:
    ChoiceConditionsDialog(Prompter& prompts, std::shared_ptr<ConditionTarget> target, QWidget* parent);

    std::shared_ptr<ConditionTarget> mTarget;
};
