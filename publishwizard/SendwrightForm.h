// The publishing wizard's window: it takes the folder the main program names on the command line,
// lets the user pick, add, edit or remove a stored FTP server profile, then connects and publishes
// every file of the folder with a live log (panels 1 to 5 and 7; the panel is CurrentPanel).
// Success ends the program after its message; a failure keeps the window open with Back enabled;
// Cancel ends the program in any state (during a publication it first stops the running wait and
// lets the session offer to restore what it replaced).
#pragma once

#include "publishwizard/PublishLog.h"
#include "publishwizard/SendwrightRules.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class Prompter;
class WebServerObject;

class SendwrightForm : public QDialog {
    Q_OBJECT
public:
    // `prompts` hears every message and question of the window and of its profiles.
    explicit SendwrightForm(Prompter& prompts, QWidget* parent = nullptr);
    ~SendwrightForm() override;

    // Checks the command line's folder and loads the profiles; false when the program is to end
    // (the user has been told why). On true the window is shown on panel 1.
    bool Form_Load(const QString& commandLine);

    int32_t currentPanel() const { return mCurrentPanel; }
    const QStringList& filesToPublish() const { return mFilesToPublish; }
    // The profiles loaded and added, in that order.
    const std::vector<std::unique_ptr<WebServerObject>>& serverProfiles() const { return mServerProfiles; }
    WebServerObject* currentProfile() const { return mCurrentProfile; }
    // True while a connection and publication run.
    bool publishing() const { return mPublishing; }
    // The program is to end (success, or Cancel); finished() has been emitted.
    bool ended() const { return mEnded; }
    // Where ftp.log is written: the per-user data folder.
    static QString ftpLogPath();

protected:
    void reject() override; // Escape: Cancel

private:
    void buildPanels();
    QWidget* headedPanel(const QString& heading, const QString& description, bool headingLarge = false);
    void UpdatePanel();
    void goTo(int32_t panel);
    void CmdNext_Click();
    void CmdBack_Click();
    void CmdCancel_Click();
    void WebServerCombo_Click();
    void CmdAddServer_Click();
    void CmdEditServer_Click();
    void CmdRemoveServer_Click();
    void LoadServerProfiles();
    void SaveServerProfile();
    void ShowServerProfile();
    void RemoveServerProfile(const QString& label);
    WebServerObject* FindServerProfile(const QString& label) const;
    QStringList otherLabels() const;
    void ConnectAndAct();
    // A folder missing on the server: the user is asked whether to make it, and it is made.
    // NotOffered when the folder was not what failed; Declined when the user said no or the
    // server refused (told already).
    enum class FolderOffer { NotOffered, Made, Declined };
    FolderOffer offerMissingFolder(WebServerObject& profile);
    // What the user is told of the last failed connection, in words of its cause.
    QString connectFailureText(WebServerObject& profile);
    void SaveFtpLog();
    void endProgram();
    void refuse(const SendwrightRules::Refusal& refusal);
    void message(const QString& text, int icon);

    Prompter& mPrompts;
    int32_t mCurrentPanel = 1;
    bool mEditingProfile = false;
    bool mPublishing = false;
    bool mEnded = false;
    bool mEndAfterPublication = false;
    QStringList mFilesToPublish;
    std::vector<std::unique_ptr<WebServerObject>> mServerProfiles;
    std::unique_ptr<WebServerObject> mNewProfile; // the profile being added, until it is saved
    WebServerObject* mCurrentProfile = nullptr;
    PublishLog mLog;

    QStackedWidget* mPanels = nullptr;
    QPushButton* CmdBack = nullptr;
    QPushButton* CmdNext = nullptr;
    QPushButton* CmdCancel = nullptr;
    QComboBox* WebServerCombo = nullptr;
    QPushButton* CmdAddServer = nullptr;
    QPushButton* CmdEditServer = nullptr;
    QPushButton* CmdRemoveServer = nullptr;
    QLabel* LblUrl = nullptr;
    QLineEdit* TxtProfileName = nullptr;
    QLineEdit* TxtFtpServer = nullptr;
    QLineEdit* TxtDirectory = nullptr;
    QCheckBox* ChkPassiveMode = nullptr;
    QCheckBox* ChkShowFtpMessages = nullptr;
    QLineEdit* TxtPortNumber = nullptr;
    QLineEdit* TxtTimeout = nullptr;
    QLineEdit* TxtUserName = nullptr;
    QLineEdit* TxtPassword = nullptr;
    QLineEdit* TxtConfirmPassword = nullptr;
    // Panel 7's heading: what the connection and publication are doing, then how they ended.
    QLabel* LblPublishing = nullptr;
    QPlainTextEdit* TxtLog = nullptr;
};
