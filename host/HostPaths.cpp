#include "host/HostPaths.h"

#include "host/AppError.h"
#include "host/CopyTempFolder.h"
#include "host/Runtime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace HostPaths {
namespace {

QString root()
{
    return qEnvironmentVariable("QUORVEX_ROOT");
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Whether the folder is one only this user can reach: a real directory (not a link to one) that
// we own and whose mode is 0700 after we set it.
bool isPrivateDir(const QString& path)
{
    const QByteArray p = native(path);
    struct stat st { };
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return true;
}

// The private folder `usual` when it is (or can be made) one of the user's own. Its name can be
// taken by anyone before us (a folder of another user, a link into someone else's folder); then
// this process makes a fresh folder of its own with a name nobody could have guessed.
QString privateOrFresh(const QString& usual)
{
    ::mkdir(native(usual).constData(), 0700);
    if (isPrivateDir(usual))
        return QDir::cleanPath(usual);
    static std::mutex guard;
    static QString taken; // the usual name this process found taken ...
    static QString own; // ... and the folder it made instead
    const std::lock_guard<std::mutex> lock(guard);
    if (taken != usual || own.isEmpty() || !isPrivateDir(own)) {
        QByteArray pattern = native(
            QDir::tempPath() + QLatin1String("/quorvexer-") + QString::number(::getuid()) + QLatin1String("-XXXXXX"));
        if (!::mkdtemp(pattern.data()))
            throw AppError(
                Rt::ErrPathFileAccess, QLatin1String("Cannot create a temporary folder under ") + QDir::tempPath());
        taken = usual;
        own = QFile::decodeName(pattern);
    }
    return QDir::cleanPath(own);
}

} // namespace

bool makePrivateFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (clean == QLatin1String("/"))
        return isPrivateDir(clean);
    // Each missing folder on the way is made 0700; existing ones above are left as they are. The
    // folder (or its parent) is there most times, so the way up is walked only as far as needed.
    QStringList missing; // the deepest first
    QString at = clean;
    while (::mkdir(native(at).constData(), 0700) != 0 && errno != EEXIST) {
        const qsizetype slash = at.lastIndexOf(u'/');
        if (errno != ENOENT || slash <= 0)
            return false;
        missing.append(at);
        at.truncate(slash);
    }
    for (auto it = missing.crbegin(); it != missing.crend(); ++it)
        if (::mkdir(native(*it).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    return isPrivateDir(clean);
}

QString configDir()
{
    const QString r = root();
    const QString path = r.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/quorvex")
        : r + QLatin1String("/config");
    makePrivateFolder(path);
    return QDir::cleanPath(path);
}

QString userDataDir()
{
    const QString r = root();
    const QString path = r.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String("/quorvex")
        : r + QLatin1String("/data");
    makePrivateFolder(path);
    return QDir::cleanPath(path);
}

QString userTempDir()
{
    const QString r = root();
    return privateOrFresh(r.isEmpty() ? QDir::tempPath() + QLatin1String("/quorvexer-") + QString::number(::getuid())
                                      : r + QLatin1String("/tmp"));
}

std::shared_ptr<CopyTempFolder> processTempFolder()
{
    static std::mutex guard;
    static std::shared_ptr<CopyTempFolder> current;
    const QString base = userTempDir();
    const std::lock_guard<std::mutex> lock(guard);
    if (!current || current->base() != base || !current->intact())
        current = std::make_shared<CopyTempFolder>(base);
    return current;
}

QString tempDir()
{
    return processTempFolder()->path();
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

namespace {

// The part of the path below the folder ("" for the folder itself), or nothing when the path
// is not inside it. Both are compared as written (cleaned, absolute) and with the links of
// their existing part resolved, so a link into the installation counts as inside it.
std::optional<QString> relativeInside(const QString& folder, const QString& path)
{
    const auto below = [](const QString& top, const QString& at) -> std::optional<QString> {
        if (top.isEmpty() || at.isEmpty())
            return std::nullopt;
        if (at == top)
            return QString();
        const QString prefix = top.endsWith(u'/') ? top : top + u'/';
        if (at.startsWith(prefix))
            return at.mid(prefix.size());
        return std::nullopt;
    };
    const QString cleanTop = QDir::cleanPath(QDir(folder).absolutePath());
    const QString cleanPath = QDir::cleanPath(QDir(path).absolutePath());
    if (const std::optional<QString> plain = below(cleanTop, cleanPath))
        return plain;
    // The longest existing part of the path, resolved, with the rest put back on.
    const QString top = QFileInfo(cleanTop).canonicalFilePath();
    QString existing = cleanPath;
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash < 0)
            return std::nullopt;
        rest = existing.mid(slash) + rest;
        existing.truncate(slash);
    }
    const QString resolved = QFileInfo(existing.isEmpty() ? QStringLiteral("/") : existing).canonicalFilePath();
    if (resolved.isEmpty())
        return std::nullopt;
    return below(top, QDir::cleanPath(resolved + rest));
}

} // namespace

bool insideInstallation(const QString& path)
{
    return relativeInside(installDataDir(), path).has_value();
}

QString userPathFor(const QString& path)
{
    const std::optional<QString> relative = relativeInside(installDataDir(), path);
    if (!relative)
        return path;
    return relative->isEmpty() ? userDataDir() : userDataDir() + u'/' + *relative;
}

void limitToFolderAccess(QFileDevice& file, const QString& path)
{
    const int fd = file.handle();
    if (fd < 0)
        return;
    QString folder = QDir::cleanPath(QDir(path).absolutePath());
    folder = folder.left(std::max<qsizetype>(folder.lastIndexOf(u'/'), 1));
    struct stat dir { };
    struct stat own { };
    if (::stat(native(folder).constData(), &dir) != 0 || ::fstat(fd, &own) != 0)
        return;
    // Group and others reach a file only through its folder's search (x) right.
    mode_t allowed = S_IRWXU | S_ISUID | S_ISGID | S_ISVTX;
    if (dir.st_mode & S_IXGRP)
        allowed |= S_IRWXG;
    if (dir.st_mode & S_IXOTH)
        allowed |= S_IRWXO;
    const mode_t mode = own.st_mode & 07777;
    if ((mode & ~allowed) != 0)
        ::fchmod(fd, mode & allowed);
}

} // namespace HostPaths
