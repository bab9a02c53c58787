// In-place editing of grid cells: a drop-down of the column's list for a column that has one
// (choosing an item stores the item's value), a multi-line editor for texts with line breaks
// (which keep their CR LF form), and a line editor otherwise. An edit may bring a list of its
// own, which the grid sets when the edit starts: its drop-down stores the chosen item's label
// and keeps the item's value apart (GridModel::editValue); the list "..." gives a line editor
// with a cell button, "|..." the button alone. Cells with a frame get it drawn over the cell.
#pragma once

#include <QStyledItemDelegate>

class GridModel;

class GridDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridModel* model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QWidget* buttonEditor(QWidget* parent, const QModelIndex& index, bool typed) const;
    // Whether the grid takes the edit of the cell showing the text.
    bool accepted(const QModelIndex& index, const QString& shownText) const;

    GridModel* mModel;
};
