// The text builder, the string helper, the random helper and the numeric helper of the shared
// collection library.
#include "host/AppError.h"
#include "host/CoreNumeric.h"
#include "host/CoreRandom.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "testsupport/TestHelpers.h"

#include <gtest/gtest.h>

#include <QSet>
#include <climits>
#include <cmath>
#include <functional>

namespace {

using TestEnv::errorOf;

// ---- CoreStringBuilder ------------------------------------------------------------------------

TEST(CoreStringBuilder, IndentsLinesAndEndsThemWithCrLf)
{
    using Steps = std::function<void(CoreStringBuilder&)>;
    // The steps run on a fresh builder of default width, so each row describes the whole life of
    // one builder.
    struct Case {
        const char* name;
        Steps steps;
        QString expected;
    };
    const Case cases[] = {
        { "a new builder is empty", [](CoreStringBuilder&) {}, "" },
        { "empty line is only CR LF", [](CoreStringBuilder& b) { b.AppendLine(""); }, "\r\n" },
        { "append has no line end",
            [](CoreStringBuilder& b) {
                b.Append("a");
                b.Append("b");
            },
            "ab" },
        { "lines at level 0",
            [](CoreStringBuilder& b) {
                b.AppendLine("a");
                b.AppendLine("b");
            },
            "a\r\nb\r\n" },
        { "nested levels",
            [](CoreStringBuilder& b) {
                b.AppendLine("<tr>");
                b.Indent();
                b.AppendLine("<td>");
                b.Indent();
                b.AppendLine("x");
                b.Outdent();
                b.AppendLine("</td>");
                b.Outdent();
                b.AppendLine("</tr>");
            },
            "<tr>\r\n  <td>\r\n    x\r\n  </td>\r\n</tr>\r\n" },
        { "an empty line carries no blanks",
            [](CoreStringBuilder& b) {
                // The level is already 1 here, so blanks in front of the CR LF would show if empty
                // lines were indented.
                b.Indent();
                b.AppendLine("");
                b.AppendLine("x");
            },
            "\r\n  x\r\n" },
        { "append at the start of a line is indented, the rest of the line is not",
            [](CoreStringBuilder& b) {
                // This text starts a line and gets the two blanks of level 1. The next call
                // continues the same line and gets none, and the line after it stands at level 2
                // with four.
                b.Indent();
                b.Append("}");
                b.AppendLine(" else {");
                b.Indent();
                b.AppendLine("return false;");
                b.Outdent();
                b.AppendLine("}");
            },
            "  } else {\r\n    return false;\r\n  }\r\n" },
        { "ending an open line adds no blanks",
            [](CoreStringBuilder& b) {
                // The line is already open, so the empty AppendLine adds just the CR LF.
                b.Indent();
                b.Append("}");
                b.AppendLine("");
            },
            "  }\r\n" },
        { "indentation changes only the lines that start afterwards",
            [](CoreStringBuilder& b) {
                // The level rises while the line of "a" is still open. "b" continues that line
                // without blanks, and "c" is the first text to be indented.
                b.Append("a");
                b.Indent();
                b.AppendLine("b");
                b.AppendLine("c");
            },
            "ab\r\n  c\r\n" },
        { "outdent never goes below level 0",
            [](CoreStringBuilder& b) {
                // If the level could sink to -2 here, the single Indent below would not bring it
                // back to 1, and "b" would stand without blanks.
                b.Outdent();
                b.Outdent();
                b.AppendLine("a");
                b.Indent();
                b.AppendLine("b");
            },
            "a\r\n  b\r\n" },
        { "a text that ends a line lets the next text start one",
            [](CoreStringBuilder& b) {
                // SetText keeps the level, and the builder has to see from the new text whether a
                // line is open. This one ends in CR LF, so "y" starts a line and is indented.
                b.Indent();
                b.SetText("x\r\n");
                b.Append("y");
            },
            "x\r\n  y" },
        { "a text without line end continues its last line",
            [](CoreStringBuilder& b) {
                // Without a line end the last line counts as open, so "y" follows "x" directly.
                b.Indent();
                b.SetText("x");
                b.AppendLine("y");
            },
            "xy\r\n" },
        { "set text replaces everything",
            [](CoreStringBuilder& b) {
                b.AppendLine("a %NQ% b %NQ%");
                // The replacement works on a copy, because QString::replace changes the string it
                // is called on. The copy is then handed back as the whole text.
                b.SetText(QString(b.Text()).replace("%NQ%", "Q7"));
            },
            "a Q7 b Q7\r\n" },
        { "set text to empty starts afresh",
            [](CoreStringBuilder& b) {
                // Leaves a line open. Setting the text to empty must forget that too, or "z" would
                // be taken as its continuation and lose its blanks.
                b.Append("junk");
                b.SetText("");
                b.Indent();
                b.Append("z");
            },
            "  z" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreStringBuilder b;
        c.steps(b);
        EXPECT_EQ(b.Text(), c.expected);
        // The length counts characters with the line ends included, so a single empty line has
        // length 2.
        EXPECT_EQ(b.Length(), c.expected.size());
    }
}

// The blanks of a line are width times level: 5 at level 1 gives five, and 1 at level 2 gives two.
// The level itself does not depend on the width.
TEST(CoreStringBuilder, IndentWidthIsTheBuildersOwn)
{
    CoreStringBuilder five(5);
    five.Indent();
    five.AppendLine("[ ]");
    EXPECT_EQ(five.Text(), "     [ ]\r\n");

    CoreStringBuilder b;
    b.setIndentWidth(1);
    b.Indent();
    b.Indent();
    b.AppendLine("x");
    EXPECT_EQ(b.Text(), "  x\r\n");
    EXPECT_EQ(b.indentLevel(), 2);
}

// The count shows that no line was lost or doubled over many appends, and the two ends show that
// the order was kept.
TEST(CoreStringBuilder, LargeOutputKeepsEveryLine)
{
    CoreStringBuilder b;
    const int lines = 20000;
    for (int i = 0; i < lines; ++i)
        b.AppendLine(QString::number(i));
    EXPECT_EQ(b.Text().count("\r\n"), lines);
    EXPECT_TRUE(b.Text().startsWith("0\r\n1\r\n"));
    EXPECT_TRUE(b.Text().endsWith("\r\n19999\r\n"));
}

// ---- CoreStringUtil ---------------------------------------------------------------------------

TEST(CoreStringUtil, QuotePutsTheTextBetweenDoubleQuotes)
{
    // The quotes are put round the text as it is. Nothing is escaped or doubled, so quoting a text
    // that holds quotes cannot be undone by a simple parser.
    const std::pair<QString, QString> cases[] = {
        { "", "\"\"" },
        { "Sect3", "\"Sect3\"" },
        { "a \"b\"", "\"a \"b\"\"" }, // an embedded double quote stays
        { "1,5", "\"1,5\"" },
    };
    for (const auto& [text, quoted] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(CoreStringUtil::Quote(text), quoted);
        EXPECT_EQ(CoreStringUtil::Enquote(text), quoted);
        // The helper can also be reached through its shared instance and must answer the same
        // there.
        EXPECT_EQ(CoreStringUtil::instance().Quote(text), quoted);
    }
}

// Named references are decoded in lower case and with their semicolon. Numeric ones may be decimal
// or, after x or X, hexadecimal. Whatever does not form a valid reference stays in the text letter
// for letter.
TEST(CoreStringUtil, HtmlDecodeTurnsReferencesBackIntoCharacters)
{
    // Decoded text is not read again: "&amp;lt;" gives "&lt;" and not "<". The numbers left alone
    // are 0, a surrogate such as D800 and values above 10FFFF, none of which stands for a usable
    // character. In "&&lt;" the first "&" stays and the search goes on right after it.
    const std::pair<QString, QString> cases[] = {
        { "", "" },
        { "no references", "no references" },
        { "&amp;&lt;&gt;&quot;&apos;&#39;", "&<>\"''" },
        { "a&nbsp;b", QString::fromUtf8("a\u00a0b") },
        { "&#65;&#x42;&#X43;&#x00e9;", QString::fromUtf8("ABC\u00e9") },
        { "&#x1F600;", QString::fromUtf8("\U0001F600") },
        { "&#128512;", QString::fromUtf8("\U0001F600") },
        { "&#150;&#128;", QString::fromUtf8("\u2013\u20ac") }, // 128..159 read as Windows-1252
        { "&amp;lt;", "&lt;" }, // one pass only
        { "&amp;amp;", "&amp;" },
        // Left as they are:
        { "AT&T", "AT&T" },
        { "&", "&" },
        { "&amp", "&amp" },
        { "&AMP;", "&AMP;" },
        { "&unknown;", "&unknown;" },
        { "& amp;", "& amp;" },
        { "&;", "&;" },
        { "&#;", "&#;" },
        { "&#x;", "&#x;" },
        { "&#0;", "&#0;" },
        { "&#xD800;", "&#xD800;" },
        { "&#x110000;", "&#x110000;" },
        { "&#99999999999;", "&#99999999999;" },
        { "&#12a;", "&#12a;" },
        { "&#xG1;", "&#xG1;" },
        { "&&lt;", "&<" },
        { "x &lt;;", "x <;" },
    };
    for (const auto& [text, decoded] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(CoreStringUtil::HtmlDecode(text), decoded);
    }
}

// After a match the search goes on behind it: "aa" is found in "aaaa" at 0 and 2, but in "aaa"
// just once. An empty part counts as 0, since it would otherwise match everywhere.
TEST(CoreStringUtil, CountOfCountsOccurrencesThatDoNotOverlap)
{
    struct Case {
        QString text;
        QString part;
        bool caseSensitive;
        int count;
    };
    const Case cases[] = {
        { "a|b|c", "|", true, 2 },
        { "", "|", true, 0 },
        { "abc", "", true, 0 },
        { "|||", "|", true, 3 },
        { "aaaa", "aa", true, 2 },
        { "aaa", "aa", true, 1 },
        { "abAB", "ab", true, 1 },
        { "abAB", "ab", false, 2 },
        { "%Q5_1%", "%", true, 2 },
        { "Q5_A_3", "_", true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.part.toStdString());
        EXPECT_EQ(CoreStringUtil::CountOf(c.text, c.part, c.caseSensitive), c.count);
    }
    // The last argument may be left out. A bar has no case, so this result holds whatever the
    // default is.
    EXPECT_EQ(CoreStringUtil::CountOf("a|b", "|"), 1);
}

TEST(CoreStringUtil, ServerFolderPathIsThePathOfTheAddressEndingInSlash)
{
    struct Case {
        QString address;
        QString folder;
    };
    // clang-format off
    const Case cases[] = {
        { "http://www.host.com/surveys/s1",          "/surveys/s1/" },
        { "http://www.host.com/surveys/s1/",         "/surveys/s1/" },
        { "https://host:8080/a/b/c?x=1#top",         "/a/b/c/" },
        { "http://host/a/b#frag/x",                  "/a/b/" },
        { "http://www.host.com",                     "/" },
        { "http://www.host.com/",                    "/" },
        { "ftp://user@host/pub/surveys",             "/pub/surveys/" },
        { "//host/share/s",                          "/share/s/" },
        { "www.host.com/surveys",                    "/surveys/" },
        { "www.host.com",                            "/" },
        { "/surveys/s1",                             "/surveys/s1/" },
        { "  http://host/s  ",                       "/s/" },
        { "http:\\\\host\\surveys\\s1",              "/surveys/s1/" },
        { "http://host/%7Eann/s%20one",              "/%7Eann/s%20one/" },
        { "",                                        "/" },
        { "?only=query",                             "/" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(CoreStringUtil::ServerFolderPath(c.address), c.folder);
    }
}

// The bounds count characters from the left: the first a characters stay, and so does everything
// after character b. For "abcdef" with 2 and 4, "ab" and "ef" remain. Bounds outside the text are
// moved to its ends, so -3 works as 0 and 99 as 6.
TEST(CoreStringUtil, RemoveRangeCutsOutCharactersAfterAUpToB)
{
    struct Case {
        QString text;
        int a;
        int b;
        QString expected;
    };
    const Case cases[] = {
        { "abcdef", 2, 4, "abef" }, // characters 3 and 4
        { "abcdef", 0, 1, "bcdef" },
        { "abcdef", 5, 6, "abcde" },
        { "abcdef", 0, 6, "" },
        { "abcdef", 3, 3, "abcdef" }, // nothing between
        { "abcdef", 4, 2, "abcdef" }, // reversed bounds remove nothing
        { "abcdef", -3, 2, "cdef" }, // clamped to the text
        { "abcdef", 3, 99, "abc" },
        { "abcdef", 10, 20, "abcdef" },
        { "", 0, 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.a) + ".." + std::to_string(c.b));
        EXPECT_EQ(CoreStringUtil::RemoveRange(c.text, c.a, c.b), c.expected);
    }
}

// ---- CoreRandom -------------------------------------------------------------------------------

TEST(CoreRandom, RandomIntStaysWithinBothBoundsAndReachesEach)
{
    struct Case {
        int upper;
        int lower;
    };
    // The rows at INT_MAX and INT_MIN are there for the arithmetic: computing upper + 1 in int
    // would overflow for the first of them.
    const Case cases[] = {
        { 3, 1 },
        { 1, 3 }, // bounds in either order
        { 5, 5 },
        { 0, -2 },
        { INT_MAX, INT_MAX - 1 },
        { INT_MIN + 1, INT_MIN },
        { 32767, 32766 },
    };
    // A seeded generator and one made without a seed go through the same checks.
    CoreRandom seeded(20240611u);
    CoreRandom global;
    for (CoreRandom* random : { &seeded, &global }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.upper) + ", " + std::to_string(c.lower));
            const int lo = std::min(c.upper, c.lower);
            const int hi = std::max(c.upper, c.lower);
            bool sawLow = false;
            bool sawHigh = false;
            // Ranges of at most three values: 2000 draws miss an end with a chance below 1e-350.
            for (int i = 0; i < 2000 && !(sawLow && sawHigh); ++i) {
                // Takes turns between the two names of the draw, so both are held to the same
                // bounds.
                const int n = (i % 2 == 0) ? random->RandomInt(c.upper, c.lower) : random->Next(c.upper, c.lower);
                // Stops the test at the first number outside the range instead of reporting up to
                // 2000 of them.
                ASSERT_GE(n, lo);
                ASSERT_LE(n, hi);
                sawLow = sawLow || n == lo;
                sawHigh = sawHigh || n == hi;
            }
            EXPECT_TRUE(sawLow);
            EXPECT_TRUE(sawHigh);
        }
    }
}

