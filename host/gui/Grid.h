// The grid control of the program's windows: a table of texts with fixed (header) rows at the top
// and fixed columns at the left, cell formats, hidden, sized and merged rows and columns, a block
// selection or a list-box row selection, drop-down lists per column, and the text forms in which
// blocks of cells travel (cells separated by tabs, rows by carriage returns). It stays responsive
// with a few million cells: the texts live in a compact store, the view is told about changes
// once per pass of the event loop, and bulk changes never repaint cell by cell.
#pragma once

#include "host/GridStore.h"
#include "host/gui/GridAppearance.h"
#include "host/gui/GridCells.h"
#include "host/gui/GridCursor.h"
#include "host/gui/GridEditing.h"
#include "host/gui/GridFrozenColumns.h"
#include "host/gui/GridOutline.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class GridModel;
class QItemSelection;
class QModelIndex;
class QTableView;

// Coordinates are 0-based with the fixed rows and columns counted in: row 0 is the first fixed
// row when there is one. Sizes are in twips (1440 to the inch), colours 0x00BBGGRR integers or
// system colours (GridColor.h).
//
// Errors: a row or column outside the grid throws AppError(381); a setting the grid does not know
// throws AppError(380), and writing the displayed text AppError(383).
class Grid : public QWidget {
    Q_OBJECT
public:
    // Cell settings read and written through Cell / setCell.
    enum CellSetting : int {
        CellText = 0,
        CellBackColor = 6,
        CellForeColor = 7,
        CellFont = 10,
        CellFontName = 11,
        CellFontSize = 12,
        CellFontBold = 13,
        CellFontItalic = 14,
        CellFontUnderline = 15,
        CellFontStrikethru = 16,
        CellTextDisplay = 19,
        CellData = 20, // a value kept with the cell and never shown (QVariant)
    };
    // Column alignment codes: horizontal (left, centre, right) x vertical (top, middle, bottom).
    enum Alignment : int {
        AlignLeftTop = 0,
        AlignLeftCenter = 1,
        AlignLeftBottom = 2,
        AlignCenterTop = 3,
        AlignCenterCenter = 4,
        AlignCenterBottom = 5,
        AlignRightTop = 6,
        AlignRightCenter = 7,
        AlignRightBottom = 8,
        AlignGeneral = 9, // numbers right, texts left
    };
    // Column data types the grid acts on; other codes are kept and passed on.
    enum DataType : int { DataTypeDate = 7, DataTypeString = 8, DataTypeBoolean = 11 };
    enum SelectionMode : int { SelectionFree = 0, SelectionByRow = 1, SelectionByColumn = 2, SelectionListBox = 3 };
    enum ClearWhere : int { ClearEverywhere = 0, ClearScrollable = 1, ClearSelection = 2 };
    enum ClearWhat : int { ClearEverything = 0, ClearFormatting = 1, ClearData = 2 };
    enum AutoSizeMode : int { AutoSizeColWidth = 0, AutoSizeRowHeight = 1 };

    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // ---- Size: rows and columns, fixed ones included. New cells are empty; cells cut off are
    // gone. The fixed counts never exceed the totals.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int fixedRows() const;
    void setFixedRows(int rows);
    int fixedCols() const;
    void setFixedCols(int cols);

