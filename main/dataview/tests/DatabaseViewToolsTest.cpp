// The response data window's layout and record tools over a real wide response database: hiding,
// showing, freezing, sizing, colouring and setting fonts; blank records, deleting with undo and
// redo, test records, the profile report; and the routing of the Insert, Format, Tools, Records
// and Other tools. QUORVEX_SCREENSHOT_DIR names a folder for a picture with frozen columns.
#include "DataWindowFixture.h"

#include "answers/InputType.h"
#include "appenv/ApplicationData.h"
#include "datastores/DBImport.h"
#include "datastores/DbConnection.h"
#include "dataview/DataViewCommands.h"
#include "dataview/DatabaseTestDataDialog.h"
#include "dataview/TestRecords.h"
#include "host/AppCon.h"
#include "host/ScriptedProgress.h"
#include "host/gui/CommandBarLayout.h"
#include "host/gui/Grid.h"
#include "host/gui/GridColor.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "platform/fg_Helpers.h"
#include "platform/tests/DialogTestSupport.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "richtext/SpellChecker.h"
#include "richtextui/SpellingDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace {

using DataViewTest::DataWindow;

// Helpers shared by the tests below. They read both sides of a change, the rows the grid shows and
// the records the file holds, so that a test can compare the two after each command.
class DataWindowTools : public DataWindow {
protected:
    // The database must exist before the program starts and opens it by its path. A test that has
    // to change the file first takes these three steps one by one instead. Callers assert the
    // returned view before using it.
    DatabaseView* openFresh(int records = 5)
    {
        makeDatabase(records);
        start();
        return openByFile(path);
    }
    // The prompter the messages reach: the started program's, else the fixture's.
    ScriptedPrompter& told() { return program ? program->prompts : prompts; }
    // Keys of the records in grid order, hidden rows included. Row 0 is the heading, so key n of
    // the list belongs to row n + 1, and a grid with nothing but its heading gives an empty list.
    QStringList keysInGrid(Grid& g)
    {
        QStringList keys;
        for (int r = 1; r < g.Rows(); ++r)
            keys.append(g.TextMatrix(r, 1));
        return keys;
    }
    // Counts over a connection of its own, so the number comes from the file and not from what the
    // grid or the program remembers.
    int storedCount()
    {
        DbConnection db;
        db.openFile(path, false);
        return StoreTest::rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM Answers0"), {}).first().first().toInt();
    }
};

