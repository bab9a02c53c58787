// Helpers shared by the list, series and pair-list procedures of this library: trimming views,
// upper-casing that keeps positions, and the line reader of the list files. Not for callers
// outside the library.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace textlib {

inline bool isControlOrBlank(QChar c)
{
    return c.unicode() <= 32;
}

// The view without its leading control-or-blank characters.
inline QStringView leftTrimControls(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && isControlOrBlank(s.at(b)))
        ++b;
    return s.mid(b);
}

inline QStringView trimControls(QStringView s)
{
    s = leftTrimControls(s);
    qsizetype e = s.size();
    while (e > 0 && isControlOrBlank(s.at(e - 1)))
        --e;
    return s.left(e);
}

// Upper case one code unit at a time, so every position of the result is the position of the
// same character in the text (QString::toUpper may lengthen a text: "ß" becomes "SS").
QString upperKeepingPositions(const QString& text);

// The lines of a list file: 8-bit Windows-1252 text in which a line ends at CR or at CR LF (a
// lone LF is an ordinary character) and the line end is not part of the line. A line end at the
// very end starts no further line; an empty file gives one empty line.
QStringList splitListLines(const QByteArray& bytes);
// The whole file; AppError(53) when it does not exist, another file error number when it cannot
// be opened or read.
QByteArray readListFile(const QString& path);
// Whether a file (not a folder) of that name exists.
bool listFileExists(const QString& path);

} // namespace textlib
