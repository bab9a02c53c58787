#include "host/CopyTempFolder.h"

#include "host/AppError.h"
#include "host/Runtime.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const QString CopyTempFolder::kMarker = QStringLiteral(".quorvex-temp");
const QString CopyTempFolder::kLockName = QStringLiteral(".lock");
const QString CopyTempFolder::kPrefix = QStringLiteral("run-");

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// A folder opened without following a link, as a directory stream; nullptr when it cannot be.
DIR* openFolderAt(int parentFd, const QByteArray& name)
{
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
        ::close(fd);
    return dir;
}

QList<QByteArray> entriesOf(DIR* dir)
{
    QList<QByteArray> names;
    ::rewinddir(dir);
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            names.append(n);
    }
    return names;
}

// Deletes `name` in the open folder `folderFd`; a folder with everything in it. Every step works
// on a folder opened without following links, relative to its descriptor, so a link is deleted
// and never followed, and nothing outside the folder is reached even when an entry is swapped
// for a link while the deletion runs. Names that cannot be deleted are added to `failed`.
bool removeAt(int folderFd, const QByteArray& name, const QString& shownPath, QStringList& failed)
{
    struct stat st;
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) {
        if (::unlinkat(folderFd, name.constData(), 0) == 0 || errno == ENOENT)
            return true;
        failed.append(shownPath);
        return false;
    }
    DIR* dir = openFolderAt(folderFd, name);
    if (!dir) {
        failed.append(shownPath);
        return false;
    }
    bool ok = true;
    for (const QByteArray& n : entriesOf(dir))
        ok = removeAt(::dirfd(dir), n, shownPath + u'/' + QFile::decodeName(n), failed) && ok;
    ::closedir(dir);
    if (!ok)
        return false;
    if (::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT)
        return true;
    failed.append(shownPath);
    return false;
}

// Empties the folder of a copy (own or gone) whose lock the caller holds: files and links go,
// sub-folders only when last changed before `limit`. True when nothing but the lock is left.
bool emptyCopyFolder(DIR* dir, const QString& shownPath, qint64 limit, QStringList& failed)
{
    const QByteArray lock = native(CopyTempFolder::kLockName);
    bool empty = true;
    for (const QByteArray& n : entriesOf(dir)) {
        if (n == lock)
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode) && st.st_mtime >= limit) {
            empty = false;
            continue;
        }
        empty = removeAt(::dirfd(dir), n, shownPath + u'/' + QFile::decodeName(n), failed) && empty;
    }
    return empty;
}

// Whether `name` in the open folder is a plain file (not a link, not a folder).
bool isPlainFileAt(int folderFd, const QByteArray& name)
{
    struct stat st;
    return ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

} // namespace

CopyTempFolder::CopyTempFolder(const QString& base)
    : mBase(base)
{
    while (mBase.size() > 1 && mBase.endsWith(u'/'))
        mBase.chop(1);
    const auto fail = [&](const char* what) {
        throw AppError(Rt::ErrPathFileAccess,
            QLatin1String("No temporary folder of this copy can be made in ") + mBase + QLatin1String(" (")
                + QLatin1String(what) + QLatin1String(")."));
    };

    // The mark is a plain file of the folder: anything else in its place (a link would lead the
    // write out of the folder) goes first, and the new one is never made through a link.
    const int baseFd = ::open(native(mBase).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (baseFd < 0)
        fail("the folder cannot be opened");
    const QByteArray marker = native(kMarker);
    if (!isPlainFileAt(baseFd, marker)) {
        QStringList ignored; // a mark that cannot be replaced leaves the folder unmarked
        removeAt(baseFd, marker, mBase + u'/' + kMarker, ignored);
        const int fd = ::openat(baseFd, marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            static const char text[] = "The program empties this folder when it ends.\n";
            [[maybe_unused]] const ssize_t n = ::write(fd, text, sizeof text - 1);
            ::close(fd);
        }
    }
    ::close(baseFd);

    QByteArray pattern = native(mBase + u'/' + kPrefix + QString::number(::getpid()) + QLatin1String("-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        fail("mkdtemp failed");
    const QString folder = QFile::decodeName(pattern);
    mName = folder.mid(mBase.size() + 1);

    // Locked under a name no other copy looks at, then renamed: ".lock" is never seen unlocked.
    QByteArray lockPattern = native(folder + QLatin1String("/.lock-XXXXXX"));
    mLockFd = ::mkostemp(lockPattern.data(), O_CLOEXEC);
    if (mLockFd < 0)
        fail("no lock file");
    if (::flock(mLockFd, LOCK_EX | LOCK_NB) != 0
        || ::rename(lockPattern.constData(), native(folder + u'/' + kLockName).constData()) != 0) {
        ::close(mLockFd);
        mLockFd = -1;
        fail("the lock cannot be taken");
    }
}

CopyTempFolder::~CopyTempFolder()
{
    if (mLockFd >= 0)
        ::close(mLockFd);
}

bool CopyTempFolder::intact() const
{
    if (mLockFd < 0)
        return false;
    struct stat folder;
    struct stat lock;
    struct stat held;
    return ::lstat(native(path()).constData(), &folder) == 0 && S_ISDIR(folder.st_mode)
        && ::lstat(native(path() + u'/' + kLockName).constData(), &lock) == 0 && ::fstat(mLockFd, &held) == 0
        && lock.st_ino == held.st_ino && lock.st_dev == held.st_dev;
}

QStringList CopyTempFolder::cleanUp(const QString& base, CopyTempFolder* own, const QDateTime& limitTime)
{
    QStringList failed;
    QString folder = base;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    // The folder itself is opened without following a link: a link put in its place leads to
    // somebody else's files, even when a marked folder lies behind it.
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return failed;
    }
    const QByteArray marker = native(kMarker);
    if (!isPlainFileAt(::dirfd(dir), marker)) {
        ::closedir(dir);
        return failed;
    }
    const qint64 limit = limitTime.toSecsSinceEpoch();
    const QByteArray ownName = own && own->mBase == folder ? native(own->mName) : QByteArray();
    const QByteArray prefix = native(kPrefix);
    const QByteArray lockName = native(kLockName);
    for (const QByteArray& name : entriesOf(dir)) {
        if (name == marker)
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString shown = folder + u'/' + QFile::decodeName(name);
        if (S_ISDIR(st.st_mode) && name.startsWith(prefix)) {
            DIR* copy = openFolderAt(::dirfd(dir), name);
            if (!copy)
                continue;
            int lockFd = -1;
            bool mine = false;
            if (!ownName.isEmpty() && name == ownName && own->intact()) {
                mine = true;
            } else {
                lockFd = ::openat(::dirfd(copy), lockName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                if (lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
                    // A copy that still runs.
                    ::close(lockFd);
                    ::closedir(copy);
                    continue;
                }
            }
            if (mine || lockFd >= 0) {
                if (emptyCopyFolder(copy, shown, limit, failed)) {
                    ::unlinkat(::dirfd(copy), lockName.constData(), 0);
                    ::closedir(copy);
                    copy = nullptr;
                    if (::unlinkat(::dirfd(dir), name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                        failed.append(shown);
                    if (mine) {
                        ::close(own->mLockFd);
                        own->mLockFd = -1;
                    }
                }
                if (lockFd >= 0)
                    ::close(lockFd);
                if (copy)
                    ::closedir(copy);
                continue;
            }
            ::closedir(copy);
            // A copy's folder without a lock (one being made, or damaged): judged by its age.
        }
        if (st.st_mtime < limit)
            removeAt(::dirfd(dir), name, shown, failed);
    }
    ::closedir(dir);
    return failed;
}
