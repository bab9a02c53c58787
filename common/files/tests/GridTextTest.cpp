// A grid's data as plain text: the file of its data rows written and read back, and blocks of
// text put into the grid's data and taken out of it.
#include "files/fg_GridText.h"
#include "testsupport/FileTestSupport.h"

#include "host/GridStore.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace FileTest;

namespace {

class GridText : public InFolder {
protected:
    GridText()
        : InFolder("gridtext")
    {
    }
};

// Fills the cells row by row: with 3 columns, text 4 goes to row 4 / 3 = 1 and column 4 % 3 = 1. A
// shorter list leaves the remaining cells empty; a list must not hold more than rows * cols texts.
GridStore gridOf(int rows, int cols, const QStringList& texts)
{
    GridStore grid;
    grid.resize(rows, cols);
    for (int i = 0; i < texts.size(); ++i)
        grid.setText(i / cols, i % cols, texts.at(i));
    return grid;
}

// Walks the cells in the same order as gridOf, so the result can be compared with such a list.
QStringList textsOf(const GridStore& grid)
{
    QStringList out;
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            out.append(grid.text(r, c));
    return out;
}

TEST_F(GridText, FileSaveWritesTheDataRowsAndKeepsEveryCharacter)
{
    struct SaveCase {
        const char* name;
        QStringList texts; // 3 rows of 3 columns, row 0 and column 0 the headers
        QByteArray bytes;
    };
    const SaveCase cases[] = {
        { "Windows-1252", { "h", "H1", "H2", "r1", "caf\u00e9", "\u20ac 5", "r2", "", "x" },
            "caf\xe9\t\x80 5\r\n\tx\r\n" },
        { "beyond Windows-1252", { "h", "H1", "H2", "r1", "\u4e2d\u6587", "\u00e9", "r2", "a", "" },
            "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87\t\xC3\xA9\r\na\t\r\n" },
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GridStore grid = gridOf(3, 3, c.texts);
        const QString file = path(QStringLiteral("rows.txt"));
        TestEnv::writeBytes(file, "an older and longer content that is replaced whole\r\n");
        ASSERT_TRUE(fg_FileSave(grid, file));
        EXPECT_EQ(TestEnv::readBytes(file), c.bytes);

        // Read back into a grid of the same shape, the same data rows.
        GridStore again;
        again.resize(3, 3);
        QString text = fg_FileRead(file);
        // Takes off the CR LF that ends the last row, so that the text stops with that row's last
        // cell.
        text.chop(2);
        fg_SetContents(again, text, 1, 1);
        // Starts at 1 because the header row and column are not in the file.
        for (int r = 1; r < 3; ++r)
            for (int col = 1; col < 3; ++col)
                EXPECT_EQ(again.text(r, col), grid.text(r, col)) << r << "," << col;
    }

    EXPECT_FALSE(fg_FileSave(gridOf(2, 2, {}), dir + QLatin1String("/no/such/folder/rows.txt")));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("'fg_FileSave', ")));
    EXPECT_EQ(fg_FileRead(dir + QLatin1String("/missing.txt")), QString());
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("'fg_FileRead', 53,")));
}

TEST_F(GridText, SetContentsEmptiesTheGridAndSpreadsTheText)
{
    GridStore grid = gridOf(3, 3, { "a", "b", "c", "d", "e", "f", "g", "h", "i" });
    // A format is set here to show below that emptying the grid removes formats as well as texts.
    grid.editFormat(2, 2).bold = true;
    // Lines end in CR LF, CR or LF; the grid grows downwards, never sideways.
    fg_SetContents(grid, QStringLiteral("1\t2\t3 is beyond\r\n4\r5\n\t6"), 1, 1);
    // The first line fills row 1, and three line ends lead on to row 4, which makes 5 rows. The
    // third field of the first line has no column and is dropped, and the tab before the 6 leaves
    // column 1 empty.
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.cols(), 3);
    EXPECT_EQ(textsOf(grid), QStringList({ "", "", "", "", "1", "2", "", "4", "", "", "5", "", "", "", "6" }));
    EXPECT_EQ(grid.format(2, 2), nullptr);

    // An empty text still clears the cells, but the grid keeps its 5 rows.
    fg_SetContents(grid, QString(), 2, 2);
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_TRUE(textsOf(grid).join(QString()).isEmpty());
}

TEST_F(GridText, GetContentsTakesTheBlockUpToTheLastText)
{
    const GridStore grid
        = gridOf(4, 4, { "", "H1", "H2", "H3", "r1", "a", "", "", "r2", "", "b", "", "r3", "", "", "" });
    // The block ends at the last row and the last column with text in it: "b" in row 2, column 2.
    // Starting from row 0 instead, H3 counts too, so each line gets a third field.
    EXPECT_EQ(fg_GetContents(grid, 1, 1), QStringLiteral("a\t\r\n\tb"));
    EXPECT_EQ(fg_GetContents(grid, 0, 1), QStringLiteral("H1\tH2\tH3\r\na\t\t\r\n\tb\t"));
    EXPECT_EQ(fg_GetContents(grid, 2, 2), QStringLiteral("b"));
    // The "r3" lies left of the starting column and does not count, so there is nothing to take.
    EXPECT_EQ(fg_GetContents(grid, 3, 1), QString());
}

TEST_F(GridText, SetCellBoldMakesOneCellBold)
{
    GridStore grid = gridOf(2, 2, {});
    fg_SetCellBold(grid, 1, 1);
    // A cell without a format of its own gives a null pointer, so this has to hold before the
    // lines below use it.
    ASSERT_NE(grid.format(1, 1), nullptr);
    EXPECT_TRUE(grid.format(1, 1)->isSet(GridCellFormat::Bold));
    EXPECT_TRUE(grid.format(1, 1)->bold);
    EXPECT_EQ(grid.format(0, 0), nullptr);
}

} // namespace
