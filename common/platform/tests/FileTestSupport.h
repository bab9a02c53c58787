// Helpers of the file tests: the diagnostics file's text, collections as string lists, and a
// file-size limit that makes writes fail part-way the way a full disk does (also for root).
#pragma once

#include "AppEnvironment.h"
#include "CoreCollection.h"
#include "TestEnvironment.h"
#include "Win1252.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace FileTest {

inline QString diagnostics()
{
    return Win1252::decode(TestEnv::readBytes(appEnv().reservedFile(QStringLiteral("TUNEUP.VLM"))));
}

// The part of a diagnostics line that names the procedure and the number: "'File_Write', 61,".
inline QString report(const QString& procedure, int number)
{
    return u'\'' + procedure + QLatin1String("', ") + QString::number(number) + u',';
}

inline QStringList items(const std::optional<CoreCollection>& c)
{
    return c ? c->toStringList() : QStringList{QStringLiteral("<no collection>")};
}

inline QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Everything in the folder, hidden files included: shows leftover temporary files.
inline QStringList folderEntries(const QString& dir)
{
    return sorted(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// While alive, a write beyond `bytes` into any file fails with EFBIG (the signal that would
// otherwise end the process is ignored).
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
    rlimit mOld{};
    void (*mOldHandler)(int) = nullptr;
};

} // namespace FileTest
