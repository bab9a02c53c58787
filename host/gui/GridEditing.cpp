/*
 * Switches in-place editing on and off and opens the editor on the cursor's cell. The switch is
 * kept here and mirrored in the view's triggers and the model's look, while the settings of a
 * single edit go straight to the model.
 */
#include "host/gui/GridEditing.h"

#include "host/gui/GridBounds.h"
#include "host/gui/GridCursor.h"
#include "host/gui/GridModel.h"

#include <QTableView>

#include <algorithm>

GridEditing::GridEditing(QTableView* view, GridModel* model, const GridCursor& cursor)
    : mView(view)
    , mModel(model)
    , mCursor(cursor)
{
}

void GridEditing::setEditable(bool editable)
{
    mEditable = editable;
    mView->setEditTriggers(editable
            ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
            : QAbstractItemView::NoEditTriggers);
    // The look is copied and set back whole so that its font and colours survive; the model's
    // flags() then reads the new editable value.
    GridModel::Look look = mModel->look();
    look.editable = editable;
    mModel->setLook(look);
    mView->viewport()->update();
}

void GridEditing::editCell()
{
    const GridStore& store = mModel->store();
    const QModelIndex index = mModel->indexOf(mCursor.row(), mCursor.col());
    // An open editor needs an item, and fixed cells have none.
    if (!mEditable || mCursor.row() < store.fixedRows() || mCursor.col() < store.fixedCols() || !index.isValid())
        return;
    mView->edit(index);
}

QString GridEditing::editList() const
{
    return mModel->editList().text();
}

void GridEditing::setEditList(const QString& list)
{
    mModel->setEditList(list);
}

void GridEditing::setEditMaxLength(int length)
{
    // A negative length becomes 0, which means no limit.
    mModel->setEditMaxLength(std::max(length, 0));
}

QString GridEditing::editListValue() const
{
    return mModel->editValue();
}

bool GridEditing::colEditOnEntry(int col) const
{
    GridBounds::checkCol(mModel->store(), col);
    return mModel->store().column(col).editOnEntry;
}

void GridEditing::setColEditOnEntry(int col, bool on)
{
    GridBounds::checkCol(mModel->store(), col);
    mModel->store().column(col).editOnEntry = on;
}
