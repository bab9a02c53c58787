// The handheld form lines of skip-logic rules and choice conditions, against a form index made
// from a table: positions of fields, postfix conditions, hidden questions and destinations, and
// rules that name no question.
#include "QuestionnaireTestSupport.h"

#include "host/CoreStringBuilder.h"
#include "model/Branch.h"
#include "model/ChoiceCondition.h"
#include "model/IHandheldFormIndex.h"

#include <gtest/gtest.h>

using namespace ModelTest;

namespace {

// A form index of field names in order; a question heading "9" stands in it as "Q9".
class TableFormIndex : public IHandheldFormIndex {
public:
    explicit TableFormIndex(QStringList entries)
        : mEntries(std::move(entries))
    {
    }
    // indexOf gives -1 for an unknown heading, so the sum is 0 for "not in the form"; Q1, fifth in
    // the list, gives 5.
    int IndexOf(const QString& heading) const override { return int(mEntries.indexOf(heading)) + 1; }
    QString MFIndexedHeading(Questionnaire&, const QString& field) const override
    {
        // Position 0 becomes the empty text, which is why a criterion on Q2 is written as "Q|1|=="
        // without a number in front.
        const int i = IndexOf(field);
        return i == 0 ? QString() : QString::number(i);
    }
    QString GetDuduviDuzirDestination(Questionnaire&, const QString& heading) const override
    {
        // Takes both spellings, "9" and "Q9", to the field name "Q9". Nothing in this index yields
        // -1, so a "BD:-1" comes from the rule.
        return heading.startsWith(u'Q') ? heading : u'Q' + heading;
    }

private:
    QStringList mEntries;
};

// One criterion in reading order. As the expected lines show, op 0 is ==, 1 is !=, 3 is > and 5 is
// >=; rule 1 joins the next term with AND, 2 with OR, and 0 ends the condition.
struct Term {
    int leftParen;
    const char* heading;
    int op;
    const char* value;
    int rightParen;
    int rule;
};

// A template because Branch and ChoiceCondition each offer a Criteria() list to fill. The terms go
// in as given, unbalanced parentheses and early ends included, so that the writers meet them.
template <class Rule> void addTerms(Rule& rule, std::initializer_list<Term> terms)
{
    for (const Term& t : terms) {
        auto c = std::make_shared<BranchCriteria>();
        c->LeftParen = int16_t(t.leftParen);
        c->Heading = QString::fromLatin1(t.heading);
        c->Expression = t.op;
        c->value = QString::fromLatin1(t.value);
        c->RightParen = int16_t(t.rightParen);
        c->Rule = t.rule;
        rule.Criteria().Add(c);
    }
}

// Sets a document of questions beside a separate form index. Q2 is in the document but not in the
// index, and Q42 is in neither, so a field missing from the form and a name without a question can
// be told apart.
class HandheldRuleLinesTest : public QuestionnaireFixture {
protected:
    void SetUp() override
    {
        QuestionnaireFixture::SetUp();
        // The order matters for hidden destinations: 9 follows 8 and takes its place, and nothing
        // follows 9, so hiding it ends the survey.
        for (const char* heading : { "1", "2", "3", "6", "7", "8", "9" })
            doc().AddQuestion(question(QString::fromLatin1(heading)));
    }
    void hideOnly(const char* heading)
    {
        // Writes the flag of every question, shown ones too, so the question hidden for the last
        // case comes back; "" matches no heading here and shows them all.
        for (const auto& entry : *doc().Questions())
            entry.item->Properties()->HideQuestion = entry.item->Heading() == QLatin1String(heading);
    }

