// The Choice Conditions dialog, offscreen, driven as the user drives it: its six columns and
// rule list, a second HIDE CHOICE refused on OK with the cell framed, OK on an empty grid, and
// the modal opening centred on the screen whose close box cancels. QUORVEX_SCREENSHOT_DIR names
// a folder for pictures of the dialog.
#include "RuleDialogTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "model/ChoiceCondition.h"
#include "platform/tests/DialogTestSupport.h"
#include "ruledialogs/ChoiceConditionsDialog.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

using namespace RuleEditTest;

namespace {

// The fixture holds the document, question and dialog of one test, so that helpers such as tool,
// choose and statement act on the dialog openOn made. A test fills rule rows through the grid,
// presses OK or closes the dialog, and then compares three places: the Conditions of the choice,
// the document's IsDirty and the recorded messages. The modal and the refused opening build their
// own dialog on the stack instead.
class ChoiceConditionsDialogTest : public RuleDialogTest::RuleDialogFixture<ChoiceConditionsDialog> {
protected:
    // The dialog opened (not modally) on the choice of the question of rules.que.
    ChoiceConditionsDialog& openOn(const QString& heading, int choice = 1)
    {
        mDocument = open(QStringLiteral("rules.que"));
        mQuestion = mDocument->GetQuestion(heading);
        mDialog = std::make_unique<ChoiceConditionsDialog>(prompts());
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void and this one
        // returns the dialog. Nothing blocks here, so the test goes on to drive the dialog itself.
        EXPECT_TRUE(mDialog->OpenConditions(*mDocument, mQuestion, choice));
        mDialog->show();
        QApplication::processEvents();
        return *mDialog;
    }
    // Dereferences without a check: mQuestion must be set and the position must exist.
    ChoiceResponse& choiceOf(int position) { return *mQuestion->Choices()->Item(position); }
    void TearDown() override
    {
        // The dialog goes first, while the question it was opened on is still held; the base's
        // teardown comes last.
        mDialog.reset();
        mQuestion.reset();
        RuleDialogFixture::TearDown();
    }

