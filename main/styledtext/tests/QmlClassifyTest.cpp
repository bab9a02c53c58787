// The classification of an older document's paragraphs: the kind each line is and the text
// left of it once its marks are taken off.
#include "styledtext/QmlConversion.h"

#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <gtest/gtest.h>

namespace {

// One row of the table below: the line handed to QSTYLE_GetCurParID, then the kind and the
// remaining text it must give back. The rows share one loop, so a failure would point at the same
// source line for each of them; `what` is printed with it to tell which row failed.
struct ClassifyCase {
    const char* what;
    QString line;
    int kind;
    QString text;
};

} // namespace

TEST(QmlClassify, EveryKindAndItsEdgeCases)
{
    // The table test below finds one essay pattern, 58 underscores long. A run of exactly 58
    // therefore stands on the boundary, and a run of 20 stays a fill-in field.
    const QString under58(58, u'_');
    const QString under20(20, u'_');
    // clang-format off
    const QList<ClassifyCase> cases = {
        { "empty line", "", QmlQuestionText, "" },
        { "no mark keeps its tags", "<B>How we work</B> today", QmlQuestionText, "<B>How we work</B> today" },
        { "Wingdings m", "m Yes", QmlChooseOne, "Yes" },
        { "m running into a tag", "m<B>Yes</B>", QmlChooseOne, "<B>Yes</B>" },
        { "m with a go-to", "m Yes [Go to Q5]", QmlChooseOneGoTo, "Yes" },
        { "m with an opener-less jump", "m No SKIP TO Q9", QmlChooseOneGoTo, "No" },
        { "m with underscores", "m Other ____", QmlChooseOneSpecify, "Other " },
        { "q", "q Apples", QmlChooseAll, "Apples" },
        { "q with underscores", "q Something else ______", QmlChooseAllSpecify, "Something else " },
        { "heading digits kept", "5. How old are you?", QmlQuestionHeading, "5. How old are you?" },
        { "Q. removed", "Q. Age", QmlQuestionHeading, "Age" },
        { "QUESTION removed", "QUESTION 12 Your name", QmlQuestionHeading, "12 Your name" },
        { "Q. inside a tag", "<B>Q. Age</B>", QmlQuestionHeading, "<B> Age</B>" },
        { "Q.M", "Q . m", QmlQuestionHeading, "M" },
        { "58 underscores: essay", "Comments " + under58, QmlEssay, "Comments" },
        { "fewer underscores: fill in", "Name " + under20, QmlFillInBlank, "Name" },
        { "fill in the number", "#: Age", QmlFillInNumber, "Age" },
        { "^^ is a command", "^^ a note", QmlCommand, "^ a note" },
        { "^ command", "^GOTO Q5", QmlCommand, "GOTO Q5" },
        { "; comment", "; a comment", QmlComment, "a comment" },
        { "SECTION and a blank", "SECTION Demographics", QmlSectionHeading, "Demographics" },
        { "SECTION: removed whole", "SECTION: Background", QmlSectionHeading, "Background" },
        { "topic ending in a tab and m", "Price\tm", QmlChooseOnePerTopic, "Price" },
        { "scale item", "t Excellent", QmlScaleDefinition, "Excellent" },
        { "go-to instruction", "[Go to question 12]", QmlGoTo, "question 12]" },
        { "go-to instruction without a bracket", "Go to 12", QmlGoTo, "12" },
        // "go to" in running text is no jump.
        { "m with go to inside its sentence", "m I go to church", QmlChooseOne, "I go to church" },
        { "m with a jump after go to in its sentence", "m I go to work [Go to 4]", QmlChooseOneGoTo, "I go to work" },
        { "m with a round-bracket jump", "m No (skip to question Income).", QmlChooseOneGoTo, "No" },
        { "m with a word in round brackets", "m Sundays (go to church)", QmlChooseOne, "Sundays (go to church)" },
        { "a jump of the first of two choices", "m Yes [Go to 5] m No", QmlChooseOneGoTo, "Yes" },
        { "a sentence beginning with Go to", "Go to the next page when done.", QmlQuestionText,
          "Go to the next page when done." },
        { "a word beginning with Goto", "Gotopia is far", QmlQuestionText, "Gotopia is far" },
        // A character reference is text: "&lt;5" does not begin with a heading number.
        { "a reference first is text", "&lt;5 years", QmlQuestionText, "&lt;5 years" },
        { "a reference last stays", "m More than 5 &gt;", QmlChooseOne, "More than 5 &gt;" },
    };
    // clang-format on
    for (const ClassifyCase& c : cases) {
        // Declared inside the loop so that each row starts from an empty text and kind 0; an
        // answer left by the row before cannot pass for this row's.
        QString text;
        int kind = 0;
        QSTYLE_GetCurParID(c.line, text, kind);
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
    // Read once after the loop: a row that left a diagnostic fails here even when its kind and
    // text came out as expected.
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

TEST(QmlClassify, TheTableDecodesItsCaretsOnce)
{
    // The lists are read directly here, without a line being classified first, so the test asks
    // for the set-up itself.
    QSTYLE_Init();
    QStringList prefixes;
    // The picked entries keep their order in the list, so the comparison pins the order as well as
    // the patterns. "(kept)" marks a prefix that stays in the text: "2:5(kept)" is why "5. How old
    // are you?" keeps its number in the table above.
    for (const QmlPrefix& p : QSTYLE_PrefixList()) {
        if (p.Kind == QmlQuestionHeading || p.Kind == QmlCommand || p.Kind == QmlComment || p.Kind == QmlChooseAll)
            prefixes << QString::number(p.Kind) + u':' + p.Pattern + (p.Remove ? QString() : QStringLiteral("(kept)"));
    }
    // The caret stands under both 15 and 16. The rows "^^ a note" and "^GOTO Q5" of the first test
    // expect QmlCommand for both, with one caret taken off.
    EXPECT_EQ(prefixes,
        QStringList({ "2:Q.", "2:Q:", "2:QUE.", "2:QUE:", "2:QST.", "2:QST:", "2:QUESTION ", "2:QUESTION:", "2:^Q",
            "2:1(kept)", "2:2(kept)", "2:3(kept)", "2:4(kept)", "2:5(kept)", "2:6(kept)", "2:7(kept)", "2:8(kept)",
            "2:9(kept)", "7:Q ", "7:Q\t", "7:[]", "7:[ ]", "7:[  ]", "7:[   ]", "15:^", "16:;", "16:^" }));
    QStringList suffixes;
    // An essay pattern is shown by its length, so "13:58" means 58 characters of kind 13.
    for (const QmlSuffix& s : QSTYLE_SuffixList()) {
        if (s.Kind == QmlChooseOnePerTopic || s.Kind == QmlEssay)
            suffixes << QString::number(s.Kind) + u':'
                    + (s.Kind == QmlEssay ? QString::number(s.Pattern.size()) : s.Pattern);
    }
    EXPECT_EQ(suffixes,
        QStringList({ "10:\tM", "10: M", "10:[]", "10:[ ]", "10:[  ]", "10:[   ]", "10:()", "10:( )", "10:(  )",
            "10:(   )", "13:58" }));
    // Of candidates of equal rank the first wins; otherwise the highest.
    EXPECT_EQ(QSTYLE_GetCurParID_GetPreced({ QmlChooseOneGoTo, QmlChooseOneGoTo }), 1);
    // The result is a place in the list counted from 1, not a kind: 4 points at QmlChooseAll,
    // which outranks the three before it.
    EXPECT_EQ(QSTYLE_GetCurParID_GetPreced({ QmlFillInBlank, QmlEssay, QmlChooseOne, QmlChooseAll }), 4);
}

TEST(QmlClassify, ALineClassifiedTwiceInARowGivesTheSameAnswer)
{
    QString text;
    int kind = 0;
    QSTYLE_GetCurParID(QStringLiteral("m Yes"), text, kind);
    // The second call gets the same line with text and kind still filled by the first; it must not
    // strip the mark from an answer already stripped, nor leave either one empty.
    QSTYLE_GetCurParID(QStringLiteral("m Yes"), text, kind);
    EXPECT_EQ(kind, QmlChooseOne);
    EXPECT_EQ(text, "Yes");
    // A different line straight after must replace the answer, so nothing remembered from "m Yes"
    // may be given out for it.
    QSTYLE_GetCurParID(QStringLiteral("q Yes"), text, kind);
    EXPECT_EQ(kind, QmlChooseAll);
}
