// The string list's two empty states, adding and deleting, searching, trimming and wrapping.
#include "ListTestSupport.h"
#include "host/CoreCollection.h"
#include "textlib/Lst_Edit.h"
#include "textlib/Lst_Parse.h"

#include <QObject>
#include <QSharedPointer>
#include <gtest/gtest.h>

using ListTest::diagnosticsOf;
using ListTest::report;

TEST(ListEdit, TwoEmptyStatesCountZeroAndAddingStartsAtItemOne)
{
    // Both states count zero, but a list that was never dimensioned has no upper bound and throws
    // when asked for one. Lst_Count works for either.
    StrList fresh;
    EXPECT_EQ(fresh.state(), StrList::State::NeverDimensioned);
    EXPECT_EQ(Lst_Count(fresh), 0);
    EXPECT_THROW(fresh.upperBound(), AppError);

    StrList unloaded { "x", "y" };
    Lst_Unload(unloaded);
    EXPECT_EQ(unloaded.state(), StrList::State::EmptyMarker);
    EXPECT_EQ(Lst_Count(unloaded), 0);
    // The marker's upper bound is far below 1, so a loop from item 1 to the upper bound does not
    // run.
    EXPECT_EQ(unloaded.upperBound(), -32766);
    // Equality takes the state into account: two lists without items differ when their states
    // differ.
    EXPECT_NE(fresh, unloaded);

    // One empty string is an item, so this list is not empty.
    const StrList oneEmpty { QString() };
    EXPECT_EQ(Lst_Count(oneEmpty), 1);
    EXPECT_FALSE(oneEmpty.isEmpty());

    // Adding leaves no trace of the earlier state: in both cases the new item is number 1 and the
    // list equals one built directly.
    for (StrList* list : { &fresh, &unloaded }) {
        Lst_AddItem_Error(*list, "a");
        EXPECT_EQ(*list, (StrList { "a" }));
        EXPECT_EQ(list->upperBound(), 1);
        EXPECT_EQ(list->at(1), "a");
    }
}

TEST(ListEdit, DeletingKeepsNoGapsAndTheLastItemLeavesTheMarker)
{
    StrList one { "only" };
    // Removing the only item gives the marker and not the never-dimensioned state; Lst_DelItem
    // does the same below.
    Lst_DelLasItm(one);
    EXPECT_TRUE(one.isEmptyMarker());
    EXPECT_EQ(one.upperBound(), -32766);

    StrList three { "a", "b", "c" };
    Lst_DelItem(three, 2);
    EXPECT_EQ(three, (StrList { "a", "c" }));
    // After the first deletion "c" has moved from place 3 to place 2, so the same index now
    // removes it.
    Lst_DelItem(three, 2);
    EXPECT_EQ(three, (StrList { "a" }));
    Lst_DelItem(three, 1);
    EXPECT_TRUE(three.isEmptyMarker());

    StrList nothing;
    // Deleting from a list without items leaves its state as it was and does not turn it into the
    // marker.
    Lst_DelLasItm(nothing);
    EXPECT_EQ(nothing.state(), StrList::State::NeverDimensioned);
}

TEST(ListEdit, DeletingOutsideTheListReportsAndChangesNothing)
{
    StrList list { "a", "b", "c" };
    // The two sides are reported differently: an index past the end as a condition failure with
    // number 0, index 0 with error number 9.
    const QString above = diagnosticsOf([&] { Lst_DelItem(list, 4); });
    EXPECT_TRUE(above.contains(report("Lst_DelItem", 0)) && above.contains("Condition failure.")) << above;
    const QString below = diagnosticsOf([&] { Lst_DelItem(list, 0); });
    EXPECT_TRUE(below.contains(report("Lst_DelItem", 9))) << below;
    EXPECT_EQ(list, (StrList { "a", "b", "c" }));
}

