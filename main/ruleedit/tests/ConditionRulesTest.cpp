// The Choice Conditions grid over the nine questions of the fixture: the questions its field list
// offers, the one statement it takes with the order of its messages, what a new field and a
// numeric fill-in value do, the statement text, and the conditions loaded from and saved into
// the choice.
#include "RuleEditTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "host/Prompter.h"
#include "model/ChoiceCondition.h"
#include "ruleedit/ConditionRules.h"

using namespace RuleEditTest;

namespace {

// The refusal in the title|icon|text form that messages() builds; the icon goes in as its enum
// number.
const QString kOneStatement = QStringLiteral(
    "Quorvexer|%1|Only one conditional statement allowed. You can combine multiple expressions using AND or OR\r\n"
    "Please go back and correct")
                                  .arg(int(PromptIcon::Information));

// Runs the rule grid with the Choice Conditions rules instead of the Advanced Branching ones.
// mConditions is constructed from mTarget, so a test points the rules at a choice by filling in
// that shared target. mTarget is therefore declared before mConditions, and the grid comes last so
// that it is destroyed first.
class ConditionRulesTest : public RulesFixture {
protected:
    // The Choice Conditions grid of the question's choice (not loaded).
    RuleGrid& conditions(const QString& heading, int choice = 1)
    {
        // The old grid goes first, because the next line replaces the document it was built over.
        mConditionGrid.reset();
        mDocument = open(QStringLiteral("rules.que"));
        mTarget->question = mDocument->GetQuestion(heading);
        EXPECT_TRUE(mTarget->question) << heading.toStdString();
        // The target now holds both the question and its choice, which the rules need before the
        // new grid is used.
        mTarget->choice = ConditionRules::ChoiceOf(*mTarget->question, choice);
        mConditionGrid = std::make_unique<RuleGrid>(prompts(), *mDocument, mConditions);
        return *mConditionGrid;
    }
    void TearDown() override
    {
        // Released in reverse order of building: the grid, then the question and choice taken from
        // the document, then the document itself in the base class.
        mConditionGrid.reset();
        mTarget->question.reset();
        mTarget->choice.reset();
        RulesFixture::TearDown();
    }
    // A complete row on choose-one question 1 with the rule ("Equals" "Red").
    static int row(RuleGrid& g, const QString& rule)
    {
        const int r = g.appendRow();
        // Listed in column order, so the index is the column number: "(", question, operator,
        // choice, ")" and rule in columns 0 to 5.
        const QStringList texts { "0", "Q1", ExpressionAsText(0), "Red", "0", rule };
        for (int col = 0; col < texts.size(); ++col)
            g.setText(r, col, texts.at(col));
        // The operator and choice cells carry a value behind their text: 0 stands behind "Equals"
        // and 1 behind "Red".
        g.setData(r, RuleGrid::ColExpression, QStringLiteral("0"));
        g.setData(r, RuleGrid::ColChoice, QStringLiteral("1"));
        return r;
    }
    static std::shared_ptr<ChoiceCondition> condition(std::initializer_list<BranchCriteria> criteria)
    {
        auto c = std::make_shared<ChoiceCondition>();
        // Each criterion is copied into an object of its own, because the elements of the
        // initializer list are const and end with the call.
        for (const BranchCriteria& criterion : criteria)
            c->Criteria().Add(std::make_shared<BranchCriteria>(criterion));
        return c;
    }
    // A rule of 0 closes a statement; a rule such as 1 joins the criterion to the one after it.
    static BranchCriteria criterion(const QString& field, const QString& value, int32_t rule)
    {
        BranchCriteria c;
        c.Heading = field;
        c.value = value;
        c.Rule = rule;
        return c;
    }
    ChoiceResponse& choice() { return *mTarget->choice; }

