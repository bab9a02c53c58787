/*
 * Works on the grid control: sizing, clipboard, filtering, searching, selection, and moving texts
 * in and out as blocks. Longer procedures run inside guarded, which reports a failure under the
 * procedure's name and gives a fixed result, so what was done before it stays; the thin ones let
 * errors through to the caller. Row 0 and column 0 are treated as headers, which is why loops over
 * data begin at 1. Rows are separated by CR inside the grid and by CR LF outside it.
 */
#include "platform/fg_Helpers.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/GridLook.h"
#include "host/Runtime.h"
#include "host/gui/Grid.h"
#include "textlib/Lst_Edit.h"
#include "textlib/String_Pieces.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Line breaks in a text: CR LF, a lone CR and a lone LF count one each, so text copied from
// programs of either convention spreads over as many rows as it has lines.
int lineBreaks(const QString& text)
{
    // The CR of a CR LF pair swallows its LF, so "a", CR LF, "b", LF, "c" counts 2.
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\r') {
            ++n;
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (ch == u'\n') {
            ++n;
        }
    }
    return n;
}

bool endsWithLineBreak(const QString& text)
{
    return text.endsWith(u'\r') || text.endsWith(u'\n');
}

} // namespace

void fg_AutoSizeAllCol(Grid& grid, bool fill)
{
    guarded(QStringLiteral("fg_AutoSizeAllCol"), [&] {
        grid.setAutoSizeMode(Grid::AutoSizeColWidth);
        grid.autoSize(1, fg_LastCol(grid));
        if (!fill)
            return;
        double sum = 0;
        for (int c = 0; c <= fg_LastCol(grid); ++c)
            sum += grid.ColWidth(c);
        if (grid.Width() <= sum)
            return;
        // With a grid 10000 wide, five columns and a sum of 6000, the extra for each of the four
        // sized columns is 4000 / 4 - 15 = 985. Column 0 is not sized but is in the sum, since it
        // takes room too.
        const double extra = (grid.Width() - sum) / (grid.Cols() - 1) - 15;
        grid.autoSize(1, fg_LastCol(grid), false, Rt::toInt32(extra));
    });
}

std::optional<CoreCollection> fg_GetColPercents(Grid& grid)
{
    return guarded(
        QStringLiteral("fg_GetColPercents"), std::optional<CoreCollection>(), [&]() -> std::optional<CoreCollection> {
            CoreCollection fractions;
            for (int c = grid.fixedCols(); c <= fg_LastCol(grid); ++c) {
                // Dividing doubles by zero would give infinity and no error, so it is raised here
                // and the caller gets no collection. A grid without sizable columns does not reach
                // this test and gives an empty collection, whatever its width.
                if (grid.Width() == 0)
                    throw AppError(Rt::ErrDivisionByZero);
                fractions.Add(double(grid.ColWidth(c)) / grid.Width());
            }
            return fractions;
        });
}

void fg_SetColPercents(Grid& grid, const CoreCollection& fractions)
{
    guarded(QStringLiteral("fg_SetColPercents"), [&] {
        // fg_GetColPercents leaves the fixed columns out, so a collection from a grid with other
        // columns would put fractions on the wrong ones; nothing is changed then.
        if (fractions.Count() != grid.Cols() - grid.fixedCols()) {
            Debug_ConditionFailure(QStringLiteral("Collection must equal number of sizable cols."));
            return;
        }
        // Items count from 1: with one fixed column, item 1 belongs to column 1. A fraction of
        // 0.25 in a grid 8000 wide sets 2000, while one of 1 or more leaves that column's width
        // alone.
        for (int k = 1; k <= fractions.Count(); ++k) {
            const double fraction = fractions.Item(k).toDouble();
            if (fraction < 1)
                grid.setColWidth(grid.fixedCols() + k - 1, Rt::toInt32(fraction * grid.Width()));
        }
    });
}

// Gives -1 for a grid without columns, so a loop from 0 or 1 up to it does not run at all.
int32_t fg_LastCol(const Grid& grid)
{
    return grid.Cols() - 1;
}

