// Splitting texts into lists, joining them and the settings-order sort.
#include "ListTestSupport.h"
#include "host/AppEnvironment.h"
#include "textlib/Lst_Edit.h"
#include "textlib/Lst_Parse.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using ListTest::diagnosticsOf;
using ListTest::report;

namespace {

// The quote sign as a one-character string, so that the cases can join it into their texts with +;
// Splitters passes the same string to setQuoteChar.
const QString Q = QStringLiteral("\"");

// The list starts with a stale item. An expected result without "old" therefore also proves that
// the splitter replaces what the list held instead of adding to it. The helpers for series, runs
// and tokens start the same way.
StrList build(const QString& text, const QString& delimiter, int mode)
{
    StrList list { "old" };
    Lst_ParseToBuild(text, delimiter, mode, list);
    return list;
}

StrList series(const QString& s)
{
    StrList list { "old" };
    Lst_ParseSer(s, list);
    return list;
}

StrList runs(const QString& text, const QString& c, int mode = ListCompareExact)
{
    StrList list { "old" };
    Lst_ParseRptChr(text, c, mode, list);
    return list;
}

// Starts from a list without items by default, unlike the other helpers, because this splitter
// goes on with the list it is given: { "a" } and the text "b c" give "ab" and "c". The list is a
// parameter so that a case can choose that start.
StrList words(const QString& text, bool literal, StrList list = StrList())
{
    Lst_ParseSpcDlmStr(text, list, literal);
    return list;
}

// One split fills two lists that belong together by position, and this helper returns the texts
// while tokenTokens returns the tokens. "Yes and no" split at " AND |" gives the texts "Yes", "no"
// and the tokens " AND ", "": the last text has no token after it, so its entry is empty.
StrList tokenTexts(const QString& text, const QString& tokenSeries)
{
    StrList texts { "old" }, tokens { "old" };
    Lst_ParseTokens(text, tokenSeries, texts, tokens);
    return texts;
}

StrList tokenTokens(const QString& text, const QString& tokenSeries)
{
    StrList texts { "old" }, tokens { "old" };
    Lst_ParseTokens(text, tokenSeries, texts, tokens);
    return tokens;
}

} // namespace

