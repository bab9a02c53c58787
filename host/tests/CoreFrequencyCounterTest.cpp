// The frequency counter: values in the order first added, the most frequent in that order,
// numbers counted as their texts (so 5 and "5", 0 and -0 are one value), counts added in one
// step, and the frequency list's layout with and without an encoding of its texts.
#include "host/CoreFrequencyCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The six values b, a, B, b, "", a give four distinct ones. "b" and "a" tie at two each, so both
// are the most frequent, and "b" comes first because it was added first.
TEST(CoreFrequencyCounter, CountsValuesInTheOrderFirstAdded)
{
    CoreFrequencyCounter counter;
    counter.AddCollection(CoreCollection::fromStringList({ "b", "a", "B", "b", "", "a" }));
    EXPECT_EQ(counter.Values(), (QStringList { "b", "a", "B", "" }));
    EXPECT_EQ(counter.Count(QStringLiteral("b")), 2);
    EXPECT_EQ(counter.Count(QStringLiteral("B")), 1) << "values are compared with regard to case";
    // A null string and the empty text from the list count as one value.
    EXPECT_EQ(counter.Count(QString()), 1);
    EXPECT_EQ(counter.Count(QStringLiteral("c")), 0);
    EXPECT_TRUE(counter.Exists(QString()));
    EXPECT_FALSE(counter.Exists(QStringLiteral("c")));
    EXPECT_EQ(counter.Total(), 6);
    EXPECT_EQ(counter.Distinct(), 4);
    EXPECT_EQ(counter.MostFrequent().toStringList(), (QStringList { "b", "a" }));

    // Adds three at once: "a" goes from 2 to 5 and breaks the tie.
    counter.Add(QStringLiteral("a"), 3);
    // Adding a value zero times must not make it known to the counter.
    counter.Add(QStringLiteral("z"), 0);
    EXPECT_EQ(counter.Count(QStringLiteral("a")), 5);
    EXPECT_FALSE(counter.Exists(QStringLiteral("z")));
    EXPECT_EQ(counter.MostFrequent().toStringList(), QStringList { "a" });
    EXPECT_EQ(CoreFrequencyCounter().MostFrequent().Count(), 0);
}

// The array and the collection feed one counter. "3" comes twice as a number and once as a text,
// which makes 3. The number 2.0 is written "2" and joins the 2 of the array, whereas the text
// "2.0" stays a value of its own.
TEST(CoreFrequencyCounter, NumbersAreCountedAsTheirShortestText)
{
    CoreFrequencyCounter counter;
    const std::vector<double> values { 3, 2, 2.5, -0.0, 0.1, 3, 0 };
    counter.AddArray(values);
    counter.Add(QStringLiteral("3"));
    CoreCollection mixed;
    mixed.Add(QVariant(2.0));
    mixed.Add(QVariant(QStringLiteral("2.0")));
    counter.AddCollection(mixed);
    EXPECT_EQ(counter.Values(), (QStringList { "3", "2", "2.5", "0", "0.1", "2.0" }));
    EXPECT_EQ(counter.Count(QStringLiteral("3")), 3) << "the number 3 and the text \"3\" are one value";
    EXPECT_EQ(counter.Count(QStringLiteral("0")), 2) << "-0 is 0";
    EXPECT_EQ(counter.Count(QStringLiteral("2")), 2);
    EXPECT_EQ(counter.Count(QStringLiteral("2.0")), 1) << "a text is counted as written";
    EXPECT_EQ(CoreFrequencyCounter::NumberText(1e21), QStringLiteral("1e+21"));
    // The short text must still read back as exactly the same double.
    EXPECT_EQ(CoreFrequencyCounter::NumberText(0.1).toDouble(), 0.1);
}

// The title and each value end with the separator, the last one too. The encoding is applied to
// the title and the values, but not to counts or separators; an empty value is encoded as well.
TEST(CoreFrequencyCounter, TheFrequencyListShowsEachValueWithItsCount)
{
    CoreFrequencyCounter counter;
    counter.AddCollection(CoreCollection::fromStringList({ "Good", "Bad", "Good", "" }));
    EXPECT_EQ(
        counter.FrequencyList(QStringLiteral("Answers")), QStringLiteral("Answers\r\nGood: 2\r\nBad: 1\r\n: 1\r\n"));
    EXPECT_EQ(counter.FrequencyList(QStringLiteral("Answers"), QStringLiteral("|"),
                  [](const QString& text) { return u'[' + text + u']'; }),
        QStringLiteral("[Answers]|[Good]: 2|[Bad]: 1|[]: 1|"));
    EXPECT_EQ(CoreFrequencyCounter().FrequencyList(QStringLiteral("None")), QStringLiteral("None\r\n"));
}

} // namespace
