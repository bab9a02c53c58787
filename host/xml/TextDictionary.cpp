/*
 * Keeps keys and items in two parallel lists, with a hash from each key to its list position, so
 * lookups go through the hash while listing follows the order of adding. Every change has to keep
 * the three in step.
 */
#include "host/xml/TextDictionary.h"

#include "host/AppError.h"
#include "host/Runtime.h"

void TextDictionary::Add(const QString& key, const QString& item)
{
    if (mIndex.contains(key))
        throw AppError(Rt::ErrKeyExists);
    mIndex.insert(key, int(mKeys.size()));
    mKeys.append(key);
    mItems.append(item);
}

QString TextDictionary::Item(const QString& key) const
{
    const auto it = mIndex.constFind(key);
    return it == mIndex.cend() ? QString() : mItems.at(it.value());
}

void TextDictionary::setItem(const QString& key, const QString& item)
{
    const auto it = mIndex.constFind(key);
    if (it == mIndex.cend())
        Add(key, item);
    else
        mItems[it.value()] = item;
}

void TextDictionary::Remove(const QString& key)
{
    const auto it = mIndex.constFind(key);
    if (it == mIndex.cend())
        return;
    const int at = it.value();
    mKeys.removeAt(at);
    mItems.removeAt(at);
    // Later positions have moved down by one, so the index is rebuilt: after removing b from a, b,
    // c, the key c is at 1, not 2.
    mIndex.clear();
    for (int i = 0; i < mKeys.size(); ++i)
        mIndex.insert(mKeys.at(i), i);
}

QStringList TextDictionary::Items() const
{
    return mItems;
}
