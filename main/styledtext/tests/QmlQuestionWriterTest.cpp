// Pending questions of an older document written as QML lines: headings, limits, scales, choice
// values, specify fields and go-to jumps, and the converters of the paragraphs that need more
// than a split.
#include "styledtext/QmlConversion.h"

#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"
#include "textlib/String_Pieces.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The series of the items "<prefix>1" to "<prefix>n".
QString numberedSeries(const QString& prefix, int n)
{
    // Each item ends in a bar, the last one too: prefix "c" with 3 gives "c1|c2|c3|". That is how
    // the fields of a QmlQuestion hold their lists.
    QString series;
    for (int i = 1; i <= n; ++i)
        series += prefix + QString::number(i) + u'|';
    return series;
}

// The same items as numberedSeries, in the form a ^GET line has them: "c1", "c2", "c3" in quotes,
// with commas only between them.
QString quotedItems(const QString& prefix, int n)
{
    QStringList items;
    for (int i = 1; i <= n; ++i)
        items << u'"' + prefix + QString::number(i) + u'"';
    return items.join(QLatin1String(", "));
}

// The problem titles of a report.
QStringList titlesOf(const QmlProblemReport& report)
{
    QStringList titles;
    // The title runs to the carriage return, so the advice that follows it in the report is not
    // captured. A test can then compare the problems by title and in order.
    static const QRegularExpression title(QStringLiteral("\\*\\*\\* Problem: ([^\r]*)"));
    for (auto it = title.globalMatch(report.ReportText); it.hasNext();)
        titles << it.next().captured(1);
    return titles;
}

// One row: a pending question and the answers setting go in, and the QML lines and the titles of
// the reported problems must come out.
struct WriteCase {
    const char* what;
    QmlQuestion question;
    bool answersAsText;
    QStringList lines;
    QStringList problems;
};

// Fills the four fields that most rows need; a row that needs format fields or text sets them on
// the result.
QmlQuestion question(const QString& heading, const QString& type, const QString& choices, const QString& scale = {})
{
    QmlQuestion q;
    q.Heading = heading;
    q.GetType = type;
    q.Choices = choices;
    q.Scale = scale;
    return q;
}

} // namespace

