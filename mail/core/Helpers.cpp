/*
 * Holds the conversions and small services the mail classes share. Text passes through
 * Windows-1252 bytes on its way into and out of Base64 and uuencoding, and both coders pack three
 * bytes into four characters of six bits each. File_Read logs its failures and returns an empty
 * text, while UuEncodeFile lets its AppError reach the caller.
 */
#include "mail/core/Helpers.h"

#include "host/CoreCollection.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "mail/core/EventLog.h"
#include "registry/RegAccess.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

const QString kMapiProfilesKey
    = QStringLiteral("Software\\Microsoft\\WINDOWS NT\\CURRENTVERSION\\Windows Messaging Subsystem\\Profiles");

namespace {

// The order must match base64Value. The encoder masks its indexes with 63, so it never reaches the
// "=" at index 64.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr int kGroupsPerLine = 19; // 76 characters
// A multiple of 3, so that only the last block can need filling up, and below 64, so that uuChar
// can write the length as one character.
constexpr int kUuBlock = 45;

// The value of a Base64 character: 0..63, 64 for "=", -1 outside the alphabet.
int base64Value(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return u - 'A';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 26;
    if (u >= '0' && u <= '9')
        return u - '0' + 52;
    if (u == '+')
        return 62;
    if (u == '/')
        return 63;
    if (u == '=')
        return 64;
    return -1;
}

char uuChar(int sixBits)
{
    // Zero would come out as a blank and is written as a grave accent instead; 1 gives "!", 45
    // gives "M" and 63 gives "_".
    const char c = char(32 + sixBits);
    return c == ' ' ? '`' : c;
}

// Opens the file for reading, or throws the runtime's error for why it cannot be.
void openForReading(QFile& file)
{
    if (file.open(QIODevice::ReadOnly))
        return;
    // The cause is looked up only after opening has failed, to choose the error number.
    const QFileInfo info(file.fileName());
    if (!info.exists())
        throw AppError(Rt::ErrFileNotFound);
    if (info.isDir() || !info.isReadable())
        throw AppError(Rt::ErrPathFileAccess);
    throw AppError(Rt::ErrDeviceIO);
}

} // namespace

void WriteEventLog(int32_t number, const QString& description, const QString& procedure)
{
    mailEventLog().writeError(QString::number(number) + QLatin1String(": ") + description + u' ' + procedure);
}

QByteArray Base64EncodeBytes(QByteArray& bytes)
{
    // The outer remainder turns 3 into 0 for complete input: 6 bytes add none, 5 add one, 4 add
    // two.
    const int added = (3 - bytes.size() % 3) % 3;
    bytes.append(added, '\0');
    QByteArray out;
    out.reserve(bytes.size() / 3 * 4 + bytes.size() / 57 * 2 + 2);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype g = 0; g * 3 < bytes.size(); ++g) {
        // The break is put before a group, not after one, so a full last line gets its CR LF only
        // once, at the end.
        if (g > 0 && g % kGroupsPerLine == 0)
            out.append("\r\n");
        const unsigned n = (unsigned(b[g * 3]) << 16) | (unsigned(b[g * 3 + 1]) << 8) | b[g * 3 + 2];
        out.append(kAlphabet[(n >> 18) & 63]);
        out.append(kAlphabet[(n >> 12) & 63]);
        out.append(kAlphabet[(n >> 6) & 63]);
        out.append(kAlphabet[n & 63]);
    }
    // Each added zero byte accounts for one final character: the single byte "M" is coded as
    // "TQAA" and becomes "TQ==". This counts from the end of the output, so it must come before
    // the last CR LF.
    for (int i = 0; i < added; ++i)
        out[out.size() - 1 - i] = '=';
    if (out.size() < 2 || out.at(out.size() - 2) != '\r')
        out.append("\r\n");
    return out;
}

QString Base64EncodeString(const QString& text)
{
    // Without this an empty text would come back as a lone CR LF, which is what Base64EncodeBytes
    // makes of no bytes.
    if (text.isEmpty())
        return QString();
    QByteArray bytes = Win1252::encode(text);
    return QString::fromLatin1(Base64EncodeBytes(bytes));
}