// The range has 4294967296 values, one more than an unsigned 32-bit number can hold, so its size
// has to be worked out in a wider type.
TEST(CoreRandom, TheWholeRangeOfIntIsAllowed)
{
    CoreRandom random;
    for (int i = 0; i < 100; ++i) {
        const int n = random.RandomInt(INT_MAX, INT_MIN);
        EXPECT_GE(n, INT_MIN);
        EXPECT_LE(n, INT_MAX);
    }
}

// Next and RandomInt must draw alike from equal seeds, or the two sequences would part.
TEST(CoreRandom, ASeedRepeatsTheSequence)
{
    CoreRandom a(7u);
    CoreRandom b(7u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.Next(1000, 1), b.RandomInt(1000, 1));
    // Both generators have made 20 draws by now, so the texts match only if the state behind them
    // does too.
    EXPECT_EQ(a.RandomText(15), b.RandomText(15));
}

TEST(CoreRandom, RandomTextHasTheLengthAndOnlyLowerCaseLettersAndDigits)
{
    CoreRandom random;
    for (int length : { -1, 0, 1, 8, 15, 200 }) {
        SCOPED_TRACE(length);
        const QString text = random.RandomText(length);
        // A negative length counts as 0 and gives an empty text.
        EXPECT_EQ(text.size(), std::max(0, length));
        for (QChar c : text)
            EXPECT_TRUE((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) << QString(c).toStdString();
    }
    // Fresh texts: 50 boundaries of 15 characters do not repeat.
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i)
        seen.insert(random.RandomText(15));
    // A set drops repeats, so a size of 50 means that all the texts differ.
    EXPECT_EQ(seen.size(), 50);
    // Over many characters, every character of the alphabet turns up.
    QSet<QChar> used;
    for (QChar c : random.RandomText(5000))
        used.insert(c);
    EXPECT_EQ(used.size(), CoreRandom::alphabet().size());
}

