// Editing of a grid's cells by the user: whether the grid may be edited, opening the in-place
// editor on the current cell, the list and the length limit of the one edit that is starting
// (set by a beforeEdit handler), the value an edit chose, and the columns whose editor opens as
// the user moves into them.
#pragma once

#include <QString>

class GridCursor;
class GridModel;
class QTableView;

class GridEditing {
public:
    GridEditing(QTableView* view, GridModel* model, const GridCursor& cursor);

    bool editable() const { return mEditable; }
    void setEditable(bool editable);
    // Opens the in-place editor on the current cell (a data cell of an editable grid).
    void editCell();
    // The list of the one edit that is starting, in the list notation: set by a beforeEdit
    // handler, it replaces the column's list for that edit and is emptied before the next one.
    // Choosing an item stores its label as the cell's text; the item's value is editListValue.
    // "..." gives the editor a cell button (raising cellButtonClick) beside the typed text,
    // "|..." the button alone. Empty: the column's list, else free text.
    QString editList() const;
    void setEditList(const QString& list);
    // The most characters the user may type in the one edit that is starting (0, the default of
    // every edit, sets no limit).
    void setEditMaxLength(int length);
    // After an edit: the value of the item it chose, else the text it stored.
    QString editListValue() const;
    // The user moving the current cell into the column opens its editor at once. A column
    // outside the grid throws AppError(381).
    bool colEditOnEntry(int col) const;
    void setColEditOnEntry(int col, bool on);

private:
    QTableView* mView;
    GridModel* mModel;
    const GridCursor& mCursor;
    bool mEditable = false;
};
