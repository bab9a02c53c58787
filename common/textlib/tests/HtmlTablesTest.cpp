// HTML tables to matrix text and back, inline tags carried through paragraphs, inherited
// attributes and the HTML subset of text slides as RTF.
#include "textlib/HtmlTables.h"
#include "ListTestSupport.h"
#include "RtfTestSupport.h"
#include "host/AppEnvironment.h"
#include "textlib/MatrixText.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using ListTest::diagnosticsOf;
using ListTest::report;
using RtfTest::braceBalance;

namespace {

// The trailing space belongs to the header: it ends the control word \tx2268, so a body begins
// directly after it. Font \f0 is the default text font and \f1 the symbol font that a WingDings
// font tag selects in the markup cases below.
const QString kHeader = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil Monotype Sorts;}}"
                        "{\\colortbl;\\red0\\green0\\blue0;\\red216\\green208\\blue200;}"
                        "\\deftab720\\plain\\f0\\pard\\li374\\tx720\\tx1134\\tx2268 ";

// The RTF after the fixed header, without the final "}".
QString bodyOf(const QString& rtf)
{
    // These are EXPECT checks because gtest's ASSERT macros cannot be used in a function that
    // returns a value. After a mismatch the cut below still runs, so the comparison in the caller
    // fails as well.
    EXPECT_TRUE(rtf.startsWith(kHeader)) << rtf;
    EXPECT_TRUE(rtf.endsWith(u'}')) << rtf;
    // The brace cut off here closes the group that the header opens, so a body keeps only braces
    // of its own.
    return rtf.mid(kHeader.size()).chopped(1);
}

void writeReserved(const QString& name, const QByteArray& bytes)
{
    // The folder has to exist before the file is written, and mkpath also succeeds when it is
    // already there.
    QDir().mkpath(appEnv().reservedDir());
    TestEnv::writeBytes(appEnv().reservedFile(name), bytes);
}

} // namespace

