/*
 * Turns a grid's stored data and its look into an HTML page, or its data into a one-sheet
 * workbook. The page is built as one string from the top row down: a visible cell that starts its
 * merged block becomes one TD line, and the outline indent passes from cell to cell, so rows must
 * be taken in order. The page is then encoded, written to a temporary file and handed to the
 * preview; the workbook route leaves the writing to VLMExcel.
 */
#include "platform/fg_Export.h"

#include "files/File_ReadWrite.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/GridLook.h"
#include "host/GridStore.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "platform/Browser_Preview.h"
#include "platform/ColorToHtml.h"
#include "platform/VLMExcel.h"
#include "textlib/String_Escape.h"

#include <QTemporaryFile>
#include <cerrno>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

int lastRow(const GridStore& grid)
{
    return grid.rows() - 1;
}

int lastCol(const GridStore& grid)
{
    return grid.cols() - 1;
}

// A negative stored width means the column has none of its own. Zero stays zero, and the page
// leaves such a column out like a hidden one; rowHeight follows the same rule.
int colWidth(const GridStore& grid, const GridLook& look, int col)
{
    const int32_t w = grid.column(col).width;
    return w >= 0 ? w : look.defaultColWidth;
}

int rowHeight(const GridStore& grid, const GridLook& look, int row)
{
    const int32_t h = grid.rowProps(row).height;
    return h >= 0 ? h : look.defaultRowHeight;
}

// A fraction in the "#%" pattern: whole percent, a half rounded away from zero, no digits for 0.
QString percentText(double fraction)
{
    // Adding a half before floor does the rounding: 0.125 becomes 13 and gives "13%", while 0.004
    // becomes 0 and gives a bare "%".
    const auto percent = qint64(std::floor(fraction * 100 + 0.5));
    return (percent == 0 ? QString() : QString::number(percent)) + u'%';
}

QString alignmentAttributes(const GridColumn& column, const QString& shown)
{
    // Codes 0 to 8 are an explicit alignment; 1 writes nothing because left and middle are what
    // HTML does anyway. Any other code leaves the choice to the data: dates get no attribute,
    // booleans are centred, and a text that reads as a number goes right, judged cell by cell.
    switch (column.alignment) {
    case 0:
        return QStringLiteral(" VALIGN=TOP");
    case 1:
        return QString();
    case 2:
        return QStringLiteral(" VALIGN=BOTTOM");
    case 3:
        return QStringLiteral(" ALIGN=CENTER VALIGN=TOP");
    case 4:
        return QStringLiteral(" ALIGN=CENTER");
    case 5:
        return QStringLiteral(" ALIGN=CENTER VALIGN=BOTTOM");
    case 6:
        return QStringLiteral(" ALIGN=RIGHT VALIGN=TOP");
    case 7:
        return QStringLiteral(" ALIGN=RIGHT");
    case 8:
        return QStringLiteral(" ALIGN=RIGHT VALIGN=BOTTOM");
    default:
        switch (column.dataType) {
        case GridColumn::DataTypeDate:
            return QString();
        case GridColumn::DataTypeBoolean:
            return QStringLiteral(" ALIGN=CENTER");
        default:
            return Rt::isNumeric(shown) ? QStringLiteral(" ALIGN=RIGHT") : QString();
        }
    }
}

