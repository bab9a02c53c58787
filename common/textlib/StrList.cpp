/*
 * The dimensioned flag and the items together encode the list's state: adding or clearing items
 * sets the flag, and access by position passes one range check.
 */
#include "textlib/StrList.h"

#include "host/AppError.h"
#include "host/Runtime.h"

StrList::StrList(const QStringList& items)
    : mDimensioned(true)
    , mItems(items)
{
}

StrList::StrList(std::initializer_list<QString> items)
    : mDimensioned(true)
    , mItems(items)
{
}

StrList StrList::emptyMarker()
{
    StrList list;
    list.mDimensioned = true;
    return list;
}

StrList::State StrList::state() const
{
    if (!mDimensioned)
        return State::NeverDimensioned;
    return mItems.isEmpty() ? State::EmptyMarker : State::Items;
}

int32_t StrList::upperBound() const
{
    if (!mDimensioned)
        throw AppError(Rt::ErrSubscript);
    return mItems.isEmpty() ? kEmptyMarkerBound : count();
}

void StrList::checkPosition(int32_t position) const
{
    // With count 0 this rejects every position, so first() and last() also throw on an empty list.
    if (position < 1 || position > count())
        throw AppError(Rt::ErrSubscript);
}

const QString& StrList::at(int32_t position) const
{
    checkPosition(position);
    return mItems.at(position - 1);
}

QString& StrList::operator[](int32_t position)
{
    checkPosition(position);
    return mItems[position - 1];
}

void StrList::append(const QString& item)
{
    // Without this, a fresh list would hold items while state() still reported NeverDimensioned.
    mDimensioned = true;
    mItems.append(item);
}

void StrList::removeAt(int32_t position)
{
    checkPosition(position);
    // The flag stays true, so removing the only item leaves the empty marker.
    mItems.removeAt(position - 1);
}

void StrList::unload()
{
    mDimensioned = true;
    mItems.clear();
}
