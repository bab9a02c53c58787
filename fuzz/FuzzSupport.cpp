#include "FuzzSupport.h"

#include "host/AppCon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

// Made once and kept for the life of the process; its destructor removes the folder when the
// fuzzer ends normally.
QTemporaryDir* gRoot = nullptr;
// The application object is never destroyed: the fuzzer ends the process with exit(), after
// which Qt's own globals may be gone already.
int gArgc = 1;
char gArg0[] = "fuzz";
char* gArgv[] = { gArg0, nullptr };

} // namespace

void initialize(int* argc, char*** argv, App app)
{
    // Under the system temporary folder (TMPDIR when set), never anywhere else.
    static QTemporaryDir dir(QDir::tempPath() + QLatin1String("/quorvex-fuzz-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    gRoot = &dir;
    const QByteArray r = dir.path().toLocal8Bit();
    qputenv("QUORVEX_ROOT", r);
    qputenv("XDG_CONFIG_HOME", r + "/xdg-config");
    qputenv("XDG_DATA_HOME", r + "/xdg-data");
    qputenv("XDG_CACHE_HOME", r + "/xdg-cache");
    qputenv("XDG_RUNTIME_DIR", r + "/xdg-runtime");
    qputenv("TMPDIR", r + "/tmp");
    QDir().mkpath(dir.path() + QLatin1String("/tmp"));
    QDir().mkpath(dir.path() + QLatin1String("/xdg-runtime"));
    QFile::setPermissions(
        dir.path() + QLatin1String("/xdg-runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (app == App::Gui)
        new QApplication(gArgc, gArgv);
    else
        new QCoreApplication(gArgc, gArgv);
    // Millions of inputs fail on purpose: their reports would only fill the diagnostics file.
    AppCon_SetVal(QStringLiteral("Record diagnostics to TUNEUP.VLM"), QStringLiteral("NO"));
}

QString root()
{
    return gRoot ? gRoot->path() : QString();
}

QString writeInput(const uint8_t* data, size_t size, const QString& name)
{
    const QString path = QDir(root()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    if (file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

QString textOf(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}

void requireSameBytes(const QByteArray& first, const QByteArray& second, const char* what)
{
    if (first == second)
        return;
    qsizetype at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    const qsizetype from = qMax<qsizetype>(0, at - 60);
    std::fprintf(stderr,
        "fuzz property failed: %s\nthe writings differ at byte %lld (sizes %lld and %lld)\n"
        "first:  ...%s...\nsecond: ...%s...\n",
        what, static_cast<long long>(at), static_cast<long long>(first.size()), static_cast<long long>(second.size()),
        first.mid(from, 160).toPercentEncoding(" <>=/\"'").constData(),
        second.mid(from, 160).toPercentEncoding(" <>=/\"'").constData());
    std::abort();
}

} // namespace fuzz