TEST_F(DataWindowTools, HidingShowingAndSizingFollowTheSelection)
{
    DatabaseView* view = openFresh();
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    ASSERT_EQ(g.Cols(), 7); // heading, key, three fields, Extra, Time_Submitted
    // Both lists start at 0, so the heading column and heading row appear in the expected values
    // below.
    const auto shownCols = [&] {
        QList<int> cols;
        for (int c = 0; c < g.Cols(); ++c)
            if (!g.colHidden(c))
                cols.append(c);
        return cols;
    };
    const auto shownRows = [&] {
        QList<int> rows;
        for (int r = 0; r < g.Rows(); ++r)
            if (!g.rowHidden(r))
                rows.append(r);
        return rows;
    };
    // Only the commands themselves recompute the pane (not its following the current cell).
    tool("miVStatisticsPane").setChecked(false);
    // The baseline, taken while nothing is hidden; cases that must hide nothing, or hide in one
    // direction only, compare with it.
    const QList<int> allCols = shownCols();
    const QList<int> allRows = shownRows();

    struct Case {
        const char* what;
        // In the order row1, col1, row2, col2. With five records the last row is 5 and the last
        // column 6, so { 0, 0, 5, 6 } is the entire grid.
        GridRect selection;
        const char* tool;
        QList<int> cols; // shown afterwards
        QList<int> rows;
        int row; // the current cell afterwards
        int col;
        bool paneRecomputed;
    };
    // After hiding, the cursor goes to the next column or row still shown: hiding columns 3 and 4
    // leads to 5, hiding rows 2 and 3 leads to 4. Past the end the two differ. Hiding columns 5
    // and 6 sends it to column 2, which stays the current column even when it is itself hidden,
    // while hiding rows 4 and 5 sends it up to row 3. Hiding rows also puts the cursor in column
    // 1.
    const Case cases[] = {
        { "Select All, hide columns", { 0, 0, 5, 6 }, "miOHideSelectedColumns", allCols, allRows, 0, 0, false },
        { "Select All, hide rows", { 0, 0, 5, 6 }, "miOHideSelectedRows", allCols, allRows, 0, 0, false },
        { "middle columns", { 2, 3, 2, 4 }, "miOHideSelectedColumns", { 0, 1, 2, 5, 6 }, allRows, 2, 5, false },
        { "last columns", { 3, 5, 3, 6 }, "miOHideSelectedColumns", { 0, 1, 2, 3, 4 }, allRows, 3, 2, false },
        { "last columns and column 2", { 3, 2, 3, 6 }, "miOHideSelectedColumns", { 0, 1 }, allRows, 3, 2, false },
        { "middle rows", { 2, 2, 3, 2 }, "miOHideSelectedRows", allCols, { 0, 1, 4, 5 }, 4, 1, true },
        { "rows to the last", { 4, 3, 5, 3 }, "miOHideSelectedRows", allCols, { 0, 1, 2, 3 }, 3, 1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a full grid; otherwise the columns and rows hidden by the cases
        // before it would add up.
        fg_ShowAllCols(g);
        fg_ShowAllRows(g);
        g.select(c.selection.row1, c.selection.col1, c.selection.row2, c.selection.col2);
        // The marker goes in after the selection is made, so a changed text can be put down to the
        // click alone.
        questionPane->setQuestionText(QStringLiteral("before"));
        EXPECT_TRUE(click(*view, c.tool));
        EXPECT_EQ(shownCols(), c.cols);
        EXPECT_EQ(shownRows(), c.rows);
        EXPECT_EQ(g.Row(), c.row);
        EXPECT_EQ(g.Col(), c.col);
        EXPECT_EQ(questionPane->questionText() != QStringLiteral("before"), c.paneRecomputed);
    }

    // Unhide Columns: none hidden is said; two hidden are listed in column order, the one picked shown.
    fg_ShowAllCols(g);
    told().clear();
    EXPECT_TRUE(click(*view, "miOUnhideSpecificColumns"));
    ASSERT_EQ(told().messages().size(), 1);
    EXPECT_EQ(told().messages().first().text, QStringLiteral("There are no hidden columns."));
    EXPECT_EQ(told().messages().first().title, QStringLiteral("No Hidden Columns to Show"));
    // Hidden in the order 5, 3 on purpose: the list must still come as 3, 5, which shows that it
    // follows the columns and not the order of hiding.
    g.setColHidden(5, true);
    g.setColHidden(3, true);
    // Choices count from 1, so 2 picks the second entry, column 5, and column 3 has to stay
    // hidden.
    told().queueChoice(2);
    EXPECT_TRUE(click(*view, "miOUnhideSpecificColumns"));
    ASSERT_EQ(told().lists().size(), 1);
    EXPECT_EQ(told().lists().first().title, QStringLiteral("Show Hidden Column"));
    EXPECT_EQ(told().lists().first().choices, (QStringList { g.TextMatrix(0, 3), g.TextMatrix(0, 5) }));
    EXPECT_TRUE(g.colHidden(3));
    EXPECT_FALSE(g.colHidden(5));
    fg_ShowAllCols(g);

    // Column width: 0 and 401 refused with the text and asked again; 400 points are 8000 twips;
    // from the key column the cursor moves to column 2, whose width is proposed.
    g.setColWidth(2, 250);
    g.select(2, 1, 2, 1);
    told().clear();
    // The answers are used up in this order: two refusals and one accepted value make three
    // prompts and two messages.
    told().queueInput(QStringLiteral("0"));
    told().queueInput(QStringLiteral("401"));
    told().queueInput(QStringLiteral("400"));
    EXPECT_TRUE(click(*view, "miOColumnWidth"));
    ASSERT_EQ(told().inputs().size(), 3);
    EXPECT_EQ(told().inputs().first().prompt, QStringLiteral("Column width (between 1 and 400): "));
    EXPECT_EQ(told().inputs().first().title, QStringLiteral("Column Width"));
    // At 20 twips a point, 250 twips are 12.5 points and are proposed as 12, while the 270 twips
    // further down are 13.5 points and are proposed as 14. A half therefore goes to the even
    // neighbour, and plain rounding up or cutting off would fail one of the two checks.
    EXPECT_EQ(told().inputs().first().defaultText, QStringLiteral("12"));
    ASSERT_EQ(told().messages().size(), 2);
    EXPECT_EQ(told().messages().first().text,
        QStringLiteral("The column width must be a number, specified in points, between 1 and 400."));
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.ColWidth(2), 8000);
    g.setColWidth(3, 270);
    g.select(1, 3, 1, 3);
    told().clear();
    // An empty optional is a dismissed prompt: the width must stay at 270 twips and not become the
    // proposed 14 points, which would be 280.
    told().queueInput(std::nullopt);
    EXPECT_TRUE(click(*view, "miOColumnWidth"));
    EXPECT_EQ(told().inputs().first().defaultText, QStringLiteral("14"));
    EXPECT_EQ(g.ColWidth(3), 270);

    // Row height: 3 and 257 refused, 20 points given to the selected rows.
    g.select(2, 2, 3, 2);
    told().clear();
    // The values just outside both ends of the range, 4 to 256.
    told().queueInput(QStringLiteral("3"));
    told().queueInput(QStringLiteral("257"));
    told().queueInput(QStringLiteral("20"));
    EXPECT_TRUE(click(*view, "miORowHeight"));
    ASSERT_EQ(told().messages().size(), 2);
    EXPECT_EQ(told().messages().first().text,
        QStringLiteral("The row height must be a number, specified in points, between 4 and 256."));
    EXPECT_EQ(told().inputs().first().prompt, QStringLiteral("Row height (between 4 and 256): "));
    // 20 points at 20 twips each are 400 twips. Row 4 lies just below the selection and shows that
    // the height does not spread.
    EXPECT_EQ(g.RowHeight(2), 400);
    EXPECT_EQ(g.RowHeight(3), 400);
    EXPECT_NE(g.RowHeight(4), 400);

    // Colour and font reach exactly the selected cells; the colour dialog starts from the text colour.
    g.select(2, 3, 3, 4);
    QColor initial;
    // The handler has to be in place before the click, because the click does not return until the
    // modal dialog is closed.
    DialogTest::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QColorDialog*>(w);
        // Read before the new colour is set, so that it holds the colour the dialog opened with.
        initial = dlg->currentColor();
        dlg->setCurrentColor(QColor(200, 0, 0));
        dlg->accept();
    });
    EXPECT_TRUE(click(*view, "miOFontColor"));
    EXPECT_EQ(initial, GridColor::toQColor(g.appearance().foreColor()));
    // The loops run past the selection on each side, so a colour that reaches a neighbouring cell
    // is caught as well as one that is missing.
    for (int r = 1; r <= 5; ++r)
        for (int c = 2; c <= 5; ++c) {
            // A cell can have no format at all, in which case the pointer is null; the checks
            // treat that as not set.
            const GridCellFormat* f = g.store().format(r, c);
            const bool inside = r >= 2 && r <= 3 && c >= 3 && c <= 4;
            EXPECT_EQ(f && f->isSet(GridCellFormat::ForeColor), inside) << r << "," << c;
        }
    g.select(4, 2, 4, 3);
    DialogTest::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFontDialog*>(w);
        QFont chosen = dlg->currentFont();
        // Qt prefers a style name over weight and slant when it matches a font, so a name left
        // from the current font could override the bold set next.
        chosen.setStyleName(QString());
        chosen.setBold(true);
        chosen.setPointSizeF(15);
        dlg->setCurrentFont(chosen);
        dlg->accept();
    });
    EXPECT_TRUE(click(*view, "miOFont"));
    for (int r = 1; r <= 5; ++r)
        for (int c = 2; c <= 5; ++c) {
            // 15 has an exact float value, so comparing with == is sound here.
            const GridCellFormat* f = g.store().format(r, c);
            // The column loop starts at 2, so c <= 3 means columns 2 and 3, the two that were
            // selected.
            const bool inside = r == 4 && c <= 3;
            EXPECT_EQ(f && f->isSet(GridCellFormat::FontSize) && f->fontSize == 15.0f, inside) << r << "," << c;
        }

    // A grid of fewer than three columns keeps its current cell.
    g.setCols(2);
    g.select(2, 1, 3, 1);
    EXPECT_TRUE(click(*view, "miOHideSelectedColumns"));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
    told().clear();
    // With just the heading and key columns left there is no column to size: the tool still
    // reports the click as handled but does not prompt.
    EXPECT_TRUE(click(*view, "miOColumnWidth"));
    EXPECT_TRUE(told().inputs().isEmpty());
}

