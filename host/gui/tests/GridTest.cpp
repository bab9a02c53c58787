// The grid control: its compact text store against a plain reference, the block text form,
// cell settings, the view kept in step (headers, hidden and sized sections, spans, selection),
// in-place editing (refused edits, the drop-down lists, an edit's own list, the cell button, editors
// opened on entry), hidden cell values, cell frames, and change notices batched for large fills.
#include "host/gui/Grid.h"
#include "host/AppError.h"
#include "host/gui/GridColor.h"
#include "host/gui/GridPrint.h"
#include "testsupport/TestHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using TestEnv::errorOf;

// A grid of the given size with "r,c" in every cell.
void fill(Grid& g, int rows, int cols)
{
    // The size has to be set first, as setTextMatrix raises error 381 for a cell outside the grid.
    // The fixed cells get their texts too.
    g.setRows(rows);
    g.setCols(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            g.setTextMatrix(r, c, QString::number(r) + u',' + QString::number(c));
    }
}

// The view's model holds only the cells that are not fixed. With one fixed row and column, grid
// cell (r, c) is index (r - 1, c - 1), a shift that applies to nearly all the indexes below.
QAbstractItemModel* model(const Grid& g)
{
    return g.view()->model();
}

// Whether an in-place editor is open on the grid.
bool editorOpen(const Grid& g)
{
    // Searches everything below the viewport for a line edit. Drop-down and multi-line editors are
    // looked up by their object names in the tests that open them.
    return g.view()->viewport()->findChild<QLineEdit*>() != nullptr;
}

} // namespace

TEST(Grid, StartsAsTwoByTwoWithOneFixedRowAndColumn)
{
    Grid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    // Of the two rows and columns one each is fixed, which leaves a model of a single cell, the
    // current one.
    EXPECT_EQ(model(g)->rowCount(), 1);
    EXPECT_EQ(model(g)->columnCount(), 1);
}

