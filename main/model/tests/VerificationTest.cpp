// The verification passes after a parse: one table of (questionnaire, rule) -> kept or dropped
// for skip logic, triggers and choice conditions, the destinations, and the loop settings.
#include "FileTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "model/ChoiceCondition.h"
#include "model/IMatrixQuestion.h"
#include "model/QuestionProperties.h"

using namespace FileTest;

namespace {

// A matrix whose rows are dynamic in the two ways the checks tell apart.
class RowsMatrix : public ModelTest::StandInQuestion, public IMatrixQuestion {
public:
    RowsMatrix(const QString& heading, bool dynamicList, bool randomRows)
        : StandInQuestion(heading, QStringLiteral("matrix"))
        , mDynamicList(dynamicList)
        , mRandomRows(randomRows)
    {
    }
    std::shared_ptr<ITableElement> GetTableElement(const QString&) override { return nullptr; }
    bool IsDynamicTopicList() override { return mDynamicList; }
    bool IsDynamicQuestion() override { return mRandomRows || mDynamicList; }

private:
    bool mDynamicList;
    bool mRandomRows;
};

class Verification : public FileFixture {
protected:
    // verify.que: Q1 choose-one with 5 choices, Q2 choose-many with 3, Q3 essay, Q4 fill-in with
    // the fields int, text and float, Q5 a hidden essay, Q6 a matrix of two topics with the
    // column groups A (choose one of 3), B (choose many of 2), C (text) and D (choose many
    // without choices), Q7 a matrix in random row order with the column group A (choose one of
    // 2); then the stand-in matrices M1 (random rows) and M2 (dynamic topic list).
    std::shared_ptr<Questionnaire> questionnaire()
    {
        auto q = blank();
        EXPECT_TRUE(q->XmlLoad(prompts(), fixturePath("verify.que")));
        q->AddQuestion(std::make_shared<RowsMatrix>("M1", false, true));
        q->AddQuestion(std::make_shared<RowsMatrix>("M2", true, false));
        return q;
    }
};

std::shared_ptr<BranchCriteria> criterion(const QString& heading, int op, const QString& value, int rule = 0)
{
    auto c = std::make_shared<BranchCriteria>();
    c->Heading = heading;
    c->Expression = op;
    c->value = value;
    c->Rule = rule;
    return c;
}

std::shared_ptr<KeyedList<ChoiceCondition>> conditionsOfFirstChoice(Questionnaire& q)
{
    return q.GetQuestion("2")->Choices()->Item(1)->Conditions();
}

TEST_F(Verification, RuleTable)
{
    enum Kind { B, T, C };
    struct Case {
        Kind kind;
        const char* heading;
        int op;
        const char* value;
        bool kept;
    };
    // clang-format off
    const Case cases[] = {
        {B, "Q9", 0, "1", false},          // no question
        {T, "Q9", 0, "1", false},
        {B, "Q2_2", 3, "1", false},        // choose-many: only "=="
        {B, "Q2_2", 0, "1", true},
        {B, "Q2_3", 0, "1", true},
        {B, "Q2_4", 0, "1", false},        // beyond the choices
        {B, "Q2", 0, "1", false},          // sub-index 0
        {B, "Q2_x", 0, "1", false},        // a tail that is no number is sub-index 0
        {C, "Q2_2", 1, "1", false},
        {B, "Q1", 0, "7", false},          // choose-one: the value exceeds the 5 choices
        {B, "Q1", 0, "5", true},
        {B, "Q1", 4, "%Q3%", true},        // a piped answer counts as 0
        {B, "Q1", 0, "1,000", false},      // the value's number, grouping comma and all: 1000
        {B, "Q1", 0, "&H5", true},         // 5
        {B, "Q1", 0, "1.2.3", true},       // no number: kept, for the check before publishing to name
        {T, "Q1", 0, "[Not Answered]", true},
        {B, "Q3", 2, "x", false},          // essay: only "==" and "!="
        {B, "Q3", 1, "x", true},
        {C, "Q3", 0, "x", true},
        {B, "Q4_1", 3, "10", true},        // numeric field: every operator 0 to 5
        {B, "Q4_3", 5, "1.5", true},
        {T, "Q4_1", 2, "10", true},
        {B, "Q4_1", 6, "10", false},       // no such operator
        {B, "Q4_2", 3, "a", false},        // text field: only "==" and "!="
        {T, "Q4_2", 3, "a", false},
        {T, "Q4_2", 1, "a", true},
        {B, "Q4_4", 0, "1", false},        // field 4 of 3
        {C, "Q4_0", 0, "1", false},
        {C, "Q4", 0, "1", false},
        {B, "Q6_A_1", 0, "3", true},       // choose-one group of 3 choices
        {B, "Q6_A_2", 0, "4", false},
        {T, "Q6_A_1", 1, "%Q1%", true},
        {B, "Q6_B_2", 0, "1", true},       // choose-many group: choice 2 of topic 1
        {C, "Q6_B_3", 0, "1", true},       // choice 1 of topic 2
        {B, "Q6_B_4", 0, "1", true},
        {B, "Q6_B_0", 0, "1", false},
        {T, "Q6_B_1", 3, "1", false},      // only "=="
        {B, "Q6_C_1", 1, "x", true},       // text group: "==" and "!="
        {B, "Q6_C_1", 4, "x", false},
        {B, "Q7_A_1", 0, "2", true},       // random rows keep a branch
        {B, "Q7_A_1", 0, "3", false},      // which is checked as usual
        {T, "Q7_A_1", 0, "2", false},      // but drop a trigger
        {C, "Q7_A_2", 0, "1", false},      // and a condition
        {B, "M1_A_1", 0, "1", false},      // random rows: no column group to check (stand-in)
        {T, "M1_A_1", 0, "1", false},      // random rows drop a trigger
        {C, "M1_A_1", 0, "1", false},      // and a condition
        {B, "M2_A_1", 0, "1", false},      // a dynamic topic list drops a branch too
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string("kind ") + char('0' + c.kind) + " " + c.heading + " op " + char('0' + c.op) + " " + c.value);
        auto q = questionnaire();
        const auto crit = criterion(c.heading, c.op, c.value);
        int count = 0;
        switch (c.kind) {
        case B: {
            auto branch = std::make_shared<Branch>();
            branch->CheckPoint = "Q1";
            branch->Destination = "Q3";
            branch->Criteria().Add(crit);
            q->Branches()->Add(branch);
            q->VerifyBranching();
            count = q->Branches()->Count();
            break;
        }
        case T: {
            auto trigger = std::make_shared<Trigger>();
            trigger->Criteria().Add(crit);
            q->Triggers()->Add(trigger);
            q->VerifyTriggers();
            count = q->Triggers()->Count();
            break;
        }
        case C: {
            auto condition = std::make_shared<ChoiceCondition>();
            condition->Criteria().Add(crit);
            conditionsOfFirstChoice(*q)->Add(condition);
            q->VerifyChoiceConditions();
            count = conditionsOfFirstChoice(*q)->Count();
            break;
        }
        }
        EXPECT_EQ(count, c.kept ? 1 : 0);
    }
}

