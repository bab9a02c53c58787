// For the tests of test records: a store that records every UpdateField call in order (and can
// be told to fail for one field; every other operation is neutral), record keys, and a seeded
// program random source that is put back as it was when the test ends.
#pragma once

#include "appenv/ApplicationData.h"
#include "host/CoreCollection.h"
#include "host/CoreRandom.h"
#include "model/tests/NeutralDataConnection.h"

#include <QStringList>

namespace QuestionsTest {

class RecordingStore : public ModelTest::NeutralDataConnection {
public:
    // Each call as "key field=value".
    QStringList writes;
    // UpdateField of this field name reports failure (the call is still recorded).
    QString failingField;

    bool UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue) override
    {
        writes.append(Key + u' ' + QstHeading + u'=' + NewValue);
        return QstHeading != failingField;
    }
};

// The keys "k1" .. "k<count>", in order.
inline CoreCollection recordKeys(int count)
{
    CoreCollection keys;
    for (int n = 1; n <= count; ++n)
        keys.Add(QVariant(QStringLiteral("k") + QString::number(n)));
    return keys;
}

// The expected writes: rows[n - 1] holds record n's values, one per field in field order.
inline QStringList expectedWrites(const QStringList& fields, const QList<QStringList>& rows)
{
    QStringList writes;
    for (int n = 1; n <= rows.size(); ++n)
        for (int f = 0; f < fields.size(); ++f)
            writes.append(QStringLiteral("k") + QString::number(n) + u' ' + fields.at(f) + u'=' + rows.at(n - 1).at(f));
    return writes;
}

// While alive, the program's random source draws from a generator with this seed.
class SeededRandom {
public:
    explicit SeededRandom(quint32 seed)
        : mSaved(appData().random())
    {
        appData().random() = CoreRandom(seed);
    }
    ~SeededRandom() { appData().random() = mSaved; }
    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;

private:
    CoreRandom mSaved;
};

} // namespace QuestionsTest
