#include "platform/fg_Export.h"

#include "files/File_ReadWrite.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "host/gui/Grid.h"
#include "host/gui/GridModel.h"
#include "platform/Browser_Preview.h"
#include "platform/ColorToHtml.h"
#include "platform/VLMExcel.h"
#include "platform/fg_Helpers.h"
#include "textlib/Lst_Files.h"
#include "textlib/String_Escape.h"

#include <QTemporaryFile>
#include <cerrno>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A fraction in the "#%" pattern: whole percent, a half rounded away from zero, no digits for 0.
QString percentText(double fraction)
{
    const auto percent = qint64(std::floor(fraction * 100 + 0.5));
    return (percent == 0 ? QString() : QString::number(percent)) + u'%';
}

QString alignmentAttributes(const Grid& grid, int col, const QString& shown)
{
    switch (grid.colAlignment(col)) {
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
        switch (grid.colDataType(col)) {
        case Grid::DataTypeDate:
            return QString();
        case Grid::DataTypeBoolean:
            return QStringLiteral(" ALIGN=CENTER");
        default:
            return Rt::isNumeric(shown) ? QStringLiteral(" ALIGN=RIGHT") : QString();
        }
    }
}

// The line of one cell; `indent` carries the outline indent from row to row.
QString cellLine(Grid& grid, int r, int c, double tableTwips, QString& indent)
{
    const bool fixed = c < grid.fixedCols() || r < grid.fixedRows();
    const GridRect block = grid.mergedRange(r, c);

    QString spans;
    if (block.col2 > c)
        spans += QLatin1String(" COLSPAN=") + QString::number(block.col2 - c + 1);
    if (block.row2 > r)
        spans += QLatin1String(" ROWSPAN=") + QString::number(block.row2 - r + 1);

    double blockTwips = 0;
    for (int cc = block.col1; cc <= block.col2; ++cc)
        blockTwips += grid.ColWidth(cc);
    const QString width = u'"' + percentText(tableTwips > 0 ? blockTwips / tableTwips : 0) + u'"';

    const QString shown = fg_GetCellText(grid, r, c);
    QString text = shown;
    if (r >= grid.fixedRows() && grid.colDataType(c) == Grid::DataTypeBoolean)
        text = GridModel::isTrue(shown) ? QStringLiteral("Y") : QString();
    if (text.isEmpty() || text == QLatin1String(" "))
        text = QStringLiteral("&nbsp;");
    else
        text = EscapeHtml(text);
    if (c == grid.outlineCol() && grid.outlineBar() > 0) {
        if (grid.isSubtotal(r))
            indent = QStringLiteral("&nbsp&nbsp&nbsp&nbsp").repeated(grid.rowOutlineLevel(r));
        text = indent + text;
    }

    QString background;
    const int32_t back = grid.Cell(Grid::CellBackColor, r, c).toInt();
    if (back != 0)
        background = QLatin1String(" BGCOLOR=") + ColorToHtml(back);
    else if (fixed)
        background = QLatin1String(" BGCOLOR=") + ColorToHtml(grid.backColorFixed());

    const QString border = fixed ? QLatin1String(" BORDERCOLOR=") + ColorToHtml(grid.gridColorFixed()) : QString();

    QString fontAttributes;
    const QString fontName = grid.Cell(Grid::CellFontName, r, c).toString();
    if (fontName != grid.FontName())
        fontAttributes += QLatin1String(" FACE=\"") + EscapeHtmlAttribute(fontName) + u'"';
    const int32_t fore = grid.Cell(Grid::CellForeColor, r, c).toInt();
    if (fore != 0)
        fontAttributes += QLatin1String(" COLOR=") + ColorToHtml(fore);
    else if (fixed)
        fontAttributes += QLatin1String(" COLOR=") + ColorToHtml(grid.foreColorFixed());

    const bool bold = grid.Cell(Grid::CellFontBold, r, c).toBool();
    const bool italic = grid.Cell(Grid::CellFontItalic, r, c).toBool();
    const bool underline = grid.Cell(Grid::CellFontUnderline, r, c).toBool();

    QString line = QLatin1String("<TD WIDTH=") + width + background + alignmentAttributes(grid, c, shown) + border
        + spans + u'>';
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

bool fg_SaveAs(
    Grid& grid, const QString& fileName, const QString& separator, int32_t firstRow, int32_t firstCol, bool skipHidden)
{
    QString text;
    const bool built = guarded(QStringLiteral("fg_SaveAs"), false, [&] {
        const QString quote = QuoteChar().isEmpty() ? QStringLiteral("\"") : QuoteChar();
        const bool commas = separator.contains(u',');
        const int lastCol = fg_LastCol(grid);
        CoreStringBuilder out;
        for (int r = firstRow; r <= fg_LastRow(grid); ++r) {
            if (skipHidden && grid.rowHidden(r))
                continue;
            for (int c = firstCol; c <= lastCol; ++c) {
                QString cell = fg_GetCellText(grid, r, c);
                if (!cell.isEmpty()) {
                    cell.replace(quote, QStringLiteral("'"));
                    cell.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
                    if (commas && cell.contains(u','))
                        cell = CoreStringUtil::Quote(cell);
                    out.Append(cell);
                }
                if (c != lastCol)
                    out.Append(separator);
            }
            out.AppendLine();
        }
        text = out.Text();
        return true;
    });
    return built && File_Output(fileName, text, true);
}

bool fg_FileSave(Grid& grid, const QString& fileName)
{
    return guarded(QStringLiteral("fg_FileSave"), false, [&] {
        StrList rows;
        fg_ToLst(grid, rows, false);
        const int status = Lst_Write(fileName, true, rows, false, QString(), ListFormatLines);
        if (status != 0) {
            Debug_Log(status, Rt::errorText(status), QStringLiteral("fg_FileSave"));
            return false;
        }
        return true;
    });
}

QString fg_HtmlPage(Grid& grid, const QString& title)
{
    QString page;
    auto put = [&](const QString& piece) { page += piece + kCrLf; };
    const QString escapedTitle = EscapeHtml(title);
    put(QLatin1String(
            "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1252\">\r\n"
            "<META NAME=\"Generator\" CONTENT=\"VSFlexGrid Pro\">\r\n<TITLE>")
        + escapedTitle + QLatin1String("</TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n<div align=\"center\"><h1>") + escapedTitle
        + QLatin1String("</h1></div>"));

    double tableTwips = 0;
    for (int c = 0; c <= fg_LastCol(grid); ++c)
        tableTwips += grid.ColWidth(c);
    if (grid.Width() > tableTwips)
        tableTwips = grid.Width();
    const float pixels = float(tableTwips) * 1.3f / float(grid.twipsPerPixel());
    put(QLatin1String("<FONT FACE=\"") + EscapeHtmlAttribute(grid.FontName()) + QLatin1String("\" SIZE=1>\r\n")
        + QLatin1String("<TABLE BORDER CELLSPACING=0 CELLPADDING=2 VALIGN=CENTER") + QLatin1String(" BGCOLOR=")
        + ColorToHtml(grid.BackColor()) + QLatin1String(" BORDERCOLOR=") + ColorToHtml(grid.gridColor())
        + QLatin1String(" WIDTH=") + QString::number(qint64(std::floor(pixels))) + u'>');

    QString indent;
    for (int r = 0; r <= fg_LastRow(grid); ++r) {
        if (grid.RowHeight(r) == 0 || grid.rowHidden(r))
            continue;
        put(QStringLiteral("<TR>"));
        for (int c = 0; c <= fg_LastCol(grid); ++c) {
            if (grid.ColWidth(c) == 0 || grid.colHidden(c))
                continue;
            const GridRect block = grid.mergedRange(r, c);
            if (block.row1 != r || block.col1 != c)
                continue; // written with its block's top-left cell
            put(cellLine(grid, r, c, tableTwips, indent));
        }
        put(QStringLiteral("</TR>"));
    }
    put(QLatin1String("</TABLE>\r\n\r\n</BODY>\r\n</HTML>\r\n\r\n"));
    return page;
}

void fg_SaveAsHTML(Grid& grid, const QString& title, bool chooseBrowser)
{
    const QString page = fg_HtmlPage(grid, title);
    QTemporaryFile file(HostPaths::tempDir() + QLatin1String("/XXXXXXXX.htm"));
    file.setAutoRemove(false);
    errno = 0;
    if (!file.open())
        throw FileErrors::openError(file.fileTemplate(), true, errno);
    FileErrors::writeAll(file, Win1252::encode(page));
    file.close();
    File_PreviewInBrowser(file.fileName(), chooseBrowser);
}

bool fg_FileExportXLS(Grid& grid, const QString& fileName)
{
    try {
        VLMExcel excel;
        if (!excel.Success())
            return false;
        // A sheet that could not be written whole is not saved as if it were.
        if (!excel.AddSheetVS(grid, QString(), false))
            return false;
        return excel.SaveAs(fileName);
    } catch (const AppError& e) {
        Prompt_Message(
            QLatin1String("Error saving ") + fileName + QLatin1String(" to Excel file format.\r\n\r\n") + e.text(),
            QStringLiteral("Excel Save Error"), PromptIcon::Warning, PromptButtons::Ok);
        Debug_Log(e.number(), e.text(), QStringLiteral("fg_FileExportXLS"));
        return false;
    }
}

bool fg_SaveAllRecords(Grid& grid)
{
    return guarded(QStringLiteral("fg_SaveAllRecords"), false, [&] {
        for (int r = 1; r <= fg_LastRow(grid); ++r) {
            if (!grid.rowHidden(r))
                continue;
            const PromptAnswer answer = Prompt_Message(
                QStringLiteral("You are currently viewing a subset or filtered view of the actual database.\r\n"
                               "Do you want to save only the records you are viewing?"),
                QStringLiteral("Save Filtered Database"), PromptIcon::None, PromptButtons::YesNo);
            return answer != PromptAnswer::Yes;
        }
        return true;
    });
}
