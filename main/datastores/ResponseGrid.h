// The response grid's operations as the stores, exports and panes use them, over the grid's data
// (GridStore) so they run without a window; the window's grid shows the same data. Row 0 is the
// heading row, column 0 the blank fixed column; data rows are 1 to Rows() - 1 and data columns 1
// to Cols() - 1 (in the response grid column 1 holds the record key and each data column's key
// is its field name). Positions must lie inside the grid.
#pragma once

#include "host/GridStore.h"

#include <QString>
#include <cstdint>
#include <optional>

class ResponseGrid {
public:
    // The grid gets one fixed row and one fixed column where it has room for them.
    explicit ResponseGrid(GridStore& store);

    GridStore& store() { return mStore; }

    int Rows() const { return mStore.rows(); }
    // Rows cut off lose their texts and data; new rows are empty.
    void setRows(int rows);
    int Cols() const { return mStore.cols(); }
    void setCols(int cols);

    // Appends a row whose tab-separated items fill columns 0, 1, 2 ...; items beyond the last
    // column are dropped.
    void AddItem(const QString& line);

    // A cell's text, and the text as displayed.
    QString Cell(int row, int col) const { return mStore.text(row, col); }
    QString CellDisplay(int row, int col) const { return mStore.displayText(row, col); }
    void setCell(int row, int col, const QString& text) { mStore.setText(row, col, text); }
    // The text colour (0x00BBGGRR) of every cell of the block from (row1, col1) to (row2, col2).
    void setCellForeColor(int row1, int col1, int row2, int col2, int32_t color);

    QString ColKey(int col) const { return mStore.column(col).key; }
    void setColKey(int col, const QString& key) { mStore.column(col).key = key; }
    // The first column whose key is the name (exactly); -1 when none.
    int ColIndex(const QString& key) const;

    // The number kept with a row (a record's id); none until set.
    std::optional<int64_t> RowData(int row) const;
    void setRowData(int row, int64_t data);
    // The first row, from row 0, whose data is the item; -1 when none.
    int FindRow(int64_t item) const;
    // The first row from startRow whose text in the column equals the value exactly; -1 when
    // none (also for a start beyond the last row).
    int FindRow(const QString& value, int startRow, int col) const;

    bool RowHidden(int row) const { return mStore.rowProps(row).hidden; }
    void setRowHidden(int row, bool hidden) { mStore.rowProps(row).hidden = hidden; }
    bool ColHidden(int col) const { return mStore.column(col).hidden; }
    void setColHidden(int col, bool hidden) { mStore.column(col).hidden = hidden; }

    // Painting off while many cells change, on again after. The data has no view of its own:
    // the window that shows the grid refreshes it when the store's work ends, and asks Redraw.
    bool Redraw() const { return mRedraw; }
    void setRedraw(bool on) { mRedraw = on; }

private:
    GridStore& mStore;
    bool mRedraw = true;
};
