// The question loops of a scanner survey as the "Question Looping" dialog edits them, without a
// window: the rows the grid shows (heading, exit, depth, type picture), the selected question and
// the enabling of the dialog's three buttons, Start Loop, End Current Loop and Remove Loop, and the
// exit question with its list. Every change is made at once to the questions' properties.
//
// A loop is its start question S and the run of questions after it whose loop parent is the XML
// heading of S; a loop start may lie in another loop, so loops nest. The depth of a question is 0
// with no loop parent, else the depth of its parent's loop (the depth table, rebuilt on refill).
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class IQuestion;
class Questionnaire;

class QuestionLoopEditing {
public:
    struct Row {
        QString heading; // column 0
        QString exit; // column 1: the exit of a loop start, else empty
        int depth = 0; // the outline level
        int icon = 0; // QuestionTypeIcon of the question
        bool loopStart = false;
    };

    // The questionnaire must outlive the object. No row is selected; with more than one question
    // the selected row number becomes 1 (selected by the first refill).
    explicit QuestionLoopEditing(Questionnaire& questionnaire);

    // Rebuilds the depth table and gives one row per question in questionnaire order (row n of
    // the grid is element n - 1).
    QList<Row> refill();
    // The depth of the questions whose loop parent is the given XML heading; 0 for the empty
    // heading and for a heading that starts no loop.
    int depthOf(const QString& loopParent) const;

    // Selects row `row` (1 = the first question) and makes its question current; 0 or a row
    // without a question changes nothing.
    void select(int row);
    // The row number kept across refills (0: none yet).
    int selectedRow() const { return mSelectedRow; }
    std::shared_ptr<IQuestion> current() const { return mCurrent; }
    // Whether the selected row is the last row.
    bool IsLastQuestion() const;

    bool startEnabled() const;
    bool endEnabled() const;
    bool removeEnabled() const;

    // The buttons' operations on the current question; nothing without one or when the button
    // is disabled. The caller refills afterwards. Each marks the questionnaire changed.
    void StartLoop();
    void EndCurrentLoop();
    void RemoveLoop();

    // The question's position in its loop: 1 directly after the loop start, the questions of
    // nested loops in between counted too; 0 when the question is in no loop.
    int16_t LoopChildPosition(const IQuestion& question) const;

    // Whether an edit of the cell may start: column 1 of a loop start's row only.
    bool editAllowed(int row, int column) const;
    // The exit list: every question's XML heading in questionnaire order, then "End".
    QStringList exitList() const;
    // After an edit of the cell: the exit of the row's loop start becomes the text. Every edit
    // marks the questionnaire changed.
    void edited(int row, int column, const QString& text);

private:
    std::shared_ptr<IQuestion> questionAt(int row) const;
    int questionCount() const;

    Questionnaire& mQuestionnaire;
    std::shared_ptr<IQuestion> mCurrent;
    int mSelectedRow = 0;
    QHash<QString, int> mDepths;
};
