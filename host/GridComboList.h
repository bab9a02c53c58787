// A column's drop-down list in the grid's list notation: items separated by "|"; an item "#",
// a stored value, ";" and a label stores the value and shows the label ("#1;Yes|#2;No|"); any
// other item is shown and stored as written. A final "|" ends the list and adds no item.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class GridComboList {
public:
    struct Item {
        QString value; // what the cell stores
        QString label; // what the cell shows and the list offers
    };

    GridComboList() = default;
    explicit GridComboList(const QString& text);

    const QString& text() const { return mText; }
    bool isEmpty() const { return mItems.isEmpty(); }
    const QList<Item>& items() const { return mItems; }
    // Whether some item stores a value other than its label.
    bool isTranslated() const { return mTranslated; }

    // The label shown for a stored value: the first item that stores it; the value itself when
    // no item does.
    QString labelFor(const QString& value) const;
    // The position (0-based) of the first item storing the value, -1 when none.
    int indexOfValue(const QString& value) const;

private:
    QString mText;
    QList<Item> mItems;
    QHash<QString, int> mByValue;
    bool mTranslated = false;
};
