// Page scripts of skip-logic rules, e-mail triggers and choice conditions: the script term of
// every kind of criterion as golden text, the statements around them, and the terms that
// cannot be written (reported, written as (false)).
//
// scripts.que: Q1 radio (values 1 2 3), Q2 check boxes (choice 2 hidden), Q3 radio (values 10
// 20 30), Q4 fill-in (int, text), Q5.1 drop-down (heading no script name), Q6 essay, Q10 a matrix
// (radio group A, choice 2 hidden; text group B). Q1 to Q3 and Q10
// stand on page 1, Q4 and Q5.1 on page 2, Q6 on page 3.
#include "FileTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "model/Branch.h"
#include "model/ChoiceCondition.h"
#include "model/FormFieldReference.h"
#include "model/IPage.h"
#include "model/QuestionFinder.h"
#include "model/Trigger.h"
#include "websettings/WebProperties.h"

#include "ScriptPage.h"

#include <vector>

using namespace FileTest;

namespace {

std::shared_ptr<BranchCriteria> criterion(
    const QString& heading, int op, const QString& value, int rule = 0, int left = 0, int right = 0)
{
    auto c = std::make_shared<BranchCriteria>();
    c->Heading = heading;
    c->Expression = op;
    c->value = value;
    c->Rule = rule;
    c->LeftParen = int16_t(left);
    c->RightParen = int16_t(right);
    return c;
}

class RuleScripts : public FileFixture {
protected:
    void SetUp() override
    {
        FileFixture::SetUp();
        mQ = blank();
        ASSERT_TRUE(mQ->XmlLoad(prompts(), fixturePath("scripts.que")));
        for (int n = 1; n <= 3; ++n)
            mPages.append(std::make_shared<ScriptPage>(n));
        const QList<QPair<QString, int>> placing
            = { { "1", 1 }, { "2", 1 }, { "3", 1 }, { "4", 2 }, { "5.1", 2 }, { "6", 3 }, { "10", 1 } };
        for (const auto& [heading, page] : placing) {
            const auto question = mQ->GetQuestion(heading);
            ASSERT_TRUE(question) << heading.toStdString();
            question->setPage(mPages.at(page - 1));
        }
        TestEnv::clearDiagnostics();
    }

    QString term(const BranchCriteria& c, int page)
    {
        CoreStringBuilder b;
        c.GenerateJS(*mQ, page, b);
        return b.Text();
    }