// The check before the pages are made names every rule that compares an answer as a number with
// a value that holds none, and changes nothing.
TEST_F(Verification, RuleValuesThatAreNoNumbersAreNamedWithTheirRules)
{
    auto q = questionnaire();
    const auto rule = [&](const QString& destination, std::initializer_list<std::shared_ptr<BranchCriteria>> terms) {
        auto branch = std::make_shared<Branch>();
        branch->CheckPoint = "Q1";
        branch->Destination = destination;
        for (const auto& t : terms)
            branch->Criteria().Add(t);
        q->Branches()->Add(branch);
    };
    rule("Q3", { criterion("Q1", 0, "2", 1), criterion("Q4_1", 3, "1,000") }); // numbers in both
    rule("End", { criterion("Q1", 0, "1.2.3", 2), criterion("Q4_3", 5, "ten") });
    rule("Q5", { criterion("Q4_2", 0, "1.2.3", 1), criterion("Q4_1", 2, "%Q1%") }); // a text, a piped answer
    auto trigger = std::make_shared<Trigger>();
    trigger->Criteria().Add(criterion("Q6_A_1", 0, "two"));
    q->Triggers()->Add(trigger);
    auto condition = std::make_shared<ChoiceCondition>();
    condition->Criteria().Add(criterion("Q1", 4, ""));
    conditionsOfFirstChoice(*q)->Add(condition);

    EXPECT_EQ(q->VerifyRuleValues(),
        (QStringList {
            "Skip rule 2 (at question Q1, going to End): the value \"1.2.3\" compared with question Q1 is not a "
            "number.",
            "Skip rule 2 (at question Q1, going to End): the value \"ten\" compared with question Q4 (field Q4_3) is "
            "not a number.",
            "Survey trigger 1: the value \"two\" compared with question Q6 (field Q6_A_1) is not a number.",
            "Condition 1 of choice 1 of question Q2: the value \"\" compared with question Q1 is not a number.",
        }));
    EXPECT_EQ(q->Branches()->Count(), 3);
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

TEST_F(Verification, AChooseManyGroupWithoutChoicesEndsThePassAndKeepsTheRulesNotVisited)
{
    auto q = questionnaire();
    for (const char* heading : { "Q3", "Q6_D_1", "Q9" }) {
        auto trigger = std::make_shared<Trigger>();
        trigger->Criteria().Add(criterion(heading, 0, "1"));
        q->Triggers()->Add(trigger);
    }
    const QString reports = ModelTest::reportsOf([&] { q->VerifyTriggers(); });
    // Walked from the end: Q9 goes, the group without choices ends the pass, Q3 stays unvisited.
    ASSERT_EQ(q->Triggers()->Count(), 2);
    EXPECT_EQ(q->Triggers()->Item(2)->Criteria().Item(1)->Heading, "Q6_D_1");
    EXPECT_TRUE(reports.contains("VerifyTriggers")) << reports.toStdString();
    // The next pass runs as usual.
    q->VerifyDestinations();
    EXPECT_EQ(q->GetQuestion("3")->Properties()->Destination, "");
}

TEST_F(Verification, BranchCheckPointsAndDestinations)
{
    struct Case {
        const char* checkPoint;
        const char* destination;
        bool kept;
    };
    // clang-format off
    const Case cases[] = {
        {"Q1", "Q3", true},
        {"Q1", "End", true},
        {"Q1", "Q5", true},   // a hidden question still counts for a branch
        {"Q9", "Q3", false},
        {"Q1", "Q9", false},
        {"Q1", "", false},
        {"q1", "q3", true},   // XML headings compare without regard to case
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.checkPoint) + " -> " + c.destination);
        auto q = questionnaire();
        auto branch = std::make_shared<Branch>(); // without criteria
        branch->CheckPoint = c.checkPoint;
        branch->Destination = c.destination;
        q->Branches()->Add(branch);
        q->VerifyBranching();
        EXPECT_EQ(q->Branches()->Count(), c.kept ? 1 : 0);
    }
}

