/*
 * Rebuilds a tree widget from a row callback in one pass, remembering the last top item as the
 * parent for deeper rows.
 */
#include "OutlineTree.h"

#include <QTreeWidget>

void fillOutlineTree(QTreeWidget& tree, int count, const std::function<OutlineTreeRow(int)>& rowAt, int selected)
{
    tree.clear();
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* current = nullptr;
    for (int r = 0; r < count; ++r) {
        const OutlineTreeRow row = rowAt(r);
        // A deeper row before the first top row goes to the top itself, without becoming a parent;
        // levels 2 and 3 end up side by side.
        auto* item = row.level <= 1 || !parent ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(parent);
        if (row.level <= 1)
            parent = item;
        item->setData(0, Qt::UserRole, row.key);
        item->setText(0, row.text);
        QFont font = item->font(0);
        font.setBold(row.bold);
        item->setFont(0, font);
        if (r == selected)
            current = item;
    }
    tree.expandAll();
    if (current)
        tree.setCurrentItem(current);
}