TEST(QmlQuestionWriter, QuestionsBecomeTheirLines)
{
    // The choice named in FmtSpecify gets a field of its own. The writer therefore adds a second
    // question, Q3Specified, with "Other" as its one blank, after the question itself.
    QmlQuestion specify = question("Q3", "CHOICE", "Yes|Other|");
    specify.FmtSpecify = "Other|";
    specify.FmtBreak = "|<BR>|";
    specify.FmtChoice = "Yes|<B>Other</B>|";
    specify.Lines[0] = "Which one?|";
    QmlQuestion fillIn = question("Q9", "MULTITEXT", numberedSeries("b", 91));
    QmlQuestion value = question("Q10", "VALUE", "Age|");
    value.FmtSize = "4|";
    const QString good = QStringLiteral("\"Good\", \"Bad\", ");
    // clang-format off
    const QList<WriteCase> cases = {
        { "90 choices", question("Q1", "CHOICE", numberedSeries("c", 90)), true,
          { "^QUESTION Q1", "^GET CHOICE " + quotedItems("c", 90) }, {} },
        { "91 choices", question("Q1", "CHOICE", numberedSeries("c", 91)), true,
          { "^QUESTION Q1", "^GET CHOICE " }, { "Exceeded Choice Limit" } },
        { "91 scale items", question("Q2", "DROPDOWN", "Price|Service|", numberedSeries("s", 91)), true,
          { "^QUESTION Q2", "^GET DROPDOWN \"Price\", \"Service\"" }, { "Exceeded Choice Limit" } },
        { "91 topics", question("Q2", "DROPDOWN", numberedSeries("t", 91), "Good|Bad|"), true,
          { "^QUESTION Q2", "^GET DROPDOWN 2, " + good }, { "Exceeded Topic Limit" } },
        { "a missing scale", question("Q2", "DROPDOWN", "Price|Service|"), true,
          { "^QUESTION Q2", "^GET DROPDOWN 2, \"Missing Scale Definition\", \"\", \"Price\", \"Service\"" },
          { "Missing Scale Definition" } },
        { "scale items without topics", question("Q2", "DROPDOWN", "", "Good|Bad|"), true,
          { "^QUESTION Q2", "^GET CHOICE \"Good\", \"Bad\"" }, {} },
        { "a scale with topics", question("Q2", "DROPDOWN", "Price|Service|", "Good|Bad|"), true,
          { "^QUESTION Q2", "^GET DROPDOWN 2, " + good + "\"Price\", \"Service\"" }, {} },
        { "choice values numbered", question("Q4", "CHOICE", "Yes|No|"), false,
          { "^QUESTION Q4", "^GET CHOICE-VALUE \"1. Yes\", \"2. No\"" }, {} },
        { "choice values that are their positions", question("Q4", "CHOICE", "1| 2|3|"), false,
          { "^QUESTION Q4", "^GET CHOICE-VALUE \"1\", \" 2\", \"3\"" }, {} },
        { "scale values numbered", question("Q4", "DROPDOWN", "Price|", "Good|Bad|"), false,
          { "^QUESTION Q4", "^GET DROP-VALUE 2, \"1. Good\", \"2. Bad\", \"Price\"" }, {} },
        { "the specify question", specify, true,
          { "^QUESTION Q3", "Which one?", "^FORMAT BREAK \"|<BR>|\"", "^FORMAT SPECIFY \"Other|\"",
            "^FORMAT CHOICE \"Yes|<B>Other</B>|\"", "^GET CHOICE \"Yes\", \"Other\"", "^QUESTION Q3Specified",
            "^GET MULTITEXT \"Other\"", "" }, {} },
        { "91 blanks are written all the same", fillIn, true,
          { "^QUESTION Q9", "^GET MULTITEXT " + quotedItems("b", 91) }, { "Exceeded Topic Limit" } },
        { "a number", value, true, { "^QUESTION Q10", "^FORMAT SIZE \"4|\"", "^GET VALUE -16000, 16000" }, {} },
        { "an essay", question("Q11", "QUOTE", ""), true, { "^QUESTION Q11", "^GET QUOTE " }, {} },
    };
    // clang-format on
    for (const WriteCase& c : cases) {
        // A new state for each row: the writer remembers the headings it has used, and the second
        // row named Q2 would otherwise be renamed as a repeat.
        QmlWriterState state;
        state.AnswersAsText = c.answersAsText;
        QmlProblemReport report;
        // The writer empties the question it is given, so it works on a copy of the constant row.
        QmlQuestion q = c.question;
        StrList lines;
        QSTYLE_Cnv_Translation(lines, q, state, report);
        EXPECT_EQ(lines.toStringList(), c.lines) << c.what;
        EXPECT_EQ(titlesOf(report), c.problems) << c.what;
        // The emptied fields matter to a caller that goes on collecting into the same object: a
        // leftover choice or specify field would turn up in the next question.
        EXPECT_TRUE(q.Heading.isEmpty() && q.Choices.isEmpty() && q.FmtSpecify.isEmpty()) << c.what;
    }
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

TEST(QmlQuestionWriter, HeadingsAreCleanedAndRepeatsNumbered)
{
    // Shared by all the writes below, on purpose, since repeats are recognised only across
    // questions.
    QmlWriterState state;
    QmlProblemReport report;
    StrList lines;
    // The question is made anew for each call and only `lines`, `state` and `report` carry over.
    const auto write = [&](const QString& heading, const QString& type, const QString& text = {}) {
        QmlQuestion q = question(heading, type, "");
        q.Lines[0] = text;
        QSTYLE_Cnv_Translation(lines, q, state, report);
    };
    write("", "", "Welcome to the survey.|");
    write("Q1", "QUOTE");
    // Headings are compared without regard to case, so "q1" repeats "Q1" and becomes Untitled1;
    // the next "Q1" becomes Untitled2. The question without a heading further down takes Untitled3
    // from the same count.
    write("q1", "QUOTE");
    write("Q1", "QUOTE");
    write("5-b", "QUOTE");
    write("VLMVLMAge", "QUOTE");
    write("", "QUOTE");
    // A text without a type is written as ZZZZZZOK again: this name may repeat and uses up no
    // Untitled number.
    write("", "", "Thank you.|");
    QmlQuestion empty;
    empty.FmtBreak = "<BR>|"; // the format fields alone write nothing
    QSTYLE_Cnv_Translation(lines, empty, state, report);
    EXPECT_EQ(lines.toStringList(),
        QStringList({ "^QUESTION ZZZZZZOK", "Welcome to the survey.", "^GET OK ", "^QUESTION Q1", "^GET QUOTE ",
            "^QUESTION Untitled1", "^GET QUOTE ", "^QUESTION Untitled2", "^GET QUOTE ", "^QUESTION 5b", "^GET QUOTE ",
            "^QUESTION Age", "^GET QUOTE ", "^QUESTION Untitled3", "^GET QUOTE ", "^QUESTION ZZZZZZOK", "Thank you.",
            "^GET OK " }));
    EXPECT_TRUE(report.ReportText.isEmpty());

    EXPECT_TRUE(SurScp_ValidQstHdg("Q12"));
    // An empty heading passes this check, although the writer gives such a question an Untitled
    // name.
    EXPECT_TRUE(SurScp_ValidQstHdg(""));
    for (const char* invalid : { "5-b", "A B", "x_y", "1.2", "a:b", "a;b", "\"a\"", "(a)", "[a]", "a/b", "a\tb" })
        EXPECT_FALSE(SurScp_ValidQstHdg(invalid)) << invalid;
    EXPECT_EQ(QSTYLE_StripHeadingPunctuation("Q (1-a)/[b]: \"c\";_.d\r\n\te"), "Q1abcde");
}

TEST(QmlQuestionWriter, GoToParagraphsJumpFromTheirChoice)
{
    // The jump follows its choice, so the count includes it; a jump before any choice counts 0
    // and makes a choice of its own.
    QmlQuestion q;
    q.Heading = "Q4";
    q.GetType = "CHOICE";
    // Both calls add to the same question, so the count runs on. The first leaves the jump's own
    // choice and "Yes"; "No" and "Maybe" are then the third and fourth, which gives "ON 4" for the
    // second jump.
    QSTYLE_CnvChoOneGtoToQML("[Go to Q9] m Yes", q);
    QSTYLE_CnvChoOneGtoToQML("m No m Maybe [Go to question 5]<P>", q);
    EXPECT_EQ(q.Choices, " [Go to question Q9]|Yes|No|Maybe [Go to question 5]|");
    EXPECT_EQ(q.FmtChoice, "Yes|m No|Maybe|");
    EXPECT_EQ(q.FmtBreak, "<BR>|<BR>|");
    EXPECT_EQ(q.Lines[1], "^GOTO QUESTION Q9 ON 0|^GOTO QUESTION 5 ON 4|");

    struct GoTo {
        QString text;
        QString lines;
    };
    // The first text is what the classification leaves of "[Go to question 12]", closing bracket
    // included. Words after the question's name become the quoted text without their final point,
    // an "ON 3" is passed on as it is, and tags move to ^HTML lines of their own around the jump.
    const QList<GoTo> goTos = {
        { "question 12]", "^GOTO QUESTION 12 \"\"|" },
        { "Question 7.]", "^GOTO QUESTION 7 \"\"|" },
        { "Q8 if you are done.", "^GOTO QUESTION Q8 \"if you are done\"|" },
        { "question 5 ON 3", "^GOTO QUESTION 5 ON 3|" },
        { "<B>Q5</B>", "^HTML \"<B>\"|^GOTO QUESTION Q5 \"\"|^HTML \"</B>\"|" },
    };
    for (const GoTo& g : goTos) {
        QString lines;
        QSTYLE_CnvGtoToQML(g.text, lines);
        EXPECT_EQ(lines, g.lines) << g.text.toStdString();
    }
}

TEST(QmlQuestionWriter, FillInBlanksTakeTheirWidthFromTheirUnderscores)
{
    struct Blank {
        QString line;
        QString topics, choices, sizes, breaks;
    };
    // The width is one less than the number of underscores: 6 give 5, 3 give 2, 4 give 3. A single
    // underscore makes no field, only a topic. Tags stay in the topic but are taken out of the
    // choice.
    const QList<Blank> blanks = {
        { "Name: ______ Age: ___", "Name:| Age:|", "Name:|Age:|", "5|2|", "|<BR>|" },
        { "Name _", "Name|", "", "", "<BR>|" },
        { "<B>Name ____</B>", "<B>Name</B>|", "Name|", "3|", "<BR>|" },
    };
    for (const Blank& b : blanks) {
        QmlQuestion q;
        QSTYLE_CnvFillBlankToQML(b.line, q);
        EXPECT_EQ(q.FmtTopic, b.topics) << b.line.toStdString();
        EXPECT_EQ(q.Choices, b.choices) << b.line.toStdString();
        EXPECT_EQ(q.FmtSize, b.sizes) << b.line.toStdString();
        EXPECT_EQ(q.FmtBreak, b.breaks) << b.line.toStdString();
    }
}

TEST(QmlQuestionWriter, QuotedFormatsComeBackThroughUnquote)
{
    for (const QString& x :
        { QStringLiteral("<FONT SIZE=\"5\">Yes</FONT>|No|"), QStringLiteral("it's|"), QStringLiteral("") }) {
        // Double quotes inside the text cannot stand in a quoted string, so they travel as two
        // apostrophes and String_Unquote turns them back. The single apostrophe of "it's" must
        // come through unchanged.
        const QString quoted = QSTYLE_Quote(x);
        EXPECT_TRUE(quoted.startsWith(u'"') && quoted.endsWith(u'"'));
        EXPECT_EQ(String_Unquote(quoted), x);
    }
    // Two apostrophes would read back as a double quote: they are written as references.
    EXPECT_EQ(String_Unquote(QSTYLE_Quote("rock ''n'' roll")), "rock &#39;&#39;n&#39;&#39; roll");
}
