// The two-dimensional string table: its size and store growth, loading separated and fixed-width
// files, sorting, searching, and its fixed-width, XML and HTML forms.
#include "textlib/VlmTable.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/xml/XML_Extensions.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The macro is a string literal joined to the next one at compile time; the closing slash lets a
// bare file name be appended.
const QString kData = QStringLiteral(QUORVEX_TEST_DATA_DIR "/vlmtable/");

using TestEnv::diagnostics;
using TestEnv::diagnosticsPath;
using TestEnv::errorOf;

// The used range as rows of cells.
QList<QStringList> cellsOf(const VlmTable& t)
{
    // The result is rectangular: a cell never written inside the used range comes back as an empty
    // text, so the expected lists must spell out short rows in full.
    QList<QStringList> rows;
    for (int32_t r = 0; r < t.Rows(); ++r) {
        QStringList row;
        for (int32_t c = 0; c < t.Columns(); ++c)
            row << t.Cell(r, c);
        rows << row;
    }
    return rows;
}

// The widest row sets the column count, and a short row leaves its remaining cells unwritten. An
// empty text that is given still counts as a written cell and extends the range.
VlmTable tableOf(const QList<QStringList>& rows)
{
    VlmTable t;
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows.at(r).size(); ++c)
            t.SetCell(int32_t(r), int32_t(c), rows.at(r).at(c));
    return t;
}

CoreCollection widths(const QList<int>& w)
{
    CoreCollection c;
    for (int x : w)
        c.Add(x);
    return c;
}

class VlmTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The quote character is state outside the table, so it is set before each test instead of
        // relying on what an earlier one left.
        setQuoteChar(QStringLiteral("\""));
        // Several tests assert that the diagnostics file does not exist, which holds only if
        // records of earlier tests are gone.
        TestEnv::clearDiagnostics();
    }

    // A file of these bytes in a fresh folder.
    static QString fileOf(const QByteArray& bytes, const QString& name = QStringLiteral("in.txt"))
    {
        const QString path = TestEnv::freshDir(QStringLiteral("table")) + QLatin1Char('/') + name;
        TestEnv::writeBytes(path, bytes);
        return path;
    }
};

TEST_F(VlmTableTest, NewTableIsEmpty)
{
    VlmTable t;
    EXPECT_EQ(t.Rows(), 0);
    EXPECT_EQ(t.Columns(), 0);
    EXPECT_EQ(t.Cell(0, 0), QString());
    EXPECT_EQ(t.HTML(1), QStringLiteral("<table border=\"1\">\r\n</table>"));
    XmlDocument parsed;
    ASSERT_TRUE(parsed.loadBytes(t.XML().toUtf8()));
    EXPECT_EQ(parsed.documentElement().name(), QStringLiteral("Table"));
    EXPECT_FALSE(parsed.documentElement().hasChildNodes());

    const QString path = TestEnv::freshDir(QStringLiteral("empty")) + QLatin1String("/out.txt");
    // A save ends with one line break after the rows' own, so a table without rows still gives two
    // bytes.
    t.SaveFixedFormat(path, widths({ 3 }));
    EXPECT_EQ(TestEnv::readBytes(path), QByteArray("\r\n"));
}

TEST_F(VlmTableTest, CellsGrowTheUsedRangeAndTheStore)
{
    VlmTable t;
    // Written before the far cell, so reading it back afterwards shows that growing the store
    // keeps the old contents.
    t.SetCell(1, 1, QStringLiteral("kept"));
    t.SetCell(5000, 2, QStringLiteral("far"));
    EXPECT_EQ(t.Rows(), 5001);
    EXPECT_EQ(t.Columns(), 3);
    // The store runs ahead of the used range: 5001 rows are in use while the last row it can hold
    // is 8192.
    EXPECT_EQ(t.storeLastRow(), 8192);
    EXPECT_EQ(t.Cell(1, 1), QStringLiteral("kept"));
    EXPECT_EQ(t.Cell(5000, 2), QStringLiteral("far"));
    EXPECT_EQ(t.Cell(4000, 0), QString()); // inside the range, never written
    EXPECT_EQ(t.Cell(5001, 0), QString()); // beyond it
    EXPECT_EQ(t.Cell(0, 3), QString());

    // The expected sizes fit doubling with a floor: 64 doubles to 128, which holds column 100, but
    // 128 doubled is 256, short of column 300, so the store then ends at 300 itself.
    EXPECT_EQ(t.storeLastColumn(), 64);
    t.SetCell(0, 100, QStringLiteral("x"));
    EXPECT_EQ(t.storeLastColumn(), 128);
    t.SetCell(0, 300, QStringLiteral("y"));
    EXPECT_EQ(t.storeLastColumn(), 300);
    EXPECT_EQ(t.Columns(), 301);

    // A negative index raises error 9 for writing and for reading, whereas reading past the end
    // just gives an empty text.
    EXPECT_EQ(errorOf([&] { t.SetCell(-1, 0, QStringLiteral("x")); }), 9);
    EXPECT_EQ(errorOf([&] { t.Cell(0, -1); }), 9);
}