TEST(Grid, TextStoreMatchesAPlainReferenceUnderRandomWrites)
{
    // Cells are written in any order, longer and shorter and empty, and now and then a whole row
    // at once, so every offset shift of the compact row store is exercised. A row keeps a byte a
    // character until a character beyond Latin-1 reaches it (in a new text at its end, or one
    // written over a cell before others): each alphabet takes the store down another path. With
    // long texts rows grow past 65 536 characters, where the cell ends no longer fit two bytes,
    // and shrink again.
    const struct {
        const char* name;
        QString letters;
        int wideOneIn; // a text with a character beyond Latin-1 one write in so many; 0: never
        // With 15000, three texts in four average about 7500 characters and the fourth is empty,
        // so a full row of twelve holds about 67 500. That is close enough to 65 536 for rows to
        // cross the edge in both directions.
        int maxLength;
    } cases[] = {
        { "ASCII", QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789 "), 0, 8 },
        { "Latin-1 accents", QStringLiteral("abc\u00e9\u00fc\u00ff\u00a0\u00c0xyz"), 0, 8 },
        { "now and then beyond Latin-1", QStringLiteral("ab\u00e9"), 40, 8 },
        { "mostly beyond Latin-1", QStringLiteral("a\u20ac\u65e5\u672c\U0001F600"), 0, 8 },
        { "long Latin-1 texts", QStringLiteral("abc\u00e9\u00fc\u00ff\u00a0\u00c0xyz"), 0, 15000 },
        { "long texts now and then beyond Latin-1", QStringLiteral("ab\u00e9"), 40, 15000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grid g;
        g.setRows(40);
        g.setCols(12);
        // The plain reference: a cell that was not written has no entry and must read as empty.
        std::map<std::pair<int, int>, QString> reference;
        // The fixed seed gives each case the same sequence on every run, so a failure can be
        // repeated.
        QRandomGenerator rng(12345);
        // Picks UTF-16 units and not whole characters. The two halves of U+1F600 can therefore
        // land apart, and the store has to return them unchanged.
        const auto randomLetters = [&](int len) {
            QString text;
            for (int k = 0; k < len; ++k)
                text += c.letters.at(int(rng.bounded(int(c.letters.size()))));
            return text;
        };
        // Long texts are cut from one long random text, which costs less than drawing each letter.
        const QString longLetters = c.maxLength > 8 ? randomLetters(2 * c.maxLength) : QString();
        const auto randomText = [&] {
            // One text in four is empty; the others have 1 to maxLength characters, as the upper
            // bound of bounded is exclusive.
            const int len = int(rng.bounded(4)) == 0 ? 0 : int(rng.bounded(1, c.maxLength + 1));
            // A slice starts below longLetters.size() - len, so it stays inside: a text of 15000
            // starts at 14999 at the latest out of 30000. In the cases with a maximum of 8 this
            // branch is not reached, which is why longLetters may be empty there.
            QString text = len > 8 ? longLetters.sliced(int(rng.bounded(int(longLetters.size()) - len)), len)
                                   : randomLetters(len);
            // The position can be anywhere from the front to the very end, so the wide character
            // reaches the row both within its existing text and behind it.
            if (c.wideOneIn > 0 && int(rng.bounded(c.wideOneIn)) == 0)
                text.insert(int(rng.bounded(int(text.size()) + 1)), QStringLiteral("\u20ac"));
            return text;
        };
        // Whether a row grew past 65 536 characters, and whether one of those shrank below again.
        std::vector<bool> grewPast(40);
        bool shrankBack = false;
        // Adds up the row from the reference and not from the grid, so the note on its length does
        // not depend on the store being tested.
        const auto noteLength = [&](int r) {
            qsizetype length = 0;
            for (int col = 0; col < 12; ++col) {
                const auto it = reference.find({ r, col });
                length += it == reference.end() ? 0 : it->second.size();
            }
            if (length > 65536)
                grewPast[size_t(r)] = true;
            else if (grewPast[size_t(r)])
                shrankBack = true;
        };
        // 5000 writes over 480 cells overwrite each cell about ten times on average, so texts both
        // grow and shrink in place.
        for (int i = 0; i < 5000; ++i) {
            const int r = int(rng.bounded(40));
            if (int(rng.bounded(100)) == 0) {
                // A fresh row filled whole, as the loaders fill theirs.
                g.removeItem(r);
                // Put back at the index it was taken from, so the rows behind it keep their
                // numbers and the reference still matches them.
                g.addItem(QString(), r);
                QStringList texts;
                for (int col = 0; col < 12; ++col) {
                    texts << randomText();
                    reference[{ r, col }] = texts.last();
                }
                g.setRowTexts(r, texts);
                // The row is new, so an earlier long row at this index must not make it count as
                // one that shrank. Its own length is noted next.
                grewPast[size_t(r)] = false;
                noteLength(r);
                continue;
            }
            const int col = int(rng.bounded(12));
            const QString text = randomText();
            g.setTextMatrix(r, col, text);
            reference[{ r, col }] = text;
            noteLength(r);
        }
        for (int r = 0; r < 40; ++r) {
            for (int col = 0; col < 12; ++col) {
                const auto it = reference.find({ r, col });
                // An empty cell may come back as a null or as an empty string; QString compares
                // the two as equal.
                ASSERT_EQ(g.TextMatrix(r, col), it == reference.end() ? QString() : it->second) << r << "," << col;
            }
        }
        // Shows that the long cases really crossed the edge. With at most 8 letters and one
        // inserted character a text, twelve cells come nowhere near it.
        if (c.maxLength > 8) {
            EXPECT_TRUE(shrankBack) << "no row grew past 65 536 characters and shrank below again";
        }
        // Cutting columns off and growing again leaves the cut cells empty.
        g.setCols(5);
        g.setCols(12);
        for (int r = 0; r < 40; ++r) {
            // Column 4 is the last one that setCols(5) keeps, so it must still hold its text,
            // while column 7 was cut off and comes back empty.
            const QString expected = reference.count({ r, 4 }) ? reference[{ r, 4 }] : QString();
            EXPECT_EQ(g.TextMatrix(r, 4), expected);
            EXPECT_EQ(g.TextMatrix(r, 7), QString());
        }
    }
}

TEST(Grid, CellEndsHoldAtTheEdgeOfTwoBytes)
{
    // A row's cell ends take two bytes while it holds fewer than 65 536 characters. Rows of just
    // below, at and just past that many, reached by a text at the end, by a cell before others
    // growing, or by a whole row at once, read back as written, and again once shrunk.
    const QStringList ways = { "text at the end", "cell before others grows", "whole row" };
    for (const int total : { 65535, 65536, 65537 }) {
        for (const QString& way : ways) {
            SCOPED_TRACE(way.toStdString() + ", " + std::to_string(total));
            Grid g;
            g.setRows(2);
            g.setCols(3);
            // The three lengths are 1, total - 3 and 2, which add up to total: for 65 536 the
            // middle text has 65 533 characters.
            const QStringList texts = { QStringLiteral("a"), QString(total - 3, u'x'), QStringLiteral("bc") };
            if (way == ways[2]) {
                g.setRowTexts(1, texts);
            } else {
                g.setTextMatrix(1, 0, texts[0]);
                // In the first way the long text is written while nothing stands behind it. In the
                // second the middle cell stays empty until "bc" is in place, so the last write has
                // to move the end of that cell as well.
                g.setTextMatrix(1, 1, way == ways[0] ? texts[1] : QString());
                g.setTextMatrix(1, 2, texts[2]);
                g.setTextMatrix(1, 1, texts[1]);
            }
            for (int col = 0; col < 3; ++col)
                ASSERT_EQ(g.TextMatrix(1, col), texts[col]) << col;
            // Brings the row down from some 65 000 characters to four. The whole row is read back,
            // so a wrong end of a neighbouring cell would show.
            g.setTextMatrix(1, 1, QStringLiteral("y"));
            EXPECT_EQ(g.Cell(Grid::CellText, 1, 0, 1, 2).toString(), QStringLiteral("a\ty\tbc"));
        }
    }
}

TEST(Grid, SizesAndFixedCounts)
{
    Grid g;
    fill(g, 5, 4);
    // Five rows less two fixed and four columns less one fixed leave a model of 3 by 3 whose first
    // cell is grid cell (2, 1).
    g.setFixedRows(2);
    g.setFixedCols(1);
    EXPECT_EQ(model(g)->rowCount(), 3);
    EXPECT_EQ(model(g)->columnCount(), 3);
    // The fixed rows are the column headers, one line each; the fixed column the row headers.
    EXPECT_EQ(model(g)->headerData(0, Qt::Horizontal).toString(), QStringLiteral("0,1\n1,1"));
    EXPECT_EQ(model(g)->headerData(0, Qt::Vertical).toString(), QStringLiteral("2,0"));
    EXPECT_EQ(model(g)->data(model(g)->index(0, 0)).toString(), QStringLiteral("2,1"));

    // Fixed counts shrink with the grid and cannot exceed it.
    g.setRows(1);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(model(g)->rowCount(), 0);
    EXPECT_EQ(errorOf([&] { g.setFixedRows(2); }), 380);
    // Rows 1 and 2 come back empty after the cut, while row 0 was kept all along and still has its
    // text.
    g.setRows(3);
    EXPECT_EQ(g.TextMatrix(2, 1), QString());
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("0,1"));
}

TEST(Grid, IndexesOutsideTheGridAndUnknownSettingsAreErrors)
{
    Grid g;
    fill(g, 3, 3);
    struct Case {
        const char* what;
        std::function<void()> call;
        int number;
    };
    // The grid is 3 by 3, so 3 and -1 are outside and give 381, as does position 5 in a list of no
    // marked rows. An unknown setting gives 380, and writing the displayed text gives 383.
    const Case cases[] = {
        { "row past the end", [&] { g.TextMatrix(3, 0); }, 381 },
        { "negative column", [&] { g.setTextMatrix(0, -1, QStringLiteral("x")); }, 381 },
        { "block past the end", [&] { g.Cell(Grid::CellText, 0, 0, 1, 3); }, 381 },
        { "select past the end", [&] { g.select(1, 1, 3, 1); }, 381 },
        { "unknown setting", [&] { g.Cell(99, 0, 0); }, 380 },
        { "displayed text is read-only", [&] { g.setCell(Grid::CellTextDisplay, 1, 1, QStringLiteral("x")); }, 383 },
        { "selected row position", [&] { g.SelectedRow(5); }, 381 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.call), c.number) << c.what;
}

TEST(Grid, BlockTextsReadJoinedAndSpreadWhenWritten)
{
    Grid g;
    fill(g, 4, 4);
    // Cells are joined by tabs and rows by a single CR, with nothing after the last row.
    EXPECT_EQ(g.Cell(Grid::CellText, 1, 1, 2, 2).toString(), QStringLiteral("1,1\t1,2\r2,1\t2,2"));
    // Corners may come in any order.
    EXPECT_EQ(g.Cell(Grid::CellText, 2, 2, 1, 1).toString(), QStringLiteral("1,1\t1,2\r2,1\t2,2"));

    // One cell keeps tabs and line breaks as they are.
    g.setCell(Grid::CellText, 1, 1, QStringLiteral("a\tb\r\nc"));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("a\tb\r\nc"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("1,2"));

    // A block spreads the text; rows may end in CR LF, CR or LF; what does not fit is dropped;
    // cells the text does not reach keep theirs.
    g.setCell(Grid::CellText, 1, 1, 2, 2, QVariant(QStringLiteral("p\tq\tEXTRA\r\nr\nEXTRA")));
    // Row 1 takes p and q, row 2 takes only r, so (2, 2) keeps its text. Both EXTRA texts are
    // dropped: one would be column 3, the other row 3, and neither lies in the block.
    EXPECT_EQ(g.Cell(Grid::CellText, 1, 1, 3, 3).toString(), QStringLiteral("p\tq\t1,3\rr\t2,2\t2,3\r3,1\t3,2\t3,3"));
}

TEST(Grid, ClipFollowsTheSelectionAndATrailingLineBreakWritesNothing)
{
    Grid g;
    fill(g, 5, 4);
    g.select(1, 1, 2, 2);
    EXPECT_EQ(g.Clip(), QStringLiteral("1,1\t1,2\r2,1\t2,2"));
    // The selection has three rows and the text two. The CR LF after the second must not count as
    // an empty third line, or row 3 would be emptied.
    g.select(1, 1, 3, 2);
    g.setClip(QStringLiteral("a\tb\r\nc\td\r\n"));
    EXPECT_EQ(g.Cell(Grid::CellText, 1, 1, 3, 2).toString(), QStringLiteral("a\tb\rc\td\r3,1\t3,2"));
}

TEST(Grid, DisplayedTextTranslatesStoredValuesInDataRowsOnly)
{
    Grid g;
    g.setRows(4);
    g.setCols(3);
    // Items are separated by a bar, and "#1;Yes" gives the label Yes the stored value 1. The first
    // item has no value of its own.
    g.setColComboList(2, QStringLiteral("[Not Asked]|#0;[Not Answered]|#1;Yes|#2;No|"));
    g.setTextMatrix(0, 2, QStringLiteral("1"));
    g.setTextMatrix(1, 2, QStringLiteral("2"));
    g.setTextMatrix(2, 2, QStringLiteral("7"));
    g.setTextMatrix(3, 2, QStringLiteral("[Not Asked]"));
    struct Case {
        int row;
        const char* shown;
    };
    // Row 0 is fixed and shows its 1 as it is. Value 2 is shown as No, 7 matches no item and
    // stays, and a text that is already a label stays too.
    const Case cases[] = { { 0, "1" }, { 1, "No" }, { 2, "7" }, { 3, "[Not Asked]" } };
    for (const Case& c : cases) {
        EXPECT_EQ(g.Cell(Grid::CellTextDisplay, c.row, 2).toString(), QString::fromUtf8(c.shown)) << c.row;
        EXPECT_EQ(g.Cell(Grid::CellText, c.row, 2).toString(), g.TextMatrix(c.row, 2));
    }
    EXPECT_EQ(model(g)->data(model(g)->index(0, 1)).toString(), QStringLiteral("No"));
    // A block is translated cell by cell: 2 becomes No and 7 stays.
    EXPECT_EQ(g.Cell(Grid::CellTextDisplay, 1, 2, 2, 2).toString(), QStringLiteral("No\r7"));
}

// A cell's alignment in the view: a column's own code puts every cell in its place, the general
// one puts numbers right and other texts left, Boolean columns in the middle and dates left.
TEST(Grid, CellsAreAlignedByTheirColumnAndTheGeneralOneByTheirText)
{
    Grid g;
    g.setRows(2);
    g.setCols(2);
    struct Case {
        int alignment;
        int dataType;
        const char* text;
        Qt::Alignment shown;
    };
    // Thousands separators, an exponent and spaces around a number still make a number, while "12
    // apples" does not. The column type matters too: 42 goes right in a string column but left in
    // a date column.
    const Case cases[] = {
        { Grid::AlignLeftTop, 0, "12", Qt::AlignLeft | Qt::AlignTop },
        { Grid::AlignCenterCenter, 0, "text", Qt::AlignHCenter | Qt::AlignVCenter },
        { Grid::AlignRightBottom, Grid::DataTypeString, "text", Qt::AlignRight | Qt::AlignBottom },
        { Grid::AlignGeneral, 0, "1,250.5", Qt::AlignRight | Qt::AlignVCenter },
        { Grid::AlignGeneral, 0, " -3e2 ", Qt::AlignRight | Qt::AlignVCenter },
        { Grid::AlignGeneral, 0, "12 apples", Qt::AlignLeft | Qt::AlignVCenter },
        { Grid::AlignGeneral, 0, "", Qt::AlignLeft | Qt::AlignVCenter },
        { Grid::AlignGeneral, Grid::DataTypeString, "42", Qt::AlignRight | Qt::AlignVCenter },
        { Grid::AlignGeneral, Grid::DataTypeDate, "42", Qt::AlignLeft | Qt::AlignVCenter },
        { Grid::AlignGeneral, Grid::DataTypeBoolean, "True", Qt::AlignCenter },
    };
    for (const Case& c : cases) {
        // Each pass sets the alignment, the type and the text again, so nothing carries over from
        // the case before.
        g.setColAlignment(1, c.alignment);
        g.setColDataType(1, c.dataType);
        g.setTextMatrix(1, 1, QString::fromUtf8(c.text));
        const QVariant shown = model(g)->data(model(g)->index(0, 0), Qt::TextAlignmentRole);
        EXPECT_EQ(shown.value<Qt::Alignment>(), c.shown) << c.alignment << " " << c.dataType << " " << c.text;
    }
}

TEST(Grid, FormatsReadBackAndReachTheView)
{
    Grid g;
    fill(g, 3, 3);
    // Colours are 0x00BBGGRR, so 0x0000FF is red, as the model's brush shows further down.
    g.setCell(Grid::CellBackColor, 1, 1, 2, 2, 0x0000FF);
    g.setCell(Grid::CellFontBold, 1, 1, true);
    QFont font(QStringLiteral("DejaVu Serif"), 14);
    font.setItalic(true);
    g.setCell(Grid::CellFont, 2, 2, font);

    EXPECT_EQ(g.Cell(Grid::CellBackColor, 2, 1).toInt(), 0x0000FF);
    EXPECT_EQ(g.Cell(Grid::CellBackColor, 0, 0).toInt(), 0) << "unset colours read 0";
    EXPECT_TRUE(g.Cell(Grid::CellFontBold, 1, 1).toBool());
    EXPECT_FALSE(g.Cell(Grid::CellFontBold, 1, 2).toBool());
    EXPECT_EQ(g.Cell(Grid::CellFontName, 2, 2).toString(), QStringLiteral("DejaVu Serif"));
    // Cell (1, 2) has a background but no font of its own, so the grid's font name is read.
    EXPECT_EQ(g.Cell(Grid::CellFontName, 1, 2).toString(), g.FontName());
    EXPECT_TRUE(g.Cell(Grid::CellFontItalic, 2, 2).toBool());

    // Grid cell (1, 1), which carries both the block's background and its own bold.
    const QModelIndex i = model(g)->index(0, 0);
    EXPECT_EQ(model(g)->data(i, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_TRUE(model(g)->data(i, Qt::FontRole).value<QFont>().bold());

    g.Clear(Grid::ClearEverywhere, Grid::ClearFormatting);
    EXPECT_EQ(g.Cell(Grid::CellBackColor, 2, 1).toInt(), 0);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("2,1")) << "clearing formats keeps texts";
}

TEST(Grid, ClearByPlaceAndKind)
{
    struct Case {
        Grid::ClearWhere where;
        const char* expected; // rows 0..2 of a 3 x 3 grid, selection (1,1)-(1,2)
    };
    // Clearing the scrollable part spares the fixed row 0 and column 0; clearing the selection
    // empties only (1, 1) and (1, 2), so row 2 stays whole.
    const Case cases[] = {
        { Grid::ClearEverywhere, "\t\t\r\t\t\r\t\t" },
        { Grid::ClearScrollable, "0,0\t0,1\t0,2\r1,0\t\t\r2,0\t\t" },
        { Grid::ClearSelection, "0,0\t0,1\t0,2\r1,0\t\t\r2,0\t2,1\t2,2" },
    };
    for (const Case& c : cases) {
        // Each case needs a freshly filled grid, as the clearing before it removed texts.
        Grid g;
        fill(g, 3, 3);
        g.select(1, 1, 1, 2);
        g.Clear(c.where, Grid::ClearData);
        EXPECT_EQ(g.Cell(Grid::CellText, 0, 0, 2, 2).toString(), QString::fromUtf8(c.expected)) << int(c.where);
    }
}

TEST(Grid, HiddenAndSizedSectionsReachTheView)
{
    Grid g;
    fill(g, 6, 5);
    QHeaderView* rows = g.view()->verticalHeader();
    QHeaderView* cols = g.view()->horizontalHeader();
    const double tpp = g.twipsPerPixel();

    // Sections leave out the fixed row and column, so row 3 is section 2 and column 2 is section
    // 1.
    g.setRowHidden(3, true);
    g.setColHidden(2, true);
    EXPECT_TRUE(g.rowHidden(3));
    EXPECT_TRUE(rows->isSectionHidden(2));
    EXPECT_TRUE(cols->isSectionHidden(1));
    // Row -1 addresses the rows together and not a single one, so row 3 is shown again.
    g.setRowHidden(-1, false);
    EXPECT_FALSE(rows->isSectionHidden(2));

    // Widths are given in twips and turned into pixels for the view: at 15 twips a pixel, 1500
    // twips are 100 pixels. ColWidth returns the twips as they were set, not a value converted
    // back from pixels.
    g.setColWidth(3, 1500);
    EXPECT_EQ(g.ColWidth(3), 1500);
    EXPECT_EQ(cols->sectionSize(2), qRound(1500 / tpp));
    // A hidden column keeps its width.
    g.setColHidden(3, true);
    EXPECT_EQ(g.ColWidth(3), 1500);

    g.setRowHeight(2, 600);
    EXPECT_EQ(g.RowHeight(2), 600);
    EXPECT_EQ(rows->sectionSize(1), qRound(600 / tpp));

    // The fixed column's width is the row header's; hiding the only fixed row hides the
    // column header.
    g.setColWidth(0, 900);
    EXPECT_EQ(rows->width(), qRound(900 / tpp));
    g.setRowHidden(0, true);
    EXPECT_TRUE(cols->isHidden());

    // resize takes pixels, but Width answers in twips like the other sizes of the grid.
    g.resize(400, 300);
    EXPECT_EQ(g.Width(), qRound(400 * tpp));
}

TEST(Grid, MergedBlocksSpanInTheViewAndFollowInsertedRows)
{
    Grid g;
    fill(g, 6, 5);
    // Rows 2 to 3 and columns 2 to 3, which the view shows as a span of two by two starting at its
    // own cell (1, 1).
    g.mergeCells(2, 2, 3, 3);
    EXPECT_EQ(g.mergedRange(3, 3), (GridRect { 2, 2, 3, 3 }));
    // A cell outside any merged block is reported as a block of itself.
    EXPECT_EQ(g.mergedRange(1, 1), (GridRect { 1, 1, 1, 1 }));
    EXPECT_EQ(g.view()->rowSpan(1, 1), 2);
    EXPECT_EQ(g.view()->columnSpan(1, 1), 2);
    // An overlapping block replaces the earlier one.
    g.mergeCells(3, 1, 3, 2);
    // The blocks share only cell (3, 2), yet the earlier one goes entirely and leaves (2, 2) on
    // its own.
    EXPECT_EQ(g.mergedRange(2, 2), (GridRect { 2, 2, 2, 2 }));

    // The text is split at the tab into columns 0 and 1. The rows from 1 on move down, so the
    // merged block goes from row 3 to row 4, and back again once the new row is removed.
    g.addItem(QStringLiteral("new\trow"), 1);
    EXPECT_EQ(g.Rows(), 7);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("new"));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("row"));
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("1,0"));
    EXPECT_EQ(g.mergedRange(4, 1), (GridRect { 4, 1, 4, 2 }));
    g.removeItem(1);
    EXPECT_EQ(g.mergedRange(3, 2), (GridRect { 3, 1, 3, 2 }));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("1,0"));
}

