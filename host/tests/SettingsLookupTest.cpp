// The settings store's lookup through its index finds what reading every line finds: the first
// line that starts (after characters of code 32 or less) with the key and "=", compared in upper
// case, also after lines are added and replaced.
#include "host/SettingsStore.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The rule read plainly: every line upper-cased and compared, in order.
qsizetype findByReadingEveryLine(const QStringList& lines, const QString& key)
{
    QString pattern = key + QLatin1Char('=');
    while (pattern.startsWith(u' '))
        pattern.remove(0, 1);
    const QString upper = pattern.toUpper();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line(lines.at(i));
        while (!line.isEmpty() && line.front().unicode() <= 32)
            line = line.mid(1);
        if (line.left(pattern.size()).toString().toUpper() == upper)
            return i;
    }
    return -1;
}

TEST(SettingsLookup, IndexFindsTheLineThatReadingEveryLineFinds)
{
    // Keys that differ in case, that hold "=" or blanks, and upper-case forms that change length.
    const QStringList keys { "a", "A", "ab", "a=b", " a", "a ", "\ta", "Straße", "STRASSE", "x", "" };
    const QStringList starts { "", " ", "\t", "\x01" };
    const QStringList values { "1", "", "=2", "a=b" };
    QRandomGenerator random(5);
    for (int round = 0; round < 300; ++round) {
        QStringList lines;
        const int n = int(random.bounded(12));
        for (int i = 0; i < n; ++i) {
            const QString& key = keys.at(int(random.bounded(int(keys.size()))));
            lines.append(starts.at(int(random.bounded(int(starts.size())))) + key
                + (random.bounded(5) == 0 ? QString() : QStringLiteral("=")) + values.at(int(random.bounded(4))));
        }
        MemorySettingsStore store(lines);
        for (int step = 0; step < 20; ++step) {
            const QString& key = keys.at(int(random.bounded(int(keys.size()))));
            const qsizetype expected = findByReadingEveryLine(store.lines(), key);
            ASSERT_EQ(store.isPresent(key), expected >= 0) << (key + "|" + store.lines().join("|")).toStdString();
            if (expected >= 0) {
                const QString& line = store.lines().at(expected);
                ASSERT_EQ(store.getStr(key, "d"), line.mid(line.indexOf(u'=') + 1));
            }
            // Adding and replacing lines keeps the index right.
            if (random.bounded(2) == 0)
                store.setVal(key, QString::number(step));
        }
        store.setLines({ "New=1" });
        ASSERT_FALSE(store.isPresent("a"));
        ASSERT_TRUE(store.isPresent("new"));
    }
}

} // namespace
