// The fg_ grid procedures: clipboard copy, cut and paste of blocks, filters that add up, row
// search, block text in and out, column fractions and fitting, marks, and the exact lookup of a
// drop-down label's stored number.
#include "host/AppEnvironment.h"
#include "host/CoreCollection.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "platform/fg_Helpers.h"
#include "testsupport/FileTestSupport.h"
#include "textlib/StrList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A grid of rows x cols with "r,c" in every cell and a header row and column.
std::unique_ptr<Grid> numberedGrid(int rows, int cols)
{
    auto g = std::make_unique<Grid>();
    g->setRows(rows);
    g->setCols(cols);
    // Each text names its own place, header cells included, so a cell that was moved or
    // overwritten by mistake shows up in a comparison.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            g->setTextMatrix(r, c, QString::number(r) + u',' + QString::number(c));
    }
    return g;
}

QString clipboardText()
{
    // The clipboard belongs to the whole application, so a test has to fill it itself before it
    // reads or pastes.
    return QGuiApplication::clipboard()->text();
}

void setClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

TEST(GridHelpers, CopyPutsTheShownTextsOfTheBlockOnTheClipboard)
{
    struct Case {
        const char* what;
        int hiddenCol; // -1 none
        int hiddenRow;
        const char* expected;
    };
    // A hidden cell loses its text but not always its separator. With column 2 hidden the tab
    // after "a" stays, and with row 2 hidden the line break after "b" stays. With the first column
    // or row hidden, the text starts at the first shown cell with no separator before it.
    const Case cases[] = {
        { "plain block", -1, -1, "a\tb\r\nc\td" },
        { "second column hidden", 2, -1, "a\t\r\nc\t" },
        { "first column hidden", 1, -1, "b\r\nd" },
        { "last row hidden", -1, 2, "a\tb\r\n" },
        { "first row hidden", -1, 1, "c\td" },
    };
    for (const Case& c : cases) {
        Grid g;
        g.setRows(3);
        g.setCols(3);
        g.setRowTexts(1, { QString(), QStringLiteral("a"), QStringLiteral("b") });
        g.setRowTexts(2, { QString(), QStringLiteral("c"), QStringLiteral("d") });
        if (c.hiddenCol >= 0)
            g.setColHidden(c.hiddenCol, true);
        if (c.hiddenRow >= 0)
            g.setRowHidden(c.hiddenRow, true);
        // The block covers rows 1 to 2 and columns 1 to 2, so the hidden row or column lies inside
        // the selection and the copy itself has to leave it out.
        g.select(1, 1, 2, 2);
        fg_EditCopy(g);
        EXPECT_EQ(clipboardText(), QString::fromUtf8(c.expected)) << c.what;
    }

    // A drop-down column copies the labels it shows.
    Grid g;
    g.setRows(2);
    g.setCols(3);
    g.setColComboList(2, QStringLiteral("#1;Yes|#2;No|"));
    // The cell stores 2, and the list's item "#2;No" turns that into the label No.
    g.setRowTexts(1, { QString(), QStringLiteral("x"), QStringLiteral("2") });
    g.select(1, 1, 1, 2);
    fg_EditCopy(g);
    EXPECT_EQ(clipboardText(), QStringLiteral("x\tNo"));
}

