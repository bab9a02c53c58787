// The response grid's operations over the grid's data, as the stores and the exports use them.
#include "StoreTestSupport.h"

#include "datastores/ResponseGrid.h"

namespace {

TEST(ResponseGrid, RowsFromTabbedLinesWithKeysDataAndExactSearch)
{
    GridStore store;
    ResponseGrid grid(store);
    grid.setCols(4);
    grid.setRows(1);
    EXPECT_EQ(store.fixedRows(), 1);
    EXPECT_EQ(store.fixedCols(), 1);
    grid.setColKey(2, QStringLiteral("Q1"));
    grid.setColKey(3, QStringLiteral("Q2"));
    grid.AddItem(QStringLiteral("\t1\ta\tb"));
    grid.AddItem(QStringLiteral("\t10\tc")); // a short line leaves the last cell empty
    grid.AddItem(QStringLiteral("\t21\td\te\tbeyond the last column"));
    EXPECT_EQ(StoreTest::gridTexts(store),
        (QList<QStringList> {
            { "", "", "", "" }, { "", "1", "a", "b" }, { "", "10", "c", "" }, { "", "21", "d", "e" } }));
    EXPECT_EQ(grid.ColIndex(QStringLiteral("Q2")), 3);
    EXPECT_EQ(grid.ColIndex(QStringLiteral("q2")), -1); // keys are exact
    EXPECT_EQ(grid.ColIndex(QStringLiteral("Q9")), -1);

    // Column 1 holds "1" in row 1 only: "10" and "21" contain it but are other records.
    EXPECT_EQ(grid.FindRow(QStringLiteral("1"), 1, 1), 1);
    EXPECT_EQ(grid.FindRow(QStringLiteral("1"), 2, 1), -1);
    EXPECT_EQ(grid.FindRow(QStringLiteral("21"), 1, 1), 3);
    EXPECT_EQ(grid.FindRow(QStringLiteral("21"), 9, 1), -1);

    grid.setRowData(2, 10);
    grid.setRowData(3, 21);
    EXPECT_EQ(grid.RowData(2), std::optional<int64_t>(10));
    EXPECT_EQ(grid.RowData(1), std::nullopt);
    EXPECT_EQ(grid.FindRow(int64_t(21)), 3);
    EXPECT_EQ(grid.FindRow(int64_t(1)), -1);
    // Data moves with its row.
    store.removeRow(2);
    EXPECT_EQ(grid.FindRow(int64_t(21)), 2);

    grid.setRowHidden(1, true);
    grid.setColHidden(3, true);
    EXPECT_TRUE(grid.RowHidden(1));
    EXPECT_FALSE(grid.RowHidden(2));
    EXPECT_TRUE(grid.ColHidden(3));

    grid.setCellForeColor(2, 1, 2, 3, 0x0000FF);
    for (int c = 1; c <= 3; ++c) {
        const GridCellFormat* f = store.format(2, c);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isSet(GridCellFormat::ForeColor));
        EXPECT_EQ(f->foreColor, 0x0000FF);
    }
    EXPECT_EQ(store.format(1, 1), nullptr);

    grid.setRedraw(false);
    EXPECT_FALSE(grid.Redraw());
    grid.setRows(1); // drops every data row
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.FindRow(int64_t(21)), -1);
}

} // namespace
