#include "textlib/SortedList.h"

#include "host/AppError.h"
#include "host/Runtime.h"

#include <QObject>
#include <QSharedPointer>
#include <algorithm>
#include <cmath>

namespace {

bool holdsObject(const QVariant& item)
{
    return item.metaType() == QMetaType::fromType<QSharedPointer<QObject>>();
}

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

int compareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

const QString& SortedList::keyInvalidText()
{
    static const QString t = QStringLiteral("Key Invalid: Text keys are invalid when SortMode is Numeric");
    return t;
}

const QString& SortedList::sortModeText()
{
    static const QString t
        = QStringLiteral("SortMode Failure: You cannot change the SortMode unless the list is empty.");
    return t;
}

// The number a numeric key stands for: the same rule that decides whether a text is numeric,
// with digit grouping ignored. A number beyond the range of a double is no key: as infinities,
// "1e400" and "2e400" would be one key.
bool SortedList::keyToNumber(const QString& key, double& number)
{
    if (!Rt::isNumeric(key))
        return false;
    QString plain = key;
    plain.remove(u',');
    const double value = Rt::valUnbounded(plain);
    if (std::isinf(value))
        return false;
    number = value;
    return true;
}

double SortedList::lookupNumber(const QString& key)
{
    double n = 0;
    if (!keyToNumber(key, n))
        throw AppError(Rt::ErrTypeMismatch);
    return n;
}

double SortedList::recordNumber(const Record& r)
{
    return r.numberValid ? r.number : lookupNumber(r.key);
}

int SortedList::compare(const Record& a, const Record& b) const
{
    if (mSortMode == Numeric)
        return compareNumbers(a.number, b.number);
    return sign(Rt::textCompare(a.key, b.key));
}

int SortedList::compareKey(const QString& key, double keyNumber, const Record& r) const
{
    if (mSortMode == Numeric)
        return compareNumbers(keyNumber, recordNumber(r));
    return sign(Rt::textCompare(key, r.key));
}

void SortedList::sortIfNeeded()
{
    if (!mUnsorted)
        return;
    // Every key is made comparable before anything moves, so a failure leaves the store intact.
    if (mSortMode == Numeric) {
        for (int32_t s = 0; s < mUsed; ++s) {
            Record& r = mStore[s];
            if (!r.numberValid) {
                r.number = lookupNumber(r.key);
                r.numberValid = true;
            }
        }
    }
    // A stable merge sort: n log n whatever the keys, including long runs of equal keys, and
    // records with equal keys keep the order in which they were added.
    std::stable_sort(
        mStore.begin(), mStore.begin() + mUsed, [this](const Record& a, const Record& b) { return compare(a, b) < 0; });
    mUnsorted = false;
}

int32_t SortedList::lookup(const QString& key)
{
    sortIfNeeded();
    for (;;) {
        if (mUsed == 0)
            return 0;
        const double keyNumber = mSortMode == Numeric ? lookupNumber(key) : 0.0;
        int64_t low = 1, high = mUsed;
        int64_t found = 0;
        while (low <= high) {
            const int64_t mid = int64_t(Rt::roundHalfEven(double(low + high) / 2.0));
            const int c = compareKey(key, keyNumber, mStore[mid - 1]);
            if (c == 0) {
                found = mid;
                break;
            }
            if (c < 0)
                high = mid - 1;
            else
                low = mid + 1;
        }
        if (found == 0)
            return 0;
        if (!mStore[found - 1].deleted)
            return int32_t(found);
        // Landed on a removed record: squeeze the removed ones out and search again.
        compact();
    }
}

void SortedList::removeSlot(int32_t slot)
{
    Record& r = mStore[slot - 1];
    r.item = holdsObject(r.item) ? QVariant::fromValue(QSharedPointer<QObject>()) : QVariant(int32_t(0));
    r.deleted = true;
    --mCount;
}

int32_t SortedList::firstLiveSlot() const
{
    for (int32_t s = 1; s <= mUsed; ++s)
        if (!mStore[s - 1].deleted)
            return s;
    return 0;
}

void SortedList::compact()
{
    int32_t to = 0;
    for (int32_t from = 0; from < mUsed; ++from) {
        if (mStore[from].deleted)
            continue;
        if (to != from)
            mStore[to] = std::move(mStore[from]);
        ++to;
    }
    // Slots past the moved records are free again; they keep no keys or shared objects.
    for (int32_t s = to; s < int32_t(mStore.size()); ++s)
        mStore[s] = Record { QString(), 0, false, QVariant(), true };
    mUsed = to;
    if (mCount < mShrinkThreshold)
        resize();
}

void SortedList::resize()
{
    const int32_t increment = std::max<int32_t>(10, Rt::toInt32(double(mCount) / 10.0));
    mShrinkThreshold = mCount - increment;
    const int32_t capacity = mUsed + increment;
    mStore.resize(capacity);
}

void SortedList::Remove(const QString& key)
{
    const int32_t slot = lookup(key);
    if (slot > 0)
        removeSlot(slot);
}

void SortedList::RemoveTop()
{
    sortIfNeeded();
    const int32_t slot = firstLiveSlot();
    if (slot > 0)
        removeSlot(slot);
}

QVariantList SortedList::Items()
{
    sortIfNeeded();
    QVariantList out;
    out.reserve(mCount);
    for (int32_t s = 0; s < mUsed; ++s)
        if (!mStore[s].deleted)
            out.append(mStore[s].item);
    return out;
}

QStringList SortedList::Keys()
{
    sortIfNeeded();
    QStringList out;
    out.reserve(mCount);
    for (int32_t s = 0; s < mUsed; ++s)
        if (!mStore[s].deleted)
            out.append(mStore[s].key);
    return out;
}

bool SortedList::Exists(const QString& key)
{
    double unused = 0;
    if (mSortMode == Numeric && !keyToNumber(key, unused))
        throw AppError(kErrKeyInvalid, keyInvalidText());
    return lookup(key) > 0;
}

void SortedList::Clear()
{
    mStore.clear();
    mCount = 0;
    mUsed = 0;
}

void SortedList::SetSortMode(int32_t mode)
{
    if (mCount != 0)
        throw AppError(kErrSortMode, sortModeText());
    // Removed records may still occupy the store. Their keys were checked under the old mode
    // only, so they are dropped here rather than left to fail the first comparison under the new
    // one (a removed text key would make every later numeric sort fail).
    if (mode != mSortMode) {
        for (int32_t s = 0; s < int32_t(mStore.size()); ++s)
            mStore[s] = Record {};
        mUsed = 0;
    }
    mSortMode = mode;
}

QVariant SortedList::Item(const QString& key)
{
    const int32_t slot = lookup(key);
    return slot > 0 ? mStore[slot - 1].item : QVariant();
}

void SortedList::GetTop(QVariant& item)
{
    sortIfNeeded();
    const int32_t slot = firstLiveSlot();
    item = slot > 0 ? mStore[slot - 1].item : QVariant(int32_t(0));
}

CoreCollection SortedList::ItemCollection()
{
    CoreCollection c;
    for (const QVariant& item : Items())
        c.Add(item);
    return c;
}

void SortedList::Add(const QVariant& key, const QVariant& item)
{
    // An empty value is the empty text; a value without a text form (an object) is refused.
    if (key.isValid() && (!key.canConvert<QString>() || holdsObject(key)))
        throw AppError(Rt::ErrTypeMismatch);
    const QString text = key.isValid() ? key.toString() : QString();
    Record r;
    r.key = text;
    if (mSortMode == Numeric) {
        if (!keyToNumber(text, r.number))
            throw AppError(kErrKeyInvalid, keyInvalidText());
        r.numberValid = true;
    }
    if (mUsed >= int32_t(mStore.size()))
        resize();
    r.item = item;
    mStore[mUsed] = std::move(r);
    ++mUsed;
    ++mCount;
    mUnsorted = true;
}
