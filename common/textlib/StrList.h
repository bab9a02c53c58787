// The program's string list: a 1-based sequence of texts owned by the caller, which the Lst_,
// Ser_ and LstPair_ procedures fill, search and take apart. It is a plain value (copying it
// copies the items) and keeps apart the two ways of being empty that callers can tell apart.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>

// States:
//   never dimensioned  a freshly declared list (StrList x;)            count 0
//   empty marker       what Lst_Unload, deleting the last item and      count 0
//                      the failed or empty splits leave
//   items              1 .. count, no spare slots                       count >= 1
// Both empty states have count 0, so code that only counts or loops never needs to know which
// one it has; a list of one empty text has count 1 and is not empty. A dimensioned list whose
// last item goes away becomes the empty marker, never a list of bounds 1 .. 0, and adding to
// either empty state starts a fresh list at item 1.
//
// Positions are 1-based. at() and operator[] throw AppError(9) (subscript out of range) outside
// 1 .. count; the Lst_ procedures catch it and report under their own names.
class StrList {
public:
    // The upper bound the empty marker reports, so a loop from 1 to it runs not at all.
    static constexpr int32_t kEmptyMarkerBound = -32766;

    enum class State { NeverDimensioned, EmptyMarker, Items };

    StrList() = default;
    // A list of the texts; an empty QStringList gives the empty marker.
    explicit StrList(const QStringList& items);
    StrList(std::initializer_list<QString> items);
    static StrList emptyMarker();

    int32_t count() const { return int32_t(mItems.size()); }
    bool isEmpty() const { return mItems.isEmpty(); }
    State state() const;
    bool isDimensioned() const { return mDimensioned; }
    bool isEmptyMarker() const { return mDimensioned && mItems.isEmpty(); }
    // The upper bound: the count, kEmptyMarkerBound for the empty
    // marker; a list that was never dimensioned has none (AppError(9)).
    int32_t upperBound() const;

    const QString& at(int32_t position) const;
    QString& operator[](int32_t position);
    const QString& operator[](int32_t position) const { return at(position); }
    const QString& first() const { return at(1); }
    const QString& last() const { return at(count()); }

    void append(const QString& item);
    // Removes the item; the later ones move down by one. Removing the last item leaves the empty
    // marker.
    void removeAt(int32_t position);
    // Drops every item: the list becomes the empty marker.
    void unload();

    // The items in order (empty for both empty states).
    const QStringList& items() const { return mItems; }
    QStringList toStringList() const { return mItems; }
    QStringList::const_iterator begin() const { return mItems.cbegin(); }
    QStringList::const_iterator end() const { return mItems.cend(); }

    // Equal when the items are equal and, for empty lists, the empty state is the same.
    friend bool operator==(const StrList& a, const StrList& b)
    {
        return a.mDimensioned == b.mDimensioned && a.mItems == b.mItems;
    }

private:
    void checkPosition(int32_t position) const;

    // False only for a list that was never dimensioned; then mItems is empty.
    bool mDimensioned = false;
    QStringList mItems;
};
