// Checks on the RTF the text library writes.
#pragma once

#include <QString>

namespace RtfTest {

// How many groups are left open: braces that open and close groups, escaped braces and other
// escaped characters left out; -1 when a group closes before it opens.
inline int braceBalance(const QString& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf.at(i) == u'\\') {
            ++i;
            continue;
        }
        if (rtf.at(i) == u'{')
            ++depth;
        else if (rtf.at(i) == u'}' && --depth < 0)
            return -1;
    }
    return depth;
}

} // namespace RtfTest
