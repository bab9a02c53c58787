#include "reports/SlideFiles.h"

#include "host/FileErrors.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>

QByteArray SlideFile_Read(const QString& path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw FileErrors::openError(path, false, errno);
    errno = 0;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileErrors::ioError(errno, Rt::ErrDeviceIO);
    return bytes;
}

void SlideFile_Write(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileErrors::openError(path, true, errno);
    HostPaths::limitToFolderAccess(out, path);
    FileErrors::writeAll(out, bytes);
    errno = 0;
    if (!out.commit())
        throw FileErrors::ioError(errno, Rt::ErrDeviceIO);
}
