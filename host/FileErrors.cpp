/*
 * Turns failed file operations into AppError values. openError first looks for a cause in the path
 * itself and leaves the rest to ioError, which goes by errno; writeAll throws what ioError makes
 * of a failed write.
 */
#include "host/FileErrors.h"

#include "host/Runtime.h"

#include <QFileInfo>
#include <QIODevice>
#include <cerrno>

namespace FileErrors {

AppError openError(const QString& path, bool forWriting, int systemError)
{
    if (path.isEmpty())
        return AppError(Rt::ErrBadFileName);
    const QFileInfo info(path);
    if (info.isDir())
        return AppError(Rt::ErrPathFileAccess);
    // The folder is tested before the file, so a file in a missing folder reports the path and not
    // the file.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return AppError(Rt::ErrPathNotFound);
    if (!forWriting && !info.exists())
        return AppError(Rt::ErrFileNotFound);
    return ioError(systemError, forWriting ? Rt::ErrPathFileAccess : Rt::ErrPermissionDenied);
}

AppError ioError(int systemError, int fallback)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return AppError(Rt::ErrDiskFull);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return AppError(Rt::ErrPermissionDenied);
    case EIO:
        return AppError(Rt::ErrDeviceIO);
    case ENOENT:
    case ENOTDIR:
        return AppError(Rt::ErrPathNotFound);
    case EISDIR:
        return AppError(Rt::ErrPathFileAccess);
    default:
        return AppError(fallback);
    }
}

void writeAll(QIODevice& file, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // Cleared so that a failure that sets no errno gives the fallback instead of an older
        // code.
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            throw ioError(errno, Rt::ErrPathFileAccess);
        done += n;
    }
}

} // namespace FileErrors
