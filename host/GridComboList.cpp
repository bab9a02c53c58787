/*
 * Parses the list notation once, in the constructor, into items and a hash from stored value to
 * position, which both lookups then use.
 */
#include "host/GridComboList.h"

GridComboList::GridComboList(const QString& text)
    : mText(text)
{
    const QStringList pieces = text.split(u'|');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        if (piece.isEmpty() && i == pieces.size() - 1)
            break; // the empty piece after the final "|"
        Item item;
        if (piece.startsWith(u'#')) {
            const qsizetype semicolon = piece.indexOf(u';');
            // For "#1;Yes" the semicolon is at 2, so the value is mid(1, 1) = "1" and the label
            // "Yes". Without a semicolon the rest serves as both.
            item.value = semicolon < 0 ? piece.mid(1) : piece.mid(1, semicolon - 1);
            item.label = semicolon < 0 ? item.value : piece.mid(semicolon + 1);
        } else {
            item.value = piece;
            item.label = piece;
        }
        if (item.value != item.label)
            mTranslated = true;
        // A repeated value keeps its first position, though both items stay in the list.
        if (!mByValue.contains(item.value))
            mByValue.insert(item.value, int(mItems.size()));
        mItems.append(item);
    }
}

QString GridComboList::labelFor(const QString& value) const
{
    const auto it = mByValue.constFind(value);
    return it == mByValue.constEnd() ? value : mItems.at(*it).label;
}

int GridComboList::indexOfValue(const QString& value) const
{
    return mByValue.value(value, -1);
}
