// The "Questionnaire Versions" dialog: the versions kept in the backup file of the questionnaire
// open in the designer, one row each with its number and the date of its save. "Open Previous
// Version" (or a double click on a row) opens the chosen version as a new, untitled and
// unchanged document through the function the designer passes; the questionnaire the dialog was
// opened for is not touched. When there is nothing to list the user is told why and the dialog
// does not show.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class Grid;
class QPushButton;
class Questionnaire;
class Prompter;
class QuestionnaireVersions;
struct QuestionnaireServices;

class QuestionnaireVersionsDialog final : public QDialog {
    Q_OBJECT
public:
    // Opens a version in a new designer window, without parsing it again.
    using OpenVersion = std::function<void(std::shared_ptr<Questionnaire>)>;

    explicit QuestionnaireVersionsDialog(Prompter& prompts, OpenVersion openVersion, QWidget* parent = nullptr);
    ~QuestionnaireVersionsDialog() override;

    // Lists the versions of the questionnaire's file and shows the dialog modally; returns when
    // it closes. Nothing to list: the user is told and the dialog does not show.
    void Af_Open(const Questionnaire& questionnaire);
    // The listing alone (Af_Open without showing): false when there is nothing to list.
    bool fill(const Questionnaire& questionnaire);

    // Closes the dialog and opens the version of the selected row, if any.
    void OKButton_Click();

    Grid* VersionGrid() const { return mGrid; }
    QPushButton* OKButton() const { return mOK; }
    QPushButton* CancelButton() const { return mCancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpenVersion mOpenVersion;
    std::unique_ptr<QuestionnaireVersions> mVersions;
    // The services of the questionnaire the versions are of, which a version opened is made with.
    std::unique_ptr<QuestionnaireServices> mServices;
    Grid* mGrid = nullptr;
    QPushButton* mOK = nullptr;
    QPushButton* mCancel = nullptr;
};

// Shows the dialog for the questionnaire (the designer's File > Versions command).
void AppDialogs_ShowQuestionnaireVersions(Prompter& prompts, const Questionnaire& questionnaire,
    QuestionnaireVersionsDialog::OpenVersion openVersion, QWidget* parent);