TEST(HtmlTables, MatrixToHtmlTable)
{
    // The first row becomes TH cells and later rows TD cells. The line break after the first row
    // is written even when no row follows, as the cases "one" and "" show. An empty text still
    // gives one empty header cell.
    const struct {
        QString matrix;
        QString html;
    } cases[] = {
        { "a\tb\r\nc\td",
            "<BLOCKQUOTE><TABLE><TR><TH>a</TH><TH>b</TH></TR>\r\n<TR><TD>c</TD><TD>d</TD></TR></TABLE></BLOCKQUOTE>" },
        { "one", "<BLOCKQUOTE><TABLE><TR><TH>one</TH></TR>\r\n</TABLE></BLOCKQUOTE>" },
        { "", "<BLOCKQUOTE><TABLE><TR><TH></TH></TR>\r\n</TABLE></BLOCKQUOTE>" },
        // Empty cells inside stay; trailing tabs and line breaks of the whole text go.
        { "a\t\tb\r\nc\t\t\r\n",
            "<BLOCKQUOTE><TABLE><TR><TH>a</TH><TH></TH><TH>b</TH></TR>\r\n<TR><TD>c</TD></TR></TABLE></BLOCKQUOTE>" },
        // Caret codes are decoded first: ^t is a cell break, ^p a row break.
        { "a^tb^pc^td",
            "<BLOCKQUOTE><TABLE><TR><TH>a</TH><TH>b</TH></TR>\r\n<TR><TD>c</TD><TD>d</TD></TR></TABLE></BLOCKQUOTE>" },
        // Cell texts are text, never markup.
        { "<b>R&D</b>\t\"q\"\r\n<script>x</script>\t1 > 0",
            "<BLOCKQUOTE><TABLE><TR><TH>&lt;b&gt;R&amp;D&lt;/b&gt;</TH><TH>\"q\"</TH></TR>\r\n"
            "<TR><TD>&lt;script&gt;x&lt;/script&gt;</TD><TD>1 &gt; 0</TD></TR></TABLE></BLOCKQUOTE>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTM_GenTblStr(c.matrix), c.html) << c.matrix;
}

TEST(HtmlTables, HtmlTableToMatrix)
{
    // Each closing cell tag leaves a tab, and the end of the row replaces the last character with
    // a line break. With "a</td>bc" the row so far is a, tab, bc, and dropping the c gives "a\tb".
    // Line breaks and tabs in the source vanish and runs of blanks shrink to one, but a blank
    // between two cells goes into the next cell. Entities are decoded once, so "&amp;lt;" gives
    // "&lt;" and not "<".
    const struct {
        QString html;
        QString matrix;
    } cases[] = {
        { "<table><tr><td>a</td><td>b</td></tr></table>", "a\tb\r\n" },
        { "<TABLE border=1><TR><TH>x</TH></TR><TR><TD>1</TD></TR></TABLE>", "x\r\n1\r\n" },
        { "before<table><tr><td>a</td>\r\n<td>b</td></tr></table>after", "a\tb\r\n" },
        { "<table><tr><td>a</td> <td>b</td></tr></table>", "a\t b\r\n" },
        { "<table><tr><td>a  \r\n  b\tc</td></tr></table>", "a bc\r\n" },
        { "<table><tr><td>a</td></tr><tr></tr><tr><td>b</td></tr></table>", "a\r\n\r\nb\r\n" },
        { "<table><tr><td>R&amp;D &lt;1&gt; &#8364;</td></tr></table>", QString("R&D <1> ") + QChar(0x20AC) + "\r\n" },
        { "<table><tr><td>&amp;lt;</td></tr></table>", "&lt;\r\n" },
        // Text after the last cell loses its last character (where the tab would be), never
        // half of one.
        { "<table><tr><td>a</td>bc</tr><tr><td>x</td>y" + QString::fromUcs4(U"\U0001F600") + "</tr></table>",
            "a\tb\r\nx\ty\r\n" },
        { "no table here", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTM_ToMatStr(c.html), c.matrix) << c.html;

    // An empty input is also reported, with number 0; the table above compares results only.
    const QString lines = diagnosticsOf([] { HTM_ToMatStr(""); });
    EXPECT_TRUE(lines.contains(report("HTM_ToMatStr", 0))) << lines;
}

TEST(HtmlTables, MatrixRoundTripsThroughHtml)
{
    // These texts have no trailing tabs or line breaks, since HTM_GenTblStr would cut them and the
    // trip would not be exact. The carets here are followed by neither t nor p and so stay plain
    // characters, and the entity-like texts must survive one escaping and one decoding.
    const QString matrices[] = {
        "Choice\tCount\tPercent\r\nYes\t12\t40.0%\r\nNo\t18\t60.0%",
        "a\t\tc\r\n\tb\tz",
        "R&D <lab>\t\"quoted\" 'text'\r\n" + QString("caf") + QChar(0xE9) + "\t" + QChar(0x0416) + QChar(0x20AC),
        "&amp;lt;\t&#65;\r\nx^y\t^",
        "single",
    };
    // The way back ends every row with a line break, the last one included, so the result is the
    // matrix plus one more "\r\n".
    for (const QString& matrix : matrices)
        EXPECT_EQ(HTM_ToMatStr(HTM_GenTblStr(matrix)), matrix + "\r\n") << matrix;
}

TEST(HtmlTables, TagsPropagateThroughParagraphs)
{
    // A tag still open at a paragraph's end is closed there and opened again in the next, until
    // its own closing tag comes. Reopened tags are in capitals and in reverse order: <font
    // color=red><i> comes back as <I><FONT COLOR=RED>. Where the closing tag comes first in a
    // paragraph, as in "</B>three", no empty pair is left, yet an empty paragraph between does get
    // one. A bold tag with attributes is not carried.
    const struct {
        QStringList before;
        QStringList after;
    } cases[] = {
        { { "<B>one", "two", "</B>three" }, { "<B>one</B>", "<B>two</B>", "three" } },
        { { "<font color=red><i>a", "b", " </I></FONT>c" },
            { "<font color=red><i>a</FONT></I>", "<I><FONT COLOR=RED>b</I></FONT>", "c" } },
        { { "<u>x</u>", "  y" }, { "<u>x</u>", "  y" } },
        { { "<B class=k>a", "b" }, { "<B class=k>a", "b" } },
        { { "<b><u>a", "", "b</u></b>" }, { "<b><u>a</B></U>", "<U><B></B></U>", "<U><B>b</u></b>" } },
    };
    for (const auto& c : cases) {
        // The call changes the list in place, so each case works on its own copy and the original
        // stays available for the message.
        StrList paragraphs(c.before);
        HTM_PropagateTagsThroughParagraphs(paragraphs);
        EXPECT_EQ(paragraphs.toStringList(), c.after) << c.before.join(" / ");
    }
    // Nothing is carried from one call to the next.
    StrList open { "<B>left open" };
    HTM_PropagateTagsThroughParagraphs(open);
    StrList next { "plain" };
    HTM_PropagateTagsThroughParagraphs(next);
    EXPECT_EQ(next.toStringList(), QStringList { "plain" });
}

TEST(HtmlTables, AttributeInheritance)
{
    // The tag's own attribute comes first, then the one of the parent tag, then the default. An
    // attribute that is present but empty counts as found, so the last case gives "" and neither
    // "men" nor "all".
    EXPECT_EQ(HTM_AtrInh("<field>", "stat", "<slide stat=avg>", ""), "avg");
    EXPECT_EQ(HTM_AtrInh("<td stat=cnt>", "stat", "<th stat=avg>", ""), "cnt");
    EXPECT_EQ(HTM_AtrInh("<td>", "format", "<th>", "0.0"), "0.0");
    EXPECT_EQ(HTM_AtrInh("<td filter=\"\">", "filter", "<th filter=men>", "all"), "");
}

TEST(HtmlToRtf, TextSlideMarkup)
{
    // Only what follows the body tag is converted. A plain <b> or a font tag with a name opens an
    // RTF group; <i>, <u>, <b class=k> and a font tag without a name leave just their text. Line
    // breaks and tabs are dropped outside <pre> and become \par and \tab inside it. Backslashes
    // and braces of the text are escaped, so a typed \par stays visible text, and an entity such
    // as &lt;td&gt; is decoded to text and not taken for a tag.
    const struct {
        QString html;
        QString body;
    } cases[] = {
        { "<body>Hello<br><b>World</b>", "Hello\\par {\\b World}" },
        { "before<body>text", "text" },
        { "<body><p>a<tab>b", "\\par a\\tab b" },
        { "<body><font name=\"WingDings\">x</font><font name=Times>y</font><font>z</font>", "{\\f1 x}{\\f0 y}z" },
        { "<body><i>i</i><u>u</u><b class=k>b</b><td>c", "iubc" },
        { "<body>line\r\none\tand\r\n   \r\n<b>x</b>", "lineoneand   {\\b x}" },
        { "<body><pre>keep\r\nthese\tbreaks</pre>", "keep\\par these\\tab breaks" },
        { "<body>C:\\temp {x} \\par caf" + QString(QChar(0xE9)), "C:\\\\temp \\{x\\} \\\\par caf\\'e9" },
        { "<body>profile=x", "profile=x" },
        { "<body>Fish &amp; Chips &lt;3 &#65;&quot;&amp;lt;", "Fish & Chips <3 A\"&lt;" },
        { "<body><pre>&lt;td&gt;</pre>", "<td>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(bodyOf(HTM_ToRTF(c.html)), c.body) << c.html;
}

TEST(HtmlToRtf, GroupsStayBalanced)
{
    // Closing tags without an opening one, groups left open, and braces within the text: each
    // could unbalance the groups if it were copied or counted carelessly.
    const QString hostile[] = {
        "<body></b></font>}text{",
        "<body><b>open <font name=x>and open",
        "<body><b class=x>a</b></b></font>b",
        "<body><b>{\\rtf1 inner}</b>",
    };
    for (const QString& html : hostile) {
        const QString rtf = HTM_ToRTF(html);
        EXPECT_EQ(braceBalance(rtf), 0) << rtf;
        EXPECT_TRUE(rtf.endsWith(u'}'));
    }
    // The open bold group gets its own brace before the one that ends the document; bodyOf removes
    // only the latter.
    EXPECT_EQ(bodyOf(HTM_ToRTF("<body><b>open")), "{\\b open}");
}

TEST(HtmlToRtf, TableRowsShareTheWidth)
{
    // Each \cellx is the right edge of a cell, not its width, so three cells in 9360 twips end at
    // 3120, 6240 and 9360. These edges stand before the first cell's text, so the cells of a row
    // must be counted before it is written. Both td and th count.
    EXPECT_EQ(bodyOf(HTM_ToRTF("<body><tr><td>a</td><td>b</td><th>c</th></tr>")),
        "\\trowd\\trgaph70\\trleft-70 \\cellx3120\\cellx6240\\cellx9360\\pard\\widctlpar\\intbl \\pard \\intbl "
        "a\\cell b\\cell c\\cell \\intbl\\row\\pard ");
    EXPECT_TRUE(HTM_ToRTF("<body><tr><td>a</td></tr>").contains("\\trleft-70 \\cellx9360\\pard"));
    // A row without cells gets no \cellx at all, and no division by zero cells may happen on the
    // way.
    EXPECT_TRUE(HTM_ToRTF("<body><tr></tr>").contains("\\trleft-70 \\pard\\widctlpar"));
    // Seven cells: whole twips, the last one the full width.
    const QString seven = HTM_ToRTF("<body><TR class=x>" + QString("<td>x</td>").repeated(7) + "</TR>");
    // Each edge is rounded from its exact place: 4 x 9360 / 7 is 5348.57, giving 5349. Adding up a
    // rounded width of 1337 would end at 9359.
    EXPECT_TRUE(seven.contains("\\cellx1337\\cellx2674\\cellx4011\\cellx5349\\cellx6686\\cellx8023\\cellx9360\\pard"))
        << seven;
}

TEST(HtmlToRtf, FileTokensIncludeOnlyPlainFilesOfTheReservedFolder)
{
    writeReserved("bullets.txt", "first {line}\r\nsecond \\line\r\n");
    const QString outside = TestEnv::freshDir("outside") + "/secret.txt";
    TestEnv::writeBytes(outside, "secret\r\n");
    // The link's own name is a plain one inside the folder, so only its target can tell that it
    // leads out. Without the link, the check for "secret" below would pass with nothing to follow.
    ASSERT_TRUE(QFile::link(outside, appEnv().reservedFile("link.txt")));

    // Every line of the file starts with \par, so the first \par after "a" comes from <p> and the
    // second from the file. The final line break adds no paragraph, and "\line" in the file is
    // escaped like any other text.
    EXPECT_EQ(bodyOf(HTM_ToRTF("<body>a<p>file=bullets.txt<p>b")),
        "a\\par \\par first \\{line\\}\\par second \\\\line\\par b");
    // Only the token's own beginning counts, and the name is a plain file name of the folder.
    const struct {
        QString html;
        QString body;
    } stayText[] = {
        { "<body>file=../bullets.txt", "file=../bullets.txt" },
        { "<body>file=" + outside, "file=" + outside },
        { "<body>file=link.txt", "file=link.txt" },
        { "<body>file=", "file=" },
        { "<body>my profile=bullets.txt", "my profile=bullets.txt" },
        { "<body><img file=bullets.txt>", "" },
    };
    for (const auto& c : stayText)
        EXPECT_EQ(bodyOf(HTM_ToRTF(c.html)), c.body) << c.html;
    EXPECT_FALSE(HTM_ToRTF("<body>file=link.txt").contains("secret"));

    QString rtf;
    // The token here does not begin with "file=", so no file is looked for and nothing is logged.
    const QString lines = diagnosticsOf([&] { rtf = HTM_ToRTF("<body>x file=missing.txt"); });
    EXPECT_EQ(bodyOf(rtf), "x file=missing.txt");
    EXPECT_EQ(lines, QString());
    const QString missing = diagnosticsOf([&] { rtf = HTM_ToRTF("<body>file=missing.txt"); });
    // A proper token whose file is missing is replaced by an empty paragraph and reported, unlike
    // the refused names above, which stay as text.
    EXPECT_EQ(bodyOf(rtf), "\\par ");
    EXPECT_TRUE(missing.contains("Missing file: ")) << missing;
}
