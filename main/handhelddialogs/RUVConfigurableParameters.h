// The scanner panel's "Configurable Parameters" dialog: the limits of each survey type in the
// configurable-parameters file, one survey type at a time. The values typed for every type
// visited are kept until OK saves them all, or Cancel drops them. A limit the file lacks shows,
// and is saved, as an empty field. A save that fails is told by the writer and leaves the dialog
// open with the values.
#pragma once

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class ACConfigParams;
class Prompter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class RUVConfigurableParameters : public QDialog {
    Q_OBJECT
public:
    // `options` opens the Options dialog on a tab, for a file that is not found; the messages go to
    // `prompter`.
    RUVConfigurableParameters(Prompter& prompter, std::function<void(int tab)> options, QWidget* parent = nullptr);
    ~RUVConfigurableParameters() override;

    // Loads the configurable-parameters file (AC_ConfigParamsFile: the one the settings name, or
    // the user's copy of the shipped one) and shows the dialog modally; nothing is shown when the
    // file is missing (the Options dialog opens instead) or cannot be loaded.
    void Af_Open();
    // The loading of Af_Open without the modal loop: whether the dialog may be shown.
    bool load();

    void CmbSurveyType_Click();
    void Load_SurveyTypeValues(int surveyType);
    void Save_SurveyTypeValues(int surveyType);

    const ACConfigParams& parameters() const { return *mParams; }

private:
    void cmdOK_Click();

    Prompter& mPrompts;
    std::function<void(int)> mOptions;
    QString mFile;
    std::unique_ptr<ACConfigParams> mParams;
    int mShownType = 0;
    QComboBox* mSurveyType;
    QList<QLineEdit*> mFields; // in the order of ACConfigParams::LimitNames()
    QList<QLabel*> mCaptions;
    QPushButton* mOk;
    QPushButton* mCancel;
};
