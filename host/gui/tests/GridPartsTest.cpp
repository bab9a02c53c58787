// The grid's parts made on their own, over a model and a plain view, without the grid control:
// the current cell kept inside the grid, the cell settings and the block text form, the order
// of sorted rows, the outline levels, the look, the frozen columns and the in-place editing.
#include "host/AppError.h"
#include "host/gui/Grid.h"
#include "host/gui/GridAppearance.h"
#include "host/gui/GridCells.h"
#include "host/gui/GridCursor.h"
#include "host/gui/GridEditing.h"
#include "host/gui/GridFrozenColumns.h"
#include "host/gui/GridModel.h"
#include "host/gui/GridOutline.h"
#include "host/gui/GridSort.h"
#include "testsupport/TestHelpers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOption>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>

namespace {

using TestEnv::errorOf;

// A model of the size with one fixed row and column and "r,c" in every cell.
void fillModel(GridModel& model, int rows, int cols)
{
    // The size comes first, as the fixed counts and the texts refer to rows and columns that must
    // exist. With one fixed row and column, model index (r, c) is grid cell (r + 1, c + 1).
    model.resizeGrid(rows, cols);
    model.setFixed(1, 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            model.store().setText(r, c, QString::number(r) + u',' + QString::number(c));
    }
}

} // namespace

TEST(GridCursor, StaysInsideTheGridAsItsSizeChanges)
{
    // The columns are the cursor before, the size and fixed counts given to clampTo, the cursor
    // after, and clampTo's return value.
    struct Case {
        const char* what;
        int row, col, rowSel, colSel; // before
        int rows, cols, fixedRows, fixedCols;
        int wantRow, wantCol, wantRowSel, wantColSel;
        bool moved;
    };
    // In the second case rows 7 and 9 both become 4, the last of five rows, while colSel 0 stays
    // although column 0 is fixed. In the last case the missing corner is filled in from (3, 2),
    // yet the result is false, as the current cell did not move.
    const Case cases[] = {
        { "no cell yet goes to the first data cell", -1, -1, -1, -1, 5, 4, 1, 1, 1, 1, 1, 1, true },
        { "cells past the end go to the last ones", 7, 3, 9, 0, 5, 4, 1, 1, 4, 3, 4, 0, true },
        { "a cell inside stays", 2, 2, 3, 3, 5, 4, 1, 1, 2, 2, 3, 3, false },
        { "no rows leave no current row", 2, 2, 3, 3, 0, 4, 0, 1, -1, 2, -1, 3, true },
        { "fixed rows only put the cell on the first row", -1, 1, -1, 1, 1, 4, 1, 1, 0, 1, 0, 1, true },
        { "the other corner follows the current cell", 3, 2, -1, -1, 5, 4, 1, 1, 3, 2, 3, 2, false },
    };
    for (const Case& c : cases) {
        GridCursor cursor;
        cursor.set(c.row, c.col, c.rowSel, c.colSel);
        EXPECT_EQ(cursor.clampTo(c.rows, c.cols, c.fixedRows, c.fixedCols), c.moved) << c.what;
        EXPECT_EQ(cursor.row(), c.wantRow) << c.what;
        EXPECT_EQ(cursor.col(), c.wantCol) << c.what;
        EXPECT_EQ(cursor.rowSel(), c.wantRowSel) << c.what;
        EXPECT_EQ(cursor.colSel(), c.wantColSel) << c.what;
    }
}

TEST(GridCursor, TheBlockIsOrderedAndEmptyWithoutACurrentCell)
{
    GridCursor cursor;
    EXPECT_TRUE(cursor.block().isEmpty());
    // The current cell (3, 1) lies below the other corner (1, 2); the block still reads top, left,
    // bottom, right.
    cursor.set(3, 1, 1, 2);
    EXPECT_EQ(cursor.block(), (GridRect { 1, 1, 3, 2 }));
}

