// "Insert Test Records": how many test records to make and how their answers are drawn. OK makes
// them in the survey's store (TestRecords.h); a count that is no whole number from 0 to 32767 is
// told to the user and nothing is made. Either button closes the dialog.
#pragma once

#include <QDialog>

class QCheckBox;
class Prompter;
class QLineEdit;
class QPushButton;
class QRadioButton;
class VlmSurvey;

class DatabaseTestDataDialog : public QDialog {
    Q_OBJECT
public:
    // A count refused is told through the prompter, as is a record the store refuses.
    explicit DatabaseTestDataDialog(Prompter& prompter, QWidget* parent = nullptr);

    // Shows the dialog modally over the survey; the number of records made.
    int Af_Open(VlmSurvey& survey);

    QLineEdit* RecCountField;
    QRadioButton* DataOption[2];
    QCheckBox* NotAskedCheckbox;
    QCheckBox* NotAnsweredCheckbox;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void OKButton_Click();

    Prompter& mPrompts;
    VlmSurvey* mSurvey = nullptr;
    int mMade = 0;
};
