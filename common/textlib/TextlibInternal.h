// Small helpers shared by the string procedures of this library and not meant for callers
// outside it.
#pragma once

#include "host/AppEnvironment.h"
#include "host/Runtime.h"

#include <QString>

namespace textlib {

// The program-wide quote character. Start-up sets it before anything else runs; a procedure
// called earlier (a tool, a test) still quotes with the double quote rather than with nothing.
inline QString quoteChar()
{
    const QString& q = QuoteChar();
    return q.isEmpty() ? QStringLiteral("\"") : q;
}

// The line end of the program's text files and of matrix text.
inline constexpr QLatin1String kCrLf("\r\n");

// Blanks only: tabs and line breaks are not blanks.
using Rt::trimBlanks;

inline bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace textlib
