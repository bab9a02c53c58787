// The tables of the rich-text control. A table keeps the id it was given for its life as a
// property of its format; the control finds it by that id, never by its place.
#include "richtext/RichTextTables.h"

#include "richtext/RichText.h"

#include "richtext/RichTextCellBorders.h"
#include "richtext/RichTextDocument.h"
#include "richtext/RichTextPlainText.h"
#include "richtext/RichTextProperties.h"
#include "richtext/RichTextSelectionFormats.h"
#include "richtext/RichTextUnits.h"

#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <functional>

namespace {

// The most columns a table takes.
constexpr int kMaxColumns = 64;

// Searches depth first through all child frames, so a table nested in another table's cell is
// found as well.
QTextTable* findTable(QTextFrame* frame, int id)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            // A table without the property reads as 0; table() turns away ids below 1, so such a
            // table is not matched by chance.
            if (table->format().intProperty(RichTextProperties::TableId) == id)
                return table;
        }
        if (QTextTable* inner = findTable(child, id))
            return inner;
    }
    return nullptr;
}

// Every (row, column) a 1-based address covers: 0 stands for all of them.
void forCells(QTextTable* table, int row, int column, const std::function<void(int, int)>& visit)
{
    // The counts are read once, so a visit must not add or remove rows or columns. In a table of
    // three rows, the address (0, 2) visits (0, 1), (1, 1) and (2, 1); an address past the edge
    // visits nothing.
    const int rows = table->rows(), columns = table->columns();
    for (int r = 0; r < rows; ++r) {
        if (row != 0 && r != row - 1)
            continue;
        for (int c = 0; c < columns; ++c)
            if (column == 0 || c == column - 1)
                visit(r, c);
    }
}

} // namespace

QTextTable* RichTextTables::table(int id) const
{
    return id > 0 ? findTable(mControl.document()->rootFrame(), id) : nullptr;
}

// Puts a table in place of the selection and gives its new id, or 0 when the size is out of range
// or the selection starts in a table that has an id. The edit block makes the removal, the table
// and its formats one step for Undo.
int RichTextTables::TableInsert(int rows, int columns)
{
    if (rows < 1 || columns < 1 || columns > kMaxColumns || TableAtCaret() != 0)
        return 0;
    QTextCursor cursor = mControl.selectionCursor();
    cursor.beginEditBlock();
    RichTextPlainText::removeSelection(cursor);
    // The paragraph and character formats are read before the table goes in, while the cursor is
    // still in the paragraph they come from.
    const QTextBlockFormat paragraph = cursor.blockFormat();
    const QTextCharFormat characters = RichTextProperties::plainTextFormat(
        mFormats.typing(mControl.SelStart(), mControl.SelLength()), mControl.document(), cursor.position());
    const int id = RichTextProperties::nextTableId(*mControl.document());
    QTextTableFormat format;
    format.setProperty(RichTextProperties::TableId, id);
    format.setBorder(0);
    format.setCellSpacing(0);
    // 72 twips is also the padding the RTF writer falls back on when a table gives none.
    format.setCellPadding(RichTextUnits::fromTwips(72));
    format.setBorderCollapse(true);
    QTextTable* table = cursor.insertTable(rows, columns, format);
    // The cells write as the paragraph the table was put in; the paragraph it split keeps its
    // format after the table too.
    QTextBlockFormat cells = paragraph;
    // Without this, a paragraph that starts a new page would pass its page break on to every cell.
    cells.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
            cell.setBlockFormat(cells);
            // An empty cell has no characters to carry a format, so it is set on the block, where
            // text typed later takes it from.
            cell.setBlockCharFormat(characters);
        }
    }
    QTextCursor after(mControl.document());
    // The position just past the table's last one belongs to the text after it. The paragraph
    // format is put back if a block begins exactly there.
    after.setPosition(table->lastPosition() + 1);
    if (after.block().isValid() && after.block().position() == table->lastPosition() + 1)
        after.setBlockFormat(paragraph);
    cursor.endEditBlock();
    // Called once the edit block is closed, with the first cell as the place for the caret.
    mAfterEdit(table->cellAt(0, 0).firstCursorPosition());
    return id;
}

// Goes by the start of the selection, and by the innermost table there. 0 stands for no table,
// which the editing methods below use as their test.
int RichTextTables::TableAtCaret() const
{
    QTextCursor cursor(mControl.document());
    cursor.setPosition(mControl.SelStart());
    const QTextTable* table = cursor.currentTable();
    return table ? table->format().intProperty(RichTextProperties::TableId) : 0;
}

