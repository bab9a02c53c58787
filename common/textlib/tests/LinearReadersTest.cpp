// Readers that work in one pass give the results of the plain forms of their rules: each plain
// form below states a rule the way it reads (whole-text replacement passes, a search of the
// pending list per tag, a copy per removal, a rescan per piece), and many generated inputs built
// from the pieces that matter to that rule are compared. Then the input shapes that once took
// quadratic time or memory, each with the result it must give.
#include "ListTestSupport.h"
#include "testsupport/TestEnvironment.h"
#include "textlib/HtmlTables.h"
#include "textlib/Lst_Edit.h"
#include "textlib/Lst_Parse.h"
#include "textlib/MatrixText.h"
#include "textlib/Ser_Series.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"
#include "textlib/TagMarkup.h"
#include "textlib/VlmTable.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <functional>

using namespace ListTest;

namespace {

// A text of up to `maxPieces` pieces drawn from the list.
QString textOf(QRandomGenerator& random, const QStringList& pieces, int maxPieces)
{
    QString text;
    const int n = int(random.bounded(maxPieces + 1));
    for (int i = 0; i < n; ++i)
        text += pieces.at(int(random.bounded(int(pieces.size()))));
    return text;
}

void compareOnGeneratedTexts(const QStringList& pieces, int maxPieces,
    const std::function<QString(const QString&)>& plain, const std::function<QString(const QString&)>& oneRead,
    int count = 20000)
{
    QRandomGenerator random(20);
    for (int i = 0; i < count; ++i) {
        const QString text = textOf(random, pieces, maxPieces);
        ASSERT_EQ(oneRead(text), plain(text)) << text;
    }
}

// The entity table's rows that the pieces below can form, in the table's order, each applied to
// the whole text after the rows before it.
QString entitiesByReplacementPasses(QString s)
{
    const std::pair<const char*, QChar> rows[] = {
        { "&Aacute;", QChar(0xC1) },
        { "&&amp;", u'&' },
        { "&amp;", u'&' },
        { "&gt;", u'>' },
        { "&lt;", u'<' },
        { "&nbsp;", u' ' },
    };
    for (const auto& [name, character] : rows)
        s.replace(QLatin1String(name), QString(character));
    return s;
}

TEST(LinearReaders, EntityDecodingMatchesReplacementPassesInTableOrder)
{
    // The pieces form no other name of the table.
    compareOnGeneratedTexts(
        { "&", "&&amp;", "amp;", "&amp;", "lt;", "gt;", "&lt;", "Aacute;", "x", ";", "nbsp;", "&nbsp;", "A" }, 8,
        entitiesByReplacementPasses, [](const QString& s) { return String_ConvertHTM(s, false); });
}

bool blankToken(const QString& token)
{
    return !token.isEmpty() && token.count(u' ') == token.size();
}

// The pending opening tags in a list, searched with XMLLst_FindTag for every tag.
QString deleteEmptyTagsBySearchingTheList(const QString& markup)
{
    if (markup.isEmpty())
        return QString();
    StrList tokens;
    XML_Parse(markup, tokens);
    QString out;
    StrList pending;
    const auto flush = [&] {
        for (const QString& item : pending)
            out += item;
        pending.unload();
    };
    for (const QString& token : tokens) {
        if (blankToken(token)) {
            if (pending.isEmpty())
                out += token;
            else
                pending[pending.count()] += token;
        } else if (!token.startsWith(u'<') || XML_IsSelfClosedTag(token) || XML_IsVoidTag(token)) {
            flush();
            out += token;
        } else if (token.startsWith(QLatin1String("</"))) {
            const int32_t opening = XMLLst_FindTag(pending, XML_OpenTagOf(token));
            if (opening > 0) {
                pending.removeAt(opening);
            } else {
                flush();
                out += token;
            }
        } else {
            pending.append(token);
        }
    }
    return out;
}

TEST(LinearReaders, EmptyTagRemovalMatchesASearchOfThePendingTags)
{
    compareOnGeneratedTexts(
        { "<b>", "</b>", "<b class=x>", "<b class=x y>", "</b class=x>", "</b >", "<i>", "</i>", " ", "  ", "x", "<br>",
            "<img src=a>", "<p/>", "<b", "</", "<!-- c > d -->", "\t", "<B>", "</B>", "<bb>", "</bb>" },
        12, deleteEmptyTagsBySearchingTheList, XML_DeleteEmptyTags);
}

QString ltrimByCopying(const QString& text, const QString& pattern)
{
    QString s = text;
    for (;;) {
        s = String_TrimCR(s);
        if (!s.startsWith(pattern))
            return s;
        if (s == pattern)
            return QString();
        s = String_Tail(s, pattern.size() + 1);
    }
}

QString rtrimByCopying(const QString& text, const QString& pattern)
{
    QString s = text;
    while (!s.isEmpty() && s.endsWith(pattern))
        s = String_RTrimCR(s.left(s.size() - pattern.size()));
    return s;
}

TEST(LinearReaders, PatternTrimmingMatchesACopyPerRemoval)
{
    const QStringList pieces { "a", "b", " ", "\t", "ab", "\r\n", "ba" };
    for (const QString pattern : { "ab", "a", " a", "a ", "ab ab", "\tb" }) {
        SCOPED_TRACE(pattern.toStdString());
        compareOnGeneratedTexts(
            pieces, 10, [&](const QString& s) { return ltrimByCopying(s, pattern); },
            [&](const QString& s) { return String_LTrimStr(s, pattern); });
        compareOnGeneratedTexts(
            pieces, 10, [&](const QString& s) { return rtrimByCopying(s, pattern); },
            [&](const QString& s) { return String_RTrimStr(s, pattern); });
    }
}

TEST(LinearReaders, SeriesItemsMatchCountingBarsPerItem)
{
    compareOnGeneratedTexts(
        { "|", "a", "b|", "||", "xy" }, 10,
        [](const QString& series) {
            StrList list;
            for (int32_t i = 1; i <= Ser_Count(series); ++i)
                list.append(Ser_GetItem(series, i).toString());
            return list.items().join(u'\n') + QString::number(list.count());
        },
        [](const QString& series) {
            StrList list;
            Lst_AppendSer(list, series);
            return list.items().join(u'\n') + QString::number(list.count());
        });
}

// A line split as the separated-file loader's rule reads: a piece that begins with the quote runs
// to the first later quote that blanks and then the separator or the line's end follow.
QStringList piecesByRescanning(const QString& line, const QString& separator, const QString& quote)
{
    QStringList pieces;
    if (line.isEmpty())
        return pieces;
    qsizetype pos = 0;
    for (;;) {
        qsizetype end = -1;
        if (QStringView(line).mid(pos).startsWith(quote)) {
            for (qsizetype q = line.indexOf(quote, pos + quote.size()); q >= 0 && end < 0;
                 q = line.indexOf(quote, q + quote.size())) {
                qsizetype after = q + quote.size();
                while (after < line.size() && line.at(after) == u' ')
                    ++after;
                if (after == line.size() || QStringView(line).mid(after).startsWith(separator))
                    end = after;
            }
        }
        if (end < 0) {
            end = line.indexOf(separator, pos);
            if (end < 0)
                end = line.size();
        }
        pieces.append(line.mid(pos, end - pos));
        if (end >= line.size())
            return pieces;
        pos = end + separator.size();
        if (pos >= line.size()) {
            pieces.append(QString());
            return pieces;
        }
    }
}

TEST(LinearReaders, SeparatedLinesMatchARescanPerQuotedPiece)
{
    const QString path = TestEnv::freshDir("linear-csv") + "/line.csv";
    for (const QString separator : { ",", ";;" }) {
        SCOPED_TRACE(separator.toStdString());
        compareOnGeneratedTexts(
            { "\"", ",", " ", "a", ";", ";;", "\"\"" }, 12,
            [&](const QString& line) {
                QStringList cells;
                for (const QString& piece : piecesByRescanning(line, separator, "\""))
                    cells.append(String_Unquote(piece).trimmed());
                return cells.join(u'|');
            },
            [&](const QString& line) {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(line.toLatin1());
                file.close();
                VlmTable table;
                table.LoadSeperatedFile(path, separator);
                QStringList cells;
                for (int32_t c = 0; c < table.Columns(); ++c)
                    cells.append(table.Cell(0, c));
                return cells.join(u'|');
            },
            2000);
    }
}

TEST(LinearReaders, ARowLeftOpenEndsWhereTheNextRowStarts)
{
    // Each row counts its own cells: the first, left open, one; the second two. Counting on to the
    // next "</tr>" made every open row list the cells of all rows after it, so the document grew
    // with the square of the rows.
    const QString rtf = HTM_ToRTF("<body><tr><td>a</td><tr><td>b</td><td>c</td></tr>");
    EXPECT_TRUE(rtf.contains("\\trleft-70 \\cellx9360\\pard\\widctlpar\\intbl \\pard \\intbl a\\cell \\trowd")) << rtf;
    EXPECT_TRUE(rtf.contains("\\cellx4680\\cellx9360\\pard")) << rtf;
    const QString open = HTM_ToRTF("<body><table>" + QStringLiteral("<tr><td>x</td>").repeated(2000));
    EXPECT_LT(open.size(), 2000 * 120);
}

TEST(LinearReaders, AWideHeaderOverShortRowsIsRefusedClearly)
{
    // 6000 header cells over 6000 rows of one cell: 18 KB of text that would make 36 million
    // cells.
    QFile fixture(QStringLiteral(QUORVEX_TEST_DATA_DIR "/linear/wide-header.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(fixture.readAll());
    ASSERT_EQ(MatStr_ColumnCount(text), 6000);
    MatrixArray array(2, 2);
    const QString lines = diagnosticsOf([&] { MatStr_GetMatrix(text, array, "STRING"); });
    EXPECT_EQ(array.rows(), 0);
    EXPECT_EQ(array.columns(), 0);
    EXPECT_TRUE(lines.contains(report("MatStr_GetMatrix", 7))) << lines;
    EXPECT_TRUE(lines.contains("6001 rows and 6000 columns")) << lines;

    // Within the limit a wide header is read, and the cells a row lacks read as empty without
    // being stored: 4000 x 4000 cells from 12 KB of text.
    const QString wide = QString(3999, u'\t') + QStringLiteral("\r\nx").repeated(3999);
    MatStr_GetMatrix(wide, array, "STRING");
    ASSERT_EQ(array.rows(), 4000);
    ASSERT_EQ(array.columns(), 4000);
    EXPECT_EQ(array.at(4000, 1), QVariant(QStringLiteral("x")));
    EXPECT_EQ(array.at(4000, 4000), QVariant(QString()));
    EXPECT_EQ(array.at(1, 4000), QVariant(QString()));
    MatStr_GetMatrix(wide, array, "VALUE");
    EXPECT_EQ(array.at(4000, 4000), QVariant(0.0));
}

TEST(LinearReaders, SortHandlesRisingThenFallingOrder)
{
    // Organ-pipe order puts the greatest item in the middle of every part: with the middle item
    // as pivot alone, 100 000 items took billions of comparisons.
    QStringList items;
    const int n = 100000;
    for (int i = 0; i < n; ++i)
        items.append(QStringLiteral("%1").arg(i < n / 2 ? i : n - i, 6, 10, QLatin1Char('0')));
    StrList list(items);
    Lst_Sort(list);
    QStringList expected = items;
    expected.sort();
    EXPECT_EQ(list.items(), expected);
}

TEST(LinearReaders, AnImageInsideAnOpenTagGivesNoSecondAltText)
{
    // One tag, one alt text: the "<img" inside the tag does not repeat it, so the result never
    // grows faster than the text.
    EXPECT_EQ(String_StripTags("<img <img alt=\"A\">x"), "Ax");
    EXPECT_EQ(String_StripTags(QStringLiteral("<img").repeated(1000) + "alt=\"A\">x"), "Ax");
}

} // namespace