// The cases hold lambdas, so no splitter runs while the table is built; the calls happen in the
// loop at the end, with the quote character already set.
TEST(ListParse, Splitters)
{
    setQuoteChar(Q);
    // The marker stands for a list without items and differs from { "" }, which has one empty
    // item. Both occur below: empty text gives { "" } when split at a delimiter, but the marker
    // when split at runs.
    const StrList marker = StrList::emptyMarker();
    const struct {
        const char* what;
        std::function<StrList()> call;
        StrList expected;
    } cases[] = {
        // Plain delimiter
        { "empty piece between delimiters", [] { return build("a||b", "|", 0); }, { "a", "", "b" } },
        { "final delimiter leaves an empty item", [] { return build("a,b,", ",", 0); }, { "a", "b", "" } },
        { "text compare finds either case", [] { return build("AxBXc", "x", 1); }, { "A", "B", "c" } },
        { "exact compare", [] { return build("AxBXc", "x", 0); }, { "A", "BXc" } },
        { "longer delimiter", [] { return build("a<>b<>", "<>", 0); }, { "a", "b", "" } },
        { "no delimiter: the text", [] { return build("abc", ",", 0); }, { "abc" } },
        { "empty text: one empty item", [] { return build("", ",", 0); }, { "" } },
        { "empty delimiter: the whole text, and it ends", [] { return build("a,b", "", 0); }, { "a,b" } },
        { "invalid compare mode", [] { return build("a,b", ",", 2); }, marker },
        // Series
        { "series", [] { return series("red|green|"); }, { "red", "green" } },
        { "series of one empty item", [] { return series("|"); }, { "" } },
        { "empty series", [] { return series(""); }, { "" } },
        { "series without its final bar", [] { return series("a|b"); }, { "a", "" } },
        // Runs of one character
        { "runs keep all but one of their characters", [] { return runs("Name: ______ Age: ___", "_"); },
            { "Name: _____", " Age: __" } },
        { "run at the start", [] { return runs("_a", "_"); }, { "", "a" } },
        { "no run", [] { return runs("ab", "_"); }, { "ab" } },
        { "run at the end leaves no empty item", [] { return runs("ab__", "_"); }, { "ab_" } },
        { "run found in any case, continued exactly", [] { return runs("aXxxb", "x", 1); }, { "aXx", "b" } },
        { "character of two letters: the text", [] { return runs("a__b", "__"); }, { "a__b" } },
        { "empty character: the text", [] { return runs("a__b", ""); }, { "a__b" } },
        { "empty text gives the marker", [] { return runs("", "_"); }, marker },
        // Quoted words
        { "quoted word keeps inner comma", [] { return words("3 " + Q + "Red, Green" + Q + " Blue", false); },
            { "3", "Red, Green", "Blue" } },
        { "runs of delimiters", [] { return words("a,,b  c", false); }, { "a", "b", "c" } },
        { "blanks only", [] { return words("   ", false); }, marker },
        { "blank and comma before the closing quote dropped", [] { return words(Q + "x, " + Q, false); }, { "x" } },
        { "literal keeps quotes", [] { return words(Q + "x y" + Q, true); }, { Q + "x y" + Q } },
        { "literal: comma is no delimiter", [] { return words("a,b", true); }, { "a,b" } },
        { "quote inside a word is a character", [] { return words("ab" + Q + "c d", false); },
            { "ab" + Q + "c", "d" } },
        { "empty quoted word is an item", [] { return words(Q + Q + " x", false); }, { "", "x" } },
        { "unclosed quote keeps the added blank", [] { return words(Q + "open end", false); }, { "open end " } },
        { "continues the last item", [] { return words("b c", false, StrList { "a" }); }, { "ab", "c" } },
        // Tokens
        { "token texts", [] { return tokenTexts("Yes and no", " AND |"); }, { "Yes", "no" } },
        { "tokens", [] { return tokenTokens("Yes and no", " AND |"); }, { " AND ", "" } },
        { "blank in a token matches a tab", [] { return tokenTexts("x\tOR\ty", " OR |"); }, { "x", "y" } },
        { "first token of the series wins", [] { return tokenTokens("a<=b", "<|<=|"); }, { "<", "" } },
        { "text keeps its case, pieces trimmed", [] { return tokenTexts(" Ab ;\tcD\n", ";|"); }, { "Ab", "cD" } },
        { "empty token is skipped and the split ends", [] { return tokenTokens("xAy", "A||"); }, { "A", "" } },
        { "upper-casing keeps positions", [] { return tokenTexts("stra\u00dfe or x", " OR |"); },
            { "stra\u00dfe", "x" } },
        { "no token found", [] { return tokenTexts("plain", "X|"); }, { "plain" } },
    };
    // The text in what is the only thing that tells the cases apart in a failure message, so a new
    // case needs one of its own.
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;
}

// The results of these calls are mostly covered by Splitters; here the reports count. An empty
// delimiter writes number 0, while an invalid mode writes both number 0 and number 5.
TEST(ListParse, SplitterAssertionsAndReports)
{
    StrList list;
    const QString emptyDelimiter = diagnosticsOf([&] { Lst_ParseToBuild("a", "", 0, list); });
    EXPECT_TRUE(emptyDelimiter.contains(report("Lst_ParseToBuild", 0))) << emptyDelimiter;

    const QString badMode = diagnosticsOf([&] { Lst_ParseToBuild("a", ",", 7, list); });
    EXPECT_TRUE(badMode.contains(report("Lst_ParseToBuild", 0)) && badMode.contains(report("Lst_ParseToBuild", 5)))
        << badMode;
    // The call with mode 7 was the last to write the list, so this also shows that the "a" from
    // the split before it is gone.
    EXPECT_TRUE(list.isEmptyMarker());

    // Valid series, including the one of a single empty item, write nothing.
    EXPECT_EQ(diagnosticsOf([&] { Lst_ParseSer("|", list); }), QString());
    // The text after the last bar is not taken over: Splitters expects "a" and "" for this series.
    // The report is what tells a caller that "b" was dropped.
    const QString unterminated = diagnosticsOf([&] { Lst_ParseSer("a|b", list); });
    EXPECT_TRUE(unterminated.contains(report("Lst_ParseSer", 0))) << unterminated;
}

