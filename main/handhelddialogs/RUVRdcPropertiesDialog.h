// The scanner handheld variant's project id dialog ("RDC Survey Properties"): the questionnaire's
// 8-character project id edited in its four parts (two letters, a number up to 999, a cycle
// "01" to "13" and a week "A" to "D"), and the survey's jump button. OK checks the parts, stores
// the id and the jump button and marks the questionnaire changed; Cancel stores nothing.
#pragma once

#include <QDialog>

class Prompter;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Questionnaire;

class RUVRdcPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog's questions and messages go to `prompter`.
    explicit RUVRdcPropertiesDialog(Prompter& prompter, QWidget* parent = nullptr);

    // Fills the controls from the questionnaire and shows the dialog modally.
    void Af_Open(Questionnaire& questionnaire);
    // Fills the lists and the controls from the questionnaire (Af_Open calls it; tests that drive
    // the dialog without its modal loop call it themselves).
    void LoadFormData(Questionnaire& questionnaire);

    // The project id the parts give: "AB", 7, "03", "B" give "AB00703B".
    static QString BuildProjectId(const QString& alpha, int number, const QString& cycle, const QString& week);

private:
    void alphaEdited();
    void jumpClicked(bool checked);
    void okClicked();

    Prompter& mPrompts;
    Questionnaire* mQuestionnaire = nullptr;
    bool mLoading = false;
    bool mCleaning = false;
    QLineEdit* mAlpha;
    QSpinBox* mNumeric;
    QComboBox* mCycle;
    QComboBox* mWeek;
    QCheckBox* mShowJump;
    QPushButton* mOk;
    QPushButton* mCancel;
};