TEST(Grid, SelectionGoesBothWaysBetweenGridAndView)
{
    Grid g;
    fill(g, 10, 6);
    QSignalSpy moved(&g, &Grid::rowColChange);
    // The first pair is the current cell (5, 2) and the second the opposite corner (3, 4).
    // selection() puts them in order, while Row() still gives 5.
    g.select(5, 2, 3, 4);
    EXPECT_EQ(g.selection(), (GridRect { 3, 2, 5, 4 }));
    EXPECT_EQ(g.Row(), 5);
    // The row, the column and the block change together, so one signal is sent for the whole call.
    EXPECT_EQ(moved.count(), 1);
    QItemSelectionModel* sm = g.view()->selectionModel();
    EXPECT_EQ(sm->currentIndex(), model(g)->index(4, 1));
    // Index (2, 3) is grid cell (3, 4), a corner of the block; index (1, 1) is cell (2, 2), one
    // row above it.
    EXPECT_TRUE(sm->isSelected(model(g)->index(2, 3)));
    EXPECT_FALSE(sm->isSelected(model(g)->index(1, 1)));

    // Setting the row makes the block the current cell.
    g.setRow(7);
    EXPECT_EQ(g.selection(), (GridRect { 7, 2, 7, 2 }));

    // What the user selects in the view becomes the grid's block, the current cell first.
    sm->setCurrentIndex(model(g)->index(0, 0), QItemSelectionModel::NoUpdate);
    sm->select(QItemSelection(model(g)->index(0, 0), model(g)->index(2, 1)), QItemSelectionModel::ClearAndSelect);
    // View rows 0 to 2 and columns 0 to 1 arrive as grid rows 1 to 3 and columns 1 to 2, with the
    // current cell at (1, 1).
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.selection(), (GridRect { 1, 1, 3, 2 }));
    EXPECT_EQ(g.SelectedRows(), 0) << "a block marks no rows";
}

