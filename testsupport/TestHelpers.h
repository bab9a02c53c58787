// Small helpers that tests of every folder use: the error number a call throws, the text of the
// diagnostics file, and a file-size limit that makes writes fail part-way as on a full disk.
#pragma once

#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Win1252.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QLatin1String>
#include <QString>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace TestEnv {

// The error number a call throws, 0 when it throws nothing.
inline int errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

// The file the error channel appends its reports to (always inside the test root).
inline QString diagnosticsPath()
{
    return insideRoot(appEnv().reservedFile(QStringLiteral("TUNEUP.VLM")));
}

// Everything written to the diagnostics file so far; empty when there is none.
inline QString diagnostics()
{
    return Win1252::decode(readBytes(diagnosticsPath()));
}

// Removes the diagnostics file, so the next check sees only what follows.
inline void clearDiagnostics()
{
    QFile::remove(diagnosticsPath());
}

// The part of a diagnostics line that names the procedure and the number: "'File_Write', 61,".
inline QString report(const QString& procedure, int number)
{
    return u'\'' + procedure + QLatin1String("', ") + QString::number(number) + u',';
}

// While alive, a write beyond `bytes` into any file fails with EFBIG (the signal that would
// otherwise end the process is ignored), as on a full disk; works for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        rlimit limit = mOld;
        limit.rlim_cur = bytes;
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mOld {};
    void (*mOldHandler)(int) = nullptr;
};

} // namespace TestEnv
