// The Advanced Branching dialog, offscreen, driven as the user drives it: cells edited through
// the grid's own editors (drop-down lists and typed text), the tools of the command bar, OK with
// its check and its framed cells, Cancel, Escape and the close box; its controls, layout and
// re-layout. QUORVEX_SCREENSHOT_DIR names a folder for pictures of the dialog.
#include "RuleDialogTestSupport.h"

#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "platform/tests/DialogTestSupport.h"
#include "ruledialogs/BranchingDialog.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace RuleEditTest;

namespace {

// Binds the shared rule dialog fixture to BranchingDialog. Its openDialog hides the base's and
// adds the default fixture file and the choice of starting without rules.
class BranchingDialogTest : public RuleDialogTest::RuleDialogFixture<BranchingDialog> {
protected:
    // The dialog opened (not modally) on the fixture's questionnaire.
    BranchingDialog& openDialog(const QString& fixture = QStringLiteral("rules.que"), bool withoutRules = false)
    {
        // The callback clears the branches before the grid is filled from them; a test that passes
        // true therefore starts with the heading row alone.
        return RuleDialogFixture::openDialog(fixture, [withoutRules](Questionnaire& q) {
            if (withoutRules)
                q.Branches()->Clear();
        });
    }
};

TEST_F(BranchingDialogTest, ShowsTheRulesWithItsControlsInPlace)
{
    BranchingDialog& d = openDialog();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Advanced Branching"));
    EXPECT_EQ(d.size(), QSize(619, 433));
    auto* bar = d.findChild<QToolBar*>(QStringLiteral("tbMain"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Main Toolbar"));
    // Name and caption are joined so that one list comparison covers both, and the order of the
    // tools as well. The ampersands mark the access keys and belong to the expected captions.
    QStringList tools;
    for (QAction* a : bar->actions())
        tools.append(a->objectName() + u'=' + a->text());
    EXPECT_EQ(tools,
        QStringList({ "miBAdd=&Add", "miBInsert=&Insert", "miBRemove=&Remove", "miBMoveUp=Move &Up",
            "miBMoveDown=Move &Down" }));
    EXPECT_EQ(d.bar().tool(QStringLiteral("miBAdd")).category(), QStringLiteral("Branching"));

    Grid& g = grid();
    EXPECT_EQ(g.objectName(), QStringLiteral("BranchList"));
    const QStringList headers { "(", "Question", "Expression", "Choice", ")", "Rule", "Destination", "Check Point" };
    const QList<int> widths { 405, 1440, 1185, 1500, 405, 885, 1485, 1290 };
    ASSERT_EQ(g.Cols(), 8);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(g.TextMatrix(0, c), headers.at(c));
        EXPECT_EQ(g.ColWidth(c), widths.at(c)) << c;
    }
    // Seven rows of three statements; the parentheses and rules shown through their lists.
    EXPECT_EQ(g.Rows(), 8);
    // Row 0 holds the headings, so the seven criteria are rows 1 to 7. CellTextDisplay reads what
    // the user sees, CellData the hidden value that belongs to it: the choice in row 1 shows "Blue
    // & green" and carries "2".
    EXPECT_EQ(g.Cell(Grid::CellTextDisplay, 1, 0).toString(), QStringLiteral("("));
    EXPECT_EQ(g.Cell(Grid::CellTextDisplay, 1, 5).toString(), QStringLiteral("OR"));
    EXPECT_EQ(g.Cell(Grid::CellTextDisplay, 1, 3).toString(), QStringLiteral("Blue & green"));
    EXPECT_EQ(g.Cell(Grid::CellData, 1, 3).toString(), QStringLiteral("2"));
    // The first statement fills rows 1 to 3; the shade has to change between rows 4 and 5.
    EXPECT_EQ(g.Cell(Grid::CellBackColor, 4, 2).toInt(), RuleGrid::kDarkShade);
    EXPECT_EQ(g.Cell(Grid::CellBackColor, 5, 2).toInt(), RuleGrid::kLightShade);

    EXPECT_EQ(d.findChild<QGroupBox*>(QStringLiteral("frmExp"))->title(), QStringLiteral("Expression"));
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel"));

    // Row 2 is the middle of the first statement. The text still starts with row 1 and ends with
    // the GOTO of row 3, so a click on one row reads out the whole statement.
    click(2, 1);
    EXPECT_EQ(statement(),
        QStringLiteral(
            "If ((\"Q1\" = \"Blue & green\")  OR  (\"Q2_1\" = \"Selected\")) AND  (\"Q3_1\" Greater Than \"17\")  "
            "GOTO \"Q6\""));
    DialogTest::expectLaidOut(d, { "tbMain", "BranchList", "frmExp", "LblExp", "cmdOK", "cmdCancel" });
    DialogTest::screenshot(d, QStringLiteral("branching-dialog.png"));
}

// The order of the steps matters: the question decides which choices are offered, and the rule
// decides whether the row takes a destination. Each list is checked before and after the choice
// that opens it.
TEST_F(BranchingDialogTest, ARuleBuiltFromTheListsIsStoredOnOk)
{
    BranchingDialog& d = openDialog(QStringLiteral("rules.que"), true);
    // One row is the heading row, so the grid is empty and there is nothing to remove.
    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_TRUE(enabled("miBAdd"));
    EXPECT_FALSE(enabled("miBRemove"));
    tool("miBAdd");
    ASSERT_EQ(grid().Rows(), 2);
    EXPECT_TRUE(enabled("miBRemove"));

    // Before a field is chosen, the operator and the choice cannot be edited.
    EXPECT_EQ(offered(1, RuleGrid::ColExpression), QStringList());
    // The count belongs to the fields of rules.que and changes with that file.
    EXPECT_EQ(offered(1, RuleGrid::ColQuestion).size(), 12);
    ASSERT_TRUE(choose(1, RuleGrid::ColQuestion, QStringLiteral("Q1")));
    EXPECT_EQ(offered(1, RuleGrid::ColChoice), QStringList({ "Red", "Blue & green", "Other" }));
    ASSERT_TRUE(choose(1, RuleGrid::ColExpression, QStringLiteral("Not Equal")));
    ASSERT_TRUE(choose(1, RuleGrid::ColChoice, QStringLiteral("Blue & green")));
    EXPECT_EQ(offered(1, BranchingRules::ColDestination), QStringList()) << "not a closing row yet";
    ASSERT_TRUE(choose(1, RuleGrid::ColRule, QStringLiteral("GOTO")));
    ASSERT_TRUE(choose(1, BranchingRules::ColDestination, QStringLiteral("Q6")));
    // Nobody chose this cell: it has the row's own question, Q1, once the row closes its statement
    // with a destination.
    EXPECT_EQ(grid().TextMatrix(1, BranchingRules::ColCheckPoint), QStringLiteral("Q1"));
    EXPECT_EQ(statement(), QStringLiteral("If (\"Q1\" <> \"Blue & green\") GOTO \"Q6\""));
    DialogTest::screenshot(d, QStringLiteral("branching-dialog-new-rule.png"));

    // Clicks the real button, which also covers its connection; other tests call cmdOK_Click
    // directly.
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(messages(), QStringList());
    EXPECT_TRUE(document().IsDirty);
    // From here on the stored rule is read, not the grid. Items of both lists count from 1.
    const std::shared_ptr<BranchList>& branches = document().Branches();
    ASSERT_EQ(branches->Count(), 1);
    const Branch& b = *branches->Item(1);
    EXPECT_EQ(b.Destination, QStringLiteral("Q6"));
    EXPECT_EQ(b.CheckPoint, QStringLiteral("Q1"));
    ASSERT_EQ(b.Criteria().Count(), 1);
    // The criterion holds values, not the texts on screen: "Not Equal" is stored as 1, the choice
    // "Blue & green" as "2", and the closing GOTO as rule 0, with its target kept on the branch.
    const BranchCriteria& c = *b.Criteria().Item(1);
    EXPECT_EQ(c.LeftParen, 0);
    EXPECT_EQ(c.Heading, QStringLiteral("Q1"));
    EXPECT_EQ(c.Expression, 1);
    EXPECT_EQ(c.value, QStringLiteral("2"));
    EXPECT_EQ(c.RightParen, 0);
    EXPECT_EQ(c.Rule, 0);
}

TEST_F(BranchingDialogTest, OkOnAnEmptyGridRemovesEveryRule)
{
    BranchingDialog& d = openDialog();
    click(1, 1);
    // One click for each of the seven rows, without selecting again in between, so every removal
    // but the last has to leave a current row for the next.
    for (int i = 0; i < 7; ++i)
        tool("miBRemove");
    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_FALSE(enabled("miBRemove"));
    d.cmdOK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(messages(), QStringList());
    // An empty grid passes the check, and zero branches here show that OK replaces the old list
    // and does not merge into it.
    EXPECT_EQ(document().Branches()->Count(), 0);
    EXPECT_TRUE(document().IsDirty);
}

TEST_F(BranchingDialogTest, CancelEscapeAndTheCloseBoxStoreNothing)
{
    // The three ways out run through the same steps and expectations, each on a dialog opened for
    // it.
    const std::function<void(BranchingDialog&)> ways[] = {
        [](BranchingDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        },
        [](BranchingDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](BranchingDialog& d) { d.close(); },
    };
    for (const auto& leave : ways) {
        BranchingDialog& d = openDialog();
        click(1, 1);
        // Two edits that would show if they reached the questionnaire: the removal alone would
        // take the first statement from three criteria to two.
        tool("miBRemove");
        ASSERT_TRUE(choose(1, RuleGrid::ColRule, QStringLiteral("OR")));
        leave(d);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(document().Branches()->Count(), 3);
        EXPECT_EQ(document().Branches()->Item(1)->Criteria().Count(), 3);
        EXPECT_FALSE(document().IsDirty);
    }
}

TEST_F(BranchingDialogTest, AFailedCheckKeepsTheDialogOpenWithTheFaultyCellsFramed)
{
    BranchingDialog& d = openDialog();
    // Add puts the new row after the last one and makes it current: seven criteria, so row 8.
    tool("miBAdd");
    EXPECT_EQ(grid().Row(), 8);
    d.cmdOK_Click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages(),
        QStringList { QStringLiteral("Quorvexer|%1|Missing information detected\r\nPlease go back and correct")
                          .arg(int(PromptIcon::Information)) });
    // A blank row lacks its question, operator, choice and rule, and these four cells are framed.
    // The parenthesis in column 0 may stay empty, and the complete row 7 gets no frame.
    for (const int col : { 1, 2, 3, 5 }) {
        EXPECT_EQ(grid().cells().borderWidth(8, col), 2) << col;
        EXPECT_EQ(grid().cells().borderColor(8, col), 0x0000FF) << col;
    }
    EXPECT_EQ(grid().cells().borderWidth(8, 0), 0);
    EXPECT_EQ(grid().cells().borderWidth(7, 1), 0);
    EXPECT_EQ(grid().Row(), 8);
    EXPECT_EQ(grid().Col(), 5) << "the last framed cell is selected";
    // The check comes before any storing, so a failed one leaves all three statements and the
    // changed flag as they were.
    EXPECT_EQ(document().Branches()->Count(), 3);
    EXPECT_FALSE(document().IsDirty);
    DialogTest::screenshot(d, QStringLiteral("branching-dialog-check.png"));

    // Fixed, the frames go with the next check.
    tool("miBRemove");
    d.cmdOK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(grid().cells().borderWidth(7, 1), 0);
}

// Starts at the top row and ends at the bottom one, because each end disables one of the two move
// tools.
TEST_F(BranchingDialogTest, MovedRowsKeepTheirHiddenValuesAndTheToolsFollowTheRow)
{
    openDialog();
    click(1, 2);
    EXPECT_FALSE(enabled("miBMoveUp"));
    EXPECT_TRUE(enabled("miBMoveDown"));
    tool("miBMoveDown");
    // The selection goes along with the moved row, so a second click would carry the same
    // criterion further down.
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().TextMatrix(2, RuleGrid::ColQuestion), QStringLiteral("Q1"));
    // The hidden values have to travel with the texts. If they stayed behind, row 2 would show Q1
    // but hold the operator and choice of Q2_1.
    EXPECT_EQ(grid().Cell(Grid::CellData, 2, RuleGrid::ColChoice).toString(), QStringLiteral("2"));
    EXPECT_EQ(grid().Cell(Grid::CellData, 2, RuleGrid::ColExpression).toString(), QStringLiteral("0"));
    EXPECT_EQ(grid().TextMatrix(1, RuleGrid::ColQuestion), QStringLiteral("Q2_1"));
    EXPECT_TRUE(enabled("miBMoveUp"));
    click(7, 2);
    EXPECT_FALSE(enabled("miBMoveDown"));
    EXPECT_TRUE(enabled("miBMoveUp"));
}

