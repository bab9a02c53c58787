// A dictionary of texts by text key, in the order the keys were added: what the XML helpers
// read name/value lists into (validation messages, property files). Keys compare exactly, letter
// case included.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TextDictionary {
public:
    // Throws AppError(457) when the key is present already.
    void Add(const QString& key, const QString& item);
    bool Exists(const QString& key) const { return mIndex.contains(key); }
    // The item of the key; the empty text when the key is absent.
    QString Item(const QString& key) const;
    // Changes the item of a present key, or adds the key at the end.
    void setItem(const QString& key, const QString& item);
    void Remove(const QString& key);
    int Count() const { return int(mKeys.size()); }
    const QStringList& Keys() const { return mKeys; }
    QStringList Items() const;

    friend bool operator==(const TextDictionary& a, const TextDictionary& b)
    {
        return a.mKeys == b.mKeys && a.mItems == b.mItems;
    }

private:
    QStringList mKeys;
    QStringList mItems; // parallel to mKeys
    QHash<QString, int> mIndex; // key -> position in mKeys
};
