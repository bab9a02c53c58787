// The survey properties dialog "Survey Properties": the modal window in which the user edits one
// questionnaire's web publishing settings (its WebProperties and WebLabels) and chooses the web
// environment they are bound to, on six tabs: "General", "Survey Operation", "Submission Page",
// "Web Page Settings", "Respondent E-mail" and "Handheld Options". It edits the questionnaire's
// objects in place on "OK" and marks the questionnaire changed; callers read the settings back
// from the questionnaire. The values travel through WebPropertiesForm and the enable rules and
// corrections are WebPropertiesRules'.
//
// Tabs that cannot be used are shown disabled: "Handheld Options" without the handheld product,
// "Survey Operation" and "Handheld Options" in a partner's build.
#pragma once

#include "webgen/WebPropertiesForm.h"

#include <QDialog>
#include <QString>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class WebPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // The tabs of PropertyTab, by index.
    enum Tab { General = 0, SurveyOperation, SubmissionPage, WebPageSettings, RespondentEmail, HandheldOptions };

    explicit WebPropertiesDialog(Prompter& prompts, WebEnvironmentManager& manager, QWidget* parent = nullptr);
    ~WebPropertiesDialog() override;

    // Readies the dialog for the questionnaire on the tab and shows it modally; returns when it
    // has closed.
    void Af_Open(Questionnaire& questionnaire, int tab);
    // Af_Open without showing the window.
    void Form_Load(Questionnaire& questionnaire, int tab);

    // Moves the stored values into the controls; failures are reported as "Load_Settings".
    void Load_Settings();
    // Moves the controls into the stored values; true when the dialog may close.
    bool Save_Settings();

    // What the user does, for scripted use and tests.
    void CmbWebEnvironment_Click();
    void CmdEditEnvironment_Click();
    void cmdOK_Click();

    // The values the controls hold.
    WebPropertiesForm form() const;
    // The response handling the enable rules use.
    int32_t currentHandling() const { return mHandling; }

private:
    void buildGeneralTab(QWidget* page);
    void buildSurveyOperationTab(QWidget* page);
    void buildSubmissionTab(QWidget* page);
    void buildWebPageTab(QWidget* page);
    void buildRespondentTab(QWidget* page);
    void buildHandheldTab(QWidget* page);
    void showForm(const WebPropertiesForm& values);
    void setAvailability();
    void applyPartnerTagLine();

    void ProjectID_Change();
    void TableName_Change();
    void UpdateCollectionOptions();
    void UpdateSurveyType();
    void UpdateConfirmation();
    void UpdateTagLine(bool moveFocus);
    void UpdateRespondentEmail();
    void EnvironmentRule();

    Prompter& mPrompts;
    WebEnvironmentManager& mManager;
    Questionnaire* mQuestionnaire = nullptr;
    int32_t mHandling = 0;
    bool mProjectIdGuard = false;
    bool mTableNameGuard = false;

    QTabWidget* mTabs;
    // Tab 0.
    QLineEdit* mProjectID;
    QLineEdit* mAdminEmail;
    QComboBox* mCmbWebEnvironment;
    QPushButton* mCmdEditEnvironment;
    QCheckBox* mSendEmailResponse;
    QLabel* mLblEmailAddress;
    QLineEdit* mEmailAddress;
    QCheckBox* mStoreToTSV;
    QLabel* mLblTsvFilename;
    QLineEdit* mTsvFilename;
    QCheckBox* mStoreToTable;
    QLabel* mLblTableName;
    QLineEdit* mTableName;
    // Tab 1.
    QRadioButton* mOptSurveyType[3] = {};
    QCheckBox* mChkAllowRespEnterKey;
    QLabel* mLblSecurityMessage;
    QLineEdit* mTxtSecurityMessage;
    QCheckBox* mChkPreventMultipleCompletes;
    QLineEdit* mTxtUpdateMessage;
    // Tab 2.
    QRadioButton* mConfirmationPageOption[5] = {};
    QLabel* mLblHeading;
    QLineEdit* mTitleField;
    QLabel* mLblContents;
    QPlainTextEdit* mThankYouField;
    QCheckBox* mShowVelmoraLogoCheck;
    QLabel* mLblURL;
    QLineEdit* mRedirectField;
    QLineEdit* mCustomPageField;
    QPushButton* mBrowseButton;
    // Tab 3.
    QCheckBox* mAutoJump;
    QLineEdit* mGotoTextField;
    QRadioButton* mSubmitOption[3] = {};
    QGridLayout* mTagGrid;
    QRadioButton* mTagOption[3] = {};
    QLabel* mLblAffiliate;
    QLineEdit* mCustomTagLine;
    // Tab 4.
    QCheckBox* mSendRespondentEmail;
    QLabel* mLblEmailQuestion;
    QComboBox* mEmailQuestionCombo;
    QLabel* mLblSubject;
    QLineEdit* mRespondentEmailSubject;
    QLabel* mLblMessage;
    QPlainTextEdit* mRespondentEmailMessage;
    // Tab 5.
    QLineEdit* mSurveyTitle;
    QCheckBox* mChkShowJump;

    QPushButton* mOK;
    QPushButton* mCancel;
};
