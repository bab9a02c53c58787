// Reads the lines the error channel appends to the diagnostics file, so a test can check which
// reports a call made.
#pragma once

#include "host/AppEnvironment.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <QStringList>

class DiagnosticsProbe {
public:
    DiagnosticsProbe()
        : mStart(all().size())
    {
    }

    // The lines written since the probe was made.
    QStringList newLines() const { return all().mid(mStart); }

private:
    static QStringList all()
    {
        if (!QFile::exists(TestEnv::diagnosticsPath()))
            return {};
        QStringList lines = TestEnv::diagnostics().split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    qsizetype mStart;
};