TEST(GridHelpers, PasteSelectsAsManyRowsAndColumnsAsTheTextHolds)
{
    struct Case {
        const char* what;
        const char* text;
        int rows; // grid rows
        // The four numbers are first row, first column, last row and last column.
        GridRect selected;
    };
    // Two lines of three cells pasted at row 5, column 2 cover rows 5 to 6 and columns 2 to 4. The
    // final line break adds row 7, but a grid of 7 rows ends at row 6, so there the selection
    // stops at 6.
    const Case cases[] = {
        { "two lines of three cells", "p\tq\tr\r\ns\tt\tu", 10, { 5, 2, 6, 4 } },
        { "a final line break selects one row more", "p\tq\tr\r\ns\tt\tu\r\n", 10, { 5, 2, 7, 4 } },
        { "lines ending in LF", "p\tq\tr\ns\tt\tu", 10, { 5, 2, 6, 4 } },
        { "the extra row only where the grid has it", "p\tq\tr\r\ns\tt\tu\r\n", 7, { 5, 2, 6, 4 } },
    };
    for (const Case& c : cases) {
        auto g = numberedGrid(c.rows, 6);
        g->select(5, 2, 5, 2);
        setClipboard(QString::fromUtf8(c.text));
        fg_EditPaste(*g);
        EXPECT_EQ(g->selection(), c.selected) << c.what;
        // Columns 1 and 5 are read along with the pasted block to show that its neighbours are
        // untouched. The grid joins cells with tabs and rows with a lone CR.
        EXPECT_EQ(
            g->Cell(Grid::CellText, 5, 1, 6, 5).toString(), QStringLiteral("5,1\tp\tq\tr\t5,5\r6,1\ts\tt\tu\t6,5"))
            << c.what;
        // Row 7 exists only in the larger grid. Even when the final line break makes it part of
        // the selection, nothing is written to it.
        if (c.rows > 7) {
            EXPECT_EQ(g->TextMatrix(7, 2), QStringLiteral("7,2"))
                << c.what << ": the row after the break keeps its text";
        }
    }
}

TEST(GridHelpers, PasteBeyondTheGridIsReportedAndChangesNothing)
{
    auto g = numberedGrid(6, 4);
    g->select(5, 1, 5, 1);
    // Three lines from row 5 would need rows 5 to 7, but the last row is 5. Not even the first
    // line, which would fit, is written.
    setClipboard(QStringLiteral("a\r\nb\r\nc"));
    fg_EditPaste(*g);
    EXPECT_EQ(g->TextMatrix(5, 1), QStringLiteral("5,1"));
    EXPECT_TRUE(FileTest::diagnostics().contains(FileTest::report(QStringLiteral("fg_EditPaste"), 381)));
}

TEST(GridHelpers, CutPutsTheBlockOnTheClipboardAndEmptiesIt)
{
    auto g = numberedGrid(4, 4);
    // The bold cell is there to show that a cut clears formatting as well as text.
    g->setCell(Grid::CellFontBold, 1, 1, true);
    g->select(1, 1, 2, 2);
    fg_EditCut(*g);
    EXPECT_EQ(clipboardText(), QStringLiteral("1,1\t1,2\r\n2,1\t2,2"));
    // Column 3 lies outside the block and is read with it to show that it keeps its texts.
    EXPECT_EQ(g->Cell(Grid::CellText, 1, 1, 2, 3).toString(), QStringLiteral("\t\t1,3\r\t\t2,3"));
    EXPECT_FALSE(g->Cell(Grid::CellFontBold, 1, 1).toBool());
}

TEST(GridHelpers, FiltersAddUpUntilEveryRowIsShownAgain)
{
    Grid g;
    g.setRows(7);
    g.setCols(3);
    const QStringList answers = { QStringLiteral("Answer"), QStringLiteral("Yes"), QStringLiteral("No"),
        QStringLiteral("Yes"), QStringLiteral("yes"), QStringLiteral("Yes"), QStringLiteral("Yes ") };
    const QStringList regions = { QStringLiteral("Region"), QStringLiteral("North"), QStringLiteral("North"),
        QStringLiteral("South"), QStringLiteral("North"), QStringLiteral("North"), QStringLiteral("North") };
    // Column 0 holds the row number as text, which gives each row a value of its own to filter on.
    for (int r = 0; r < 7; ++r)
        g.setRowTexts(r, { QString::number(r), answers[r], regions[r] });
    auto shown = [&] {
        QList<int> rows;
        for (int r = 1; r < g.Rows(); ++r) {
            if (!g.rowHidden(r))
                rows.append(r);
        }
        return rows;
    };

    // The filter takes its value from the selected cell, so the selection has to be set before
    // each call. Mode 1 keeps the rows whose cell in that column equals it.
    g.select(1, 1, 1, 1); // "Yes"
    fg_FilterGrid(g, 1);
    EXPECT_EQ(shown(), (QList<int> { 1, 3, 5 })) << "exactly \"Yes\": not \"yes\" nor \"Yes \"";
    // Drawing has to be on when the filter returns, or the grid would no longer show changes.
    EXPECT_TRUE(g.Redraw());

    // Row 3 drops out because it holds South. Rows 2, 4 and 6 hold North but stay hidden from the
    // first filter, so a filter only ever takes rows away.
    g.select(1, 2, 1, 2); // "North"
    fg_FilterGrid(g, 1);
    EXPECT_EQ(shown(), (QList<int> { 1, 5 }));

    // Mode 2 works the other way round and hides the rows that equal the selected cell: of rows 1
    // and 5, row 5 goes.
    g.select(5, 0, 5, 0); // "5" in column 0
    fg_FilterGrid(g, 2);
    EXPECT_EQ(shown(), (QList<int> { 1 }));

    fg_ShowAllRows(g);
    EXPECT_EQ(shown(), (QList<int> { 1, 2, 3, 4, 5, 6 }));
    EXPECT_FALSE(g.rowHidden(0));
}

