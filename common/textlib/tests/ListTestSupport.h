// Helpers of the list, series and pair-list tests: readable string lists in failure output and
// the diagnostics lines a call wrote.
#pragma once

#include "DiagnosticsProbe.h"
#include "host/AppError.h"
#include "testsupport/TestHelpers.h"
#include "textlib/StrList.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const StrList& list, std::ostream* os)
{
    switch (list.state()) {
    case StrList::State::NeverDimensioned:
        *os << "<never dimensioned>";
        return;
    case StrList::State::EmptyMarker:
        *os << "<empty marker>";
        return;
    case StrList::State::Items:
        PrintTo(list.items(), os);
        return;
    }
}

// Texts in the messages of failed expectations.
inline std::ostream& operator<<(std::ostream& os, const QString& text)
{
    PrintTo(text, &os);
    return os;
}

namespace ListTest {

// The diagnostics text `call` wrote (lines joined with "|"; a report whose text holds CR LF
// spans two lines).
inline QString diagnosticsOf(const std::function<void()>& call)
{
    DiagnosticsProbe probe;
    call();
    return probe.newLines().join(u'|');
}

using TestEnv::report;

} // namespace ListTest
