// The tables of the rich-text control: inserting one at the caret, the table and cell the caret
// is in, rows and columns put in and taken out there, and the attributes of cells. The control
// holds it (RichText::tables()); a table keeps its id for its life.
#pragma once

#include <QTextCursor>
#include <functional>
#include <utility>

class QTextTable;
class RichText;
class RichTextSelectionFormats;

// Where a table row or column is inserted relative to the caret's.
enum class TableInsertAt : int { Before = 1, After = 2 };

// The attributes a table cell has besides its text (Ex: row and column 0 address them all).
enum class TableCellAttribute : int {
    TextDistanceLeft = 0, // the space between the cell's left edge and its text
    Width = 1,
    // The lines along a cell's edges, their width in twips (0 none; any other value draws at
    // least a hairline), as the paper form rules its grids.
    BorderLeft = 5,
    BorderTop = 6,
    BorderRight = 7,
    BorderBottom = 8,
};

class RichTextTables {
public:
    // Works on the control's document at its selection; `afterEdit` ends an insertion (the caret
    // after it, the typing format forgotten, the views told).
    RichTextTables(
        RichText& control, RichTextSelectionFormats& formats, std::function<void(const QTextCursor&)> afterEdit)
        : mControl(control)
        , mFormats(formats)
        , mAfterEdit(std::move(afterEdit))
    {
    }

    // Inserts a table at the caret (the selection first removed); its cells take the caret
    // paragraph's format and the caret goes into the first cell. Its id (from 1, kept by the
    // table for its life), or 0 when none was made (no rows or columns, or the caret is in a
    // table already).
    int TableInsert(int rows, int columns);
    // The table at the caret, 0 when none. Table 0 and ids no table has read 0 rows and columns.
    int TableAtCaret() const;
    int TableRows(int id) const;
    int TableColumns(int id) const;
    // The caret's row and column (1-based), 0 outside a table.
    int TableCaretRow() const;
    int TableCaretColumn() const;
    // A cell's first text position, 1-based (so the 0-based position is one less), and its text
    // length; 0 for a cell the table does not have.
    int CellStart(int id, int row, int column) const;
    int CellLength(int id, int row, int column) const;
    bool TableCanInsertRow() const;
    bool TableCanInsertColumn() const;
    bool TableCanDeleteRows() const;
    bool TableCanDeleteColumn() const;
    bool TableInsertRows(TableInsertAt where, int count);
    bool TableInsertColumn(TableInsertAt where);
    // Deletes the rows the selection touches; all of them remove the table.
    bool TableDeleteRows();
    bool TableDeleteColumn();
    // Row or column 0 address every row or column. Widths and distances in twips.
    void setCellAttribute(int id, int row, int column, TableCellAttribute attribute, int value);
    int CellAttribute(int id, int row, int column, TableCellAttribute attribute) const;
    // The table of the id, or nullptr.
    QTextTable* table(int id) const;

private:
    RichText& mControl;
    RichTextSelectionFormats& mFormats;
    std::function<void(const QTextCursor&)> mAfterEdit;
};
