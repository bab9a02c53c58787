// The model's container: an ordered list of shared objects at positions from 1, each with an
// optional text key found without regard to case. It keeps the rules of CoreCollection (a key
// already present is refused, items without a key are allowed, positions outside 1..Count are
// refused) but holds std::shared_ptr<T>, so model classes need no QObject base and an object that
// two lists share stays alive while either holds it.
#pragma once

#include "host/AppError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

template <class T> class KeyedList {
public:
    using Ptr = std::shared_ptr<T>;

    struct Entry {
        Ptr item;
        QString key; // empty for an item added without one
    };
    using const_iterator = typename QList<Entry>::const_iterator;

    int Count() const { return int(mEntries.size()); }
    bool isEmpty() const { return mEntries.isEmpty(); }

    // Appends the item; a non-empty key must not be present yet (AppError 457).
    void Add(Ptr item, const QString& key = QString()) { Insert(std::move(item), Count() + 1, key); }

    // The item takes the position (1 to Count + 1); the items from there move one place on.
    void Insert(Ptr item, int position, const QString& key = QString())
    {
        if (position < 1 || position > Count() + 1)
            throw AppError(9);
        checkNewKey(key);
        mEntries.insert(position - 1, Entry { std::move(item), key });
        if (position == Count() && mIndexValid) {
            if (!key.isEmpty())
                mIndex.insert(fold(key), position - 1);
        } else {
            mIndexValid = false;
        }
    }

    // The item at the position (AppError 9 outside 1..Count) or with the key (AppError 5 when
    // absent).
    const Ptr& Item(int position) const { return entry(position).item; }
    const Ptr& Item(const QString& key) const
    {
        const int p = IndexOfKey(key);
        if (p == 0)
            throw AppError(5);
        return mEntries.at(p - 1).item;
    }
    // The item with the key, or null: for lookups where absence is an answer, not an error.
    Ptr find(const QString& key) const
    {
        const int p = IndexOfKey(key);
        return p == 0 ? Ptr() : mEntries.at(p - 1).item;
    }
    QString key(int position) const { return entry(position).key; }

    bool ExistsKey(const QString& key) const { return IndexOfKey(key) != 0; }
    // The position of the item with the key, 0 when there is none.
    int IndexOfKey(const QString& key) const
    {
        if (key.isEmpty())
            return 0;
        rebuildIndex();
        return mIndex.value(fold(key), -1) + 1;
    }
    // The position of this very object, 0 when the list does not hold it.
    int IndexOf(const T* item) const
    {
        for (int i = 0; i < mEntries.size(); ++i)
            if (mEntries.at(i).item.get() == item)
                return i + 1;
        return 0;
    }

    void Remove(int position)
    {
        entry(position);
        mEntries.removeAt(position - 1);
        mIndexValid = false;
    }
    void Remove(const QString& key)
    {
        const int p = IndexOfKey(key);
        if (p == 0)
            throw AppError(5);
        Remove(p);
    }
    void Clear()
    {
        mEntries.clear();
        mIndex.clear();
        mIndexValid = true;
    }

    // Changes the key of the item at the position; the new key must not belong to another item.
    void setKey(int position, const QString& key)
    {
        entry(position);
        const int holder = IndexOfKey(key);
        if (holder != 0 && holder != position)
            throw AppError(457);
        mEntries[position - 1].key = key;
        mIndexValid = false;
    }

    const_iterator begin() const { return mEntries.cbegin(); }
    const_iterator end() const { return mEntries.cend(); }
    // The items alone, in order.
    QList<Ptr> items() const
    {
        QList<Ptr> out;
        out.reserve(mEntries.size());
        for (const Entry& e : mEntries)
            out.append(e.item);
        return out;
    }

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    const Entry& entry(int position) const
    {
        if (position < 1 || position > Count())
            throw AppError(9);
        return mEntries.at(position - 1);
    }
    void checkNewKey(const QString& key) const
    {
        if (!key.isEmpty() && IndexOfKey(key) != 0)
            throw AppError(457);
    }
    // The index is rebuilt only after an operation that moved positions, so appending keeps
    // lookups constant-time and a run of removals costs one rebuild.
    void rebuildIndex() const
    {
        if (mIndexValid)
            return;
        mIndex.clear();
        for (int i = 0; i < mEntries.size(); ++i)
            if (!mEntries.at(i).key.isEmpty())
                mIndex.insert(fold(mEntries.at(i).key), i);
        mIndexValid = true;
    }

    QList<Entry> mEntries;
    mutable QHash<QString, int> mIndex; // folded key -> index into mEntries
    mutable bool mIndexValid = true;
};
