// Matrix text, its arrays and RTF rows, caret codes, the one-page RTF document and CSV to TSV.
#include "textlib/MatrixText.h"
#include "ListTestSupport.h"
#include "RtfTestSupport.h"

#include <gtest/gtest.h>

using ListTest::diagnosticsOf;
using ListTest::report;
using RtfTest::braceBalance;

namespace {

// The parameter turns whole numbers into doubles too, so num(7) holds 7.0 and not an int.
QVariant num(double value)
{
    return QVariant(value);
}

// The array's cells row by row, each as "text" or a number, for one readable comparison.
QStringList cellsOf(const MatrixArray& array)
{
    QStringList rows;
    // Rows and columns count from 1 to the bound itself. An array without rows skips the loop and
    // gives an empty list.
    for (int32_t r = 1; r <= array.rows(); ++r) {
        QStringList cells;
        for (int32_t c = 1; c <= array.columns(); ++c) {
            const QVariant& v = array.at(r, c);
            cells << (v.typeId() == QMetaType::QString ? u'"' + v.toString() + u'"' : QString::number(v.toDouble()));
        }
        rows << cells.join(u' ');
    }
    return rows;
}

} // namespace

// The first row alone sets the column count: "a\tb\r\nc\td\te" has 2 columns although its second
// row has three cells. Rows are one more than the line breaks, so a final break adds an empty row
// and empty text still counts as one cell.
TEST(MatrixText, ColumnAndRowCounts)
{
    const struct {
        QString text;
        int32_t columns;
        int32_t rows;
    } cases[] = {
        { "", 1, 1 },
        { "a\tb\tc", 3, 1 },
        { "a\tb\r\nc\td\te", 2, 2 },
        { "a\r\nb\r\n", 1, 3 },
        { "\t\t\r\n\t", 3, 2 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatStr_ColumnCount(c.text), c.columns) << c.text;
        EXPECT_EQ(MatStr_RowCount(c.text), c.rows) << c.text;
    }
}

// As values, a cell gives the number it starts with: "12%" reads as 12 and " 2 " as 2, while "n/a"
// and the labels give 0. As texts, the cells keep even their blanks.
TEST(MatrixText, GetMatrixReadsNumbersOrTexts)
{
    const QString text = "Label\tValue\r\n12%\tn/a\r\n1.5\t 2 ";
    MatrixArray values;
    MatStr_GetMatrix(text, values, "VALUE");
    EXPECT_EQ(cellsOf(values), (QStringList { "0 0", "12 0", "1.5 2" }));

    MatrixArray texts;
    MatStr_GetMatrix(text, texts, "STRING");
    EXPECT_EQ(cellsOf(texts), (QStringList { R"("Label" "Value")", R"("12%" "n/a")", R"("1.5" " 2 ")" }));

    // Only the exact kind "STRING" reads texts.
    MatrixArray lower;
    MatStr_GetMatrix("7", lower, "string");
    EXPECT_EQ(lower.at(1, 1), num(7));
}

// The first row fixes the width at three. The row "1" is filled up with zeros, or with empty texts
// when texts are read, and the 7 in the fourth cell of the last row is left out. None of this is
// reported.
TEST(MatrixText, ShortRowsReadAsEmptyAndLaterRowsAreKept)
{
    MatrixArray values;
    const QString lines = diagnosticsOf([&] { MatStr_GetMatrix("a\tb\tc\r\n1\r\n4\t5\t6\t7", values, "VALUE"); });
    EXPECT_EQ(lines, QString());
    EXPECT_EQ(cellsOf(values), (QStringList { "0 0 0", "1 0 0", "4 5 6" }));

    MatrixArray texts;
    // The empty line in the middle is a row of its own, so "x" and "y" stay in row 3.
    MatStr_GetMatrix("h1\th2\r\n\r\nx\ty", texts, "STRING");
    EXPECT_EQ(cellsOf(texts), (QStringList { R"("h1" "h2")", R"("" "")", R"("x" "y")" }));
    EXPECT_EQ(TestEnv::errorOf([&] { texts.at(4, 1); }), 9);
}

