/*
 * Holds items and keys in two parallel lists, so each change must touch both at the same index.
 * Lookups by key go through a case-folded hash that is rebuilt only when needed: operations that
 * move items mark it stale, and positionOfKey() refreshes it. Positions are 1-based outside and
 * 0-based in the lists and the hash, with 0 as the answer for "not found". Checks that can throw
 * run before the first change, so a refused call leaves the contents as they were.
 */
#include "host/CoreCollection.h"

#include "host/AppError.h"
#include "host/Runtime.h"

#include <algorithm>
#include <numeric>

namespace {

// Keys are compared without regard to case: the index holds them case-folded, the same folding
// QString::compare uses for Qt::CaseInsensitive.
QString foldKey(const QString& key)
{
    return key.toCaseFolded();
}

bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// UInt is left out because its values fit in a signed 64-bit integer, where the plain comparison
// is already right.
bool isUnsigned64(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::ULongLong || id == QMetaType::ULong;
}

// Values that read as texts: a null item, texts, characters, Booleans, numbers.
bool isScalar(const QVariant& v)
{
    if (!v.isValid() || isNumber(v))
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray:
    case QMetaType::Bool:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

} // namespace

CoreCollection CoreCollection::fromStringList(const QStringList& texts)
{
    CoreCollection c;
    c.mItems.reserve(texts.size());
    for (const QString& t : texts)
        c.mItems.append(t);
    // Gives each item an empty key to keep the lists parallel; the empty index stays correct, as
    // there is no key to find.
    c.mKeys.resize(texts.size());
    return c;
}

bool CoreCollection::itemsEqual(const QVariant& a, const QVariant& b)
{
    if (isNumber(a) && isNumber(b)) {
        // One floating operand is enough to compare both as doubles, so 5 equals 5.0, and a very
        // large integer is rounded first.
        if (isFloating(a) || isFloating(b))
            return a.toDouble() == b.toDouble();
        // Without the sign test, -1 would convert to the largest unsigned value and equal it.
        if (isUnsigned64(a) || isUnsigned64(b)) {
            // A negative value never equals an unsigned one; otherwise both fit in 64 unsigned bits.
            if ((!isUnsigned64(a) && a.toLongLong() < 0) || (!isUnsigned64(b) && b.toLongLong() < 0))
                return false;
            return a.toULongLong() == b.toULongLong();
        }
        return a.toLongLong() == b.toLongLong();
    }
    // At most one side is a number here. A null item reads as the empty text and equals it; a
    // Boolean reads as "true" or "false", so true does not equal 1.
    if (isScalar(a) && isScalar(b))
        return a.toString() == b.toString();
    if (isScalar(a) || isScalar(b))
        return false;
    // Objects (and other stored values): the same type and equal by that type's own comparison,
    // which for a shared object pointer is identity.
    return a.metaType() == b.metaType() && a == b;
}

void CoreCollection::checkNewKey(const QString& key) const
{
    // Any number of items may go without a key, so an empty one is never a duplicate.
    if (!key.isEmpty() && positionOfKey(key) != 0)
        throw AppError(Rt::ErrKeyExists);
}

int CoreCollection::positionOfKey(const QString& key) const
{
    if (key.isEmpty())
        return 0;
    // Runs in const lookups too, which is why the index is mutable. Items without a key get no
    // entry.
    if (!mKeyIndexValid) {
        mKeyIndex.clear();
        for (int i = 0; i < mKeys.size(); ++i) {
            if (!mKeys.at(i).isEmpty())
                mKeyIndex.insert(foldKey(mKeys.at(i)), i);
        }
        mKeyIndexValid = true;
    }
    const auto it = mKeyIndex.constFind(foldKey(key));
    // A key stored at index 2 gives position 3, which leaves 0 free to mean absent.
    return it == mKeyIndex.cend() ? 0 : it.value() + 1;
}

void CoreCollection::Add(const QVariant& item, const QString& key)
{
    checkNewKey(key);
    mItems.append(item);
    mKeys.append(key);
    // For a non-empty key the check above has already rebuilt a stale index, so one insertion
    // keeps it current; appending moves no other item.
    if (!key.isEmpty() && mKeyIndexValid)
        mKeyIndex.insert(foldKey(key), int(mItems.size()) - 1);
}

QVariant CoreCollection::Item(int position) const
{
    if (position < 1 || position > Count())
        throw AppError(Rt::ErrSubscript);
    return mItems.at(position - 1);
}

QVariant CoreCollection::Item(const QString& key) const
{
    const int position = positionOfKey(key);
    if (position == 0)
        throw AppError(Rt::ErrInvalidCall);
    return mItems.at(position - 1);
}

QString CoreCollection::key(int position) const
{
    if (position < 1 || position > Count())
        throw AppError(Rt::ErrSubscript);
    return mKeys.at(position - 1);
}

void CoreCollection::Remove(int position)
{
    if (position < 1 || position > Count())
        throw AppError(Rt::ErrSubscript);
    mItems.removeAt(position - 1);
    mKeys.removeAt(position - 1);
    // Items behind the gap now sit one index lower than the hash says.
    keysMoved();
}

void CoreCollection::Remove(const QString& key)
{
    const int position = positionOfKey(key);
    if (position == 0)
        throw AppError(Rt::ErrInvalidCall);
    Remove(position);
}

int CoreCollection::removeAll(const QVariant& value)
{
    int removed = 0;
    // Runs from the back so that a removal shifts only items already examined.
    for (int i = int(mItems.size()) - 1; i >= 0; --i) {
        if (itemsEqual(mItems.at(i), value)) {
            mItems.removeAt(i);
            mKeys.removeAt(i);
            ++removed;
        }
    }
    if (removed > 0)
        keysMoved();
    return removed;
}

void CoreCollection::Clear()
{
    mItems.clear();
    mKeys.clear();
    mKeyIndex.clear();
    // An empty index is exact for an empty list, so nothing needs rebuilding.
    mKeyIndexValid = true;
}

bool CoreCollection::Exists(const QVariant& value) const
{
    return IndexOf(value) != 0;
}

bool CoreCollection::ExistsKey(const QString& key) const
{
    return positionOfKey(key) != 0;
}

int CoreCollection::IndexOf(const QVariant& value) const
{
    for (int i = 0; i < mItems.size(); ++i) {
        if (itemsEqual(mItems.at(i), value))
            return i + 1;
    }
    return 0;
}

void CoreCollection::Insert(const QVariant& item, int position, const QString& key)
{
    if (position < 1 || position > Count() + 1)
        throw AppError(Rt::ErrSubscript);
    // Must come before the insertions: a duplicate key then throws with both lists untouched.
    checkNewKey(key);
    mItems.insert(position - 1, item);
    mKeys.insert(position - 1, key);
    keysMoved();
}

void CoreCollection::Split(const QString& text, const QString& separator)
{
    if (text.isEmpty())
        return;
    if (separator.isEmpty()) {
        Add(text);
        return;
    }
    QStringList pieces = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    // "a,,b," splits into "a", "", "b", "" and loses only the last piece, giving three items; ","
    // alone gives one empty item.
    if (pieces.size() > 1 && pieces.constLast().isEmpty())
        pieces.removeLast();
    mItems.reserve(mItems.size() + pieces.size());
    mKeys.reserve(mKeys.size() + pieces.size());
    // The key index stays valid: the new items have no keys and go behind the existing ones.
    for (const QString& piece : std::as_const(pieces)) {
        mItems.append(piece);
        mKeys.append(QString());
    }
}

QString CoreCollection::Join(const QString& separator) const
{
    return toStringList().join(separator);
}

void CoreCollection::Sort()
{
    if (mItems.size() < 2)
        return;
    QStringList texts = toStringList();
    // Sorts indices instead of items, so that items and keys can be rearranged alike and each text
    // is made only once. For "b", "a", "c" the order becomes 1, 0, 2.
    QList<int> order(mItems.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&texts](int a, int b) { return Rt::textCompare(texts.at(a), texts.at(b)) < 0; });
    QList<QVariant> items;
    QList<QString> keys;
    items.reserve(mItems.size());
    keys.reserve(mKeys.size());
    for (int i : std::as_const(order)) {
        items.append(mItems.at(i));
        keys.append(mKeys.at(i));
    }
    mItems = std::move(items);
    mKeys = std::move(keys);
    keysMoved();
}

CoreCollection CoreCollection::Reversed() const
{
    CoreCollection r;
    r.mItems = QList<QVariant>(mItems.crbegin(), mItems.crend());
    r.mKeys = QList<QString>(mKeys.crbegin(), mKeys.crend());
    // The new object starts with an empty index marked valid, which would report the copied keys
    // as absent.
    r.mKeyIndexValid = false;
    return r;
}

QStringList CoreCollection::toStringList() const
{
    QStringList texts;
    texts.reserve(mItems.size());
    // An object still contributes an empty text, so that index i here matches index i in mItems;
    // Sort() relies on this.
    for (const QVariant& item : mItems)
        texts.append(isScalar(item) ? item.toString() : QString());
    return texts;
}
