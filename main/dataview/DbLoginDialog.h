// The login dialog for a response database on a database server: the ODBC data source (typed,
// chosen from the remembered ones or from the data sources the machine knows), a trusted
// connection or a user name with password, and a schema when the enterprise settings name one.
// OK gives the connection descriptor and remembers the data source and the user name; Cancel
// gives "" and changes no setting. The password is never remembered by the dialog.
#pragma once

#include "dataview/SqlLoginRules.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Prompter;

class DbLoginDialog : public QDialog {
public:
    // A refused login is told through the prompter.
    explicit DbLoginDialog(Prompter& prompter, QWidget* parent = nullptr);

    // Shows the dialog modally; the descriptor, or "" after Cancel. Failures are reported as
    // "Af_PromptLocation" and give "".
    static QString Af_PromptLocation(Prompter& prompts);

    bool cancelled() const { return mCancelled; }
    DbLoginRules::Typed typed() const;

private:
    void Form_Load();
    void DsnCombo_Change();
    void TrustedCheck_Click();
    void BrowseButton_Click();
    void OKButton_Click();

    QComboBox* mDsnCombo = nullptr;
    QPushButton* mBrowseButton = nullptr;
    QCheckBox* mTrustedCheck = nullptr;
    QGroupBox* mInfoFrame = nullptr;
    QLineEdit* mUserField = nullptr;
    QLineEdit* mPasswordField = nullptr;
    QLabel* mSchemaLabel = nullptr;
    QLineEdit* mSchemaField = nullptr;
    QPushButton* mOKButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    Prompter& mPrompts;
    QStringList mDsnList;
    bool mCancelled = true;
};