TEST(Grid, ListBoxModeKeepsMarkedRows)
{
    Grid g;
    fill(g, 8, 3);
    g.setSelectionMode(Grid::SelectionListBox);
    // Marked out of order on purpose: SelectedRow counts from the top of the grid, so positions 0
    // and 2 are rows 2 and 6.
    g.setRowSelected(6, true);
    g.setRowSelected(2, true);
    g.setRowSelected(4, true);
    EXPECT_EQ(g.SelectedRows(), 3);
    EXPECT_EQ(g.SelectedRow(0), 2);
    EXPECT_EQ(g.SelectedRow(2), 6);
    QItemSelectionModel* sm = g.view()->selectionModel();
    // View row 3 is the marked grid row 4; view row 2 is grid row 3, which was not marked.
    EXPECT_TRUE(sm->isRowSelected(3, QModelIndex()));
    EXPECT_FALSE(sm->isRowSelected(2, QModelIndex()));

    // Rows the user marks in the view are the grid's marks.
    sm->select(model(g)->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(g.isRowSelected(1));
    // The view's selection was extended without a clear, so row 1 joins the three rows marked by
    // the program.
    EXPECT_EQ(g.SelectedRows(), 4);

    // Counts down because unmarking a row moves up the positions of those after it. Upwards, with
    // rows 1, 2, 4 and 6, removing position 0 would make row 4 position 1 and skip row 2.
    for (int p = g.SelectedRows() - 1; p >= 0; --p)
        g.setRowSelected(g.SelectedRow(p), false);
    EXPECT_EQ(g.SelectedRows(), 0);
    EXPECT_FALSE(sm->hasSelection());
}

TEST(Grid, UserEditsThroughTheDropDownStoreTheItemValue)
{
    Grid g;
    fill(g, 4, 3);
    g.setEditable(true);
    // Yes and No store 1 and 2; Maybe has no value and stores its own text.
    g.setColComboList(2, QStringLiteral("#1;Yes|#2;No|Maybe"));
    g.setTextMatrix(1, 2, QStringLiteral("1"));
    QSignalSpy edited(&g, &Grid::afterEdit);
    g.show();

    g.setRow(1);
    g.setCol(2);
    g.editing().editCell();
    // Opening the editor preselects the item whose value the cell holds: the stored 1 gives Yes.
    auto* combo = g.view()->findChild<QComboBox*>(QStringLiteral("gridComboEditor"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(1);
    // Hands the choice to the model through the delegate, as the view does when an edit is
    // accepted. The editor stays open, so the same drop-down serves the second choice below.
    g.view()->itemDelegate()->setModelData(combo, model(g), model(g)->index(0, 1));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("2"));
    EXPECT_EQ(g.Cell(Grid::CellTextDisplay, 1, 2).toString(), QStringLiteral("No"));
    // One accepted edit gives one signal, and its arguments are the grid's row and column, not
    // those of the model index (0, 1).
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 1);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 2);
    // An item without a value stores its text.
    combo->setCurrentIndex(2);
    g.view()->itemDelegate()->setModelData(combo, model(g), model(g)->index(0, 1));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("Maybe"));
}