TEST_F(BranchingDialogTest, ARefusedValueIsToldAndEmptiedAfterTheEditorCloses)
{
    openDialog();
    // Row 3 tests the numeric field Q3_1.
    type(3, RuleGrid::ColChoice, QStringLiteral("%Q3);alert(1);(%"));
    EXPECT_EQ(messages(),
        QStringList { QStringLiteral("Quorvexer|%1|Choice Must be a numeric value or piped answer")
                          .arg(int(PromptIcon::Warning)) });
    EXPECT_EQ(grid().TextMatrix(3, RuleGrid::ColChoice), QString());
    // Refusing empties the shown text only; the hidden value is still the 17 from before the edit.
    EXPECT_EQ(grid().Cell(Grid::CellData, 3, RuleGrid::ColChoice).toString(), QStringLiteral("17"));
    type(3, RuleGrid::ColChoice, QStringLiteral("%Q3_2%"));
    // Empty although a warning came earlier in this test: reading messages() also takes the
    // messages out, so each check sees only what is new.
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(grid().Cell(Grid::CellData, 3, RuleGrid::ColChoice).toString(), QStringLiteral("%Q3_2%"));
}

TEST_F(BranchingDialogTest, OpenedModallyItReturnsWhenClosedAndLaysItselfOutAgainWhenResized)
{
    mDocument = open(QStringLiteral("rules.que"));
    BranchingDialog d(prompts());
    bool seen = false;
    // Has to be set up before Af_Open, which blocks until the dialog closes; the callback runs
    // while the dialog is modal.
    DialogTest::whenModal([&](QWidget* w) {
        seen = w == &d;
        d.resize(900, 600);
        // Lets the pending resize and layout events run, so that the sizes below are the new ones.
        QApplication::processEvents();
        auto* frame = d.findChild<QGroupBox*>(QStringLiteral("frmExp"));
        auto* buttons = d.findChild<QWidget*>(QStringLiteral("frmButtons"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LblExp"))->width(), frame->width() - 16);
        // Cancel at the strip's right edge, OK 7 pixels before it.
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        auto* cancel = d.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        // QRect::right() is x + width - 1, hence the + 1 for the true edge. A button at x 100 and
        // 75 wide has right() 174 and its edge at 175; with the gap of 7 its neighbour starts at
        // 182.
        EXPECT_EQ(cancel->geometry().right() + 1, buttons->width());
        EXPECT_EQ(ok->geometry().right() + 1 + 7, cancel->x());
        EXPECT_GT(d.grid().height(), 300) << "the grid takes the new height";
        // Ends the modal loop; without it Af_Open would not return and the test would hang.
        w->close();
    });
    d.Af_Open(*mDocument);
    // The expectations in the callback count only if it ran, and this flag proves that it did,
    // with this very dialog as the modal window.
    EXPECT_TRUE(seen);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(document().Branches()->Count(), 3);
    EXPECT_FALSE(document().IsDirty);
}

} // namespace
