/*
 * Turns the text of a table file into keys and values in two stages: the file is read whole into
 * memory, then its bytes are decoded and split into entries by the function that also takes bytes
 * directly. Each stage has its own guarded call under the same procedure name. A failure to read
 * gives an empty table, while a failure in the entries keeps those added before it.
 */
#include "model/ReadTableFromFile.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/Win1252.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kProcedure = QStringLiteral("ReadTableFromFile");

// Adds the entries of the text to the table; throws at the first key already present, with the
// entries before it kept.
void addEntries(const QString& text, TextDictionary& table)
{
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        QString line = text.mid(lineStart, lineEnd - lineStart);
        line.remove(QLatin1Char('\r'));
        lineStart = lineEnd + 1;
        // Only the first "=" separates: "a=b=c" gives the key "a" and the value "b=c".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0)
            table.Add(line.left(equals), line.mid(equals + 1));
        else if (!line.isEmpty())
            table.Add(line, QString());
    }
}

} // namespace

TextDictionary ReadTableFromBytes(const QByteArray& bytes)
{
    TextDictionary table;
    guarded(kProcedure, [&] { addEntries(Win1252::decode(bytes), table); });
    return table;
}

TextDictionary ReadTableFromFile(const QString& path)
{
    QByteArray bytes;
    const bool read = guarded(kProcedure, false, [&] {
        QFile file(path);
        if (!QFileInfo(path).isFile())
            throw AppError(Rt::ErrFileNotFound, QStringLiteral("File not found: ") + path);
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(Rt::ErrPermissionDenied, file.errorString() + QStringLiteral(": ") + path);
        bytes = file.readAll();
        // readAll returns what it got without signalling a failure, so the error state must be
        // asked; throwing here discards a partial read.
        if (file.error() != QFileDevice::NoError)
            throw AppError(Rt::ErrDeviceIO, file.errorString() + QStringLiteral(": ") + path);
        return true;
    });
    return read ? ReadTableFromBytes(bytes) : TextDictionary();
}