TEST(Grid, MultiLineTextsKeepTheirLineBreaksThroughAnEdit)
{
    Grid g;
    fill(g, 3, 3);
    g.setEditable(true);
    g.setTextMatrix(1, 1, QStringLiteral("first\r\nsecond"));
    g.show();
    g.setRow(1);
    g.setCol(1);
    g.editing().editCell();
    auto* edit = g.view()->findChild<QPlainTextEdit*>(QStringLiteral("gridTextEditor"));
    ASSERT_NE(edit, nullptr);
    // The text widget works with LF alone, so the CR of each line break has to be put back when
    // the text is stored, as the check below expects.
    edit->setPlainText(QStringLiteral("first\nsecond\nthird"));
    g.view()->itemDelegate()->setModelData(edit, model(g), model(g)->index(0, 0));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("first\r\nsecond\r\nthird"));
}

TEST(Grid, BooleanColumnsShowACheckBoxAndStoreTrueOrFalse)
{
    Grid g;
    fill(g, 3, 3);
    g.setEditable(true);
    g.setColDataType(1, Grid::DataTypeBoolean);
    // -1 counts as ticked and 0 as not ticked. A tick by the user is stored as the word True,
    // whatever form the cell had before.
    g.setTextMatrix(1, 1, QStringLiteral("-1"));
    g.setTextMatrix(2, 1, QStringLiteral("0"));
    EXPECT_EQ(model(g)->data(model(g)->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model(g)->data(model(g)->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(model(g)->setData(model(g)->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("True"));
}

TEST(Grid, CellChangesReachTheViewOnceAndNotWhilePaintingIsOff)
{
    Grid g;
    g.setRows(200);
    g.setCols(20);
    // Made after the size is set, so it counts only the notices that the cell texts cause.
    QSignalSpy changes(model(g), &QAbstractItemModel::dataChanged);
    // While painting is off, changes are only gathered. The 3781 writes below then reach the view
    // as a single notice once it is on again.
    g.setRedraw(false);
    for (int r = 1; r < 200; ++r) {
        for (int c = 1; c < 20; ++c)
            g.setTextMatrix(r, c, QStringLiteral("x"));
    }
    EXPECT_EQ(changes.count(), 0) << "a fill does not notify cell by cell";
    EXPECT_FALSE(g.view()->updatesEnabled());
    g.setRedraw(true);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(g.view()->updatesEnabled());
    EXPECT_EQ(model(g)->data(model(g)->index(198, 18)).toString(), QStringLiteral("x"));

    // With painting on, changes are gathered until the event loop runs.
    g.setTextMatrix(5, 5, QStringLiteral("y"));
    g.setTextMatrix(6, 6, QStringLiteral("z"));
    // Still the count from before: both writes wait for the event loop, which then sends them as
    // one notice.
    EXPECT_EQ(changes.count(), 1);
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 2);
}

TEST(Grid, AutoSizeFitsTheLongestTextAndAddsExtraSpace)
{
    Grid g;
    fill(g, 4, 4);
    g.setTextMatrix(2, 1, QStringLiteral("a considerably longer text than the others"));
    g.autoSize(1, 3);
    EXPECT_GT(g.ColWidth(1), g.ColWidth(2));
    const int fitted = g.ColWidth(2);
    // The fourth argument is added to the fitted width, in twips as for other widths. Only column
    // 2 is in the range.
    g.autoSize(2, 2, false, 300);
    EXPECT_EQ(g.ColWidth(2), fitted + 300);
    // With the third argument set, the columns of the range share the width that the widest one
    // needs, here column 1.
    g.autoSize(1, 3, true);
    EXPECT_EQ(g.ColWidth(2), g.ColWidth(1));
    EXPECT_EQ(g.ColWidth(3), g.ColWidth(1));
    EXPECT_EQ(g.ColWidth(0), 960) << "columns outside the range keep the default";
}

TEST(Grid, AutoSizeOfALargeGridFitsEachColumnToItsOwnLongestText)
{
    // Too many cells to measure them all: each column is fitted to its longest texts, wherever
    // they lie, and a column of more equally long texts than are measured still fits them.
    constexpr int kRows = 80000;
    // Long enough to decide the width of its column alone. Column 2 gets it twice, so the three
    // columns must come out with three different widths.
    const QString longText = QStringLiteral("a considerably longer text than the others");
    Grid g;
    // Fills the store directly in one pass, which spares the grid a call for each of the 240 000
    // cells.
    g.fillStore([&](GridStore& data) {
        data.resize(kRows, 4);
        for (int r = 1; r < kRows; ++r)
            for (int c = 1; c < 4; ++c)
                data.setText(r, c, c == 3 ? QStringLiteral("medium text") : QStringLiteral("x"));
        // The longest text of column 1 stands in the very last row and that of column 2 in the
        // first data row, so looking at only one end of the grid would miss one of them.
        data.setText(kRows - 1, 1, longText);
        data.setText(1, 2, longText + longText);
    });
    g.autoSize(1, 3);
    // The measure to compare with: a grid small enough to be fitted in full, holding just the
    // longest text of each column. Its other texts, such as "0,1", are shorter and cannot decide a
    // width.
    Grid small;
    fill(small, 2, 4);
    small.setTextMatrix(1, 1, longText);
    small.setTextMatrix(1, 2, longText + longText);
    small.setTextMatrix(1, 3, QStringLiteral("medium text"));
    small.autoSize(1, 3);
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(g.ColWidth(c), small.ColWidth(c)) << "column " << c;
    EXPECT_GT(g.ColWidth(2), g.ColWidth(1));
    EXPECT_GT(g.ColWidth(1), g.ColWidth(3));
}

TEST(Grid, ColoursConvertBetweenByteOrders)
{
    // The lowest byte is red: 0x11 is red, 0x22 green and 0x33 blue. The way back must give the
    // same number.
    EXPECT_EQ(GridColor::toQColor(0x00332211), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(GridColor::fromQColor(QColor(0x11, 0x22, 0x33)), 0x00332211);
    EXPECT_TRUE(GridColor::isSystemColor(GridColor::kButtonFace));
    // A system colour is no plain RGB value but is looked up in the application's palette when it
    // is converted.
    EXPECT_EQ(GridColor::toQColor(GridColor::kWindowBackground), QGuiApplication::palette().color(QPalette::Base));
}

TEST(Grid, HiddenCellDataStaysWithItsCellAndIsNeverShown)
{
    Grid g;
    fill(g, 5, 3);
    g.setCell(Grid::CellData, 2, 1, QVariant(QStringLiteral("7")));
    // A block write gives each cell of the block the same value, here (3, 1) and (3, 2).
    g.setCell(Grid::CellData, 3, 1, 3, 2, QVariant(42));
    EXPECT_EQ(g.Cell(Grid::CellData, 2, 1).toString(), QStringLiteral("7"));
    EXPECT_EQ(g.Cell(Grid::CellData, 3, 2).toInt(), 42);
    EXPECT_FALSE(g.Cell(Grid::CellData, 1, 1).isValid()) << "a cell without a value";
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("2,1")) << "the value is no text";
    EXPECT_EQ(model(g)->data(model(g)->index(1, 0)).toString(), QStringLiteral("2,1"));

    // Rows inserted or removed above carry the values along with the texts.
    g.addItem(QStringLiteral("new"), 1);
    // The row inserted at 1 moved the value from row 2 to row 3, and nothing is left behind in row
    // 2.
    EXPECT_EQ(g.Cell(Grid::CellData, 3, 1).toString(), QStringLiteral("7"));
    EXPECT_FALSE(g.Cell(Grid::CellData, 2, 1).isValid());
    g.removeItem(1);
    // The first removal takes out the inserted row and the second the old row 1, so the values end
    // up in rows 1 and 2, one above where they were set.
    g.removeItem(1);
    EXPECT_EQ(g.Cell(Grid::CellData, 1, 1).toString(), QStringLiteral("7"));
    EXPECT_EQ(g.Cell(Grid::CellData, 2, 2).toInt(), 42);

    // An invalid value removes it; clearing the texts clears the values, clearing formats not.
    g.setCell(Grid::CellData, 1, 1, QVariant());
    EXPECT_FALSE(g.Cell(Grid::CellData, 1, 1).isValid());
    g.Clear(Grid::ClearEverywhere, Grid::ClearFormatting);
    EXPECT_EQ(g.Cell(Grid::CellData, 2, 2).toInt(), 42);
    g.Clear(Grid::ClearEverywhere, Grid::ClearData);
    EXPECT_FALSE(g.Cell(Grid::CellData, 2, 2).isValid());
    // Cutting the column off drops its values.
    g.setCell(Grid::CellData, 2, 2, QVariant(1));
    // The value in column 2 goes with its column, so the column that setCols(3) adds again starts
    // without one.
    g.setCols(2);
    g.setCols(3);
    EXPECT_FALSE(g.Cell(Grid::CellData, 2, 2).isValid());
}

TEST(Grid, CellFramesAreDrawnInsideTheCellAndClearedWithTheFormats)
{
    Grid g;
    fill(g, 4, 4);
    // Column -1 stands for all the columns. Wide cells keep the sampled middle well clear of the
    // frame.
    g.setColWidth(-1, 900);
    g.setCellBorder(2, 2, 2, 2, 0x0000FF, 2);
    EXPECT_EQ(g.cells().borderWidth(2, 2), 2);
    EXPECT_EQ(g.cells().borderColor(2, 2), 0x0000FF);
    EXPECT_EQ(g.cells().borderWidth(2, 1), 0);
    g.resize(400, 200);
    g.show();
    // The window has to be shown and laid out before a cell's rectangle and the picture of the
    // viewport mean anything.
    QApplication::processEvents();

    // The frame's two pixels at the cell's left edge are red; the middle of the cell is not.
    const QRect cell = g.view()->visualRect(model(g)->index(1, 1));
    const QImage shot = g.view()->viewport()->grab().toImage();
    // Halfway down the cell, so the two samples at the left lie on the side of the frame and not
    // on its corners.
    const int y = cell.center().y();
    EXPECT_EQ(shot.pixelColor(cell.left(), y), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(cell.left() + 1, y), QColor(255, 0, 0));
    // Four pixels below the top is past the frame's two, in the middle of the width, so red here
    // would mean that the cell was filled.
    EXPECT_NE(shot.pixelColor(cell.center().x(), cell.top() + 4), QColor(255, 0, 0));
    const QRect plain = g.view()->visualRect(model(g)->index(1, 0));
    EXPECT_NE(shot.pixelColor(plain.left() + 1, y), QColor(255, 0, 0));

    // Width 0 removes a frame; so does clearing the formats.
    g.setCellBorder(1, 1, 2, 2, 0x0000FF, 2);
    // Only cell (1, 1) of the block loses its frame; (2, 1) keeps the two pixels it was just
    // given.
    g.setCellBorder(1, 1, 1, 1, 0, 0);
    EXPECT_EQ(g.cells().borderWidth(1, 1), 0);
    EXPECT_EQ(g.cells().borderWidth(2, 1), 2);
    g.Clear(Grid::ClearEverywhere, Grid::ClearFormatting);
    EXPECT_EQ(g.cells().borderWidth(2, 2), 0);
}

TEST(Grid, AnEditCanBeRefusedWhenItStarts)
{
    Grid g;
    fill(g, 4, 4);
    g.setEditable(true);
    g.setColDataType(3, Grid::DataTypeBoolean);
    QList<std::pair<int, int>> asked;
    // The handler runs before an editor opens and refuses by setting the flag it is given. Each
    // question is recorded, so the test can also tell that none was asked too often.
    QObject::connect(&g, &Grid::beforeEdit, [&](int row, int col, bool* cancel) {
        asked.append({ row, col });
        *cancel = col != 1; // only column 1 may be edited
    });
    QSignalSpy edited(&g, &Grid::afterEdit);
    g.show();

    g.setRow(2);
    g.setCol(2);
    g.editing().editCell();
    // Exactly one entry: setting the row and the column did not ask, only editCell did.
    EXPECT_EQ(asked, (QList<std::pair<int, int>> { { 2, 2 } }));
    EXPECT_FALSE(editorOpen(g)) << "a refused edit opens no editor";

    g.setCol(1);
    g.editing().editCell();
    EXPECT_TRUE(editorOpen(g));
    auto* line = g.view()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("typed"));
    // Index (1, 0) is grid cell (2, 1), the one being edited.
    g.view()->itemDelegate()->setModelData(line, model(g), model(g)->index(1, 0));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("typed"));
    EXPECT_EQ(g.editing().editListValue(), QStringLiteral("typed")) << "free text is its own value";
    EXPECT_EQ(edited.count(), 1);

    // A tick of a Boolean cell asks too, and a refused tick changes nothing.
    g.setTextMatrix(1, 3, QStringLiteral("False"));
    // The model reports the refusal by returning false. The cell keeps its text, and afterEdit
    // stays at the one accepted edit.
    EXPECT_FALSE(model(g)->setData(model(g)->index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("False"));
    EXPECT_EQ(asked.last(), (std::pair<int, int> { 1, 3 }));
    EXPECT_EQ(edited.count(), 1);
}

TEST(Grid, AnEditCanBeRefusedWhileItIsAccepted)
{
    Grid g;
    fill(g, 4, 4);
    g.setEditable(true);
    g.setColComboList(1, QStringLiteral("#0;Not Sent|#1;Invite Sent"));
    g.setColDataType(3, Grid::DataTypeBoolean);
    QStringList asked;
    // Called with the text about to be accepted. The handler refuses one text for each kind of
    // edit: a list item, a tick and a typed text.
    QObject::connect(&g, &Grid::validateEdit, [&](int row, int col, const QString& text, bool* cancel) {
        asked << QStringLiteral("%1,%2 %3").arg(row).arg(col).arg(text);
        *cancel = text == QLatin1String("Not Sent") || text == QLatin1String("True") || text == QLatin1String("no");
    });
    QSignalSpy edited(&g, &Grid::afterEdit);
    g.show();

    // A list item is asked by the label the editor shows; the cell stores its value.
    g.setTextMatrix(1, 1, QStringLiteral("1"));
    g.setRow(1);
    g.setCol(1);
    g.editing().editCell();
    auto* combo = g.view()->findChild<QComboBox*>(QStringLiteral("gridComboEditor"));
    ASSERT_NE(combo, nullptr);
    // Not Sent would have stored 0. The handler sees the label, refuses it, and the cell keeps its
    // 1.
    combo->setCurrentIndex(0);
    g.view()->itemDelegate()->setModelData(combo, model(g), model(g)->index(0, 0));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("1")) << "a refused edit keeps the cell";
    combo->setCurrentIndex(1);
    g.view()->itemDelegate()->setModelData(combo, model(g), model(g)->index(0, 0));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("1"));
    // The accepted item stores the value the cell already had, so the text alone proves nothing;
    // the one signal shows that the edit went through.
    EXPECT_EQ(edited.count(), 1);
    // Accepting through the delegate leaves the drop-down open, so it is closed before the next
    // cell is edited.
    g.view()->closePersistentEditor(model(g)->index(0, 0));

    // Typed text, and a tick of a Boolean cell.
    g.setCol(2);
    g.editing().editCell();
    auto* line = g.view()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("no"));
    g.view()->itemDelegate()->setModelData(line, model(g), model(g)->index(0, 1));
    EXPECT_NE(g.TextMatrix(1, 2), QStringLiteral("no"));
    g.setTextMatrix(1, 3, QStringLiteral("False"));
    EXPECT_FALSE(model(g)->setData(model(g)->index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("False"));
    // The four questions in their order: both list items by their labels, the typed text, and the
    // tick as the word True.
    EXPECT_EQ(asked, (QStringList { "1,1 Not Sent", "1,1 Invite Sent", "1,2 no", "1,3 True" }));
    EXPECT_EQ(edited.count(), 1) << "only the accepted edit is told after";
}

