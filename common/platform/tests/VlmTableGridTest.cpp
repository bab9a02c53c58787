// The string table to and from a grid: column ranges, the table's columns matching the grid's,
// and a grid emptied and sized to the table.
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "platform/VlmTable_Grid.h"
#include "testsupport/FileTestSupport.h"
#include "textlib/VlmTable.h"

#include <gtest/gtest.h>

namespace {

// Each cell holds its own position, such as "1,2" for row 1, column 2, so a copy that lands in the
// wrong place shows in its text.
void fillGrid(Grid& g, int rows, int cols)
{
    g.setRows(rows);
    g.setCols(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            g.setTextMatrix(r, c, QString::number(r) + u',' + QString::number(c));
    }
}

} // namespace

TEST(VlmTableGrid, LoadCopiesTheChosenColumnsIntoTheSameColumns)
{
    Grid g;
    fillGrid(g, 3, 4);
    struct Case {
        int16_t first;
        int16_t last;
        int columns;
        const char* cell02;
        const char* cell23;
    };
    // A range of 0 to 0 takes all 4 columns, since a last column of 0 stands for the grid's last.
    // With 2 to 2 the table has 3 columns, because a column keeps its index, and cell (2, 3) reads
    // as empty.
    const Case cases[] = {
        { 0, 0, 4, "0,2", "2,3" },
        { 2, 2, 3, "0,2", "" },
        { 1, 3, 4, "0,2", "2,3" },
    };
    for (const Case& c : cases) {
        VlmTable t;
        // This makes the table larger than the grid, so a load that kept old rows would not end
        // with 3.
        t.SetCell(10, 10, QStringLiteral("left over"));
        VlmTable_LoadFlexGrid(t, g.store(), c.first, c.last);
        EXPECT_EQ(t.Rows(), 3) << "the table is emptied first";
        EXPECT_EQ(t.Columns(), c.columns);
        EXPECT_EQ(t.Cell(0, 2), QString::fromUtf8(c.cell02));
        EXPECT_EQ(t.Cell(2, 3), QString::fromUtf8(c.cell23));
        EXPECT_EQ(t.Cell(1, 0), c.first == 0 ? QStringLiteral("1,0") : QString());
    }
}

TEST(VlmTableGrid, LoadOfColumnsOutsideTheGridIsReportedAndKeepsWhatWasCopied)
{
    Grid g;
    fillGrid(g, 2, 3);
    struct Case {
        int16_t first;
        int16_t last;
        const char* kept; // cell (0, first) after the failure, "" when nothing was copied
    };
    const Case cases[] = {
        { 1, 5, "0,1" }, // the first row's columns 1 and 2 are copied, column 3 fails
        { -1, 2, "" }, { 4, 0, "" }, // 0 is the last column, so nothing lies between
    };
    const QString report = QStringLiteral("'VlmTable.LoadFlexGrid', 381");
    for (const Case& c : cases) {
        ScriptedPrompter prompts;
        // The diagnostics add up over the cases, so only the difference to this count belongs to
        // the present one.
        const qsizetype before = FileTest::diagnostics().count(report);
        VlmTable t;
        VlmTable_LoadFlexGrid(t, g.store(), c.first, c.last);
        if (c.first >= 0 && c.first < 3) {
            EXPECT_EQ(t.Cell(0, c.first), QString::fromUtf8(c.kept)) << c.first << ".." << c.last;
        }
        // The range 4 to 0 gives false here: it is empty, which is not an error, although 4 lies
        // outside the 3 columns.
        const bool fails = c.first < 0 || c.last >= 3;
        EXPECT_EQ(FileTest::diagnostics().count(report) - before, fails ? 1 : 0) << c.first << ".." << c.last;
        EXPECT_EQ(t.Cell(1, 1), QString()) << "rows after the failure are not copied";
    }
}

TEST(VlmTableGrid, FillSizesTheGridToTheTable)
{
    VlmTable t;
    t.AddItem(QStringLiteral("h1\th2\th3"));
    // One text fewer than the row above, so the third cell of this row has to come out empty.
    t.AddItem(QStringLiteral("a\tb"));
    Grid g;
    fillGrid(g, 6, 6);
    // The bold font shows that the fill resets cell formats as well as texts.
    g.setCell(Grid::CellFontBold, 1, 1, true);
    VlmTable_FillFlexGrid(t, g);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 3);
    // Tabs part the columns and a carriage return parts the rows; the tab at the end belongs to
    // the missing third text.
    EXPECT_EQ(g.Cell(Grid::CellText, 0, 0, 1, 2).toString(), QStringLiteral("h1\th2\th3\ra\tb\t"));
    EXPECT_FALSE(g.Cell(Grid::CellFontBold, 1, 1).toBool());

    VlmTable empty;
    VlmTable_FillFlexGrid(empty, g);
    EXPECT_EQ(g.Rows(), 0);
    EXPECT_EQ(g.Cols(), 0);
}
