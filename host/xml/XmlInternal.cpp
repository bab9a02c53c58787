#include "host/xml/XmlInternal.h"

#include "host/AppError.h"
#include "host/Runtime.h"
#include "host/Win1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace XmlInternal {

bool isHolder(const pugi::xml_node& n)
{
    return n.type() == pugi::node_element && n.parent().type() == pugi::node_document && *n.name() == 0;
}

pugi::xml_node holder(XmlDocumentData& d)
{
    for (pugi::xml_node c = d.doc().first_child(); c; c = c.next_sibling())
        if (isHolder(c))
            return c;
    return d.doc().append_child(pugi::node_element);
}

void lineColumn(const QByteArray& utf8, qint64 offset, int& line, int& column)
{
    line = 1;
    column = 1;
    offset = qBound<qint64>(0, offset, utf8.size());
    for (qint64 i = 0; i < offset; ++i) {
        const uchar c = uchar(utf8.at(i));
        if (c == '\n' || (c == '\r' && (i + 1 >= utf8.size() || utf8.at(i + 1) != '\n'))) {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80 && c != '\r') {
            ++column;
        }
    }
}

namespace {

// The offset of the first byte that does not begin a well-formed UTF-8 sequence, -1 when the
// whole text is well-formed (overlong forms, surrogates and values above U+10FFFF are not).
qint64 firstBadUtf8(const QByteArray& b)
{
    const qint64 n = b.size();
    qint64 i = 0;
    while (i < n) {
        const uchar c = uchar(b.at(i));
        int len;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return i;
        }
        if (i + len > n)
            return i;
        for (int k = 1; k < len; ++k) {
            const uchar cc = uchar(b.at(i + k));
            if ((cc & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t kMin[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return -1;
}

// The encoding named in the declaration at the start of the file, empty when there is none.
QString declaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return QString();
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return QString();
    static const QRegularExpression re(QStringLiteral("\\sencoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(bytes.left(end)));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

bool badByte(const QByteArray& bytes, qint64 at, const QString& encodingName, XmlParseError& error)
{
    error.code = XmlParseError::BadEncodedByte;
    error.reason = QLatin1String("The file is read as ") + encodingName
        + QLatin1String(" but holds a byte that is not ") + encodingName + QLatin1String(" (0x")
        + QString::number(uchar(bytes.at(at)), 16).toUpper().rightJustified(2, u'0') + u')';
    lineColumn(bytes, at, error.line, error.column);
    return false;
}

bool fromUtf8(const QByteArray& bytes, QByteArray& utf8, XmlParseError& error)
{
    const qint64 bad = firstBadUtf8(bytes);
    if (bad >= 0)
        return badByte(bytes, bad, QStringLiteral("UTF-8"), error);
    utf8 = bytes;
    return true;
}

bool fromDecoder(
    QStringDecoder decoder, const QByteArray& bytes, const QString& name, QByteArray& utf8, XmlParseError& error)
{
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        error.code = XmlParseError::BadEncodedByte;
        error.reason = QLatin1String("The file is read as ") + name + QLatin1String(" but is not valid ") + name;
        return false;
    }
    utf8 = text.toUtf8();
    return true;
}

bool isWin1252Name(const QString& e)
{
    static const QStringList names = {
        QStringLiteral("windows-1252"),
        QStringLiteral("cp1252"),
        QStringLiteral("x-cp1252"),
        QStringLiteral("iso-8859-1"),
        QStringLiteral("iso_8859-1"),
        QStringLiteral("latin1"),
        QStringLiteral("latin-1"),
        QStringLiteral("l1"),
        QStringLiteral("us-ascii"),
        QStringLiteral("ascii"),
    };
    return names.contains(e);
}

} // namespace

bool decodeForParser(const QByteArray& bytes, QByteArray& utf8, XmlParseError& error)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return fromUtf8(bytes.mid(3), utf8, error);
    if (bytes.startsWith("\xFF\xFE"))
        return fromDecoder(
            QStringDecoder(QStringConverter::Utf16LE), bytes.mid(2), QStringLiteral("UTF-16"), utf8, error);
    if (bytes.startsWith("\xFE\xFF"))
        return fromDecoder(
            QStringDecoder(QStringConverter::Utf16BE), bytes.mid(2), QStringLiteral("UTF-16"), utf8, error);
    if (bytes.size() >= 2 && bytes.at(0) == '<' && bytes.at(1) == 0)
        return fromDecoder(QStringDecoder(QStringConverter::Utf16LE), bytes, QStringLiteral("UTF-16"), utf8, error);
    if (bytes.size() >= 2 && bytes.at(0) == 0 && bytes.at(1) == '<')
        return fromDecoder(QStringDecoder(QStringConverter::Utf16BE), bytes, QStringLiteral("UTF-16"), utf8, error);

    const QString declared = declaredEncoding(bytes);
    const QString e = declared.toLower();
    if (e.isEmpty()) {
        // No declaration: XML's default is UTF-8, but hand-made files for earlier versions of
        // the suite are often Windows-1252 without saying so.
        utf8 = firstBadUtf8(bytes) < 0 ? bytes : Win1252::decode(bytes).toUtf8();
        return true;
    }
    if (e == QLatin1String("utf-8") || e == QLatin1String("utf8"))
        return fromUtf8(bytes, utf8, error);
    // ISO-8859-1 and ASCII files are read as Windows-1252, the superset they are in practice.
    if (isWin1252Name(e)) {
        utf8 = Win1252::decode(bytes).toUtf8();
        return true;
    }
    QStringDecoder decoder(declared.toLatin1().constData());
    if (!decoder.isValid() || e.startsWith(QLatin1String("utf-16")) || e.startsWith(QLatin1String("utf-32"))) {
        error.code = XmlParseError::UnsupportedEncoding;
        error.reason
            = QLatin1String("The file declares the encoding \"") + declared + QLatin1String("\", which cannot be read");
        error.line = 1;
        error.column = 1;
        return false;
    }
    return fromDecoder(std::move(decoder), bytes, declared, utf8, error);
}

Charset charsetForWriting(const QString& declaredEncoding)
{
    const QString e = declaredEncoding.trimmed().toLower();
    if (e.isEmpty() || e == QLatin1String("utf-8") || e == QLatin1String("utf8"))
        return Charset::Utf8;
    if (e == QLatin1String("windows-1252") || e == QLatin1String("cp1252") || e == QLatin1String("x-cp1252"))
        return Charset::Win1252;
    if (e == QLatin1String("iso-8859-1") || e == QLatin1String("iso_8859-1") || e == QLatin1String("latin1")
        || e == QLatin1String("latin-1") || e == QLatin1String("l1"))
        return Charset::Latin1;
    if (e == QLatin1String("us-ascii") || e == QLatin1String("ascii"))
        return Charset::Ascii;
    throw AppError(
        Rt::ErrInvalidCall, QLatin1String("A document cannot be written in the encoding ") + declaredEncoding);
}

QByteArray encode(const QString& text, Charset charset)
{
    switch (charset) {
    case Charset::Utf8:
        return text.toUtf8();
    case Charset::Win1252:
        return Win1252::encode(text);
    case Charset::Latin1:
    case Charset::Ascii: {
        const char16_t limit = charset == Charset::Latin1 ? 0x100 : 0x80;
        QByteArray out(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text.at(i).unicode();
            out[i] = u < limit ? char(u) : '?';
        }
        return out;
    }
    }
    return QByteArray();
}

} // namespace XmlInternal