GridLook fg_Look(const Grid& grid)
{
    GridLook look;
    const QFont font = grid.appearance().font();
    look.fontName = font.family();
    look.fontBold = font.bold();
    look.fontItalic = font.italic();
    look.fontUnderline = font.underline();
    look.backColor = grid.BackColor();
    look.backColorFixed = grid.appearance().backColorFixed();
    look.foreColorFixed = grid.appearance().foreColorFixed();
    look.gridColor = grid.appearance().gridColor();
    look.gridColorFixed = grid.appearance().gridColorFixed();
    look.defaultColWidth = grid.defaultColWidth();
    look.defaultRowHeight = grid.defaultRowHeight();
    look.width = grid.Width();
    look.twipsPerPixel = grid.twipsPerPixel();
    look.outlineCol = grid.outline().outlineCol();
    look.outlineBar = grid.outline().outlineBar();
    return look;
}

int32_t fg_LastRow(const Grid& grid)
{
    return grid.Rows() - 1;
}

void fg_EditCopy(Grid& grid)
{
    guarded(QStringLiteral("fg_EditCopy"), [&] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Emptied first, so a failure while reading cells leaves the clipboard empty and not with
        // an older text that could pass for this copy.
        clipboard->clear();
        const GridRect block = grid.selection();
        QString text;
        for (int r = block.row1; r <= block.row2; ++r) {
            for (int c = block.col1; c <= block.col2; ++c) {
                if (!fg_IsCellVisible(grid, r, c))
                    continue;
                text += fg_GetCellText(grid, r, c);
                if (c != block.col2)
                    text += u'\t';
            }
            if (r != block.row2 && !grid.rowHidden(r))
                text += QLatin1String("\r\n");
        }
        clipboard->setText(text);
    });
}

void fg_EditCut(Grid& grid)
{
    guarded(QStringLiteral("fg_EditCut"), [&] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        // The grid separates rows by CR alone; other programs here want CR LF.
        QString text = grid.Clip();
        text.replace(u'\r', QLatin1String("\r\n"));
        clipboard->setText(text);
        grid.Clear(Grid::ClearSelection);
    });
}

void fg_EditPaste(Grid& grid)
{
    guarded(QStringLiteral("fg_EditPaste"), [&] {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* mime = clipboard->mimeData();
        if (!mime || !mime->hasText())
            return;
        const GridRect block = grid.selection();
        const QString text = clipboard->text();
        // The earlier of the first CR and the first LF ends the first line; without either, the
        // whole text is the first line.
        qsizetype firstBreak = text.indexOf(u'\r');
        const qsizetype firstLf = text.indexOf(u'\n');
        if (firstBreak < 0 || (firstLf >= 0 && firstLf < firstBreak))
            firstBreak = firstLf;
        const QString firstLine = firstBreak < 0 ? text : text.left(firstBreak + 1);
        // The first line alone sets the width. Two lines of two cells pasted at row 2, column 1
        // hold one tab per line and one break, and select rows 2 to 3 and columns 1 to 2.
        const int tabs = int(firstLine.count(u'\t'));
        int lastRow = block.row1 + lineBreaks(text);
        // The row after a final line break receives nothing; it is selected only where it exists.
        if (endsWithLineBreak(text) && lastRow == grid.Rows())
            lastRow = grid.Rows() - 1;
        grid.select(block.row1, block.col1, lastRow, block.col1 + tabs);
        grid.setClip(text);
    });
}

void fg_FilterGrid(Grid& grid, int mode)
{
    // Each step has its own guarded call, so a failure in one row is reported and the next row
    // still gets its turn, and drawing is switched on again at the end.
    const QString procedure = QStringLiteral("fg_FilterGrid");
    int col = -1;
    QString key;
    guarded(procedure, [&] {
        col = grid.Col();
        key = fg_GetCellText(grid, grid.Row(), col);
    });
    guarded(procedure, [&] { fg_RedrawOff(grid); });
    for (int r = 1; r <= fg_LastRow(grid); ++r) {
        // A row whose cell cannot be read is hidden.
        bool hide = true;
        guarded(procedure, [&] {
            const QString shown = fg_GetCellText(grid, r, col);
            // Mode 1 hides the rows that differ from the current cell, mode 2 those that equal it,
            // and any other mode hides none that can be read. Rows already hidden are not shown
            // again, so filters add up.
            hide = (mode == 1 && shown != key) || (mode == 2 && shown == key);
        });
        if (hide)
            guarded(procedure, [&] { grid.setRowHidden(r, true); });
    }
    guarded(procedure, [&] { fg_RedrawOn(grid); });
}

