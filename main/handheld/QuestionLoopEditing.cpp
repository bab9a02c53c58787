/*
 * Edits loops over a flat list of questions, where nesting exists only as each question's
 * ACLoopParent, the XML heading of the loop start it belongs to. refill() derives the display rows
 * and the depth table from those parents and selects the kept row again, which sets mCurrent.
 * StartLoop(), EndCurrentLoop() and RemoveLoop() work on mCurrent, test their own enabling
 * condition first, rewrite parents in list order and mark the questionnaire dirty. Rows handed out
 * earlier do not follow such a change, so refill() has to be called again to show it.
 */
#include "handheld/QuestionLoopEditing.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/QuestionTypeIcon.h"
#include "model/Questionnaire.h"

#include <QSet>

namespace {

const QString kEnd = QStringLiteral("End");

// The reference is used after the local pointer is gone, so the question itself must go on holding
// its properties.
QuestionProperties& propertiesOf(const IQuestion& question)
{
    const std::shared_ptr<QuestionProperties> p = const_cast<IQuestion&>(question).Properties();
    if (!p)
        throw AppError(91, QStringLiteral("The question has no properties."));
    return *p;
}

} // namespace

QuestionLoopEditing::QuestionLoopEditing(Questionnaire& questionnaire)
    : mQuestionnaire(questionnaire)
{
    // This only notes the row; mCurrent is set once select() runs, which refill() does for a kept
    // row.
    if (questionCount() > 1)
        mSelectedRow = 1;
}

int QuestionLoopEditing::questionCount() const
{
    const std::shared_ptr<QuestionList>& questions = mQuestionnaire.Questions();
    return questions ? questions->Count() : 0;
}

std::shared_ptr<IQuestion> QuestionLoopEditing::questionAt(int row) const
{
    // Rows are 1-based, and one out of range gives null. The walks below stay within 1 to
    // questionCount() and so use the result unchecked.
    if (row < 1 || row > questionCount())
        return nullptr;
    return mQuestionnaire.Questions()->Item(row);
}

QList<QuestionLoopEditing::Row> QuestionLoopEditing::refill()
{
    QList<Row> rows;
    guarded(QStringLiteral("UpdateHeadingList"), [&] {
        // Depths are built in the same pass that reads them, so a start must stand before its
        // questions. A start A at depth 0 enters 1 for its heading; a start B inside A then gets
        // depth 1 and enters 2 for its own questions.
        mDepths.clear();
        const int count = questionCount();
        for (int i = 1; i <= count; ++i) {
            const std::shared_ptr<IQuestion> question = questionAt(i);
            const QuestionProperties& p = propertiesOf(*question);
            Row row;
            row.heading = question->Heading();
            row.depth = depthOf(p.ACLoopParent);
            row.icon = QuestionTypeIcon(question->XMLType(), p.ACQuestionType);
            row.loopStart = p.ACLoopStart;
            if (p.ACLoopStart) {
                row.exit = p.ACLoopExit;
                mDepths.insert(question->XmlHeading(), row.depth + 1);
            }
            rows.append(row);
        }
    });
    // The kept row is selected again; it may have gone with a question.
    if (mSelectedRow > 0)
        select(mSelectedRow);
    return rows;
}

int QuestionLoopEditing::depthOf(const QString& loopParent) const
{
    // A parent not yet in the table counts as the outermost level, like no parent at all.
    return loopParent.isEmpty() ? 0 : mDepths.value(loopParent, 0);
}

void QuestionLoopEditing::select(int row)
{
    guarded(QStringLiteral("HeadingList_SelChange"), [&] {
        std::shared_ptr<IQuestion> question = questionAt(row);
        // A row without a question leaves the earlier selection as it was.
        if (!question)
            return;
        mCurrent = std::move(question);
        mSelectedRow = row;
    });
}

bool QuestionLoopEditing::IsLastQuestion() const
{
    return mSelectedRow > 0 && mSelectedRow == questionCount();
}

bool QuestionLoopEditing::startEnabled() const
{
    if (!mCurrent)
        return false;
    const QuestionProperties& p = propertiesOf(*mCurrent);
    // The last question cannot start a loop, as none follows it to be taken in.
    return p.ACQuestionType != 0 && !IsLastQuestion() && !p.ACLoopStart;
}

bool QuestionLoopEditing::endEnabled() const
{
    if (!mCurrent)
        return false;
    // Position 1 is the question right after the start; ending the loop there would move out all
    // the questions that name it as parent and leave it empty.
    return !propertiesOf(*mCurrent).ACLoopParent.isEmpty() && LoopChildPosition(*mCurrent) > 1;
}

bool QuestionLoopEditing::removeEnabled() const
{
    return mCurrent && propertiesOf(*mCurrent).ACLoopStart;
}

void QuestionLoopEditing::StartLoop()
{
    guarded(QStringLiteral("CmdStartLoop_Click"), [&] {
        if (!startEnabled())
            return;
        QuestionProperties& start = propertiesOf(*mCurrent);
        start.ACLoopStart = true;
        start.ACLoopExit = questionAt(1)->XmlHeading();
        const QString parent = mCurrent->XmlHeading();
        // The new loop takes every following question up to and including the next loop start,
        // whose own loop then lies inside the new one.
        bool after = false;
        const int count = questionCount();
        // The start is skipped and keeps its own parent. With Q3 already a start holding Q4,
        // starting at Q1 gives Q2 and Q3 the parent Q1, while Q4 keeps Q3. The break comes after
        // the assignment so that Q3 itself is taken in.
        for (int i = 1; i <= count; ++i) {
            const std::shared_ptr<IQuestion> question = questionAt(i);
            if (!after) {
                after = question == mCurrent;
                continue;
            }
            QuestionProperties& p = propertiesOf(*question);
            p.ACLoopParent = parent;
            if (p.ACLoopStart)
                break;
        }
        mQuestionnaire.IsDirty = true;
    });
}

