// Publishing a questionnaire: the multi-page survey is generated into a fresh temporary folder,
// the post-processor reworks every page, the folder goes to the publishing tool the settings
// choose ("Web Publishing Option": 0 the program's publishing wizard "sendwright", 1 the
// platform's web publishing wizard, 2 the FTP client with a macro), the launcher waits for the
// tool, then deletes the folder. A survey whose generation was not whole is never handed to a
// tool: the user is told and the folder is deleted.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class EnvironmentSetupPage;
class Prompter;
class Questionnaire;
struct QuestionnaireOpening;
class QLineEdit;

// Every message of publishing goes to `prompts`.
void QD_PublishToWeb(Prompter& prompts, Questionnaire& questionnaire);

// The home page's "publish a questionnaire": the user chooses a questionnaire file in the
// opening's recent-files dialog (SelectQuestionnaire), which is read into a questionnaire of its own, with
// no window, and published. Choosing nothing does nothing, and a file that cannot be read is told
// by the reading. A survey whose answers would go nowhere real is set up first through `setup`
// (CheckPublishTarget). While a publication runs, the command is refused before anything is asked.
void QD_PublishChosenQuestionnaire(Prompter& prompts, const QuestionnaireOpening& opening, EnvironmentSetupPage& setup);

// Uploads the generated folder with the FTP client (setting "CuteFTP Path"): asks for the FTP
// site and the server directory, writes the macro file into the temporary folder and starts the
// client with "Macro=" and the file's path. Cancel ends without starting anything. The search's
// question and a client that cannot start go to `prompts`. Failures reach the caller.
void PublishWithFtpClient(Prompter& prompts, Questionnaire& questionnaire, const QString& folder);

// True while a publishing tool runs. Meanwhile another publication is refused with a message,
// and the program's exit must wait.
bool QD_PublishBusy();

// The folder of the program's own tools ("sendwright" lies beside the program file); tests give
// their own. An empty text restores the program's folder. Returns the previous folder.
QString QD_SetToolFolder(const QString& folder);

// The dialog "CuteFTP Settings": the FTP site and the publishing directory.
class frmCuteFTP : public QDialog {
public:
    explicit frmCuteFTP(QWidget* parent = nullptr);
    // Shows the two values for editing; on OK writes the edited texts back and returns true;
    // Cancel (or closing the window) changes nothing and returns false.
    bool Af_Open(QString& FtpSite, QString& PublishingDirectory);

    // Tests answer the dialog instead of a user. Returns the previous answerer; an empty
    // function restores the dialog.
    using Answerer = std::function<bool(QString& FtpSite, QString& PublishingDirectory)>;
    static Answerer setAnswerer(Answerer answerer);

    QLineEdit* TxtFTPSite;
    QLineEdit* TxtPublishingDirectory;
};
