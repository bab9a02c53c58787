// The item model a grid's view shows: the grid's data cells (those below the fixed rows and right
// of the fixed columns) as items, the fixed rows as the column headers and the fixed columns as
// the row headers. Changes to texts and formats are collected and announced to the view once per
// pass of the event loop (or when the grid flushes them), so filling a large grid cell by cell
// costs no per-cell view work.
#pragma once

#include "host/GridStore.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QTimer>

#include <functional>

class GridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    GridStore& store() { return mStore; }
    const GridStore& store() const { return mStore; }

    // What the items' look falls back on.
    struct Look {
        QFont font;
        int32_t backColorFixed = 0;
        int32_t foreColorFixed = 0;
        bool editable = false;
    };
    const Look& look() const { return mLook; }
    void setLook(const Look& look);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Grid coordinates of an item and back (an invalid index for a fixed cell).
    int gridRow(const QModelIndex& index) const { return index.row() + mStore.fixedRows(); }
    int gridCol(const QModelIndex& index) const { return index.column() + mStore.fixedCols(); }
    QModelIndex indexOf(int row, int col) const;

    // The cells' texts or formats have changed; announced later.
    void noteChanged(const GridRect& block);
    // Announces what has changed so far.
    void flushChanges();

    // Structural changes, announced to the view at once.
    void resizeGrid(int rows, int cols);
    void setFixed(int fixedRows, int fixedCols);
    void insertGridRow(int at);
    void removeGridRow(int at);
    // Everything may have changed (fixed cell formats, column lists, the look).
    void refreshAll();

    // In-place editing. Before the view opens an editor, and before the user's tick changes a
    // Boolean cell, the edit list is emptied and the grid is asked whether the edit may start
    // (it may set the edit list meanwhile).
    using EditStarting = std::function<bool(int row, int col)>;
    void setEditStarting(EditStarting starting) { mEditStarting = std::move(starting); }
    bool startEdit(int row, int col);
    // Before the user's edit is stored (the editor closing, a tick of a Boolean cell) the grid is
    // asked whether to take it, with the text the editor shows (a list item's label).
    using EditAccepting = std::function<bool(int row, int col, const QString& shownText)>;
    void setEditAccepting(EditAccepting accepting) { mEditAccepting = std::move(accepting); }
    bool acceptEdit(int row, int col, const QString& shownText);
    // The list of the edit being started or under way (empty: the column's list or free text).
    const GridComboList& editList() const { return mEditList; }
    void setEditList(const QString& list) { mEditList = GridComboList(list); }
    // The most characters the typed text of the edit being started may have; 0 for no limit.
    int editMaxLength() const { return mEditMaxLength; }
    void setEditMaxLength(int length) { mEditMaxLength = length; }
    // Lets `fill` change the data as it likes, then shows the whole grid afresh in one pass.
    void fillStore(const std::function<void(GridStore&)>& fill);
    // The value of the list item the last edit chose, or the text it stored.
    const QString& editValue() const { return mEditValue; }
    void setEditValue(const QString& value) { mEditValue = value; }
    // The editor's cell button was clicked.
    void clickCellButton(int row, int col) { emit cellButtonClicked(row, col); }

    // Whether a Boolean column's text counts as checked: "True" in any case, or a number other
    // than 0.
    static bool isTrue(const QString& text);
    // The Qt alignment for a column alignment code and the cell's shown text.
    static Qt::Alignment alignmentFor(int code, int dataType, const QString& shown);
    // The font of a cell: the base font with the cell's own font parts over it.
    static QFont fontFor(const QFont& base, const GridCellFormat* format);

signals:
    // The user changed a cell through the view (grid coordinates).
    void cellEdited(int row, int col);
    void cellButtonClicked(int row, int col);

private:
    QVariant fixedData(int row, int col, int role, const QString& text) const;

    GridStore mStore;
    Look mLook;
    EditStarting mEditStarting;
    EditAccepting mEditAccepting;
    GridComboList mEditList;
    int mEditMaxLength = 0;
    QString mEditValue;
    GridRect mPending { 0, 0, -1, -1 };
    QTimer mFlushTimer;
};
