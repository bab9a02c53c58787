// The web environment editor "Web Environment Editor": the modal window in which the user keeps
// the named web environments of the environment manager (choosing, adding, deleting, the
// default, and each one's response handling, survey processor path, survey location and
// database configuration ID). Opened with no name it offers every environment; with a name
// (from the survey properties) only that one, without the chooser, "&Add" and "&Delete". "OK"
// writes the environment file; "Cancel", Escape and the close box read it again, dropping the
// changes. The rules are EnvironmentEditing's.
#pragma once

#include "webgen/EnvironmentEditing.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QRadioButton;

class EnvironmentEditor : public QDialog {
    Q_OBJECT
public:
    explicit EnvironmentEditor(Prompter& prompts, WebEnvironmentManager& manager, QWidget* parent = nullptr);
    ~EnvironmentEditor() override;

    // Readies the editor for the environment of that name (empty: all) and shows it modally;
    // returns when it has closed. Callers read the environments back from the manager.
    void Af_Open(const QString& name);
    // Af_Open without showing the window.
    void Form_Load(const QString& name);

    // What the user does, for scripted use and tests.
    void CmbWebEnvironment_Click();
    void ResponseHandling_Click();
    void CmdAdd_Click();
    void CmdDelete_Click();
    void CmdSetDefault_Click();
    void cmdOK_Click();

    const EnvironmentEditing& rules() const { return *mRules; }
    // The values the editing controls hold.
    EnvironmentFields typedFields() const;

    // Cancel, Escape and the close box.
    void reject() override;

private:
    void showFields(const EnvironmentFields& fields);
    void selectName(const QString& name);
    void runSelectionRule();
    void EnableEnvironmentEditing(bool enabled);
    void applyResponseRule();

    Prompter& mPrompts;
    WebEnvironmentManager& mManager;
    std::unique_ptr<EnvironmentEditing> mRules;
    bool mLoading = false;

    QLabel* mLblWebEnvironment;
    QComboBox* mCmbWebEnvironment;
    QPushButton* mCmdAdd;
    QPushButton* mCmdDelete;
    QGroupBox* mFrmResponse;
    QRadioButton* mResponseHandling[4] = {};
    QLabel* mLblPerlPath;
    QLineEdit* mTxtPerlPath;
    QGroupBox* mFrmLocation;
    QLabel* mLblPublishLocation;
    QLineEdit* mTxtPublishLocation;
    QGroupBox* mFrmDBConfig;
    QLabel* mLblConfigID;
    QLineEdit* mTxtConfigID;
    QPushButton* mCmdSetDefault;
    QPushButton* mOK;
    QPushButton* mCancel;
};
