// Expected slide markup written with "\n" line ends (the builder writes CR LF) and the slides of
// a collection as texts.
#pragma once

#include "host/CoreCollection.h"

#include <QStringList>

namespace SlideTest {

inline QString crlf(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

inline QStringList crlf(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* text : texts)
        out.append(crlf(text));
    return out;
}

inline QStringList slides(const CoreCollection& collection)
{
    return collection.toStringList();
}

} // namespace SlideTest