    // Q3 at 4, Q1 at 5, Q7 at 7, Q9 at 9; question 2 is not in the form.
    const TableFormIndex mIndex { { "T1", "T2", "T3", "Q3", "Q1", "Q6", "Q7", "Q8", "Q9" } };
};

// Check point 1 is field 5, hence BP:5 throughout. In postfix the connector follows its two
// operands: "(A AND B) OR C" ends AND, C, OR, while "A AND (B OR C)" ends B, C, OR, AND, so no
// parentheses need writing.
TEST_F(HandheldRuleLinesTest, RulesWriteTheirBranchPointDestinationAndPostfixCondition)
{
    struct Case {
        const char* name;
        std::initializer_list<Term> terms;
        const char* destination;
        const char* hidden; // a question hidden for the case, or ""
        const char* lines; // the lines written; "" when the rule writes nothing
    };
    // clang-format off
    const Case cases[] = {
        { "one term", { { 0, "Q1", 0, "2", 0, 0 } }, "9", "",
          "BP:5\r\nBD:9\r\nBE:5|Q|2|==\r\n" },
        { "AND", { { 0, "Q1", 0, "2", 0, 1 }, { 0, "Q7", 1, "1", 0, 0 } }, "9", "",
          "BP:5\r\nBD:9\r\nBE:5|Q|2|==|7|Q|1|!=|AND\r\n" },
        { "(A AND B) OR C", { { 1, "Q1", 0, "1", 0, 1 }, { 0, "Q7", 0, "1", 1, 2 }, { 0, "Q3", 0, "1", 0, 0 } }, "9", "",
          "BP:5\r\nBD:9\r\nBE:5|Q|1|==|7|Q|1|==|AND|4|Q|1|==|OR\r\n" },
        { "A AND (B OR C)", { { 0, "Q1", 0, "1", 0, 1 }, { 1, "Q7", 0, "1", 0, 2 }, { 0, "Q3", 0, "1", 1, 0 } }, "9", "",
          "BP:5\r\nBD:9\r\nBE:5|Q|1|==|7|Q|1|==|4|Q|1|==|OR|AND\r\n" },
        { "(A) single term in parentheses", { { 1, "Q1", 3, "1", 1, 0 } }, "9", "",
          "BP:5\r\nBD:9\r\nBE:5|Q|1|>\r\n" },
        { "a field as value", { { 0, "Q1", 0, "%Q3%", 0, 0 } }, "9", "",
          "BP:5\r\nBD:9\r\nBE:5|Q|4|Q|==\r\n" },
        { "a value naming no field of the form", { { 0, "Q1", 0, "%Q42%", 0, 0 } }, "9", "",
          "BP:5\r\nBD:9\r\nBE:5|Q|%Q42%|==\r\n" },
        { "a field outside the form", { { 0, "Q2", 0, "1", 0, 0 } }, "9", "",
          "BP:5\r\nBD:9\r\nBE:Q|1|==\r\n" },
        { "End", { { 0, "Q1", 0, "2", 0, 0 } }, "End", "",
          "BP:5\r\nBD:-1\r\nBE:5|Q|2|==\r\n" },
        { "a hidden destination gives way to the next shown question", { { 0, "Q1", 0, "2", 0, 0 } }, "8", "8",
          "BP:5\r\nBD:9\r\nBE:5|Q|2|==\r\n" },
        { "a hidden last destination ends the survey", { { 0, "Q1", 0, "2", 0, 0 } }, "Q9", "9",
          "BP:5\r\nBD:-1\r\nBE:5|Q|2|==\r\n" },
        { "a hidden criterion writes nothing", { { 0, "Q1", 0, "2", 0, 1 }, { 0, "Q6", 0, "1", 0, 0 } }, "9", "6",
          "" },
        // Conditions a file may hold: the handheld text needs no repair.
        { "a connector after the last term", { { 0, "Q1", 0, "2", 0, 1 } }, "9", "",
          "BP:5\r\nBD:9\r\nBE:5|Q|2|==\r\n" },
        { "a group never closed", { { 2, "Q1", 0, "1", 0, 1 }, { 0, "Q7", 0, "1", 0, 2 } }, "9", "",
          "BP:5\r\nBD:9\r\nBE:5|Q|1|==|7|Q|1|==|AND\r\n" },
        { "a closing parenthesis without a group", { { 0, "Q1", 0, "1", 2, 2 }, { 0, "Q7", 0, "1", 1, 0 } }, "9", "",
          "BP:5\r\nBD:9\r\nBE:5|Q|1|==|7|Q|1|==|OR\r\n" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hideOnly(c.hidden);
        Branch rule;
        addTerms(rule, c.terms);
        rule.CheckPoint = "1";
        rule.Destination = QString::fromLatin1(c.destination);
        CoreStringBuilder form;
        // Stands for text already in the buffer: the rule must append behind it and leave the
        // placeholder as it is.
        form.AppendLine("BC:%BRANCHCOUNT%");
        bool written = false;
        const QString reports = reportsOf([&] { written = rule.GenerateDuduviDuzir(doc(), mIndex, form); });
        // The result must agree with the text: false just when the expected lines are empty, as
        // for a hidden criterion.
        EXPECT_EQ(written, *c.lines != 0);
        EXPECT_EQ(form.Text(), "BC:%BRANCHCOUNT%\r\n" + QString::fromLatin1(c.lines));
        // A hidden criterion is no error, so this report must be missing there too; other reports
        // are let through.
        EXPECT_FALSE(reports.contains("Branch.GenerateDuduviDuzir")) << reports.toStdString();
    }
}

TEST_F(HandheldRuleLinesTest, ARuleNamingNoQuestionIsReportedAndWritesNothing)
{
    struct Case {
        const char* name;
        const char* criterion;
        const char* checkPoint;
        const char* destination;
    };
    // clang-format off
    const Case cases[] = {
        { "criterion",           "Q42", "1",  "9"  },
        { "check point",         "Q1",  "42", "9"  },
        { "empty check point",   "Q1",  "",   "9"  },
        { "destination",         "Q1",  "1",  "42" },
        { "empty destination",   "Q1",  "1",  ""   },
        // Not a question named but none joined: a criterion before the last ends the condition.
        { "statement ended early", nullptr, "1",  "9"  },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Branch rule;
        // A null criterion picks the two-term rule, whose first term carries rule 0 and so ends
        // the condition before Q7.
        if (c.criterion)
            addTerms(rule, { { 0, c.criterion, 0, "1", 0, 0 } });
        else
            addTerms(rule, { { 0, "Q1", 0, "1", 0, 0 }, { 0, "Q7", 0, "1", 0, 0 } });
        rule.CheckPoint = QString::fromLatin1(c.checkPoint);
        rule.Destination = QString::fromLatin1(c.destination);
        CoreStringBuilder form;
        // Starts true, so the false expected below must come from the call.
        bool written = true;
        const QString reports = reportsOf([&] { written = rule.GenerateDuduviDuzir(doc(), mIndex, form); });
        EXPECT_FALSE(written);
        // Even a bad destination, whose check point and condition are good, may leave no BP or BE
        // line behind.
        EXPECT_EQ(form.Text(), "");
        EXPECT_TRUE(reports.contains(TestEnv::report("Branch.GenerateDuduviDuzir", 5))) << reports.toStdString();
    }
}

// Unlike a Branch, a choice condition has no line prefix or line end, and "%Q3%" stays as it is
// where a Branch writes "4|Q".
TEST_F(HandheldRuleLinesTest, ChoiceConditionsGiveTheBareConditionText)
{
    // reported tells apart the two ways to an empty text: no criteria is a normal state, a faulty
    // condition gives error 5.
    struct Case {
        const char* name;
        std::initializer_list<Term> terms;
        const char* text;
        bool reported;
    };
    // clang-format off
    const Case cases[] = {
        { "values as they stand", { { 0, "Q1", 0, "%Q3%", 0, 2 }, { 0, "Q7", 5, "3", 0, 0 } }, "5|Q|%Q3%|==|7|Q|3|>=|OR", false },
        { "no criteria", {}, "", false },
        { "a criterion naming no question", { { 0, "Q1", 0, "1", 0, 1 }, { 0, "Q42", 0, "1", 0, 0 } }, "", true },
        { "an empty heading", { { 0, "", 0, "1", 0, 0 } }, "", true },
        { "a criterion before the last ends it", { { 0, "Q1", 0, "1", 0, 3 }, { 0, "Q7", 0, "1", 0, 0 } }, "", true },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChoiceCondition condition;
        addTerms(condition, c.terms);
        QString text = "not called";
        const QString reports = reportsOf([&] { text = condition.GenerateDuduviDuzir(doc(), mIndex); });
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // Compared with the flag in both directions, so a needless report fails as well.
        EXPECT_EQ(reports.contains(TestEnv::report("ChoiceCondition.GenerateDuduviDuzir", 5)), c.reported)
            << reports.toStdString();
    }
}

} // namespace
