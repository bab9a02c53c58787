#include "webgen/PageFile.h"

#include "files/File_ReadWrite.h"
#include "host/Win1252.h"

#include <QStringDecoder>
#include <cstring>

bool PageFile_IsUtf8(const QString& charset)
{
    const QString c = charset.trimmed();
    return c.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0
        || c.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
}

namespace {

// The position of the first character from U+0080 on, at `from` or later; n when there is none.
// Four characters are tested at a time: a page is mostly ASCII.
qsizetype skipAscii(const char16_t* s, qsizetype from, qsizetype n)
{
    qsizetype i = from;
    for (; i + 4 <= n; i += 4) {
        quint64 block;
        std::memcpy(&block, s + i, sizeof block);
        if (block & 0xFF80FF80FF80FF80ULL)
            break;
    }
    while (i < n && s[i] < 0x80)
        ++i;
    return i;
}

} // namespace

QString PageFile_CharacterReferences(const QString& text)
{
    // Pages are nearly all within the code page: runs of such characters are copied whole, and a
    // text with nothing to replace is handed back as it is (shared, not copied).
    const QChar* d = text.constData();
    const qsizetype n = text.size();
    QString out;
    qsizetype run = 0; // where the characters not copied yet begin
    const char16_t* units = reinterpret_cast<const char16_t*>(d);
    for (qsizetype i = skipAscii(units, 0, n); i < n; i = skipAscii(units, i + 1, n)) {
        const QChar c = d[i];
        if (!c.isSurrogate() && Win1252::isEncodable(c))
            continue;
        if (out.isNull())
            out.reserve(n + 16);
        out.append(d + run, i - run);
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, d[i + 1]);
            ++i;
        }
        out += QLatin1String("&#") + QString::number(uint(cp)) + u';';
        run = i + 1;
    }
    if (run == 0)
        return text;
    out.append(d + run, n - run);
    return out;
}

QString PageFile_ReadTemplate(Prompter& prompts, const QString& path, const QString& charset)
{
    const QString text = File_Read(prompts, path);
    if (!PageFile_IsUtf8(charset))
        return text;
    // File_Read decodes Windows-1252, in which every byte round-trips: the bytes come back whole.
    const QByteArray bytes = Win1252::encode(text);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? text : decoded;
}

bool PageFile_Write(const QString& path, const QString& text, const QString& charset)
{
    if (PageFile_IsUtf8(charset)) {
        // File_Output writes Windows-1252; the UTF-8 bytes as characters of that code page come
        // out as exactly those bytes.
        return File_Output(path, Win1252::decode(text.toUtf8()), true);
    }
    return File_Output(path, PageFile_CharacterReferences(text), true);
}
