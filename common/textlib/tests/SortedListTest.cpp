// The sorted keyed list: numeric and text key order, duplicates, removal with compaction, the
// growth of the store, and the errors it raises to its caller.
#include "textlib/SortedList.h"
#include "host/AppError.h"

#include <QObject>
#include <QSharedPointer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The number and text a call throws; number 0 when it throws nothing.
std::pair<int, QString> errorOf(const std::function<void()>& call)
{
    // Only AppError is turned into a result; another exception passes through and fails the test
    // that made the call.
    try {
        call();
    } catch (const AppError& e) {
        return { e.number(), e.text() };
    }
    return { 0, QString() };
}

SortedList listOf(int32_t mode, const QStringList& keys)
{
    SortedList l;
    // The mode has to be set before the first Add, since SetSortMode raises an error while the
    // list holds live records.
    l.SetSortMode(mode);
    for (const QString& k : keys)
        l.Add(k, QStringLiteral("item ") + k);
    return l;
}

// Numeric mode compares values but keeps the key text as given: "3e2" is 300 and sorts before
// "1,000", and " 7 " keeps its blanks. Text mode compares character by character, so "10" comes
// before "2".
TEST(SortedList, OrdersKeysByMode)
{
    const struct {
        int32_t mode;
        QStringList added;
        QStringList expected;
    } cases[] = {
        { SortedList::Numeric, { "10", "2", "9.5" }, { "2", "9.5", "10" } },
        { SortedList::Numeric, { "-1", "1,000", "3e2", " 7 " }, { "-1", " 7 ", "3e2", "1,000" } },
        { SortedList::Text, { "2", "10", "9.5" }, { "10", "2", "9.5" } },
        { SortedList::Text, { "b", "C", "a" }, { "a", "b", "C" } }, // without regard to case
        { SortedList::Numeric, { "5", "3", "5", "1" }, { "1", "3", "5", "5" } }, // duplicates are kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added.join(u' ').toStdString());
        SortedList l = listOf(c.mode, c.added);
        EXPECT_EQ(l.Keys(), c.expected);
        EXPECT_EQ(l.Count(), c.added.size());
        // Each item carries its key in its text, so this comparison shows that items move together
        // with their keys during the sort.
        QStringList items;
        for (const QVariant& v : l.Items())
            items << v.toString();
        QStringList expectedItems;
        for (const QString& k : c.expected)
            expectedItems << QStringLiteral("item ") + k;
        EXPECT_EQ(items, expectedItems);
        EXPECT_EQ(l.ItemCollection().toStringList(), expectedItems);
    }
}

TEST(SortedList, TextModeTreatsCaseAsEqual)
{
    SortedList l = listOf(SortedList::Text, { "abc", "xyz" });
    EXPECT_TRUE(l.Exists(QStringLiteral("ABC")));
    EXPECT_EQ(l.Item(QStringLiteral("AbC")).toString(), QStringLiteral("item abc"));
    EXPECT_FALSE(l.Exists(QStringLiteral("abd")));
}

TEST(SortedList, NumberKeysAreStoredAsTheirText)
{
    // No mode is set, and the order "2.5", "10" shows that a new list is numeric; text order would
    // put "10" first.
    SortedList l;
    l.Add(10, QStringLiteral("ten"));
    l.Add(2.5, QStringLiteral("two and a half"));
    EXPECT_EQ(l.Keys(), (QStringList { "2.5", "10" }));
    EXPECT_EQ(l.Item(QStringLiteral("10")).toString(), QStringLiteral("ten"));
    EXPECT_TRUE(l.Exists(QStringLiteral("10.0"))); // numeric mode compares the numbers
}

TEST(SortedList, EmptyListGivesEmptyResults)
{
    SortedList l;
    EXPECT_TRUE(l.Items().isEmpty());
    EXPECT_TRUE(l.Keys().isEmpty());
    EXPECT_EQ(l.ItemCollection().Count(), 0);
    // Starts with a text to show that GetTop overwrites its argument even when the list is empty,
    // with the number 0 rather than an invalid variant. Item, by contrast, gives an invalid
    // variant for an absent key.
    QVariant top = QStringLiteral("untouched");
    l.GetTop(top);
    EXPECT_EQ(top, QVariant(int32_t(0)));
    l.RemoveTop();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_FALSE(l.Exists(QStringLiteral("5")));
    EXPECT_FALSE(l.Item(QStringLiteral("5")).isValid());
}