int RichTextTables::TableRows(int id) const
{
    const QTextTable* t = table(id);
    return t ? t->rows() : 0;
}

int RichTextTables::TableColumns(int id) const
{
    const QTextTable* t = table(id);
    return t ? t->columns() : 0;
}

int RichTextTables::TableCaretRow() const
{
    QTextCursor cursor(mControl.document());
    cursor.setPosition(mControl.SelStart());
    const QTextTable* t = cursor.currentTable();
    // Rows and columns are counted from 1 for callers, which leaves 0 to mean that the caret is in
    // no table; the editing methods subtract 1 again for Qt.
    return t ? t->cellAt(cursor).row() + 1 : 0;
}

int RichTextTables::TableCaretColumn() const
{
    QTextCursor cursor(mControl.document());
    cursor.setPosition(mControl.SelStart());
    const QTextTable* t = cursor.currentTable();
    return t ? t->cellAt(cursor).column() + 1 : 0;
}

int RichTextTables::CellStart(int id, int row, int column) const
{
    const QTextTable* t = table(id);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns())
        return 0;
    // Counted from 1, unlike the document's positions, so that 0 can mean that there is no such
    // cell.
    return t->cellAt(row - 1, column - 1).firstPosition() + 1;
}

int RichTextTables::CellLength(int id, int row, int column) const
{
    const QTextTable* t = table(id);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns())
        return 0;
    const QTextTableCell cell = t->cellAt(row - 1, column - 1);
    // The mark that ends the cell is not counted: an empty cell gives 0, the same as a missing
    // one.
    return cell.lastPosition() - cell.firstPosition();
}

bool RichTextTables::TableCanInsertRow() const
{
    return TableAtCaret() != 0;
}

bool RichTextTables::TableCanInsertColumn() const
{
    const int id = TableAtCaret();
    return id != 0 && TableColumns(id) < kMaxColumns;
}

bool RichTextTables::TableCanDeleteRows() const
{
    return TableAtCaret() != 0;
}

bool RichTextTables::TableCanDeleteColumn() const
{
    const int id = TableAtCaret();
    // The last column cannot be deleted, so a table does not vanish this way; TableDeleteRows()
    // can remove a whole table.
    return id != 0 && TableColumns(id) > 1;
}

bool RichTextTables::TableInsertRows(TableInsertAt where, int count)
{
    if (!TableCanInsertRow() || count < 1)
        return false;
    QTextTable* t = table(TableAtCaret());
    const int row = TableCaretRow() - 1;
    // insertRows() inserts in front of the given index. With the caret in the second row, index 1,
    // Before passes 1 and After passes 2; after the last row the index equals the row count and
    // the rows are appended.
    t->insertRows(where == TableInsertAt::Before ? row : row + 1, count);
    return true;
}

bool RichTextTables::TableInsertColumn(TableInsertAt where)
{
    if (!TableCanInsertColumn())
        return false;
    QTextTable* t = table(TableAtCaret());
    const int column = TableCaretColumn() - 1;
    t->insertColumns(where == TableInsertAt::Before ? column : column + 1, 1);
    return true;
}

// Deletes the rows the selection touches, or the caret's row when nothing is selected.
bool RichTextTables::TableDeleteRows()
{
    if (!TableCanDeleteRows())
        return false;
    QTextTable* t = table(TableAtCaret());
    // The end is exclusive, so the last selected character is at end - 1; using end itself could
    // take in a row that is not selected.
    const int start = mControl.SelStart(), end = start + mControl.SelLength();
    const int first = t->cellAt(start).row();
    // A selection reaching past the last cell (as the table selection does) takes the last row.
    const QTextTableCell last = end > start ? t->cellAt(std::min(end - 1, t->lastPosition())) : t->cellAt(start);
    const int lastRow = last.isValid() ? last.row() : t->rows() - 1;
    // A selection from the second to the fourth row has first 1 and lastRow 3, which makes 3 rows.
    // The maximum keeps the count at 1 or more.
    const int rows = std::max(lastRow, first) - first + 1;
    // Taken before the removal: once all its rows are gone, Qt deletes the table, and t must not
    // be used again.
    const int before = t->firstPosition() - 1;
    if (rows >= t->rows()) {
        t->removeRows(first, rows);
        mControl.setSelStart(std::max(before, 0));
        return true;
    }
    t->removeRows(first, rows);
    // The caret goes to the row that took the deleted rows' place.
    mControl.setSelStart(t->cellAt(std::min(first, t->rows() - 1), 0).firstPosition());
    return true;
}

