// The "E-mail" dialog: the recipient addresses and the message of an e-mail trigger. It takes
// both texts in the form a trigger stores them, shows them for editing and gives them back
// stored again after OK (TriggerTexts); after Cancel, Escape or the close box they stay exactly
// as they were. "To..." appends addresses picked in the address book it is made with.
// Enter in the address box never leaves a line break there: it removes the selection and
// inserts nothing.
#pragma once

#include "ruledialogs/AddressBookService.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class Questionnaire;

class EmailTriggerMessage : public QDialog {
    Q_OBJECT
public:
    explicit EmailTriggerMessage(AddressBookService addressBook, QWidget* parent = nullptr);
    ~EmailTriggerMessage() override;

    // Shows the dialog modally on the two texts, in their stored forms; after OK both hold the
    // edited texts in their stored forms, else both are left as they were. The questionnaire is
    // the open one; the dialog does not use it.
    void Af_Open(Questionnaire& questionnaire, QString& addresses, QString& message);

    // The texts as the boxes show them, in their edited forms (the message with CR LF line
    // breaks); setBoxes fills the boxes from the edited forms.
    QString addressText() const;
    QString messageText() const;
    void setBoxes(const QString& addresses, const QString& message);

    // What the user does, for scripted use and tests.
    void CmdTo_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AddressBookService mAddressBook;
    QPushButton* mCmdTo;
    QPlainTextEdit* mTxtAddresses;
    QLabel* mLabel1;
    QPlainTextEdit* mTxtMessage;
    QPushButton* mOK;
    QPushButton* mCancel;
};
