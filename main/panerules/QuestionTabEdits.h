// What the property pane's question tab writes into the questionnaire, without its window: each
// control's value stored into the selected question, or into every question the type filter
// admits when the All row is selected, with the rules of each question class (the validation a
// "Custom" tick stores, where a layout goes, how a destination is stored, the allocation total,
// the choose-many validation list).
#pragma once

#include "model/IPaneView.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class IQuestion;
class Questionnaire;

// The five boxes the All row summarises, and the randomize box of one question.
enum class QuestionTabBox { HideQuestion, HideHeading, Required, RequireSpecifies, ReverseOrder, Randomize };

// The value a box writes: ticked true, cleared false, and nothing at all while it still shows the
// mixed state of the All row (some of the questions have the setting, some not).
std::optional<bool> QuestionTab_BoxValue(PaneTick shown);

// The validation texts of a choose-many question with n shown choices, in the order the list
// offers them: "Choose At Least " for 1 to n, "Choose At Most " and "Choose Exactly " for 2 to
// n, each followed by the count ("One Choice", "Two Choices" ... "Ten Choices", "11 Choices").
// 3n - 2 texts, none for n below 1.
QStringList ChooseManyValidations(int n);

// The allocation total box: what a typed text does.
struct AllocationTotalInput {
    enum class Action {
        PutBack, // the box is emptied: the stored total is shown again, nothing is written
        Refuse, // no number: "Please Enter A Number", the stored total shown again, nothing written
        Unchanged, // the stored total itself: nothing to do (it is not checked again)
        Store, // a number: stored as the total
    };
    Action action = Action::Unchanged;
    QString total; // the text to store (Store)
};
// A plain decimal number in the C locale passes, with a sign and blanks around it; the stored
// text is the number without those blanks.
AllocationTotalInput QuestionTab_AllocationInput(const QString& typed, const QString& stored);

// The destination stored for the entry chosen in the destination list: in the scanner variant the
// entry's text; otherwise nothing for the first entry (the next question) and the entry's text
// for any other.
QString QuestionTab_DestinationOf(int position, const QString& entryText, bool scannerVariant);

// What a tick or a clear of "Custom" leaves for the tab's controls to show.
struct CustomCheckResult {
    bool fillIn = false; // the allocation controls apply
    bool needsDefaultTotal = false; // a fill-in question ticked without a total: "100" is given
    bool buttonApplies = false; // the "Configure..." button (neither fill-in nor matrix)
    bool buttonEnabled = false; // and whether it is enabled
};

// The writes of the question tab into one questionnaire. The target of an edit is the current
// question; without one (the All row) every question of the questionnaire, in order, that the
// filter admits. Each write marks the questionnaire changed as soon as it has changed a question;
// a failure ends the edit with an AppError to the caller, and the questions written before keep
// their new values (the questionnaire is then already marked changed).
class QuestionTabEdits {
public:
    QuestionTabEdits(Questionnaire& questionnaire, std::shared_ptr<IQuestion> current, const QString& filterType);

    bool allQuestions() const { return !mCurrent; }

    // ---- All questions or the current one.
    // The input type by its display name ("Radio Buttons", "Dropdown Box", "List Box",
    // "Checkboxes", "Text Box"); radio buttons also empty the list caption and clear Randomize,
    // a list box empties the caption.
    void setInputType(const QString& displayName);
    // The layout by its position in the list: the screen layout of a fill-in question (0 "Same
    // Screen", 1 "Different Screens") or its choice list's layout (0 List, 1 Columns, 2 Rows,
    // 3 Table Row); any layout but List clears Randomize. In all-questions mode the filter "text"
    // decides for the screen layout.
    void setLayout(int position);
    // The columns of the columns layout. An empty text stores nothing; a text that is no whole
    // number is refused with AppError 13 (type mismatch), one beyond 16 bits with 6 (overflow).
    void setColumns(const QString& text);
    // HideQuestion, HideHeading, Required (with every field of a fill-in question),
    // RequireSpecifies, ReverseChoices; Randomize of the current question only.
    void setBox(QuestionTabBox box, bool value);
    // The running total and its label: in all-questions mode every fill-in question, whatever the
    // filter.
    void setRunningTotal(bool value);
    void setTotalLabel(const QString& label);

    // ---- The current question only (nothing is written without one).
    // The list caption; "(None)" and blanks store the empty text.
    void setCaption(const QString& caption);
    // The preselected choice by its position in the list: 0 ("(None)") clears the preselection.
    void setPreselectedChoice(int position);
    // The text preselected in an essay answer.
    void setPreselectedText(const QString& text);
    // The symbol of a fill-in question's fields; "(None)" and blanks store the empty text.
    void setSymbol(const QString& symbol);
    // The validation a tick or a clear of "Custom" stores by the question's class: "allocation"
    // for a fill-in question (ticked: every field becomes the "float" type aligned "Right"),
    // "ranked" for a matrix, "Choose At Least One Choice" for a choose-many question, "Custom
    // Validation..." for any other; cleared: the empty text.
    CustomCheckResult setCustom(bool ticked);
    // A validation chosen from the choose-many list.
    void setValidation(const QString& validation);
    void setAllocationTotal(const QString& total);
    void setDestination(const QString& destination);
    // The scanner question type: 0 fill in the blank, 1 bar code, 2 single shopper, 3 multiple
    // shoppers.
    void setScannerType(int index);

    // The choose-many validation list of the current question, its choices shown without
    // condition counted; empty for any other class.
    QStringList chooseManyValidations();
    // The stored validation and allocation total of the current question.
    QString validation();
    QString allocationTotal();

    // The number of questions written by the edits so far.
    int written() const { return mWritten; }

private:
    void forEachTarget(bool fillInsOnly, const std::function<void(IQuestion&)>& write);
    IQuestion& current();
    void changed();

    Questionnaire& mQuestionnaire;
    std::shared_ptr<IQuestion> mCurrent;
    QString mFilterType;
    int mWritten = 0;
};