    // ---- Texts.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The texts into the row from `firstCol` on; texts beyond the last column are dropped.
    void setRowTexts(int row, const QStringList& texts, int firstCol = 0);
    // One cell's setting, or over a block (row2/col2 below 0 mean the first cell's). Over a
    // block, the text and the displayed text read as the cells' texts with a tab between the
    // cells of a row and a carriage return between rows; any other setting reads as the first
    // cell's. Writing a text to one cell stores it as it is; writing it to a block of several
    // cells spreads it like Clip. Other settings are written to every cell of the block.
    // Values: texts as QString, colours as int, font as QFont, flags as bool, size as double.
    QVariant Cell(int setting, int row1, int col1, int row2 = -1, int col2 = -1) const;
    void setCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value);
    void setCell(int setting, int row, int col, const QVariant& value) { setCell(setting, row, col, row, col, value); }
    // The selected block's texts in the block text form; written, the text (rows separated by
    // CR LF, CR or LF, cells by tabs) is spread from the block's top-left cell over the block,
    // and what falls outside the block is dropped.
    QString Clip() const;
    void setClip(const QString& text);
    // A frame of the colour, `width` pixels wide, drawn inside every cell of the block; width 0
    // removes it. Clearing formats removes it too. The frames read back through cells().
    void setCellBorder(int row1, int col1, int row2, int col2, int32_t color, int width);
    // The cell settings over the store, the block text form and the cell frames.
    GridCells& cells() const { return *mCells; }
    // Empties texts (with the values kept in the cells), formats or both, of every cell, of the
    // data cells, or of the selection.
    void Clear(ClearWhere where = ClearEverywhere, ClearWhat what = ClearEverything);
    // A new row at `row` (or at the end for -1) filled with the tab-separated texts; removing a
    // row moves the later rows up.
    void addItem(const QString& tabbedTexts, int row = -1);
    void removeItem(int row);

    // ---- Current cell and selection. Setting Row or Col makes the block the current cell.
    int Row() const { return mCursor.row(); }
    void setRow(int row);
    int Col() const { return mCursor.col(); }
    void setCol(int col);
    // The current cell and the selection's other corner (rowSel, colSel).
    const GridCursor& cursor() const { return mCursor; }
    // The block between the current cell and the selection's other corner, ordered (row1 <=
    // row2, col1 <= col2).
    GridRect selection() const;
    // Makes (row1, col1) the current cell and (row2, col2) the other corner.
    void select(int row1, int col1, int row2, int col2);
    SelectionMode selectionMode() const { return mSelectionMode; }
    void setSelectionMode(SelectionMode mode);
    // The rows marked as selected, as a list box marks them: in list-box mode the user marks
    // them in the view; in every mode the program may mark and unmark them. SelectedRow gives
    // the marked rows in ascending order, positions from 0.
    int SelectedRows() const;
    int SelectedRow(int position) const;
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    // Scrolls the view so that the cell is visible.
    void showCell(int row, int col);

    // ---- Sizes, in twips.
    // The width of the control.
    int Width() const;
    int ColWidth(int col) const;
    // The width of a column and the height of a row that have no size of their own.
    int defaultColWidth() const;
    int defaultRowHeight() const;
    // col -1 sets every column.
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    // row -1 sets the default height of every row.
    void setRowHeight(int row, int twips);
    AutoSizeMode autoSizeMode() const { return mAutoSizeMode; }
    void setAutoSizeMode(AutoSizeMode mode) { mAutoSizeMode = mode; }
    // Fits the widths of the columns col1..col2 to their texts (or, in row-height mode, the
    // heights of all rows to the texts of those columns), adding `extraSpace` twips to each;
    // with `equal` every column gets the widest width. Large grids are measured by the longest
    // texts of each column.
    void autoSize(int col1, int col2, bool equal = false, int extraSpace = 0);
    double twipsPerPixel() const;

    // ---- Hidden rows and columns; -1 sets every row or column.
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);

    // ---- Frozen columns: those that stay in place while the view scrolls sideways.
    GridFrozenColumns& frozen() const { return *mFrozen; }

    // ---- Sorting: orders the data rows by the texts of the columns col1..col2 (the first
    // column first), numbers by their value before texts, texts without regard to case; rows of
    // equal texts keep their order. Every row moves whole, with its formats and properties.
    void sortRows(int col1, int col2, bool ascending);
    // The sort setting: 1 orders the data rows ascending, 2 descending, as sortRows does by the
    // columns of the selection; any other setting changes nothing.
    void setSort(int setting);

    // ---- Painting: off while many changes are made, on to show them all at once.
    bool Redraw() const { return mRedraw; }
    void setRedraw(bool on);

    // ---- Look: the font and the colours (the fixed cells', the lines') through appearance().
    QString FontName() const;
    void setFontName(const QString& name);
    int32_t BackColor() const;
    void setBackColor(int32_t color);
    GridAppearance& appearance() const { return *mAppearance; }

    // ---- Columns.
    int colAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int colDataType(int col) const;
    void setColDataType(int col, int dataType);
    // The drop-down list (GridComboList.h); empty for free entry.
    QString colComboList(int col) const;
    void setColComboList(int col, const QString& list);
    QString colKey(int col) const;
    void setColKey(int col, const QString& key);
    // The first column with the key (exact), -1 when none.
    int colIndex(const QString& key) const;

    // ---- Merged blocks: shown as one cell. A block overlapping earlier ones replaces them.
    void mergeCells(int row1, int col1, int row2, int col2);
    void clearMerges();
    // The merged block holding the cell, or the cell alone.
    GridRect mergedRange(int row, int col) const;

    // ---- Outline: the column showing the tree, its style (0 none), node rows and levels.
    GridOutline& outline() const { return *mOutline; }

    // ---- Editing by the user.
    bool editable() const;
    void setEditable(bool editable);
    // Opening the editor, the list and length of the edit that is starting, the edit's value and
    // the columns edited on entry.
    GridEditing& editing() const { return *mEditing; }

    QTableView* view() const { return mView; }
    const GridStore& store() const;
    // Bulk work on the data: `fill` changes the store as it likes (a whole new content, from a
    // response store or a file), then the grid is shown afresh in one pass, sizes and all.
    void fillStore(const std::function<void(GridStore&)>& fill);
    // The data for code that writes cells directly (a store's undo record): after the writes it
    // calls cellsChanged with the block it wrote, so the view shows them.
    GridStore& data();
    void cellsChanged(const GridRect& block);

signals:
    // The current cell moved (by the user or the program).
    void rowColChange();
    // The selected block or the marked rows changed.
    void selChange();
    // An edit of the cell by the user is about to start (an editor opening, or a tick of a
    // Boolean cell): a handler may set *cancel to refuse it, or set the edit list.
    void beforeEdit(int row, int col, bool* cancel);
    // The user's edit of the cell is about to be stored; `text` is what the editor shows (a list
    // item's label, "True"/"False" for a tick). A handler may set *cancel to refuse it: the cell
    // keeps its text and no afterEdit follows.
    void validateEdit(int row, int col, const QString& text, bool* cancel);
    // The user changed the cell's text through the view.
    void afterEdit(int row, int col);
    // The user clicked the cell button of the open editor.
    void cellButtonClick(int row, int col);

private:
    void applyColumn(int col);
    void applyRow(int row, bool size);
    void applyFixedSizes();
    void applySpans();
    void syncView();
    void clampCursor();
    void pushSelection();
    void takeSelectionFromView();
    void takeListSelection(const QItemSelection& selected, const QItemSelection& deselected);

    GridModel* mModel;
    QTableView* mView;
    GridCursor mCursor;
    std::unique_ptr<GridAppearance> mAppearance;
    std::unique_ptr<GridCells> mCells;
    std::unique_ptr<GridOutline> mOutline;
    std::unique_ptr<GridFrozenColumns> mFrozen;
    std::unique_ptr<GridEditing> mEditing;
    SelectionMode mSelectionMode = SelectionFree;
    AutoSizeMode mAutoSizeMode = AutoSizeColWidth;
    bool mRedraw = true;
    bool mSyncing = false;
};
