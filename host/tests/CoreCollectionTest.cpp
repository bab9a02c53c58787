// The shared ordered list: positions, keys without regard to case, splitting and joining,
// sorting, the equality rule of Exists/IndexOf, and objects shared with the caller.
#include "host/CoreCollection.h"
#include "host/AppError.h"
#include "testsupport/TestHelpers.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QSharedPointer>
#include <functional>

namespace {

QStringList texts(const CoreCollection& c)
{
    return c.toStringList();
}

// Builds the starting list of a test from plain strings, so the string at index 0 stands at
// position 1.
CoreCollection of(const QStringList& items)
{
    return CoreCollection::fromStringList(items);
}

using TestEnv::errorOf;

// Runs every row through Split and through AddItems on separate empty lists, so both entry points
// have to follow the same cutting rule.
TEST(CoreCollection, SplitCutsAtTheSeparator)
{
    struct Case {
        QString text;
        QString separator;
        QStringList expected;
    };
    // clang-format off
    const Case cases[] = {
        {"", "|", {}},                           // an empty line gives no item
        {"", " ", {}},
        {"a", "|", {"a"}},
        {"a|b|c", "|", {"a", "b", "c"}},
        {"a||b", "|", {"a", "", "b"}},           // empty pieces between separators are kept
        {"a|b|", "|", {"a", "b"}},               // ...but not the one after a final separator
        {"|", "|", {""}},
        {"|a", "|", {"", "a"}},
        {"Q1 Choose  one", " ", {"Q1", "Choose", "", "one"}},
        {"r1\tx\r\nr2\ty\r\n", "\r\n", {"r1\tx", "r2\ty"}}, // several-character separator
        {"aXbxc", "x", {"aXb", "c"}},            // the separator is matched with regard to case
        {"a|b", "", {"a|b"}},                    // no separator: the whole text
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the row in the failure output; without it a failed expectation in the loop would
        // not tell which text was being cut.
        SCOPED_TRACE(c.text.toStdString() + " / " + c.separator.toStdString());
        CoreCollection col;
        col.Split(c.text, c.separator);
        EXPECT_EQ(texts(col), c.expected);
        EXPECT_EQ(col.Count(), c.expected.size());
        // A second list is needed because splitting appends: filling col again would leave the
        // items of both calls in it.
        CoreCollection viaAddItems;
        viaAddItems.AddItems(c.text, c.separator);
        EXPECT_EQ(texts(viaAddItems), c.expected);
    }
}

TEST(CoreCollection, SplitAppendsAfterExistingItems)
{
    CoreCollection col = of({ "first" });
    col.Split("a|b", "|");
    EXPECT_EQ(texts(col), QStringList({ "first", "a", "b" }));
}

// Joins each list and splits the result again. The rows keep to lists that survive the round trip.
// A list ending in an empty item would not: "a" and "" join to "a|", and splitting drops the empty
// piece after a final separator.
TEST(CoreCollection, JoinSeparatesWithBarAndSplitsBack)
{
    struct Case {
        QStringList items;
        QString joined;
    };
    const Case cases[] = {
        { {}, "" },
        { { "a" }, "a" },
        { { "a", "b", "c" }, "a|b|c" }, // no trailing "|"
        { { "a", "", "c" }, "a||c" },
        { { "", "x" }, "|x" },
        { { "Red Apple", "  blanks  " }, "Red Apple|  blanks  " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joined.toStdString());
        const CoreCollection col = of(c.items);
        EXPECT_EQ(col.Join(), c.joined);
        CoreCollection back;
        back.Split(col.Join(), "|");
        EXPECT_EQ(texts(back), c.items);
    }
}

// Numbers and texts share one list, and Join writes each number in its short form, 2.5 as "2.5".
// The separator is the bar unless the caller passes another.
TEST(CoreCollection, JoinWritesNumbersAsText)
{
    CoreCollection col;
    col.Add(1);
    col.Add(2.5);
    col.Add("x");
    EXPECT_EQ(col.Join(), "1|2.5|x");
    EXPECT_EQ(col.Join(", "), "1, 2.5, x");
}

// Stable means that texts equal but for case keep the order they had. In b, A, a, C the "A" stands
// before "a" and stays there, while in b, a, B, A it is "a" that comes first.
TEST(CoreCollection, SortOrdersTextsWithoutRegardToCaseAndStably)
{
    struct Case {
        QStringList items;
        QStringList sorted;
    };
    const Case cases[] = {
        { {}, {} }, // an empty collection stays empty
        { { "only" }, { "only" } },
        { { "b", "A", "a", "C" }, { "A", "a", "b", "C" } }, // equal ignoring case: order kept
        { { "b", "a", "B", "A" }, { "a", "A", "b", "B" } },
        { { "10", "9", "1" }, { "1", "10", "9" } }, // texts, not numbers
        { { "", "z", "" }, { "", "", "z" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.join(",").toStdString());
        CoreCollection col = of(c.items);
        col.Sort();
        EXPECT_EQ(texts(col), c.sorted);
    }
}

// Sorting changes positions, so a key has to go on naming its item and not its old place. "pear"
// moves from 1 to 3 and is still found by "p", and position 2 now gives "F", the key of "fig".
TEST(CoreCollection, SortMovesKeysWithTheirItems)
{
    CoreCollection col;
    col.Add("pear", "P");
    col.Add("apple", "A");
    col.Add("fig", "F");
    col.Sort();
    EXPECT_EQ(texts(col), QStringList({ "apple", "fig", "pear" }));
    EXPECT_EQ(col.Item("p").toString(), "pear");
    EXPECT_EQ(col.Item("A").toString(), "apple");
    EXPECT_EQ(col.key(2), "F");
}

TEST(CoreCollection, KeysAreFoundWithoutRegardToCase)
{
    CoreCollection col;
    col.Add("first", "Q1");
    // An item without a key sits between the keyed ones, so the lookup of the empty key below has
    // something it could wrongly match.
    col.Add("no key");
    // The letter ß is the same in both spellings looked up below, so the rows differ from this key
    // just in the case of the other letters.
    col.Add("second", "Straße");

    struct Case {
        QString key;
        bool present;
        QString item;
    };
    const Case cases[] = {
        { "Q1", true, "first" },
        { "q1", true, "first" },
        { "STRAßE", true, "second" },
        { "straße", true, "second" },
        { "Q2", false, "" },
        { "", false, "" }, // the empty key names no item
        { "Q1 ", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(col.ExistsKey(c.key), c.present);
        // A key that is not there raises error 5, unlike a position outside the list, which raises
        // 9. ExistsKey answers the same question without an error.
        if (c.present)
            EXPECT_EQ(col.Item(c.key).toString(), c.item);
        else
            EXPECT_EQ(errorOf([&] { col.Item(c.key); }), 5);
    }
}

// A second use of a key raises 457, also when it differs in case, and the refused item must not
// stay in the list.
TEST(CoreCollection, AddWithAKeyAlreadyPresentIsRefused)
{
    CoreCollection col;
    col.Add("a", "Anchor");
    EXPECT_EQ(errorOf([&] { col.Add("b", "ANCHOR"); }), 457);
    // Position 1 is valid for a list of one item, so the key alone can be the reason for the
    // refusal.
    EXPECT_EQ(errorOf([&] { col.Insert("b", 1, "anchor"); }), 457);
    EXPECT_EQ(col.Count(), 1);
    EXPECT_EQ(col.Item("anchor").toString(), "a");
    // Items without keys may repeat.
    col.Add("a");
    col.Add("a");
    EXPECT_EQ(col.Count(), 3);
}

// Each step shifts positions, and every key must still lead to its own item afterwards. A lookup
// that remembered old positions would return a neighbour or fail.
TEST(CoreCollection, KeyLookupFollowsItemsThatMove)
{
    CoreCollection col;
    col.Add("a", "KA");
    col.Add("b", "KB");
    col.Add("c", "KC");
    // The list is now b, c, so "KB" has moved from 2 to 1 and "KA" is gone together with its item.
    col.Remove(1);
    EXPECT_EQ(col.Item("kb").toString(), "b");
    EXPECT_FALSE(col.ExistsKey("ka"));
    // Inserting at the front moves the others the opposite way, giving z, b, c.
    col.Insert("z", 1, "KZ");
    EXPECT_EQ(col.Item("kc").toString(), "c");
    EXPECT_EQ(col.Item("kz").toString(), "z");
    col.Add("d", "KD");
    EXPECT_EQ(col.Item("kd").toString(), "d");
    // Removes from the middle by key: z, b, c, d becomes z, c, d, and "KD" goes from 4 to 3.
    col.Remove("KB");
    EXPECT_EQ(texts(col), QStringList({ "z", "c", "d" }));
    EXPECT_EQ(col.Item("KD").toString(), "d");
    // A key freed by removal may be used again.
    col.Add("b2", "kb");
    EXPECT_EQ(col.Item("KB").toString(), "b2");
    EXPECT_EQ(errorOf([&] { col.Remove("missing"); }), 5);
}

// Positions run from 1 to Count(), so 0 is already outside. So is 4 in a list of three, although
// Insert would accept it as one past the last.
TEST(CoreCollection, PositionsOutsideTheListAreSubscriptErrors)
{
    const CoreCollection three = of({ "a", "b", "c" });
    for (int position : { -1, 0, 4, 100 }) {
        SCOPED_TRACE(position);
        // Each position gets its own copy, so a Remove that wrongly succeeded could not affect the
        // next round.
        CoreCollection col = three;
        EXPECT_EQ(errorOf([&] { col.Item(position); }), 9);
        EXPECT_EQ(errorOf([&] { col.Remove(position); }), 9);
        EXPECT_EQ(errorOf([&] { col.key(position); }), 9);
        EXPECT_EQ(col.Count(), 3);
    }
    // In an empty list even position 1 is outside.
    EXPECT_EQ(errorOf([] { CoreCollection().Item(1); }), 9);
}

// Removes the first, an inner and the last item, since the closing up has a different amount to
// move in each case.
TEST(CoreCollection, RemoveClosesUp)
{
    struct Case {
        int position;
        QStringList left;
    };
    const Case cases[] = {
        { 1, { "b", "c", "d" } },
        { 2, { "a", "c", "d" } },
        { 4, { "a", "b", "c" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        CoreCollection col = of({ "a", "b", "c", "d" });
        col.Remove(c.position);
        EXPECT_EQ(texts(col), c.left);
        EXPECT_EQ(col.Count(), 3);
    }
}

// Insert accepts 1 to Count() + 1, which is 1 to 3 for the two items used here. An error must
// leave the list as it was.
TEST(CoreCollection, InsertTakesThePositionOrAppendsOnePastTheLast)
{
    struct Case {
        int position;
        QStringList after; // empty: error 9 and the list unchanged
    };
    const Case cases[] = {
        { 1, { "x", "a", "b" } },
        { 2, { "a", "x", "b" } },
        { 3, { "a", "b", "x" } }, // one past the last appends
        { 4, {} },
        { 0, {} },
        { -1, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        CoreCollection col = of({ "a", "b" });
        // An empty expectation can mark the error rows because a successful insert leaves at least
        // one item.
        if (c.after.isEmpty()) {
            EXPECT_EQ(errorOf([&] { col.Insert("x", c.position); }), 9);
            EXPECT_EQ(texts(col), QStringList({ "a", "b" }));
        } else {
            col.Insert("x", c.position);
            EXPECT_EQ(texts(col), c.after);
        }
    }
    // In an empty list one past the last is position 1, so this insert appends.
    CoreCollection empty;
    empty.Insert("only", 1);
    EXPECT_EQ(texts(empty), QStringList({ "only" }));
}

// The reversed list takes the keys along with the items, so "KC" stands at position 1 there.
// Source and result are separate lists.
TEST(CoreCollection, ReversedLeavesTheSourceAsItWas)
{
    CoreCollection source;
    source.Add("a", "KA");
    source.Add("b");
    source.Add("c", "KC");
    CoreCollection r = source.Reversed();
    EXPECT_EQ(texts(r), QStringList({ "c", "b", "a" }));
    EXPECT_EQ(r.Item("ka").toString(), "a");
    EXPECT_EQ(r.key(1), "KC");
    // Changing the result must not show in the source, neither in its items nor in its keys.
    r.Remove(1);
    r.Add("z");
    EXPECT_EQ(texts(source), QStringList({ "a", "b", "c" }));
    EXPECT_EQ(source.Item("kc").toString(), "c");
    EXPECT_EQ(CoreCollection().Reversed().Count(), 0);
}

// Removing from the copy and adding to it must leave the list it was copied from unchanged.
TEST(CoreCollection, CopiesAreIndependent)
{
    CoreCollection a = of({ "x", "y" });
    CoreCollection b = a;
    b.Add("z");
    b.Remove(1);
    EXPECT_EQ(texts(a), QStringList({ "x", "y" }));
    EXPECT_EQ(texts(b), QStringList({ "y", "z" }));
}

// Pins down the equality rule: texts match with regard to case, unlike keys, and a number also
// matches the text it is written as. So 5 finds "5", but the text "5.0" finds nothing.
TEST(CoreCollection, ExistsAndIndexOfCompareTextsExactlyAndNumbersAsNumbers)
{
    auto obj = QSharedPointer<QObject>::create();
    auto other = QSharedPointer<QObject>::create();
    CoreCollection col;
    col.Add("Apple");
    col.Add(5);
    col.Add(2.5);
    col.Add("");
    col.Add(obj);
    col.Add("Apple"); // a repeat: IndexOf finds the first

    struct Case {
        const char* name;
        QVariant value;
        // Position of the first match, or 0 when nothing matches; 0 is free for this because
        // positions start at 1.
        int index;
    };
    const Case cases[] = {
        { "same text", "Apple", 1 },
        { "other case", "apple", 0 },
        { "trailing blank", "Apple ", 0 },
        { "int", 5, 2 },
        { "int as text", "5", 2 },
        { "double equal to int", 5.0, 2 },
        { "long long", qlonglong(5), 2 },
        { "text 5.0 is not the text 5", "5.0", 0 },
        { "double", 2.5, 3 },
        { "double as text", "2.5", 3 },
        { "empty text", "", 4 },
        { "the stored object", CoreCollection::objectItem(obj), 5 },
        { "another object", CoreCollection::objectItem(other), 0 },
        { "absent text", "Pear", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(col.IndexOf(c.value), c.index);
        // Exists must agree with IndexOf for each value, so both have to use one comparison.
        EXPECT_EQ(col.Exists(c.value), c.index != 0);
    }
}

// QVariant gives an empty text or 0 when a conversion is not possible. An equality that converted
// first could therefore take an object for one of these values.
TEST(CoreCollection, AnObjectNeverEqualsATextOrNumber)
{
    CoreCollection col;
    col.Add(QSharedPointer<QObject>::create());
    EXPECT_FALSE(col.Exists(""));
    EXPECT_FALSE(col.Exists(0));
    EXPECT_FALSE(col.Exists(QVariant()));
}

// Items 1 and 3 go, while "A" stays because case counts. The key of a removed item goes with it,
// and "K2" still finds "c" after its move from position 5 to 3.
TEST(CoreCollection, RemoveAllTakesEveryEqualItem)
{
    CoreCollection col;
    col.Add("a", "K1");
    col.Add("b");
    col.Add("a");
    col.Add("A");
    col.Add("c", "K2");
    EXPECT_EQ(col.removeAll("a"), 2);
    EXPECT_EQ(texts(col), QStringList({ "b", "A", "c" }));
    EXPECT_FALSE(col.ExistsKey("k1"));
    EXPECT_EQ(col.Item("k2").toString(), "c");
    EXPECT_EQ(col.removeAll("zz"), 0);
}

TEST(CoreCollection, ClearEmptiesItemsAndKeys)
{
    CoreCollection col;
    col.Add("a", "K");
    col.Clear();
    EXPECT_EQ(col.Count(), 0);
    EXPECT_FALSE(col.ExistsKey("K"));
    col.Add("again", "k"); // the key is free again
    EXPECT_EQ(col.Item("K").toString(), "again");
}

// Carries its text as the object name, so a test can tell objects apart and has a class of its own
// to convert the items back to.
class Named : public QObject {
public:
    explicit Named(const QString& name) { setObjectName(name); }
};

// Walks a list of texts and objects with a range loop, which must visit the items in the order of
// their positions.
TEST(CoreCollection, EnumerationFollowsThePositionsForTextsAndObjects)
{
    auto first = QSharedPointer<Named>::create("first");
    CoreCollection col;
    col.Add(first);
    col.Add("between");
    // The caller keeps no pointer to this object, so the collection alone keeps it alive for the
    // checks at the end.
    col.Add(QSharedPointer<Named>::create("last"), "L");
    // Moves all the others up by one: the first object is now at position 2 and the last at 4.
    col.Insert("start", 1);

    QStringList seen;
    for (const QVariant& item : col) {
        // For a text the conversion gives a null pointer, which sends the item to the other
        // branch.
        if (auto n = CoreCollection::toObject<Named>(item))
            seen << "object " + n->objectName();
        else
            seen << item.toString();
    }
    EXPECT_EQ(seen, QStringList({ "start", "object first", "between", "object last" }));
    EXPECT_EQ(col.object<Named>(2), first);
    EXPECT_TRUE(col.object<Named>(1).isNull()); // a text holds no object
    // The collection shares the object: it lives on after the caller lets go.
    EXPECT_EQ(col.object<Named>(4)->objectName(), "last");
    EXPECT_EQ(CoreCollection::toObject<Named>(col.Item("l"))->objectName(), "last");
}

} // namespace