TEST(ListParse, AssembleJoinsAndNeverReturnsAnErrorText)
{
    QString out = "old";
    Lst_ParseAssemble(out, ", ", StrList { "a", "b", "c" });
    EXPECT_EQ(out, "a, b, c");
    // One empty item joins to the same text as no items at all, so the result alone can't tell the
    // two apart. For the list without items, the report checked below does.
    EXPECT_EQ(Lst_ToStr(StrList { "" }, ","), "");

    const QString lines = diagnosticsOf([&] { Lst_ParseAssemble(out, ",", StrList()); });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(lines.contains(report("Lst_ParseAssemble", 0))) << lines;
}

// Order is decided by the upper-cased texts, but the items keep their own case. For "key10=2" and
// "KEY1=3" the first four characters agree as "KEY1"; then "0" meets "=", and the lower code goes
// first. "Key2=1" comes last because "2" is above "1" at the fourth character.
TEST(ListParse, SortByUpperCaseCodeUnits)
{
    const struct {
        StrList input;
        StrList expected;
    } cases[] = {
        { { "b", "A", "c" }, { "A", "b", "c" } },
        // Not stable: texts equal but for case end where the partitioning leaves them.
        { { "b", "B", "a" }, { "a", "B", "b" } },
        // "_" (95) sorts after the upper-cased letters (65..90), "[" (91) between Z and "_".
        { { "_x", "a", "[", "Z" }, { "a", "Z", "[", "_x" } },
        // "0" (48) sorts before "=" (61).
        { { "Key2=1", "key10=2", "KEY1=3" }, { "key10=2", "KEY1=3", "Key2=1" } },
        { { "only" }, { "only" } },
    };
    for (const auto& c : cases) {
        StrList list = c.input;
        Lst_Sort(list);
        EXPECT_EQ(list, c.expected);
    }
    // A list that was never given items must keep that state; sorting may not turn it into the
    // empty marker.
    StrList empty;
    Lst_Sort(empty);
    EXPECT_EQ(empty.state(), StrList::State::NeverDimensioned);
}

TEST(ListParse, SortLargeListsAndRanges)
{
    // Ascending, descending, all equal and random lists sort without deep recursion.
    QRandomGenerator random(7);
    QStringList ascending, descending, equal, mixed;
    for (int i = 0; i < 100000; ++i) {
        // The numbers run from 100000 to 199999, all with six digits, so their order as texts is
        // the same as their order as numbers.
        ascending.append(QString::number(100000 + i));
        descending.prepend(QString::number(100000 + i));
        // The two spellings are equal once upper-cased, so no comparison can tell one item from
        // another.
        equal.append(i % 2 ? "same" : "SAME");
        // At most 1000 * 26 = 26000 different texts fill 100000 places, so many repeat. The fixed
        // seed gives the same list on each run.
        mixed.append(QString::number(random.bounded(1000)) + QChar(char16_t(u'a' + random.bounded(26))));
    }
    for (const QStringList& input : { ascending, descending, equal, mixed }) {
        StrList list(input);
        Lst_Sort(list);
        // ASSERT leaves the test at once, so the walk below does not run over a list that has lost
        // or gained items.
        ASSERT_EQ(list.count(), input.size());
        // Items count from 1, so the first pair compared is 1 and 2.
        for (int32_t i = 2; i <= list.count(); ++i)
            ASSERT_LE(list.at(i - 1).toUpper(), list.at(i).toUpper()) << i;
        // Both copies are sorted in the same case-sensitive order, which leaves only their content
        // to compare. An item lost, doubled or changed in case shows up here, though the order
        // check above would let it pass.
        QStringList a = list.items(), b = input;
        a.sort();
        b.sort();
        EXPECT_EQ(a, b) << "not a permutation";
    }

    StrList part { "d", "c", "b", "a" };
    // The bounds count from 1 and both belong to the range: "c" and "b" change places, while "d"
    // and "a" stay at the ends although they are out of order there.
    Lst_Sort_Engine(part, 2, 3);
    EXPECT_EQ(part, (StrList { "d", "b", "c", "a" }));
    // Neither 0 nor 9 is an index of the four items. The report carries the name Lst_Sort although
    // the engine was called directly, and the list stays as the sort before left it.
    const QString lines = diagnosticsOf([&] { Lst_Sort_Engine(part, 0, 9); });
    EXPECT_TRUE(lines.contains(report("Lst_Sort", 9))) << lines;
    EXPECT_EQ(part, (StrList { "d", "b", "c", "a" }));
}