TEST(GridCells, BlockTextsSpreadAndReadBackAndChangesAreAnnounced)
{
    GridModel model;
    fillModel(model, 4, 4);
    GridCells cells(model);
    // The spy is made after the fill, so it counts the notices of the block write alone.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The block is rows 1 to 2 and columns 1 to 3. Row 1 gets two texts, so cell (1, 3) keeps
    // "1,3"; the fourth text of row 2 and the whole third line have no cell and are dropped.
    cells.write(Grid::CellText, { 1, 1, 2, 3 }, QStringLiteral("a\tb\r\nc\td\te\tdropped\nno row"));
    // Sends what the write gathered; the five changed cells arrive as one dataChanged.
    model.flushChanges();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cells.blockText({ 1, 1, 2, 3 }, false), QStringLiteral("a\tb\t1,3\rc\td\te"));
    EXPECT_EQ(model.store().text(3, 1), QStringLiteral("3,1")) << "rows outside the block are left alone";
    // CR LF, CR and LF each end a row, and the break at the very end adds no empty fourth row.
    EXPECT_EQ(GridCells::blockRows(QStringLiteral("x\r\ny\rz\n")), (QStringList { "x", "y", "z" }));

    // Stands in for the grid's own font: a property that a cell does not set is read from here.
    // Cell (2, 2) gets only bold, so its size still reads 10.
    const QFont base(QStringLiteral("Sans"), 10);
    cells.write(Grid::CellFontBold, { 2, 2, 2, 2 }, true);
    EXPECT_TRUE(cells.read(Grid::CellFontBold, 2, 2, { 2, 2, 2, 2 }, base).toBool());
    EXPECT_FALSE(cells.read(Grid::CellFontBold, 2, 1, { 2, 1, 2, 1 }, base).toBool());
    EXPECT_EQ(cells.read(Grid::CellFontSize, 2, 2, { 2, 2, 2, 2 }, base).toDouble(), 10.0);

    // The numbers separate the causes: 383 for a setting that can only be read, 380 for an unknown
    // setting, whether written or read.
    EXPECT_EQ(errorOf([&] { cells.write(Grid::CellTextDisplay, { 1, 1, 1, 1 }, QStringLiteral("x")); }), 383);
    EXPECT_EQ(errorOf([&] { cells.write(99, { 1, 1, 1, 1 }, 1); }), 380);
    EXPECT_EQ(errorOf([&] { (void)cells.read(99, 1, 1, { 1, 1, 1, 1 }, base); }), 380);
}

TEST(GridCells, FramesAreCappedAndRemovedByWidthZero)
{
    GridModel model;
    fillModel(model, 4, 4);
    GridCells cells(model);
    // The width of 500 is capped at 100 for each cell of the block (2, 2) to (3, 3).
    cells.setBorder(3, 3, 2, 2, 0x00FF00, 500); // corners in any order
    EXPECT_EQ(cells.borderWidth(2, 2), 100);
    EXPECT_EQ(cells.borderColor(3, 3), 0x00FF00);
    EXPECT_EQ(cells.borderWidth(1, 1), 0);
    // Takes the frame from one cell of the block. Its colour then reads 0 again, and cell (3, 3)
    // keeps its frame.
    cells.setBorder(2, 2, 2, 2, 0x00FF00, 0);
    EXPECT_EQ(cells.borderWidth(2, 2), 0);
    EXPECT_EQ(cells.borderColor(2, 2), 0);
    EXPECT_EQ(cells.borderWidth(3, 3), 100);
    // Rows and columns run from 0 to 3 here, so row 4, and column 4 below, give error 381.
    EXPECT_EQ(errorOf([&] { cells.setBorder(1, 1, 4, 1, 0, 1); }), 381);
    EXPECT_EQ(errorOf([&] { (void)cells.borderWidth(0, 4); }), 381);
}

