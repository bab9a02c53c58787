/*
 * Reads and writes the line along one edge of a table cell. set changes width, style and brush
 * together in a copy of the cell's format and stores the copy back, while get converts the stored
 * width to twips again. A width below the hairline is stored as the hairline, so get can give back
 * another number than set was given. An attribute that names no edge changes nothing in set and
 * reads as 0 in get.
 */
#include "richtext/RichTextCellBorders.h"

#include "richtext/RichTextUnits.h"

#include <QBrush>

namespace RichTextCellBorders {

namespace {

// The thinnest line drawn, so a width of a few twips still shows on screen and paper.
constexpr qreal kHairline = 1.0;

} // namespace

void set(QTextTableCell cell, TableCellAttribute edge, int twips)
{
    // This is a copy, so nothing reaches the document before setFormat below; the default branch
    // returns ahead of it and leaves the cell as it was.
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    const qreal width = twips > 0 ? std::max(RichTextUnits::fromTwips(twips), kHairline) : 0.0;
    const auto style = twips > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
    const QBrush brush(Qt::black);
    switch (edge) {
    case TableCellAttribute::BorderLeft:
        format.setLeftBorder(width);
        format.setLeftBorderStyle(style);
        format.setLeftBorderBrush(brush);
        break;
    case TableCellAttribute::BorderTop:
        format.setTopBorder(width);
        format.setTopBorderStyle(style);
        format.setTopBorderBrush(brush);
        break;
    case TableCellAttribute::BorderRight:
        format.setRightBorder(width);
        format.setRightBorderStyle(style);
        format.setRightBorderBrush(brush);
        break;
    case TableCellAttribute::BorderBottom:
        format.setBottomBorder(width);
        format.setBottomBorderStyle(style);
        format.setBottomBorderBrush(brush);
        break;
    default:
        return;
    }
    cell.setFormat(format);
}

int get(const QTextTableCell& cell, TableCellAttribute edge)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    qreal width = 0;
    switch (edge) {
    case TableCellAttribute::BorderLeft:
        width = format.leftBorder();
        break;
    case TableCellAttribute::BorderTop:
        width = format.topBorder();
        break;
    case TableCellAttribute::BorderRight:
        width = format.rightBorder();
        break;
    case TableCellAttribute::BorderBottom:
        width = format.bottomBorder();
        break;
    default:
        return 0;
    }
    // At least 1 for an existing line, since a thin one rounded to 0 would read as no line.
    return width > 0 ? std::max(RichTextUnits::toTwips(width), 1) : 0;
}

} // namespace RichTextCellBorders