TEST_F(Verification, OnlyTheFailingRulesGoAndTheOthersKeepTheirOrder)
{
    auto q = questionnaire();
    for (const char* heading : { "Q1", "Q9", "Q3" }) {
        auto branch = std::make_shared<Branch>();
        branch->CheckPoint = "Q1";
        branch->Destination = heading; // told apart by destination
        branch->Criteria().Add(criterion("Q1", 0, "1"));
        q->Branches()->Add(branch);
    }
    q->Branches()->Item(2)->Criteria().Add(criterion("Q3", 3, "1"));
    q->VerifyBranching();
    ASSERT_EQ(q->Branches()->Count(), 2);
    EXPECT_EQ(q->Branches()->Item(1)->Destination, "Q1");
    EXPECT_EQ(q->Branches()->Item(2)->Destination, "Q3");

    // One failing criterion of several drops the whole trigger.
    auto trigger = std::make_shared<Trigger>();
    trigger->Criteria().Add(criterion("Q1", 0, "1", 1));
    trigger->Criteria().Add(criterion("Q4_9", 0, "1"));
    q->Triggers()->Add(trigger);
    q->VerifyTriggers();
    EXPECT_TRUE(q->Triggers()->isEmpty());
}

TEST_F(Verification, DestinationsThatNoLongerFitAreCleared)
{
    auto q = questionnaire();
    q->VerifyDestinations();
    EXPECT_EQ(q->GetQuestion("1")->Properties()->Destination, ""); // Q5 is hidden
    EXPECT_EQ(q->GetQuestion("2")->Properties()->Destination, "End");
    EXPECT_EQ(q->GetQuestion("3")->Properties()->Destination, ""); // Q9 is gone
    EXPECT_EQ(q->GetQuestion("4")->Properties()->Destination, "");
    const auto choices = q->GetQuestion("1")->Choices();
    QStringList destinations;
    for (const auto& c : *choices)
        destinations << c.item->Destination;
    EXPECT_EQ(destinations, QStringList({ "", "End", "Q3", "", "" }));
}

