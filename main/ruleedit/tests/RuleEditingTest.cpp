// Editing the Advanced Branching grid in place and the lists it offers, on the nine questions of
// the fixture: what each cell offers or refuses by the row's answer type, what the end of an
// edit changes (the fields a new field empties, the rule that empties the destination, the
// check point a destination brings, the values a numeric fill-in field accepts), and the field,
// destination and check-point lists.
#include "RuleEditTestSupport.h"

using namespace RuleEditTest;

namespace {

using Kind = RuleEditStart::Kind;

// Of the nine questions, Q4, Q5, QTspecified and Q9 give no field here. A question with several
// fields gives one entry for each, and a matrix one for each field of its groups.
const QString kFields = QStringLiteral("Q1|Q2_1|Q2_2|Q3_1|Q3_2|Q6_A_1|Q6_A_2|Q6_B_1|Q6_B_2|Q6_B_3|Q6_B_4|Q7");

// Adds two helpers to the Advanced Branching fixture: one writes a row directly into the cells,
// the other goes through the grid's edit calls. Tests use the first for the starting state and the
// second for the change under test, because only the edit calls bring the side effects.
class RuleEditingTest : public RulesFixture {
protected:
    // A closing row on the field, ready for its other cells.
    int rowOn(RuleGrid& g, const QString& field, const QString& rule = QStringLiteral("0"))
    {
        // The other cells keep the values of goTo() whatever the field is: "Equals", "Red" with
        // value 1, destination Q6 and check point Q1. This is why "Red" can appear beside a field
        // that has no such choice.
        Row r = goTo();
        r.field = field;
        r.rule = rule;
        return addRow(g, r);
    }
    // Edits the cell as the user does: the edit starts, then ends with the text and value.
    void edit(RuleGrid& g, int row, int col, const QString& text, const QString& value = QString())
    {
        g.setCurrentRow(row);
        // The start comes before the end as in the real grid, and its answer is ignored here; the
        // tests of what a cell offers call beforeEdit() themselves.
        g.beforeEdit(row, col);
        // An omitted value is a null string and is replaced by the text, as for typed input. A
        // list item passes its own value, such as "Good" with 5.
        g.afterEdit(row, col, text, value.isNull() ? text : value);
    }
};

TEST_F(RuleEditingTest, EachCellOffersWhatTheRowsAnswerTypeAllows)
{
    const RuleEditStart all = RuleEditStart::fromList(RuleTexts::kAllOperators);
    const RuleEditStart two = RuleEditStart::fromList(RuleTexts::kEqualityOperators);
    const RuleEditStart one = RuleEditStart::fromList(RuleTexts::kEqualsOnly);
    const RuleEditStart free = RuleEditStart::text();
    const RuleEditStart no = RuleEditStart::refused();
    struct Case {
        const char* field;
        RuleEditStart expression;
        RuleEditStart choice;
    };
    // The three outcomes are a refusal, a fixed list and free text. A choice list is written as
    // "#value;text|" for each item, so the matrix field gives "#1;Bad|#5;Good|". Choose-many
    // fields can only be tested for equality, as they are either selected or not; text fields also
    // allow the second equality operator.
    const Case cases[] = {
        { "", no, no },
        { "Q99", no, no }, // no such question
        { "Q1", all, RuleEditStart::fromList(QStringLiteral("#1;Red|#2;Blue & green|#3;Other|")) },
        { "Q2_1", one, RuleEditStart::fromList(RuleTexts::kSelectionList) },
        { "Q3_1", all, free }, // a numeric fill-in field
        { "Q3_2", two, free },
        { "Q7", two, free },
        { "Q6_A_1", all, RuleEditStart::fromList(QStringLiteral("#1;Bad|#5;Good|")) },
        { "Q6_B_2", one, RuleEditStart::fromList(RuleTexts::kSelectionList) },
    };
    for (const Case& c : cases) {
        // Each case starts with an empty grid, so its row stands alone as one closed statement.
        RuleGrid& g = grid();
        const int row = rowOn(g, QString::fromLatin1(c.field));
        EXPECT_EQ(g.beforeEdit(row, RuleGrid::ColExpression), c.expression) << c.field;
        EXPECT_EQ(g.beforeEdit(row, RuleGrid::ColChoice), c.choice) << c.field;
        // The field list, the parentheses and the rule are open on every row.
        EXPECT_EQ(g.beforeEdit(row, RuleGrid::ColQuestion), RuleEditStart::fromList(kFields)) << c.field;
        for (const int col : { int(RuleGrid::ColOpen), int(RuleGrid::ColClose), int(RuleGrid::ColRule) })
            EXPECT_EQ(g.beforeEdit(row, col), free) << c.field << " column " << col;
    }
}

TEST_F(RuleEditingTest, DestinationAndCheckPointAreEditedOnClosingRowsOfAKnownQuestionOnly)
{
    RuleGrid& g = grid();
    // Rule 1 joins this row to the next, so the two rows form one statement, and its destination
    // and check point belong to the closing row.
    const int joinedRow = rowOn(g, QStringLiteral("Q1"), QStringLiteral("1"));
    const int closing = rowOn(g, QStringLiteral("Q3_1"));
    // Rule 0 alone is not enough: this row and the next close a statement, but no question can be
    // found for their field.
    const int unknown = rowOn(g, QStringLiteral("Q99"));
    const int empty = rowOn(g, QString());
    for (const int col : { int(BranchingRules::ColDestination), int(BranchingRules::ColCheckPoint) }) {
        EXPECT_EQ(g.beforeEdit(joinedRow, col).kind, Kind::Refused) << col;
        EXPECT_EQ(g.beforeEdit(unknown, col).kind, Kind::Refused) << col;
        EXPECT_EQ(g.beforeEdit(empty, col).kind, Kind::Refused) << col;
    }
    // The statement covers Q1 and Q3_1, so the list starts after Q3, the later of the two, and
    // ends with the entry End.
    EXPECT_EQ(g.beforeEdit(closing, BranchingRules::ColDestination),
        RuleEditStart::fromList(QStringLiteral("Q4|Q5|Q6|Q7|QTspecified|Q9|End")));
    // The statement's destination is Q6: the check points run from Q3 to Q5.
    EXPECT_EQ(
        g.beforeEdit(closing, BranchingRules::ColCheckPoint), RuleEditStart::fromList(QStringLiteral("Q3|Q4|Q5")));
}

TEST_F(RuleEditingTest, TheFieldListLeavesOutTheLastBarCodeDynamicAndSpecifiedFields)
{
    RuleGrid& g = grid();
    // The bar-code question Q4 is left out here, whereas the Choice Conditions grid offers it.
    EXPECT_EQ(g.FieldListAsSeries(), kFields);
    EXPECT_EQ(g.ChoiceListAsSeries(QStringLiteral("q1")), QStringLiteral("#1;Red|#2;Blue & green|#3;Other|"))
        << "fields are found without regard to case";
    // An unknown field gives an empty list, not an error.
    EXPECT_EQ(g.ChoiceListAsSeries(QStringLiteral("Q99")), QString());
}

TEST_F(RuleEditingTest, DestinationsFollowTheStatementsLatestQuestionAndCheckPointsStopBeforeTheDestination)
{
    struct Case {
        const char* what;
        QStringList fields; // the statement's rows, the last one closing it
        const char* destination;
        const char* destinations;
        const char* checkPoints;
    };
    // In the first case the latest question is Q3, so destinations start at Q4; with Q7 chosen,
    // the check points run from Q3 to Q6. The second case names Q3_2 before Q1 and gives the same
    // destinations, so the place in the questionnaire counts and not the order of the rows. With
    // End as destination the check points leave out the hidden Q7 and the last question Q9.
    const Case cases[] = {
        { "Q1 and Q3_1, to Q7", { "Q1", "Q3_1" }, "Q7", "Q4|Q5|Q6|Q7|QTspecified|Q9|End", "Q3|Q4|Q5|Q6" },
        { "to the end: never the last question, never a hidden one", { "Q3_2", "Q1" }, "End",
            "Q4|Q5|Q6|Q7|QTspecified|Q9|End", "Q3|Q4|Q5|Q6|QTspecified" },
        { "a matrix cell counts as its matrix", { "Q6_A_2" }, "End", "Q7|QTspecified|Q9|End", "Q6|QTspecified" },
        { "no known question: from question 2", { "Q99" }, "Q4", "Q2|Q3|Q4|Q5|Q6|Q7|QTspecified|Q9|End", "Q1|Q2|Q3" },
        { "a destination that is no question leaves no check point", { "Q1" }, "Q99",
            "Q2|Q3|Q4|Q5|Q6|Q7|QTspecified|Q9|End", "" },
    };
    for (const Case& c : cases) {
        RuleGrid& g = grid();
        // A statement before it, on a later question, plays no part.
        rowOn(g, QStringLiteral("Q9"));
        // Will hold the closing row, the last one added, which is where the destination belongs.
        int row = 0;
        for (int i = 0; i < c.fields.size(); ++i)
            row = rowOn(g, c.fields.at(i), i + 1 < c.fields.size() ? QStringLiteral("1") : QStringLiteral("0"));
        // Replaces the Q6 that rowOn() wrote. Setting the text directly avoids the edit handling,
        // which would also change the check point.
        g.setText(row, BranchingRules::ColDestination, QString::fromLatin1(c.destination));
        // Row 2 is the first row of the tested statement, as the earlier one takes row 1. With two
        // fields the closing row is 3, so both lists have to be worked out from the whole
        // statement and not from the row passed in.
        EXPECT_EQ(BranchingRules::DestinationQuestionsAsSeries(g, 2), QString::fromLatin1(c.destinations)) << c.what;
        EXPECT_EQ(BranchingRules::CheckPointQuestionsAsSeries(g, 2), QString::fromLatin1(c.checkPoints)) << c.what;
    }
}

TEST_F(RuleEditingTest, ANewDestinationTakesTheFirstCheckPointItAllows)
{
    RuleGrid& g = grid();
    const int row = rowOn(g, QStringLiteral("Q7")); // the hidden question
    // A check point the new destination does not allow, so the change below is visible.
    g.setText(row, BranchingRules::ColCheckPoint, QStringLiteral("Q1"));
    edit(g, row, BranchingRules::ColDestination, QStringLiteral("End"));
    EXPECT_EQ(g.text(row, BranchingRules::ColCheckPoint), QStringLiteral("QTspecified"))
        << "the referenced question is hidden: the first shown one after it";
    // Choosing the same destination again keeps the check point the user chose.
    g.setText(row, BranchingRules::ColCheckPoint, QStringLiteral("Q7"));
    // Q7 is hidden and not in the list of allowed check points, yet it survives, since an
    // unchanged destination triggers nothing.
    edit(g, row, BranchingRules::ColDestination, QStringLiteral("End"));
    EXPECT_EQ(g.text(row, BranchingRules::ColCheckPoint), QStringLiteral("Q7"));
    // A destination that allows none leaves the check point as it was.
    edit(g, row, BranchingRules::ColDestination, QStringLiteral("Q99"));
    EXPECT_EQ(g.text(row, BranchingRules::ColCheckPoint), QStringLiteral("Q7"));
    // The unknown destination is still written into the statement. "Red" is left from the starting
    // row.
    EXPECT_EQ(g.statementText(), QStringLiteral("If  (\"Q7\" = \"Red\")  GOTO \"Q99\""));
}

TEST_F(RuleEditingTest, ANewFieldEmptiesChoiceDestinationAndCheckPointButNotTheOperator)
{
    RuleGrid& g = grid();
    const int row = rowOn(g, QStringLiteral("Q1"));
    // Ending an edit with the field that was already there must not count as a change.
    edit(g, row, RuleGrid::ColQuestion, QStringLiteral("Q1"));
    EXPECT_EQ(g.text(row, RuleGrid::ColChoice), QStringLiteral("Red")) << "the same field clears nothing";
    EXPECT_EQ(g.text(row, BranchingRules::ColDestination), QStringLiteral("Q6"));
    // Both fields take the same operators, but the old choice text has no meaning for the matrix
    // field, and the destination and check point depended on the old question.
    edit(g, row, RuleGrid::ColQuestion, QStringLiteral("Q6_A_1"));
    EXPECT_EQ(g.text(row, RuleGrid::ColChoice), QString());
    EXPECT_EQ(g.text(row, BranchingRules::ColDestination), QString());
    EXPECT_EQ(g.text(row, BranchingRules::ColCheckPoint), QString());
    EXPECT_EQ(g.text(row, RuleGrid::ColExpression), QStringLiteral("Equals"));
    EXPECT_EQ(g.data(row, RuleGrid::ColChoice), QStringLiteral("1")) << "the hidden value stays";
}

TEST_F(RuleEditingTest, ARuleThatNoLongerClosesEmptiesDestinationAndCheckPoint)
{
    struct Case {
        const char* rule;
        bool kept;
    };
    // Rules 1 and 2 join the row to the next one, so it can no longer hold a destination. Rule 0
    // leaves the row closing and everything in place.
    for (const Case& c : { Case { "2", false }, Case { "1", false }, Case { "0", true } }) {
        RuleGrid& g = grid();
        const int row = rowOn(g, QStringLiteral("Q1"));
        edit(g, row, RuleGrid::ColRule, QString::fromLatin1(c.rule));
        EXPECT_EQ(g.text(row, BranchingRules::ColDestination), c.kept ? QStringLiteral("Q6") : QString()) << c.rule;
        EXPECT_EQ(g.text(row, BranchingRules::ColCheckPoint), c.kept ? QStringLiteral("Q1") : QString()) << c.rule;
    }
}

TEST_F(RuleEditingTest, ListEditsKeepTheChosenItemsValue)
{
    RuleGrid& g = grid();
    const int row = rowOn(g, QStringLiteral("Q6_A_1"));
    // Text and value differ for a list item: the cell shows "Greater Than" and keeps 3 behind it.
    edit(g, row, RuleGrid::ColExpression, QStringLiteral("Greater Than"), QStringLiteral("3"));
    edit(g, row, RuleGrid::ColChoice, QStringLiteral("Good"), QStringLiteral("5"));
    EXPECT_EQ(g.data(row, RuleGrid::ColExpression), QStringLiteral("3"));
    EXPECT_EQ(g.data(row, RuleGrid::ColChoice), QStringLiteral("5"));
    EXPECT_EQ(g.text(row, RuleGrid::ColChoice), QStringLiteral("Good"));
    const int many = rowOn(g, QStringLiteral("Q2_2"));
    // The value "0" must not be taken for a missing one.
    edit(g, many, RuleGrid::ColChoice, QStringLiteral("Not Selected"), QStringLiteral("0"));
    EXPECT_EQ(g.data(many, RuleGrid::ColChoice), QStringLiteral("0"));
    const int typed = rowOn(g, QStringLiteral("Q7"));
    // No value is passed, so the typed text has to serve as both text and value.
    edit(g, typed, RuleGrid::ColChoice, QStringLiteral("too slow"));
    EXPECT_EQ(g.data(typed, RuleGrid::ColChoice), QStringLiteral("too slow"));
    // Three statements are in the grid, and the text shown is that of the row edited last, which
    // edit() made the current one.
    EXPECT_EQ(g.statementText(), QStringLiteral("If  (\"Q7\" = \"too slow\")  GOTO \"Q6\""));
}

TEST_F(RuleEditingTest, ANumericFillInFieldTakesANumberOrAPipedFieldOfTheQuestionnaire)
{
    const QString refused
        = QStringLiteral("Quorvexer|%1|Choice Must be a numeric value or piped answer").arg(int(PromptIcon::Warning));
    struct Case {
        const char* typed;
        bool accepted;
    };
    // An entry passes as a number or as the name of an existing field between two percent signs.
    // Blanks around a number are accepted and kept, as " 42 " is expected back unchanged. "%Q3_1"
    // lacks the closing sign, "5%" the opening one, and "%%" has no name between them.
    const Case cases[] = {
        { "17", true },
        { "-2.5", true },
        { "1e3", true },
        { " 42 ", true },
        { "%Q3_1%", true },
        { "%Q3_2%", true },
        { "%q6_a_1%", true }, // field names are compared without regard to case
        { "%Q3);alert(1);(%", false }, // no such field: it would be written into the page script
        { "%Q99%", false },
        { "%Q3_1", false },
        { "5%", false },
        { "%%", false },
        { "&H10", false },
        { "many", false },
    };
    for (const Case& c : cases) {
        RuleGrid& g = grid();
        const int row = rowOn(g, QStringLiteral("Q3_1"));
        // A marker behind the cell: a refused entry empties the text but must leave this value as
        // it was.
        g.setData(row, RuleGrid::ColChoice, QStringLiteral("before"));
        edit(g, row, RuleGrid::ColChoice, QString::fromLatin1(c.typed));
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(g.text(row, RuleGrid::ColChoice), c.accepted ? typed : QString()) << c.typed;
        EXPECT_EQ(g.data(row, RuleGrid::ColChoice), c.accepted ? typed : QStringLiteral("before")) << c.typed;
        EXPECT_EQ(messages(), c.accepted ? QStringList() : QStringList { refused }) << c.typed;
    }
    // A text field of a fill-in question takes any text.
    RuleGrid& g = grid();
    // The check depends on the field and not on the question: Q3_2 belongs to the same question as
    // Q3_1 and accepts the "5%" that was refused above.
    const int row = rowOn(g, QStringLiteral("Q3_2"));
    edit(g, row, RuleGrid::ColChoice, QStringLiteral("5%"));
    EXPECT_EQ(g.data(row, RuleGrid::ColChoice), QStringLiteral("5%"));
    EXPECT_EQ(messages(), QStringList());
}

} // namespace
