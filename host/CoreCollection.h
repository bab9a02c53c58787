// The ordered list of the shared collection library: items (texts, numbers or objects) at
// positions from 1, each with an optional text key found without regard to case. Lists that
// cross between the main program and the mail library are of this one type.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

// Items are QVariants. Texts and numbers are stored as themselves; an object is stored as a
// QVariant holding a QSharedPointer<QObject>, so the collection shares ownership with its callers
// and an object stays alive while any list still holds it (objectItem() and object<T>() do the
// wrapping). Other value types may be stored through Add(QVariant) as well.
//
// Equality (Exists, IndexOf, removeAll): two numbers compare as numbers; two objects compare by
// identity; everything else compares as texts, exactly (with regard to case), so the number 5
// equals the text "5". An object never equals a text or a number.
//
// Errors: a position outside 1..Count throws AppError(9), an absent key AppError(5), a key that
// is already present AppError(457).
class CoreCollection {
public:
    using const_iterator = QList<QVariant>::const_iterator;

    CoreCollection() = default;
    static CoreCollection fromStringList(const QStringList& texts);

    // Appends the item; a non-empty key must not be present yet (compared without regard to case).
    void Add(const QVariant& item, const QString& key = QString());
    template <class T> void Add(const QSharedPointer<T>& object, const QString& key = QString())
    {
        Add(objectItem(object), key);
    }

    int Count() const { return int(mItems.size()); }

    QVariant Item(int position) const;
    QVariant Item(const QString& key) const;
    // The key of the item at the position, empty when it was added without one.
    QString key(int position) const;

    // Removes the item at the position (the items after it close up) or the item with the key.
    void Remove(int position);
    void Remove(const QString& key);
    // Removes every item equal to the value; returns how many went.
    int removeAll(const QVariant& value);
    void Clear();

    bool Exists(const QVariant& value) const;
    bool ExistsKey(const QString& key) const;
    // The position of the first equal item, 0 when there is none.
    int IndexOf(const QVariant& value) const;

    // The item takes the position (1 to Count + 1; Count + 1 appends); the items from there move
    // one place on.
    void Insert(const QVariant& item, int position, const QString& key = QString());
    template <class T> void Insert(const QSharedPointer<T>& object, int position, const QString& key = QString())
    {
        Insert(objectItem(object), position, key);
    }

    // Appends the pieces of the text between separators, in order, as texts without keys. Empty
    // pieces between two separators are kept; the empty piece after a final separator gives no
    // item (so a text ending in a line break gives no extra empty line), and the empty text gives
    // no item at all. An empty separator appends the whole text as one piece.
    void Split(const QString& text, const QString& separator);
    void AddItems(const QString& text, const QString& separator) { Split(text, separator); }

    // The items (not the keys) as texts joined with the separator, no separator after the last.
    // With "|" it splits back into the same items, unless an item holds a "|" or the last item is
    // empty.
    QString Join(const QString& separator = QStringLiteral("|")) const;

    // Sorts the items, with their keys, as texts in ascending order without regard to case; equal
    // texts keep their order. An object sorts as the empty text.
    void Sort();
    // A new collection holding the same items and keys in reverse order.
    CoreCollection Reversed() const;

    // Enumeration in the order of the positions.
    const_iterator begin() const { return mItems.cbegin(); }
    const_iterator end() const { return mItems.cend(); }

    const QList<QVariant>& items() const { return mItems; }
    QStringList toStringList() const;

    // Whether two items are equal by the rule above.
    static bool itemsEqual(const QVariant& a, const QVariant& b);

    // The stored form of an object, and the object back from an item (null when the item holds
    // no object, or one of another class).
    template <class T> static QVariant objectItem(const QSharedPointer<T>& object)
    {
        return QVariant::fromValue(object.template staticCast<QObject>());
    }
    template <class T> static QSharedPointer<T> toObject(const QVariant& item)
    {
        return item.value<QSharedPointer<QObject>>().template dynamicCast<T>();
    }
    template <class T> QSharedPointer<T> object(int position) const { return toObject<T>(Item(position)); }

private:
    void checkNewKey(const QString& key) const;
    int positionOfKey(const QString& key) const; // 0 when absent
    void keysMoved() { mKeyIndexValid = false; }

    QList<QVariant> mItems;
    QList<QString> mKeys; // parallel to mItems; empty for an item without key
    // Case-folded key -> index into mItems. Add keeps it current; every operation that moves
    // positions marks it stale and the next key lookup rebuilds it.
    mutable QHash<QString, int> mKeyIndex;
    mutable bool mKeyIndexValid = true;
};
