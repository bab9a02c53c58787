/*
 * Serves the device's file calls from a local folder. CeRapiInitEx has to run first, because
 * CeRapiGetError reports a failure until then, and opening, reading and the path calls all ask it.
 * Device paths go through localPath, and an opened file lives in mOpen under its handle number.
 * Writes collect in a QSaveFile, a failed one marks the entry, and CeCloseHandle then decides
 * between replacing the target and dropping the temporary file.
 */
#include "handheld/DeviceFolder.h"

#include "host/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

// CeCloseHandle casts `file` to QSaveFile when `writing` is set, so the two must be set together;
// `failed` stays set once a write went wrong.
struct DeviceFolder::OpenFile {
    std::unique_ptr<QFileDevice> file;
    bool writing = false;
    bool failed = false;
};

DeviceFolder::DeviceFolder(QString folder)
    : mFolder(std::move(folder))
{
}

DeviceFolder::~DeviceFolder() = default;

int32_t DeviceFolder::CeRapiInitEx(RapiInit& record)
{
    record.hrRapiInit = 0;
    record.linkUp = false;
    if (mFolder.trimmed().isEmpty())
        return 1;
    mConnected = true;
    // A named folder that is missing still returns 0 with linkUp false, so callers must look at
    // both.
    record.linkUp = QFileInfo(mFolder).isDir();
    return 0;
}

void DeviceFolder::CeRapiUninit()
{
    // Closing a QSaveFile that was never committed discards its temporary file.
    mOpen.clear();
    mConnected = false;
}

int32_t DeviceFolder::CeRapiGetError() const
{
    // The folder is looked up on each call, so a device unplugged during a copy shows at the next
    // operation.
    return mConnected && QFileInfo(mFolder).isDir() ? 0 : 1;
}

std::optional<QString> DeviceFolder::localPath(const QString& devicePath) const
{
    if (mFolder.trimmed().isEmpty() || devicePath.contains(QChar(0)))
        return std::nullopt;
    // For example "\My Documents\.\a\..\x.PML" leaves the parts "My Documents" and "x.PML".
    QStringList parts;
    for (const QString& piece : devicePath.split(QRegularExpression(QStringLiteral("[\\\\/]")))) {
        if (piece.isEmpty() || piece == QLatin1String("."))
            continue;
        if (piece == QLatin1String("..")) {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(piece);
    }
    const QString root = QDir::cleanPath(QDir(mFolder).absolutePath());
    const QString path = parts.isEmpty() ? root : root + u'/' + parts.join(u'/');
    // The part of the path that exists must not lead out of the folder through a link.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return std::nullopt;
    QString existing = path;
    // A file still to be created has no canonical path, so its nearest existing parent is checked
    // instead. A dangling link stops the walk too; its canonical path is empty and is refused
    // below.
    while (existing.size() > root.size()) {
        const QFileInfo info(existing);
        if (info.exists() || info.isSymLink())
            break;
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    // The added "/" keeps a sibling out: with the root /dev/a, /dev/ab passes a bare prefix test.
    if (canonical != canonicalRoot && !canonical.startsWith(canonicalRoot + u'/'))
        return std::nullopt;
    return path;
}

DeviceFolder::Handle DeviceFolder::CeCreateFile(const QString& devicePath, Access access)
{
    if (CeRapiGetError() != 0)
        return kInvalidHandle;
    const std::optional<QString> path = localPath(devicePath);
    if (!path)
        return kInvalidHandle;
    auto open = std::make_unique<OpenFile>();
    if (access == Access::Write) {
        if (QFileInfo(*path).isDir())
            return kInvalidHandle;
        auto file = std::make_unique<QSaveFile>(*path);
        // Unbuffered, so the count CeWriteFile gets tells what the file system took, not what a
        // buffer holds.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return kInvalidHandle;
        open->file = std::move(file);
        open->writing = true;
    } else {
        if (!QFileInfo(*path).isFile())
            return kInvalidHandle;
        auto file = std::make_unique<QFile>(*path);
        if (!file->open(QIODevice::ReadOnly))
            return kInvalidHandle;
        open->file = std::move(file);
    }
    const Handle handle = mNextHandle++;
    mOpen.emplace(handle, std::move(open));
    return handle;
}

int32_t DeviceFolder::CeWriteFile(Handle handle, const char* data, uint32_t length, uint32_t& written)
{
    written = 0;
    const auto it = mOpen.find(handle);
    if (it == mOpen.end() || !it->second->writing)
        return 0;
    OpenFile& open = *it->second;
    if (open.failed || CeRapiGetError() != 0) {
        open.failed = true;
        return 0;
    }
    const qint64 n = open.file->write(data, length);
    if (n != qint64(length)) {
        open.failed = true;
        if (n > 0)
            written = uint32_t(n);
        return 0;
    }
    written = length;
    return 1;
}

int32_t DeviceFolder::CeReadFile(Handle handle, char* data, uint32_t length, uint32_t& read)
{
    read = 0;
    const auto it = mOpen.find(handle);
    if (it == mOpen.end() || it->second->writing || CeRapiGetError() != 0)
        return 0;
    const qint64 n = it->second->file->read(data, length);
    if (n < 0)
        return 0;
    // At the end of the file this is 0 with a successful result, so a reading loop must stop on 0
    // itself.
    read = uint32_t(n);
    return 1;
}

uint32_t DeviceFolder::CeGetFileSize(Handle handle) const
{
    const auto it = mOpen.find(handle);
    if (it == mOpen.end() || CeRapiGetError() != 0)
        return kInvalidSize;
    return uint32_t(it->second->file->size() & 0xFFFFFFFF);
}

int32_t DeviceFolder::CeCloseHandle(Handle handle)
{
    const auto it = mOpen.find(handle);
    if (it == mOpen.end())
        return 0;
    // The entry leaves the map first, so the handle is dead whatever the close brings.
    std::unique_ptr<OpenFile> open = std::move(it->second);
    mOpen.erase(it);
    if (!open->writing) {
        open->file->close();
        return 1;
    }
    auto* file = static_cast<QSaveFile*>(open->file.get());
    if (open->failed || CeRapiGetError() != 0) {
        // After cancelWriting, commit() drops the temporary file and leaves the target as it was.
        file->cancelWriting();
        file->commit();
        return 0;
    }
    return commitWhole(*file) ? 1 : 0;
}

bool DeviceFolder::CeFindFirstFile(const QString& devicePath) const
{
    if (CeRapiGetError() != 0)
        return false;
    const std::optional<QString> path = localPath(devicePath);
    return path && QFileInfo::exists(*path);
}

int32_t DeviceFolder::CeCreateDirectory(const QString& devicePath)
{
    if (CeRapiGetError() != 0)
        return 0;
    const std::optional<QString> path = localPath(devicePath);
    if (!path || QFileInfo::exists(*path))
        return 0;
    const QFileInfo info(*path);
    // mkdir makes one level only, so the parent folder must exist.
    return QDir(info.path()).mkdir(info.fileName()) ? 1 : 0;
}
