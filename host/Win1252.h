// The Windows-1252 code page as a table of our own. The program's 8-bit text files are written
// in this code page, as were those of earlier versions of the suite, which it still reads. The
// five bytes the code page leaves undefined map to
// the C1 controls of the same value, so every byte round-trips.
#pragma once

#include <QByteArray>
#include <QString>

namespace Win1252 {

QString decode(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray encode(const QString& text);

// The code (0..255) of a character, 63 ("?") for one outside the code page.
int charCode(QChar c);
// The character of a code 0..255.
QChar fromCode(int code);
bool isEncodable(QChar c);

} // namespace Win1252
