// Series: a short list carried in one text, every item followed by "|" ("a|b|" holds "a" and
// "b", "|" one empty item, "" none). Items cannot hold "|"; nothing escapes it. Text after the
// last "|" is not an item of the count, though Ser_Find and Ser_Present still find it.
#pragma once

#include "textlib/StrList.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// The series becomes series + item + "|" (an item holding "|" thereby becomes two).
void Ser_Append(QString& series, const QString& item);
// The number of "|" in the series.
int32_t Ser_Count(const QString& series);
// The item at the position as a text, or the empty variant (an invalid QVariant: "" as a text, 0
// as a number) when the series has no such item; a position outside 1 .. count is also asserted
// against under "Ser_GetItem:2".
QVariant Ser_GetItem(const QString& series, int32_t index);
// The last item; "" for the empty series.
QString Ser_LasItm(const QString& series);
// The position of the item (exact comparison), 0 when absent. A needle holding bars matches a
// run of items ("a|b" is found in "a|b|c|" at 1). An empty item is found at its own position
// when the series holds one, else 0.
int32_t Ser_Find(const QString& series, const QString& item);
// Whether the item is one of the series' items (exact comparison); an empty item is asserted
// against.
bool Ser_Present(const QString& series, const QString& item);
// The series of a delimiter-separated text: every delimiter becomes "|" and a final "|" is added
// when missing ("x;y" and "x;y;" both give "x|y|", "" gives "|"). An empty delimiter is asserted
// against and changes nothing.
QString Ser_FromStr(const QString& text, const QString& delimiter);
// The items joined with "|" and no "|" after the last ("one|two"), the form the list dialog
// takes; an empty list is asserted against and gives "".
QString Ser_FromStrec(const StrList& list);
// The items as one comma-separated line of quoted values: "a|b|" gives "a", "b" in double quotes
// with ", " between; a double quote (or "&quot;") inside an item becomes two apostrophes. The
// empty series and "|" give two double quotes.
QString Ser_CSV(const QString& series);
// Appends every item of the series to the list in order.
void Lst_AppendSer(StrList& list, const QString& series);
