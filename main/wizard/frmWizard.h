// The modal wizard window: asks the questions of a script one at a time, follows the script's
// navigation on Next, walks the path taken on Back, and on Finish saves the answers beside the
// script and writes the output file. Every box goes through the prompter it was handed.
#pragma once

#include "wizard/WizardWindowServices.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class frmWizard : public QDialog {
public:
    explicit frmWizard(WizardWindowServices services, QWidget* parent = nullptr);
    ~frmWizard() override;

    // Loads the script named by the run parameters, preloads the answer file and shows the first
    // question. False when the window closed again (missing, empty or broken script): the run
    // then ends not finished.
    bool Form_Load();

    void CurQst_Display();
    void CurQst_Store(bool& accepted, QString& message);
    void CurQst_StoreNumber(bool& accepted, QString& message);
    void CurQst_StoreText(bool& accepted, QString& message);
    void CurQst_StoPasWrd();

    void cmdNext_Click();
    void cmdBack_Click();
    void cmdFinish_Click();
    void cmdCancel_Click();
    void cmdBrowse_Click();
    void cmdAbout_Click();

    int currentQuestion() const { return mCurrent; }
    int questionCount() const { return mCount; }
    const QString& wizardName() const { return mName; }

    QFrame* picBlueBackground;
    QFrame* picClipHolder;
    QLabel* picClipboard;
    QLabel* lblQuestion;
    QLabel* lblChooseAll;
    QListWidget* lstOneAnswer;
    QListWidget* lstMulAnswer;
    QPlainTextEdit* txtMulAnswer;
    QLineEdit* txtOneAnswer;
    QPushButton* cmdBrowse;
    QPushButton* cmdAbout;
    QPushButton* cmdCancel;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdFinish;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void parseScript(const QString& text);
    void loadPicture();
    void closeWindow(bool finished);
    void setDefaultButton(QPushButton* button);
    QString title() const;

    WizardWindowServices mServices;
    Prompter& mPrompts;
    QString mName;
    QString mScriptText;
    int mCount = 0;
    int mCurrent = 0;
    QVector<bool> mShown; // 1-based: index 0 unused
    bool mClosing = false;
};
