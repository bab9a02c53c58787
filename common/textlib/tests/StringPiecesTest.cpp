// Pieces, positions, matching, trimming, quoting and column letters.
#include "DiagnosticsProbe.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/SettingsStore.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/TestHelpers.h"
#include "textlib/String_Pieces.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString Q = QStringLiteral("\"");

// The call is stored rather than its result, so the function under test runs inside the loop of
// runCases and a failure there is printed with the label of its row.
struct TextCase {
    const char* what;
    std::function<QString()> call;
    QString expected;
};

// EXPECT_EQ does not end the test, so the rows after a failing one still run. The calls finish
// before this returns, which lets rows capture local variables by reference.
void runCases(std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;
}

// Whether exactly one diagnostics line was written by `call`, for `procedure` with `number`.
testing::AssertionResult reportsOnce(const std::function<void()>& call, const QString& procedure, int number)
{
    // The probe has to exist before the call, since its new lines are taken to be those the call
    // wrote.
    DiagnosticsProbe probe;
    call();
    const QStringList lines = probe.newLines();
    const QString expected = TestEnv::report(procedure, number);
    // The size is tested first, so first() is not reached on an empty list. A second line fails
    // the check even if it repeats the expected report.
    if (lines.size() == 1 && lines.first().contains(expected))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "diagnostics: " << lines.join(u'|').toStdString();
}

// The counterpart of reportsOnce for legitimate edge cases: a single diagnostics line of whatever
// content makes it fail.
testing::AssertionResult reportsNothing(const std::function<void()>& call)
{
    DiagnosticsProbe probe;
    call();
    if (probe.newLines().isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "diagnostics: " << probe.newLines().join(u'|').toStdString();
}

} // namespace

TEST(StringPieces, ColumnLettersRunWithoutGapsOrLimit)
{
    // The letters act as digits from 1 to 26 with no zero, so Z is followed by AA. For example, 52
    // is 1 * 26 + 26, giving AZ, and 16384 is 24 * 676 + 6 * 26 + 4, giving XFD.
    const struct {
        int n;
        const char* letters;
    } cases[] = { { 1, "A" }, { 26, "Z" }, { 27, "AA" }, { 28, "AB" }, { 52, "AZ" }, { 53, "BA" }, { 676, "YZ" },
        { 702, "ZZ" }, { 703, "AAA" }, { 16384, "XFD" } };
    for (const auto& c : cases)
        EXPECT_EQ(String_LetterIndex(c.n), QLatin1String(c.letters)) << c.n;

    // Columns count from 1, so zero and negative numbers are misuse: they are reported and yield
    // empty text. The preset "x" proves that the empty result came from the call.
    for (int bad : { 0, -1, -32768 }) {
        QString result = QStringLiteral("x");
        EXPECT_TRUE(reportsOnce([&] { result = String_LetterIndex(bad); }, QStringLiteral("String_LetterIndex"), 0));
        EXPECT_EQ(result, QString()) << bad;
    }
}

