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
        // The key is folded once, for the check and for the index alike.
        const IndexKey folded { key.isEmpty() ? QString() : fold(key) };
        if (!key.isEmpty()) {
            rebuildIndex();
            if (mIndex.contains(folded))
                throw AppError(457);
        }
        mEntries.insert(position - 1, Entry { std::move(item), key });
        if (position == Count() && mIndexValid) {
            if (!key.isEmpty())
                mIndex.insert(folded, position - 1);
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
        return mIndex.value(IndexKey { fold(key) }, -1) + 1;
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
    // The key as the index holds it. Keys are nearly always ASCII, where folding is A-Z to a-z:
    // a key without capitals is shared as it is, and only other text goes through the Unicode
    // tables.
    static QString fold(const QString& key)
    {
        const char16_t* u = reinterpret_cast<const char16_t*>(key.constData());
        const qsizetype n = key.size();
        bool capitals = false;
        for (qsizetype i = 0; i < n; ++i) {
            if (u[i] >= 0x80)
                return key.toCaseFolded();
            capitals = capitals || (u[i] >= u'A' && u[i] <= u'Z');
        }
        if (!capitals)
            return key;
        QString folded(key.size(), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(folded.data());
        for (qsizetype i = 0; i < n; ++i)
            out[i] = u[i] >= u'A' && u[i] <= u'Z' ? char16_t(u[i] + 32) : u[i];
        return folded;
    }

    // A folded key of the index. Its hash is a plain FNV-1a over the characters with a final mix:
    // keys are short, and Qt's general string hash costs more than the rest of an insert.
    struct IndexKey {
        QString text;
        friend bool operator==(const IndexKey& a, const IndexKey& b) { return a.text == b.text; }
        friend size_t qHash(const IndexKey& k, size_t seed) noexcept
        {
            quint64 h = 14695981039346656037ULL ^ quint64(seed);
            const char16_t* u = reinterpret_cast<const char16_t*>(k.text.constData());
            for (qsizetype i = 0, n = k.text.size(); i < n; ++i)
                h = (h ^ u[i]) * 1099511628211ULL;
            h ^= h >> 33;
            h *= 0xff51afd7ed558ccdULL;
            h ^= h >> 33;
            return size_t(h);
        }
    };

    const Entry& entry(int position) const
    {
        if (position < 1 || position > Count())
            throw AppError(9);
        return mEntries.at(position - 1);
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
                mIndex.insert(IndexKey { fold(mEntries.at(i).key) }, i);
        mIndexValid = true;
    }

    QList<Entry> mEntries;
    mutable QHash<IndexKey, int> mIndex; // folded key -> index into mEntries
    mutable bool mIndexValid = true;
};