QString Base64DecodeString(const QString& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); i += 4) {
        int values[4] = { 0, 0, 0, 0 };
        int count = 4;
        for (int k = 0; k < 4; ++k) {
            if (i + k >= text.size())
                break; // past the end: "A"
            const int v = base64Value(text.at(i + k));
            if (v < 0)
                return QString();
            if (v == 64) {
                // The position of "=" tells how many bytes the group holds: in "TQ==" it is found
                // at 2, so count - 1 gives one byte, "M". The rest of that group is not looked at,
                // and reading goes on with the next group.
                count = k;
                break;
            }
            values[k] = v;
        }
        const unsigned n = (unsigned(values[0]) << 18) | (unsigned(values[1]) << 12) | (unsigned(values[2]) << 6)
            | unsigned(values[3]);
        const char three[3] = { char(n >> 16), char((n >> 8) & 0xFF), char(n & 0xFF) };
        // A group with "=" in its first or second place yields no byte.
        if (count > 1)
            out.append(three, count - 1);
    }
    return Win1252::decode(out);
}

QString UuEncodeFile(const QString& path)
{
    QFile file(path);
    openForReading(file);
    const QByteArray data = file.readAll();
    // readAll returns what it got even when reading breaks off, so only the error state shows a
    // partial read.
    if (file.error() != QFileDevice::NoError)
        throw AppError(Rt::ErrDeviceIO);

    QByteArray out = "begin 664 " + Win1252::encode(File_NameFromPath(path)) + "\r\n";
    for (qsizetype start = 0; start < data.size(); start += kUuBlock) {
        QByteArray block = data.mid(start, kUuBlock);
        // The length is written before the block is filled up, so a reader can drop the added
        // blanks: a last block of 4 bytes is marked "$" (32 + 4) but carries 8 characters.
        out.append(uuChar(int(block.size())));
        // Only the last block can end in a part group: it is completed with blanks.
        while (block.size() % 3 != 0)
            block.append(' ');
        const auto* b = reinterpret_cast<const unsigned char*>(block.constData());
        for (qsizetype g = 0; g < block.size(); g += 3) {
            const unsigned n = (unsigned(b[g]) << 16) | (unsigned(b[g + 1]) << 8) | b[g + 2];
            out.append(uuChar((n >> 18) & 63));
            out.append(uuChar((n >> 12) & 63));
            out.append(uuChar((n >> 6) & 63));
            out.append(uuChar(n & 63));
        }
        out.append("\r\n");
    }
    // The grave accent is the length character of a block of zero bytes and ends the data. An
    // empty file gives only the "begin" line and these two.
    out.append("`\r\nend\r\n");
    return Win1252::decode(out);
}

QString File_Read(const QString& path)
{
    return mailGuarded(QStringLiteral("File_Read"), QString(), [&] {
        QFile file(path);
        openForReading(file);
        const QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw AppError(Rt::ErrDeviceIO);
        return Win1252::decode(data);
    });
}

QString File_NameFromPath(const QString& path)
{
    // With neither separator both searches give -1, so the cut + 1 below is 0 and the whole text
    // is kept. A path that ends in a separator gives an empty name.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

VlmCollection MapiProfileNames()
{
    RegAccess key;
    key.Root(RegAccess::HKEY_CURRENT_USER);
    key.Key(kMapiProfilesKey);
    auto names = std::make_shared<CoreCollection>();
    for (const QString& name : key.AllKeys())
        names->Add(name);
    return names;
}

int32_t SecondsSince1970()
{
    // The clock is read once, so date and time belong to the same moment even around midnight. For
    // 2 January 1970, 01:00:05, the sum is 86400 + 3600 + 5 = 90005.
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 days = QDate(1970, 1, 1).daysTo(now.date());
    const QTime t = now.time();
    return int32_t(days * 86400 + t.hour() * 3600 + t.minute() * 60 + t.second());
}