// Makes the grid wider than its window, freezes up to the current column, scrolls to the far end
// and then examines the separate view that draws the frozen part.
TEST_F(DataWindowTools, FrozenColumnsStayInViewWhenTheGridScrollsSideways)
{
    DatabaseView* view = openFresh(8);
    ASSERT_TRUE(view);
    // A small window, so that the columns cannot all fit and the grid has to scroll.
    program->window->resize(500, 400);
    Grid& g = view->DataGrid();
    // Columns 2 to 5 get 700 twips (35 points) and the last, column 6, gets 3000 (150 points). The
    // narrow ones can be frozen and still leave room, and the wide one pushes the grid past the
    // window edge.
    for (int c = 2; c < g.Cols(); ++c)
        g.setColWidth(c, c + 1 < g.Cols() ? 700 : 3000);
    // Hidden before the freeze, so that the frozen view has to take over a hidden row that was
    // there before it.
    g.setRowHidden(3, true);
    // Freezing goes by the current cell: with the cursor in column 5, five columns are frozen.
    g.select(1, 5, 1, 5);
    EXPECT_TRUE(click(*view, "miOFreezeColumns"));
    EXPECT_EQ(g.frozen().frozenCols(), 5);
    QTableView* frozen = g.frozen().frozenView();
    ASSERT_TRUE(frozen);
    g.showCell(1, g.Cols() - 1);
    // Lets the pending scroll and layout events run; the positions read below could otherwise be
    // those from before the scroll.
    QCoreApplication::processEvents();
    EXPECT_GT(g.view()->horizontalScrollBar()->value(), 0) << "the grid scrolled";
    EXPECT_TRUE(frozen->isVisible());
    // Columns 1 to 5 are drawn by the frozen view at the left edge, the others not; the hidden row too.
    for (int c = 1; c < g.Cols(); ++c)
        EXPECT_EQ(frozen->isColumnHidden(c - 1), c > 5) << c;
    // The views count from 0 without the heading, so grid column c is c - 1 there: view column 1
    // is grid column 2, and grid row 3 is view row 2.
    EXPECT_EQ(frozen->columnViewportPosition(1), 0);
    EXPECT_TRUE(frozen->isRowHidden(3 - 1));
    // The frozen view lies over the grid's own viewport, so their left edges must agree or the
    // columns would appear shifted.
    EXPECT_EQ(frozen->geometry().left(), g.view()->viewport()->geometry().left());
    DialogTest::screenshot(*program->window, QStringLiteral("response-window-frozen.png"));

    EXPECT_TRUE(click(*view, "miOUnfreezeAllColumns"));
    EXPECT_EQ(g.frozen().frozenCols(), 0);
    // The view goes away with the last frozen column, so the pointer taken earlier must not be
    // used after this click.
    EXPECT_EQ(g.frozen().frozenView(), nullptr);
}

// One chain of steps in which each relies on the records left by the one before: 5 records, 6 with
// the blank one, 3 after the deletion, 6 after Undo and 3 after Redo. Inserting a step means
// checking the row numbers and counts that follow.
TEST_F(DataWindowTools, BlankRecordsAndDeletionsWithUndoAndRedo)
{
    DatabaseView* view = openFresh();
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    const QStringList fields = fieldNames();

    // A blank record is appended with the cursor in column 2.
    EXPECT_TRUE(click(*view, "miINewBlankRecord"));
    // The heading, the five records and the new one.
    ASSERT_EQ(g.Rows(), 7);
    const QString blankKey = g.TextMatrix(6, 1);
    EXPECT_FALSE(blankKey.isEmpty());
    // stored() gives "<no record>" for a key that is not in the file, so an empty text shows that
    // the record exists and has no answer yet.
    EXPECT_EQ(stored(blankKey, fields.at(1)), QString());
    EXPECT_EQ(g.Row(), 6);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(storedCount(), 6);

    // Select All asks about every record; No deletes nothing.
    fg_SelectAll(g);
    told().clear();
    told().queueAnswer(PromptAnswer::No);
    EXPECT_TRUE(click(*view, "miRDeleteRecord(s)"));
    ASSERT_EQ(told().messages().size(), 1);
    EXPECT_EQ(told().messages().first().text,
        QStringLiteral("This will delete all records in the database. Do you want to continue?"));
    EXPECT_EQ(storedCount(), 6);

    // Whole columns over several records: the question to hide them, never a deletion.
    g.select(1, 3, 6, 4);
    told().clear();
    told().queueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(click(*view, "miRDeleteRecord(s)"));
    ASSERT_EQ(told().messages().size(), 1);
    EXPECT_EQ(told().messages().first().title, QStringLiteral("Delete Records"));
    EXPECT_TRUE(g.colHidden(3));
    EXPECT_TRUE(g.colHidden(4));
    EXPECT_EQ(storedCount(), 6);
    fg_ShowAllCols(g);

    // Rows 2 to 6 with 3 and 5 hidden: 2, 4 and 6 go, from the bottom.
    const QStringList before = keysInGrid(g);
    // Keys and the essay text are read now, because after the deletion the row numbers belong to
    // other records.
    QStringList goneKeys { g.TextMatrix(2, 1), g.TextMatrix(4, 1), g.TextMatrix(6, 1) };
    const QString essayOf4 = stored(goneKeys.at(1), fields.at(1));
    g.setRowHidden(3, true);
    g.setRowHidden(5, true);
    // The block takes in the hidden rows 3 and 5, which must survive: a user should not lose
    // records that were out of sight. It leaves out row 1, so no question about the whole database
    // is asked.
    g.select(2, 2, 6, 3);
    told().clear();
    EXPECT_TRUE(click(*view, "miRDeleteRecord(s)"));
    EXPECT_TRUE(told().messages().isEmpty());
    EXPECT_EQ(keysInGrid(g), (QStringList { before.at(0), before.at(2), before.at(4) }));
    for (const QString& key : goneKeys)
        EXPECT_EQ(stored(key, fields.at(1)), QStringLiteral("<no record>"));
    EXPECT_EQ(storedCount(), 3);
    EXPECT_TRUE(tool("miEUndo").enabled());

    // Undo puts back exactly those three, with their keys and values; Redo deletes them again.
    EXPECT_TRUE(click(*view, "miEUndo"));
    EXPECT_EQ(storedCount(), 6);
    EXPECT_EQ(stored(goneKeys.at(1), fields.at(1)), essayOf4);
    // The full list is compared in order, so the rows must return to their old places and not just
    // be appended.
    EXPECT_EQ(keysInGrid(g), before);
    EXPECT_TRUE(click(*view, "miERedo"));
    EXPECT_EQ(storedCount(), 3);
    EXPECT_EQ(keysInGrid(g), (QStringList { before.at(0), before.at(2), before.at(4) }));

    // One record: deleted. A record the store refuses to delete stays and is not restored twice.
    DbConnection db;
    db.openFile(path, false);
    const QString kept = g.TextMatrix(2, 1);
    // The trigger makes SQLite abort a DELETE of this one record and leaves the others deletable,
    // so one command meets both a success and a failure.
    db.execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Answers0 WHEN OLD.RecordId = %1 BEGIN "
                              "SELECT RAISE(ABORT, 'kept'); END")
                   .arg(kept.toLongLong()));
    db.close();
    // Rows 1 and 2, of which row 2 is the protected one: row 1 goes, row 2 stays in the grid and
    // in the file.
    g.select(1, 2, 2, 3);
    EXPECT_TRUE(click(*view, "miRDeleteRecord(s)"));
    EXPECT_EQ(keysInGrid(g), (QStringList { kept, before.at(4) }));
    EXPECT_EQ(storedCount(), 2);
    EXPECT_TRUE(click(*view, "miEUndo"));
    // 2 records plus the one really deleted. If the refused record had been remembered for Undo as
    // well, it would be put back on top of a record that still exists.
    EXPECT_EQ(storedCount(), 3) << "only the deleted record comes back";
    g.select(1, 2, 1, 3);
    // Taken before the click, since row 1 belongs to another record afterwards.
    const QString single = g.TextMatrix(1, 1);
    EXPECT_TRUE(click(*view, "miRDeleteRecord(s)"));
    EXPECT_EQ(stored(single, fields.at(1)), QStringLiteral("<no record>"));
}