void QuestionLoopEditing::EndCurrentLoop()
{
    guarded(QStringLiteral("CmdEndLoop_Click"), [&] {
        if (!endEnabled())
            return;
        // depthOf() reads the table refill() builds, and parents may have changed since it was
        // last filled.
        refill();
        const QString loop = propertiesOf(*mCurrent).ACLoopParent;
        const int depth = depthOf(loop);
        // The parent of the loop's own start: the parent of the last question before this one that
        // lies one level out (the start itself is one).
        QString outer;
        const int count = questionCount();
        int i = 1;
        // Say Q1 starts a loop holding the start Q2, and Q3 and Q4 name Q2. Ending at Q4 gives
        // depth 2; Q2's parent Q1 has depth 1, so outer becomes Q1, and Q4 moves to it while Q3
        // stays.
        for (; i <= count; ++i) {
            const std::shared_ptr<IQuestion> question = questionAt(i);
            if (question == mCurrent)
                break;
            const QString parent = propertiesOf(*question).ACLoopParent;
            if (depthOf(parent) == depth - 1)
                outer = parent;
        }
        // The walk goes on from the current question, which is thus the first to move out. It runs
        // to the end of the list because questions of this loop may follow a nested one, whose own
        // questions name another parent and are left alone.
        for (; i <= count; ++i) {
            QuestionProperties& p = propertiesOf(*questionAt(i));
            if (p.ACLoopParent == loop)
                p.ACLoopParent = outer;
        }
        mQuestionnaire.IsDirty = true;
    });
}

void QuestionLoopEditing::RemoveLoop()
{
    guarded(QStringLiteral("CmdRemoveLoop_Click"), [&] {
        if (!removeEnabled())
            return;
        QuestionProperties& start = propertiesOf(*mCurrent);
        start.ACLoopStart = false; // the exit is kept, for a start made again
        const QString loop = mCurrent->XmlHeading();
        // The loop's own questions move one level out. The walk passes over the questions of
        // loops nested in it, which keep their parents, and goes on to the loop's questions after
        // them, so no question is left naming a start that is none.
        QSet<QString> inside { loop };
        bool after = false;
        const int count = questionCount();
        // With A holding the start B, C in B, D in A and E outside, removing A gives B and D the
        // parent A had, leaves C with B, and stops at E. A nested start must join the set before
        // the next question is tested, or the walk would stop at C and miss D.
        for (int i = 1; i <= count; ++i) {
            const std::shared_ptr<IQuestion> question = questionAt(i);
            if (!after) {
                after = question == mCurrent;
                continue;
            }
            QuestionProperties& p = propertiesOf(*question);
            if (!inside.contains(p.ACLoopParent))
                break;
            if (p.ACLoopStart)
                inside.insert(question->XmlHeading());
            if (p.ACLoopParent == loop)
                p.ACLoopParent = start.ACLoopParent;
        }
        mQuestionnaire.IsDirty = true;
    });
}

// Counts list places after the start, questions of nested loops included: with the start in row 3,
// the question in row 5 has position 2. The result is 0 without a parent, or when the start is not
// found before the question.
int16_t QuestionLoopEditing::LoopChildPosition(const IQuestion& question) const
{
    return guarded(QStringLiteral("LoopChildPosition"), int16_t(0), [&]() -> int16_t {
        const QString loop = propertiesOf(question).ACLoopParent;
        if (loop.isEmpty())
            return 0;
        int count = 0;
        bool passed = false;
        const int total = questionCount();
        for (int i = 1; i <= total; ++i) {
            const std::shared_ptr<IQuestion> q = questionAt(i);
            // Questions are matched by address, so the argument must be the listed object and not
            // a copy.
            if (q.get() == &question)
                return passed ? Rt::toInt16(count) : int16_t(0);
            if (passed)
                ++count;
            else if (q->XmlHeading() == loop) {
                passed = true;
                count = 1;
            }
        }
        return 0;
    });
}

bool QuestionLoopEditing::editAllowed(int row, int column) const
{
    const std::shared_ptr<IQuestion> question = questionAt(row);
    // Column 1 holds the loop exit, which only a loop start has.
    return question && column == 1 && propertiesOf(*question).ACLoopStart;
}

QStringList QuestionLoopEditing::exitList() const
{
    QStringList list;
    const int count = questionCount();
    // Exits are offered as XML headings, the same form StartLoop() stores.
    for (int i = 1; i <= count; ++i)
        list.append(questionAt(i)->XmlHeading());
    list.append(kEnd);
    return list;
}

void QuestionLoopEditing::edited(int row, int column, const QString& text)
{
    // The conditions of editAllowed() are tested again here, so text for another row or column
    // changes no question.
    if (const std::shared_ptr<IQuestion> question = questionAt(row); question && column == 1) {
        QuestionProperties& p = propertiesOf(*question);
        if (p.ACLoopStart)
            p.ACLoopExit = text;
    }
    mQuestionnaire.IsDirty = true;
}