TEST(MatrixText, ANumberBeyondTheRangeOfADoubleIsReportedAndLeavesNoArray)
{
    // The array starts with a cell, so that zero rows after the failed call prove the old content
    // was dropped.
    MatrixArray values(1, 1);
    const QString lines = diagnosticsOf([&] { MatStr_GetMatrix("1\t2\r\n1e400\t1e-400", values, "VALUE"); });
    EXPECT_TRUE(lines.contains(report("MatStr_GetMatrix", 6))) << lines;
    EXPECT_TRUE(lines.contains("1e400")) << lines;
    EXPECT_EQ(values.rows(), 0);
    // Too small is not an error: 1e-400 becomes 0, and only 1e400 is beyond the range. The same
    // array can be filled again after the failure.
    MatStr_GetMatrix("1\t1e-400", values, "VALUE");
    EXPECT_EQ(cellsOf(values), (QStringList { "1 0" }));
}

TEST(MatrixText, MaxOfAnArray)
{
    const auto arrayOf = [](const QList<QVariant>& cells) {
        MatrixArray a(1, int32_t(cells.size()));
        // Array columns count from 1 and the list from 0, hence c - 1.
        for (int32_t c = 1; c <= a.columns(); ++c)
            a(1, c) = cells.at(c - 1);
        return a;
    };
    // Numbers that are all negative give an invalid QVariant, the same as an array without cells,
    // so a caller must check isValid before using the result.
    EXPECT_FALSE(MatAry_Max(arrayOf({ num(-3), num(-1) })).isValid());
    EXPECT_FALSE(MatAry_Max(MatrixArray()).isValid());
    EXPECT_EQ(MatAry_Max(arrayOf({ num(2), num(7), num(7) })), num(7));
    // An empty cell between numbers is passed over and does not end the search.
    EXPECT_EQ(MatAry_Max(arrayOf({ num(2), QVariant(), num(0.5) })), num(2));

    MatrixArray grid(2, 2);
    grid(1, 1) = num(1);
    grid(1, 2) = num(3);
    grid(2, 1) = num(9);
    grid(2, 2) = num(4);
    // The largest number is in the second row, so a search of the first row alone would give 3.
    EXPECT_EQ(MatAry_Max(grid), num(9));

    EXPECT_EQ(MatAry_Max(arrayOf({ QVariant("b"), QVariant("a") })), QVariant("b"));
    // A text ranks above the numbers on both sides of it: "a" replaces 5, and the later 8 does not
    // replace "a".
    EXPECT_EQ(MatAry_Max(arrayOf({ num(5), QVariant("a"), num(8) })), QVariant("a"));
}

TEST(CaretCodes, EncodeThenDecodeGivesEveryTextBack)
{
    const QString hostile[] = {
        "plain",
        "^p",
        "^^",
        "x^p y^t z^q",
        "^",
        "a^",
        "^^^p^",
        "line one\r\nline two",
        "cr\ronly and lf\nonly and \r\r\n and \n\r",
        "tab\there \"quoted\"",
        QString(QChar(0x2013)) + " dash " + QChar(0x2014) + "^=^+",
        "^Q^|^1^ ^\r\n",
        "",
    };
    for (const QString& text : hostile) {
        const QString encoded = CaretStr_Encode(text);
        // Encoded text has to fit on one line and between quotation marks, so none of these four
        // characters may be left in it.
        EXPECT_FALSE(
            encoded.contains(u'\r') || encoded.contains(u'\n') || encoded.contains(u'\t') || encoded.contains(u'"'))
            << encoded;
        // This holds only because carets are doubled. A typed "^p" is written "^^p"; left as it
        // is, it would come back as a line break.
        EXPECT_EQ(CaretStr_Decode(encoded), text) << encoded;
    }
}

