// A dictionary of texts by response field name, in the order the keys were added: the record
// table that stores take and give back (field name to value), the record that the reply readers
// fill while importing, and the field list of the SPSS export (field name to variable name).
//
// Keys are compared without regard to letter case (CompareMode::Text, the default) or exactly
// (CompareMode::Binary, what the file stores' GetRecord returns); a key present already is
// refused.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class FieldDictionary {
public:
    enum class CompareMode { Binary, Text };

    explicit FieldDictionary(CompareMode mode = CompareMode::Text)
        : mMode(mode)
    {
    }

    CompareMode compareMode() const { return mMode; }
    // Throws AppError(457) when the key is present already (in any letter case in text mode).
    void Add(const QString& key, const QString& item);
    // The same for a key whose case-folded form the caller keeps (`folded` is used in text mode).
    void Add(const QString& key, const QString& folded, const QString& item);
    bool Exists(const QString& key) const { return mIndex.contains(fold(key)); }
    // The position of the key in Keys() and Items(); -1 when absent.
    int IndexOf(const QString& key) const { return mIndex.value(fold(key), -1); }
    // The same for a key whose case-folded form the caller keeps (a store looking up the same
    // names in every record): `folded` is used in text mode, `key` in binary mode.
    int IndexOf(const QString& key, const QString& folded) const
    {
        return mIndex.value(mMode == CompareMode::Text ? folded : key, -1);
    }
    // The item of the key; the empty text when the key is absent.
    QString Item(const QString& key) const;
    // Changes the item of a present key, or adds the key at the end.
    void setItem(const QString& key, const QString& item);
    int Count() const { return int(mKeys.size()); }
    // Room for that many keys, for a caller that knows how many it adds.
    void reserve(qsizetype count)
    {
        mKeys.reserve(count);
        mItems.reserve(count);
        mIndex.reserve(count);
    }
    // The keys as they were added, letter case kept.
    const QStringList& Keys() const { return mKeys; }
    const QStringList& Items() const { return mItems; }

private:
    QString fold(const QString& key) const { return mMode == CompareMode::Text ? key.toCaseFolded() : key; }

    CompareMode mMode;
    QStringList mKeys;
    QStringList mItems; // parallel to mKeys
    QHash<QString, int> mIndex; // folded key -> position in mKeys
};
