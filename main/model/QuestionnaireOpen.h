// Opening a questionnaire file for the designer, the library, the invitations, the data views
// and the home page: the recent-files dialog to choose one, and the reading of a file of the
// current format into a new questionnaire that the caller receives only when the reading
// succeeded. What these tell or ask the user goes to the prompter their caller hands in; what
// they need of the folders above the model (the recent files, the converter of older files) to
// the opening their caller hands in.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class Prompter;
class Questionnaire;
struct QuestionnaireOpening;
struct XmlParseError;

// Every refusal to open a questionnaire file is told the same way: under one title, naming the
// file as a path and saying what is wrong in a user's words ("The file /home/ann/survey.que
// cannot be opened." and the reason).
extern const QLatin1String kCannotOpenTitle; // "Cannot Open File"
void Questionnaire_TellCannotOpen(Prompter& prompts, const QString& path, const QString& why);
// Why the file reader could not take the file, in a user's words: empty, cut short, damaged at a
// line, in a character set the program cannot read.
QString Questionnaire_ParseProblem(const XmlParseError& error);

// Lets the user choose a questionnaire in the opening's recent-files dialog ("Select a
// Questionnaire") and opens it; a chosen file that does not exist is told ("File Not Found"). A
// questionnaire opened joins the recent files (the user chose it to work on, to preview or to
// publish). False when nothing was opened; the caller's questionnaire is then the one it had.
bool SelectQuestionnaire(
    Prompter& prompts, const QuestionnaireOpening& opening, std::shared_ptr<Questionnaire>& questionnaire);

// Opens the file into a new questionnaire (made from the user's defaults) and hands it to the
// caller with QueFilepath set, only when it was read whole; otherwise the caller keeps its
// questionnaire and the result is false. A missing file gives false without a message. A file
// whose first line, after a byte-order mark and blanks, begins with "<?xml version=" is of the
// current format; any other file is an older questionnaire, converted by OpenOlderQuestionnaire.
// Failures are reported as "OpenQuestionnaire" and told to the user.
bool OpenQuestionnaire(Prompter& prompts, const QuestionnaireOpening& opening,
    std::shared_ptr<Questionnaire>& questionnaire, QString& path);

// The opening of a file that is not in the current format (called by OpenQuestionnaire): the
// older questionnaire beside it (the path itself when its extension is the brand's questionnaire
// extension, else the file of that extension with the same base name; none gives "This does not
// appear to be a <product> questionnaire file.", "Survey Error"), converted when the user agrees
// ("Survey Conversion"), read into a new questionnaire from the user's defaults, the old files
// moved to a backup folder and the questionnaire saved in the current format under the old
// file's name. When the old files cannot be moved, the opening's save dialog asks where to save;
// after Cancel (or a failed save) the questionnaire stays unsaved and the path becomes empty. The
// caller's questionnaire is replaced only when the file set was read; the path then names the
// file saved. The questions go to the prompter handed in. Failures go to the caller.
bool OpenOlderQuestionnaire(Prompter& prompts, const QuestionnaireOpening& opening,
    std::shared_ptr<Questionnaire>& questionnaire, QString& path);