TEST(StringPieces, PiecesAtSeparatorsAndPositions)
{
    // When the separator is absent the whole text comes back, from RightFrom as well, so a caller
    // cannot tell from the result whether it was found. LeftUpTo respects case and passes over the
    // X in "aXbx", while LeftUpToLast ignores it. LeftBut accepts counts outside the text: 5 of
    // three characters leaves nothing, and -2 removes nothing.
    runCases({
        { "LeftUpTo first", [] { return String_LeftUpTo("a.b.c", "."); }, "a" },
        { "LeftUpTo absent", [] { return String_LeftUpTo("abc", "."); }, "abc" },
        { "LeftUpTo is exact", [] { return String_LeftUpTo("aXbx", "x"); }, "aXb" },
        { "LeftUpToLast ignores case", [] { return String_LeftUpToLast("a.B.c", "b"); }, "a." },
        { "LeftUpToLast absent", [] { return String_LeftUpToLast("abc", "x"); }, "abc" },
        { "RightFrom", [] { return String_RightFrom("a.b", "."); }, "b" },
        { "RightFrom at end", [] { return String_RightFrom("ab.", "."); }, "" },
        { "RightFrom absent", [] { return String_RightFrom("ab", "."); }, "ab" },
        { "LeftBut 1", [] { return String_LeftBut("abc", 1); }, "ab" },
        { "LeftBut all", [] { return String_LeftBut("abc", 3); }, "" },
        { "LeftBut more", [] { return String_LeftBut("abc", 5); }, "" },
        { "LeftBut 0", [] { return String_LeftBut("abc", 0); }, "abc" },
        { "LeftBut negative", [] { return String_LeftBut("abc", -2); }, "abc" },
        { "Tail", [] { return String_Tail("abc", 2); }, "bc" },
        { "Tail from 1", [] { return String_Tail("abc", 1); }, "abc" },
        { "Default blanks", [] { return String_Default("   ", "x"); }, "x" },
        { "Default empty", [] { return String_Default("", "x"); }, "x" },
        { "Default tab is text", [] { return String_Default("\t", "x"); }, "\t" },
    });
    // Empty text has no first character and gives 0 instead of an error.
    EXPECT_EQ(String_Ascii(QString()), 0);
    EXPECT_EQ(String_Ascii("A"), 65);
    EXPECT_EQ(String_Ascii(QString(QChar(0x20AC))), 0x80); // the euro sign's code-page code
    // 63 is also the code of a real question mark, so the result alone does not tell the two
    // apart.
    EXPECT_EQ(String_Ascii(QString(QChar(0x4E2D))), 63); // outside the code page
}

TEST(StringPieces, RightFromAtTheEndIsNotReportedAsMisuse)
{
    // The separator is the third and last character, so the remainder would start at position 4,
    // one past the end. String_Tail reports such a start as misuse, but here it is an ordinary
    // empty remainder.
    EXPECT_TRUE(reportsNothing([] { String_RightFrom("ab.", "."); }));
}

TEST(StringPieces, TailReportsItsMisuse)
{
    QString r = "x";
    // Positions count from 1, so "abc" accepts 1 to 3. Both 4 and 0 are reported and give empty
    // text.
    EXPECT_TRUE(reportsOnce([&] { r = String_Tail("abc", 4); }, "String_Tail", 32766));
    EXPECT_EQ(r, "");
    r = "x";
    EXPECT_TRUE(reportsOnce([&] { r = String_Tail("abc", 0); }, "String_Tail", 32766));
    EXPECT_EQ(r, "");
}

TEST(StringPieces, DecapitateSplitsAtFirstSeparatorIgnoringCase)
{
    // The separator itself is dropped. If it does not occur, the whole text becomes the head; if
    // it is empty, the whole text becomes the rest.
    const struct {
        const char* text;
        const char* separator;
        const char* head;
        const char* rest;
    } cases[] = {
        { "Name: Value", ": ", "Name", "Value" },
        { "xnamey", "NAME", "x", "y" },
        { "a=b=c", "=", "a", "b=c" },
        { "abc", ";", "abc", "" },
        { "abc", "", "", "abc" },
    };
    for (const auto& c : cases) {
        // Both outputs start with old content, so a row that expects empty text also proves that
        // the output was overwritten.
        QString head = "old", rest = "old";
        String_Decapitate(c.text, c.separator, head, rest);
        EXPECT_EQ(head, QLatin1String(c.head)) << c.text;
        EXPECT_EQ(rest, QLatin1String(c.rest)) << c.text;
    }
}

