/*
 * Each row keeps its cells joined in one string, which is split again whenever a cell is read or
 * replaced. Both row accessors check the index first, so reading or changing a row outside the
 * list throws the subscript error.
 */
#include "model/PaneRowList.h"

#include "host/AppError.h"
#include "host/Runtime.h"

void PaneRowList::addItem(const QString& tabbedCells)
{
    Row row;
    row.text = tabbedCells;
    mRows.append(row);
}

const PaneRowList::Row& PaneRowList::row(int r) const
{
    if (r < 0 || r >= Rows())
        throw AppError(Rt::ErrSubscript);
    return mRows.at(r);
}

PaneRowList::Row& PaneRowList::at(int r)
{
    if (r < 0 || r >= Rows())
        throw AppError(Rt::ErrSubscript);
    return mRows[r];
}

QString PaneRowList::cell(int r, int c) const
{
    return row(r).text.section(u'\t', c, c);
}

void PaneRowList::setCell(int r, int c, const QString& text)
{
    QStringList cells = at(r).text.split(u'\t');
    // Writing cell 3 of a row with two cells first adds two empty ones, so the text lands in the
    // fourth place.
    while (cells.size() <= c)
        cells.append(QString());
    QString plain = text;
    cells[c] = plain.replace(u'\t', u' ');
    at(r).text = cells.join(u'\t');
}

// A missing cell reads as empty, so an empty text also matches a row too short to have the column.
int PaneRowList::findRow(const QString& text, int col) const
{
    for (int r = 0; r < Rows(); ++r) {
        if (cell(r, col).compare(text, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

void PaneRowList::setPicture(int r, int picture)
{
    // The row is checked before the picture, so a bad row is reported first.
    Row& row = at(r);
    if (picture < 1)
        throw AppError(Rt::ErrInvalidPropertyValue, QStringLiteral("The picture list has no picture %1.").arg(picture));
    row.picture = picture;
}

void PaneRowList::setTextColor(int r, int32_t color)
{
    Row& row = at(r);
    row.hasColor = true;
    row.color = color;
}

void PaneRowList::setBold(int r, bool bold)
{
    at(r).bold = bold;
}

void PaneRowList::setOutline(int r, int level)
{
    Row& row = at(r);
    row.node = true;
    row.level = level;
}
