// Opening a questionnaire file for the designer, the library, the invitations, the data views
// and the home page: the recent-files dialog to choose one, and the reading of a file of the
// current format into a new questionnaire that the caller receives only when the reading
// succeeded. What these tell or ask the user goes to the prompter their caller hands in.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class Prompter;
class Questionnaire;
struct XmlParseError;

// Every refusal to open a questionnaire file is told the same way: under one title, naming the
// file as a path and saying what is wrong in a user's words ("The file /home/ann/survey.que
// cannot be opened." and the reason).
extern const QLatin1String kCannotOpenTitle; // "Cannot Open File"
void Questionnaire_TellCannotOpen(Prompter& prompts, const QString& path, const QString& why);
// Why the file reader could not take the file, in a user's words: empty, cut short, damaged at a
// line, in a character set the program cannot read.
QString Questionnaire_ParseProblem(const XmlParseError& error);

// The main window's recent-files open dialog (kind word, extension, title → the chosen path, or
// the empty text). The main window lies above the model and installs it at start-up; without
// one no file is chosen. Returns the dialog installed before.
using RecentFilesOpenDialog
    = std::function<QString(const QString& DocKind, const QString& Extension, const QString& Title)>;
RecentFilesOpenDialog setRecentFilesOpenDlg(RecentFilesOpenDialog dialog);
// Asks the installed dialog; the empty text when none is installed.
QString RecentFiles_AskOpenDlg(const QString& DocKind, const QString& Extension, const QString& Title);

// The main window's addition of a file to the recent files, installed like the dialog; without
// one nothing is added. Returns the one installed before.
using RecentFilesAdd = std::function<void(const QString& Path)>;
RecentFilesAdd setRecentFilesAdd(RecentFilesAdd add);

// Lets the user choose a questionnaire in the recent-files dialog ("Select a Questionnaire") and
// opens it; a chosen file that does not exist is told ("File Not Found"). A questionnaire opened
// joins the recent files (the user chose it to work on, to preview or to publish). False when
// nothing was opened; the caller's questionnaire is then the one it had.
bool SelectQuestionnaire(Prompter& prompts, std::shared_ptr<Questionnaire>& questionnaire);

// Opens the file into a new questionnaire (made from the user's defaults) and hands it to the
// caller with QueFilepath set, only when it was read whole; otherwise the caller keeps its
// questionnaire and the result is false. A missing file gives false without a message. A file
// whose first line, after a byte-order mark and blanks, begins with "<?xml version=" is of the
// current format; any other file is an older questionnaire, converted by OpenOlderQuestionnaire.
// Failures are reported as "OpenQuestionnaire" and told to the user.
bool OpenQuestionnaire(Prompter& prompts, std::shared_ptr<Questionnaire>& questionnaire, QString& path);