TEST(Grid, AnEditsOwnListStoresTheLabelAndKeepsTheValueApart)
{
    Grid g;
    fill(g, 4, 4);
    g.setEditable(true);
    // The column's own list, used only for the last edit, when the handler sets an empty one.
    g.setColComboList(3, QStringLiteral("#0;GOTO|#1;AND"));
    QString list;
    // Takes the list by reference, so the test chooses the next edit's list just by changing the
    // variable before editCell.
    QObject::connect(&g, &Grid::beforeEdit, [&](int, int, bool*) {
        EXPECT_EQ(g.editing().editList(), QString()) << "every edit starts without a list";
        g.editing().setEditList(list);
    });
    g.show();
    g.setRow(1);
    g.setCol(2);
    // A label and not a value: with a list that belongs to one edit, the cell holds what the user
    // sees.
    g.setTextMatrix(1, 2, QStringLiteral("Yes"));

    list = QStringLiteral("#1;Yes|#2;No|Maybe");
    g.editing().editCell();
    auto* combo = g.view()->findChild<QComboBox*>(QStringLiteral("gridComboEditor"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Yes")) << "the cell's text picks the item";
    combo->setCurrentIndex(1);
    g.view()->itemDelegate()->setModelData(combo, model(g), model(g)->index(0, 1));
    // The cell gets the label No, and its value 2 is available only from editListValue. With a
    // column's list it is the other way round: the cell stores the value.
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("No"));
    EXPECT_EQ(g.editing().editListValue(), QStringLiteral("2"));
    combo->setCurrentIndex(2);
    g.view()->itemDelegate()->setModelData(combo, model(g), model(g)->index(0, 1));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("Maybe"));
    EXPECT_EQ(g.editing().editListValue(), QStringLiteral("Maybe"));
    emit g.view()->itemDelegate()->closeEditor(combo);
    QApplication::processEvents(QEventLoop::AllEvents);
    // Qt keeps deferred deletions back while processEvents is called outside a running event loop.
    // They are delivered here so that the search by name below cannot find the old drop-down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without an own list the column's list is used, storing the value.
    list.clear();
    g.setCol(3);
    g.editing().editCell();
    combo = g.view()->findChild<QComboBox*>(QStringLiteral("gridComboEditor"));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    g.view()->itemDelegate()->setModelData(combo, model(g), model(g)->index(0, 2));
    // The item AND stores its value 1, because the list came from the column and not from the
    // edit.
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("1"));
    EXPECT_EQ(g.editing().editListValue(), QStringLiteral("1"));
}

