// Skip-logic rules and choice conditions: the infix and postfix texts of a condition, the
// operator codes, and the Branch, Criteria and Condition elements.
#include "ModelTestSupport.h"

#include "host/CoreStringBuilder.h"
#include "host/xml/XmlDocument.h"
#include "model/Branch.h"
#include "model/ChoiceCondition.h"

#include <gtest/gtest.h>

using namespace ModelTest;

namespace {

// One criterion of a rule, in the order the case tables spell it. The operator codes 0 to 5 stand
// for ==, !=, <, >, <= and >=. The last number joins this term to the one after it, 1 for AND and
// 2 for OR, so the closing term of a rule carries 0.
struct Term {
    int left;
    const char* heading;
    int op;
    const char* value;
    int right;
    int rule;
};

// Turns the terms into a Branch in list order. That order matters, because a criterion's Rule
// refers to whichever criterion follows it. CheckPoint and Destination stay unset, as the
// expression texts do not use them.
Branch rule(const QList<Term>& terms)
{
    Branch b;
    for (const Term& t : terms) {
        auto c = std::make_shared<BranchCriteria>();
        c->LeftParen = int16_t(t.left);
        c->Heading = t.heading;
        c->Expression = t.op;
        c->value = t.value;
        c->RightParen = int16_t(t.right);
        c->Rule = t.rule;
        b.Criteria().Add(c);
    }
    return b;
}

// The infix text keeps the parentheses, while the postfix text expresses grouping by order alone.
// In A AND (B OR C) the AND is held back until the group closes, giving "... OR AND". Without
// parentheses a connector is written as soon as its right-hand term is out, so A OR B AND C puts
// OR before Q3 and AND at the end.
TEST(SkipLogic, InfixAndPostfixTexts)
{
    // clang-format off
    const struct { QList<Term> terms; const char* infix; const char* postfix; } cases[] = {
        // (A AND B) OR C
        { { { 1, "Q1", 0, "1", 0, 1 }, { 0, "Q2", 1, "2", 1, 2 }, { 0, "Q3", 3, "3", 0, 0 } },
          "(Q1 == 1 AND Q2 != 2) OR Q3 > 3", "Q1 Q 1 == Q2 Q 2 != AND Q3 Q 3 > OR" },
        // A AND (B OR C)
        { { { 0, "Q1", 0, "1", 0, 1 }, { 1, "Q2", 2, "2", 0, 2 }, { 0, "Q3", 5, "3", 1, 0 } },
          "Q1 == 1 AND (Q2 < 2 OR Q3 >= 3)", "Q1 Q 1 == Q2 Q 2 < Q3 Q 3 >= OR AND" },
        // A OR B AND C: no precedence, left to right
        { { { 0, "Q1", 0, "1", 0, 2 }, { 0, "Q2", 0, "2", 0, 1 }, { 0, "Q3", 0, "3", 0, 0 } },
          "Q1 == 1 OR Q2 == 2 AND Q3 == 3", "Q1 Q 1 == Q2 Q 2 == OR Q3 Q 3 == AND" },
        { { { 0, "Q5", 4, "4", 0, 0 } },                "Q5 <= 4",       "Q5 Q 4 <=" },
        { { { 0, "Q2", 0, "%Q1%", 0, 0 } },             "Q2 == %Q1%",    "Q2 Q %Q1% ==" },
        { { { 2, "Q1_2", 0, "1", 2, 0 } },              "((Q1_2 == 1))", "Q1_2 Q 1 ==" },
        { {},                                          "",              "" },
    };
    // clang-format on
    for (const auto& c : cases) {
        const Branch b = rule(c.terms);
        // Both texts are generated inside one capture, so an empty result shows that neither call
        // reported a problem. This includes the rule without terms, which yields two empty texts.
        const QString reports = reportsOf([&] {
            EXPECT_EQ(b.GenerateInfixExpression(nullptr), c.infix);
            EXPECT_EQ(b.GeneratePostfixExpression(nullptr), c.postfix);
        });
        EXPECT_TRUE(reports.isEmpty()) << c.infix << ": " << reports.toStdString();
    }
}

TEST(SkipLogic, UnknownOperatorsAndRulesAreIllegalCases)
{
    QString infix;
    // Code 6 is the first one past the known operators. Its text is empty, but the blanks on
    // either side are still written, and generation goes on to the value instead of stopping.
    QString reports = reportsOf([&] { infix = rule({ { 0, "Q1", 6, "1", 0, 0 } }).GenerateInfixExpression(nullptr); });
    EXPECT_EQ(infix, "Q1  1"); // no operator: two blanks
    // One line break means one report, matching the single bad term.
    EXPECT_EQ(reports.count(u'\n'), 1) << reports.toStdString();
    EXPECT_TRUE(reports.contains("'Operator', 32766,")) << reports.toStdString();

    // A trigger's closing rule has no infix connector.
    reports = reportsOf([&] { infix = rule({ { 0, "Q1", 0, "1", 0, 3 } }).GenerateInfixExpression(nullptr); });
    EXPECT_EQ(infix, "Q1 == 1");
    EXPECT_TRUE(reports.contains("'GenerateInfixExpression', 32766,")) << reports.toStdString();

    // A criterion on its own writes a different postfix form from the one the Branch builds. It
    // has no "Q" mark between heading and value, it puts the closing parenthesis straight after
    // the operator, and it ends with its connector and a blank.
    CoreStringBuilder out;
    BranchCriteria term;
    term.Heading = "Q4";
    term.value = "2";
    term.RightParen = 1;
    term.Rule = 1;
    term.GeneratePostfixExpression(nullptr, out);
    EXPECT_EQ(out.Text(), "Q4 2 ==) AND ");

    // Runs one step past both ends of the range, so -1 and 6 must give an empty text and 0 to 5
    // must not.
    for (int code = -1; code <= 6; ++code) {
        const QString text = BranchCriteria::Operator(code);
        EXPECT_EQ(text.isEmpty(), code < 0 || code > 5) << code;
    }
}

class RuleXml : public ::testing::Test {
protected:
    // Uses EXPECT because the ASSERT macros need a function returning void. A failed load is
    // therefore recorded and the test carries on with whatever root the document has.
    XmlNode parse(const QByteArray& xml)
    {
        EXPECT_TRUE(mDoc.loadBytes(xml)) << xml.constData();
        return mDoc.documentElement();
    }
    // Kept as a member so that the document outlives the node handed out by parse().
    XmlDocument mDoc;
};

TEST_F(RuleXml, BranchReadsItsCriteriaOnlyAndWritesThemBack)
{
    // The second Criteria omits leftparen and rule and pads its expression with blanks. The Note
    // element and the XML comment sit between the two criteria to show that neither is counted as
    // one.
    const XmlNode e = parse("<Branch destination=\"Q7\" checkpoint=\"Q3\">\r\n"
                            "  <Criteria leftparen=\"1\" heading=\"Q1\" expression=\"2\" value=\"5\" rightparen=\"0\" "
                            "rule=\"1\"/>"
                            "<Note>skipped</Note><!-- a comment -->"
                            "<Criteria heading=\"Q2\" expression=\" 0 \" value=\"%Q1%\" rightparen=\"1\"/>"
                            "</Branch>");
    Branch b;
    b.XmlLoad(e);
    EXPECT_EQ(b.Destination, "Q7");
    EXPECT_EQ(b.CheckPoint, "Q3");
    ASSERT_EQ(b.Criteria().Count(), 2);
    EXPECT_EQ(b.Criteria().Item(2)->LeftParen, 0); // missing reads as 0
    EXPECT_EQ(b.Criteria().Item(2)->Expression, 0);
    EXPECT_EQ(b.GenerateInfixExpression(nullptr), "(Q1 < 5 AND Q2 == %Q1%)");

    XmlDocument out;
    const XmlNode written = b.XmlNode(out);
    // Attributes missing on reading are written out as "0" and the padded " 0 " comes back as "0",
    // so the output is a normalized form, not a copy of the input. The comparison is exact, down
    // to attribute order, CRLF line ends and the two-blank indent.
    EXPECT_EQ(written.xml(),
        "<Branch destination=\"Q7\" checkpoint=\"Q3\">\r\n"
        "  <Criteria leftparen=\"1\" heading=\"Q1\" expression=\"2\" value=\"5\" rightparen=\"0\" rule=\"1\"/>\r\n"
        "  <Criteria leftparen=\"0\" heading=\"Q2\" expression=\"0\" value=\"%Q1%\" rightparen=\"1\" rule=\"0\"/>\r\n"
        "</Branch>");

    Branch empty;
    EXPECT_EQ(empty.XmlNode(out).xml(), "<Branch destination=\"\" checkpoint=\"\"/>");
}

// Error 13 is a type mismatch and 6 an overflow: 40000 does not fit the 16-bit LeftParen, whose
// largest value is 32767. Unlike leftparen or rule, a missing expression is an error and does not
// read as 0. A fraction such as "1.5" is numeric and loads without error.
TEST_F(RuleXml, ACriterionWithoutANumericExpressionFailsToTheReader)
{
    // clang-format off
    const struct { const char* xml; int error; } cases[] = {
        { "<Branch><Criteria heading=\"Q1\"/></Branch>",                         13 },
        { "<Branch><Criteria heading=\"Q1\" expression=\"\"/></Branch>",         13 },
        { "<Branch><Criteria heading=\"Q1\" expression=\"eq\"/></Branch>",       13 },
        { "<Branch><Criteria expression=\"1\" leftparen=\"40000\"/></Branch>",   6 },
        { "<Branch><Criteria expression=\"1\" rule=\"x\"/></Branch>",            13 },
        { "<Branch><Criteria expression=\"1.5\"/></Branch>",                     0 },
    };
    // clang-format on
    for (const auto& c : cases) {
        const XmlNode e = parse(c.xml);
        Branch b;
        EXPECT_EQ(TestEnv::errorOf([&] { b.XmlLoad(e); }), c.error) << c.xml;
    }
}

// A condition shares the criteria format of a branch but has no attributes of its own. A child
// with another name is passed over and leaves the list empty.
TEST_F(RuleXml, ChoiceConditionRoundTrip)
{
    ChoiceCondition none;
    none.XmlLoad(parse("<Condition><Other/></Condition>"));
    EXPECT_EQ(none.Criteria().Count(), 0);

    ChoiceCondition c;
    c.XmlLoad(parse("<Condition><Criteria heading=\"Q1\" expression=\"0\" value=\"2\" rule=\"2\"/>"
                    "<Criteria heading=\"Q2\" expression=\"3\" value=\"4\"/></Condition>"));
    ASSERT_EQ(c.Criteria().Count(), 2);
    XmlDocument out;
    const XmlNode written = c.XmlNode(out);
    EXPECT_EQ(written.xml(),
        "<Condition>\r\n"
        "  <Criteria leftparen=\"0\" heading=\"Q1\" expression=\"0\" value=\"2\" rightparen=\"0\" rule=\"2\"/>\r\n"
        "  <Criteria leftparen=\"0\" heading=\"Q2\" expression=\"3\" value=\"4\" rightparen=\"0\" rule=\"0\"/>\r\n"
        "</Condition>");
    // Loading the written node again closes the round trip. Item counts from 1, so Item(2) is the
    // Q2 criterion with operator 3.
    ChoiceCondition again;
    again.XmlLoad(written);
    EXPECT_EQ(again.Criteria().Item(2)->Expression, 3);
}

} // namespace
