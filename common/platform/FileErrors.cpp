/*
 * Translates a failed file operation into the program's error codes: openError judges the path
 * first and leaves what that does not explain to ioError, which goes by the errno value.
 */
#include "FileErrors.h"

#include "Runtime.h"

#include <QFileInfo>
#include <cerrno>

namespace FileErrors {

AppError openError(const QString& path, bool forWriting, int systemError)
{
    if (path.isEmpty())
        return AppError(Rt::ErrBadFileName);
    const QFileInfo info(path);
    if (info.isDir())
        return AppError(Rt::ErrPathFileAccess);
    // Tested before the file, so a file missing together with its folder gives ErrPathNotFound,
    // not ErrFileNotFound.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return AppError(Rt::ErrPathNotFound);
    if (!forWriting && !info.exists())
        return AppError(Rt::ErrFileNotFound);
    // The fallback counts only for an errno value that ioError does not list.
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

} // namespace FileErrors