    std::shared_ptr<ConditionTarget> mTarget = std::make_shared<ConditionTarget>();
    ConditionRules mConditions { mTarget };
    std::unique_ptr<RuleGrid> mConditionGrid;
};

TEST_F(ConditionRulesTest, OnlyTheQuestionsBeforeTheChoicesQuestionAreOffered)
{
    struct Case {
        const char* question;
        const char* fields;
    };
    // The list for question 4 stops at the fields of Q3. The one for question 9 also lacks Q5 and
    // QTspecified, although both come before it.
    const Case cases[] = {
        { "1", "" }, // the first question: nothing before it
        { "4", "Q1|Q2_1|Q2_2|Q3_1|Q3_2" }, // never the question itself or one after it
        // The bar-code question Q4 is offered; the last question never is.
        { "9", "Q1|Q2_1|Q2_2|Q3_1|Q3_2|Q4|Q6_A_1|Q6_A_2|Q6_B_1|Q6_B_2|Q6_B_3|Q6_B_4|Q7" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(conditions(QString::fromLatin1(c.question)).FieldListAsSeries(), QString::fromLatin1(c.fields))
            << c.question;
}

TEST_F(ConditionRulesTest, ASecondStatementIsRefusedBeforeAnyOtherFault)
{
    struct Case {
        const char* name;
        std::function<void(RuleGrid&)> fill;
        QStringList framed;
    };
    // Frames are "row,column", with data rows counted from 1 and column 5 being the Rule. In the
    // first case row 1 closes a statement, and rows 2 and 3 form a second one whose closing rule
    // is framed at 3,5. In the second case each of the three rows closes a statement: the rules of
    // rows 2 and 3 are framed, along with the empty choice at 2,3.
    const Case cases[] = {
        { "two complete statements",
            [](RuleGrid& g) {
                row(g, QStringLiteral("0"));
                row(g, QStringLiteral("1"));
                row(g, QStringLiteral("0"));
            },
            { "3,5" } },
        { "a cell missing elsewhere",
            [](RuleGrid& g) {
                row(g, QStringLiteral("0"));
                g.setText(row(g, QStringLiteral("0")), RuleGrid::ColChoice, QString());
                row(g, QStringLiteral("0"));
            },
            { "2,3", "2,5", "3,5" } },
    };
    for (const Case& c : cases) {
        // A fresh grid for each case keeps the rows of the previous one out of the count.
        RuleGrid& g = conditions(QStringLiteral("9"));
        c.fill(g);
        EXPECT_FALSE(g.validate()) << c.name;
        EXPECT_EQ(framed(g), c.framed) << c.name;
        // The missing cell is framed but brings no message of its own: the user is told about the
        // second statement alone.
        EXPECT_EQ(messages(), QStringList { kOneStatement }) << c.name;
    }
    // One statement that does not end in HIDE CHOICE.
    RuleGrid& g = conditions(QStringLiteral("9"));
    // Rule 2 joins the row to a following one that does not exist, so the statement is never
    // closed.
    row(g, QStringLiteral("2"));
    EXPECT_FALSE(g.validate());
    EXPECT_EQ(framed(g), QStringList { "1,5" });
    EXPECT_EQ(messages(),
        QStringList { QStringLiteral("Quorvexer|%1|Last Rule must be a Hide Choice\r\nPlease go back and correct")
                          .arg(int(PromptIcon::Information)) });
}

TEST_F(ConditionRulesTest, StoredStatementsLoadWholeAndOKWaitsForOne)
{
    RuleGrid& g = conditions(QStringLiteral("9"), 2);
    // Two statements, the first tests a value no choice of Q1 carries any more.
    choice().Conditions()->Add(condition({ criterion(QStringLiteral("Q1"), QStringLiteral("7"), 1),
        criterion(QStringLiteral("Q2_1"), QStringLiteral("1"), 0) }));
    // A single criterion with rule 0 is a whole statement, so the choice now holds two statements
    // with three criteria in all.
    choice().Conditions()->Add(condition({ criterion(QStringLiteral("Q3_1"), QStringLiteral("17"), 0) }));
    g.load();
    // One row per criterion: two from the first statement and one from the second. The assertion
    // ends the test here if rows are missing, as the checks below read rows 1 to 3.
    ASSERT_EQ(g.lastRow(), 3);
    EXPECT_EQ(g.text(1, RuleGrid::ColChoice), QStringLiteral("7")) << "the stale value as it is stored";
    // The stored "1" of a choose-many field is shown by its list text.
    EXPECT_EQ(g.text(2, RuleGrid::ColChoice), QStringLiteral("Selected"));
    EXPECT_EQ(g.text(3, RuleGrid::ColQuestion), QStringLiteral("Q3_1"));

    EXPECT_FALSE(g.validate());
    EXPECT_EQ(messages(), QStringList { kOneStatement });
    g.setCurrentRow(3);
    // Without row 3 the rules read 1 and then 0, which is one closed statement, and validation
    // passes.
    g.toolClick(RuleGrid::kRemove);
    EXPECT_TRUE(g.validate());
    EXPECT_TRUE(g.save());
    ASSERT_EQ(choice().Conditions()->Count(), 1);
    // These collections are read from 1, so Item(2) is the last of the two criteria and must carry
    // the closing rule 0.
    const auto& saved = choice().Conditions()->Item(1)->Criteria();
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.Item(1)->Heading, QStringLiteral("Q1"));
    EXPECT_EQ(saved.Item(1)->value, QStringLiteral("7"));
    EXPECT_EQ(saved.Item(2)->Rule, 0);
}

TEST_F(ConditionRulesTest, EditsOfTheQuestionAndChoiceCells)
{
    RuleGrid& g = conditions(QStringLiteral("9"));
    const int r = row(g, QStringLiteral("0"));
    // One parenthesis on each side, so that the emptied row still has something in these cells and
    // the statement text below shows an extra pair.
    g.setText(r, RuleGrid::ColOpen, QStringLiteral("1"));
    g.setText(r, RuleGrid::ColClose, QStringLiteral("1"));
    g.setCurrentRow(r);
    g.beforeEdit(r, RuleGrid::ColQuestion);
    g.afterEdit(r, RuleGrid::ColQuestion, QStringLiteral("Q3_1"), QStringLiteral("Q3_1"));
    EXPECT_TRUE(g.text(r, RuleGrid::ColChoice).isEmpty()) << "a new field empties the Choice text";
    for (const int col :
        { int(RuleGrid::ColOpen), int(RuleGrid::ColExpression), int(RuleGrid::ColClose), int(RuleGrid::ColRule) })
        EXPECT_FALSE(g.text(r, col).isEmpty()) << "and nothing else: column " << col;

    // A numeric fill-in field takes a number, never a piped answer.
    const QString refused = QStringLiteral("Quorvexer|%1|Choice Must be a numeric value").arg(int(PromptIcon::Warning));
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The piped answer %Q3_2% is refused here, while the Advanced Branching grid accepts it for
    // the same field.
    const Case cases[]
        = { { "17", true }, { "-2.5", true }, { "%Q3_2%", false }, { "%Q1_1%", false }, { "many", false } };
    for (const Case& c : cases) {
        g.beforeEdit(r, RuleGrid::ColChoice);
        g.afterEdit(r, RuleGrid::ColChoice, QString::fromLatin1(c.typed), QString::fromLatin1(c.typed));
        // A refused entry leaves the cell empty instead of bringing back the previous text.
        EXPECT_EQ(g.text(r, RuleGrid::ColChoice), c.accepted ? QString::fromLatin1(c.typed) : QString()) << c.typed;
        EXPECT_EQ(messages(), c.accepted ? QStringList() : QStringList { refused }) << c.typed;
    }
    // The last case was refused and emptied the cell, so a valid number is put back before the
    // statement is read.
    g.afterEdit(r, RuleGrid::ColChoice, QStringLiteral("17"), QStringLiteral("17"));
    g.click();
    // The inner parentheses belong to the comparison itself, the outer ones come from the 1 in the
    // "(" and ")" cells.
    EXPECT_EQ(g.statementText(), QStringLiteral("If ((\"Q3_1\" = \"17\")) HIDE CHOICE"))
        << "no destination after the closing rule";
}

TEST_F(ConditionRulesTest, OKOnAnEmptyGridRemovesTheConditionsAndKeepsTheVisibility)
{
    RuleGrid& g = conditions(QStringLiteral("9"));
    // A marker value: if saving reset the visibility, the last check would see it.
    choice().Visibility = 2;
    choice().Conditions()->Add(condition({ criterion(QStringLiteral("Q1"), QStringLiteral("1"), 0) }));
    g.load();
    g.setCurrentRow(1);
    g.toolClick(RuleGrid::kRemove);
    // Cleared after loading and removing, so the flag found below can have been set only by
    // validating or saving.
    document().IsDirty = false;
    // A grid without rows is valid and shows no message; saving it is how the conditions of a
    // choice are removed.
    EXPECT_TRUE(g.validate());
    EXPECT_EQ(messages(), QStringList());
    EXPECT_TRUE(g.save());
    EXPECT_EQ(choice().Conditions()->Count(), 0);
    EXPECT_TRUE(document().IsDirty);
    EXPECT_EQ(choice().Visibility, 2);
}

} // namespace
