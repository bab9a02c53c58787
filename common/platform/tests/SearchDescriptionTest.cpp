// The cell-by-cell search over a grid (rows 1 and over, columns 2 and over): where each walk
// stops, the start cell tested last, starts the response-data window can hand over from outside
// the searched area, and the text comparison.
#include "platform/SearchDescription.h"

#include "host/gui/Grid.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchDescription, IsMatchComparesWithOrWithoutCase)
{
    const struct {
        const char* find;
        const char* source;
        bool matchCase;
        bool match;
    } cases[] = {
        { "Apple", "pineapple juice", false, true },
        { "Apple", "pineapple juice", true, false },
        { "apple", "pineapple juice", true, true },
        { "Apple", "", false, false },
        // An empty find text matches every cell that shows something.
        { "", "pineapple juice", false, true },
        { "", "", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.find) + " in " + c.source);
        SearchDescription s;
        s.FindString = QString::fromLatin1(c.find);
        s.MatchCase = c.matchCase;
        EXPECT_EQ(s.IsMatch(QString::fromLatin1(c.source)), c.match);
    }
}

TEST(SearchDescription, GridWalksEndWhereverTheyStart)
{
    struct Cell {
        int row, col;
    };
    const Cell none { -9, -9 };
    // A grid of 4 rows and 5 columns unless said otherwise: rows 1-3 and columns 2-4 searched.
    const struct {
        const char* what;
        int cols;
        QList<Cell> matches; // cells holding "Pineapple juice"; the others hold "pear"
        Cell start;
        bool up, wrap;
        Cell found; // none: "No matches found", the start cell kept
    } cases[] = {
        { "down to a later cell", 5, { { 2, 3 } }, { 1, 2 }, false, false, { 2, 3 } },
        { "down within a row", 5, { { 1, 4 } }, { 1, 2 }, false, false, { 1, 4 } },
        { "down from the last cell", 5, { { 1, 2 } }, { 3, 4 }, false, false, none },
        { "down from the last cell, wrapping", 5, { { 1, 2 } }, { 3, 4 }, false, true, { 1, 2 } },
        { "up to an earlier cell", 5, { { 2, 3 } }, { 3, 4 }, true, false, { 2, 3 } },
        { "up from row 1 column 2", 5, { { 3, 4 } }, { 1, 2 }, true, false, none },
        { "up from row 1 column 2, wrapping", 5, { { 3, 4 } }, { 1, 2 }, true, true, { 3, 4 } },
        { "the start cell only", 5, { { 2, 3 } }, { 2, 3 }, false, false, none },
        { "the start cell only, wrapping", 5, { { 2, 3 } }, { 2, 3 }, false, true, { 2, 3 } },
        { "the start cell only, up and wrapping", 5, { { 2, 3 } }, { 2, 3 }, true, true, { 2, 3 } },
        { "the nearer of two", 5, { { 1, 3 }, { 3, 2 } }, { 2, 4 }, false, true, { 3, 2 } },
        { "the nearer of two, up", 5, { { 1, 3 }, { 3, 2 } }, { 2, 4 }, true, true, { 1, 3 } },
        { "nothing anywhere, wrapping", 5, {}, { 2, 3 }, false, true, none },
        // Starts in column 1, as the data window hands over a current cell of -1.
        { "down from column 1", 5, { { 1, 2 } }, { 1, 1 }, false, false, { 1, 2 } },
        { "up from column 1", 5, { { 2, 4 } }, { 3, 1 }, true, false, { 2, 4 } },
        { "up from column 1, nothing, wrapping", 5, {}, { 3, 1 }, true, true, none },
        { "down from column 0, nothing, wrapping", 5, {}, { 1, 0 }, false, true, none },
        // Columns 0 and 1 are never searched, so a two-column grid has nothing to search.
        { "two columns", 2, { { 1, 1 }, { 2, 1 } }, { 1, 1 }, false, true, none },
        { "two columns, up", 2, { { 1, 1 }, { 2, 1 } }, { 2, 1 }, true, true, none },
        { "three columns", 3, { { 3, 2 } }, { 1, 2 }, false, false, { 3, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid;
        grid.setRows(4);
        grid.setCols(c.cols);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < c.cols; ++col)
                grid.setTextMatrix(r, col, QStringLiteral("pear"));
        for (const Cell& m : c.matches)
            grid.setTextMatrix(m.row, m.col, QStringLiteral("Pineapple juice"));
        SearchDescription s;
        s.FindString = QStringLiteral("apple");
        s.Direction = c.up ? SearchDescription::kUp : SearchDescription::kDown;
        s.WrapSearch = c.wrap;
        s.StatusMessage = QStringLiteral("left from before");
        int32_t row = c.start.row;
        int32_t col = c.start.col;
        s.FindInGrid(grid, row, col);
        if (c.found.row == none.row) {
            EXPECT_EQ(s.StatusMessage, "No matches found");
            EXPECT_EQ(row, c.start.row);
            EXPECT_EQ(col, c.start.col);
        } else {
            EXPECT_EQ(s.StatusMessage, "");
            EXPECT_EQ(row, c.found.row);
            EXPECT_EQ(col, c.found.col);
            EXPECT_EQ(grid.Row(), c.found.row);
            EXPECT_EQ(grid.Col(), c.found.col);
        }
    }
}

TEST(SearchDescription, NextCellStopsAtTheEndsUnlessWrapping)
{
    Grid grid;
    grid.setRows(3);
    grid.setCols(4);
    SearchDescription s;
    int32_t row = 2;
    int32_t col = 3;
    EXPECT_FALSE(s.NextCell(grid, row, col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);
    s.WrapSearch = true;
    EXPECT_TRUE(s.NextCell(grid, row, col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
    s.Direction = SearchDescription::kUp;
    EXPECT_TRUE(s.NextCell(grid, row, col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);
}

} // namespace
