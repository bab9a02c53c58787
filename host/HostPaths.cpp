#include "host/HostPaths.h"

#include "host/AppError.h"
#include "host/Runtime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace HostPaths {
namespace {

QString root()
{
    return qEnvironmentVariable("QUORVEX_ROOT");
}

QString ensured(const QString& path)
{
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}

// Whether the folder is one only this user can reach: a real directory (not a link to one) that
// we own and whose mode is 0700 after we set it.
bool isPrivateDir(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st { };
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return true;
}

// The shared name under the system's temp folder can be taken by anyone before us (a folder of
// another user, a link into someone else's folder); then this process makes a fresh folder of
// its own with a name nobody could have guessed.
QString privateTempDir()
{
    const QString shared = QDir::tempPath() + QLatin1String("/quorvexer-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(shared).constData(), 0700);
    if (isPrivateDir(shared))
        return QDir::cleanPath(shared);
    static std::mutex guard;
    static QString own;
    const std::lock_guard<std::mutex> lock(guard);
    if (own.isEmpty() || !isPrivateDir(own)) {
        QByteArray pattern = QFile::encodeName(shared + QLatin1String("-XXXXXX"));
        if (!::mkdtemp(pattern.data()))
            throw AppError(
                Rt::ErrPathFileAccess, QLatin1String("Cannot create a temporary folder under ") + QDir::tempPath());
        own = QFile::decodeName(pattern);
    }
    return QDir::cleanPath(own);
}

} // namespace

QString configDir()
{
    const QString r = root();
    return ensured(r.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/quorvex")
            : r + QLatin1String("/config"));
}

QString userDataDir()
{
    const QString r = root();
    return ensured(r.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String("/quorvex")
            : r + QLatin1String("/data"));
}

QString tempDir()
{
    const QString r = root();
    if (r.isEmpty())
        return privateTempDir();
    const QString path = r + QLatin1String("/tmp");
    ensured(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QDir::cleanPath(path);
}

QString installDataDir()
{
    const QString env = qEnvironmentVariable("QUORVEX_DATA_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1String("/../share/quorvex");
        if (QDir(beside).exists())
            return QDir::cleanPath(beside);
    }
    return QDir::cleanPath(QStringLiteral(QUORVEX_SOURCE_DATA_DIR));
}

} // namespace HostPaths