// The grid must not keep a row for a record that the file does not have: when the insert fails,
// the row count is back at the heading and five records.
TEST_F(DataWindowTools, ABlankRecordTheStoreRefusesLeavesTheGrid)
{
    DatabaseView* view = openFresh();
    ASSERT_TRUE(view);
    // The trigger is added through a second connection while the program has the file open. SQLite
    // notices a changed schema at the next statement, so the trigger also applies to the program's
    // own inserts.
    DbConnection db;
    db.openFile(path, false);
    db.execute(
        QStringLiteral("CREATE TRIGGER noinsert BEFORE INSERT ON Answers0 BEGIN SELECT RAISE(ABORT, 'no'); END"));
    db.close();
    EXPECT_TRUE(click(*view, "miINewBlankRecord"));
    EXPECT_EQ(view->DataGrid().Rows(), 6);
}

// A cancelled deletion may stop part of the way, but the grid, the file and the undo list must
// then agree on which records went.
TEST_F(DataWindowTools, DeletingManyRowsShowsProgressAndCancelKeepsTheUndoExact)
{
    DatabaseView* view = openFresh(80);
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    // Not handed to the command: it takes effect by being alive while the command runs, so it has
    // to be made before the click.
    ScriptedProgress progress;
    progress.cancelAfter(10);
    // Rows 2 to 80, which is 79 of the 80 records. Row 1 stays outside, so the question about
    // deleting everything does not come up.
    g.select(2, 2, 80, 3);
    EXPECT_TRUE(click(*view, "miRDeleteRecord(s)"));
    ASSERT_FALSE(progress.openings().isEmpty());
    EXPECT_TRUE(progress.openings().first().allowCancel);
    const int left = storedCount();
    EXPECT_GT(left, 0);
    // The exact number is left open. At most 78 left means that at least two records were deleted
    // before the cancel took hold.
    EXPECT_LT(left, 79);
    // Less the heading row, the grid shows exactly the records still in the file.
    EXPECT_EQ(g.Rows() - 1, left);
    EXPECT_TRUE(click(*view, "miEUndo"));
    // Exactly 80: a deleted record missing from the undo list would give fewer.
    EXPECT_EQ(storedCount(), 80);
}

// The dialog's answers: the count typed, Random or not, then OK (or Cancel).
void answerTestRecords(const QString& count, bool random = false, bool ok = true)
{
    // Captures by value, because this function returns before the dialog opens and references to
    // its parameters would dangle by then.
    DialogTest::whenModal([=](QWidget* w) {
        auto* dlg = qobject_cast<DatabaseTestDataDialog*>(w);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Insert Test Records"));
        dlg->RecCountField->setText(count);
        if (random)
            dlg->DataOption[1]->setChecked(true);
        (ok ? dlg->OKButton : dlg->CancelButton)->click();
    });
}

TEST_F(DataWindowTools, TestRecordsCycleTheAnswersAndRefuseABadCount)
{
    DatabaseView* view = openFresh();
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    const QStringList fields = fieldNames();
    // Looked up by field name, so the check of the grid does not depend on where the column
    // stands.
    const int choice = g.colIndex(fields.at(0));

    // The defaults: 100 records whose choices cycle through the codes, not answered and not asked.
    DialogTest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<DatabaseTestDataDialog*>(w);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->RecCountField->text(), QStringLiteral("100"));
        EXPECT_TRUE(dlg->DataOption[0]->isChecked());
        EXPECT_TRUE(dlg->NotAskedCheckbox->isChecked());
        EXPECT_TRUE(dlg->NotAnsweredCheckbox->isChecked());
        DialogTest::screenshot(*dlg, QStringLiteral("insert-test-records.png"));
        dlg->OKButton->click();
    });
    EXPECT_TRUE(click(*view, "miINewRecordsForTesting"));
    EXPECT_EQ(storedCount(), 105);
    ASSERT_EQ(g.Rows(), 106);
    // The choice codes come first, then 0 for not answered and an empty value for not asked, five
    // entries in all. Test record 7, counted from 0, gets entry 7 % 5 = 2, the code 21.
    const QStringList cycle { QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("21"), QStringLiteral("0"),
        QString() };
    // The five fixture records fill rows 1 to 5, so test record n is in row 6 + n.
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ(stored(g.TextMatrix(6 + n, 1), fields.at(0)), cycle.at(n % 5)) << n;

    // Random: values of the same set.
    answerTestRecords(QStringLiteral("20"), true);
    EXPECT_TRUE(click(*view, "miINewRecordsForTesting"));
    ASSERT_EQ(storedCount(), 125);
    // The 20 new rows start at 106, after the heading and 105 records. Random values have no fixed
    // order, so membership in the set is all that can be checked.
    for (int r = 106; r < g.Rows(); ++r)
        EXPECT_TRUE(cycle.contains(g.TextMatrix(r, choice))) << r;

    // "0" makes none; "abc" and "40000" are told and make none; Cancel makes none.
    const struct {
        const char* count;
        // Whether a message is expected. 0 is a valid count that makes nothing, so it passes
        // silently.
        bool told;
        // False presses Cancel. That case has the valid count 5, so the button is the one reason
        // why nothing is made.
        bool ok;
    } counts[] = { { "0", false, true }, { "abc", true, true }, { "40000", true, true }, { "5", false, false } };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.count);
        told().clear();
        answerTestRecords(QLatin1String(c.count), false, c.ok);
        EXPECT_TRUE(click(*view, "miINewRecordsForTesting"));
        // The same number after each case, since none of the four may add a record.
        EXPECT_EQ(storedCount(), 125);
        ASSERT_EQ(told().messages().size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(told().messages().first().text,
                QStringLiteral("The number of records must be a whole number from 0 to 32767."));
        }
    }
}

TEST_F(DataWindowTools, AStoreThatStopsGivingKeysEndsTheTestRecordsWithOneMessage)
{
    makeDatabase();
    // Works on the open survey without starting the window, so told() falls back to the fixture's
    // prompter.
    open();
    DbConnection db;
    db.openFile(path, false);
    // The count is taken before each insert: with 5, 6 or 7 records present the insert passes, and
    // with 8 it is refused. Of the ten records asked for, three can be made.
    db.execute(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON Answers0 WHEN (SELECT COUNT(*) FROM Answers0) >= 8 "
                              "BEGIN SELECT RAISE(ABORT, 'full'); END"));
    db.close();
    TestRecordChoice choice;
    choice.count = 10;
    EXPECT_EQ(AddTestRecords(told(), *survey->DataConnection(), *survey->GetQuestionnaire(), choice), 3);
    // One message in all: the work ends at the first refusal and does not complain about each of
    // the records still to come.
    ASSERT_EQ(told().messages().size(), 1);
    EXPECT_EQ(told().messages().first().title, QStringLiteral("Insert Test Records"));
    survey->DataConnection()->CloseConnection();
    DbConnection check;
    check.openFile(path, false);
    // The fixture's records have keys 1 to 5, so keys above 5 are the test records.
    const auto rows = StoreTest::rowsOf(check,
        QLatin1String("SELECT ") + check.quote(fieldNames().at(0))
            + QLatin1String(" FROM Answers0 WHERE RecordId > 5 ORDER BY RecordId"),
        {});
    ASSERT_EQ(rows.size(), 3);
    // The three records made still get their answers: the first and third entries of the cycle, 1
    // and 21.
    EXPECT_EQ(rows.at(0).first(), QStringLiteral("1"));
    EXPECT_EQ(rows.at(2).first(), QStringLiteral("21"));
}

