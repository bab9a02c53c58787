// The Survey Triggers dialog, offscreen, driven as the user drives it: its controls and
// columns, the triggers loaded with their ticks, the cells of each kind of row (the button
// alone on an EMAIL row, a typed location), the Send Results tick, the cell button's round trip
// through the E-mail dialog, and OK and Cancel. QUORVEX_SCREENSHOT_DIR names a folder for
// pictures of the dialog.
#include "RuleDialogTestSupport.h"

#include "platform/tests/DialogTestSupport.h"
#include "ruledialogs/EmailTriggerDialog.h"
#include "ruledialogs/EmailTriggerMessage.h"
#include "ruleedit/TriggerRules.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

using namespace RuleEditTest;

namespace {

// Grid and item model number the columns alike, so these serve for TextMatrix and for model
// indexes; only the rows differ, by the header.
constexpr int kDestination = TriggerRules::ColDestination;
constexpr int kMessage = TriggerRules::ColMessage;
constexpr int kSendResults = TriggerRules::ColSendResults;

// The fixture opens the dialog on triggers.que and reads each result from up to three places: the
// grid's cells, the dialog's rule list and the document's Triggers. Edits reach the first two at
// once and the document only on OK, which is why the tests compare them separately. The E-mail
// dialog behind a cell button is modal, so its callback has to be in place before the button is
// clicked.
class EmailTriggerDialogTest : public RuleDialogTest::RuleDialogFixture<EmailTriggerDialog> {
protected:
    // Hides the base's openDialog, hence the qualified call.
    EmailTriggerDialog& openDialog() { return RuleDialogFixture::openDialog(QStringLiteral("triggers.que")); }
    // An address book nobody is picked from.
    static AddressBookService addressBook()
    {
        // An empty list inside the optional means that the book was shown and nobody picked; an
        // empty optional would mean that no book was shown.
        return { [] { return std::optional<QStringList>(QStringList {}); } };
    }
    // The base builds its dialog through this override, since this dialog takes an address book
    // besides the prompts.
    std::unique_ptr<EmailTriggerDialog> makeDialog() override
    {
        return std::make_unique<EmailTriggerDialog>(prompts(), addressBook());
    }

