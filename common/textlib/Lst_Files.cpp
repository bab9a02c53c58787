/*
 * Moves string lists between memory and 8-bit text files. Reading passes from listFileExists
 * through readListFile and splitListLines into a new list that then replaces the caller's; writing
 * formats and encodes the whole text, then replaces the file or appends to it. File calls made
 * here clear errno first and hand it to fileError on failure, so a stale value is not taken for
 * the cause. Failures travel as AppError and leave Lst_Read and Lst_Write as a status number.
 */
#include "textlib/Lst_Files.h"

#include "host/FileErrors.h"
#include "host/SaveFile.h"

#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "textlib/Lst_Internal.h"
#include "textlib/String_Endecode.h"
#include "textlib/String_Escape.h"
#include "textlib/TextlibInternal.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

using textlib::kCrLf;

namespace {

// The runtime error number for a failed file call, from errno right after it.
AppError fileError(const QString& path, bool forWriting, int systemError)
{
    return FileErrors::openError(path, forWriting, systemError);
}

QString formatted(const StrList& list, bool skip, const QString& skipValue, int format)
{
    QString text;
    for (const QString& item : list) {
        if (skip && item == skipValue)
            continue;
        switch (format) {
        case ListFormatLines:
            text += item + kCrLf;
            break;
        case ListFormatTabs:
            text += item + u'\t';
            break;
        case ListFormatCsv:
            text += String_CSVFormat(item) + u',';
            break;
        case ListFormatRtf:
            text += String_ToRTF(item) + QLatin1String("\\par") + kCrLf;
            break;
        case ListFormatCrLines:
            text += item + u'\r';
            break;
        default:
            break;
        }
    }
    // The line format has already ended its last item with CR LF. Items "a" and "b" in
    // ListFormatCrLines give a CR b CR CR LF, which splitListLines reads back as "a", "b" and one
    // empty line.
    if (format != ListFormatLines)
        text += kCrLf;
    return text;
}

} // namespace

namespace textlib {

QStringList splitListLines(const QByteArray& bytes)
{
    const QString text = Win1252::decode(bytes);
    // Without this case the loop below would give no lines at all for an empty file.
    if (text.isEmpty())
        return { QString() };
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    // The open line begins at start. For a CR LF b LF c CR the loop yields "a" and then "b LF c";
    // start ends equal to n, so no further line is added.
    while (i < n) {
        if (text.at(i) != u'\r') {
            ++i;
            continue;
        }
        lines.append(text.mid(start, i - start));
        ++i;
        if (i < n && text.at(i) == u'\n')
            ++i;
        start = i;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool listFileExists(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

QByteArray readListFile(const QString& path)
{
    if (!listFileExists(path))
        throw AppError(QFileInfo(path).isDir() ? Rt::ErrPathFileAccess : Rt::ErrFileNotFound);
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(path, false, errno);
    errno = 0;
    QByteArray bytes = file.readAll();
    // On a failure readAll returns what it got so far, so without this test a partly read file
    // would pass as the whole one.
    if (file.error() != QFileDevice::NoError)
        throw fileError(path, false, errno);
    return bytes;
}

} // namespace textlib

int Lst_Read(const QString& path, StrList& list)
{
    // Tested ahead of the try because every failure after this point replaces the list. A file
    // that vanishes after this test makes readListFile throw, and the list ends as one empty item.
    if (!textlib::listFileExists(path)) {
        Debug_ConditionFailure(QLatin1String("Lst_Read") + kCrLf + QLatin1String("Missing file: ") + path);
        return Rt::ErrFileNotFound;
    }
    int status = 0;
    try {
        list = StrList(textlib::splitListLines(textlib::readListFile(path)));
        return 0;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("Lst_Read"));
        status = e.number();
    } catch (const std::bad_alloc&) {
        Debug_Log(Rt::ErrOutOfMemory, QString(), QStringLiteral("Lst_Read"));
        status = Rt::ErrOutOfMemory;
    }
    list = StrList { QString() };
    return status;
}

int Lst_Write(const QString& path, bool overwrite, const StrList& list, bool skip, const QString& skipValue, int format)
{
    try {
        // Done before either branch opens the file, so running out of memory here leaves its
        // content as it was, in append mode too.
        const QByteArray bytes = Win1252::encode(formatted(list, skip, skipValue, format));
        if (overwrite) {
            QSaveFile file(path);
            errno = 0;
            if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                throw fileError(path, true, errno);
            HostPaths::limitToFolderAccess(file, path); // private in the user's private folders
            FileErrors::writeAll(file, bytes); // a throw discards the temporary file
            errno = 0;
            if (!commitWhole(file))
                throw fileError(path, true, errno);
        } else {
            // Appending works on the file itself, with no temporary copy: text written before a
            // failure can remain at its end.
            QFile file(path);
            errno = 0;
            if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
                throw fileError(path, true, errno);
            HostPaths::limitToFolderAccess(file, path);
            FileErrors::writeAll(file, bytes);
            errno = 0;
            if (!file.flush())
                throw fileError(path, true, errno);
        }
        return 0;
    } catch (const AppError& e) {
        return e.number();
    } catch (const std::bad_alloc&) {
        return Rt::ErrOutOfMemory;
    }
}

void Lst_Endecode(StrList& list)
{
    // No guard surrounds this loop: an exception reaches the caller with the items before position
    // i already replaced.
    for (int32_t i = 1; i <= list.count(); ++i)
        if (!list.at(i).isEmpty())
            list[i] = String_Endecode(list.at(i));
}