TEST(Grid, TheCellButtonRaisesItsEventAndTheEditorShowsWhatTheHandlerWrote)
{
    struct Case {
        const char* list;
        bool typed; // the text may be typed beside the button
    };
    // A list of "..." puts a button beside a text that can be typed; with a bar before it the text
    // can only be read.
    for (const Case& c : { Case { "...", true }, Case { "|...", false } }) {
        Grid g;
        fill(g, 3, 3);
        g.setEditable(true);
        QObject::connect(
            &g, &Grid::beforeEdit, [&](int, int, bool*) { g.editing().setEditList(QString::fromLatin1(c.list)); });
        QList<std::pair<int, int>> clicks;
        // Plays the part of a dialog: it writes the cell while the editor is still open on it.
        QObject::connect(&g, &Grid::cellButtonClick, [&](int row, int col) {
            clicks.append({ row, col });
            g.setTextMatrix(row, col, QStringLiteral("from the dialog"));
        });
        QSignalSpy edited(&g, &Grid::afterEdit);
        g.show();
        g.setRow(2);
        g.setCol(1);
        g.editing().editCell();
        auto* button = g.view()->findChild<QAbstractButton*>(QStringLiteral("gridCellButton"));
        auto* line = g.view()->findChild<QLineEdit*>(QStringLiteral("gridButtonText"));
        ASSERT_NE(button, nullptr) << c.list;
        ASSERT_NE(line, nullptr) << c.list;
        EXPECT_EQ(line->isReadOnly(), !c.typed) << c.list;
        EXPECT_EQ(line->text(), QStringLiteral("2,1"));
        button->click();
        EXPECT_EQ(clicks, (QList<std::pair<int, int>> { { 2, 1 } })) << c.list;
        // The open editor takes up the new text after the click. If it kept "2,1", accepting the
        // edit would write the old text over the handler's.
        EXPECT_EQ(line->text(), QStringLiteral("from the dialog")) << c.list;
        // Closing the editor keeps what the handler wrote.
        g.view()->itemDelegate()->setModelData(line->parentWidget(), model(g), model(g)->index(1, 0));
        EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("from the dialog")) << c.list;
        // Where typing is allowed, accepting the editor stores its text and counts as an edit.
        // Where it is not, nothing is stored and the signal is not sent; the cell holds the
        // handler's text in both cases.
        EXPECT_EQ(edited.count(), c.typed ? 1 : 0) << c.list << ": the button alone stores no typed text";
    }
}