    // The tick of a Send Results cell as the grid shows it.
    Qt::CheckState tick(int row)
    {
        // The model has no header row: grid row 4 is model row 3.
        QAbstractItemModel* model = grid().view()->model();
        return Qt::CheckState(model->index(row - 1, kSendResults).data(Qt::CheckStateRole).toInt());
    }
    // The user's click on a Send Results box; false when the grid refused it.
    bool setTick(int row, bool on)
    {
        QAbstractItemModel* model = grid().view()->model();
        // Goes through the model's check role, as a click on the box does, so a row that takes no
        // tick answers false.
        const bool done
            = model->setData(model->index(row - 1, kSendResults), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        // Lets whatever the change queued finish before the test reads the cell.
        QApplication::processEvents();
        return done;
    }
    // Opens the editor of the cell; its cell button, or null when the cell has none.
    QAbstractButton* cellButton(int row, int col)
    {
        // The click makes the cell current; editCell then opens the editor there.
        click(row, col);
        grid().editing().editCell();
        return view()->findChild<QAbstractButton*>(QStringLiteral("gridCellButton"));
    }
    // Both texts in one string, so a lone bar means that both are empty.
    QString cells(int row) { return grid().TextMatrix(row, kDestination) + u'|' + grid().TextMatrix(row, kMessage); }
};

TEST_F(EmailTriggerDialogTest, ShowsTheTriggersWithItsControlsInPlace)
{
    EmailTriggerDialog& d = openDialog();
    EXPECT_EQ(d.objectName(), QStringLiteral("EmailTriggerDialog"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Survey Triggers"));
    EXPECT_EQ(d.size(), QSize(619, 433));
    EXPECT_NE(d.findChild<QWidget*>(QStringLiteral("TriggerBar")), nullptr);
    EXPECT_NE(d.findChild<QToolBar*>(QStringLiteral("tbMain")), nullptr);
    Grid& g = grid();
    EXPECT_EQ(g.objectName(), QStringLiteral("TriggerList"));
    const QStringList headers { "(", "Question", "Expression", "Choice", ")", "Rule", "Destination", "Message",
        "Send Results" };
    const QList<int> widths { 405, 1440, 1185, 1500, 405, 885, 975, 960, 960 };
    ASSERT_EQ(g.Cols(), 9);
    // The given widths, widened where a header would be cut ("Destination", "Send Results").
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(g.TextMatrix(0, c), headers.at(c));
        EXPECT_GE(g.ColWidth(c), widths.at(c)) << c;
        // Column widths are in units of 15 to the pixel: 975 for Destination is 65 pixels, and the
        // header text has to fit in that.
        EXPECT_GE(g.ColWidth(c) / 15, g.fontMetrics().horizontalAdvance(headers.at(c))) << c;
        if (g.ColWidth(c) != widths.at(c)) {
            // A widened column may exceed its header text by less than 20 pixels, so widening
            // stays close to what the text needs.
            EXPECT_LT(g.ColWidth(c) / 15, g.fontMetrics().horizontalAdvance(headers.at(c)) + 20) << c;
        }
    }
    // The header and four rows: row 1 is the first trigger, rows 2 to 4 together are the second.
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.Cell(Grid::CellTextDisplay, 1, 5).toString(), QStringLiteral("GOTO LOCATION"));
    EXPECT_EQ(g.Cell(Grid::CellTextDisplay, 4, 5).toString(), QStringLiteral("EMAIL"));
    EXPECT_EQ(cells(1), QStringLiteral("https://example.org/thanks?from=survey|"));
    EXPECT_EQ(cells(4), QStringLiteral("a@x.org,b@y.org|Hello\n\nSee the answers"));
    EXPECT_EQ(tick(4), Qt::Checked);
    EXPECT_EQ(tick(1), Qt::Unchecked);
    EXPECT_EQ(g.Cell(Grid::CellBackColor, 1, 2).toInt(), RuleGrid::kLightShade);
    EXPECT_EQ(g.Cell(Grid::CellBackColor, 2, 2).toInt(), RuleGrid::kDarkShade);

    // Row 3 lies in the middle of the second trigger, yet the statement shown is the whole one,
    // from row 2 to the EMAIL of row 4.
    click(3, 1);
    EXPECT_EQ(statement(),
        QStringLiteral("If ((\"Q1\" = \"Blue & green\")  OR  (\"Q2_1\" = \"Selected\")) AND  (\"Q9\" = \"Yes\")  "
                       "EMAIL \"a@x.org,b@y.org\""));
    DialogTest::expectLaidOut(d, { "tbMain", "TriggerList", "frmExp", "LblExp", "cmdOK", "cmdCancel" });
    DialogTest::screenshot(d, QStringLiteral("survey-triggers-dialog.png"));
}

TEST_F(EmailTriggerDialogTest, EachKindOfRowHasItsOwnCells)
{
    openDialog();
    // EMAIL: Destination and Message take the button alone.
    for (const int col : { kDestination, kMessage }) {
        QAbstractButton* button = cellButton(4, col);
        ASSERT_NE(button, nullptr) << col;
        auto* line = view()->findChild<QLineEdit*>(QStringLiteral("gridButtonText"));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isReadOnly()) << col << ": no typed text";
        // The line's parent is the cell editor that holds both line and button. Committing it
        // closes the editor, so the next cell starts fresh, and must leave the texts as they were.
        commit(line->parentWidget());
    }
    EXPECT_EQ(cells(4), QStringLiteral("a@x.org,b@y.org|Hello\n\nSee the answers"));
    // GOTO LOCATION: the location is typed, and a new one empties the message; no message, no
    // tick.
    grid().setTextMatrix(1, kMessage, QStringLiteral("left over"));
    // The grid and the rule list each keep the text, so it is planted in both to make them agree
    // before the location is typed.
    dialog().rules()->setText(1, kMessage, QStringLiteral("left over"));
    // No button, because a GOTO LOCATION row has no message to edit.
    EXPECT_EQ(cellButton(1, kMessage), nullptr);
    type(1, kDestination, QStringLiteral("https://example.org/other"));
    EXPECT_EQ(cells(1), QStringLiteral("https://example.org/other|"));
    // The grid refuses the change itself, and the box stays clear.
    EXPECT_FALSE(setTick(1, true));
    EXPECT_EQ(tick(1), Qt::Unchecked);
    // AND: nothing of its own.
    EXPECT_EQ(cellButton(3, kDestination), nullptr);
    EXPECT_FALSE(setTick(3, true));
    // EMAIL: the tick goes off and on, and the statement stays.
    EXPECT_TRUE(setTick(4, false));
    EXPECT_EQ(tick(4), Qt::Unchecked);
    // The tick has to reach the rule list too, since the grid's check state alone would not show
    // that.
    EXPECT_FALSE(TriggerRules::isTicked(*dialog().rules(), 4));
    EXPECT_TRUE(setTick(4, true));
    EXPECT_TRUE(TriggerRules::isTicked(*dialog().rules(), 4));
    // A new rule: EMAIL to AND empties its cells and unticks it.
    ASSERT_TRUE(choose(4, RuleGrid::ColRule, QStringLiteral("AND")));
    // Only the separator is left: both texts are gone.
    EXPECT_EQ(cells(4), QStringLiteral("|"));
    EXPECT_EQ(tick(4), Qt::Unchecked);
}

TEST_F(EmailTriggerDialogTest, TheCellButtonOpensTheEmailDialogOnBothTexts)
{
    // One trip through the E-mail dialog: col says which cell's button opens it, act plays the
    // user inside it, and after is the row's expected text in the form cells() gives.
    struct Case {
        const char* what;
        int col;
        std::function<void(EmailTriggerMessage&)> act;
        QString after;
    };
    const Case cases[] = {
        { "cancelled from the Message cell", kMessage,
            [](EmailTriggerMessage& d) {
                d.setBoxes(QStringLiteral("z@z.org"), QStringLiteral("changed"));
                d.reject();
            },
            QStringLiteral("a@x.org,b@y.org|Hello\n\nSee the answers") },
        { "OK with only the message changed", kDestination,
            [](EmailTriggerMessage& d) {
                // The stored message marks a line break with two LFs and the boxes use CR LF, so
                // the text is converted on the way in and back again on OK: "Bye\r\nnow" is stored
                // as "Bye\n\nnow".
                EXPECT_EQ(d.messageText(), QStringLiteral("Hello\r\nSee the answers"));
                d.setBoxes(d.addressText(), QStringLiteral("Bye\r\nnow"));
                d.accept();
            },
            QStringLiteral("a@x.org,b@y.org|Bye\n\nnow") },
        { "OK with both changed", kMessage,
            [](EmailTriggerMessage& d) {
                d.setBoxes(QStringLiteral("c@z.org, d@z.org"), QStringLiteral("New"));
                d.accept();
            },
            QStringLiteral("c@z.org,d@z.org|New") },
    };
    for (const Case& c : cases) {
        // Opened anew for each case, so that every one starts from the texts in the file and not
        // from the previous case's result.
        openDialog();
        QAbstractButton* button = cellButton(4, c.col);
        ASSERT_NE(button, nullptr) << c.what;
        bool seen = false;
        // Set up before the click, which does not return until the E-mail dialog has closed.
        DialogTest::whenModal([&](QWidget* w) {
            auto* d = qobject_cast<EmailTriggerMessage*>(w);
            // ASSERT leaves only this lambda, not the test; seen is set after it, so a wrong
            // dialog also fails the check outside.
            ASSERT_NE(d, nullptr) << c.what;
            seen = true;
            c.act(*d);
        });
        button->click();
        EXPECT_TRUE(seen) << c.what;
        // The cell's editor is still open after the modal dialog and has to be found again to be
        // read and committed.
        auto* line = view()->findChild<QLineEdit*>(QStringLiteral("gridButtonText"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), grid().TextMatrix(4, c.col)) << c.what << ": the editor shows the new text";
        commit(line->parentWidget());
        EXPECT_EQ(cells(4), c.after) << c.what;
        // Grid and rule list must agree after the commit, whichever cell's button was used.
        EXPECT_EQ(dialog().rules()->text(4, kDestination) + u'|' + dialog().rules()->text(4, kMessage), c.after)
            << c.what;
        // The statement names the destination last, in quotes, so it shows whether the new
        // addresses got there.
        EXPECT_TRUE(statement().endsWith(u'"' + grid().TextMatrix(4, kDestination) + u'"')) << c.what;
        EXPECT_EQ(document().Triggers()->Item(2)->Message, QStringLiteral("Hello\n\nSee the answers"))
            << "nothing reaches the questionnaire before OK";
    }
}

TEST_F(EmailTriggerDialogTest, OkStoresTheTriggersAndCancelNothing)
{
    EmailTriggerDialog& d = openDialog();
    // Row 1 was GOTO LOCATION. As EMAIL it keeps its destination but has no message, so exactly
    // one cell is missing.
    ASSERT_TRUE(choose(1, RuleGrid::ColRule, QStringLiteral("EMAIL")));
    // An EMAIL row needs a message.
    d.cmdOK_Click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages(),
        QStringList { QStringLiteral("Quorvexer|%1|Missing information detected\r\nPlease go back and correct")
                          .arg(int(PromptIcon::Information)) });
    // Only the empty message is framed; the destination, which is filled, is not.
    EXPECT_EQ(grid().cells().borderWidth(1, kMessage), 2);
    EXPECT_EQ(grid().cells().borderWidth(1, kDestination), 0);
    EXPECT_FALSE(document().IsDirty);
    DialogTest::screenshot(d, QStringLiteral("survey-triggers-dialog-check.png"));

