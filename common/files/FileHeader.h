// The two building blocks of the program's own binary files: the fixed 23-character header at
// offset 0 that names the kind of file, and length-prefixed texts (a signed 32-bit
// little-endian count n, then n bytes of Windows-1252, no terminator, no padding). The
// procedures work at the current position of a file the caller opened and owns.
#pragma once

#include <QLatin1String>
#include <QString>

class QIODevice;

// The width of every header: the length of the pattern "VELMORA ???????? FORMAT".
inline constexpr int kFileHeaderWidth = 23;
// The headers in use. A header matches only when all 23 characters are equal, case and all.
inline constexpr QLatin1String kFileHeaderTx5("VELMORA TX5 FILE FORMAT"); // rich text, text slides
inline constexpr QLatin1String kFileHeaderChartFx3("VELMORA CHARTFX3 FORMAT"); // chart slides
inline constexpr QLatin1String kFileHeaderPre3("VELMORA PRE3 FILEFORMAT"); // old presentations, refused
inline constexpr QLatin1String kFileHeaderPre5("VELMORA PRE5 FILEFORMAT"); // presentations

// Writes the header's characters, one byte each, nothing else.
void FileHeader_Put(QIODevice& file, const QString& header);
// The 23 characters from the current position; fewer when the file ends first (such a text
// matches no header). Empty after a reported failure.
QString FileHeader_GetFromOpenFile(QIODevice& file);
// The header of a file that is not open. A missing file is recorded as a failed assertion and
// gives an empty text; the file is never created.
QString FileHeader_GetFromClosedFile(const QString& path);
// Writes the text as a length-prefixed string.
void File_PutStr(QIODevice& file, const QString& text);
// The next length-prefixed string. A count that is negative or larger than what is left of the
// file marks a damaged file: it is reported as "File_GetStr" and gives an empty text, before any
// room is made for the text. A random-access file is then left just after the count.
QString File_GetStr(QIODevice& file);