// Remove lowers Count at once but leaves the record in its slot; the slot is freed when a later
// search lands on it. Count and usedSlots may therefore differ, here 2 against 3, and only Count
// tells how many records are live.
TEST(SortedList, RemoveMarksAndLaterLookupsCompact)
{
    SortedList l = listOf(SortedList::Numeric, { "3", "1", "2" });
    l.Remove(QStringLiteral("7")); // absent: nothing changes
    EXPECT_EQ(l.Count(), 3);

    l.Remove(QStringLiteral("2"));
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.usedSlots(), 3); // still in its slot
    EXPECT_FALSE(l.Item(QStringLiteral("2")).isValid());
    EXPECT_EQ(l.usedSlots(), 2); // the search landed on it and squeezed it out
    EXPECT_FALSE(l.Exists(QStringLiteral("2")));
    EXPECT_EQ(l.Keys(), (QStringList { "1", "3" }));

    // The top is the record with the lowest key, here "1", not the one added last.
    l.RemoveTop();
    EXPECT_EQ(l.Keys(), QStringList { "3" });
    QVariant top;
    l.GetTop(top);
    EXPECT_EQ(top.toString(), QStringLiteral("item 3"));
    EXPECT_EQ(l.Count(), 1); // GetTop removes nothing
}

// Removed records keep their key until they are squeezed out, so a search for "4" can land on a
// dead duplicate. Each Remove must still take a live one: three calls bring Count from 3 to 0.
TEST(SortedList, RemoveAfterExistsFindsTheLiveDuplicate)
{
    SortedList l = listOf(SortedList::Numeric, { "4", "4", "4" });
    l.Remove(QStringLiteral("4"));
    l.Remove(QStringLiteral("4"));
    EXPECT_EQ(l.Count(), 1);
    EXPECT_TRUE(l.Exists(QStringLiteral("4")));
    l.Remove(QStringLiteral("4"));
    EXPECT_FALSE(l.Exists(QStringLiteral("4")));
    EXPECT_EQ(l.Count(), 0);
}

TEST(SortedList, RemovedObjectsAreReleased)
{
    QSharedPointer<QObject> obj(new QObject);
    // The weak pointer observes the object without keeping it alive, so it shows whether the list
    // still holds a reference.
    QWeakPointer<QObject> watch = obj;
    SortedList l;
    l.Add(QStringLiteral("1"), CoreCollection::objectItem(obj));
    l.Add(QStringLiteral("2"), QStringLiteral("text"));
    EXPECT_EQ(CoreCollection::toObject<QObject>(l.Item(QStringLiteral("1"))), obj); // shared, not copied
    // With the test's own reference gone, the list is the only owner left.
    obj.reset();
    EXPECT_FALSE(watch.isNull());
    // The object is released by Remove itself: no lookup that could compact the store runs before
    // the check.
    l.Remove(QStringLiteral("1"));
    EXPECT_TRUE(watch.isNull());
    l.Remove(QStringLiteral("2"));
    EXPECT_EQ(l.Count(), 0);
}

// The store grows only when an Add finds it full, by a tenth of the records held but never by less
// than ten. At 100 records both rules give 10; at 110 the tenth gives 11, so the 111th record
// brings the capacity to 121.
TEST(SortedList, StoreGrowsByATenthOfTheCountAndAtLeastTen)
{
    SortedList l;
    l.Add(QStringLiteral("0"), 0);
    EXPECT_EQ(l.capacity(), 10);
    for (int i = 1; i < 10; ++i)
        l.Add(QString::number(i), i);
    EXPECT_EQ(l.capacity(), 10); // ten records fit the first store
    l.Add(QStringLiteral("10"), 10);
    EXPECT_EQ(l.capacity(), 20); // used 10 plus an increment of 10
    EXPECT_EQ(l.usedSlots(), 11);
    for (int i = 11; i < 105; ++i)
        l.Add(QString::number(i), i);
    // The last resize happened at 100 records: 100 + 10.
    EXPECT_EQ(l.capacity(), 110);
    for (int i = 105; i < 111; ++i)
        l.Add(QString::number(i), i);
    EXPECT_EQ(l.capacity(), 110 + 11); // 110 records give an increment of 11
    EXPECT_EQ(l.Count(), 111);
    EXPECT_EQ(l.Keys().first(), QStringLiteral("0"));
    EXPECT_EQ(l.Keys().last(), QStringLiteral("110"));
}

TEST(SortedList, CompactionShrinksTheStore)
{
    SortedList l;
    for (int i = 0; i < 200; ++i)
        l.Add(QString::number(i), i);
    const int32_t before = l.capacity();
    // Leaves the ten highest keys, 190 to 199, live among the removed records.
    for (int i = 0; i < 190; ++i)
        l.Remove(QString::number(i));
    EXPECT_FALSE(l.Exists(QStringLiteral("0"))); // lands on removed records and compacts
    EXPECT_LT(l.capacity(), before);
    EXPECT_EQ(l.Count(), 10);
    EXPECT_EQ(l.usedSlots(), 10);
    EXPECT_EQ(l.Keys().first(), QStringLiteral("190"));
}