    std::shared_ptr<IQuestion> mQuestion;
};

TEST_F(ChoiceConditionsDialogTest, ShowsSixColumnsAndTheHideChoiceRule)
{
    ChoiceConditionsDialog& d = openOn(QStringLiteral("9"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Choice Conditions"));
    EXPECT_EQ(grid().objectName(), QStringLiteral("ConditionList"));
    EXPECT_NE(d.findChild<QWidget*>(QStringLiteral("ConditionsBar")), nullptr);
    const QStringList headers { "(", "Question", "Expression", "Choice", ")", "Rule" };
    const QList<int> widths { 435, 1830, 1815, 2595, 435, 1500 };
    // A wrong column count ends the test here, before the loop asks for columns that may not
    // exist.
    ASSERT_EQ(grid().Cols(), headers.size());
    for (int c = 0; c < headers.size(); ++c) {
        // Row 0 is the header, so the rule rows count from 1.
        EXPECT_EQ(grid().TextMatrix(0, c), headers.at(c));
        EXPECT_EQ(grid().ColWidth(c), widths.at(c)) << c;
    }

    tool("miBAdd");
    EXPECT_EQ(offered(1, RuleGrid::ColRule), QStringList({ "HIDE CHOICE", "AND", "OR" }));
    // The choice belongs to question 9, and that question is not offered as a condition on itself.
    EXPECT_FALSE(offered(1, RuleGrid::ColQuestion).contains(QStringLiteral("Q9")));
    ASSERT_TRUE(choose(1, RuleGrid::ColQuestion, QStringLiteral("Q4")));
    ASSERT_TRUE(choose(1, RuleGrid::ColExpression, QStringLiteral("Equals")));
    ASSERT_TRUE(choose(1, RuleGrid::ColChoice, QStringLiteral("Code")));
    ASSERT_TRUE(choose(1, RuleGrid::ColRule, QStringLiteral("HIDE CHOICE")));
    EXPECT_EQ(statement(), QStringLiteral("If (\"Q4\" = \"Code\") HIDE CHOICE"));
    DialogTest::screenshot(d, QStringLiteral("choice-conditions-dialog.png"));

    // OK turns the single row into one condition with one criterion, kept by the question's
    // heading.
    d.cmdOK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_EQ(choiceOf(1).Conditions()->Count(), 1);
    EXPECT_EQ(choiceOf(1).Conditions()->Item(1)->Criteria().Item(1)->Heading, QStringLiteral("Q4"));
    EXPECT_TRUE(document().IsDirty);
    EXPECT_EQ(choiceOf(1).Visibility, 0) << "the dialog leaves the visibility to the pane";
}

TEST_F(ChoiceConditionsDialogTest, ASecondHideChoiceIsFramedAndTheDialogStaysOpen)
{
    ChoiceConditionsDialog& d = openOn(QStringLiteral("9"));
    // Each row ends in HIDE CHOICE, which closes a statement, so two rows make two statements; AND
    // or OR in row 1 would have joined them into one.
    for (int row = 1; row <= 2; ++row) {
        tool("miBAdd");
        ASSERT_TRUE(choose(row, RuleGrid::ColQuestion, QStringLiteral("Q1")));
        ASSERT_TRUE(choose(row, RuleGrid::ColExpression, QStringLiteral("Equals")));
        ASSERT_TRUE(choose(row, RuleGrid::ColChoice, QStringLiteral("Red")));
        ASSERT_TRUE(choose(row, RuleGrid::ColRule, QStringLiteral("HIDE CHOICE")));
    }
    d.cmdOK_Click();
    EXPECT_TRUE(d.isVisible());
    // A recorded message reads title, icon number and text, parted by bars.
    EXPECT_EQ(messages(),
        QStringList { QStringLiteral("Quorvexer|%1|Only one conditional statement allowed. You can combine multiple "
                                     "expressions using AND or OR\r\nPlease go back and correct")
                          .arg(int(PromptIcon::Information)) });
    // Only the rule cell of the second statement is framed; width 0 on row 1 means no frame there.
    EXPECT_EQ(grid().cells().borderWidth(2, RuleGrid::ColRule), 2);
    EXPECT_EQ(grid().cells().borderWidth(1, RuleGrid::ColRule), 0);
    // A refused OK stores nothing at all, not even the first row, which would pass alone.
    EXPECT_EQ(choiceOf(1).Conditions()->Count(), 0);
    EXPECT_FALSE(document().IsDirty);
    DialogTest::screenshot(d, QStringLiteral("choice-conditions-dialog-check.png"));
}

TEST_F(ChoiceConditionsDialogTest, OpenedModallyItIsCentredOnTheScreenAndItsCloseBoxCancels)
{
    mDocument = open(QStringLiteral("rules.que"));
    mQuestion = mDocument->GetQuestion(QStringLiteral("9"));
    auto kept = std::make_shared<ChoiceCondition>();
    BranchCriteria c;
    c.Heading = QStringLiteral("Q1");
    c.value = QStringLiteral("1");
    kept->Criteria().Add(std::make_shared<BranchCriteria>(c));
    // Added straight to the model, which leaves IsDirty false, so the check at the end can tell
    // whether the dialog touched the document.
    choiceOf(2).Conditions()->Add(kept);

    ChoiceConditionsDialog d(prompts());
    bool seen = false;
    // Registered before Af_Open, which returns only once the dialog is closed.
    DialogTest::whenModal([&](QWidget* w) {
        seen = w == &d;
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        const QPoint off = d.frameGeometry().center() - centre;
        // Centres are whole pixels, so rounding may shift them a little.
        EXPECT_LE(std::abs(off.x()), 2) << off.x();
        EXPECT_LE(std::abs(off.y()), 2) << off.y();
        // The header plus one row for the one stored criterion.
        EXPECT_EQ(d.grid().Rows(), 2) << "the stored condition is shown";
        w->close();
    });
    d.Af_Open(*mDocument, mQuestion, 2);
    // Without this, a callback that never ran would let its checks pass unnoticed.
    EXPECT_TRUE(seen);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    ASSERT_EQ(choiceOf(2).Conditions()->Count(), 1);
    // Compares the pointers: the very same condition object is still there, not an equal copy.
    EXPECT_EQ(choiceOf(2).Conditions()->Item(1), kept);
    EXPECT_FALSE(document().IsDirty);
}

TEST_F(ChoiceConditionsDialogTest, OkOnAnEmptyGridRemovesTheConditions)
{
    // The dialog loads before the condition is added below, so its grid is empty while the choice
    // does hold a condition for OK to remove.
    ChoiceConditionsDialog& d = openOn(QStringLiteral("9"), 2);
    // A value other than 0, so that a reset by the dialog would show.
    choiceOf(2).Visibility = 2;
    auto condition = std::make_shared<ChoiceCondition>();
    condition->Criteria().Add(std::make_shared<BranchCriteria>());
    choiceOf(2).Conditions()->Add(condition);
    d.cmdOK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(choiceOf(2).Conditions()->Count(), 0);
    EXPECT_TRUE(document().IsDirty);
    EXPECT_EQ(choiceOf(2).Visibility, 2);
}

TEST_F(ChoiceConditionsDialogTest, AChoiceThatIsNotThereOpensNothing)
{
    mDocument = open(QStringLiteral("rules.que"));
    // Made before the two calls so that it counts both of their reports.
    const Debug_ReportCounter reports;
    ChoiceConditionsDialog d(prompts());
    // Position 7 is past the choices of question 9; the next call has no question at all. Each
    // returns false and adds one report.
    EXPECT_FALSE(d.OpenConditions(*mDocument, mDocument->GetQuestion(QStringLiteral("9")), 7));
    EXPECT_FALSE(d.OpenConditions(*mDocument, nullptr, 1));
    EXPECT_EQ(d.rules(), nullptr);
    EXPECT_EQ(reports.count(), 2);
    // Both reports were expected, so they are cleared before the test ends.
    TestEnv::clearDiagnostics();
}

} // namespace