TEST(StringPieces, DelimiterPositionSkipsQuotedParts)
{
    const QString csv = "a,\"b,c\",d"; // nine characters, the comma at 5 is quoted
    // Positions count from 1, and a search without a hit returns the length plus one, not 0: 10
    // for the nine characters of csv, even when the start is 12. From 3 the scan meets the opening
    // quote, passes the comma at 5, leaves the quoted part at 7 and stops at 8.
    const struct {
        qsizetype start;
        QString text;
        QString delimiter;
        QString toggle;
        qsizetype expected;
    } cases[] = {
        { 1, csv, ",", Q, 2 },
        { 3, csv, ",", Q, 8 },
        { 9, csv, ",", Q, 10 },
        { 12, csv, ",", Q, 10 },
        { 1, "abc", ",", Q, 4 },
        { 1, csv, ",", "\"\"", 2 }, // a two-character toggle never matches
        { 3, csv, ",", "\"\"", 5 },
        { 1, "a\"|\"|b", "|", Q, 5 }, // multi-character delimiters work the same way
        { 1, "a::b", "::", Q, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(String_DelimiterPosition(c.start, c.text, c.delimiter, c.toggle), c.expected)
            << c.text.toStdString() << " from " << c.start;

    // A start below 1 is reported and returns 0, which differs from the length plus one that
    // stands for no hit.
    qsizetype r = -1;
    EXPECT_TRUE(reportsOnce([&] { r = String_DelimiterPosition(0, "a,b", ",", Q); }, "String_DelimiterPosition", 5));
    EXPECT_EQ(r, 0);
}

TEST(StringPieces, Matching)
{
    // Leading blanks are dropped from the text, but the prefix is compared as given, case and
    // trailing blank included. An empty prefix matches nothing.
    const struct {
        QString text;
        QString prefix;
        bool expected;
    } left[] = {
        { "  Choose At Least 2", "Choose At Least ", true }, { "Choose At Least 2", "choose", false },
        { "", "a", false }, { "abc", "   ", false }, { "abc", "", false }, { "ab", "abc", false },
        { "\tabc", "abc", false }, // only blanks are trimmed
    };
    for (const auto& c : left)
        EXPECT_EQ(String_LeftMatch(c.text, c.prefix), c.expected)
            << c.text.toStdString() << "|" << c.prefix.toStdString();

    // Unlike the empty prefix of String_LeftMatch, an empty ending does match.
    EXPECT_TRUE(String_RightMatch("abc", ""));
    EXPECT_TRUE(String_RightMatch("abc", "bc"));
    EXPECT_FALSE(String_RightMatch("abc", "BC"));
    EXPECT_FALSE(String_RightMatch("", "a"));
}

// LTrimStr trims blanks before it looks for a copy, so "re: " shrinks to "re:" and no longer
// matches. RTrimStr trims only after removing a copy, so "a -  " stays whole. DelDupWhtSpc deletes
// tabs and line ends without leaving a blank, which joins "a" and "b", whereas PadCRLF puts one
// blank for each CR and each LF and so keeps the length.
TEST(StringPieces, Trimming)
{
    const QString controls = QStringLiteral("\r\n\t a ");
    // clang-format off
    runCases({
        {"LTrimChr", [] { return String_LTrimChr("xxabc", "x"); }, "abc"},
        {"LTrimChr all", [] { return String_LTrimChr("xxx", "x"); }, ""},
        {"LTrimChr long argument", [] { return String_LTrimChr("xxabc", "xx"); }, "xxabc"},
        {"RTrimChr", [] { return String_RTrimChr("abcxx", "x"); }, "abc"},
        {"RTrimChr all", [] { return String_RTrimChr("xx", "x"); }, ""},
        {"LTrimAnyChr", [] { return String_LTrimAnyChr("> |>a>", "> |"); }, "a>"},
        {"LTrimAnyChr all", [] { return String_LTrimAnyChr(">>", ">"); }, ""},
        {"LTrimCR", [&] { return String_LTrimCR(controls); }, "a "},
        {"RTrimCR", [] { return String_RTrimCR("a\r\n \x01"); }, "a"},
        {"TrimCR", [&] { return String_TrimCR(controls); }, "a"},
        {"TrimCR only controls", [] { return String_TrimCR("\r\n "); }, ""},
        {"LTrimStr repeated", [] { return String_LTrimStr("  re: re: Subject ", "re: "); }, "Subject"},
        {"LTrimStr whole", [] { return String_LTrimStr("ab", "ab"); }, ""},
        {"LTrimStr trims before testing", [] { return String_LTrimStr("re: ", "re: "); }, "re:"},
        {"LTrimStr no copy still trims", [] { return String_LTrimStr(" x ", "re: "); }, "x"},
        {"LTrimStr empty", [] { return String_LTrimStr("", "a"); }, ""},
        {"RTrimStr", [] { return String_RTrimStr("a--", "-"); }, "a"},
        {"RTrimStr trims after each copy", [] { return String_RTrimStr("a - -", "-"); }, "a"},
        {"RTrimStr untouched without copy", [] { return String_RTrimStr("a -  ", "-"); }, "a -  "},
        {"RTrimStr empty pattern", [] { return String_RTrimStr("a-", ""); }, "a-"},
        {"DelDupWhtSpc blanks", [] { return String_DelDupWhtSpc("a   b"); }, "a b"},
        {"DelDupWhtSpc line break", [] { return String_DelDupWhtSpc("a\r\nb"); }, "ab"},
        {"DelDupWhtSpc tab", [] { return String_DelDupWhtSpc("a\tb"); }, "ab"},
        {"DelDupWhtSpc blank tab blank", [] { return String_DelDupWhtSpc("a \t b"); }, "a b"},
        {"DelDupWhtSpc ends", [] { return String_DelDupWhtSpc("  a  "); }, " a "},
        {"PadCRLF", [] { return String_PadCRLF("a\r\nb"); }, "a  b"},
        {"PadCRLF keeps tabs", [] { return String_PadCRLF("a\tb\n"); }, "a\tb "},
        {"PadCRLFTB", [] { return String_PadCRLFTB("a\r\n\tb"); }, "a   b"},
        {"PadCRLFTB empty", [] { return String_PadCRLFTB(""); }, ""},
    });
    // clang-format on
}

TEST(StringPieces, TrimmingMisuseIsReported)
{
    QString r = "x";
    // A trim character of two letters is reported and loses the text here, while String_LTrimChr
    // in the table above returns its text unchanged.
    EXPECT_TRUE(reportsOnce([&] { r = String_RTrimChr("abc", "bc"); }, "String_RTrimChr", 0));
    EXPECT_EQ(r, "");
    // An empty pattern is reported, yet the text still comes back whole.
    EXPECT_TRUE(reportsOnce([&] { r = String_LTrimStr("abc", ""); }, "String_LTrimStr", 0));
    EXPECT_EQ(r, "abc");
}

TEST(StringPieces, ReplyMarkersComeFromTheSettingsWithTheirDefault)
{
    // This must come before the first trim, which stores the default markers. The test therefore
    // needs settings in which nothing has stored them yet.
    EXPECT_FALSE(AppCon_IsPresent("Reply Markers"));
    EXPECT_EQ(String_LTrimReplyMarkers("> > | answer"), "answer");
    // Only the leading run goes: the marker, the tab and the first quote are removed, but the
    // second quote stays because a letter stands before it.
    EXPECT_EQ(String_LTrimReplyMarkers(">\t\"quoted\" reply"), "quoted\" reply");
    EXPECT_EQ(String_LTrimReplyMarkers("plain > line"), "plain > line");
    EXPECT_TRUE(AppCon_IsPresent("Reply Markers"));
    // The empty fallback shows that the markers were really stored and not merely supplied by this
    // call.
    EXPECT_EQ(AppCon_GetStr("Reply Markers", ""), ">|!:';\"\t ");
}

TEST(StringPieces, QuotingRoundTrips)
{
    // Enquote and Unquote both depend on this shared setting, so it is fixed before either runs.
    setQuoteChar(Q);
    runCases({
        { "Enquote", [] { return String_Enquote("say \"hi\""); }, "\"say ''hi''\"" },
        { "Enquote empty", [] { return String_Enquote(""); }, "\"\"" },
        { "Unquote", [] { return String_Unquote("\"a''\""); }, "a\"" },
        { "Unquote single quote char", [] { return String_Unquote("\""); }, " " },
        { "Unquote empty", [] { return String_Unquote(QString()); }, "" },
        { "Unquote unenclosed", [] { return String_Unquote("it''s"); }, "it\"s" },
        { "Unquote one side only", [] { return String_Unquote("\"abc"); }, "\"abc" },
        { "Unquote number", [] { return String_Unquote(QVariant(42)); }, "42" },
    });
    // Quotes inside the text travel as two single quotes. The round trip therefore holds only for
    // texts without such a pair of their own: "it''s" would come back with a double quote in it.
    for (const QString& text :
        { QStringLiteral("plain"), QStringLiteral("say \"hi\""), QStringLiteral("\""), QStringLiteral("a, \"b\"; c") })
        EXPECT_EQ(String_Unquote(String_Enquote(text)), text);
}