// The pair CR LF has its own code and must be matched before the single characters: in "\r\r\n"
// the first CR becomes ^c and the remaining pair ^p, not ^c^c^l.
TEST(CaretCodes, KnownForms)
{
    const struct {
        QString text;
        QString encoded;
    } cases[] = {
        { "a\r\nb\nc\rd\te\"f", "a^pb^lc^cd^te^qf" },
        { "a^b", "a^^b" },
        { "x^p", "x^^p" },
        { QString(QChar(0x2013)) + QChar(0x2014), "^=^+" },
        { "\r\r\n", "^c^p" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CaretStr_Encode(c.text), c.encoded) << c.text;
        // The second argument sets the direction: 0 encodes and -1 decodes.
        EXPECT_EQ(CaretStr_Translate(c.text, 0), c.encoded) << c.text;
        EXPECT_EQ(CaretStr_Translate(c.encoded, -1), c.text) << c.encoded;
    }
    // Hand-written values: a caret before anything that is no code, or at the end, stays.
    const struct {
        QString written;
        QString decoded;
    } handWritten[] = {
        { "M^t", "M\t" },
        { "^tM", "\tM" },
        { ";|^^|", ";|^|" },
        { "^|", "^|" },
        { "^Q", "^Q" },
        { "end^", "end^" },
        { "^^p", "^p" },
    };
    // Decoding goes from left to right and takes two carets together, so "^^p" gives "^p" and the
    // p is not read as a code. Case counts as well: ^q is the quotation mark, but ^Q stays as
    // written.
    for (const auto& c : handWritten)
        EXPECT_EQ(CaretStr_Decode(c.written), c.decoded) << c.written;
}

TEST(RtfPage, WritesHeaderTitleAndBody)
{
    // RTF counts font sizes in half points, so size 12 is written as \fs24.
    EXPECT_EQ(RTFStr_Page("Title", "Body", 12),
        RTFStr_PageHeader()
            + "Title\\par \\plain \\f0 \\fs24\\pard\\li283 \\sl480 \\tx283 \\tx283\\tx283 \\tx283 \\par Body\\par }");
    EXPECT_TRUE(RTFStr_PageHeader().startsWith("{\\rtf1\\ansi \\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"));
    EXPECT_TRUE(RTFStr_PageHeader().endsWith("\\fs48 \\b \\pard\\qc \\sl480 "));

    // Typed text stays text: backslashes and braces escaped, line breaks and tabs as control words.
    const QString page = RTFStr_Page("C:\\temp {x}", "one\r\ntwo\tthree caf" + QString(QChar(0xE9)), 10);
    EXPECT_TRUE(page.contains("C:\\\\temp \\{x\\}\\par ")) << page;
    EXPECT_TRUE(page.contains("one\\par two\\tab three caf\\'e9\\par }")) << page;
    EXPECT_EQ(braceBalance(page), 0) << page;
}

// Size 3 is reported but the page is still written, with \fs6. Size 16384 would double to 32768,
// one more than a signed 16-bit number holds, and gives an overflow report and an empty page.
TEST(RtfPage, SizeChecks)
{
    QString page;
    const QString small = diagnosticsOf([&] { page = RTFStr_Page("t", "b", 3); });
    EXPECT_TRUE(small.contains(report("RTFStr_Page", 0))) << small;
    EXPECT_TRUE(page.contains("\\fs6\\pard")) << page;

    const QString large = diagnosticsOf([&] { page = RTFStr_Page("t", "b", 16384); });
    EXPECT_TRUE(large.contains(report("RTFStr_Page", 6))) << large;
    EXPECT_EQ(page, "");

    EXPECT_EQ(diagnosticsOf([&] { page = RTFStr_Page("t", "b", 255); }), QString());
    EXPECT_TRUE(page.contains("\\fs510\\pard")) << page;
}

