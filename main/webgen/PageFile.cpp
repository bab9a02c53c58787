#include "webgen/PageFile.h"

#include "files/File_ReadWrite.h"
#include "host/Win1252.h"

#include <QStringDecoder>

bool PageFile_IsUtf8(const QString& charset)
{
    const QString c = charset.trimmed();
    return c.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0
        || c.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
}

QString PageFile_CharacterReferences(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate() && Win1252::isEncodable(c)) {
            out += c;
            continue;
        }
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        }
        out += QLatin1String("&#") + QString::number(uint(cp)) + u';';
    }
    return out;
}

QString PageFile_ReadTemplate(const QString& path, const QString& charset)
{
    const QString text = File_Read(path);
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
