#include "host/xml/XmlInternal.h"

#include "host/AppError.h"
#include "host/Runtime.h"
#include "host/Win1252.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>

namespace XmlInternal {

bool isHolder(const pugi::xml_node& n)
{
    return n.type() == pugi::node_element && n.parent().type() == pugi::node_document && *n.name() == 0;
}

pugi::xml_node holder(XmlDocumentData& d)
{
    // Every node a writer creates passes through the holder: it is looked for once.
    if (d.holderNode)
        return pugi::xml_node(d.holderNode);
    pugi::xml_node found;
    for (pugi::xml_node c = d.doc().first_child(); c && !found; c = c.next_sibling())
        if (isHolder(c))
            found = c;
    if (!found)
        found = d.doc().append_child(pugi::node_element);
    d.holderNode = found.internal_object();
    return found;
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

// The end of the run of ASCII bytes from `p`: eight bytes are tested at a time.
const char* asciiRunEnd(const char* p, const char* end)
{
    while (end - p >= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL)
            break;
        p += 8;
    }
    while (p < end && uchar(*p) < 0x80)
        ++p;
    return p;
}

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
            i = asciiRunEnd(b.constData() + i, b.constData() + n) - b.constData();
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

// Windows-1252 bytes as UTF-8 for the parser: the same bytes as decoding them to text and
// encoding that. Runs of ASCII (nearly all of a file) are counted and copied whole.
QByteArray utf8From1252(const QByteArray& bytes)
{
    auto length = [](uchar b) { return Win1252::fromCode(b).unicode() < 0x800 ? 2 : 3; };
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    qsizetype size = 0;
    for (const char* p = begin; p < end;) {
        const char* run = asciiRunEnd(p, end);
        size += run - p;
        p = run;
        if (p < end)
            size += length(uchar(*p++));
    }
    QByteArray out(size, Qt::Uninitialized);
    char* o = out.data();
    for (const char* p = begin; p < end;) {
        const char* run = asciiRunEnd(p, end);
        std::memcpy(o, p, size_t(run - p));
        o += run - p;
        p = run;
        if (p == end)
            break;
        const char16_t u = Win1252::fromCode(uchar(*p++)).unicode();
        if (u < 0x800) {
            *o++ = char(0xC0 | (u >> 6));
        } else {
            *o++ = char(0xE0 | (u >> 12));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
        }
        *o++ = char(0x80 | (u & 0x3F));
    }
    return out;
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

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

WriteForm formOf(Charset charset, bool byteOrderMark = false)
{
    WriteForm form;
    form.charset = charset;
    form.byteOrderMark = byteOrderMark;
    return form;
}

// An encoding name as XML writes one: a Latin letter, then Latin letters, digits, ".", "_", "-".
bool isEncodingName(const QString& name)
{
    if (name.isEmpty() || !isAsciiLetter(name.at(0)))
        return false;
    return std::all_of(name.begin(), name.end(),
        [](QChar c) { return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-'; });
}

// An encoding name without case and the punctuation its spellings vary in ("ISO_8859-1",
// "iso-8859-1", "ISO8859-1").
QString normalisedName(const QString& name)
{
    QString out;
    for (QChar c : name)
        if (c != u'-' && c != u'_' && c != u'.')
            out += c.toLower();
    return out;
}

// The Windows-1252 family under its registered names: ISO-8859-1 and ASCII files are read as
// Windows-1252, the superset they are in practice.
std::optional<Charset> eightBitFamily(const QString& normalised)
{
    // clang-format off
    static const QHash<QString, Charset> names = {
        { QStringLiteral("windows1252"), Charset::Win1252 }, { QStringLiteral("cp1252"), Charset::Win1252 },
        { QStringLiteral("xcp1252"), Charset::Win1252 },
        { QStringLiteral("iso88591"), Charset::Latin1 },
        { QStringLiteral("latin1"), Charset::Latin1 }, { QStringLiteral("l1"), Charset::Latin1 },
        { QStringLiteral("isoir100"), Charset::Latin1 }, { QStringLiteral("ibm819"), Charset::Latin1 },
        { QStringLiteral("cp819"), Charset::Latin1 }, { QStringLiteral("csisolatin1"), Charset::Latin1 },
        { QStringLiteral("usascii"), Charset::Ascii }, { QStringLiteral("ascii"), Charset::Ascii },
        { QStringLiteral("ansix341968"), Charset::Ascii }, { QStringLiteral("ansix341986"), Charset::Ascii },
        { QStringLiteral("isoir6"), Charset::Ascii }, { QStringLiteral("iso646us"), Charset::Ascii },
        { QStringLiteral("iso646irv1991"), Charset::Ascii }, { QStringLiteral("us"), Charset::Ascii },
        { QStringLiteral("ibm367"), Charset::Ascii }, { QStringLiteral("cp367"), Charset::Ascii },
        { QStringLiteral("csascii"), Charset::Ascii },
    };
    // clang-format on
    const auto it = names.constFind(normalised);
    if (it == names.cend())
        return std::nullopt;
    return *it;
}

// Whether the platform's converter for the name writes and reads the characters of markup
// (blanks and printable ASCII) as the same bytes, which the declaration and the reader rely on.
bool isAsciiCompatible(const QByteArray& codec)
{
    static QMutex mutex;
    static QHash<QByteArray, bool> known;
    const QMutexLocker lock(&mutex);
    const auto it = known.constFind(codec);
    if (it != known.cend())
        return *it;
    QByteArray ascii("\t\n\r");
    for (char c = 0x20; c < 0x7F; ++c)
        ascii += c;
    QStringEncoder encoder(codec.constData());
    QStringDecoder decoder(codec.constData());
    bool ok = encoder.isValid() && decoder.isValid();
    if (ok) {
        const QByteArray bytes = encoder.encode(QString::fromLatin1(ascii));
        const QString text = decoder.decode(ascii);
        ok = !encoder.hasError() && !decoder.hasError() && bytes == ascii && text == QString::fromLatin1(ascii);
    }
    known.insert(codec, ok);
    return ok;
}

qsizetype leadingBlanks(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && isBlank(bytes.at(i)))
        ++i;
    return i;
}

// A UTF-16 decoder that keeps a leading U+FEFF of the text (the mark itself is cut off before).
QStringDecoder utf16Decoder(QStringConverter::Encoding e)
{
    return QStringDecoder(e, QStringConverter::Flag::ConvertInitialBom);
}

} // namespace

bool startsWithDeclaration(const QByteArray& bytes)
{
    const QByteArrayView rest = QByteArrayView(bytes).sliced(leadingBlanks(bytes));
    return rest.size() >= 6 && rest.startsWith("<?xml") && (isBlank(rest.at(5)) || rest.at(5) == '?');
}

QString declaredEncoding(const QByteArray& bytes)
{
    // The declaration is "<?xml" and a blank (or its end) first in the file (blanks before it are
    // tolerated, as the parser does); "<?xmlx" and "<?XML" are other processing instructions.
    const qsizetype start = leadingBlanks(bytes);
    if (!startsWithDeclaration(bytes))
        return QString();
    // Its pseudo-attributes, read one by one, so that "encoding=" inside another one's value does
    // not count.
    const qsizetype n = bytes.size();
    qsizetype i = start + 5;
    for (;;) {
        while (i < n && isBlank(bytes.at(i)))
            ++i;
        if (i >= n || bytes.at(i) == '?')
            return QString();
        const qsizetype nameStart = i;
        while (i < n && !isBlank(bytes.at(i)) && bytes.at(i) != '=' && bytes.at(i) != '?')
            ++i;
        const QByteArray name = bytes.mid(nameStart, i - nameStart);
        while (i < n && isBlank(bytes.at(i)))
            ++i;
        if (i >= n || bytes.at(i) != '=')
            return QString();
        ++i;
        while (i < n && isBlank(bytes.at(i)))
            ++i;
        if (i >= n || (bytes.at(i) != '"' && bytes.at(i) != '\''))
            return QString();
        const char quote = bytes.at(i++);
        const qsizetype close = bytes.indexOf(quote, i);
        if (close < 0)
            return QString();
        if (name == "encoding")
            return QString::fromLatin1(bytes.mid(i, close - i)).trimmed();
        i = close + 1;
    }
}

bool decodeForParser(
    const QByteArray& bytes, QByteArray& utf8, XmlParseError& error, std::optional<WriteForm>& readForm)
{
    readForm.reset();
    const QString utf16 = QStringLiteral("UTF-16");
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        readForm = formOf(Charset::Utf8, true);
        return fromUtf8(bytes.mid(3), utf8, error);
    }
    if (bytes.startsWith("\xFF\xFE")) {
        readForm = formOf(Charset::Utf16LE, true);
        return fromDecoder(utf16Decoder(QStringConverter::Utf16LE), bytes.mid(2), utf16, utf8, error);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        readForm = formOf(Charset::Utf16BE, true);
        return fromDecoder(utf16Decoder(QStringConverter::Utf16BE), bytes.mid(2), utf16, utf8, error);
    }
    if (bytes.size() >= 2 && bytes.at(0) == '<' && bytes.at(1) == 0) {
        readForm = formOf(Charset::Utf16LE, false);
        return fromDecoder(utf16Decoder(QStringConverter::Utf16LE), bytes, utf16, utf8, error);
    }
    if (bytes.size() >= 2 && bytes.at(0) == 0 && bytes.at(1) == '<') {
        readForm = formOf(Charset::Utf16BE, false);
        return fromDecoder(utf16Decoder(QStringConverter::Utf16BE), bytes, utf16, utf8, error);
    }

    const QString declared = declaredEncoding(bytes);
    if (declared.isEmpty()) {
        // No declaration: XML's default is UTF-8, but hand-made files for earlier versions of
        // the suite are often Windows-1252 without saying so.
        utf8 = firstBadUtf8(bytes) < 0 ? bytes : utf8From1252(bytes);
        return true;
    }
    const std::optional<WriteForm> form = formForEncoding(declared);
    // A UTF-16 declaration in bytes that read as ASCII contradicts itself.
    if (!form || form->charset == Charset::Utf16LE || form->charset == Charset::Utf16BE) {
        error.code = XmlParseError::UnsupportedEncoding;
        error.reason
            = QLatin1String("The file declares the encoding \"") + declared + QLatin1String("\", which cannot be read");
        error.line = 1;
        error.column = 1;
        return false;
    }
    switch (form->charset) {
    case Charset::Utf8:
        return fromUtf8(bytes, utf8, error);
    case Charset::Other:
        return fromDecoder(QStringDecoder(form->codec.constData()), bytes, declared, utf8, error);
    default:
        utf8 = utf8From1252(bytes);
        return true;
    }
}

std::optional<WriteForm> formForEncoding(const QString& declared)
{
    const QString name = declared.trimmed();
    if (!isEncodingName(name))
        return std::nullopt;
    const QString n = normalisedName(name);
    if (n == QLatin1String("utf8"))
        return formOf(Charset::Utf8);
    // "UTF-16" carries its byte-order mark; the named byte orders go without one, and the reader
    // knows them by the zero byte beside the first "<".
    if (n == QLatin1String("utf16"))
        return formOf(Charset::Utf16LE, true);
    if (n == QLatin1String("utf16le"))
        return formOf(Charset::Utf16LE);
    if (n == QLatin1String("utf16be"))
        return formOf(Charset::Utf16BE);
    if (const std::optional<Charset> family = eightBitFamily(n))
        return formOf(*family);
    const QByteArray codec = name.toLatin1();
    if (!isAsciiCompatible(codec))
        return std::nullopt;
    WriteForm other = formOf(Charset::Other);
    other.codec = codec;
    return other;
}

WriteForm charsetForWriting(const QString& declaredEncoding)
{
    if (declaredEncoding.trimmed().isEmpty())
        return formOf(Charset::Utf8);
    if (const std::optional<WriteForm> form = formForEncoding(declaredEncoding))
        return *form;
    throw AppError(
        Rt::ErrInvalidCall, QLatin1String("A document cannot be written in the encoding ") + declaredEncoding);
}

QString documentEncoding(XmlDocumentData& d)
{
    for (pugi::xml_node c = d.doc().first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_declaration)
            return fromPugi(c.attribute("encoding").value());
    return QString();
}

WriteForm writeForm(XmlDocumentData& d)
{
    return d.readForm ? *d.readForm : charsetForWriting(documentEncoding(d));
}

void requireWritableName(XmlDocumentData& d, const QString& name)
{
    if (isPrintableAscii(name))
        return; // writable whatever the document's encoding, so the encoding need not be found
    WriteForm form;
    try {
        form = writeForm(d);
    } catch (const AppError&) {
        return;
    }
    if (!canWriteName(name, form))
        throw AppError(Rt::ErrInvalidCall,
            QLatin1String("The name \"") + name + QLatin1String("\" holds characters that the document's encoding (")
                + documentEncoding(d) + QLatin1String(") cannot write"));
}

bool canWriteChar(char32_t cp, const WriteForm& form)
{
    switch (form.charset) {
    case Charset::Utf8:
    case Charset::Utf16LE:
    case Charset::Utf16BE:
        return true;
    case Charset::Win1252:
    case Charset::Latin1:
    case Charset::Ascii:
        return cp < 0x10000 && Win1252::isEncodable(QChar(char16_t(cp)));
    case Charset::Other: {
        // Each character is tried once per encoding: it must encode without error and decode back.
        static QMutex mutex;
        static QHash<QByteArray, QHash<char32_t, bool>> known;
        const QMutexLocker lock(&mutex);
        QHash<char32_t, bool>& chars = known[form.codec];
        const auto it = chars.constFind(cp);
        if (it != chars.cend())
            return *it;
        const QString text = QString::fromUcs4(&cp, 1);
        QStringEncoder encoder(form.codec.constData());
        QStringDecoder decoder(form.codec.constData());
        const QByteArray bytes = encoder.encode(text);
        const QString back = decoder.decode(bytes);
        const bool ok = !encoder.hasError() && !decoder.hasError() && back == text;
        chars.insert(cp, ok);
        return ok;
    }
    }
    return false;
}

bool canWriteName(const QString& name, const WriteForm& form)
{
    if (isPrintableAscii(name))
        return true;
    const QList<uint> codes = name.toUcs4();
    return std::all_of(codes.begin(), codes.end(), [&](uint cp) { return canWriteChar(cp, form); });
}

QByteArray encode(const QString& text, const WriteForm& form)
{
    QByteArray out;
    switch (form.charset) {
    case Charset::Utf8:
        out = text.toUtf8();
        if (form.byteOrderMark)
            out.prepend("\xEF\xBB\xBF");
        return out;
    case Charset::Utf16LE:
    case Charset::Utf16BE: {
        const bool little = form.charset == Charset::Utf16LE;
        out.reserve(2 * (text.size() + 1));
        auto put = [&](char16_t u) {
            const char lo = char(u & 0xFF);
            const char hi = char(u >> 8);
            out.append(little ? lo : hi);
            out.append(little ? hi : lo);
        };
        if (form.byteOrderMark)
            put(0xFEFF);
        for (QChar c : text)
            put(c.unicode());
        return out;
    }
    case Charset::Win1252:
    case Charset::Latin1:
    case Charset::Ascii:
        // The writer has already turned what the declared set lacks into references wherever
        // markup allows one; what is left (names, comments, CDATA, processing instructions) is
        // written with the byte the reader maps back to the same character.
        return Win1252::encode(text);
    case Charset::Other:
        return QStringEncoder(form.codec.constData()).encode(text);
    }
    return out;
}

} // namespace XmlInternal
