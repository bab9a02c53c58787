// Counting, filling, emptying, searching and rewriting the items of a string list in place.
// Each procedure that owns its failures reports them through Debug_Log under its own name and
// leaves the list as far as it got; assertions write a diagnostics line and the call goes on.
#pragma once

#include "textlib/StrList.h"

#include <QString>
#include <cstdint>

class CoreCollection;

// The number of items; 0 for both empty states. Never fails.
int32_t Lst_Count(const StrList& list);
// The list becomes the empty marker.
void Lst_Unload(StrList& list);
// Appends a copy of the item; an empty list (either state) starts afresh at item 1.
void Lst_AddItem_Error(StrList& list, const QString& item);
// Appends every item of the source in order; the source is unchanged (it may be the destination
// itself, whose items are then appended once).
void Lst_AppendLst(StrList& destination, const StrList& source);
// Appends the text form of every element of the collection in enumeration order (a number as
// its decimal text). Not handled here: an element without a text form (an object) throws
// AppError(13) to the caller, with the elements before it already appended.
void Lst_AppendCollection(StrList& list, const CoreCollection& collection);
// Removes the item at the position; the later items move down. A position above the count is a
// condition failure "Lst_DelItem" and one below 1 a reported subscript error; the list stays.
void Lst_DelItem(StrList& list, int32_t index);
// Removes the last item; the only item leaves the empty marker; an empty list stays as it is.
void Lst_DelLasItm(StrList& list);
// The position of the first matching item, 0 when none. The searched text loses its leading and
// trailing blanks first.
//   whole item, matchCase:    the item equals the text exactly;
//   whole item, !matchCase:   the item equals the text without regard to case;
//   prefix, matchCase:        a non-empty item whose text, trimmed of control-or-blank characters
//                             at both ends, begins with the text;
//   prefix, !matchCase:       an item whose text, without its leading control-or-blank characters,
//                             begins with the text without regard to case (empty items included).
// An empty list is asserted against and gives 0.
int32_t Lst_FindMatch(const StrList& list, const QString& text, bool wholeItem, bool matchCase);
// The position of the first item containing the text without regard to case, 0 when none.
int32_t Lst_Instr(const StrList& list, const QString& text);
// Every item loses its leading and trailing blanks (tabs and line breaks stay).
void Lst_Trim(StrList& list);
// Every item gets the prefix before it and the suffix after it; an empty list is left alone.
void Lst_Undecapitate(StrList& list, const QString& prefix, const QString& suffix);
