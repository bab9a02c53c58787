// A dictionary of texts by response field name, keys compared without regard to letter case,
// in the order the keys were added: the record that the reply readers fill while importing and
// the field list of the SPSS export (field name to variable name).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class FieldDictionary {
public:
    // Throws AppError(457) when the key is present already (in any letter case).
    void Add(const QString& key, const QString& item);
    bool Exists(const QString& key) const { return mIndex.contains(fold(key)); }
    // The item of the key; the empty text when the key is absent.
    QString Item(const QString& key) const;
    // Changes the item of a present key, or adds the key at the end.
    void setItem(const QString& key, const QString& item);
    int Count() const { return int(mKeys.size()); }
    // The keys as they were added, letter case kept.
    const QStringList& Keys() const { return mKeys; }
    const QStringList& Items() const { return mItems; }

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    QStringList mKeys;
    QStringList mItems; // parallel to mKeys
    QHash<QString, int> mIndex; // folded key -> position in mKeys
};
