// List files: a string list read from and written to an 8-bit Windows-1252 text file, one item
// per line or in the other write formats, and the scrambling of list items. Lines end at CR or
// CR LF when read (a lone LF is part of the line) and with CR LF when written.
#pragma once

#include "textlib/StrList.h"

#include <QString>

// Write formats: what follows each item. Every format but ListFormatLines ends the file with one
// more CR LF; an unknown format writes only that CR LF.
enum ListFileFormat : int {
    ListFormatLines = 1, // the item, CR LF
    ListFormatTabs = 2, // the item, a tab
    ListFormatCsv = 3, // the item as a comma-separated field (String_CSVFormat), ","
    ListFormatRtf = 4, // the item as RTF body text (String_ToRTF), "\par", CR LF
    ListFormatCrLines = 5, // the item, CR
};

// The list is replaced by the lines of the file and the status 0 returned; an existing empty
// file gives one empty item. A missing file (or a folder) is a condition failure
// "Lst_Read" CR LF "Missing file: " path, gives 53 and leaves the list untouched. Any other
// failure is reported under "Lst_Read", leaves a list of one empty item and returns its number.
int Lst_Read(const QString& path, StrList& list);
// Writes the items in the format and returns 0, or the error number after a failure (nothing
// is reported: callers test the status). With `overwrite` the file is replaced through a
// temporary file renamed over it, so a failure leaves the previous content; without it the
// text is appended, creating the file when missing. With `skip`, items that equal `skipValue`
// exactly are left out.
int Lst_Write(const QString& path, bool overwrite, const StrList& list, bool skip = false,
    const QString& skipValue = QString(), int format = ListFormatLines);
// Every non-empty item is replaced by its String_Endecode; applying it twice gives the list back.
void Lst_Endecode(StrList& list);
