// The twelve pictures of the "Insert Table Question" dialog, drawn in code: each shows the table
// skeleton the designer types for one shape, a topic column and one to four answer columns,
// under a row of category labels and a row of group headings when the shape has them.
#pragma once

#include <QPixmap>

// The picture of a table with `sides` answer columns (1 to 4); `headings` only with `categories`.
QPixmap TableShapePicture(int sides, bool categories, bool headings);
