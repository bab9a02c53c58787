// The window in which a message the program prepared is completed before the library's own
// sender (SMTP or the Notes drop folder) sends it: the recipients, the subject and the text can be
// edited, the attachments are listed. The desktop mail program has a send window of its own and
// never needs this one.
#pragma once

#include <QDialog>
#include <QStringList>

class Prompter;

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class _VlmMessage;

class frmCompose : public QDialog {
    Q_OBJECT

public:
    // `from` is the sender as the mail settings name it ("Ann Lee <ann@example.org>").
    // `prompts` hears the checks of Send.
    frmCompose(Prompter& prompts, const QString& from, QWidget* parent);
    ~frmCompose() override;

    // Shows the message modally over the active window. On Send the edited recipients, subject
    // and text go into the message and the result is true; Cancel (or the close box) leaves the
    // message as it was and gives false.
    static bool Af_Open(Prompter& prompts, _VlmMessage& message, const QString& from);

    // The addresses of a recipients box: separated by ";" or ",", blanks around them dropped.
    static QStringList addressesOf(const QString& text);

    void load(const _VlmMessage& message);
    void store(_VlmMessage& message) const;

private:
    void CmdSend_Click();

    Prompter& mPrompts;

    QLineEdit* TxtTo;
    QLineEdit* TxtCc;
    QLineEdit* TxtSubject;
    QPlainTextEdit* TxtBody;
    QListWidget* LstAttachments;
    QLabel* LblAttachments;
    QPushButton* CmdSend;
    QPushButton* CmdCancel;
};
