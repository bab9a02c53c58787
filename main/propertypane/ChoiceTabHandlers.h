// The handlers of the property pane's choice tab and table tab: what the user's clicks and typing
// write into the selected choice or column group (the writes themselves are panerules'
// ChoiceTab_* and TableTab_*). Each returns at once while the pane is loading, writes, marks the
// questionnaire changed and updates the designer's File tools; a failure is reported under the
// handler's name and nothing more happens. The code list, Fixed Position and the input type show
// the item again (with the pane loading), so that the other controls follow the new values.
//
// "..." beside the visibility option "Conditional" first selects that option (storing it and
// marking the questionnaire changed), then opens the Choice Conditions dialog for the selected
// choice.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IQuestion;
class Questionnaire;
class QuestionPropertyPane;

class ChoiceTabHandlers {
public:
    explicit ChoiceTabHandlers(QuestionPropertyPane& pane);
    ~ChoiceTabHandlers();
    ChoiceTabHandlers(const ChoiceTabHandlers&) = delete;
    ChoiceTabHandlers& operator=(const ChoiceTabHandlers&) = delete;

    // The choice tab.
    void ChoiceDestinationCombo_Click();
    void ChoiceDBValueCombo_Click();
    void ChkFixedChoice_Click();
    void ChkExclusive_Click();
    void PreselectedCheckBox_Click();
    void VisibilityOption_Click(int index);
    void ConditionalVisibilityButton_Click();

    // The table tab.
    void TableTypeCombo_Click();
    void TableCaptionCombo_Change();
    void TablePreselectedCombo_Click();
    void TableLayoutCombo_Click();
    void HideChoiceLabelsCheckBox_Click();

    // Opens the Choice Conditions dialog modally on the question's choice at the position (the
    // dialog by default; tests put a recording one in).
    std::function<void(Questionnaire&, const std::shared_ptr<IQuestion>&, int32_t)> openConditions;

private:
    // Runs the write under the handler's name when the pane is not loading and a question is
    // selected; after a write the questionnaire is marked changed (by the write) and the File
    // tools are updated.
    void run(const QString& name, const std::function<bool(Questionnaire&, IQuestion&)>& write);
    // The selected item's view shown again with the pane loading.
    void showAgain();
    void connectControls();

    QuestionPropertyPane& mPane;
};