int32_t fg_FindRowFromText(Grid& grid, const QString& searchText, int32_t col)
{
    // Not found is -1 and a reported failure 0; row 0 is not searched, so 0 cannot be mistaken for
    // a match.
    return guarded(QStringLiteral("fg_FindRowFromText"), int32_t(0), [&]() -> int32_t {
        // With fewer than three columns there is nothing to search across.
        if (col == -1 && grid.Cols() < 3)
            return -1;
        for (int r = 1; r <= fg_LastRow(grid); ++r) {
            // With col -1 the texts of columns 2 to the last are searched as one; the comparison
            // minds case.
            const QString text = col == -1 ? grid.Cell(Grid::CellText, r, 2, r, fg_LastCol(grid)).toString()
                                           : grid.Cell(Grid::CellText, r, col).toString();
            if (text.contains(searchText))
                return r;
        }
        return -1;
    });
}

QString fg_GetCellText(const Grid& grid, int32_t row, int32_t col)
{
    return grid.Cell(Grid::CellTextDisplay, row, col).toString();
}

QString fg_GetRowText(const Grid& grid, int32_t row)
{
    return grid.Cell(Grid::CellText, row, 1, row, fg_LastCol(grid)).toString();
}

QString fg_GetContents(Grid& grid, int32_t firstRow, int32_t firstCol)
{
    return guarded(QStringLiteral("fg_GetContents"), QString(), [&]() -> QString {
        // Finds the last row and the last column that show something. With texts reaching row 5
        // and column 3, a start at row 2, column 1 gives the block of rows 2 to 5 and columns 1 to
        // 3.
        int lastRow = 0;
        int lastCol = 0;
        for (int r = firstRow; r <= fg_LastRow(grid); ++r) {
            for (int c = 1; c <= fg_LastCol(grid); ++c) {
                if (!fg_GetCellText(grid, r, c).isEmpty()) {
                    lastRow = std::max(lastRow, r);
                    lastCol = std::max(lastCol, c);
                }
            }
        }
        // Nothing shown at or after the first cell: the block would run backwards into the
        // header row and column.
        if (lastRow < firstRow || lastCol < firstCol)
            return QString();
        QString text = grid.Cell(Grid::CellText, firstRow, firstCol, lastRow, lastCol).toString();
        text.replace(u'\r', QLatin1String("\r\n"));
        return text;
    });
}

bool fg_IsCellVisible(const Grid& grid, int32_t row, int32_t col)
{
    return !grid.colHidden(col) && !grid.rowHidden(row);
}

void fg_RedrawOff(Grid& grid)
{
    grid.setRedraw(false);
}

void fg_RedrawOn(Grid& grid)
{
    grid.setRedraw(true);
}

int32_t fg_SelectedRow(Grid& grid)
{
    // A failure also gives 0, the same as a selection that starts in the header row.
    return guarded(QStringLiteral("fg_SelectedRow"), int32_t(0), [&] { return int32_t(grid.selection().row1); });
}

void fg_SelectAll(Grid& grid)
{
    grid.select(0, 0, fg_LastRow(grid), fg_LastCol(grid));
}

void fg_UnselectRows(Grid& grid)
{
    // Counted down because unselecting a row shortens the list that SelectedRow indexes, and the
    // positions still to come must stay valid.
    for (int p = grid.SelectedRows() - 1; p >= 0; --p)
        grid.setRowSelected(grid.SelectedRow(p), false);
}

void fg_SetCellBold(Grid& grid, int32_t row, int32_t col)
{
    grid.setCell(Grid::CellFontBold, row, col, true);
}

void fg_SetCellText(Grid& grid, int32_t row, int32_t col, const QString& text)
{
    grid.setCell(Grid::CellText, row, col, text);
}

