// The "Picture Properties" dialog: one picture or video of a questionnaire, the SurveyImage the
// questionnaire keeps for its path (added to its images when it has none yet). The picture page
// holds the file, alternate text, layout and default hyperlink; the video page the video file,
// its repeats, delay and start. OK first reads and checks every control and only then writes
// all the fields, so a value it cannot take leaves the image as it was and the dialog open with
// a message; Cancel writes nothing.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>

class Prompter;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class Questionnaire;
class SurveyImage;

class ImageProperties final : public QDialog {
    Q_OBJECT
public:
    // Its messages go to `prompts`, which must outlive it.
    explicit ImageProperties(Prompter& prompts, QWidget* parent = nullptr);

    // Shows the dialog on the questionnaire's image of the path and gives that image back,
    // edited or not; nullptr when it cannot be had (reported as "ImageProperties.Af_Open").
    std::shared_ptr<SurveyImage> Af_Open(Questionnaire& questionnaire, const QString& imagePath);

    // The target's shown name for its stored code and back; any other text gives "".
    static QString targetName(const QString& code);
    static QString targetCode(const QString& name);

    QTabWidget* TabStrip;
    QLineEdit* TxtFileName;
    QPushButton* CmdBrowseImage;
    QPushButton* CmdEdit;
    QLineEdit* TxtAltTag;
    QComboBox* CmbAlignment;
    QComboBox* CmbBorder;
    QComboBox* CmbHSpace;
    QComboBox* CmbVSpace;
    QLineEdit* TxtHyperlink;
    QLineEdit* TxtTarget;
    QPushButton* CmdTarget;
    QLineEdit* TxtVideoSource;
    QPushButton* CmdBrowseVideo;
    QComboBox* CmbLoopCount;
    QCheckBox* CmdLoopForever;
    QLineEdit* TxtLoopDelay;
    QButtonGroup* VideoStart; // 0 "on file open", 1 "on mouse over"
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    Prompter& mPrompts;
    void fill(const SurveyImage& image);
    void cmdOK_Click();
    void browseImage();
    void browseVideo();
    void editImage();
    void chooseTarget();
    void loopForeverChanged();

    std::shared_ptr<SurveyImage> mImage;
};