// Only commas outside quotation marks become tabs. A tab inside them becomes a blank, so that it
// can't be taken for a cell border.
TEST(CsvToTsv, SeparatingCommasBecomeTabs)
{
    const struct {
        QString csv;
        QString tsv;
    } cases[] = {
        { "a,\"b,c\",d", "a\t\"b,c\"\td" },
        { "\"x\ty\",z", "\"x y\"\tz" },
        // A doubled quote closes and reopens the field, so the comma after it is still inside.
        { "\"say \"\"hi, you\"\"\",n", "\"say \"\"hi, you\"\"\"\tn" },
        { "a,\"open\r\nnext,line\",b", "a\t\"open\r\nnext,line\"\tb" },
        { "tab\there,x", "tab\there\tx" },
        { "", "" },
    };
    for (const auto& c : cases) {
        const QString tsv = TSVStr_FromCSVStr(c.csv);
        EXPECT_EQ(tsv, c.tsv) << c.csv;
        // Each character is replaced by exactly one other, so the length may not change.
        EXPECT_EQ(tsv.size(), c.csv.size());
    }
}

TEST(MatrixToRtf, RowsShareTheFirstRowsCellWidth)
{
    const QString row1 = "\\trowd\\trgaph70\\trleft0\\cellx4680\\cellx9360\\pard\\widctlpar\\intbl\\pard\\intbl "
                         "a\\cell b\\cell\\intbl\\row\\pard";
    const QString row2 = "\\trowd\\trgaph70\\trleft0\\cellx4680\\cellx9360\\pard\\widctlpar\\intbl\\pard\\intbl "
                         "c\\cell d\\cell\\intbl\\row\\pard";
    EXPECT_EQ(String_MatrixToRTF("a\tb\r\nc\td"), row1 + row2);
    // The final line break adds a row with one empty cell. It ends at 4680, the width taken from
    // the first row (9360 / 2), and is not stretched over the page.
    EXPECT_EQ(String_MatrixToRTF("a\tb\r\nc\td\r\n"),
        row1 + row2
            + "\\trowd\\trgaph70\\trleft0\\cellx4680\\pard\\widctlpar\\intbl\\pard\\intbl \\cell\\intbl\\row\\pard");

    // Three cells: 9360 / 3; seven: 1337.14 rounds to 1337.
    EXPECT_TRUE(String_MatrixToRTF("a\tb\tc").contains("\\cellx3120\\cellx6240\\cellx9360"));
    EXPECT_TRUE(String_MatrixToRTF("1\t2\t3\t4\t5\t6\t7").contains("\\cellx1337\\cellx2674"));
}

TEST(MatrixToRtf, CellTextsAreEscaped)
{
    // The "\\par" starts the second row as typed text, so its backslash must be doubled or it
    // would act as a control word. The last letter has no one-byte form here and is written by its
    // decimal code, 0x0416 = 1046.
    const QString rtf = String_MatrixToRTF("C:\\temp\t{x}\r\n\\par\t" + QString("caf") + QChar(0xE9) + QChar(0x0416));
    EXPECT_TRUE(rtf.contains(" C:\\\\temp\\cell \\{x\\}\\cell")) << rtf;
    EXPECT_TRUE(rtf.contains(" \\\\par\\cell caf\\'e9\\u1046?\\cell")) << rtf;
    EXPECT_EQ(braceBalance(rtf), 0) << rtf;
}

// The single cell of the first row makes the width 9360. The fourth cell of the second row would
// end at 4 * 9360 = 37440, above 32767, and the whole result is then empty, without the row that
// did fit.
TEST(MatrixToRtf, BoundaryBeyondTheLargestWidthIsReported)
{
    QString rtf = "old";
    const QString lines = diagnosticsOf([&] { rtf = String_MatrixToRTF("one\r\na\tb\tc\td"); });
    EXPECT_TRUE(lines.contains(report("String_MatrixToRTF", 6))) << lines;
    EXPECT_EQ(rtf, "");
}