// ---- CoreNumeric / CoreMath --------------------------------------------------------------------

TEST(CoreNumeric, MaxMinAndIsEven)
{
    // Each row is checked on CoreNumeric and on CoreMath, which have to agree.
    struct Case {
        int a;
        int b;
        int max;
        int min;
    };
    // The last row rules out a comparison by subtraction, because INT_MIN - INT_MAX does not fit
    // in an int.
    const Case cases[] = {
        { 1, 2, 2, 1 },
        { 2, 1, 2, 1 },
        { -5, -7, -5, -7 },
        { 3, 3, 3, 3 },
        { INT_MIN, INT_MAX, INT_MAX, INT_MIN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        EXPECT_EQ(CoreNumeric::Max(c.a, c.b), c.max);
        EXPECT_EQ(CoreNumeric::Min(c.a, c.b), c.min);
        EXPECT_EQ(CoreMath::Max(c.a, c.b), c.max);
        EXPECT_EQ(CoreMath::Min(c.a, c.b), c.min);
    }
    // The arguments may be of different types, and the result must not be cut to the narrower one:
    // 3.5 keeps its fraction.
    EXPECT_DOUBLE_EQ(CoreMath::Max(2, 3.5), 3.5);
    EXPECT_DOUBLE_EQ(CoreMath::Min(2, 3.5), 2.0);
    // The shift is done on a qint64, as 2 to the power of 40 does not fit in an int.
    EXPECT_EQ(CoreMath::Max(qint64(1) << 40, 7), qint64(1) << 40);

    // Negative odd numbers matter here: in C++ -1 % 2 is -1, so a test for a remainder of 1 would
    // call -1 even.
    const std::pair<int, bool> evens[] = { { 0, true }, { 1, false }, { 2, true }, { -1, false }, { -4, true },
        { INT_MIN, true }, { INT_MAX, false } };
    for (const auto& [n, even] : evens) {
        SCOPED_TRACE(n);
        EXPECT_EQ(CoreNumeric::IsEven(n), even);
        EXPECT_EQ(CoreMath::IsEven(n), even);
    }
}

// 170 is the last number whose factorial, about 7.257e306, fits in a double; that of 171 would be
// about 1.24e309. Beyond it error 6 is raised instead of returning infinity, and a negative number
// raises error 5.
TEST(CoreNumeric, FactorialUpToTheDoubleRange)
{
    const std::pair<int, double> cases[] = { { 0, 1.0 }, { 1, 1.0 }, { 5, 120.0 }, { 10, 3628800.0 } };
    for (const auto& [n, f] : cases)
        EXPECT_DOUBLE_EQ(CoreMath::factorial(n), f);
    EXPECT_TRUE(std::isfinite(CoreMath::factorial(170)));
    EXPECT_GT(CoreMath::factorial(170), 7.25e306);
    EXPECT_EQ(errorOf([] { CoreMath::factorial(171); }), 6);
    EXPECT_EQ(errorOf([] { CoreMath::factorial(32767); }), 6);
    EXPECT_EQ(errorOf([] { CoreMath::factorial(-1); }), 5);
}

} // namespace