TEST(Grid, MovingIntoAnEditOnEntryColumnOpensItsEditor)
{
    Grid g;
    fill(g, 5, 4);
    g.setEditable(true);
    g.editing().setColEditOnEntry(2, true);
    EXPECT_TRUE(g.editing().colEditOnEntry(2));
    EXPECT_FALSE(g.editing().colEditOnEntry(1));
    int starts = 0;
    // Counts the edits that start and checks that none starts outside column 2.
    QObject::connect(&g, &Grid::beforeEdit, [&](int, int col, bool*) {
        ++starts;
        EXPECT_EQ(col, 2);
    });
    g.show();
    // Moves made through the selection model stand for the user's, in contrast to setRow and
    // setCol, which are the program's.
    QItemSelectionModel* sm = g.view()->selectionModel();

    // The program's moves open nothing.
    g.setRow(2);
    g.setCol(2);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(editorOpen(g));

    // The user's move into another column does not; into the column does.
    sm->setCurrentIndex(model(g)->index(2, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(starts, 0);
    // Index (3, 1) is grid cell (4, 2), in the column marked for it, so this move alone starts one
    // edit.
    sm->setCurrentIndex(model(g)->index(3, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(editorOpen(g));
}

TEST(Grid, ABulkFillIsShownInOnePassAndKeepsTheFixedCountsInside)
{
    Grid g;
    fill(g, 3, 3);
    // A reset replaces the notices for single rows and cells, so one signal covers both the new
    // size and the texts.
    QSignalSpy reset(model(g), &QAbstractItemModel::modelReset);
    g.fillStore([](GridStore& data) {
        data.resize(1001, 4);
        for (int r = 0; r < 1001; ++r)
            data.setText(r, 3, QString::number(r));
    });
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(g.Rows(), 1001);
    // The fill set no fixed counts, so the one fixed row stays and 1000 of the 1001 rows are data.
    EXPECT_EQ(model(g)->rowCount(), 1000);
    EXPECT_EQ(model(g)->data(model(g)->index(999, 2)).toString(), QStringLiteral("1000"));
    // A fill that leaves fewer rows than were fixed keeps the counts inside the grid.
    g.fillStore([](GridStore& data) { data.resize(0, 0); });
    EXPECT_EQ(g.fixedRows(), 0);
    EXPECT_EQ(g.fixedCols(), 0);
}

TEST(Grid, AnEditsLengthIsSetByItsStartAndForgottenByTheNext)
{
    Grid g;
    fill(g, 4, 3);
    g.setEditable(true);
    // Read by the handler at the start of each edit: the first sets a limit and the second does
    // not.
    bool limit = true;
    QObject::connect(&g, &Grid::beforeEdit, &g, [&](int, int, bool*) {
        if (limit)
            g.editing().setEditMaxLength(5);
    });
    g.show();
    g.setRow(1);
    g.setCol(1);
    g.editing().editCell();
    auto* line = g.view()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->maxLength(), 5);
    // Closes the editor without storing its text, so that the next editCell starts a new edit.
    emit g.view()->itemDelegate()->closeEditor(line, QAbstractItemDelegate::RevertModelCache);
    QCoreApplication::processEvents();

    limit = false;
    g.setRow(2);
    g.editing().editCell();
    // The closed line edit may still be waiting for its deletion, so the search takes the one that
    // is not the old one.
    QLineEdit* next = nullptr;
    for (QLineEdit* e : g.view()->viewport()->findChildren<QLineEdit*>())
        if (e != line)
            next = e;
    ASSERT_NE(next, nullptr);
    // Without a limit of its own the editor is back at a large maximum, so the 5 of the first edit
    // was not carried over.
    EXPECT_GT(next->maxLength(), 255);

    EXPECT_TRUE(g.appearance().gridLines());
    g.appearance().setGridLines(false);
    EXPECT_FALSE(g.view()->showGrid());
}

TEST(Grid, PrintedOnAPdfPrinterUnderItsDocumentName)
{
    Grid g;
    fill(g, 120, 4);
    g.setRowHidden(5, true);
    // A fresh directory keeps a file from an earlier run from being taken for this one's output.
    const QString file = TestEnv::freshDir(QStringLiteral("print")) + QLatin1String("/grid.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printGridTo(g, printer, QStringLiteral("responses.mdb"));
    const QByteArray pdf = TestEnv::readBytes(file);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // The title in the document's information, as UTF-16 with its byte-order mark.
    QByteArray title("\xFE\xFF", 2);
    // Writes each character as two bytes, the high one first, to match the byte-order mark FE FF
    // above.
    for (QChar ch : QStringLiteral("responses.mdb")) {
        title.append(char(ch.unicode() >> 8));
        title.append(char(ch.unicode() & 0xFF));
    }
    // Accepts the title in either form, as UTF-16 or as plain bytes.
    EXPECT_TRUE(pdf.contains(title) || pdf.contains("responses.mdb"));
    // The character after "/Page" keeps the "/Pages" node of the document from being counted as a
    // page.
    EXPECT_GE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2)
        << "120 rows take more than one page";
}

// Sorting: numbers by value before texts without regard to case, empty texts after both (before
// them descending), equal texts in their old order; every row moves whole, the heading stays.
TEST(Grid, SortingOrdersWholeRowsByTheTextsOfTheColumns)
{
    Grid g;
    g.setRows(7);
    g.setCols(3);
    // Each row has its own letter in column 1, so the letters read from top to bottom show which
    // row went where.
    const QStringList keys { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
        QStringLiteral("e"), QStringLiteral("f") };
    const QStringList values { QStringLiteral("10"), QStringLiteral("apple"), QString(), QStringLiteral("9"),
        QStringLiteral("Apple"), QStringLiteral("banana") };
    g.setTextMatrix(0, 2, QStringLiteral("heading"));
    for (int r = 1; r <= 6; ++r) {
        g.setTextMatrix(r, 1, keys.at(r - 1));
        g.setTextMatrix(r, 2, values.at(r - 1));
    }
    // A flag on row b and a colour on a cell of row d, to show that they travel with their rows.
    g.setRowHidden(2, true);
    g.setCell(Grid::CellForeColor, 4, 2, 0x0000FF);
    const auto order = [&] {
        QString keysNow;
        for (int r = 1; r <= 6; ++r)
            keysNow += g.TextMatrix(r, 1);
        return keysNow;
    };
    g.sortRows(2, 2, true);
    // 9 (d) and 10 (a) come first by value, then apple (b) and Apple (e), equal and so in their
    // old order, then banana (f), and the empty text (c) last.
    EXPECT_EQ(order(), QStringLiteral("dabefc"));
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("heading"));
    EXPECT_TRUE(g.rowHidden(3)) << "row b kept its hidden flag";
    EXPECT_EQ(g.Cell(Grid::CellForeColor, 1, 2).toInt(), 0x0000FF) << "row d kept its colour";
    g.sortRows(2, 2, false);
    // The order is turned round, but b still stands before e: equal texts keep the order they had
    // before the sort.
    EXPECT_EQ(order(), QStringLiteral("cfbead"));
    g.sortRows(1, 2, true);
    // The letters in column 1 all differ, so column 2 has no tie to break and the rows are back in
    // their first order.
    EXPECT_EQ(order(), QStringLiteral("abcdef"));
}

// Frozen columns: a second view draws the columns up to the frozen one over the left edge.
TEST(Grid, FrozenColumnsAreDrawnByAViewThatDoesNotScrollSideways)
{
    Grid g;
    // Narrower than the seven data columns together: at 15 twips a pixel each takes 80 pixels, 560
    // in all, so the grid has to scroll to reach the last one.
    g.resize(300, 200);
    g.setRows(5);
    g.setCols(8);
    for (int c = 1; c < 8; ++c)
        g.setColWidth(c, 1200);
    // Hidden before the freeze, so the new view has to take over the state the rows already have.
    g.setRowHidden(2, true);
    g.show();
    g.frozen().setFrozenCols(3);
    ASSERT_TRUE(g.frozen().frozenView());
    for (int c = 1; c < 8; ++c)
        EXPECT_EQ(g.frozen().frozenView()->isColumnHidden(c - 1), c > 3) << c;
    EXPECT_TRUE(g.frozen().frozenView()->isRowHidden(1));
    // Brings the last column into sight, which scrolls the main view sideways; the frozen view
    // must stay at 0.
    g.showCell(1, 7);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.frozen().frozenView()->horizontalScrollBar()->value(), 0);
    // Hidden while the frozen view exists, which then has to follow without a further call from
    // the test. Grid row 3 is section 2.
    g.setRowHidden(3, true);
    EXPECT_TRUE(g.frozen().frozenView()->isRowHidden(2)) << "hidden rows follow";
    // Leaves columns 0 to 2, so column 3, up to which the grid was frozen, is gone and the second
    // view goes with it.
    g.setCols(3);
    EXPECT_EQ(g.frozen().frozenCols(), 0) << "the frozen column went";
    EXPECT_EQ(g.frozen().frozenView(), nullptr);
}