// The records are made first and the answers are then written one question at a time for all
// records. A cancel therefore leaves complete columns for the questions done and empty ones for
// the rest, not a number of half-filled records.
TEST_F(DataWindowTools, CancelEndsTestRecordsAfterTheQuestionBeingWritten)
{
    makeDatabase();
    open();
    ScriptedProgress progress;
    progress.cancelAfter(21); // 20 records, then the first question
    TestRecordChoice choice;
    choice.count = 20;
    // The result counts the records made, so a cancel during the answers still gives the full 20.
    EXPECT_EQ(AddTestRecords(told(), *survey->DataConnection(), *survey->GetQuestionnaire(), choice), 20);
    ASSERT_FALSE(progress.openings().isEmpty());
    EXPECT_TRUE(progress.openings().first().allowCancel);
    survey->DataConnection()->CloseConnection();
    DbConnection check;
    check.openFile(path, false);
    const QStringList fields = fieldNames();
    const auto rows = StoreTest::rowsOf(check,
        QLatin1String("SELECT ") + check.quote(fields.at(0)) + QLatin1String(", ") + check.quote(fields.at(1))
            + QLatin1String(" FROM Answers0 WHERE RecordId > 5 ORDER BY RecordId"),
        {});
    ASSERT_EQ(rows.size(), 20) << "the records made stay";
    EXPECT_EQ(rows.at(0).at(0), QStringLiteral("1")) << "the first question was written";
    EXPECT_EQ(rows.at(0).at(1), QString()) << "the next was not";
}

// A questionnaire of 75 response fields of every single-question kind, as in the benchmarks: ten
// choose-one questions of five choices, five choose-many of five, five essays and seven fill-ins
// of five fields (two of them whole numbers). Each question's fields, in questionnaire order.
QList<QStringList> addWideQuestions(Questionnaire& questionnaire)
{
    QList<QStringList> fields;
    // One input type object shared by all the whole-number fields, two in each of the seven
    // fill-ins.
    auto whole = std::make_shared<InputType>();
    whole->XMLType = QStringLiteral("int");
    whole->FieldCode = QStringLiteral("N");
    // Numbers the questions from 1 in the order added and notes their field names. The heading has
    // to be set before the names are read, since they are built from it: a question without parts
    // has one field such as Q1, and one with five parts has Q11_1 to Q11_5.
    const auto add = [&](const std::shared_ptr<QuestionBase>& q, int subfields) {
        q->setHeading(QString::number(fields.size() + 1));
        questionnaire.AddQuestion(q);
        QStringList names;
        for (int f = 1; f <= subfields; ++f)
            names.append(q->XmlHeading() + u'_' + QString::number(f));
        fields.append(subfields == 0 ? QStringList { q->XmlHeading() } : names);
    };
    // Codes 1 to 5, matching the choice numbers, which gives the cycle checked at the end of the
    // test below.
    const auto choices = [](ChoiceQuestion& q) {
        for (int c = 1; c <= 5; ++c)
            q.ChoiceList()->AddChoice(QStringLiteral("Choice ") + QString::number(c), int16_t(c));
    };
    // The choose-one questions come first, so the questions written before an early cancel are of
    // this kind and have one field each.
    for (int i = 0; i < 10; ++i) {
        auto q = QChooseOne::create();
        choices(*q);
        add(q, 0);
    }
    for (int i = 0; i < 5; ++i) {
        auto q = QChooseMany::create();
        choices(*q);
        add(q, 5);
    }
    for (int i = 0; i < 5; ++i)
        add(QEssay::create(), 0);
    for (int i = 0; i < 7; ++i) {
        auto q = QFillIn::create();
        auto topics = std::make_shared<CoreCollection>();
        for (int f = 1; f <= 5; ++f) {
            auto field = std::make_shared<TextResponse>();
            field->Label = QStringLiteral("Field ") + QString::number(f);
            // The first two fields of each fill-in take whole numbers; the other three keep the
            // type they were created with.
            if (f <= 2)
                field->setInputType(whole);
            topics->Add(QVariant::fromValue(field));
        }
        q->setTopics(topics);
        add(q, 5);
    }
    return fields;
}

