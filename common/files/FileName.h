// Taking file names apart and putting them together: extensions, the display form of a name,
// the text and picture kinds by extension, the multi-file selection of the open dialog and the
// display of file sizes. Both "\" and "/" separate folders when a name is taken apart: documents
// written by earlier versions of the suite store names with "\". The display forms are for
// showing only: they change the case of folders and names and are never parsed back into paths.
#pragma once

#include "host/CoreCollection.h"

#include <QString>
#include <cstdint>
#include <optional>

// The extension of the last component in upper case ("archive.tar.GZ" gives "GZ"); empty when
// the name has no point.
QString FileName_Ext(const QString& path);
// The path without its extension: everything before the last point when that point stands in
// the last component, else the path unchanged (".profile" gives "").
QString FileName_NoExt(const QString& path);
// FileName_NoExt(path) + "." + extension (an empty extension leaves the point).
QString FileName_NewExt(const QString& path, const QString& extension);
// Display form: every word of the name (folders included) capitalised, the extension in lower
// case ("C:\MY DATA\REPORT.TXT" shows as "C:\My Data\Report.txt").
QString FileName_Capitalize(const QString& path);
// The list item shown for a chosen file: the capitalised name alone, 100 blanks, " > " and the
// capitalised whole path. Callers keep the exact path beside the item.
QString FileName_DisplayWithPath(const QString& path);
// ASC CGI CLR CSV HTM INI PL QML RTF SCP SUR TMP TSV TXT UTX, in any case.
bool FileName_IsTxtExt(const QString& path);
// GIF JPG JPEG PNG BMP, in any case.
bool FileName_IsImageExt(const QString& path);
// The full paths of a multi-file open selection: either one full path, or the folder followed
// by the chosen names, all separated by NUL characters. No collection after a reported failure.
std::optional<CoreCollection> FileName_ParseFileListEx(const QString& selection);
// The size for display: "1,023 bytes" below 1024, else whole kilobytes rounded half to even
// ("2 KB" for 2560). Digits are grouped with the locale's separator; 0 shows as " bytes".
QString FormatFileSize(int32_t size);
