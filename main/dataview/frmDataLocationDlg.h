// The data location dialog: asks the user for the path of a personal response database, offering
// the recent database files (or the sample database) in an editable list and a Browse button.
// OK returns the path as typed or chosen and adds it to the recent files when it names a file;
// Cancel (or Esc) returns the empty text. Whether the path is a response database is decided by
// whoever opens it.
#pragma once

#include <QDialog>
#include <QString>

class Prompter;
class QComboBox;
class QLabel;
class QPushButton;

class frmDataLocationDlg : public QDialog {
public:
    // The dialog with the message above the list ("": the standard prompt). The questions of its
    // Browse dialog go to `prompts`.
    explicit frmDataLocationDlg(Prompter& prompts, QWidget* parent = nullptr, const QString& message = QString());

    // Shows the dialog modally; the path the user confirmed, or the empty text after Cancel.
    // A message that is not empty replaces the standard prompt for this showing only. Failures
    // are reported as "Af_PromptLocation" and give the empty text.
    static QString Af_PromptLocation(Prompter& prompts, const QString& MessageString = QString());

    bool cancelled() const { return mCancelled; }
    const QString& location() const { return mLocation; }

private:
    void Form_Load();
    void Combo1_Change();
    void BrowseButton_Click();
    void OKButton_Click();
    void CancelButton_Click();

    Prompter& mPrompts;
    QLabel* mMessageLabel = nullptr;
    QString mMessage;
    QComboBox* mCombo1 = nullptr;
    QPushButton* mBrowseButton = nullptr;
    QPushButton* mOKButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QString mLocation;
    bool mCancelled = true;
};
