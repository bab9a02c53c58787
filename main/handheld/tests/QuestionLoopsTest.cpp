// The loop operations of the "Question Looping" dialog on questionnaires written in a short form:
// each question as heading ":" scanner kind, then "*" and the exit for a loop start, then "<" and
// its loop parent ("1:1 2:1*Q1 3:0<Q2"). The state after an operation is read back in the same
// form without the kinds ("1 2*Q1 3<Q2").
#include "model/tests/FileTestSupport.h"

#include "handheld/QuestionLoopEditing.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class QuestionLoops : public FileTest::FileFixture {
protected:
    std::shared_ptr<Questionnaire> questionnaire(const QString& shortForm)
    {
        static const QRegularExpression token(QStringLiteral("^(\\w+):(\\d)(?:\\*(\\w+))?(?:<(\\w+))?$"));
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire version=\"6\">";
        for (const QString& item : shortForm.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = token.match(item);
            EXPECT_TRUE(m.hasMatch()) << item.toStdString();
            xml += "<Question name=\"Q" + m.captured(1).toUtf8() + "\" type=\"text\" acqsttype=\""
                + m.captured(2).toUtf8() + "\"";
            if (!m.captured(3).isEmpty())
                xml += " acloopstart=\"True\" acloopexit=\"" + m.captured(3).toUtf8() + "\"";
            if (!m.captured(4).isEmpty())
                xml += " acloopparent=\"" + m.captured(4).toUtf8() + "\"";
            xml += ">Question " + m.captured(1).toUtf8() + "<TextField xmltype=\"text\">A</TextField></Question>";
        }
        xml += "</Questionnaire>";
        auto q = loaded(xml);
        q->IsDirty = false;
        return q;
    }

    static QString state(Questionnaire& q)
    {
        QStringList items;
        for (int i = 1; i <= q.Questions()->Count(); ++i) {
            const auto& question = q.Questions()->Item(i);
            const QuestionProperties& p = *question->Properties();
            QString item = question->Heading();
            if (p.ACLoopStart)
                item += QLatin1Char('*') + p.ACLoopExit;
            if (!p.ACLoopParent.isEmpty())
                item += QLatin1Char('<') + p.ACLoopParent;
            items.append(item);
        }
        return items.join(QLatin1Char(' '));
    }

    // The enabled buttons as "S" (Start Loop), "E" (End Current Loop), "R" (Remove Loop), "." off.
    static QString buttons(const QuestionLoopEditing& loops)
    {
        return QString::fromLatin1(loops.startEnabled() ? "S" : ".") + QLatin1String(loops.endEnabled() ? "E" : ".")
            + QLatin1String(loops.removeEnabled() ? "R" : ".");
    }

    static QString depths(QuestionLoopEditing& loops)
    {
        QString text;
        for (const QuestionLoopEditing::Row& row : loops.refill())
            text += QString::number(row.depth);
        return text;
    }
};

