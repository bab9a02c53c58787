// A list of records (key text, item) handed out in ascending key order. Keys compare as numbers
// (the default) or as texts without regard to case; the same key may be added more than once.
// Sorting is deferred until an operation needs the order, and lookups are binary searches.
#pragma once

#include "host/CoreCollection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

// Items are QVariants like those of CoreCollection: an object is stored as a
// QSharedPointer<QObject> (CoreCollection::objectItem) and stays shared with the caller; any
// other value is a copy.
//
// Removing a record only marks it deleted; the deleted records are squeezed out ("compaction")
// when a lookup lands on one. The list raises every failure to its caller as an AppError:
// kErrKeyInvalid for a text key in numeric mode, kErrSortMode for a mode change while records
// are live, 13 for a numeric comparison with a key that is not a number (possible through
// Remove and Item, which do not check their key), and the conversion error 13 for a key that
// has no text form.
class SortedList {
public:
    enum Mode : int32_t { Numeric = 0, Text = 1 };

    static constexpr int32_t kErrKeyInvalid = -2147221503; // 0x80040001
    static constexpr int32_t kErrSortMode = -2147221501; // 0x80040003
    static const QString& keyInvalidText();
    static const QString& sortModeText();

    SortedList() = default;

    // Removes the live record found for the key; nothing happens when there is none. The removed
    // record's item becomes a null object when it held an object, else the number 0.
    void Remove(const QString& key);
    // Removes the first live record in key order; nothing when there is none.
    void RemoveTop();
    int32_t Count() const { return mCount; }
    // The items, or the keys, of the live records in ascending key order (empty when Count is 0).
    QVariantList Items();
    QStringList Keys();
    // Whether a live record has the key. In numeric mode a key that is not a number raises
    // kErrKeyInvalid, also on an empty list.
    bool Exists(const QString& key);
    // Discards every record; the sort mode stays.
    void Clear();
    int32_t SortMode() const { return mSortMode; }
    // 0 is numeric mode, any other value text mode. Raises kErrSortMode while Count is not 0.
    void SetSortMode(int32_t mode);
    // The item of the live record with the key; an invalid QVariant when there is none.
    QVariant Item(const QString& key);
    // The item of the first live record in key order, or the number 0 when there is none.
    void GetTop(QVariant& item);
    // A new collection holding what Items gives, in the same order, without keys.
    CoreCollection ItemCollection();

    // Appends a record; the key is any value with a text form. In numeric mode a key whose text
    // is not a number raises kErrKeyInvalid and nothing is added.
    void Add(const QVariant& key, const QVariant& item);

    // The store's slot bookkeeping, for diagnostics and tests: slots 1 to usedSlots() are filled
    // (live and deleted records alike) out of capacity() slots.
    int32_t capacity() const { return int32_t(mStore.size()); }
    int32_t usedSlots() const { return mUsed; }

private:
    struct Record {
        QString key;
        double number = 0; // the key as a number; valid when numberValid
        bool numberValid = false;
        QVariant item;
        bool deleted = false;
    };

    static bool keyToNumber(const QString& key, double& number);
    // The key of a lookup as a number, raising 13 when it is not one.
    static double lookupNumber(const QString& key);
    static double recordNumber(const Record& r);

    int compare(const Record& a, const Record& b) const;
    int compareKey(const QString& key, double keyNumber, const Record& r) const;
    void sortIfNeeded();
    // The slot (1-based) of the live record found for the key, 0 when there is none.
    int32_t lookup(const QString& key);
    void removeSlot(int32_t slot);
    int32_t firstLiveSlot() const;
    void compact();
    void resize();

    QList<Record> mStore; // slot s is mStore[s - 1]; its size is the capacity
    int32_t mUsed = 0;
    int32_t mCount = 0;
    int32_t mShrinkThreshold = 0;
    bool mUnsorted = false;
    int32_t mSortMode = Numeric;
};