TEST(ListEdit, FindMatchModes)
{
    // The places matter for the expected numbers. Whole-item search trims the searched text but
    // not the item, so "Font=Arial" misses item 2 because of its leading blanks, while prefix
    // search skips them. "colour=" passes over item 3, which has no equals sign, and finds item 4.
    // An empty prefix finds item 1 in any case, but with exact case it passes over the empty item
    // and gives 2.
    const StrList settings { "", "  Font=Arial", "Colour", "colour=red", "\tSize=10" };
    const struct {
        const char* what;
        QString text;
        bool wholeItem;
        bool matchCase;
        int32_t expected;
    } cases[] = {
        { "whole, any case: searched text trimmed, item not", " colour ", true, false, 3 },
        { "whole, exact case", "Colour", true, true, 3 },
        { "whole, exact case misses", "COLOUR", true, true, 0 },
        { "whole item does not match a prefix", "Font=Arial", true, false, 0 },
        { "prefix, any case, leading blanks of items ignored", "font=", false, false, 2 },
        { "prefix, any case, leading tab ignored", "size=", false, false, 5 },
        { "prefix, exact case", "colour=", false, true, 4 },
        { "prefix, exact case, case differs", "FONT=", false, true, 0 },
        { "prefix, empty text, exact case: first non-empty item", "", false, true, 2 },
        { "prefix, empty text, any case: item 1", "", false, false, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lst_FindMatch(settings, c.text, c.wholeItem, c.matchCase), c.expected) << c.what;

    // The start value of -1 shows that the 0 for "not found" really comes from the call. A list
    // never dimensioned is also reported.
    int32_t result = -1;
    const QString lines = diagnosticsOf([&] { result = Lst_FindMatch(StrList(), "x", false, false); });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(lines.contains(report("Lst_FindMatch", 0))) << lines;
}

TEST(ListEdit, InstrTrimAndUndecapitate)
{
    EXPECT_EQ(Lst_Instr(StrList { "none", "xABCx" }, "abc"), 2);
    EXPECT_EQ(Lst_Instr(StrList { "none" }, "abc"), 0);

    // Only blanks are trimmed: the tab before "b" stays although the blank after it goes.
    StrList padded { "  a  ", "\tb ", "" };
    Lst_Trim(padded);
    EXPECT_EQ(padded, (StrList { "a", "\tb", "" }));

    StrList wrapped { "a", "" };
    Lst_Undecapitate(wrapped, "<", ">");
    EXPECT_EQ(wrapped, (StrList { "<a>", "<>" }));
    // Either side may be empty, and a second call wraps the text the first one made. An empty item
    // is wrapped too.
    Lst_Undecapitate(wrapped, "", "!");
    EXPECT_EQ(wrapped, (StrList { "<a>!", "<>!" }));

    StrList empty = StrList::emptyMarker();
    // With no items there is nothing to wrap: no message, and the marker stays.
    EXPECT_EQ(diagnosticsOf([&] { Lst_Undecapitate(empty, "<", ">"); }), QString());
    EXPECT_TRUE(empty.isEmptyMarker());
}

TEST(ListEdit, AppendingListsAndCollections)
{
    StrList list { "z" };
    Lst_AppendLst(list, StrList { "a", "b" });
    EXPECT_EQ(list, (StrList { "z", "a", "b" }));
    // The list is source and target at once. Only the three items it had at the start may be
    // copied, giving six; items added on the way must not be copied again.
    Lst_AppendLst(list, list);
    EXPECT_EQ(list, (StrList { "z", "a", "b", "z", "a", "b" }));

    StrList fromCollection;
    CoreCollection collection;
    collection.Add(QStringLiteral("text"));
    collection.Add(42);
    collection.Add(2.5);
    Lst_AppendCollection(fromCollection, collection);
    EXPECT_EQ(fromCollection, (StrList { "text", "42", "2.5" }));

    // An object has no text form: the error reaches the caller, after the items before it.
    CoreCollection withObject;
    withObject.Add(QStringLiteral("before"));
    withObject.Add(QSharedPointer<QObject>::create());
    StrList partial;
    // The failure is not rolled back: the caller catches error 13, and the item added before the
    // object stays in the list.
    try {
        Lst_AppendCollection(partial, withObject);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_EQ(partial, (StrList { "before" }));
}

// Counts, indexes and positions are 32-bit: lists and texts beyond 32767 work throughout.
TEST(ListEdit, ListsAndTextsBeyondSixteenBitCounts)
{
    // The count lies above 32767, the greatest signed 16-bit value, so an index cut to 16 bits
    // would show in the results below.
    const int32_t n = 40000;
    QStringList items;
    for (int32_t i = 1; i <= n; ++i)
        items.append(QStringLiteral(" item%1 ").arg(i));
    StrList list(items);

    // The items have a blank on each side, so the searched blank at the end matches the end of the
    // number. The search ignores case.
    EXPECT_EQ(Lst_Instr(list, "ITEM39999 "), 39999);
    EXPECT_EQ(Lst_FindMatch(list, "item40000", false, false), n);

    StrList copy;
    Lst_AppendLst(copy, list);
    EXPECT_EQ(Lst_Count(copy), n);
    Lst_Trim(copy);
    EXPECT_EQ(copy.at(n), "item40000");
    Lst_Undecapitate(copy, "<", ">");
    EXPECT_EQ(copy.at(n), "<item40000>");

    const QString joined = Lst_ToStr(copy, ",");
    EXPECT_TRUE(joined.endsWith("<item39999>,<item40000>"));
    // Separators stand only between items: 40000 items give 39999 commas.
    EXPECT_EQ(joined.count(u','), n - 1);

    StrList pieces;
    // The two underscores make one break and no empty item between. One of them stays with the
    // first piece, hence 50000 + 1 characters.
    Lst_ParseRptChr(QString(50000, u'x') + QStringLiteral("__end"), "_", ListCompareExact, pieces);
    EXPECT_EQ(Lst_Count(pieces), 2);
    EXPECT_EQ(pieces.at(1).size(), 50001);
    EXPECT_EQ(pieces.at(2), "end");

    // A searched prefix longer than 32767 characters.
    const QString longKey(40000, u'k');
    EXPECT_EQ(Lst_FindMatch(StrList { "other", longKey + "=1" }, longKey, false, false), 2);
}
