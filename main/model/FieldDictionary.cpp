/*
 * Keeps keys and items in two parallel lists, with a hash from the compared form of a key to its
 * place in both.
 */
#include "model/FieldDictionary.h"

#include "host/AppError.h"
#include "host/Runtime.h"

void FieldDictionary::Add(const QString& key, const QString& item)
{
    Add(key, fold(key), item);
}

void FieldDictionary::Add(const QString& key, const QString& folded, const QString& item)
{
    // Binary mode indexes the key itself and ignores the folded form.
    if (mMode != CompareMode::Text) {
        if (mIndex.contains(key))
            throw AppError(Rt::ErrKeyExists);
        mIndex.insert(key, int(mKeys.size()));
        mKeys.append(key);
        mItems.append(item);
        return;
    }
    // Refused before anything changes, so lists and index still agree after the throw.
    if (mIndex.contains(folded))
        throw AppError(Rt::ErrKeyExists);
    mIndex.insert(folded, int(mKeys.size()));
    mKeys.append(key);
    mItems.append(item);
}

QString FieldDictionary::Item(const QString& key) const
{
    const int i = mIndex.value(fold(key), -1);
    return i < 0 ? QString() : mItems.at(i);
}

void FieldDictionary::setItem(const QString& key, const QString& item)
{
    const int i = mIndex.value(fold(key), -1);
    if (i < 0)
        Add(key, item);
    else
        mItems[i] = item;
}
