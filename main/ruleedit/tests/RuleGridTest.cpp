// The rule grid's own rules, on grids written as the user leaves them: the check before saving
// (its messages, their order and the framed cells), the statement text with its exact spacing,
// the shading of statements, and the tools with their states.
#include "RuleEditTestSupport.h"

using namespace RuleEditTest;

namespace {

const QString kTitle = QStringLiteral("Quorvexer");
// The recorded messages carry the icon as its number, between the title and the text, so the
// expected lines below are put together the same way: title, icon number, text, with "|" between
// them.
const QString kWarning = QString::number(int(PromptIcon::Warning));
const QString kInformation = QString::number(int(PromptIcon::Information));

class RuleGridTest : public RulesFixture { };

// The framed cells are written as "row,column", rows counted from 1 (row 0 holds the headings) and
// columns from 0: 2 is the Expression, 3 the Choice, 5 the Rule and 6 the Destination.
TEST_F(RuleGridTest, TheCheckShowsOneMessageAndFramesTheFaultyCells)
{
    const QString mismatch = kTitle + u'|' + kWarning + QStringLiteral("|Parenthesis Mismatch\r\nPlease Verify");
    const QString missing
        = kTitle + u'|' + kInformation + QStringLiteral("|Missing information detected\r\nPlease go back and correct");
    const QString lastRule
        = kTitle + u'|' + kInformation + QStringLiteral("|Last Rule must be a GOTO\r\nPlease go back and correct");
    // goTo() gives a row that is a whole statement by itself, as the second case shows. Each
    // variant below spoils one cell of it, so a framed cell points to one cause.
    Row emptyChoice = goTo();
    emptyChoice.choice.clear();
    Row noDestination = goTo();
    noDestination.destination.clear();
    // Nothing is cleared here: a row from joined() already has an empty Destination, which is what
    // the case with this row relies on.
    Row andWithoutDestination = joined(QStringLiteral("1"));
    Row noOperator = goTo();
    // -1 means that no operator is chosen, and the check counts the Expression cell as empty.
    noOperator.op = -1;
    struct Case {
        const char* what;
        QList<Row> rows;
        bool valid;
        QString message; // empty: none
        QStringList framed;
    };
    // The cases fix the order of the checks: parentheses of the closed statements, then empty
    // cells, then the last rule; the first that fails gives the one message. The balanced case
    // opens 2 on row 1 and closes 1 on row 2 and 1 on row 3, while row 4 opens and closes its own.
    // With ")" first and "(" last the totals agree, 1 against 1, so comparing totals is not
    // enough: a group may not close before it opens. A mismatch frames no cell.
    const QList<Case> cases = {
        { "no rows", {}, true, QString(), {} },
        { "one whole statement", { goTo() }, true, QString(), {} },
        { "two statements, groups balanced over rows",
            { joined(QStringLiteral("1"), QStringLiteral("2")),
                joined(QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1")),
                goTo(QStringLiteral("0"), QStringLiteral("1")), goTo(QStringLiteral("1"), QStringLiteral("1")) },
            true, QString(), {} },
        { "(( against )",
            { joined(QStringLiteral("1"), QStringLiteral("2")), goTo(QStringLiteral("0"), QStringLiteral("1")) }, false,
            mismatch, {} },
        { ") first, ( last",
            { joined(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")), goTo(QStringLiteral("1")) }, false,
            mismatch, {} },
        { "mismatch and an empty cell: the mismatch alone", { emptyChoice, goTo(QStringLiteral("1")) }, false, mismatch,
            {} },
        { "a last AND row with every cell filled", { goTo(), joined(QStringLiteral("1")) }, false, lastRule,
            { "2,5" } },
        { "an open statement after a whole one is not counted for parentheses",
            { goTo(), joined(QStringLiteral("2"), QStringLiteral("1")) }, false, lastRule, { "2,5" } },
        { "an empty Destination on an AND row is fine", { andWithoutDestination, goTo() }, true, QString(), {} },
        { "an empty Destination on a GOTO row is framed", { noDestination }, false, missing, { "1,6" } },
        { "every empty cell is framed", { emptyChoice, noOperator }, false, missing, { "1,3", "2,2" } },
        { "missing cells come before the last rule", { emptyChoice, joined(QStringLiteral("2")) }, false, missing,
            { "1,3" } },
    };
    for (const Case& c : cases) {
        // The row numbers expected by a case start at 1 again, so grid() has to hand back a grid
        // without the rows of the case before.
        RuleGrid& g = grid();
        for (const Row& r : c.rows)
            addRow(g, r);
        EXPECT_EQ(g.validate(), c.valid) << c.what;
        // messages() hands over what was shown since it was last called. It has to be read in
        // every case, or a message would be counted against the next one.
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList { c.message }) << c.what;
        EXPECT_EQ(framed(g), c.framed) << c.what;
    }
}

TEST_F(RuleGridTest, TheCheckForgetsTheFramesOfTheCheckBefore)
{
    RuleGrid& g = grid();
    Row noDestination = goTo();
    noDestination.destination.clear();
    addRow(g, noDestination);
    EXPECT_FALSE(g.validate());
    // The check also selects the faulty cell, here the Destination of row 1, so that the user
    // lands where the text is missing.
    EXPECT_EQ(g.selectedCell(), (std::pair<int, int> { 1, 6 }));
    // setText fills the cell without running an edit. What removes the frame and the selection is
    // the second validate(), which has to clear the result of the first before it looks at the
    // cells.
    g.setText(1, BranchingRules::ColDestination, QStringLiteral("Q6"));
    messages();
    EXPECT_TRUE(g.validate());
    EXPECT_EQ(g.framedCount(), 0);
    EXPECT_FALSE(g.selectedCell().has_value());
}

TEST_F(RuleGridTest, TheStatementTextReadsEveryRowOfTheCurrentStatement)
{
    struct Case {
        const char* what;
        QList<Row> rows;
        // Any row of a statement may be given, not just its first: the second case asks with the
        // middle row of three, and the last case with row 3, whose statement starts at row 2.
        int row; // the statement of this row
        const char* text;
    };
    Row typed = joined(QStringLiteral("2"));
    typed.field = QStringLiteral("Q3_2");
    typed.op = 1;
    typed.choice = QStringLiteral("Paris");
    Row odd = goTo();
    // 7 has no name among the operators, so the text falls back to the number instead of leaving a
    // gap.
    odd.op = 7;
    Row emptyParens = joined(QStringLiteral("1"), QString(), QString());
    // The spacing follows from the parenthesis cells. A "0" gives one blank, a "2" gives "((" and
    // an empty cell gives nothing, in front of the parenthesis that each condition has anyway. So
    // "If " is followed by " (" for 0, by "(((" for 2 and by "(" for an empty cell; closing cells
    // work the same way after the condition.
    const QList<Case> cases = {
        { "one row", { goTo() }, 1, "If  (\"Q1\" = \"Red\")  GOTO \"Q6\"" },
        { "groups and joins",
            { joined(QStringLiteral("2"), QStringLiteral("2")), typed, goTo(QStringLiteral("0"), QStringLiteral("2")) },
            2, "If (((\"Q1\" = \"Red\")  OR  (\"Q3_2\" <> \"Paris\")  OR  (\"Q1\" = \"Red\"))) GOTO \"Q6\"" },
        { "another operator shows its name",
            { joined(QStringLiteral("1")),
                [] {
                    Row r = goTo();
                    r.op = 3;
                    return r;
                }() },
            1, "If  (\"Q1\" = \"Red\")  AND  (\"Q1\" Greater Than \"Red\")  GOTO \"Q6\"" },
        { "an unknown operator shows its number", { odd }, 1, "If  (\"Q1\" 7 \"Red\")  GOTO \"Q6\"" },
        { "empty parenthesis cells show nothing", { emptyParens }, 1, "If (\"Q1\" = \"Red\") AND" },
        { "the second statement alone", { goTo(), joined(QStringLiteral("1")), goTo() }, 3,
            "If  (\"Q1\" = \"Red\")  AND  (\"Q1\" = \"Red\")  GOTO \"Q6\"" },
    };
    for (const Case& c : cases) {
        RuleGrid& g = grid();
        for (const Row& r : c.rows)
            addRow(g, r);
        // The current row has to be set first: while the header row is current, buildExpression()
        // leaves the text empty whatever row it is given.
        g.setCurrentRow(c.row);
        g.buildExpression(c.row);
        EXPECT_EQ(g.statementText(), QString::fromUtf8(c.text)) << c.what;
    }
}

TEST_F(RuleGridTest, NoStatementTextWhileTheHeaderRowIsCurrent)
{
    RuleGrid& g = grid();
    addRow(g, goTo());
    g.setCurrentRow(0);
    // Row 1 holds a whole statement, so the empty text comes from the current row being 0 and not
    // from the row passed in.
    g.buildExpression(1);
    EXPECT_EQ(g.statementText(), QString());
    g.setCurrentRow(1);
    // click() takes the current row and builds the text of its statement, so no row has to be
    // passed.
    g.click();
    EXPECT_EQ(g.statementText(), QStringLiteral("If  (\"Q1\" = \"Red\")  GOTO \"Q6\""));
}

TEST_F(RuleGridTest, StatementsAreShadedLightAndDarkInTurn)
{
    RuleGrid& g = grid();
    for (const Row& r : { joined(QStringLiteral("1")), goTo(), goTo(), joined(QStringLiteral("2")), goTo(),
             joined(QStringLiteral("1")) })
        addRow(g, r);
    g.shade();
    const int32_t L = RuleGrid::kLightShade;
    const int32_t D = RuleGrid::kDarkShade;
    // Indexed by row, with the unshaded header first. A closing rule ends a band: rows 1 and 2 are
    // the first statement (light), row 3 the second (dark), rows 4 and 5 the third (light), and
    // row 6 has no closing rule yet.
    const QList<int32_t> expected = { 0, L, L, D, L, L, D }; // the open statement at the end takes the next
    for (int row = 0; row <= g.lastRow(); ++row)
        EXPECT_EQ(g.rowShade(row), expected.at(row)) << row;
    // The loop above compares with the constants themselves and would pass whatever their values
    // are; these two lines pin the colours.
    EXPECT_EQ(L, 0x00EEEEEE);
    EXPECT_EQ(D, 0x00CCCCCC);
}

TEST_F(RuleGridTest, ToolStatesFollowTheCurrentRow)
{
    RuleGrid& g = grid();
    using T = RuleGrid::ToolStates;
    // A grid without rules gives the same states as the header row of a filled grid, the first
    // case below: one tool is on, which allows a first row to be added.
    EXPECT_EQ(g.toolStates(), (T { true, false, false, false, false })) << "header row alone";
    for (int i = 0; i < 3; ++i)
        addRow(g, goTo());
    struct Case {
        int row;
        T states;
    };
    // Three rows are the fewest that have a first, a middle and a last row. The fourth state goes
    // off on row 1 and the fifth on the last row, where Move Up and Move Down have nothing to swap
    // with; the second and third need a row other than the header.
    const Case cases[] = {
        { 0, { true, false, false, false, false } },
        { 1, { true, true, true, false, true } },
        { 2, { true, true, true, true, true } },
        { 3, { true, true, true, true, false } },
    };
    for (const Case& c : cases) {
        g.setCurrentRow(c.row);
        EXPECT_EQ(g.toolStates(), c.states) << c.row;
    }
}

TEST_F(RuleGridTest, ToolsAddInsertRemoveAndMoveRowsWithTheirHiddenValues)
{
    RuleGrid& g = grid();
    Row first = goTo();
    Row second = joined(QStringLiteral("1"));
    second.field = QStringLiteral("Q6_A_1");
    second.op = 1;
    second.choice = QStringLiteral("Good");
    // The choice is shown as "Good" but stored as "5". The two differ on purpose, so that a move
    // which carries the shown text and leaves the hidden value behind is noticed.
    second.value = QStringLiteral("5");
    addRow(g, first);
    addRow(g, second);
    // Joins the shown texts and the hidden values of the Question, Expression and Choice cells, so
    // that one comparison covers both. A blank row gives five empty parts and so "////".
    auto rowOf = [&](int row) {
        return QStringList { g.text(row, 1), g.text(row, 2), g.data(row, 2), g.text(row, 3), g.data(row, 3) }.join(
            u'/');
    };
    const QString a = rowOf(1);
    const QString b = rowOf(2);

    g.setCurrentRow(2);
    g.toolClick(RuleGrid::kMoveUp);
    EXPECT_EQ(rowOf(1), b);
    EXPECT_EQ(rowOf(2), a);
    EXPECT_EQ(g.currentRow(), 1) << "the moved row stays current";
    EXPECT_EQ(g.data(1, RuleGrid::ColChoice), QStringLiteral("5"));
    g.toolClick(RuleGrid::kMoveUp);
    EXPECT_EQ(rowOf(1), b) << "Move Up does nothing on row 1";
    g.toolClick(RuleGrid::kMoveDown);
    EXPECT_EQ(rowOf(2), b);
    EXPECT_EQ(g.currentRow(), 2);
    g.toolClick(RuleGrid::kMoveDown);
    EXPECT_EQ(rowOf(2), b) << "Move Down does nothing on the last row";
    // rows() counts the header, so two rules make 3; lastRow() would be 2.
    EXPECT_EQ(g.rows(), 3);

    g.setCurrentRow(1);
    // The new row goes in above the current one: the old row 1 becomes row 2, and the blank row
    // takes its place and is current. The Remove further down therefore deletes the blank row and
    // brings the old one back to row 1.
    g.toolClick(RuleGrid::kInsert);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(rowOf(1), QStringLiteral("////"));
    EXPECT_EQ(rowOf(2), a);
    g.toolClick(RuleGrid::kRemove);
    EXPECT_EQ(rowOf(1), a);
    // Unlike Insert, Add ignores the current row, which is 1 here, and puts the new row at the
    // end.
    g.toolClick(RuleGrid::kAdd);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.currentRow(), 3) << "the added row is current, ready to be filled";
    // The shading follows: the new row joins the open statement of row 2.
    EXPECT_EQ(g.rowShade(3), RuleGrid::kDarkShade);
    g.setCurrentRow(3);
    g.toolClick(RuleGrid::kRemove);
    // With the last row gone, the current row steps back to the new last row, so it does not point
    // past the end of the grid.
    EXPECT_EQ(g.currentRow(), 2);

    // A key that is none of the grid's tools is reported and changes nothing: the row count below
    // is the same as before the call.
    const QString reports = ModelTest::reportsOf([&] { g.toolClick(QStringLiteral("miBSort")); });
    EXPECT_TRUE(reports.contains(QLatin1String("BranchingDialogBranchingBar_ToolClick"))) << reports.toStdString();
    EXPECT_EQ(g.rows(), 3);
}

// A member with two closing rules and room for one statement only, as the choice-condition and
// trigger grids are described.
class OneStatementRules : public BranchingRules {
public:
    OneStatementRules()
    {
        // Rules 0 and 3 end a statement, and the two others in the list, 1 and 2, join a row to
        // the next one. The list pairs each stored value with its shown name as "#value;name".
        closingRules = { 0, 3 };
        ruleList = QStringLiteral("#0;STOP|#3;JUMP|#1;AND|#2;OR");
        oneStatement = true;
        oneStatementMessage = QStringLiteral("Only one statement");
        lastRuleMessage = QStringLiteral("Last Rule must close");
    }
};

TEST_F(RuleGridTest, TheFamilysDescriptionDecidesWhatClosesAStatementAndHowManyThereMayBe)
{
    // The returned grid is not used. The call sets up the questionnaire behind document(), on
    // which the grids with the test's own family are built.
    grid();
    OneStatementRules family;
    const QString one
        = kTitle + u'|' + kInformation + QStringLiteral("|Only one statement\r\nPlease go back and correct");
    // Made from goTo(), so its Destination is filled and the rule is the one difference.
    Row jump = goTo();
    jump.rule = QStringLiteral("3");
    Row emptyChoice = joined(QStringLiteral("1"));
    emptyChoice.choice.clear();
    struct Case {
        const char* what;
        QList<Row> rows;
        bool valid;
        QString message;
        QStringList framed;
    };
    // In the third case two things are wrong: the Choice of row 1 is empty, and row 3 closes a
    // second statement after row 2 closed the first. Both cells are framed, but the message is the
    // one about the number of statements, which goes before the one about missing information.
    const QList<Case> cases = {
        { "one statement closed by the second closing rule", { joined(QStringLiteral("1")), jump }, true, QString(),
            {} },
        { "a second statement frames its closing rule", { jump, goTo() }, false, one, { "2,5" } },
        { "also when a cell is missing elsewhere", { emptyChoice, jump, goTo() }, false, one, { "1,3", "3,5" } },
        { "an open end", { jump, joined(QStringLiteral("2")) }, false,
            kTitle + u'|' + kInformation + QStringLiteral("|Last Rule must close\r\nPlease go back and correct"),
            { "2,5" } },
    };
    for (const Case& c : cases) {
        // Built here instead of by grid(), because the family has to be handed to the constructor.
        RuleGrid g(prompts(), document(), family);
        for (const Row& r : c.rows)
            addRow(g, r);
        EXPECT_EQ(g.validate(), c.valid) << c.what;
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList { c.message }) << c.what;
        EXPECT_EQ(framed(g), c.framed) << c.what;
    }

    RuleGrid g(prompts(), document(), family);
    for (const Row& r : { joined(QStringLiteral("1")), jump, goTo() })
        addRow(g, r);
    g.shade();
    // The band changes after row 2, so shading follows the family's closing rules: rule 3 ends a
    // statement here just as rule 0 does.
    EXPECT_EQ(g.rowShade(2), RuleGrid::kLightShade);
    EXPECT_EQ(g.rowShade(3), RuleGrid::kDarkShade);
    g.setCurrentRow(1);
    g.buildExpression(1);
    EXPECT_EQ(g.statementText(), QStringLiteral("If  (\"Q1\" = \"Red\")  AND  (\"Q1\" = \"Red\")  JUMP \"Q6\""));
    // The pair is the first and the last row of the statement. Row 3 is a statement by itself,
    // since row 2 closes the one before it.
    EXPECT_EQ(g.statementOf(3), (std::pair<int, int> { 3, 3 }));
}

} // namespace
