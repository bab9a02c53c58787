// The New Question view's rules without its window: what the choices area shows for a question
// type, the checks "Add Question" runs before it adds anything (with the message, its title and
// the box that gets the focus), and the question built from the typed heading, type, text and
// choice or topic lines. The view appends the built question to the questionnaire.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QuestionBase;
class Questionnaire;

// The entries of the type list, by position: the first four in every variant, the last three
// only in the scanner-panel variant.
enum NewQuestionType : int {
    NewChooseOne = 0,
    NewChooseMany = 1,
    NewFillIn = 2,
    NewEssay = 3,
    NewBarCode = 4,
    NewSingleShopper = 5,
    NewMultipleShopper = 6,
};

// The type list's entries for the variant.
QStringList NewQuestion_TypeNames(bool scannerVariant);

// What the form holds when "Add Question" is clicked. Lines of the two multi-line boxes end with
// CR LF or LF. A type of -1 means none is picked.
struct NewQuestionInput {
    QString heading;
    int type = -1;
    QString questionText;
    QString choicesText;
    bool scannerVariant = false;
};

// The choices area after a type is picked: the caption and the instructions (empty: they stay as
// they were) and whether the area can be typed in. Its text is never cleared.
struct NewQuestionChoicesArea {
    QString caption;
    QString instructions;
    bool enabled = false;
};
NewQuestionChoicesArea NewQuestion_ChoicesArea(int type, bool scannerVariant);

enum class NewQuestionFocus { Unchanged, Heading, Choices };

// Why the form adds nothing: an information message under its title, then the focus.
struct NewQuestionRefusal {
    QString message;
    QString title;
    NewQuestionFocus focus = NewQuestionFocus::Unchanged;
};

// The checks in their order; the first that fails is the answer, none when the question can be
// built. No type picked is refused with its own message.
std::optional<NewQuestionRefusal> NewQuestion_Check(const NewQuestionInput& input);

// The lines of a box's text, CR LF and LF both ending a line; a line of blanks is kept.
QStringList NewQuestion_Lines(const QString& text);

// The question for the form (which passed the checks), made by the questionnaire's registered
// classes and added nowhere: the cleaned heading, the text with "<br />" where a line ended, and
// the choices (numbered over the non-empty lines) or the topics of its type. Null when the type
// is none of the list's or its class is not registered.
std::shared_ptr<QuestionBase> NewQuestion_Build(const NewQuestionInput& input, Questionnaire& factory);
