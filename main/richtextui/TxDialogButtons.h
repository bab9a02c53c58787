// The OK and Cancel buttons the rich-text dialogs end with: a button box of the dialog's own
// whose OK is the default. What each button does is the dialog's to connect.
#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;

struct TxDialogButtons {
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr; // named "cmdOK"
    QPushButton* cancel = nullptr; // named "cmdCancel"
};

TxDialogButtons TxDialog_OkCancelButtons(QDialog* dialog);