    // Back to the rule it had. The location survived both changes, as the check of Item(1) below
    // shows.
    ASSERT_TRUE(choose(1, RuleGrid::ColRule, QStringLiteral("GOTO LOCATION")));
    ASSERT_TRUE(setTick(4, false));
    d.cmdOK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_TRUE(document().IsDirty);
    // Four grid rows are stored as two triggers, since the rows joined by OR and AND belong to
    // one.
    ASSERT_EQ(document().Triggers()->Count(), 2);
    EXPECT_EQ(document().Triggers()->Item(1)->Location, QStringLiteral("https://example.org/thanks?from=survey"));
    EXPECT_FALSE(document().Triggers()->Item(2)->SendResults);

    // Opening again starts from a document that is not dirty, although the OK above had marked its
    // own as changed; the last check relies on that.
    EmailTriggerDialog& again = openDialog();
    click(1, 1);
    // Removes a row from the grid only; Cancel must leave both stored triggers in place.
    tool("miBRemove");
    QTest::mouseClick(again.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(document().Triggers()->Count(), 2);
    EXPECT_FALSE(document().IsDirty);
}

TEST_F(EmailTriggerDialogTest, OpenedModallyItReturnsWhenClosed)
{
    // Kept in the fixture's member so that document() works, while the dialog itself is local and
    // opened modally.
    mDocument = open(QStringLiteral("triggers.que"));
    EmailTriggerDialog d(prompts(), addressBook());
    bool seen = false;
    DialogTest::whenModal([&](QWidget* w) {
        seen = w == &d;
        EXPECT_EQ(d.grid().Rows(), 5);
        // Closing ends the modal loop and lets Af_Open return; the result is the same as for
        // Cancel.
        w->close();
    });
    d.Af_Open(*mDocument);
    EXPECT_TRUE(seen);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(document().Triggers()->Count(), 2);
    EXPECT_FALSE(document().IsDirty);
}

} // namespace
