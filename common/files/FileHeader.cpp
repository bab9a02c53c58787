/*
 * Reads and writes fixed-width headers and length-prefixed texts on an open device, converting
 * between QString and Windows-1252 bytes. Each public function does its work inside guarded, where
 * the helpers throw an AppError for a wrong open mode, and the readers fall back to an empty text.
 * Nothing here seeks, so calls must follow the order in which the parts stand in the file.
 */
#include "files/FileHeader.h"

#include "files/File_ReadWrite.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/Runtime.h"
#include "host/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>
#include <cerrno>

namespace {

void requireReadable(QIODevice& file)
{
    if (!file.isOpen() || !file.isReadable())
        throw AppError(Rt::ErrBadFileMode);
}

void writeAll(QIODevice& file, const QByteArray& bytes)
{
    if (!file.isOpen() || !file.isWritable())
        throw AppError(Rt::ErrBadFileMode);
    FileErrors::writeAll(file, bytes);
}

// Reads up to `count` bytes in pieces, so the room taken grows with what actually arrives and
// never with a count that a damaged file claims.
QByteArray readUpTo(QIODevice& file, qint64 count)
{
    constexpr qint64 kPiece = 64 * 1024;
    QByteArray bytes;
    // A count of 100000 is read as 65536 and then 34464 bytes. The result may be shorter than
    // asked for, which a caller that needs the full count has to check.
    while (bytes.size() < count) {
        const QByteArray piece = file.read(qMin(kPiece, count - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes.append(piece);
    }
    return bytes;
}

QString getHeader(QIODevice& file)
{
    requireReadable(file);
    return Win1252::decode(readUpTo(file, kFileHeaderWidth));
}

} // namespace

void FileHeader_Put(QIODevice& file, const QString& header)
{
    guarded(QStringLiteral("File___x.FileHeader_Put"), [&] { writeAll(file, Win1252::encode(header)); });
}

QString FileHeader_GetFromOpenFile(QIODevice& file)
{
    return guarded(QStringLiteral("FileHeader_GetFromOpenFile"), QString(), [&] { return getHeader(file); });
}

QString FileHeader_GetFromClosedFile(const QString& path)
{
    const QString name = QStringLiteral("FileHeader_GetFromClosedFile");
    const bool exists = QFileInfo(path).isFile();
    Debug_Assert(exists, name);
    if (!exists)
        return QString(); // opening would create it; the failed assertion has been recorded
    QFile file(path);
    const QString header = guarded(name, QString(), [&] {
        // Cleared so that the value handed to openError cannot be left over from an earlier call.
        errno = 0;
        if (!file.open(QIODevice::ReadOnly))
            throw FileErrors::openError(path, false, errno);
        return getHeader(file);
    });
    // Stands after the guarded part, so the file is closed when reading failed too.
    File_CloseIfOpen(file);
    return header;
}

void File_PutStr(QIODevice& file, const QString& text)
{
    guarded(QStringLiteral("File_PutStr"), [&] {
        if (text.size() > Rt::kInt32Max)
            throw AppError(Rt::ErrOverflow);
        QByteArray bytes(4, '\0');
        // "abc" is written as the bytes 03 00 00 00 61 62 63. The count is taken before encoding,
        // so it is right only while the encoding gives one byte per character.
        qToLittleEndian<qint32>(qint32(text.size()), bytes.data());
        bytes.append(Win1252::encode(text));
        writeAll(file, bytes);
    });
}

QString File_GetStr(QIODevice& file)
{
    return guarded(QStringLiteral("File_GetStr"), QString(), [&] {
        requireReadable(file);
        const QByteArray prefix = readUpTo(file, 4);
        if (prefix.size() < 4)
            throw AppError(Rt::ErrInputPastEnd);
        const qint32 count = qFromLittleEndian<qint32>(prefix.constData());
        if (count < 0)
            throw AppError(Rt::ErrInvalidCall);
        // A sequential device cannot tell what is left, so there a count that is too large shows
        // only in the size check after reading.
        if (!file.isSequential() && count > file.size() - file.pos())
            throw AppError(Rt::ErrInputPastEnd);
        const QByteArray bytes = readUpTo(file, count);
        if (bytes.size() < count)
            throw AppError(Rt::ErrInputPastEnd);
        return Win1252::decode(bytes);
    });
}
