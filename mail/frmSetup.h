// The modal "Mail Settings" dialog: the user chooses between the built-in SMTP client and the
// mail client, and edits the SMTP account. It works on settings of its own, loaded when it opens
// and saved only by OK.
#pragma once

#include <QDialog>
#include <QSharedPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QTabWidget;
class Prompter;
class VlmMailSettings;

class frmSetup : public QDialog {
    Q_OBJECT

public:
    // Loads the user's settings, shows the dialog modally over the active window and returns when
    // it has closed. Whether the user saved shows only in the registry. `prompts` hears the
    // checks of OK.
    static void Af_Open(Prompter& prompts);

    frmSetup(Prompter& prompts, QSharedPointer<VlmMailSettings> settings, QWidget* parent);
    ~frmSetup() override;

    // Fills the controls from the settings.
    void LoadSettings();

private:
    void CmdOK_Click();
    void CmdCancel_Click();
    void OptMAPI_Click();
    void OptSMTP_Click();
    void ChkSMTPAuthentication_Click();
    void ServerTimeOut_Change();
    void SaveSettings();
    void EnableControls();
    void build();

    Prompter& mPrompts;
    QSharedPointer<VlmMailSettings> mSettings;
    QTabWidget* TabOne1 = nullptr;
    QRadioButton* OptSMTP = nullptr;
    QRadioButton* OptMAPI = nullptr;
    QLineEdit* TxtFullName = nullptr;
    QLineEdit* TxtEmailAddress = nullptr;
    QLineEdit* TxtReplyAddress = nullptr;
    QLineEdit* TxtSMTPServer = nullptr;
    QLineEdit* TxtSMTPPort = nullptr;
    QSlider* ServerTimeOut = nullptr;
    QLabel* LblTimeOut = nullptr;
    QComboBox* CmbProfiles = nullptr;
    QLabel* LblOutgoingMail = nullptr;
    QCheckBox* ChkSMTPAuthentication = nullptr;
    QLabel* LblAccountName = nullptr;
    QLineEdit* TxtAccountName = nullptr;
    QLabel* LblAccountPassword = nullptr;
    QLineEdit* TxtAccountPassword = nullptr;
};