    std::shared_ptr<Questionnaire> mQ;
    QList<std::shared_ptr<IPage>> mPages;
};

struct TermCase {
    const char* heading;
    int op;
    const char* value;
    int page; // the page the script is written for
    const char* expected;
    bool reported; // the term could not be written
};

TEST_F(RuleScripts, TermOfEveryKindOfAnswer)
{
    // clang-format off
    const TermCase cases[] = {
        // choose-one shown as radio buttons on the page
        { "Q1", 0, "2", 1, "(VlmAnyButtonSelected('Q1_2'))", false },
        { "Q1", 1, "2", 1, "(!VlmAnyButtonSelected('Q1_2'))", false },
        { "Q1", 2, "3", 1, "(VlmAnyButtonSelected('Q1_1', 'Q1_2'))", false },
        { "Q1", 2, "1", 1, "(VlmAnyButtonSelected())", false },
        { "Q1", 4, "2", 1, "(VlmAnyButtonSelected('Q1_1', 'Q1_2'))", false },
        { "Q1", 3, "1", 1, "(VlmAnyButtonSelected('Q1_2', 'Q1_3'))", false },
        { "Q1", 5, "3", 1, "(VlmAnyButtonSelected('Q1_3'))", false },
        { "Q3", 2, "3", 1, "(VlmAnyButtonSelected('Q3_1', 'Q3_2'))", false },
        { "Q3", 0, "20", 1, "(VlmAnyButtonSelected('Q3_2'))", false },
        // a matrix column group's radio buttons; a hidden choice is never tested
        { "Q10_A_1", 0, "3", 1, "(VlmAnyButtonSelected('Q10_A_1_3'))", false },
        { "Q10_A_1", 4, "3", 1, "(VlmAnyButtonSelected('Q10_A_1_1', 'Q10_A_1_3'))", false },
        { "Q10_A_1", 0, "3", 2, "((document.VlmSurvey.Q10_A_1.value==3) && (document.VlmSurvey.Q10_A_1.value>0))", false },
        { "Q10_B_1", 0, "3", 1, "(document.VlmSurvey.Q10_B_1.value==\"3\")", false },
        // a value no choice carries, a value that is no number
        { "Q1", 0, "7", 1, "(false)", true },
        { "Q1", 0, "2);alert(1", 1, "(false)", true },
        // a piped answer compares with that field's value
        { "Q1", 0, "%Q3%", 1, "((document.VlmSurvey.Q1.value==document.VlmSurvey.Q3.value) && (document.VlmSurvey.Q1.value>0))", false },
        // choose-one of an earlier page
        { "Q1", 0, "2", 2, "((document.VlmSurvey.Q1.value==2) && (document.VlmSurvey.Q1.value>0))", false },
        { "Q1", 4, "%Q3%", 2, "((document.VlmSurvey.Q1.value<=document.VlmSurvey.Q3.value) && (document.VlmSurvey.Q1.value>0))", false },
        // a drop-down on its page, a heading that is no script name
        { "Q5.1", 0, "2", 2, "((document.VlmSurvey['Q5.1'].options[document.VlmSurvey['Q5.1'].selectedIndex].value==2) && (document.VlmSurvey['Q5.1'].options[document.VlmSurvey['Q5.1'].selectedIndex].value>0))", false },
        { "Q5.1", 1, "1", 3, "((document.VlmSurvey['Q5.1'].value!=1) && (document.VlmSurvey['Q5.1'].value>0))", false },
        // check boxes
        { "Q2_3", 0, "1", 1, "(document.VlmSurvey.Q2_3.checked)", false },
        { "Q2_3", 0, "0", 1, "(!document.VlmSurvey.Q2_3.checked)", false },
        { "Q2_2", 0, "1", 1, "(false)", false },
        { "Q2_2", 0, "0", 1, "(true)", false },
        { "Q2_3", 0, "0", 2, "(document.VlmSurvey.Q2_3.value!=\"1\")", false },
        { "Q2_3", 0, "1", 2, "(document.VlmSurvey.Q2_3.value==\"1\")", false },
        { "Q2_9", 0, "1", 1, "(false)", true },
        // numbers
        { "Q4_1", 3, "%Q3%", 2, "(parseFloat(document.VlmSurvey.Q4_1.value)>parseFloat(document.VlmSurvey.Q3.value))", false },
        { "Q4_1", 3, "5", 2, "(parseFloat(document.VlmSurvey.Q4_1.value)>5)", false },
        { "Q4_1", 3, "5;alert(1)", 2, "(false)", true },
        // a value in the forms the program reads as a number, written as JavaScript reads the
        // same number; one with no number is never written
        { "Q4_1", 3, "1,000", 2, "(parseFloat(document.VlmSurvey.Q4_1.value)>1000)", false },
        { "Q4_1", 0, " -1,250.5 ", 2, "(parseFloat(document.VlmSurvey.Q4_1.value)==-1250.5)", false },
        { "Q4_1", 5, "&H10", 2, "(parseFloat(document.VlmSurvey.Q4_1.value)>=16)", false },
        { "Q4_1", 2, "1.5D3", 2, "(parseFloat(document.VlmSurvey.Q4_1.value)<1500)", false },
        { "Q4_1", 2, "1e21", 2, "(parseFloat(document.VlmSurvey.Q4_1.value)<1e+21)", false },
        { "Q4_1", 3, "1.2.3", 2, "(false)", true },
        { "Q4_1", 3, "1e400", 2, "(false)", true },
        { "Q1", 0, "&H2", 1, "(VlmAnyButtonSelected('Q1_2'))", false },
        { "Q1", 0, "1,000", 2, "((document.VlmSurvey.Q1.value==1000) && (document.VlmSurvey.Q1.value>0))", false },
        { "Q1", 3, "1,0", 1, "(VlmAnyButtonSelected())", false },
        { "Q1", 2, "1e9", 1, "(VlmAnyButtonSelected('Q1_1', 'Q1_2', 'Q1_3'))", false },
        // text: the value is a string, escaped for it
        { "Q4_2", 0, "O'Brien \"x\" \\ </script>\n", 2, "(document.VlmSurvey.Q4_2.value==\"O\\'Brien \\\"x\\\" \\\\ <\\/script>\\n\")", false },
        { "Q4_2", 1, "%Q3%", 2, "(document.VlmSurvey.Q4_2.value!=\"%Q3%\")", false },
        { "Q99", 0, "x", 1, "(document.VlmSurvey.Q99.value==\"x\")", false },
        { "Q4_2", 9, "x", 2, "(false)", true },
    };
    // clang-format on
    for (const TermCase& c : cases) {
        SCOPED_TRACE(std::string(c.heading) + " " + std::to_string(c.op) + " " + c.value);
        TestEnv::clearDiagnostics();
        EXPECT_EQ(term(*criterion(c.heading, c.op, c.value), c.page), QString::fromUtf8(c.expected));
        EXPECT_EQ(TestEnv::diagnostics().contains(TestEnv::report("GenerateJS", 0).left(12)), c.reported);
    }
}

// The number in a value compared as a number, by the numeric check's rules, and the literal a page
// script reads as the same number.
TEST(RuleValues, AValueIsTheNumberTheNumericCheckReadsInIt)
{
    struct Case {
        const char* value;
        std::optional<double> number;
        const char* script;
    };
    // clang-format off
    const Case cases[] = {
        { "1000", 1000, "1000" },
        { "1,000", 1000, "1000" },
        { " 1,234,567.25 ", 1234567.25, "1234567.25" },
        { "-1,250.5", -1250.5, "-1250.5" },
        { "+7", 7, "7" },
        { "&H10", 16, "16" },
        { "&hff", 255, "255" },
        { "&O17", 15, "15" },
        { "1.5E3", 1500, "1500" },
        { "2.5d2", 250, "250" },
        { ".5", 0.5, "0.5" },
        { "0.1", 0.1, "0.1" },
        { "1e21", 1e21, "1e+21" },
        { "1e-400", 0, "0" },
        { "1e400", std::nullopt, "" },
        { "-1e400", std::nullopt, "" },
        { "1.2.3", std::nullopt, "" },
        { "ten", std::nullopt, "" },
        { "1,", 1, "1" }, // the check allows a comma after any digit
        { "", std::nullopt, "" },
        { "%Q3%", std::nullopt, "" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::optional<double> number = BranchCriteria::NumberValue(QString::fromLatin1(c.value));
        EXPECT_EQ(number, c.number);
        if (number) {
            EXPECT_EQ(BranchCriteria::ScriptNumber(*number), QString::fromLatin1(c.script));
        }
    }
    // A whole number of 401 digits is beyond a double; a fraction of 400 zeros and a digit is 0.
    EXPECT_EQ(BranchCriteria::NumberValue(u'1' + QString(400, u'0')), std::nullopt);
    EXPECT_EQ(BranchCriteria::NumberValue(QStringLiteral("0.") + QString(400, u'0') + u'1'), 0.0);
    EXPECT_TRUE(BranchCriteria::IsPipedValue(QStringLiteral("%Q3%")));
    EXPECT_FALSE(BranchCriteria::IsPipedValue(QStringLiteral("50%")));
}

TEST_F(RuleScripts, HiddenRadioChoicesAreNeverTested)
{
    mQ->GetQuestion("1")->Choices()->Item(2)->Visibility = 1;
    EXPECT_EQ(term(*criterion("Q1", 0, "2"), 1), "(false)");
    EXPECT_EQ(term(*criterion("Q1", 1, "2"), 1), "(true)");
    EXPECT_EQ(term(*criterion("Q1", 2, "3"), 1), "(VlmAnyButtonSelected('Q1_1'))");
}

TEST_F(RuleScripts, ParenthesesConnectorsAndOnCommandSurveys)
{
    EXPECT_EQ(term(*criterion("Q4_1", 3, "5", 1, 2, 1), 2), "(((parseFloat(document.VlmSurvey.Q4_1.value)>5)) && ");
    EXPECT_EQ(term(*criterion("Q4_1", 3, "5", 2), 2), "(parseFloat(document.VlmSurvey.Q4_1.value)>5) || ");
    mQ->Properties()->StyleSheet = "OnCommand";
    EXPECT_EQ(
        term(*criterion("Q1", 0, "2"), 1), "((document.VlmSurvey.Q1.value==2) && (document.VlmSurvey.Q1.value>0))");
}

// One criterion of a condition table: the essay Q6 compared with a letter, and how the
// statement goes on.
struct Link {
    char letter;
    int left;
    int right;
    int rule;
};

struct ConditionCase {
    std::vector<Link> criteria;
    const char* expected; // each term written as its letter
    bool reported; // repaired, or left out when nothing is expected
};

TEST_F(RuleScripts, ConditionsFromFilesAreWrittenWhole)
{
    // The dialogs end a condition with rule 0 (3 for a trigger's location) and balance its
    // parentheses; a file may hold anything.
    const ConditionCase cases[] = {
        { { { 'a', 0, 0, 1 }, { 'b', 0, 0, 0 } }, "a && b", false },
        { { { 'a', 1, 0, 2 }, { 'b', 0, 1, 1 }, { 'c', 0, 0, 3 } }, "(a || b) && c", false },
        { { { 'a', 0, 0, 1 } }, "a", true },
        { { { 'a', 0, 0, 2 }, { 'b', 0, 0, 1 } }, "a || b", true },
        { { { 'a', 1, 0, 1 }, { 'b', 0, 0, 0 } }, "(a && b)", true },
        { { { 'a', 2, 0, 1 }, { 'b', 0, 1, 2 }, { 'c', 0, 0, 1 } }, "((a && b) || c)", true },
        { { { 'a', 0, 1, 1 }, { 'b', 0, 0, 0 } }, "a && b", true },
        { { { 'a', 0, 0, 2 }, { 'b', 1, 2, 0 } }, "a || (b)", true },
        { { { 'a', 1, 0, 1 }, { 'b', 0, 3, 2 }, { 'c', 1, 0, 2 } }, "(a && b) || (c)", true },
        { { { 'a', -1, 0, 1 }, { 'b', 0, -2, 0 } }, "a && b", false },
        // A criterion before the last that ends the statement: which connector was meant is
        // unknown, so the condition is not written.
        { { { 'a', 0, 0, 0 }, { 'b', 0, 0, 0 } }, "", true },
        { { { 'a', 0, 0, 1 }, { 'b', 0, 0, 3 }, { 'c', 0, 0, 0 } }, "", true },
        { {}, "", false },
    };
    for (const ConditionCase& c : cases) {
        KeyedList<BranchCriteria> criteria;
        QString trace;
        for (const Link& l : c.criteria) {
            criteria.Add(criterion("Q6", 0, QString(QChar(l.letter)), l.rule, l.left, l.right));
            trace += QString::number(l.left) + QChar(l.letter) + QString::number(l.right) + ":"
                + QString::number(l.rule) + " ";
        }
        SCOPED_TRACE(trace.toStdString());
        const Debug_ReportCounter reports;
        const QString written = guarded("Test", QString("left out"),
            [&] { return BranchCriteria::ConditionJS(criteria, *mQ, 3, "Condition.Test"); });
        QString shortened = written;
        for (const Link& l : c.criteria)
            shortened.replace(
                QStringLiteral("(document.VlmSurvey.Q6.value==\"%1\")").arg(QChar(l.letter)), QString(QChar(l.letter)));
        EXPECT_EQ(shortened, *c.expected ? QString(c.expected) : c.criteria.empty() ? "" : "left out");
        EXPECT_EQ(reports.any(), c.reported);

        // The statements around the condition.
        Branch rule;
        rule.CheckPoint = "Q6";
        rule.Destination = "End";
        Trigger mail;
        mail.EmailAddress = "a@example.com";
        for (int i = 1; i <= criteria.Count(); ++i) {
            rule.Criteria().Add(std::make_shared<BranchCriteria>(*criteria.Item(i)));
            mail.Criteria().Add(std::make_shared<BranchCriteria>(*criteria.Item(i)));
        }
        CoreStringBuilder b;
        rule.GenerateJS(*mQ, b, 3);
        CoreStringBuilder t;
        mail.GenerateJS(*mQ, t, 3);
        if (*c.expected) {
            const QString statement = criteria.Count() > 1 ? "if(" + written + ")" : "if" + written;
            EXPECT_TRUE(b.Text().contains(statement + "\r\n")) << b.Text().toStdString();
            EXPECT_TRUE(t.Text().contains(statement + "\r\n")) << t.Text().toStdString();
        } else {
            EXPECT_EQ(b.Text(), "");
            EXPECT_EQ(t.Text(), "");
        }
    }
}

TEST_F(RuleScripts, RuleStatementOnItsCheckPointsPageOnly)
{
    Branch rule;
    rule.CheckPoint = "Q1";
    rule.Destination = "Q4";
    rule.Criteria().Add(criterion("Q1", 0, "2"));
    CoreStringBuilder b;
    rule.GenerateJS(*mQ, b, 1);
    EXPECT_EQ(b.Text(),
        "    // Advanced Branching Instruction\r\n"
        "    if(VlmAnyButtonSelected('Q1_2'))\r\n"
        "      {document.VlmSurvey.VlmNextPage.value=\"page2.htm\"; return;}\r\n"
        "\r\n");
    CoreStringBuilder other;
    rule.GenerateJS(*mQ, other, 2);
    EXPECT_EQ(other.Text(), "");

    rule.Criteria().Item(1)->Rule = BranchCriteria::RuleOr;
    rule.Criteria().Add(criterion("Q2_1", 0, "1"));
    rule.Destination = "End";
    CoreStringBuilder two;
    rule.GenerateJS(*mQ, two, 1);
    EXPECT_EQ(two.Text(),
        "    // Advanced Branching Instruction\r\n"
        "    if((VlmAnyButtonSelected('Q1_2')) || (document.VlmSurvey.Q2_1.checked))\r\n"
        "      {document.VlmSurvey.next.name='';document.VlmSurvey.VlmNextPage.value='';return;}\r\n"
        "\r\n");
    mQ->Properties()->StyleSheet = "OnCommand";
    CoreStringBuilder onCommand;
    rule.GenerateJS(*mQ, onCommand, 1);
    EXPECT_TRUE(onCommand.Text().contains(
        "{document.VlmSurvey.VlmNextPage.value='';document.VlmSurvey.save.value='Save';return;}"));
}

TEST_F(RuleScripts, EachPageWritesTheRulesOfItsCheckPointsAndReportsTheBrokenOnes)
{
    // clang-format off
    const struct { const char* checkPoint; const char* destination; } rules[] = {
        { "Q1", "Q4" },   // 1: page 1
        { "Q4", "End" },  // 2: page 2
        { "Q6", "End" },  // 3: page 3
        { "Q77", "Q4" },  // 4: no such check point: reported on every page
        { "Q1", "Q77" },  // 5: no such destination: reported on every page
        { "Q3", "Q6" },   // 6: page 1
    };
    // clang-format on
    for (const auto& r : rules) {
        auto rule = std::make_shared<Branch>();
        rule->CheckPoint = r.checkPoint;
        rule->Destination = r.destination;
        rule->Criteria().Add(criterion("Q1", 0, "2"));
        mQ->Branches()->Add(rule);
    }
    const std::vector<int> expected[] = { { 1, 4, 5, 6 }, { 2, 4, 5 }, { 3, 4, 5 } };
    // Without an index every rule is asked on every page.
    EXPECT_EQ(mQ->BranchesForPage(2), std::vector<int>({ 1, 2, 3, 4, 5, 6 }));
    const auto pageScript = [&](int page, const std::vector<int>& positions) {
        CoreStringBuilder b;
        const Debug_ReportCounter reports;
        for (const int i : positions)
            mQ->Branches()->Item(i)->GenerateJS(*mQ, b, page);
        return b.Text() + QString::number(reports.count()) + QLatin1String(" reports");
    };
    const QuestionLookupScope scope(*mQ);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(mQ->BranchesForPage(page), expected[page - 1]) << page;
        // The page's rules write exactly what all of them would.
        EXPECT_EQ(pageScript(page, mQ->BranchesForPage(page)), pageScript(page, { 1, 2, 3, 4, 5, 6 })) << page;
    }
}

TEST_F(RuleScripts, RulesThatCannotBeWrittenAreLeftOutAndReported)
{
    Branch empty;
    empty.CheckPoint = "Q1";
    empty.Destination = "Q4";
    CoreStringBuilder b;
    empty.GenerateJS(*mQ, b, 1);
    EXPECT_EQ(b.Text(), "");
    EXPECT_TRUE(TestEnv::diagnostics().contains("Branch.GenerateJS"));

    Branch lost;
    lost.CheckPoint = "Q1";
    lost.Destination = "Q77";
    lost.Criteria().Add(criterion("Q1", 0, "2"));
    lost.GenerateJS(*mQ, b, 1);
    EXPECT_EQ(b.Text(), "");
}

TEST_F(RuleScripts, TriggerStatements)
{
    Trigger mail;
    mail.EmailAddress = "boss@example.com";
    mail.Message = "Say \"hi\"\n\nnow";
    mail.Criteria().Add(criterion("Q6", 0, "x", BranchCriteria::RuleAnd));
    mail.Criteria().Add(criterion("Q1", 0, "2"));
    // Q6 stands on page 3: the statement starts there, whatever the order of the criteria.
    EXPECT_EQ(mail.StartPage(*mQ), 3);
    CoreStringBuilder early;
    mail.GenerateJS(*mQ, early, 2);
    EXPECT_EQ(early.Text(), "");
    CoreStringBuilder b;
    mail.GenerateJS(*mQ, b, 3);
    EXPECT_EQ(b.Text(),
        "    // Survey Trigger Instruction\r\n"
        "    if((document.VlmSurvey.Q6.value==\"x\") && ((document.VlmSurvey.Q1.value==2) && "
        "(document.VlmSurvey.Q1.value>0)))\r\n"
        "      {document.VlmSurvey.VlmTriggerAddress.value=document.VlmSurvey.VlmTriggerAddress.value+"
        "\"boss@example.com|\";\r\n"
        "       document.VlmSurvey.VlmTriggerMessage.value=document.VlmSurvey.VlmTriggerMessage.value+"
        "\"Say \\'\\'hi\\'\\'\\rnow|\";\r\n"
        "       document.VlmSurvey.VlmTriggerSendResults.value=document.VlmSurvey.VlmTriggerSendResults.value+"
        "\"N|\";\r\n"
        "    }\r\n"
        "\r\n");
    mail.SendResults = true;
    CoreStringBuilder yes;
    mail.GenerateJS(*mQ, yes, 4);
    EXPECT_TRUE(yes.Text().contains("+\"Y|\";"));

    Trigger redirect;
    redirect.Location = "http://example.com/a\"b";
    redirect.EmailAddress = "nobody@example.com";
    redirect.Criteria().Add(criterion("Q1", 0, "2", BranchCriteria::RuleGoTo));
    EXPECT_EQ(redirect.StartPage(*mQ), 1);
    CoreStringBuilder r;
    redirect.GenerateJS(*mQ, r, 1);
    EXPECT_EQ(r.Text(),
        "    // Survey Trigger Instruction\r\n"
        "    if(VlmAnyButtonSelected('Q1_2'))\r\n"
        "      {document.VlmSurvey.VlmThankYouPage.value=\"Location:http://example.com/a\\\"b\";}\r\n"
        "\r\n");
}

TEST_F(RuleScripts, TriggerTextsThatWouldBreakTheCollectedEntries)
{
    Trigger mail;
    mail.EmailAddress = "a@example.com|b@example.com";
    mail.Message = "Line\\one|two\r\n</script>";
    mail.Criteria().Add(criterion("Q1", 0, "2"));
    CoreStringBuilder b;
    mail.GenerateJS(*mQ, b, 1);
    EXPECT_TRUE(b.Text().contains("+\"a@example.com b@example.com|\";")) << b.Text().toStdString();
    EXPECT_TRUE(b.Text().contains("+\"Line\\\\one two\\n<\\/script>|\";")) << b.Text().toStdString();
    EXPECT_TRUE(TestEnv::diagnostics().contains("Trigger.GenerateJS"));

    Trigger empty;
    CoreStringBuilder e;
    empty.GenerateJS(*mQ, e, 1);
    EXPECT_EQ(e.Text(), "");
}

TEST_F(RuleScripts, ConditionsTestAnswersOfEarlierPagesOnly)
{
    ChoiceCondition condition;
    condition.Criteria().Add(criterion("Q1", 0, "2"));
    // The choice's question Q4 stands on page 2, Q1 on page 1.
    IQuestion& owner = *mQ->GetQuestion("4");
    EXPECT_EQ(
        condition.GenerateJS(*mQ, owner), "((document.VlmSurvey.Q1.value==2) && (document.VlmSurvey.Q1.value>0))");
    EXPECT_EQ(condition.GenerateJS(*mQ, *mQ->GetQuestion("1")), "");
    EXPECT_EQ(condition.GenerateJS(*mQ, *mQ->GetQuestion("3")), "");

    condition.Criteria().Item(1)->Rule = BranchCriteria::RuleOr;
    condition.Criteria().Add(criterion("Q2_1", 0, "1"));
    EXPECT_EQ(condition.GenerateJS(*mQ, owner),
        "((document.VlmSurvey.Q1.value==2) && (document.VlmSurvey.Q1.value>0)) || "
        "(document.VlmSurvey.Q2_1.value==\"1\")");

    // A connector after the last criterion is dropped; one missing before it leaves the
    // condition out. Both are reported.
    condition.Criteria().Item(2)->Rule = BranchCriteria::RuleAnd;
    TestEnv::clearDiagnostics();
    EXPECT_EQ(condition.GenerateJS(*mQ, owner),
        "((document.VlmSurvey.Q1.value==2) && (document.VlmSurvey.Q1.value>0)) || "
        "(document.VlmSurvey.Q2_1.value==\"1\")");
    EXPECT_TRUE(TestEnv::diagnostics().contains("ChoiceCondition.GenerateJS"));
    condition.Criteria().Item(1)->Rule = BranchCriteria::RuleEnd;
    TestEnv::clearDiagnostics();
    EXPECT_EQ(condition.GenerateJS(*mQ, owner), "");
    EXPECT_TRUE(TestEnv::diagnostics().contains("ChoiceCondition.GenerateJS"));
    condition.Criteria().Item(1)->Rule = BranchCriteria::RuleOr;

    condition.Criteria().Add(criterion("Q77", 0, "1"));
    EXPECT_EQ(condition.GenerateJS(*mQ, owner), "");
    EXPECT_EQ(ChoiceCondition().GenerateJS(*mQ, owner), "");
}

TEST(FormFieldReference, NamesThatAreNoScriptIdentifier)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        { "Q5_1", "document.VlmSurvey.Q5_1" },
        { "Q5.1", "document.VlmSurvey['Q5.1']" },
        { "5", "document.VlmSurvey['5']" },
        { "Q3-b", "document.VlmSurvey['Q3-b']" },
        { "Q'x", "document.VlmSurvey['Q\\'x']" },
        { "", "document.VlmSurvey['']" },
    };
    // clang-format on
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(FormFieldReference(name), expected) << name;
}

} // namespace
