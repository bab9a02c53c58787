/*
 * Reads and writes the node flag and outline level of single rows in the grid's store, checking
 * the row number before each access.
 */
#include "host/gui/GridOutline.h"

#include "host/gui/GridBounds.h"

#include <algorithm>

GridOutline::GridOutline(GridStore& store)
    : mStore(store)
{
}

bool GridOutline::isSubtotal(int row) const
{
    GridBounds::checkRow(mStore, row);
    return mStore.rowProps(row).subtotal;
}

void GridOutline::setIsSubtotal(int row, bool node)
{
    GridBounds::checkRow(mStore, row);
    mStore.rowProps(row).subtotal = node;
}

int GridOutline::rowOutlineLevel(int row) const
{
    GridBounds::checkRow(mStore, row);
    return mStore.rowProps(row).outlineLevel;
}

void GridOutline::setRowOutlineLevel(int row, int level)
{
    GridBounds::checkRow(mStore, row);
    // The clamp comes before the cast to keep the value within int16_t: 40000 is stored as 32767.
    mStore.rowProps(row).outlineLevel = int16_t(std::clamp(level, 0, 32767));
}
