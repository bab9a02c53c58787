#include "files/FileKind.h"

#include "files/File_ReadWrite.h"
#include "host/AppEnvironment.h"
#include "host/CoreStringUtil.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/Runtime.h"
#include "host/Win1252.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>

namespace {

// One line from the current position, ending at CR LF, CR or LF (the end is consumed, not
// returned). Reading at the end of the file is the runtime's "Input past end of file".
QString readLine(QFile& file)
{
    if (file.atEnd())
        throw AppError(Rt::ErrInputPastEnd);
    QByteArray line;
    char c = 0;
    while (file.getChar(&c)) {
        if (c == '\n')
            break;
        if (c == '\r') {
            char next = 0;
            if (file.peek(&next, 1) == 1 && next == '\n')
                file.getChar(&next);
            break;
        }
        line.append(c);
    }
    if (file.error() != QFileDevice::NoError)
        throw AppError(Rt::ErrDeviceIO);
    return Win1252::decode(line);
}

bool looksSeparated(const QString& path, const QString& separator)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw FileErrors::openError(path, false, errno);
    const QString first = readLine(file);
    const QString second = readLine(file);
    const int inFirst = CoreStringUtil::CountOf(first, separator);
    const int inSecond = CoreStringUtil::CountOf(second, separator);
    return inFirst > 3 && inSecond > 3 && inFirst >= inSecond;
}

// The program's address pattern, "[\w\-\.]+[\%\+]?[\w\-\.]*\@[0-9a-zA-Z\-]+\.[0-9a-zA-Z\-\.]+[0-9a-zA-Z]",
// written so that it matches exactly the same texts without its nested repetition: the local
// part "[\w\-\.]+[\%\+]?[\w\-\.]*" is the same language as "[\w\-\.]+(?:[\%\+][\w\-\.]*)?" and,
// as "@" is outside both classes, always runs up to the "@", so it can be matched possessively.
// Written as the pattern reads, it would retry every split of a long word, which takes time
// growing with the square of the word's length (minutes for a long unbroken token in a large
// file).
// \w is ASCII only (letters, digits and "_"), so addresses are found in the same places in
// files written on any system.
const QRegularExpression& addressPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"([\w\-\.]++(?:[\%\+][\w\-\.]*+)?\@[0-9a-zA-Z\-]+\.[0-9a-zA-Z\-\.]+[0-9a-zA-Z])"));
    return re;
}

} // namespace

bool File_IsTsv(const QString& path)
{
    return guarded(
        QStringLiteral("File___x.File_IsTsv"), false, [&] { return looksSeparated(path, QStringLiteral("\t")); });
}

bool File_IsCsv(const QString& path)
{
    return guarded(
        QStringLiteral("File___x.File_IsCsv"), false, [&] { return looksSeparated(path, QStringLiteral(",")); });
}

std::optional<CoreCollection> File_HarvestEmailAddresses(Prompter& prompts, const QString& path, bool unique)
{
    return guarded(QStringLiteral("File_HarvestEmailAddresses"), std::optional<CoreCollection>(),
        [&]() -> std::optional<CoreCollection> {
            const QString text = File_Read(prompts, path);
            CoreCollection addresses;
            QSet<QString> seen; // the collection's own search is linear
            auto it = addressPattern().globalMatch(text);
            while (it.hasNext()) {
                const QString address = it.next().captured(0).toLower();
                if (unique) {
                    if (seen.contains(address))
                        continue;
                    seen.insert(address);
                }
                addresses.Add(address);
            }
            if (installedAppUi().setStatusMessage)
                installedAppUi().setStatusMessage(
                    CountedText(addresses.Count(), u"e-mail address found", u"e-mail addresses found"));
            return addresses;
        });
}