TEST_F(Verification, LoopSettingsAreClearedFromTheFirstBreak)
{
    struct Loop {
        bool start;
        const char* exit;
        const char* parent;
    };
    struct Case {
        const char* name;
        std::vector<Loop> loops; // for Q1 ... Q5 in order
        int cut; // first question whose settings go, 0 for none
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"a whole loop", {{true, "End", ""}, {false, "", "Q1"}, {false, "", "Q1"}, {false, "", ""}, {false, "", ""}}, 0},
        {"a loop with an exit question", {{true, "Q4", ""}, {false, "", "Q1"}, {false, "", "Q1"}, {false, "", ""}, {false, "", ""}}, 0},
        {"a parent that is neither the previous parent nor the previous question", {{true, "End", ""}, {false, "", "Q1"}, {false, "", ""}, {false, "", "Q1"}, {false, "", ""}}, 3},
        {"a parent that names no question", {{true, "End", ""}, {false, "", "Q1"}, {false, "", "Q9"}, {false, "", ""}, {false, "", ""}}, 3},
        {"an exit that names no question", {{false, "", ""}, {true, "Q9", ""}, {false, "", "Q2"}, {false, "", ""}, {false, "", ""}}, 2},
        {"a start that no question names as parent", {{false, "", ""}, {false, "", ""}, {true, "End", ""}, {false, "", ""}, {false, "", ""}}, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto q = questionnaire();
        for (int n = 1; n <= 5; ++n) {
            auto p = q->Questions()->Item(n)->Properties();
            p->ACLoopStart = c.loops.at(n - 1).start;
            p->ACLoopExit = QString::fromLatin1(c.loops.at(n - 1).exit);
            p->ACLoopParent = QString::fromLatin1(c.loops.at(n - 1).parent);
        }
        q->VerifyLooping();
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE(n);
            auto p = q->Questions()->Item(n)->Properties();
            const bool cleared = c.cut != 0 && n >= c.cut;
            EXPECT_EQ(p->ACLoopStart, cleared ? false : c.loops.at(n - 1).start);
            EXPECT_EQ(p->ACLoopExit, cleared ? "" : c.loops.at(n - 1).exit);
            EXPECT_EQ(p->ACLoopParent, cleared ? "" : c.loops.at(n - 1).parent);
        }
    }
}

} // namespace
