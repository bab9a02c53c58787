#include "files/File_ReadWrite.h"

#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

namespace {

const QLatin1String kLineEnd("\r\n");

// Replaces the file's content: the bytes go to a temporary file in the same folder, which is
// renamed over the target only when all of it has been written, so a failure part-way leaves
// the previous content. A target that is not a regular file (a device, a pipe) cannot be
// renamed over and is written directly.
// The same without the sync QSaveFile makes at commit, for File_UnsyncedFolder: a temporary file
// in the target's folder, renamed over the target once all of it is written.
void replaceFileUnsynced(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    QTemporaryFile file(info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".XXXXXX"));
    errno = 0;
    if (!file.open())
        throw FileErrors::openError(path, true, errno);
    HostPaths::limitToFolderAccess(file, path);
    FileErrors::writeAll(file, bytes); // a throw removes the temporary file
    errno = 0;
    if (!file.flush())
        throw FileErrors::ioError(errno, Rt::ErrPathFileAccess);
    errno = 0;
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw FileErrors::ioError(errno, Rt::ErrPathFileAccess);
    file.setAutoRemove(false); // it has the target's name now
}

thread_local File_UnsyncedFolder* tUnsynced = nullptr;

void replaceFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile direct(path);
        errno = 0;
        if (!direct.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw FileErrors::openError(path, true, errno);
        FileErrors::writeAll(direct, bytes);
        return;
    }
    if (File_UnsyncedFolder::covers(path)) {
        replaceFileUnsynced(path, bytes);
        return;
    }
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileErrors::openError(path, true, errno);
    HostPaths::limitToFolderAccess(file, path); // private in the user's private folders
    FileErrors::writeAll(file, bytes); // a throw discards the temporary file
    errno = 0;
    if (!commitWhole(file))
        throw FileErrors::ioError(errno, Rt::ErrPathFileAccess);
}

void appendToFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw FileErrors::openError(path, true, errno);
    HostPaths::limitToFolderAccess(file, path);
    FileErrors::writeAll(file, bytes);
}

QByteArray readWholeFile(const QString& path)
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

// Where a missing file is on this system decides the hint the user gets: network file systems
// may be down, removable media may be the wrong disk, and a local file was likely moved.
enum class MountKind { Local, Removable, Network };

MountKind mountKindOf(const QString& path)
{
    QString dir = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo::exists(dir)) {
        const QString parent = QFileInfo(dir).absolutePath();
        if (parent == dir)
            return MountKind::Local;
        dir = parent;
    }
    const QStorageInfo storage(dir);
    if (!storage.isValid())
        return MountKind::Local;
    static const QStringList networkTypes = {
        QStringLiteral("nfs"),
        QStringLiteral("nfs4"),
        QStringLiteral("cifs"),
        QStringLiteral("smb3"),
        QStringLiteral("smbfs"),
        QStringLiteral("ncpfs"),
        QStringLiteral("afs"),
        QStringLiteral("ceph"),
        QStringLiteral("glusterfs"),
        QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.davfs"),
        QStringLiteral("davfs"),
        QStringLiteral("fuse.glusterfs"),
        QStringLiteral("9p"),
    };
    const QString type = QString::fromLatin1(storage.fileSystemType()).toLower();
    if (networkTypes.contains(type))
        return MountKind::Network;
    const QString root = storage.rootPath();
    if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
        return MountKind::Removable;
    return MountKind::Local;
}

QString missingFileHint(const QString& path)
{
    const QString floppy = QStringLiteral("  If the file is on a floppy disk, you may have the wrong disk inserted.");
    const QString moved
        = QStringLiteral("  You may have deleted the file or moved it to a different directory since last using it.");
    const QString network = QStringLiteral(
        "  If the file is on a networked drive, the network may be down or the drive may not be connected.");
    // A path with a drive letter ("C:") comes from a document written by an earlier version of
    // the suite: the drive letter decides, compared in upper case only.
    const QString drive = path.left(2);
    if (drive == QLatin1String("A:") || drive == QLatin1String("B:"))
        return floppy;
    if (drive == QLatin1String("C:") || drive == QLatin1String("D:"))
        return moved;
    if (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter())
        return network;
    switch (mountKindOf(path)) {
    case MountKind::Network:
        return network;
    case MountKind::Removable:
        return floppy;
    case MountKind::Local:
        break;
    }
    return moved;
}

bool copyInPlace(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    HostPaths::limitToFolderAccess(out, target);
    const qint64 expected = in.size();
    qint64 copied = 0;
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(64 * 1024);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false; // the destructor discards the temporary file
        copied += chunk.size();
    }
    if (in.error() != QFileDevice::NoError || copied != expected)
        return false;
    return commitWhole(out) && QFileInfo(target).size() == expected;
}

} // namespace