TEST(GridSort, DataRowsOrderNumbersBeforeTextsAndKeepTiesInOrder)
{
    struct Case {
        const char* what;
        QStringList column; // row 0 is the fixed row
        bool ascending;
        // Lists old row numbers in their new order: { 0, 4, 2, 3, 1 } means that old row 4 comes
        // directly below the fixed row.
        std::vector<int> want;
    };
    // In the first case 9 (row 4) comes before 10 (row 2), which a comparison as text would turn
    // round; then A (row 3) and b (row 1) follow, with case ignored.
    const Case cases[] = {
        { "numbers by value, then texts without case", { "head", "b", "10", "A", "9" }, true, { 0, 4, 2, 3, 1 } },
        { "descending turns it round", { "head", "b", "10", "A", "9" }, false, { 0, 1, 3, 2, 4 } },
        { "empty texts go last", { "head", "", "x", "" }, true, { 0, 2, 1, 3 } },
        { "and first when descending", { "head", "", "x", "" }, false, { 0, 1, 3, 2 } },
        { "equal texts keep their order", { "head", "same", "SAME", "Same" }, true, { 0, 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        GridStore store;
        store.resize(int(c.column.size()), 2);
        // The sort takes the fixed count from the store, which is why row 0 stays first in
        // descending order too.
        store.setFixedRows(1);
        for (int r = 0; r < c.column.size(); ++r)
            store.setText(r, 1, c.column.at(r));
        EXPECT_EQ(gridSortedRows(store, 1, 1, c.ascending), c.want) << c.what;
    }
}

TEST(GridSort, LaterColumnsBreakTiesOfTheFirst)
{
    GridStore store;
    store.resize(4, 3);
    store.setFixedRows(1);
    const char* texts[4][2] = { { "k", "v" }, { "a", "2" }, { "b", "1" }, { "a", "1" } };
    for (int r = 0; r < 4; ++r) {
        store.setText(r, 1, QString::fromLatin1(texts[r][0]));
        store.setText(r, 2, QString::fromLatin1(texts[r][1]));
    }
    // Column 1 puts rows 1 and 3 (both "a") before row 2 ("b"); column 2 then puts row 3 ("1")
    // before row 1 ("2").
    EXPECT_EQ(gridSortedRows(store, 1, 2, true), (std::vector<int> { 0, 3, 1, 2 }));
}

TEST(GridOutline, LevelsAreKeptInRangeAndRowsChecked)
{
    GridStore store;
    store.resize(3, 2);
    GridOutline outline(store);
    // Levels are clipped and not refused: 40000 becomes 32767 and, below, -3 becomes 0. A row
    // outside the grid is an error instead.
    outline.setRowOutlineLevel(1, 40000);
    EXPECT_EQ(outline.rowOutlineLevel(1), 32767);
    outline.setRowOutlineLevel(2, -3);
    EXPECT_EQ(outline.rowOutlineLevel(2), 0);
    outline.setIsSubtotal(1, true);
    EXPECT_TRUE(store.rowProps(1).subtotal) << "the node flag is kept with the row";
    EXPECT_FALSE(outline.isSubtotal(2));
    EXPECT_EQ(errorOf([&] { outline.setIsSubtotal(3, true); }), 381);
    EXPECT_EQ(errorOf([&] { (void)outline.rowOutlineLevel(-1); }), 381);
}

TEST(GridAppearance, ColoursReachTheStyleAndTheModelWithoutTouchingEditing)
{
    GridModel model;
    fillModel(model, 3, 3);
    GridModel::Look editable = model.look();
    // Switched on before the look exists, so the check below shows that setting a colour keeps the
    // other fields of the model's look.
    editable.editable = true;
    model.setLook(editable);
    // Held by pointer so that the view can be destroyed inside the block, while the look still
    // exists.
    auto view = std::make_unique<QTableView>();
    view->setModel(&model);
    {
        GridAppearance look(view.get(), &model);
        look.setGridColor(0x000000FF); // red, as 0x00BBGGRR
        // The style hint returns the colour as a packed RGB number; it is read back here because a
        // table view asks its style for the grid line colour.
        EXPECT_EQ(QColor::fromRgba(QRgb(view->style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, view.get()))),
            QColor(255, 0, 0));
        look.setBackColorFixed(0x00123456);
        EXPECT_EQ(model.look().backColorFixed, 0x00123456);
        EXPECT_TRUE(model.look().editable) << "the look leaves editing alone";
        look.setFontName(QStringLiteral("Serif"));
        EXPECT_EQ(model.look().font.family(), look.fontName());
        look.setGridLines(false);
        EXPECT_FALSE(view->showGrid());
        view.reset(); // the views go before the style they paint with
    }
}

TEST(GridFrozenColumns, FreezesUpToAColumnFollowsRowsAndUnfreezesWhenItsColumnGoes)
{
    GridModel model;
    fillModel(model, 6, 8);
    auto view = std::make_unique<QTableView>();
    view->setModel(&model);
    view->resize(400, 300);
    {
        // The inner block ends the frozen columns before the view and the model they were made
        // over.
        GridFrozenColumns frozen(view.get(), &model, view->style());
        EXPECT_EQ(frozen.frozenView(), nullptr);
        // Eight columns are numbered 0 to 7, so 8 is refused.
        EXPECT_EQ(errorOf([&] { frozen.setFrozenCols(8); }), 381);

        frozen.setFrozenCols(3); // grid columns 1 to 3: sections 0 to 2
        ASSERT_NE(frozen.frozenView(), nullptr);
        for (int section = 0; section < 7; ++section)
            EXPECT_EQ(frozen.frozenView()->isColumnHidden(section), section > 2) << section;

        view->verticalHeader()->setSectionHidden(1, true);
        // Hiding a row in the main view alone is not enough in this setup; followRow copies that
        // row's state to the frozen view. Section 1 is grid row 2.
        frozen.followRow(1);
        EXPECT_TRUE(frozen.frozenView()->isRowHidden(1));

        frozen.setFrozenCols(0); // 0 freezes none
        EXPECT_EQ(frozen.frozenView(), nullptr);
        frozen.setFrozenCols(5);
        model.resizeGrid(6, 4);
        // The grid now ends at column 3, so the freeze up to column 5 cannot stand; refit drops it
        // entirely and does not shorten it.
        frozen.refit();
        EXPECT_EQ(frozen.frozenCols(), 0) << "its last column went";
        EXPECT_EQ(frozen.frozenView(), nullptr);
    }
}

TEST(GridEditing, OpensTheEditorOnlyOnADataCellOfAnEditableGrid)
{
    GridModel model;
    fillModel(model, 4, 4);
    auto view = std::make_unique<QTableView>();
    view->setModel(&model);
    GridCursor cursor;
    // The test moves the cursor object directly, and editCell then works on the cell it finds
    // there.
    GridEditing editing(view.get(), &model, cursor);
    view->show();
    const auto editorOpen = [&] { return view->viewport()->findChild<QLineEdit*>() != nullptr; };

    cursor.set(2, 2, 2, 2);
    editing.editCell();
    EXPECT_FALSE(editorOpen()) << "not editable";
    EXPECT_FALSE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);

    editing.setEditable(true);
    EXPECT_TRUE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    // Row 0 belongs to the header and has no cell in the view, so no editor opens even though the
    // grid is now editable.
    cursor.set(0, 2, 0, 2);
    editing.editCell();
    EXPECT_FALSE(editorOpen()) << "a fixed row";
    cursor.set(2, 2, 2, 2);
    editing.editCell();
    EXPECT_TRUE(editorOpen());

    editing.setEditMaxLength(-4);
    EXPECT_EQ(model.editMaxLength(), 0) << "a negative length sets no limit";
    // Column 3 is the last of four; column 4 gives error 381.
    editing.setColEditOnEntry(3, true);
    EXPECT_TRUE(editing.colEditOnEntry(3));
    EXPECT_EQ(errorOf([&] { editing.setColEditOnEntry(4, true); }), 381);
}
