// Reads the lines the error channel appends to the diagnostics file, so a test can check which
// reports a call made.
#pragma once

#include "AppEnvironment.h"
#include "TestEnvironment.h"
#include "Win1252.h"

#include <QFile>
#include <QStringList>

class DiagnosticsProbe {
public:
    DiagnosticsProbe() : mStart(all().size()) {}

    // The lines written since the probe was made.
    QStringList newLines() const { return all().mid(mStart); }

private:
    static QStringList all()
    {
        const QString path = appEnv().reservedFile(QStringLiteral("TUNEUP.VLM"));
        if (!QFile::exists(path))
            return {};
        QStringList lines = Win1252::decode(TestEnv::readBytes(path)).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    qsizetype mStart;
};