QByteArray File_ReadBytes(const QString& path)
{
    return readWholeFile(path);
}

void File_ReplaceBytes(const QString& path, const QByteArray& bytes)
{
    replaceFile(path, bytes);
}

void File_Write(const QString& path, bool overwrite, const QString& text)
{
    const QString name = QStringLiteral("File_Write");
    guarded(name, [&] {
        const QByteArray bytes = Win1252::encode(text + kLineEnd);
        if (overwrite)
            replaceFile(path, bytes);
        else
            appendToFile(path, bytes);
        Debug_Assert(QFileInfo::exists(path), name);
    });
}

bool File_Output(const QString& path, const QString& text, bool overwrite)
{
    return guarded(QStringLiteral("File_Output"), false, [&] {
        if (!overwrite && QFileInfo(path).exists())
            throw AppError(Rt::ErrFileExists);
        replaceFile(path, Win1252::encode(text));
        return true;
    });
}

QString File_Read(Prompter& prompts, const QString& path)
{
    return guarded(QStringLiteral("File_Read"), QString(), [&] {
        try {
            return Win1252::decode(readWholeFile(path));
        } catch (const AppError& e) {
            if (e.number() != Rt::ErrFileNotFound)
                throw;
            prompts.message({ QLatin1String("File Not Found") + kLineEnd + path, appEnv().productNameLong(),
                PromptIcon::Warning, PromptButtons::Ok });
            return QString();
        }
    });
}

QString File_LineInput(QIODevice& file)
{
    return guarded(QStringLiteral("File_LineInput"), QString(), [&] {
        if (!file.isOpen() || !file.isReadable())
            throw AppError(Rt::ErrBadFileMode);
        QByteArray line;
        char c = 0;
        while (!file.atEnd()) {
            if (!file.getChar(&c))
                throw AppError(file.atEnd() ? Rt::ErrInputPastEnd : Rt::ErrDeviceIO);
            if (c == '\n')
                break;
            if (c != '\r')
                line.append(c);
        }
        return Win1252::decode(line);
    });
}

std::optional<CoreCollection> File_ToCollection(const QString& path)
{
    return guarded(
        QStringLiteral("File_ToCollection"), std::optional<CoreCollection>(), [&]() -> std::optional<CoreCollection> {
            const QByteArray bytes = readWholeFile(path);
            CoreCollection lines;
            qsizetype start = 0;
            while (start < bytes.size()) {
                qsizetype end = bytes.indexOf('\n', start);
                const qsizetype next = end < 0 ? bytes.size() : end + 1;
                if (end < 0)
                    end = bytes.size();
                if (end > start && bytes.at(end - 1) == '\r' && end < bytes.size())
                    --end;
                if (end > start)
                    lines.Add(Win1252::decode(bytes.mid(start, end - start)));
                start = next;
            }
            return lines;
        });
}

void File_Delete(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

void File_Move(const QString& source, const QString& target)
{
    try {
        const QFileInfo from(source);
        if (source.isEmpty() || target.isEmpty() || (!from.exists() && !from.isSymLink()))
            return; // nothing to move: the target stays as it is
        // A rename replaces the target in one step, so there is no moment without either file.
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
            return;
        // Another file system, or the rename was refused: the copy takes the target's place only
        // when it is complete, and only then does the source go.
        if (from.isFile() && copyInPlace(source, target))
            File_Delete(source);
    } catch (...) {
    }
}

bool File_CheckExists(Prompter& prompts, const QString& path)
{
    return File_CheckExists(prompts, path, QStringLiteral("File Not Found"));
}

bool File_CheckExists(Prompter& prompts, const QString& path, const QString& title)
{
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return true;
    try {
        prompts.message({ QLatin1String("The file ") + path
                + QLatin1String(" does not exist or is not in the current directory.") + missingFileHint(path),
            title, PromptIcon::Warning, PromptButtons::Ok });
    } catch (...) {
    }
    return false;
}

void File_CloseIfOpen(QIODevice* file)
{
    try {
        if (file && file->isOpen())
            file->close();
    } catch (...) {
    }
}

void File_CloseIfOpen(QIODevice& file)
{
    File_CloseIfOpen(&file);
}

File_UnsyncedFolder::File_UnsyncedFolder(const QString& folder)
    : mOuter(tUnsynced)
{
    if (!folder.isEmpty()) {
        mFolder = QDir::cleanPath(QDir(folder).absolutePath());
        if (!mFolder.endsWith(u'/'))
            mFolder += u'/';
    }
    tUnsynced = this;
}

File_UnsyncedFolder::~File_UnsyncedFolder()
{
    tUnsynced = mOuter;
}

bool File_UnsyncedFolder::covers(const QString& path)
{
    if (!tUnsynced || tUnsynced->mFolder.isEmpty())
        return false;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(tUnsynced->mFolder);
}
