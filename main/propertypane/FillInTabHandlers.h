// The handlers of the property pane's fill-in tab: what the user's clicks and typing write into
// the text field of the selected row (input type, alignment, preselected text, required flag,
// bounds), and the piping placeholders offered for the bounds and the preselected text. Each
// returns at once while the pane is loading or for the All row, writes the field, marks the
// questionnaire changed and updates the designer's File tools; a failure is reported under the
// handler's name. Values the pane sets in code never reach them.
#pragma once

#include <QString>

class QuestionPropertyPane;

class FillInTabHandlers {
public:
    // Connects the fill-in tab's controls of the pane to the handlers.
    explicit FillInTabHandlers(QuestionPropertyPane& pane);
    FillInTabHandlers(const FillInTabHandlers&) = delete;
    FillInTabHandlers& operator=(const FillInTabHandlers&) = delete;

    void TRType_Click();
    void TRAlignment_Click();
    void TRPreselectedText_Change();
    void TRRequiredCheckbox_Click();
    void TRMinNum_Change();
    void TRMaxNum_Change();
    void CmdTRPipe_Click();
    // Offers the placeholders of earlier numeric answers and puts the chosen one into the bound
    // box (TRMinNum or TRMaxNum), which is then stored; gives "".
    QString GetPlaceHolder(const QString& box);

private:
    void connectControls();
    // The bound typed into TRMaxNum (maximum) or TRMinNum stored and both boxes coloured.
    void boundChanged(bool maximum);

    QuestionPropertyPane& mPane;
};