bool RichTextTables::TableDeleteColumn()
{
    if (!TableCanDeleteColumn())
        return false;
    QTextTable* t = table(TableAtCaret());
    // Both are read before the removal, which moves the caret's surroundings.
    const int row = TableCaretRow() - 1, column = TableCaretColumn() - 1;
    t->removeColumns(column, 1);
    // Deleting the last of three columns, index 2, leaves two, so the caret goes to index 1 of the
    // same row; otherwise it goes to the column that moved into the gap.
    mControl.setSelStart(t->cellAt(row, std::min(column, t->columns() - 1)).firstPosition());
    return true;
}

// Row and column count from 1, with 0 for all of them. An unknown id does nothing, and changes to
// many cells make one step for Undo.
void RichTextTables::setCellAttribute(int id, int row, int column, TableCellAttribute attribute, int value)
{
    QTextTable* t = table(id);
    if (!t)
        return;
    QTextCursor edit(mControl.document());
    edit.beginEditBlock();
    // A value the cells have already is left alone: setting it again would be a step for Undo
    // that changes nothing (the window fits its tables to its width after every resize).
    switch (attribute) {
    case TableCellAttribute::TextDistanceLeft:
        forCells(t, row, column, [&](int r, int c) {
            QTextTableCell cell = t->cellAt(r, c);
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            const qreal padding = RichTextUnits::fromTwips(std::max(value, 0));
            // The property must be tested as well as the value: an unset padding reads as 0, yet
            // such a cell follows the table's padding, so setting 0 on it is a real change. The
            // return skips just this cell.
            if (format.hasProperty(QTextFormat::TableCellLeftPadding) && format.leftPadding() == padding)
                return;
            format.setLeftPadding(padding);
            cell.setFormat(format);
        });
        break;
    case TableCellAttribute::Width: {
        QTextTableFormat format = t->format();
        QList<QTextLength> widths = format.columnWidthConstraints();
        // The list may be shorter than the table has columns; the entries added here have no fixed
        // width.
        widths.resize(t->columns());
        const qreal width = RichTextUnits::fromTwips(std::max(value, 0));
        // A width belongs to the whole column, so the row asked for is ignored and a single row is
        // walked to visit each column once.
        forCells(t, 1, column, [&](int, int c) { widths[c] = QTextLength(QTextLength::FixedLength, width); });
        if (widths == format.columnWidthConstraints())
            break;
        format.setColumnWidthConstraints(widths);
        t->setFormat(format);
        break;
    }
    case TableCellAttribute::BorderLeft:
    case TableCellAttribute::BorderTop:
    case TableCellAttribute::BorderRight:
    case TableCellAttribute::BorderBottom:
        forCells(t, row, column, [&](int r, int c) { RichTextCellBorders::set(t->cellAt(r, c), attribute, value); });
        break;
    }
    edit.endEditBlock();
}

// Reads one cell, so unlike the setter it does not take 0 for all: an address outside the table
// gives 0.
int RichTextTables::CellAttribute(int id, int row, int column, TableCellAttribute attribute) const
{
    const QTextTable* t = table(id);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns())
        return 0;
    switch (attribute) {
    case TableCellAttribute::TextDistanceLeft: {
        const QTextTableCellFormat format = t->cellAt(row - 1, column - 1).format().toTableCellFormat();
        // A cell with no left padding of its own reports the table's padding, which is what it is
        // laid out with.
        return RichTextUnits::toTwips(
            format.hasProperty(QTextFormat::TableCellLeftPadding) ? format.leftPadding() : t->format().cellPadding());
    }
    case TableCellAttribute::Width: {
        const QList<QTextLength> widths = t->format().columnWidthConstraints();
        // A column whose width was not set as a fixed length reports 0.
        return column - 1 < widths.size() && widths.at(column - 1).type() == QTextLength::FixedLength
            ? RichTextUnits::toTwips(widths.at(column - 1).rawValue())
            : 0;
    }
    case TableCellAttribute::BorderLeft:
    case TableCellAttribute::BorderTop:
    case TableCellAttribute::BorderRight:
    case TableCellAttribute::BorderBottom:
        return RichTextCellBorders::get(t->cellAt(row - 1, column - 1), attribute);
    }
    return 0;
}
