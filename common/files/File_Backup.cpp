#include "files/File_Backup.h"

#include "files/FileDir.h"
#include "files/FileName.h"
#include "files/File_ReadWrite.h"
#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"
#include "textlib/String_Endecode.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>

namespace {

// The whole file. With `checkLength`, a read that ends before the size the file reported turns
// into AppError(62), input past end.
QByteArray readBytes(const QString& path, bool checkLength)
{
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        throw AppError(Rt::ErrFileNotFound);
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw FileErrors::openError(path, false, errno);
    const qint64 size = file.size();
    errno = 0;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileErrors::ioError(errno, Rt::ErrDeviceIO);
    if (checkLength && bytes.size() < size)
        throw AppError(Rt::ErrInputPastEnd);
    return bytes;
}

// Replaces the file's content through a temporary file renamed over it.
void replaceBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileErrors::openError(path, true, errno);
    HostPaths::limitToFolderAccess(file, path); // private in the user's private folders
    errno = 0;
    if (file.write(bytes) != bytes.size())
        throw FileErrors::ioError(errno, Rt::ErrPathFileAccess); // the temporary file is discarded
    errno = 0;
    if (!commitWhole(file))
        throw FileErrors::ioError(errno, Rt::ErrPathFileAccess);
}

bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

// The last component of a path written with either separator.
QString baseName(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

} // namespace

QString File_ReadBinary(const QString& path)
{
    const QString name = QLatin1String("File_ReadBinary(") + path + u')';
    bool repairTried = false;
    for (;;) {
        try {
            return Win1252::decode(readBytes(path, true));
        } catch (const AppError& e) {
            Debug_Log(e.number(), e.text(), name);
            if (e.number() != Rt::ErrInputPastEnd)
                return QString();
            if (repairTried) {
                Debug_Programmer(QLatin1String("File repair on ") + path + QLatin1String(" not successful"),
                    QStringLiteral("File_ReadBinary"));
                return QString();
            }
            File_FixTxt(path);
            repairTried = true;
        } catch (const std::bad_alloc&) {
            Debug_Log(Rt::ErrOutOfMemory, QString(), name);
            return QString();
        }
    }
}

void File_FixTxt(const QString& path)
{
    const QString name = QStringLiteral("File_FixTxt");
    guarded(name, [&] {
        const bool exists = fileExists(path);
        Debug_Assert(exists, name);
        if (!exists || !FileName_IsTxtExt(path))
            return; // a missing file is not created
        File_Backup(path, QStringLiteral("BK"));
        QByteArray bytes = readBytes(path, false);
        qint64 replaced = 0;
        for (char& b : bytes) {
            const auto code = static_cast<unsigned char>(b);
            if (code < 32 && code != 9 && code != 10 && code != 13) {
                b = ' ';
                ++replaced;
            }
        }
        if (replaced == 0)
            return;
        replaceBytes(path, bytes);
        Debug_Trace(QLatin1String("File_FixTxt repaired ") + QString::number(replaced)
            + QLatin1String(" characters in file ") + path);
    });
}

void File_KillAll(const QString& folder, const QString& extension)
{
    guarded(QStringLiteral("File___x.File_KillAll"), [&] {
        const std::optional<CoreCollection> files = Dir_GetFilePaths(folder, extension);
        if (!files)
            throw AppError(Rt::ErrPathNotFound);
        for (const QVariant& file : *files)
            File_Delete(file.toString());
    });
}

void File_Backup(const QString& path, const QString& code)
{
    const QString name = QStringLiteral("File_Backup");
    QString base;
    int free = 0;
    const bool ready = guarded(name, false, [&] {
        if (!fileExists(path))
            return false;
        if (code.size() != 2) {
            Debug_ConditionFailure(name);
            return false;
        }
        base = FileName_NewExt(path, code);
        const auto copy = [&](int d) { return base + QString::number(d); };
        for (int d = 1; d <= 9 && free == 0; ++d)
            if (!QFileInfo::exists(copy(d)))
                free = d;
        if (free == 0) {
            // All nine exist: a copy as long as the next newer one is most likely the same
            // content saved twice, so that one goes rather than the oldest.
            for (int d = 9; d >= 2 && free == 0; --d)
                if (QFileInfo(copy(d)).size() == QFileInfo(copy(d - 1)).size())
                    free = d;
            if (free == 0)
                free = 9;
            errno = 0;
            if (!QFile::remove(copy(free)))
                throw FileErrors::ioError(errno, Rt::ErrPathFileAccess);
        }
        for (int d = free - 1; d >= 1; --d) {
            if (!QFileInfo::exists(copy(d)))
                continue;
            errno = 0;
            if (!QFile::rename(copy(d), copy(d + 1)))
                throw FileErrors::ioError(errno, Rt::ErrPathFileAccess);
        }
        return true;
    });
    if (ready)
        QFile::copy(path, base + QLatin1Char('1')); // a failed copy is not reported
}

void File_Endecode(const QString& sourcePath, const QString& targetPath)
{
    const QString name = QStringLiteral("File_Endecode");
    Debug_AssertNotEmpty(sourcePath, name);
    Debug_AssertNotEmpty(targetPath, name);
    App_SetStatusText(QLatin1String("Endecoding the file ") + baseName(sourcePath) + QLatin1String("..."));
    // The transform leaves every code below 32 as it is, so applying it to the whole text
    // changes each line exactly as line by line would, and the line ends stay byte for byte.
    QString text = Win1252::decode(readBytes(sourcePath, false));
    if (!text.isEmpty())
        text = String_Endecode(text);
    replaceBytes(targetPath, Win1252::encode(text));
}