TEST(GridHelpers, NumericValueFindsTheExactLabel)
{
    struct Case {
        const char* list;
        const char* shown;
        // Zero is the answer for a label that is not found and also for one stored as 0, such as
        // "[Not Answered]" below, so a caller cannot tell the two apart from the result.
        int16_t value;
    };
    // The whole label has to match: with "#1;No|#2;Not sure", "No" gives 1 and "Not" gives 0. The
    // stored number is no label, so "1" finds nothing in "#1;One". Of two items labelled Yes the
    // first one counts, and numbers may be negative.
    const Case cases[] = {
        { "#1;Yes|#2;No", "No", 2 },
        { "#1;Yes|#2;No", "Yes", 1 },
        { "#1;Yes|#2;No", "Maybe", 0 },
        { "#1;Yes|#2;No", "e", 0 },
        { "#1;No|#2;Not sure", "No", 1 },
        { "#1;No|#2;Not sure", "Not sure", 2 },
        { "#1;No|#2;Not sure", "Not", 0 },
        { "#1;One|#2;Two", "1", 0 },
        { "[Not Asked]|#0;[Not Answered]|#1;Yes|#1;Again|", "[Not Answered]", 0 },
        { "[Not Asked]|#0;[Not Answered]|#1;Yes|#5;Yes|", "Yes", 1 },
        { " |#0;0|#3;3|", "3", 3 },
        { "#-4;Minus|", "Minus", -4 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(fg_NumericValue(QString::fromUtf8(c.list), QString::fromUtf8(c.shown)), c.value)
            << c.list << " / " << c.shown;
}

TEST(GridHelpers, NumericValueReportsAnItemWithoutANumber)
{
    // The label is found, but its item has no number in front. The result is 0 as for an unknown
    // label, and only the report shows the difference.
    EXPECT_EQ(fg_NumericValue(QStringLiteral("[Not Asked]|#1;Yes|"), QStringLiteral("[Not Asked]")), 0);
    EXPECT_TRUE(FileTest::diagnostics().contains(FileTest::report(QStringLiteral("fg_NumericValue"), 13)));
    // 99999 does not fit the 16-bit result, whose largest value is 32767. It is reported under
    // another number than the missing one and gives 0, not a cut-off value.
    EXPECT_EQ(fg_NumericValue(QStringLiteral("#99999;Big|"), QStringLiteral("Big")), 0);
    EXPECT_TRUE(FileTest::diagnostics().contains(FileTest::report(QStringLiteral("fg_NumericValue"), 6)));
}

TEST(GridHelpers, FindRowFromTextSearchesDataRowsOnly)
{
    auto g = numberedGrid(5, 5);
    g->setTextMatrix(0, 3, QStringLiteral("needle"));
    g->setTextMatrix(2, 1, QStringLiteral("needle"));
    g->setTextMatrix(3, 4, QStringLiteral("a needle here"));
    g->setTextMatrix(4, 2, QStringLiteral("needle"));
    struct Case {
        const char* text;
        // A column of -1 searches each row's joined text, and a found row of -1 means there is
        // none.
        int col;
        int row;
    };
    // The first case passes over the header in row 0 and the match in column 1 of row 2, then
    // finds row 3, where the word is only part of the text. Naming column 1 does find row 2.
    const Case cases[] = {
        { "needle", -1, 3 }, // columns 0 and 1 and row 0 are never searched
        { "needle", 1, 2 },
        { "needle", 2, 4 },
        { "Needle", -1, -1 }, // case counts
        { "3,2\t3,3", -1, 3 }, // the cells are joined by tabs
        { "absent", 3, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(fg_FindRowFromText(*g, QString::fromUtf8(c.text), c.col), c.row) << c.text << " in " << c.col;
}

TEST(GridHelpers, SetContentsAddsRowsAndGetContentsReadsTheUsedBlockBack)
{
    Grid g;
    g.setRows(2);
    g.setCols(3);
    g.setTextMatrix(0, 1, QStringLiteral("caption"));
    // Three lines from row 1 need rows 1 to 3, so the grid grows from 2 rows to 4.
    fg_SetContents(g, QStringLiteral("a\tb\r\nc\td\r\ne\tf"), 1, 1);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.Cell(Grid::CellText, 1, 1, 3, 2).toString(), QStringLiteral("a\tb\rc\td\re\tf"));
    EXPECT_EQ(g.TextMatrix(0, 1), QString()) << "the whole grid is emptied first";
    // Reading back puts CR LF between rows, where the grid's own cell text above has CR alone.
    EXPECT_EQ(fg_GetContents(g, 1, 1), QStringLiteral("a\tb\r\nc\td\r\ne\tf"));

    // Lines ending in LF alone are lines too.
    fg_SetContents(g, QStringLiteral("x\ny\nz\nw"), 1, 1);
    EXPECT_EQ(g.Rows(), 5);
    // Column 2 is empty in all rows now, so the used block is one column wide and the lines carry
    // no tabs at their ends.
    EXPECT_EQ(fg_GetContents(g, 1, 1), QStringLiteral("x\r\ny\r\nz\r\nw"));

    // Texts beyond the last column are dropped; the used block ends at the last shown cell.
    fg_SetContents(g, QStringLiteral("1\t2\t3\t4"), 1, 1);
    EXPECT_EQ(fg_GetContents(g, 1, 1), QStringLiteral("1\t2"));
}

TEST(GridHelpers, GetContentsOfAnEmptyGridIsEmpty)
{
    auto g = numberedGrid(4, 4);
    // This empties the cells outside the header row and column, whose texts stay but lie outside
    // the block read from 1,1.
    g->Clear(Grid::ClearScrollable);
    EXPECT_EQ(fg_GetContents(*g, 1, 1), QString());
    g->setTextMatrix(3, 1, QStringLiteral("only"));
    EXPECT_EQ(fg_GetContents(*g, 1, 2), QString()) << "nothing shows at or right of the first column";
}

TEST(GridHelpers, ToLstAppendsRowTextsFromColumnOne)
{
    auto g = numberedGrid(3, 3);
    StrList list { QStringLiteral("kept") };
    // The flag says whether the header row is added. Without it, three grid rows give two entries.
    fg_ToLst(*g, list, true);
    EXPECT_EQ(list.items(),
        (QStringList { QStringLiteral("kept"), QStringLiteral("0,1\t0,2"), QStringLiteral("1,1\t1,2"),
            QStringLiteral("2,1\t2,2") }));
    StrList data;
    fg_ToLst(*g, data, false);
    EXPECT_EQ(data.count(), 2);
}

TEST(GridHelpers, ColumnFractionsRoundTripAndAWrongCountChangesNothing)
{
    auto g = numberedGrid(3, 4);
    g->resize(400, 200); // 6000 twips
    CoreCollection fractions;
    fractions.Add(0.25);
    fractions.Add(0.5);
    fractions.Add(1.0); // 1 or more leaves the column as it is
    // The width is noted before the call, since a fraction of 1.0 has to leave it unchanged.
    const int third = g->ColWidth(3);
    // Three fractions go to columns 1 to 3; column 0 takes none. Of 6000 twips, 0.25 makes 1500
    // and 0.5 makes 3000.
    fg_SetColPercents(*g, fractions);
    EXPECT_EQ(g->ColWidth(1), 1500);
    EXPECT_EQ(g->ColWidth(2), 3000);
    EXPECT_EQ(g->ColWidth(3), third);
    const auto back = fg_GetColPercents(*g);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->Count(), 3);
    EXPECT_DOUBLE_EQ(back->Item(1).toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(back->Item(2).toDouble(), 0.5);

    // A fourth fraction no longer fits the three sizable columns, so the call is refused as a
    // whole and reported.
    fractions.Add(0.1);
    fg_SetColPercents(*g, fractions);
    EXPECT_EQ(g->ColWidth(1), 1500);
    EXPECT_TRUE(FileTest::diagnostics().contains(QStringLiteral("Collection must equal number of sizable cols.")));
}

TEST(GridHelpers, AutoSizeAllColFillsTheGridWidthOnlyWhenNarrower)
{
    auto g = numberedGrid(3, 4);
    g->resize(600, 200);
    fg_AutoSizeAllCol(*g, true);
    // The sum takes in column 0. With a width of 9000 twips, which is 600 pixels at 15 twips each,
    // and 4 columns, the aim is 9000 - 45 = 8955.
    double sum = 0;
    for (int c = 0; c < g->Cols(); ++c)
        sum += g->ColWidth(c);
    // The columns take the width with 15 twips per column to spare (within rounding).
    EXPECT_NEAR(sum, g->Width() - 15 * (g->Cols() - 1), 4);

    // At 40 pixels the fitted columns are already wider than the control, so asking to fill the
    // width must give the same column width as fitting alone.
    g->resize(40, 200);
    fg_AutoSizeAllCol(*g, false);
    const int fitted = g->ColWidth(2);
    fg_AutoSizeAllCol(*g, true);
    EXPECT_EQ(g->ColWidth(2), fitted) << "a grid already wider than the control is only fitted";
}

TEST(GridHelpers, SelectionAndFormattingProcedures)
{
    auto g = numberedGrid(6, 5);
    fg_SelectAll(*g);
    EXPECT_EQ(g->selection(), (GridRect { 0, 0, 5, 4 }));

    // The block is given from its lower row upwards. The selected row is still the upper one, 2,
    // while the current cell is the starting one, 4,2.
    g->select(4, 2, 2, 3);
    EXPECT_EQ(fg_SelectedRow(*g), 2);
    fg_SetSelectedColor(*g, 0x0000FF);
    EXPECT_EQ(g->Cell(Grid::CellForeColor, 3, 3).toInt(), 0x0000FF);
    // Row 1 lies just above the coloured block of rows 2 to 4 and keeps the default colour.
    EXPECT_EQ(g->Cell(Grid::CellForeColor, 1, 3).toInt(), 0);
    EXPECT_EQ(g->selection(), (GridRect { 4, 2, 4, 2 })) << "the block becomes the current cell";

    g->select(1, 1, 2, 3);
    fg_SetSelectedColWidth(*g, 777);
    fg_SetSelectedRowHeight(*g, 444);
    EXPECT_EQ(g->ColWidth(3), 777);
    EXPECT_EQ(g->RowHeight(2), 444);
    EXPECT_NE(g->ColWidth(4), 777);

    fg_SetCellBold(*g, 1, 1);
    // A tab in the text stays inside the one cell and does not spill into the next. In the joined
    // row text below it looks like any separator, so that text cannot be split back into cells
    // reliably.
    fg_SetCellText(*g, 1, 2, QStringLiteral("tab\tinside"));
    EXPECT_TRUE(g->Cell(Grid::CellFontBold, 1, 1).toBool());
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("tab\tinside"));
    EXPECT_EQ(fg_GetRowText(*g, 1), QStringLiteral("1,1\ttab\tinside\t1,3\t1,4"));

    g->setColHidden(2, true);
    EXPECT_FALSE(fg_IsCellVisible(*g, 1, 2));
    fg_ShowAllCols(*g);
    EXPECT_TRUE(fg_IsCellVisible(*g, 1, 2));
    EXPECT_EQ(fg_LastRow(*g), 5);
    EXPECT_EQ(fg_LastCol(*g), 4);
}

TEST(GridHelpers, UnselectRowsLeavesNoRowMarked)
{
    auto g = numberedGrid(8, 3);
    // In this mode rows are marked one by one, so the marks need not form a single block.
    g->setSelectionMode(Grid::SelectionListBox);
    // The marks cover a lone row, two neighbours and the last row of the grid.
    for (int r : { 1, 3, 4, 7 })
        g->setRowSelected(r, true);
    fg_UnselectRows(*g);
    EXPECT_EQ(g->SelectedRows(), 0);
    for (int r = 0; r < 8; ++r)
        EXPECT_FALSE(g->isRowSelected(r));
}
