// A one-column tree that shows an outline of rows: rows of level 1 (or less) at the top, each
// deeper row under the last top row before it. Each row keeps its key as the item's data
// (Qt::UserRole) and shows its text, bold where marked.
#pragma once

#include <QString>
#include <functional>

class QTreeWidget;

struct OutlineTreeRow {
    int level = 0;
    QString key;
    QString text;
    bool bold = false;
};

// Replaces the tree's items with `count` rows given by `rowAt` (0 to count - 1), expands every
// node and makes row `selected` the current item (none when it is not a row).
void fillOutlineTree(QTreeWidget& tree, int count, const std::function<OutlineTreeRow(int)>& rowAt, int selected);