void fg_SetSelectedColor(Grid& grid, int32_t color)
{
    guarded(QStringLiteral("fg_SetSelectedColor"), [&] {
        const GridRect block = grid.selection();
        grid.setCell(Grid::CellForeColor, block.row1, block.col1, block.row2, block.col2, color);
        grid.setRow(grid.Row());
        grid.setCol(grid.Col());
    });
}

void fg_SetSelectedFont(Grid& grid, const QFont& font)
{
    guarded(QStringLiteral("fg_SetSelectedFont"), [&] {
        const GridRect block = grid.selection();
        grid.setCell(Grid::CellFont, block.row1, block.col1, block.row2, block.col2, font);
        fg_ShowCurrentCell(grid);
    });
}

void fg_SetSelectedColWidth(Grid& grid, int16_t width)
{
    // Caught here and not by guarded so that the log says what was being done. Columns before the
    // failing one keep their new width, and exceptions other than AppError go on to the caller.
    try {
        const GridRect block = grid.selection();
        for (int c = block.col1; c <= block.col2; ++c)
            grid.setColWidth(c, width);
    } catch (const AppError& e) {
        Debug_Log(
            e.number(), e.text() + QLatin1String(" while setting Col Width"), QStringLiteral("fg_SetSelectedColWidth"));
    }
}

void fg_SetSelectedRowHeight(Grid& grid, int16_t height)
{
    try {
        const GridRect block = grid.selection();
        for (int r = block.row1; r <= block.row2; ++r)
            grid.setRowHeight(r, height);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text() + QLatin1String(" while setting Row height"),
            QStringLiteral("fg_SetSelectedRowHeight"));
    }
}

void fg_SetContents(Grid& grid, const QString& text, int32_t firstRow, int32_t firstCol)
{
    guarded(QStringLiteral("fg_SetContents"), [&] {
        grid.Clear();
        const int n = lineBreaks(text);
        QString converted = text;
        converted.replace(QLatin1String("\r\n"), QLatin1String("\r"));
        // A text with n breaks fills n + 1 rows: three lines from row 1 take rows 1 to 3 and need
        // 4 rows with the header. The grid only grows here; surplus rows stay.
        if (grid.Rows() < firstRow + n + 1)
            grid.setRows(firstRow + n + 1);
        grid.setCell(Grid::CellText, firstRow, firstCol, firstRow + n, fg_LastCol(grid), converted);
    });
}

void fg_ShowAllCols(Grid& grid)
{
    grid.setColHidden(-1, false);
}

void fg_ShowAllRows(Grid& grid)
{
    grid.setRowHidden(-1, false);
}

void fg_ShowCurrentCell(Grid& grid)
{
    guarded(QStringLiteral("fg_ShowCurrentCell"), [&] { grid.showCell(grid.Row(), grid.Col()); });
}

void fg_ToLst(Grid& grid, StrList& list, bool withHeader)
{
    guarded(QStringLiteral("fg_ToLst"), [&] {
        for (int r = withHeader ? 0 : 1; r <= fg_LastRow(grid); ++r)
            Lst_AddItem_Error(list, fg_GetRowText(grid, r));
    });
}

int16_t fg_NumericValue(const QString& comboList, const QString& shownText)
{
    // Stays 0 when no label matches or when the matching entry fails, so a caller cannot tell
    // these from a stored 0.
    int16_t result = 0;
    guarded(QStringLiteral("fg_NumericValue"), [&] {
        for (const QString& item : comboList.split(u'|')) {
            if (item.isEmpty())
                continue;
            const qsizetype semicolon = item.indexOf(u';');
            // In "#5;Five|#7;Seven" the text "Seven" finds the second entry, whose part before the
            // semicolon is "#7" and gives 7. The first entry with the label wins.
            const QString label = semicolon < 0 ? item : item.mid(semicolon + 1);
            if (label != shownText)
                continue;
            // "#" and the stored number before the first ";".
            const QString value = String_LeftUpTo(item, QStringLiteral(";")).mid(1);
            if (!Rt::isNumeric(value))
                throw AppError(Rt::ErrTypeMismatch);
            result = Rt::toInt16(Rt::val(value));
            return;
        }
    });
    return result;
}