// The line of one cell; `indent` carries the outline indent from row to row. A cell's font and
// colours are its own where it has them, else the grid's.
QString cellLine(const GridStore& grid, const GridLook& look, int r, int c, double tableTwips, QString& indent)
{
    const bool fixed = c < grid.fixedCols() || r < grid.fixedRows();
    const GridRect block = grid.mergedRange(r, c);
    const GridColumn& column = grid.column(c);
    const GridCellFormat none;
    const GridCellFormat& format = grid.format(r, c) ? *grid.format(r, c) : none;

    QString spans;
    if (block.col2 > c)
        spans += QLatin1String(" COLSPAN=") + QString::number(block.col2 - c + 1);
    if (block.row2 > r)
        spans += QLatin1String(" ROWSPAN=") + QString::number(block.row2 - r + 1);

    // A merged cell claims the width of its whole block: two columns of 1500 in a table of 12000
    // twips give "25%".
    double blockTwips = 0;
    for (int cc = block.col1; cc <= block.col2; ++cc)
        blockTwips += colWidth(grid, look, cc);
    const QString width = u'"' + percentText(tableTwips > 0 ? blockTwips / tableTwips : 0) + u'"';

    const QString shown = grid.displayText(r, c);
    QString text = shown;
    // Only `text` is replaced; `shown` keeps the grid's own text, which the alignment is judged
    // by. Header rows keep their captions even in a boolean column.
    if (r >= grid.fixedRows() && column.dataType == GridColumn::DataTypeBoolean)
        text = GridStore::isTrue(shown) ? QStringLiteral("Y") : QString();
    // The filler takes the place of escaping and does not go through it, or its ampersand would be
    // escaped and shown as text.
    if (text.isEmpty() || text == QLatin1String(" "))
        text = QStringLiteral("&nbsp;");
    else
        text = EscapeHtml(text);
    // A subtotal row sets the indent and the rows after it keep it until the next subtotal, so
    // level 2 puts eight spaces before its own text and before the detail below. It is added after
    // escaping for the same reason as the filler.
    if (c == look.outlineCol && look.outlineBar > 0) {
        if (grid.rowProps(r).subtotal)
            indent = QStringLiteral("&nbsp&nbsp&nbsp&nbsp").repeated(grid.rowProps(r).outlineLevel);
        text = indent + text;
    }

    QString background;
    // Colour 0 counts as no colour, so a cell set to it takes the fixed colour or, among the data
    // cells, the table's.
    const int32_t back = format.isSet(GridCellFormat::BackColor) ? format.backColor : 0;
    if (back != 0)
        background = QLatin1String(" BGCOLOR=") + ColorToHtml(back);
    else if (fixed)
        background = QLatin1String(" BGCOLOR=") + ColorToHtml(look.backColorFixed);

    const QString border = fixed ? QLatin1String(" BORDERCOLOR=") + ColorToHtml(look.gridColorFixed) : QString();

    QString fontAttributes;
    const QString fontName = format.isSet(GridCellFormat::FontName) ? format.fontName : look.fontName;
    // The page's outer FONT tag already names the grid's font, so only a different one is written.
    // Bold, italic and underline are not in that tag and are written for each cell that has them,
    // even when they come from the grid.
    if (fontName != look.fontName)
        fontAttributes += QLatin1String(" FACE=\"") + EscapeHtmlAttribute(fontName) + u'"';
    const int32_t fore = format.isSet(GridCellFormat::ForeColor) ? format.foreColor : 0;
    if (fore != 0)
        fontAttributes += QLatin1String(" COLOR=") + ColorToHtml(fore);
    else if (fixed)
        fontAttributes += QLatin1String(" COLOR=") + ColorToHtml(look.foreColorFixed);

    const bool bold = format.isSet(GridCellFormat::Bold) ? format.bold : look.fontBold;
    const bool italic = format.isSet(GridCellFormat::Italic) ? format.italic : look.fontItalic;
    const bool underline = format.isSet(GridCellFormat::Underline) ? format.underline : look.fontUnderline;

    QString line
        = QLatin1String("<TD WIDTH=") + width + background + alignmentAttributes(column, shown) + border + spans + u'>';
    if (!fontAttributes.isEmpty())
        line += QLatin1String("<FONT") + fontAttributes + u'>';
    if (bold)
        line += QLatin1String("<B>");
    if (italic)
        line += QLatin1String("<I>");
    if (underline)
        line += QLatin1String("<U>");
    line += text;
    if (bold)
        line += QLatin1String("</B>");
    if (italic)
        line += QLatin1String("</I>");
    if (underline)
        line += QLatin1String("</U>");
    if (!fontAttributes.isEmpty())
        line += QLatin1String("</FONT>");
    return line + QLatin1String("</TD>");
}

} // namespace