// 5 000 records on the 75 fields: the bar moves with every question written, so a press of Cancel
// while the answers are written is seen after that question, and the work stops there; the
// records made stay with the answers of the questions written.
TEST_F(DataWindowTools, CancelOfManyTestRecordsStopsAfterTheQuestionBeingWritten)
{
    Questionnaire questionnaire(ModelTest::testServices());
    const QList<QStringList> fields = addWideQuestions(questionnaire);
    // 10 + 5 + 5 + 7 questions; the fields come to 10 + 25 + 5 + 35 = 75.
    ASSERT_EQ(fields.size(), 27);
    // The name ends in .mdb, but the checks below read the file as an SQLite database.
    const QString file = dir + QStringLiteral("/wide.mdb");
    JetDataConnection store(told());
    ASSERT_TRUE(store.CreateDatabase(questionnaire, file));
    ASSERT_TRUE(store.OpenConnection(file));
    ScriptedProgress progress;
    progress.cancelAfter(38); // 36 moves of the bar while the records are made, then two questions
    TestRecordChoice choice;
    choice.count = 5000;
    EXPECT_EQ(AddTestRecords(told(), store, questionnaire, choice), 5000);
    // Closed before the file is read through another connection.
    store.CloseConnection();
    // Making the records and writing the answers share one progress window; a second one would
    // start the bar again.
    ASSERT_EQ(progress.openings().size(), 1);
    EXPECT_EQ(progress.openings().first().title, QStringLiteral("Insert Test Records"));
    EXPECT_TRUE(progress.openings().first().allowCancel);

    // The store's answer tables joined by record.
    DbConnection db;
    db.openFile(file, false);
    // Builds a FROM clause of the form "Answers0" JOIN "Answers1" USING (RecordId), whatever the
    // number of tables the fields were divided over, so the checks can name a field without
    // knowing its table.
    QString from;
    for (const QStringList& table : StoreTest::rowsOf(db,
             QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'Answers%' ORDER BY name")))
        from += from.isEmpty() ? db.quote(table.first())
                               : QLatin1String(" JOIN ") + db.quote(table.first()) + QLatin1String(" USING (RecordId)");
    // Evaluates one expression over all the joined tables and gives it as a number.
    const auto count = [&](const QString& what) {
        return StoreTest::rowsOf(db, QLatin1String("SELECT ") + what + QLatin1String(" FROM ") + from)
            .first()
            .first()
            .toInt();
    };
    // The join drops a record that is absent from one of the tables, so 5000 also shows that each
    // table has a row for every record.
    EXPECT_EQ(count(QStringLiteral("COUNT(*)")), 5000) << "the records made stay";
    int written = 0;
    // Counts the unbroken run of written questions from the start. COUNT of a field skips nulls,
    // so the sum over a question's fields is 0 when none of them has been written.
    for (const QStringList& question : fields) {
        QStringList counts;
        for (const QString& field : question)
            counts.append(QLatin1String("COUNT(") + db.quote(field) + u')');
        const int answers = count(counts.join(u'+'));
        if (answers == 0)
            break;
        ++written;
    }
    EXPECT_EQ(written, 2);
    // The loop above stops at the first empty question; this one checks the rest field by field,
    // so that an answer written out of order does not go unnoticed.
    for (int q = written; q < fields.size(); ++q)
        for (const QString& field : fields.at(q))
            EXPECT_EQ(count(QLatin1String("COUNT(") + db.quote(field) + u')'), 0) << field.toStdString();
    // The bar showed the records and the questions written, and nothing after Cancel.
    ASSERT_FALSE(progress.fractions().isEmpty());
    // Making the records counts as one step and each question as one more, which gives 3 of 28
    // here, about 0.107. A move of the bar after the cancel would make the last fraction larger.
    EXPECT_DOUBLE_EQ(progress.fractions().last(), double(1 + written) / (1 + fields.size()));
    // The answers written cycle through the codes record by record.
    const QStringList cycle { "1", "2", "3", "4", "5", "0", "" };
    const auto rows = StoreTest::rowsOf(
        db, QLatin1String("SELECT RecordId, Q1, Q2 FROM ") + from + QLatin1String(" ORDER BY RecordId"));
    ASSERT_EQ(rows.size(), 5000);
    // Stops at the first difference, because a shifted cycle would otherwise report thousands of
    // failures. mid(1) leaves out the RecordId.
    for (int n = 0; n < rows.size(); ++n)
        ASSERT_EQ(rows.at(n).mid(1), (QStringList { cycle.at(n % 7), cycle.at(n % 7) })) << n;
}

TEST_F(DataWindowTools, TheProfileReportWritesTheShownRowsAsText)
{
    DatabaseView* view = openFresh();
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    QStringList opened;
    // Takes the place of starting an outside program: it notes the file and reports success. It
    // refers to the local list, so that list must live as long as reports can be opened.
    commands.openWithProgram = [&](const QString& file) {
        opened.append(file);
        return true;
    };
    g.select(2, 2, 4, 2);
    // Choice 1 is the text report and 2 the HTML one, in the order of the list checked below.
    told().queueChoice(1);
    EXPECT_TRUE(click(*view, "miRProfileRecords"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().endsWith(QStringLiteral(".txt")));
    QFile file(opened.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    // Overlapping matches count too, so a rule longer than 76 dashes would raise the number: there
    // must be two rules of exactly that length.
    EXPECT_EQ(text.count(QString(76, u'-')), 2);
    EXPECT_EQ(told().lists().first().choices,
        (QStringList { QStringLiteral("As Text Report"), QStringLiteral("As HTML Report") }));

    // As a web page: the first row of the block only, opened in the browser without asking.
    AppCon_SetVal(QStringLiteral("Web Browser"), QStringLiteral("/bin/true"));
    // The name of the page is not known beforehand, so it is found by comparing the folder before
    // and after the click.
    const QStringList pagesBefore = QDir(appData().TempDir).entryList({ QStringLiteral("*.htm") }, QDir::Files);
    told().clear();
    told().queueChoice(2);
    EXPECT_TRUE(click(*view, "miRProfileRecords"));
    const QStringList pagesAfter = QDir(appData().TempDir).entryList({ QStringLiteral("*.htm") }, QDir::Files);
    ASSERT_EQ(pagesAfter.size(), pagesBefore.size() + 1);
    QString page;
    for (const QString& name : pagesAfter)
        if (!pagesBefore.contains(name))
            page = QString::fromUtf8(TestEnv::readBytes(QDir(appData().TempDir).filePath(name)));
    // The block selected above still starts at row 2, so the page holds record 2 and not record 3.
    EXPECT_TRUE(page.contains(QStringLiteral("Essay of record 2"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Essay of record 3")));
    EXPECT_EQ(opened.size(), 1) << "no text report";

    // The heading row: nothing.
    opened.clear();
    told().clear();
    // On the heading row the tool does nothing at all, without even the message that the states
    // below produce.
    g.select(0, 2, 0, 2);
    EXPECT_TRUE(click(*view, "miRProfileRecords"));
    EXPECT_TRUE(told().lists().isEmpty());
    EXPECT_TRUE(told().messages().isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    // No record to stand on: the message, and no report.
    const int time = g.colIndex(QStringLiteral("Time_Submitted")); // the same date in every record
    // Three ways to have no usable current record. The deletion has to be the last, as it leaves
    // no records for another state to work with.
    const struct {
        const char* what;
        std::function<void()> make;
    } states[] = {
        { "the current row among hidden rows",
            [&] {
                // The whole selected block is hidden, so although the cursor stands on a record,
                // that record is not shown.
                for (int r = 2; r <= 4; ++r)
                    g.setRowHidden(r, true);
                g.select(2, 2, 4, 2);
            } },
        { "a filter that shows no record",
            [&] {
                // Every record has the same date here, so excluding the value of one row hides
                // them all.
                g.select(1, time, 1, time);
                EXPECT_TRUE(click(*view, "miRFilterExcludingSelection"));
            } },
        { "every record deleted",
            [&] {
                fg_SelectAll(g);
                told().queueAnswer(PromptAnswer::Yes);
                EXPECT_TRUE(click(*view, "miRDeleteRecord(s)"));
                ASSERT_EQ(g.Rows(), 1);
                EXPECT_EQ(storedCount(), 0);
            } },
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.what);
        // Undoes the hiding or the filter of the state before.
        EXPECT_TRUE(click(*view, "miRShowAllRecords"));
        state.make();
        // Cleared after the state is made, because the deletion asks its own question, which must
        // not be counted with the messages of the report.
        told().clear();
        EXPECT_TRUE(click(*view, "miRProfileRecords"));
        QStringList messages;
        for (const auto& m : told().messages())
            messages.append(m.title + QStringLiteral(": ") + m.text);
        EXPECT_EQ(messages, QStringList { QStringLiteral("Profile Record: At least one record must be selected.") });
        EXPECT_TRUE(told().lists().isEmpty());
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(DataWindowTools, ToolsOfTheInsertFormatToolsRecordsAndOtherMenus)
{
    // The record import's sources the window is made with (the Insert tools below).
    const QString tsv = dir + QStringLiteral("/latest.tsv");
    QStringList ran;
    DBImport::Hooks& hooks = services.importHooks;
    // The hooks note which source was asked. With the mail, interview and handheld ones nothing is
    // imported, so the row count stays the same for those tools.
    hooks.fromMail = [&](DBImport&) { ran << QStringLiteral("mail"); };
    hooks.fromInterviews = [&](DBImport&) { ran << QStringLiteral("interviews"); };
    hooks.choosePlatform = [&](const QString&) {
        ran << QStringLiteral("handheld");
        return 0;
    };
    // Gives the path of a file that is written further down, just before the Insert tools are
    // clicked.
    hooks.multiFileOpen = [&](const QString&, const QString&, const QString&) -> std::optional<CoreCollection> {
        ran << QStringLiteral("files");
        CoreCollection files;
        files.Add(tsv);
        return files;
    };
    DatabaseView* view = openFresh();
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    struct Case {
        const char* name;
        const char* category;
        bool handled;
    };
    // The last field is the result expected from CommandHandler; the two false entries are tools
    // that the view does not handle itself.
    const Case cases[] = {
        { "miINewRecordsForTesting", "Insert", true },
        { "miIHyperlink", "Insert", true }, // an unknown name is handled
        { "miOUnhideAllColumns", "Format", true },
        { "miOFormatPainter", "Format", true },
        { "miTPresentWithPowerPoint", "Tools", true },
        { "miTOptions", "Tools", false },
        { "miRClearAllRecords", "Records", true }, // an unknown name is handled
        { "miRDataEntry", "Records", true },
        { "miTSpelling", "Tools", true },
        { "miTThesaurus", "Tools", true },
        { "miOPInvite", "Other", true },
        { "miOPresentation", "Other", true },
        { "miOHome", "Other", false },
    };
    spellChecker().setMainDictionary(QString()); // no dialog: the check says it has no dictionary
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tools of their own: some names are in no standard layout.
        CommandBarToolDef def;
        def.name = QLatin1String(c.name);
        def.category = QLatin1String(c.category);
        CommandBarTool t(def, false, nullptr);
        told().clear();
        // This tool opens a modal dialog that would wait for good, so an answer that presses
        // Cancel is prepared for it.
        if (QLatin1String(c.name) == QLatin1String("miINewRecordsForTesting"))
            answerTestRecords(QStringLiteral("1"), false, false);
        EXPECT_EQ(view->CommandHandler(t), c.handled);
    }
    // The windows of later work say they are not in this version.
    told().clear();
    EXPECT_TRUE(click(*view, "miOPresentation"));
    ASSERT_EQ(told().messages().size(), 1);
    EXPECT_EQ(
        told().messages().first().text, QStringLiteral("The presentation window is not available in this version."));

    // The Insert tools reach the import with their sources.
    // (The files source imports a fixture file for real and the grid shows the new record.)
    const QStringList fields = fieldNames();
    {
        // The inner block closes the file, which writes out its buffer before an import reads it.
        // The content is a heading line with one field name and a single record.
        QFile f(tsv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((fields.at(2) + QStringLiteral("\r\nImported name\r\n")).toLatin1());
    }
    const struct {
        const char* name;
        const char* source;
        // Counts the heading: 6 is the fixture alone. The files and members tools both go through
        // the file hook and add a record each, giving 7 and 8, and the last two tools add none.
        int rows; // in the grid afterwards
    } sources[] = { { "miINewRecordsFromMail", "mail", 6 }, { "miINewRecordsFromFiles", "files", 7 },
        { "miINewRecordsForMembers", "files", 8 }, { "miINewRecordsFromHandheld", "handheld", 8 },
        { "miINewRecordsFromInterviews", "interviews", 8 } };
    for (const auto& c : sources) {
        SCOPED_TRACE(c.name);
        // Emptied for each tool, so that exactly one source must have been asked, and the right
        // one.
        ran.clear();
        EXPECT_TRUE(click(*view, c.name));
        EXPECT_EQ(ran, QStringList { QLatin1String(c.source) });
        EXPECT_EQ(g.Rows(), c.rows);
    }
    EXPECT_EQ(g.TextMatrix(6, g.colIndex(fields.at(2))), QStringLiteral("Imported name"));
    for (int r = 6; r < g.Rows(); ++r)
        EXPECT_EQ(stored(g.TextMatrix(r, 1), fields.at(2)), QStringLiteral("Imported name"));
    // The two imported records go again, so that the grid is the fixture's for what follows.
    g.select(6, 2, 7, 2);
    EXPECT_TRUE(click(*view, "miRDeleteRecord(s)"));
    ASSERT_EQ(g.Rows(), 6);

    // Filters, Remove Filter (rows of Hide Rows shown too) and sorts that keep the store's order.
    const int choice = g.colIndex(fields.at(0));
    // Hidden by hand before filtering, so that Show All Records has to bring back more than the
    // rows the filter took away.
    g.setRowHidden(5, true);
    g.select(1, choice, 1, choice); // code 1
    EXPECT_TRUE(click(*view, "miRFilterbySelection"));
    QList<int> shown;
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.rowHidden(r))
            shown.append(r);
    // The records with code 1 are in rows 1 and 4; the excluding filter below must hide just these
    // two.
    EXPECT_EQ(shown, (QList<int> { 1, 4 }));
    EXPECT_TRUE(click(*view, "miRShowAllRecords"));
    for (int r = 1; r < g.Rows(); ++r)
        EXPECT_FALSE(g.rowHidden(r)) << r;
    g.select(1, choice, 1, choice);
    EXPECT_TRUE(click(*view, "miRFilterExcludingSelection"));
    EXPECT_TRUE(g.rowHidden(1));
    EXPECT_TRUE(g.rowHidden(4));
    EXPECT_FALSE(g.rowHidden(2));
    EXPECT_TRUE(click(*view, "miRShowAllRecords"));

    const QStringList keysBefore = keysInGrid(g);
    const int name = g.colIndex(fields.at(2));
    g.select(1, name, 1, name);
    EXPECT_TRUE(click(*view, "miRSortDescending"));
    EXPECT_EQ(g.TextMatrix(1, name), QStringLiteral("Name 5"));
    // Row 1 now shows the fifth record, so its key must have moved along with the name. A key left
    // behind would send later edits to the wrong record.
    EXPECT_EQ(g.TextMatrix(1, 1), keysBefore.at(4)) << "each row keeps its key";
    EXPECT_TRUE(click(*view, "miRSortAscending"));
    // The names rise with the record numbers, so sorting upwards gives the first order again.
    EXPECT_EQ(keysInGrid(g), keysBefore);
    g.select(1, choice, 1, choice);
    EXPECT_TRUE(click(*view, "miRSortDescending"));
    EXPECT_EQ(g.TextMatrix(1, choice), QStringLiteral("21"));
    // Reads the records from the store again. The order returns to that of the keys, so sorting
    // rearranges the grid and not the file.
    view->Rv_Grid_Refresh();
    EXPECT_EQ(keysInGrid(g), keysBefore) << "the store kept its order";
}

} // namespace

namespace {

// The spelling dialogs of a check answered as a user would: each misspelt word is changed to its
// correction, or the dialog is cancelled at the word `cancelAt` (counted from 1).
class SpellingAnswers {
public:
    // Works by polling: the dialogs run event loops of their own inside the command, and the timer
    // keeps firing there. The object must be made before the command is clicked and stay alive
    // until it returns.
    SpellingAnswers(QHash<QString, QString> corrections, int cancelAt = 0)
        : mCorrections(std::move(corrections))
        , mCancelAt(cancelAt)
    {
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            // Any other modal window gives null here and is left alone.
            auto* dialog = qobject_cast<SpellingDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Noted before the cancel is decided, so the list also contains the word at which the
            // check was stopped.
            words.append(dialog->currentWord());
            // The list has at least one entry by now, so the default cancelAt of 0 does not match
            // and nothing is cancelled.
            if (words.size() == mCancelAt) {
                dialog->cmdCancel->click();
                return;
            }
            // A word without a correction is changed to itself, which lets the check go on instead
            // of stopping at the dialog.
            dialog->txtChangeTo->setText(mCorrections.value(dialog->currentWord(), dialog->currentWord()));
            dialog->cmdChange->click();
        });
        mTimer.start();
    }
    // The words in the order the dialogs showed them, which also gives the order in which the
    // cells were visited.
    QStringList words;

private:
    QHash<QString, QString> mCorrections;
    int mCancelAt;
    // Declared last and so destroyed first: the timer is gone before the list and the corrections
    // that its callback uses.
    QTimer mTimer;
};

} // namespace

TEST_F(DataWindowTools, SpellingCorrectsTheTypedAnswersWholeAndTheThesaurusFollowsTheField)
{
    // The check needs a dictionary from the system, so a machine without it skips the test instead
    // of failing it.
    if (!QFileInfo::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
        GTEST_SKIP() << "the en_US dictionary (hunspell-en-us) is not installed";
    makeDatabase();
    const QStringList fields = fieldNames();
    // 198 times 5 characters plus 8 make 998. The misspelt word is at the very end, so a text cut
    // short on reading or writing would lose it or the words before it.
    const QString longEssay = QStringLiteral("word ").repeated(198) + QStringLiteral("recieved");
    ASSERT_EQ(longEssay.size(), 998);
    {
        // The changes are made before the program starts, so that the window loads them, and the
        // block closes the connection first.
        DbConnection db;
        db.openFile(path, false);
        // Extra gets the same misspelling as the essay but belongs to no question, so it must come
        // through the check unchanged.
        db.execute(QStringLiteral("UPDATE Answers0 SET %1 = 'Teh essay', Extra = 'Teh' WHERE RecordId = 1")
                       .arg(db.quote(fields.at(1))));
        // The long text is bound as a parameter instead of being placed in the statement.
        db.execute(
            QStringLiteral("UPDATE Answers0 SET %1 = ? WHERE RecordId = 3").arg(db.quote(fields.at(1))), { longEssay });
        db.execute(
            QStringLiteral("UPDATE Answers0 SET %1 = 'Jonh recieved' WHERE RecordId = 2").arg(db.quote(fields.at(2))));
    }
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    Grid& g = view->DataGrid();
    const QString naming = TestEnv::freshDir(QStringLiteral("dict")) + QStringLiteral("/English.DCT");
    TestEnv::writeBytes(naming, "en_US\r\n");
    ASSERT_TRUE(spellChecker().setMainDictionary(naming));
    // Resets the shared spell checker on every way out, a failed ASSERT included, so that later
    // tests do not inherit this dictionary.
    struct Restore {
        ~Restore() { spellChecker().reset(); }
    } restore;
    const QString key1 = g.TextMatrix(1, 1);
    const QString key2 = g.TextMatrix(2, 1);
    const QString key3 = g.TextMatrix(3, 1);

    // A stop in the first dialog: nothing written, no further cell; the message all the same.
    g.select(1, 2, 1, 2);
    {
        // Cancels at the first word. The block ends the polling before the next check sets up its
        // own answers.
        SpellingAnswers answers({}, 1);
        told().clear();
        EXPECT_TRUE(click(*view, "miTSpelling"));
        EXPECT_EQ(answers.words, QStringList { QStringLiteral("Teh") });
    }
    ASSERT_EQ(told().messages().size(), 1);
    EXPECT_EQ(told().messages().first().text, QStringLiteral("Spelling check completed."));
    EXPECT_EQ(told().messages().first().title, QStringLiteral("Spelling"));
    EXPECT_EQ(stored(key1, fields.at(1)), QStringLiteral("Teh essay"));

    // The whole grid from one cell: the essay column top to bottom, then the fill-in; the choice,
    // key, Extra (no question) and time columns passed over.
    {
        // The word recieved turns up twice, in the essay of record 3 and in the name of record 2.
        // As the essay column is checked first, Jonh comes between the two.
        SpellingAnswers answers({ { QStringLiteral("Teh"), QStringLiteral("The") },
            { QStringLiteral("recieved"), QStringLiteral("received") },
            { QStringLiteral("Jonh"), QStringLiteral("John") } });
        EXPECT_TRUE(click(*view, "miTSpelling"));
        EXPECT_EQ(answers.words,
            (QStringList { QStringLiteral("Teh"), QStringLiteral("recieved"), QStringLiteral("Jonh"),
                QStringLiteral("recieved") }));
    }
    EXPECT_EQ(stored(key1, fields.at(1)), QStringLiteral("The essay"));
    // Compared in full: just the last word may differ from the long text stored before the check.
    EXPECT_EQ(stored(key3, fields.at(1)), QStringLiteral("word ").repeated(198) + QStringLiteral("received"));
    EXPECT_EQ(stored(key2, fields.at(2)), QStringLiteral("John received"));
    // The grid must show the corrected text without being read again from the store.
    EXPECT_EQ(g.TextMatrix(2, g.colIndex(fields.at(2))), QStringLiteral("John received"));
    EXPECT_EQ(stored(key1, QStringLiteral("Extra")), QStringLiteral("Teh"));

    // The thesaurus: a typed-answer column is replaced whole; the choice, key and time columns
    // and a Cancel change nothing.
    QStringList asked;
    QString answer = QStringLiteral("A fine essay");
    // Notes the word it was asked for and returns `answer`, held by reference, so that a later
    // change of that variable changes what the next call gives.
    thesaurus = [&](QWidget*, const QString& word) {
        asked.append(word);
        return answer;
    };
    const int essay = g.colIndex(fields.at(1));
    // The essay is the one column here whose answers are typed; for the others the thesaurus must
    // not even be opened.
    const struct {
        int col;
        bool asks;
    } cols[] = { { essay, true }, { g.colIndex(fields.at(0)), false }, { 1, false },
        { g.colIndex(QStringLiteral("Time_Submitted")), false } };
    for (const auto& c : cols) {
        SCOPED_TRACE(c.col);
        asked.clear();
        g.select(4, c.col, 4, c.col);
        EXPECT_TRUE(click(*view, "miTThesaurus"));
        EXPECT_EQ(asked.size(), c.asks ? 1 : 0);
    }
    EXPECT_EQ(stored(g.TextMatrix(4, 1), fields.at(1)), QStringLiteral("A fine essay"));
    // The next call gets an empty word, the result of a cancelled dialog, and the answer of record
    // 5 must stay as it was.
    answer.clear();
    g.select(5, essay, 5, essay);
    const QString before = stored(g.TextMatrix(5, 1), fields.at(1));
    EXPECT_TRUE(click(*view, "miTThesaurus"));
    EXPECT_EQ(stored(g.TextMatrix(5, 1), fields.at(1)), before);
}
