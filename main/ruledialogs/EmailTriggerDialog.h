// The "Survey Triggers" dialog: the e-mail and go-to-location triggers of a questionnaire edited
// as criteria rows of a grid (TriggerList) under a command bar (TriggerBar); the window is the
// rule grids' own (RuleDialog) with the TriggerRules description. On an EMAIL row the
// Destination and Message cells carry a button that opens the "E-mail" dialog
// (EmailTriggerMessage) on both texts of the row.
#pragma once

#include "ruledialogs/AddressBookService.h"
#include "ruledialogs/RuleDialog.h"

class EmailTriggerDialog : public RuleDialog {
    Q_OBJECT
public:
    // The grid's messages go to `prompts`, which must outlive the dialog; "To..." of the E-mail
    // dialog picks in `addressBook`.
    EmailTriggerDialog(Prompter& prompts, AddressBookService addressBook, QWidget* parent = nullptr);
    ~EmailTriggerDialog() override;

    // Loads the questionnaire's triggers and shows the dialog modally; returns when it has
    // closed. Whether the triggers changed shows in the questionnaire (its triggers and IsDirty).
    void Af_Open(Questionnaire& questionnaire) { openModal(questionnaire); }
    // Af_Open without showing the window.
    void LoadTriggers(Questionnaire& questionnaire) { openRules(questionnaire); }
    void TriggerBar_ToolClick(const QString& tool) { toolClick(tool); }
    // The cell button of a Destination or Message cell: the "E-mail" dialog on the row's address
    // list and message, written back into both cells after OK.
    void TriggerList_CellButtonClick(int row, int col);

protected:
    void cellButtonClick(int row, int col) override;

private:
    AddressBookService mAddressBook;
};