QString fg_HtmlPage(const GridStore& grid, const GridLook& look, const QString& title)
{
    QString page;
    // Every piece of the page is followed by CR LF.
    auto put = [&](const QString& piece) { page += piece + kCrLf; };
    const QString escapedTitle = EscapeHtml(title);
    put(QLatin1String(
            "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1252\">\r\n"
            "<META NAME=\"Generator\" CONTENT=\"VSFlexGrid Pro\">\r\n<TITLE>")
        + escapedTitle + QLatin1String("</TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n<div align=\"center\"><h1>") + escapedTitle
        + QLatin1String("</h1></div>"));

    double tableTwips = 0;
    for (int c = 0; c <= lastCol(grid); ++c)
        tableTwips += colWidth(grid, look, c);
    // A grid wider than its columns counts with its full width, so the percentages then add up to
    // less than 100.
    if (look.width > tableTwips)
        tableTwips = look.width;
    // Example: 15000 twips at 15 per pixel are 1000 pixels, and the factor 1.3 makes the table
    // 1300 wide. A missing scale is taken as 15, which also keeps zero out of the division.
    const float pixels = float(tableTwips) * 1.3f / float(look.twipsPerPixel > 0 ? look.twipsPerPixel : 15.0);
    // The table start ends in CR LF of its own, so an empty line follows the TABLE tag.
    put(QLatin1String("<FONT FACE=\"") + EscapeHtmlAttribute(look.fontName) + QLatin1String("\" SIZE=1>\r\n")
        + QLatin1String("<TABLE BORDER CELLSPACING=0 CELLPADDING=2 VALIGN=CENTER") + QLatin1String(" BGCOLOR=")
        + ColorToHtml(look.backColor) + QLatin1String(" BORDERCOLOR=") + ColorToHtml(look.gridColor)
        + QLatin1String(" WIDTH=") + QString::number(qint64(std::floor(pixels))) + QLatin1String(">\r\n"));

    QString indent;
    for (int r = 0; r <= lastRow(grid); ++r) {
        if (rowHeight(grid, look, r) == 0 || grid.rowProps(r).hidden)
            continue;
        put(QStringLiteral("<TR>"));
        for (int c = 0; c <= lastCol(grid); ++c) {
            if (colWidth(grid, look, c) == 0 || grid.column(c).hidden)
                continue;
            const GridRect block = grid.mergedRange(r, c);
            if (block.row1 != r || block.col1 != c)
                continue; // written with its block's top-left cell
            put(cellLine(grid, look, r, c, tableTwips, indent));
        }
        put(QStringLiteral("</TR>"));
    }
    put(QLatin1String("</TABLE>\r\n\r\n</BODY>\r\n</HTML>\r\n\r\n"));
    return page;
}

void fg_SaveAsHTML(
    Prompter& prompts, const GridStore& grid, const GridLook& look, const QString& title, bool chooseBrowser)
{
    const QString page = fg_HtmlPage(grid, look, title);
    QTemporaryFile file(HostPaths::tempDir() + QLatin1String("/XXXXXXXX.htm"));
    // The browser may read the file after this function has returned, so the file must outlive the
    // object.
    file.setAutoRemove(false);
    // Cleared so that a value found after a failed open belongs to that open.
    errno = 0;
    if (!file.open())
        throw FileErrors::openError(file.fileTemplate(), true, errno);
    // The bytes have to match the charset the page declares in its META tag.
    FileErrors::writeAll(file, Win1252::encode(page));
    file.close();
    File_PreviewInBrowser(prompts, file.fileName(), chooseBrowser);
}

bool fg_FileExportXLS(Prompter& prompts, const GridStore& grid, const QString& fileName)
{
    try {
        // The sheet is added with an empty title, which leaves it its default name, and
        // HiddenRows::Write includes hidden rows without asking the user.
        VLMExcel excel(prompts);
        if (!excel.Success())
            return false;
        // A sheet that could not be written whole is not saved as if it were.
        if (!excel.AddSheetVS(grid, QString(), VLMExcel::HiddenRows::Write))
            return false;
        return excel.SaveAs(fileName);
    } catch (const AppError& e) {
        prompts.message(
            { QLatin1String("Error saving ") + fileName + QLatin1String(" to Excel file format.\r\n\r\n") + e.text(),
                QStringLiteral("Excel Save Error"), PromptIcon::Warning, PromptButtons::Ok });
        Debug_Log(e.number(), e.text(), QStringLiteral("fg_FileExportXLS"));
        return false;
    }
}
