// The question libraries of the "Insert Library Question" dialog without its window. A library is
// an ordinary questionnaire file ("*.que", any letter case) in the per-user or the installation's
// "Libraries" folder; each of its questions is an item the user can preview and insert. A file of
// the same name in the per-user folder stands for the installation's. Nothing is ever written
// into the installation: a library there in an older format is converted from a copy in the
// per-user folder.
//
// An item keeps its own question, so the preview and the insertion always take the question the
// user chose, even where one question's text contains another's ("Age" and "Age group").
#pragma once

#include <QList>
#include <QString>
#include <memory>

class IQuestion;
class Prompter;
class Questionnaire;
struct QuestionnaireOpening;

class QuestionLibraries {
public:
    struct Library {
        QString name; // the survey title, or the file name without its extension
        QString path;
        std::shared_ptr<Questionnaire> questionnaire;
    };
    struct Item {
        QString text; // the question's text as the survey shows it (its body without markup)
        std::shared_ptr<IQuestion> question;
    };

    // Opens every library of the two folders, listed by file name without regard to case. The
    // per-user folder is created when it is missing. A file that cannot be opened as a
    // questionnaire is told to the user ("<file name> Is not a valid question library file",
    // "Insert Library Question", through `prompts`) and left out; the questionnaire reader has
    // told what was wrong. An older library is converted with the opening's converter.
    void open(Prompter& prompts, const QuestionnaireOpening& opening, const QString& userFolder,
        const QString& installFolder);
    const QList<Library>& libraries() const { return mLibraries; }

    // Every question of the library, in its order (the list sorts them).
    static QList<Item> allItems(Questionnaire& library);
    // The questions whose text contains the keyword, its leading and trailing blanks removed,
    // without regard to letter case. An empty keyword gives every question with a text. The text
    // is the one the list shows, so what the user reads is what the keyword finds ("&", not
    // the "&amp;" the body stores).
    static QList<Item> matchingItems(Questionnaire& library, const QString& keyword);

    // The preview page of the question: "<html>", "<body>", the question's survey-page markup as
    // the library's questionnaire writes it, "</body>", "</html>", lines ended by CR LF.
    static QString previewPage(IQuestion& question, Questionnaire& library);
    // Writes the preview page as "library.htm" in the folder (Windows-1252, characters outside it
    // as character references), replacing an older one whole; the file's path, or the empty text
    // when it could not be written (reported as "LibraryPreview").
    static QString writePreviewPage(const QString& page, const QString& folder);

private:
    QList<Library> mLibraries;
};