TEST_F(VlmTableTest, LoadSeperatedFileSplitsUnquotesAndTrims)
{
    const struct {
        // Raw bytes, because the last case depends on decoding: E9 must read as é and 80 as the
        // euro sign, as in windows-1252.
        QByteArray file;
        // The separator is matched as a whole text: "||" leaves the single bar in "b|c" alone, and
        // an empty separator keeps the line in one cell.
        QString separator;
        // A line break at the end of the file adds no row, a last line without one is still read,
        // and a separator at the end of a line yields one more empty cell.
        QList<QStringList> expected;
        // clang-format off
    } cases[] = {
        {"a,\"b c\",d\r\n", ",", {{"a", "b c", "d"}}},
        {"a, \"b c\" ,d\r\n", ",", {{"a", "\"b c\"", "d"}}}, // blanks outside the quotes keep them
        {"a,b\r\n\r\nc,d\r\n", ",", {{"a", "b"}, {"", ""}, {"c", "d"}}}, // an empty line keeps its row
        {"a,b\nc\rd,e", ",", {{"a", "b"}, {"cd", "e"}}}, // LF ends a line, CR is dropped
        {"a,,b,\r\n", ",", {{"a", "", "b", ""}}},
        {"\"Smith, John\",x\r\n", ",", {{"Smith, John", "x"}}}, // a separator between quotes
        {"\"a, b\"  ,c\r\n", ",", {{"\"a, b\"", "c"}}},
        {"\"open, x\r\n", ",", {{"\"open", "x"}}}, // no closing quote: split as usual
        {"\"a\"b,c\r\n", ",", {{"\"a\"b", "c"}}},
        {"say ''hi'',  x  \r\n", ",", {{"say \"hi\"", "x"}}},
        {"\"\"\r\n", ",", {{""}}},
        {"a\tb  c\r\n", "\t", {{"a", "b  c"}}},
        {"a||b|c\r\n", "||", {{"a", "b|c"}}},
        {"a,b\r\n", "", {{"a,b"}}},
        {"caf\xe9;\x80\r\n", ";", {{QStringLiteral("caf\u00e9"), QStringLiteral("\u20ac")}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Each case needs its own table, since a load leaves in place the cells it does not write.
        VlmTable t;
        t.LoadSeperatedFile(fileOf(c.file), c.separator);
        EXPECT_EQ(cellsOf(t), c.expected);
    }
    // Load failures can be recorded in diagnostics instead of reaching the caller, so a missing
    // file here shows that no case failed unnoticed.
    EXPECT_FALSE(QFile::exists(diagnosticsPath()));
}

TEST_F(VlmTableTest, LoadSeperatedFileAddsToWhatIsThere)
{
    VlmTable t = tableOf({ { "old", "old", "old" }, { "old" }, { "old" } });
    t.LoadSeperatedFile(QStringLiteral("/nonexistent/list.csv"), QStringLiteral(","));
    EXPECT_EQ(t.Rows(), 3); // a missing file changes nothing and is not an error
    EXPECT_FALSE(QFile::exists(diagnosticsPath()));

    // Loading writes from row 0 over the present cells and does not append: "a" replaces only the
    // first cell of row 0, "b" and "c" fill row 1, and row 2 keeps its text.
    t.LoadSeperatedFile(fileOf("a\r\nb,c\r\n"), QStringLiteral(","));
    EXPECT_EQ(cellsOf(t), (QList<QStringList> { { "a", "old", "old" }, { "b", "c", "" }, { "old", "", "" } }));

    const QString dir = TestEnv::freshDir(QStringLiteral("adir"));
    t.LoadSeperatedFile(dir, QStringLiteral(",")); // a folder is no file
    EXPECT_EQ(t.Rows(), 3);
}

TEST_F(VlmTableTest, LoadFixedFileCutsFieldsByWidth)
{
    // Widths are taken one after another and each piece is trimmed. With 3 and 4, "abcdefgh" gives
    // "abc" and "defg" and drops the "h"; a width of 0 gives an empty cell and uses up no
    // characters.
    const struct {
        QByteArray file;
        QList<int> widths;
        QList<QStringList> expected;
    } cases[] = {
        { "abcdefgh\r\n", { 3, 4 }, { { "abc", "defg" } } },
        { "abcdefgh\r\n   \r\n\r\nx\r\n", { 3, 4 }, { { "abc", "defg" }, { "x", "" } } }, // blank lines take no row
        { " a  b   c\r\n", { 3, 3, 10 }, { { "a", "b", "c" } } },
        { "ab\r\n", { 1, 0, 1 }, { { "a", "", "b" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        VlmTable t;
        t.LoadFixedFile(fileOf(c.file), widths(c.widths));
        EXPECT_EQ(cellsOf(t), c.expected);
    }
    EXPECT_FALSE(QFile::exists(diagnosticsPath()));

    VlmTable bad;
    // The first width stores "a" before the negative second one fails. The error is not raised to
    // the caller but recorded, and the check relies on the routine name and number in that record.
    bad.LoadFixedFile(fileOf("abc\r\nxyz\r\n"), widths({ 1, -1 }));
    EXPECT_EQ(bad.Cell(0, 0), QStringLiteral("a")); // what was read before the failure stays
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("'VlmTable.AddFileSeperated', 5,")));
}

TEST_F(VlmTableTest, LoadFixedFileReadsAnOpenFileFromItsStart)
{
    const QString path = fileOf("abcdefgh\r\n12345678\r\n");
    QFile open(path);
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    // Had the loader read on from the current position, only the second line would arrive; the
    // expected two rows show that it goes back to the start.
    open.readLine(); // the position is past the first line
    VlmTable t;
    t.LoadFixedFile(path, widths({ 4 }), &open);
    EXPECT_EQ(cellsOf(t), (QList<QStringList> { { "abcd" }, { "1234" } }));
    // The caller opened the file and keeps ownership, so the loader must not close it.
    EXPECT_TRUE(open.isOpen());
}

TEST_F(VlmTableTest, SaveFixedFormatPadsAndCuts)
{
    VlmTable t = tableOf({ { "ab", "toolongtext", "x" }, { "", "c" } });
    const QString dir = TestEnv::freshDir(QStringLiteral("fixed"));
    const QString path = dir + QLatin1String("/out.txt");
    TestEnv::writeBytes(path, QByteArray(200, 'z')); // an older, longer file is replaced whole
    // Each line is as long as the widths together, 4 + 5 + 0 + 2 = 11 characters: "ab" is padded
    // to 4, "toolongtext" is cut to 5, and "x" vanishes in the zero width.
    t.SaveFixedFormat(path, widths({ 4, 5, 0, 2 }));
    // The third width is 0; the fourth lies beyond the last column and gives blanks.
    EXPECT_EQ(TestEnv::readBytes(path), QByteArray("ab  toolo  \r\n    c      \r\n\r\n"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList { "out.txt" }); // no temporary left

    EXPECT_EQ(errorOf([&] { t.SaveFixedFormat(dir + QLatin1String("/missing/out.txt"), widths({ 1 })); }), 76);
    // A bad width must fail before the target is replaced, which the next check confirms by
    // finding the earlier text.
    EXPECT_EQ(errorOf([&] { t.SaveFixedFormat(path, widths({ -1 })); }), 5);
    EXPECT_EQ(TestEnv::readBytes(path), QByteArray("ab  toolo  \r\n    c      \r\n\r\n")); // untouched
    {
        // The text for these widths needs 24 bytes, two lines of 9 + 2 and a closing line break,
        // so a limit of 8 stops it midway. The block ends the limit's lifetime before the file is
        // read back.
        TestEnv::FileSizeLimit full(8); // no room for the new text: a full disk
        EXPECT_EQ(errorOf([&] { t.SaveFixedFormat(path, widths({ 4, 5 })); }), 61);
    }
    EXPECT_EQ(TestEnv::readBytes(path), QByteArray("ab  toolo  \r\n    c      \r\n\r\n")); // still whole

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // This leaves the position at 16. The save starts at 0 and writes 8 bytes without truncating,
    // so the second half of the old contents remains.
    buffer.write("0123456789ABCDEF");
    t.SaveFixedFormat(QString(), widths({ 1 }), &buffer);
    EXPECT_EQ(buffer.data(), QByteArray("a\r\n \r\n\r\n89ABCDEF")); // written from the start
    EXPECT_TRUE(buffer.isOpen());
}

TEST_F(VlmTableTest, SortOrdersRowsByOneColumn)
{
    // The comparison works on text and ignores case: "10" sorts before "9", an empty text comes
    // first, and "AA" falls between "a" and "ab".
    const struct {
        QList<QStringList> rows;
        int32_t column;
        QList<QStringList> expected;
    } cases[] = {
        { { { "b" } }, 0, { { "b" } } },
        { { { "b", "1" }, { "A", "2" } }, 0, { { "A", "2" }, { "b", "1" } } }, // two rows are sorted too
        { { { "b" }, { "A" }, { "c" } }, 0, { { "A" }, { "b" }, { "c" } } },
        { { { "1", "z" }, { "2", "y" }, { "3", "x" } }, 1, { { "3", "x" }, { "2", "y" }, { "1", "z" } } },
        { { { "10" }, { "9" }, { "1" }, { "" } }, 0, { { "" }, { "1" }, { "10" }, { "9" } } }, // as texts
        { { { "b" }, { "ab" }, { "a" }, { "B" }, { "AA" } }, 0, { { "a" }, { "AA" }, { "ab" }, { "b" }, { "B" } } },
    };
    for (const auto& c : cases) {
        VlmTable t = tableOf(c.rows);
        t.Sort(c.column);
        QList<QStringList> got = cellsOf(t);
        QList<QStringList> expected = c.expected;
        // Only the last case has five rows. "a", "AA" and "ab" take places 0 to 2, so the tie sits
        // at 3 and 4 and is put into one order on both sides.
        if (c.rows.size() == 5) {
            // "b" and "B" are equal under the sort, so their order is free.
            std::sort(got.begin() + 3, got.end());
            std::sort(expected.begin() + 3, expected.end());
        }
        EXPECT_EQ(got, expected);
    }
    EXPECT_FALSE(QFile::exists(diagnosticsPath()));

    VlmTable t = tableOf({ { "b" }, { "a" } });
    // The last store column is 64, so 65 is the first index outside it. The failure is recorded
    // under 'QuickSort' and not raised, and the rows keep their order.
    t.Sort(65); // beyond the store's columns
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("'QuickSort', 9,")));
    EXPECT_EQ(cellsOf(t), (QList<QStringList> { { "b" }, { "a" } }));
}

TEST_F(VlmTableTest, SortKeepsRowsWholeOnLargeTables)
{
    VlmTable t;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        // 7919 and 500 share no factor, so the keys run through all 500 values before repeating,
        // which gives 40 rows for each key. The largest product, about 158 million, still fits an
        // int.
        const int k = (i * 7919) % 500; // many equal keys
        // Zero padding to three digits makes text order equal number order; without it "k10" would
        // sort before "k9".
        t.SetCell(i, 0, QStringLiteral("k%1").arg(k, 3, 10, QLatin1Char('0')));
        t.SetCell(i, 1, QString::number(k));
    }
    t.Sort(0);
    for (int i = 0; i < n; ++i) {
        // The key is rebuilt from the number in column 1, so a row whose cells were separated by
        // the sort fails here.
        ASSERT_EQ(t.Cell(i, 0), QStringLiteral("k%1").arg(t.Cell(i, 1).toInt(), 3, 10, QLatin1Char('0')));
        if (i > 0) {
            ASSERT_LE(t.Cell(i - 1, 0), t.Cell(i, 0));
        }
    }
}

// Rows whose texts rise and then fall again (the order that made the old partition sort
// quadratic) come out sorted, each row whole, equal texts in the order they had.
TEST_F(VlmTableTest, SortOfRisingAndFallingRows)
{
    VlmTable t;
    const int half = 5000;
    for (int i = 0; i < 2 * half; ++i) {
        // The keys climb from 0 to 4999 and then descend: row 5000 gets 9999 - 5000 = 4999 and row
        // 9999 gets 0. Each key thus occurs twice, at rows k and 9999 - k.
        const int k = i < half ? i : 2 * half - 1 - i;
        t.SetCell(i, 0, QStringLiteral("k%1").arg(k, 5, 10, QLatin1Char('0')));
        // The original row number is what later tells two rows with equal keys apart.
        t.SetCell(i, 1, QString::number(i));
    }
    t.Sort(0);
    for (int i = 0; i < 2 * half; ++i) {
        // Key k ends up at rows 2k and 2k + 1, the earlier original first. For k = 3, row 6 must
        // hold "3" and row 7 "9996", which requires a stable sort.
        const int k = i / 2;
        ASSERT_EQ(t.Cell(i, 0), QStringLiteral("k%1").arg(k, 5, 10, QLatin1Char('0'))) << i;
        ASSERT_EQ(t.Cell(i, 1), QString::number(i % 2 == 0 ? k : 2 * half - 1 - k)) << i;
    }
}

TEST_F(VlmTableTest, FindRowMatchesCellsExactly)
{
    // The arguments are the text, the start row and the column; the two-column search adds a
    // second text and its column. The start row itself is searched, and both texts must match in
    // the same row, so row 0 is passed over for "a" with "2".
    VlmTable t = tableOf({ { "a", "1" }, { "b", "1" }, { "a", "2" }, { "A", "3" } });
    const struct {
        const char* what;
        int32_t result;
        int32_t expected;
    } cases[] = {
        { "first match", t.FindRow(QStringLiteral("a"), 0, 0), 0 },
        { "from a start row", t.FindRow(QStringLiteral("a"), 1, 0), 2 },
        { "case matters", t.FindRow(QStringLiteral("A"), 0, 0), 3 },
        { "no match", t.FindRow(QStringLiteral("c"), 0, 0), -1 },
        { "start beyond the last row", t.FindRow(QStringLiteral("a"), 4, 0), -1 },
        { "two columns", t.FindRowTwo(QStringLiteral("a"), 0, 0, QStringLiteral("2"), 1), 2 },
        { "two columns, no match", t.FindRowTwo(QStringLiteral("b"), 0, 0, QStringLiteral("2"), 1), -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // A start row past the end is an ordinary miss giving -1, but a negative one raises error 9.
    EXPECT_EQ(errorOf([&] { t.FindRow(QStringLiteral("a"), -1, 0); }), 9);
}

TEST_F(VlmTableTest, AddItemAndColumnAsCollection)
{
    VlmTable t = tableOf({ { "r0" }, { "r1" }, { "r2" } });
    // The text is split at tabs into the cells of a new row after the last one. An empty text adds
    // nothing, so three rows become four, not five.
    t.AddItem(QStringLiteral("x\ty"));
    t.AddItem(QString());
    EXPECT_EQ(t.Rows(), 4);
    EXPECT_EQ(t.Cell(3, 0), QStringLiteral("x"));
    EXPECT_EQ(t.Cell(3, 1), QStringLiteral("y"));
    t.AddItem(QStringLiteral("\tz"));
    EXPECT_EQ(cellsOf(t).last(), (QStringList { "", "z" }));

    // The second argument is the first row to take, and the collection runs to the last row with
    // empty cells included. A start at row 5, just past the end, gives an empty collection.
    EXPECT_EQ(t.ColumnAsCollection(0, 1).toStringList(), (QStringList { "r1", "r2", "x", "" }));
    EXPECT_EQ(t.ColumnAsCollection(1, 3).toStringList(), (QStringList { "y", "z" }));
    EXPECT_EQ(t.ColumnAsCollection(0, 5).Count(), 0);
}

TEST_F(VlmTableTest, HtmlEscapesEveryCell)
{
    VlmTable t = tableOf({ { "Name", "Note" }, { "<b>Al</b>", "R&D \"x\"" } });
    // The first row uses td like the others, unlike the XML form. Angle brackets and ampersands
    // are escaped, quotes stay as they are, and no line break follows the closing tag.
    EXPECT_EQ(t.HTML(2),
        QStringLiteral("<table border=\"2\">\r\n"
                       "  <tr>\r\n"
                       "    <td>Name</td>\r\n"
                       "    <td>Note</td>\r\n"
                       "  </tr>\r\n"
                       "  <tr>\r\n"
                       "    <td>&lt;b&gt;Al&lt;/b&gt;</td>\r\n"
                       "    <td>R&amp;D \"x\"</td>\r\n"
                       "  </tr>\r\n"
                       "</table>"));
}

TEST_F(VlmTableTest, XmlNodeBuildsRowsOfHeaderAndDataCells)
{
    VlmTable t = tableOf({ { "a", "b" }, { "c", "d" }, { "", "  " } });
    XmlDocument doc = XML_NewDocument(QStringLiteral("windows-1252"));
    // The document is needed to create the node, but placing it in the tree is left to the caller.
    const XmlNode table = t.XmlNode(doc);
    ASSERT_FALSE(table.isNull());
    EXPECT_TRUE(table.parent().isNull()); // not attached
    EXPECT_EQ(table.name(), QStringLiteral("Table"));
    // Each row is flattened to a text such as "tr:th=a,th=b", so one comparison covers element
    // names, order and contents. Blanks in a cell must survive untrimmed, and an empty cell still
    // gets its element.
    QStringList layout;
    for (const XmlNode& tr : table.childNodes()) {
        QStringList cells;
        for (const XmlNode& cell : tr.childNodes())
            cells << cell.name() + QLatin1Char('=') + cell.text();
        layout << tr.name() + QLatin1Char(':') + cells.join(u',');
    }
    EXPECT_EQ(layout, (QStringList { "tr:th=a,th=b", "tr:td=c,td=d", "tr:td=,td=  " }));
}

TEST_F(VlmTableTest, XmlLoadReadsAnyElementOfThatLayout)
{
    XmlDocument doc;
    // Loading goes by position and not by name: children of the given element are rows, and their
    // children are cells.
    ASSERT_TRUE(doc.loadBytes("<x><r><a>1</a><b>2</b></r><r/><r><q>3</q></r></x>"));
    VlmTable t = tableOf({ { "old", "old" }, { "old", "old" } });
    t.XmlLoad(doc.documentElement());
    // The empty second row element writes nothing but still counts, so "old" stays in row 1 and
    // "3" lands in row 2.
    EXPECT_EQ(cellsOf(t), (QList<QStringList> { { "1", "2" }, { "old", "old" }, { "3", "" } }));
    EXPECT_FALSE(QFile::exists(diagnosticsPath()));

    XmlDocument withComment;
    // The comment stands where a cell is expected. The failure is recorded with number 13, and the
    // third row is never reached.
    ASSERT_TRUE(withComment.loadBytes("<x><r><a>1</a></r><r><!-- note --><a>2</a></r><r><a>3</a></r></x>"));
    VlmTable u;
    u.XmlLoad(withComment.documentElement());
    EXPECT_EQ(cellsOf(u), (QList<QStringList> { { "1" } })); // stops at the comment, keeps what it read
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("'VlmTable.XmlLoad', 13,")));
}

// The quoted list file: loads, sorts by its first column, survives XML through a saved document,
// and writes the expected fixed-width file.
TEST_F(VlmTableTest, QuotedListFileRoundTrips)
{
    VlmTable t;
    t.LoadSeperatedFile(kData + QLatin1String("quoted-list.csv"), QStringLiteral(","));
    EXPECT_EQ(cellsOf(t),
        (QList<QStringList> {
            { "30", "Smith, John", "B" },
            { "10", QStringLiteral("\"Caf\u00e9\""), "A" },
            { "2", "say \"hi\"", "a" },
            { "", "", "" },
            { "b20", QStringLiteral("Zo\u00eb"), "" },
            { "apple", "\"x\"y", "c" },
        }));
    t.Sort(0);
    // Text order again: "10" comes before "2", and digits come before letters.
    EXPECT_EQ(t.ColumnAsCollection(0, 0).toStringList(), (QStringList { "", "10", "2", "30", "apple", "b20" }));

    const QString dir = TestEnv::freshDir(QStringLiteral("roundtrip"));
    XmlDocument doc = XML_NewDocument(QStringLiteral("windows-1252"));
    // The node is made from the same document it is appended to.
    doc.appendChild(t.XmlNode(doc));
    doc.save(dir + QLatin1String("/table.xml"));
    XmlDocument reread;
    ASSERT_TRUE(reread.load(dir + QLatin1String("/table.xml")));
    VlmTable back;
    back.XmlLoad(reread.documentElement());
    EXPECT_EQ(cellsOf(back), cellsOf(t));

    XmlDocument fromText;
    // The second route back goes through the XML text instead of a saved document, and must give
    // the same cells.
    ASSERT_TRUE(fromText.loadBytes(t.XML().toUtf8()));
    VlmTable again;
    again.XmlLoad(fromText.documentElement());
    EXPECT_EQ(cellsOf(again), cellsOf(t));

    // The file is written from the table reread from disk, so a loss anywhere along load, sort,
    // save and reread shows up in the comparison.
    back.SaveFixedFormat(dir + QLatin1String("/list.txt"), widths({ 5, 10, 3 }));
    EXPECT_EQ(TestEnv::readBytes(dir + QLatin1String("/list.txt")),
        TestEnv::readBytes(kData + QLatin1String("quoted-list-sorted.txt")));
    EXPECT_FALSE(QFile::exists(diagnosticsPath()));
}

} // namespace