TEST_F(QuestionLoops, OperationsOnTheSelectedQuestion)
{
    // clang-format off
    const struct { const char* before; int row; char action; const char* buttons; const char* after; const char* depths; } cases[] = {
        // the last question cannot start a loop, nor can a question of kind 0 (which can lie in one)
        { "1:1 2:1 3:1",                      3, '-', "...", "1 2 3",                        "000" },
        { "1:0 2:1 3:1",                      1, '-', "...", "1 2 3",                        "000" },
        { "1:1 2:1*Q1 3:0<Q2 4:1",            3, '-', "...", "1 2*Q1 3<Q2 4",                "0010" },
        // a start on the first question exits to itself, on a later one to the first question
        { "1:1 2:1 3:1",                      1, 'S', "S..", "1*Q1 2<Q1 3<Q1",               "011" },
        { "1:1 2:1 3:1 4:1 5:1",              3, 'S', "S..", "1 2 3*Q1 4<Q3 5<Q3",           "00011" },
        // ending on question 5 leaves 4 alone in the loop; the first question after a start
        // cannot end it
        { "1:1 2:1 3:1*Q1 4:1<Q3 5:1<Q3",     5, 'E', ".E.", "1 2 3*Q1 4<Q3 5",              "00010" },
        { "1:1 2:1 3:1*Q1 4:0<Q3 5:1<Q3",     4, '-', "...", "1 2 3*Q1 4<Q3 5<Q3",           "00011" },
        // a start inside a loop nests: the questions up to and including the next start move in
        { "1:1 2:1*Q1 3:1<Q2 4:1<Q2 5:1*Q1<Q2 6:1<Q5 7:1<Q5",
                                              3, 'S', "S..", "1 2*Q1 3*Q1<Q2 4<Q3 5*Q1<Q3 6<Q5 7<Q5", "0012233" },
        // ending a nested loop gives the rest to the enclosing loop
        { "1:1 2:1*Q1 3:1<Q2 4:1*Q1<Q2 5:1<Q4 6:1<Q4 7:1<Q2",
                                              6, 'E', "SE.", "1 2*Q1 3<Q2 4*Q1<Q2 5<Q4 6<Q2 7<Q2", "0011211" },
        // removing a loop moves its questions one level out; a nested loop keeps its own, and
        // the loop's questions after the nested loop move out too
        { "1:1 2:1*Q1 3:1<Q2 4:1*Q1<Q2 5:1<Q4 6:1<Q4",
                                              2, 'R', "..R", "1 2 3 4*Q1 5<Q4 6<Q4",         "000011" },
        { "1:1 2:1*Q1 3:1<Q2 4:1*Q1<Q2 5:1<Q4 6:1<Q2 7:1",
                                              2, 'R', "..R", "1 2 3 4*Q1 5<Q4 6 7",          "0000100" },
        { "1:1 2:1*Q1 3:1<Q2 4:1*Q7<Q2 5:1<Q4 6:1<Q4",
                                              4, 'R', ".ER", "1 2*Q1 3<Q2 4<Q2 5<Q2 6<Q2",    "001111" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " row " + std::to_string(c.row) + " " + c.action);
        auto q = questionnaire(QString::fromLatin1(c.before));
        QuestionLoopEditing loops(*q);
        loops.refill();
        loops.select(c.row);
        EXPECT_EQ(buttons(loops), QLatin1String(c.buttons));
        switch (c.action) {
        case 'S':
            loops.StartLoop();
            break;
        case 'E':
            loops.EndCurrentLoop();
            break;
        case 'R':
            loops.RemoveLoop();
            break;
        default:
            // every button is a no-op where it is disabled
            loops.StartLoop();
            loops.EndCurrentLoop();
            loops.RemoveLoop();
        }
        EXPECT_EQ(state(*q), QLatin1String(c.after));
        EXPECT_EQ(depths(loops), QLatin1String(c.depths));
        EXPECT_EQ(q->IsDirty, c.action != '-');
    }
}

TEST_F(QuestionLoops, NoRowIsSelectedWithOneQuestionAndTheButtonsChangeNothing)
{
    {
        auto q = questionnaire(QStringLiteral("1:1"));
        QuestionLoopEditing loops(*q);
        loops.refill();
        EXPECT_EQ(loops.selectedRow(), 0);
        EXPECT_EQ(loops.current(), nullptr);
        EXPECT_EQ(buttons(loops), QLatin1String("..."));
        loops.StartLoop();
        loops.EndCurrentLoop();
        loops.RemoveLoop();
        EXPECT_EQ(state(*q), QLatin1String("1"));
        EXPECT_FALSE(q->IsDirty);
    }
    // with two, the first row is selected by the first refill
    auto q = questionnaire(QStringLiteral("1:1 2:1"));
    QuestionLoopEditing loops(*q);
    loops.refill();
    EXPECT_EQ(loops.selectedRow(), 1);
    EXPECT_EQ(loops.current(), q->Questions()->Item(1));
    EXPECT_FALSE(loops.IsLastQuestion());
    loops.select(2);
    EXPECT_TRUE(loops.IsLastQuestion());
    loops.select(3); // no such row: the selection stays
    EXPECT_EQ(loops.selectedRow(), 2);
}

