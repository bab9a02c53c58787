// The lines along the edges of a table cell (the cell attributes BorderLeft to BorderBottom),
// kept in the cell's format as Qt draws them in a table whose borders collapse.
#pragma once

#include "richtext/RichText.h"

#include <QTextTable>

namespace RichTextCellBorders {

// Sets the edge's line to the width in twips; 0 (or less) removes it.
void set(QTextTableCell cell, TableCellAttribute edge, int twips);
// The edge's width in twips, 0 when it has no line.
int get(const QTextTableCell& cell, TableCellAttribute edge);

} // namespace RichTextCellBorders
