// The model's keyed list: positions from 1, keys without regard to case, refused duplicates,
// shared ownership, and the key index kept right through inserts, removals and key changes.
#include "host/KeyedList.h"
#include "host/AppError.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    QString name;
};

using List = KeyedList<Item>;

std::shared_ptr<Item> item(const char* name)
{
    return std::make_shared<Item>(Item { QString::fromLatin1(name) });
}

// Writes each item as name=key, or as the bare name when it has no key, joined by blanks. One
// string comparison then checks order, items and the stored spelling of the keys together.
QString names(const List& l)
{
    QStringList out;
    for (const auto& e : l)
        out << e.item->name + (e.key.isEmpty() ? QString() : QLatin1Char('=') + e.key);
    return out.join(QLatin1Char(' '));
}

// Gives the number of the AppError that f throws, or 0 when it returns normally. Any other
// exception passes through and fails the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(KeyedList, KeysIgnoreCaseAndDuplicatesAreRefused)
{
    List l;
    l.Add(item("a"), QStringLiteral("Q1"));
    l.Add(item("b"));
    l.Add(item("c"));
    // The ß is the same in both spellings, so the lookup with STRAßE below depends only on the
    // case of the other letters.
    l.Add(item("d"), QStringLiteral("Straße"));
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.Item(QStringLiteral("q1"))->name, QStringLiteral("a"));
    EXPECT_EQ(l.Item(QStringLiteral("STRAßE"))->name, QStringLiteral("d"));
    EXPECT_EQ(l.IndexOfKey(QStringLiteral("nothing")), 0);
    // Two items have no key, yet an empty key must not find either of them.
    EXPECT_EQ(l.IndexOfKey(QString()), 0);
    EXPECT_EQ(l.find(QStringLiteral("nothing")), nullptr);

    // The calls run one after another on the same four-item list, so position 5 stays past the end
    // only while every earlier call was refused without adding anything.
    const struct {
        const char* what;
        std::function<void()> call;
        int error;
    } cases[] = {
        { "present key", [&] { l.Add(item("x"), QStringLiteral("Q1")); }, 457 },
        { "present key, other case", [&] { l.Insert(item("x"), 1, QStringLiteral("q1")); }, 457 },
        { "absent key", [&] { l.Item(QStringLiteral("Q9")); }, 5 },
        { "position 0", [&] { l.Item(0); }, 9 },
        { "past the end", [&] { l.Item(5); }, 9 },
        { "insert past the end", [&] { l.Insert(item("x"), 6); }, 9 },
        { "remove absent key", [&] { l.Remove(QStringLiteral("Q9")); }, 5 },
        { "key taken by another item", [&] { l.setKey(2, QStringLiteral("Q1")); }, 457 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.call), c.error) << c.what;
    EXPECT_EQ(names(l), QStringLiteral("a=Q1 b c d=Straße")) << "a refused call changes nothing";
}

TEST(KeyedList, IndexFollowsInsertRemoveAndRename)
{
    List l;
    for (const char* n : { "a", "b", "c" })
        l.Add(item(n), QString::fromLatin1(n).toUpper());
    // Inserting at the front moves every later item up by one, so the index must now give 4 for c
    // instead of 3.
    l.Insert(item("z"), 1, QStringLiteral("Z"));
    EXPECT_EQ(names(l), QStringLiteral("z=Z a=A b=B c=C"));
    EXPECT_EQ(l.IndexOfKey(QStringLiteral("c")), 4);

    // a stood at position 2; the items behind it move down and c is at 3 again.
    l.Remove(QStringLiteral("a"));
    EXPECT_EQ(l.IndexOfKey(QStringLiteral("C")), 3);
    l.setKey(3, QStringLiteral("Q3"));
    l.setKey(3, QStringLiteral("q3")); // its own key in another case is no clash
    EXPECT_EQ(l.IndexOfKey(QStringLiteral("c")), 0);
    EXPECT_EQ(l.Item(QStringLiteral("Q3"))->name, QStringLiteral("c"));
    l.Add(item("c2"), QStringLiteral("C")); // the old key is free again
    EXPECT_EQ(names(l), QStringLiteral("z=Z b=B c=q3 c2=C"));
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    // Z was in use before Clear. A key left behind in the index would make this Add fail with 457.
    l.Add(item("n"), QStringLiteral("Z"));
    EXPECT_EQ(l.IndexOfKey(QStringLiteral("z")), 1);
}

TEST(KeyedList, SharedObjectsOutliveOneList)
{
    auto shared = item("shared");
    // Watches the object without owning it, so expired() tells when the last owner is gone.
    std::weak_ptr<Item> watch = shared;
    {
        List first;
        List second;
        first.Add(shared, QStringLiteral("K"));
        second.Add(shared);
        // Drops the test's own reference; from here on only the two lists keep the object alive.
        shared.reset();
        // The pointer taken from the second list is found in the first, so both hold the same
        // object and not copies.
        EXPECT_EQ(first.IndexOf(second.Item(1).get()), 1);
        first.Clear();
        EXPECT_FALSE(watch.expired()) << "the second list still holds it";
    }
    // The end of the block destroyed the second list, the last owner.
    EXPECT_TRUE(watch.expired());
}