TEST_F(QuestionLoops, ChildPositionCountsTheQuestionsOfNestedLoops)
{
    auto q = questionnaire(QStringLiteral("1:1 2:1*Q1 3:1<Q2 4:1*Q1<Q2 5:1<Q4 6:1<Q2 7:1"));
    QuestionLoopEditing loops(*q);
    QString positions;
    for (int i = 1; i <= q->Questions()->Count(); ++i)
        positions += QString::number(loops.LoopChildPosition(*q->Questions()->Item(i)));
    EXPECT_EQ(positions, QLatin1String("0012140"));
}

TEST_F(QuestionLoops, TheExitIsEditedOnlyInTheExitCellOfALoopStart)
{
    auto q = questionnaire(QStringLiteral("1:1 2:1*Q1 3:1<Q2 4:1"));
    QuestionLoopEditing loops(*q);
    loops.refill();
    EXPECT_EQ(loops.exitList(), QStringList({ "Q1", "Q2", "Q3", "Q4", "End" }));
    // clang-format off
    const struct { int row; int column; bool allowed; } cells[] = {
        { 2, 1, true },
        { 2, 0, false }, // the heading
        { 0, 1, false }, // the header row
        { 3, 1, false }, // not a loop start
        { 5, 1, false }, // no such question
    };
    // clang-format on
    for (const auto& c : cells)
        EXPECT_EQ(loops.editAllowed(c.row, c.column), c.allowed) << c.row << "," << c.column;

    loops.select(2);
    loops.edited(2, 1, QStringLiteral("End"));
    EXPECT_EQ(state(*q), QLatin1String("1 2*End 3<Q2 4"));
    EXPECT_TRUE(q->IsDirty);
    q->IsDirty = false;
    loops.edited(3, 1, QStringLiteral("Q1")); // not a start: nothing stored
    EXPECT_EQ(state(*q), QLatin1String("1 2*End 3<Q2 4"));
}

TEST_F(QuestionLoops, RowsCarryTheTypePictureAndTheExitOfEachStart)
{
    auto q = loaded("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire version=\"6\">"
                    "<Question name=\"Q1\" type=\"single\">A<ChoiceList><Choice value=\"1\">x</Choice></ChoiceList>"
                    "</Question>"
                    "<Question name=\"Q2\" type=\"text\" acqsttype=\"1\" acloopstart=\"True\" acloopexit=\"End\">B"
                    "<TextField xmltype=\"text\">A</TextField></Question>"
                    "<Question name=\"Q3\" type=\"textarea\" acloopparent=\"Q2\">C</Question>"
                    "<Question name=\"Q4\" type=\"text\" acqsttype=\"2\">D<TextField xmltype=\"text\">A</TextField>"
                    "</Question></Questionnaire>");
    QuestionLoopEditing loops(*q);
    const QList<QuestionLoopEditing::Row> rows = loops.refill();
    ASSERT_EQ(rows.size(), 4);
    // clang-format off
    const struct { const char* heading; const char* exit; int depth; int icon; } expected[] = {
        { "1", "",    0, 1 },
        { "2", "End", 0, 7 },
        { "3", "",    1, 4 },
        { "4", "",    0, 6 },
    };
    // clang-format on
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].heading, QLatin1String(expected[i].heading)) << i;
        EXPECT_EQ(rows[i].exit, QLatin1String(expected[i].exit)) << i;
        EXPECT_EQ(rows[i].depth, expected[i].depth) << i;
        EXPECT_EQ(rows[i].icon, expected[i].icon) << i;
    }
}

} // namespace
