// Series: counting, indexing, searching and converting "|"-terminated texts.
#include "ListTestSupport.h"
#include "host/AppEnvironment.h"
#include "textlib/Lst_Edit.h"
#include "textlib/Ser_Series.h"

#include <gtest/gtest.h>

using ListTest::diagnosticsOf;
using ListTest::report;

// Only terminated items count: "a|b" holds one item and its last is "a", because no bar closes the
// "b". An empty item counts like any other, so "a||" holds two.
TEST(Series, CountItemsAndLastItem)
{
    const struct {
        QString series;
        int32_t count;
        QString last;
    } cases[] = {
        { "", 0, "" },
        { "|", 1, "" },
        { "a|b|", 2, "b" },
        { "a|b", 1, "a" },
        { "x|y|", 2, "y" },
        { "a||", 2, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ser_Count(c.series), c.count) << c.series;
        EXPECT_EQ(Ser_LasItm(c.series), c.last) << c.series;
    }
    // The empty result for "|" is a real item and stays silent. "abc" has no bar and so no item,
    // and the line names Ser_GetItem because the lookup goes through it.
    EXPECT_EQ(diagnosticsOf([] { Ser_LasItm("|"); }), QString());
    const QString noBar = diagnosticsOf([] { EXPECT_EQ(Ser_LasItm("abc"), ""); });
    EXPECT_TRUE(noBar.contains(report("Ser_GetItem:2", 0))) << noBar;
}

TEST(Series, GetItemGivesTheEmptyVariantOutsideTheSeries)
{
    const QString s = "a||c|";
    EXPECT_EQ(Ser_GetItem(s, 1), QVariant("a"));
    EXPECT_EQ(Ser_GetItem(s, 2), QVariant(""));
    EXPECT_EQ(Ser_GetItem(s, 3), QVariant("c"));
    for (int32_t outside : { 4, 0, -1 }) {
        // Starts as "x" so that an invalid variant afterwards can only come from the call.
        QVariant item = "x";
        const QString lines = diagnosticsOf([&] { item = Ser_GetItem(s, outside); });
        EXPECT_FALSE(item.isValid()) << outside;
        EXPECT_EQ(item.toString(), "");
        EXPECT_EQ(item.toInt(), 0);
        EXPECT_EQ(lines.count(report("Ser_GetItem:2", 0)), 1) << lines;
    }
}

// Whole items are compared, with regard to case: "b" in "ab|b|" is at 2, not inside "ab". A
// searched text may span items and gives the position of its first. An unterminated tail is found
// too, although Ser_Count leaves it out.
TEST(Series, FindAndPresent)
{
    const struct {
        QString series;
        QString item;
        int32_t position;
    } cases[] = {
        { "a|b|c|", "b", 2 },
        { "a|b|c|", "B", 0 },
        { "a|b|c|", "a|b", 1 },
        { "a|b|c|", "b|c", 2 },
        { "a|b", "b", 2 },
        { "ab|b|", "b", 2 },
        // An empty item is found at its own position, and only when the series holds one.
        { "a||c|", "", 2 },
        { "|", "", 1 },
        { "a||", "", 2 },
        { "a|b|", "", 0 },
        { "", "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ser_Find(c.series, c.item), c.position) << c.series << " / " << c.item;

    EXPECT_TRUE(Ser_Present("red|green|", "green"));
    EXPECT_FALSE(Ser_Present("red|green|", "gree"));
    EXPECT_TRUE(Ser_Present("red|green", "green"));
    const QString lines = diagnosticsOf([] { Ser_Present("a|", ""); });
    EXPECT_TRUE(lines.contains(report("Ser_Present", 0))) << lines;
}

TEST(Series, ConversionsAndAppending)
{
    setQuoteChar("\"");
    // A separator at the end adds no further item, so "x;y" and "x;y;" agree, while an empty text
    // becomes one empty item.
    EXPECT_EQ(Ser_FromStr("x;y", ";"), "x|y|");
    EXPECT_EQ(Ser_FromStr("x;y;", ";"), "x|y|");
    EXPECT_EQ(Ser_FromStr("", ";"), "|");
    EXPECT_EQ(Ser_FromStr("a, b", ", "), "a|b|");
    EXPECT_EQ(Ser_FromStr("a|b", ";"), "a|b|");

    // Unlike Ser_FromStr, this joins without a closing bar, so Ser_Count would see only one item
    // in "one|two".
    EXPECT_EQ(Ser_FromStrec(StrList { "one", "two" }), "one|two");
    EXPECT_EQ(Ser_FromStrec(StrList { "" }), "");
    const QString emptyList = diagnosticsOf([] { EXPECT_EQ(Ser_FromStrec(StrList::emptyMarker()), ""); });
    EXPECT_TRUE(emptyList.contains(report("Ser_FromStrec", 0))) << emptyList;

    EXPECT_EQ(Ser_CSV(""), "\"\"");
    EXPECT_EQ(Ser_CSV("|"), "\"\"");
    EXPECT_EQ(Ser_CSV("a|b|"), "\"a\", \"b\"");
    EXPECT_EQ(Ser_CSV("say &quot;hi&quot;|"), "\"say ''hi''\"");
    EXPECT_EQ(Ser_CSV("6\" pipe|"), "\"6'' pipe\"");

    // The bar inside "b|c" is not escaped: three calls leave four items.
    QString s;
    Ser_Append(s, "a");
    Ser_Append(s, "");
    Ser_Append(s, "b|c");
    EXPECT_EQ(s, "a||b|c|");
    EXPECT_EQ(Ser_Count(s), 4);

    StrList list { "z" };
    Lst_AppendSer(list, "a|b|");
    EXPECT_EQ(list, (StrList { "z", "a", "b" }));
    StrList untouched;
    Lst_AppendSer(untouched, "");
    EXPECT_EQ(untouched.state(), StrList::State::NeverDimensioned);
}

// Counts and positions are 32-bit: series longer than 32767 characters work throughout.
TEST(Series, LongSeries)
{
    // The numbers take 88,894 digits and the bars 20,000 characters, well past 32,767. Only the
    // last item is "20000", so finding it means searching the whole text.
    QString s;
    for (int i = 1; i <= 20000; ++i)
        Ser_Append(s, QString::number(i));
    EXPECT_EQ(Ser_Count(s), 20000);
    EXPECT_EQ(Ser_GetItem(s, 19999).toString(), "19999");
    EXPECT_EQ(Ser_Find(s, "20000"), 20000);
    EXPECT_EQ(Ser_LasItm(s), "20000");
}