// Numeric mode checks a key before anything else, so a text key fails even on an empty list, where
// there is nothing to compare it with. Item has no such check in its case: there the comparison
// with the stored key fails, which gives error 13 instead.
TEST(SortedList, RaisesItsFailuresWithTheirNumbersAndTexts)
{
    const QString keyInvalid = QStringLiteral("Key Invalid: Text keys are invalid when SortMode is Numeric");
    const QString modeFailure
        = QStringLiteral("SortMode Failure: You cannot change the SortMode unless the list is empty.");
    const struct {
        const char* what;
        std::function<void(SortedList&)> call;
        int number;
        QString text;
    } cases[] = {
        { "Exists of a text key on an empty numeric list", [](SortedList& l) { l.Exists(QStringLiteral("abc")); },
            -2147221503, keyInvalid },
        { "Add of a text key in numeric mode", [](SortedList& l) { l.Add(QStringLiteral("abc"), 1); }, -2147221503,
            keyInvalid },
        { "Add of an empty key in numeric mode", [](SortedList& l) { l.Add(QVariant(), 1); }, -2147221503, keyInvalid },
        { "Add of a number beyond the range of a double", [](SortedList& l) { l.Add(QStringLiteral("1e400"), 1); },
            -2147221503, keyInvalid },
        { "SortMode with live records",
            [](SortedList& l) {
                l.Add(QStringLiteral("1"), 1);
                l.SetSortMode(SortedList::Text);
            },
            -2147221501, modeFailure },
        { "Item of a text key compares it as a number",
            [](SortedList& l) {
                l.Add(QStringLiteral("1"), 1);
                l.Item(QStringLiteral("abc"));
            },
            13, QStringLiteral("Type mismatch") },
        { "Add of an object as key",
            [](SortedList& l) { l.Add(CoreCollection::objectItem(QSharedPointer<QObject>(new QObject)), 1); }, 13,
            QStringLiteral("Type mismatch") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a fresh list, because some of the calls add records before the one that
        // fails.
        SortedList l;
        const auto [number, text] = errorOf([&] { c.call(l); });
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(text, c.text);
    }

    // A rejected key must leave the list as it was: neither the live count nor the slots in use
    // may grow.
    SortedList l;
    l.Add(QStringLiteral("1"), 1);
    EXPECT_EQ(errorOf([&] { l.Add(QStringLiteral("x"), 2); }).first, -2147221503);
    EXPECT_EQ(l.Count(), 1); // nothing was added
    EXPECT_EQ(l.usedSlots(), 1);
}

TEST(SortedList, SortModeChangesOnceTheListIsEmpty)
{
    SortedList l = listOf(SortedList::Text, { "abc" });
    // SetSortMode goes by the live count, so a record that is only marked as removed does not
    // block the change.
    l.Remove(QStringLiteral("abc"));
    // Count is 0 although the removed record still occupies its slot.
    ASSERT_EQ(errorOf([&] { l.SetSortMode(SortedList::Numeric); }).first, 0);
    EXPECT_EQ(l.SortMode(), SortedList::Numeric);
    // The removed text key does not make numeric comparisons fail afterwards.
    l.Add(QStringLiteral("5"), 5);
    l.Add(QStringLiteral("2"), 2);
    // Keys runs inside errorOf because sorting is where a leftover text key would raise a type
    // mismatch; the error would then show as a number other than 0.
    EXPECT_EQ(errorOf([&] { EXPECT_EQ(l.Keys(), (QStringList { "2", "5" })); }).first, 0);

    // Clear gives up the store as well, so capacity falls to 0, whereas Remove alone leaves the
    // slot occupied.
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.capacity(), 0);
    EXPECT_EQ(l.SortMode(), SortedList::Numeric); // Clear keeps the mode
    l.SetSortMode(SortedList::Text);
    EXPECT_EQ(l.SortMode(), SortedList::Text);
}

TEST(SortedList, ManyRecordsSortAndStayFindable)
{
    // Duplicates in long runs and a reversed input: the deferred sort stays fast and ordered.
    SortedList l;
    // The keys are i % 100, so each of the 100 different keys occurs 300 times.
    const int n = 30000;
    for (int i = n; i > 0; --i)
        l.Add(QString::number(i % 100), i);
    const QStringList keys = l.Keys();
    // An assertion, because the loop below indexes up to n - 1 and must not run on a shorter list.
    ASSERT_EQ(keys.size(), n);
    for (int i = 1; i < n; ++i)
        ASSERT_LE(keys.at(i - 1).toInt(), keys.at(i).toInt());
    EXPECT_TRUE(l.Exists(QStringLiteral("99")));
    EXPECT_FALSE(l.Exists(QStringLiteral("100")));
    // Items are the values of i, so an item under the lowest key, 0, is a multiple of 100. Which
    // of the 300 duplicates comes first is left open.
    QVariant top;
    l.GetTop(top);
    EXPECT_EQ(top.toInt() % 100, 0);
}

} // namespace
