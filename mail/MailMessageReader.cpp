/*
 * Turns the raw bytes of a message into a ReadMessage in one pass over a stack of parts. The top
 * headers give sender, subject and date; then each part is either split at its boundary into
 * sub-parts, which go back on the stack, or decoded and filed as text or attachment. Parts are
 * kept as offsets into the message, so only the bodies that are used get copied and decoded. HTML
 * is held back until the end, because a plain-text part found later takes precedence.
 */
#include "mail/MailMessageReader.h"

#include "host/CoreStringUtil.h"
#include "host/Win1252.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <vector>

namespace MailMessageReader {

namespace {

// The whole message has depth 0; a multipart at depth 16 is dropped with all it contains.
constexpr int kMaxDepth = 16;
// No real message has more parts; a hostile one stops being read there.
constexpr int kMaxParts = 10000;

// Headers stay in message order, repeated names included.
struct Header {
    QByteArray name; // lower case
    QByteArray value; // unfolded
};

// A part: its headers and the range of its body in the message.
struct Part {
    // The offsets count from the start of the whole message, not of the enclosing part.
    QList<Header> headers;
    qsizetype bodyStart = 0;
    qsizetype bodyEnd = 0;
    int depth = 0;
};

// `name` must be given in lower case, as the stored names are. The first of several equal headers
// wins, and a missing header looks the same as an empty one.
QByteArray headerValue(const QList<Header>& headers, const char* name)
{
    for (const Header& h : headers) {
        if (h.name == name)
            return h.value;
    }
    return {};
}

// The end of the line starting at `from` (the position of its "\n", or the end), and the
// start of the next line.
qsizetype lineEnd(const QByteArray& data, qsizetype from, qsizetype end, qsizetype* next)
{
    // The search may run beyond `end`, since `data` is the whole message; a hit out there counts
    // as no line break. For "ab\r\ncd" from 0 the "\n" is at 3, so the next line starts at 4 and
    // the returned end is 2, before the "\r".
    qsizetype nl = data.indexOf('\n', from);
    if (nl < 0 || nl >= end)
        nl = end;
    *next = nl < end ? nl + 1 : end;
    qsizetype e = nl;
    if (e > from && data.at(e - 1) == '\r')
        --e;
    return e;
}

// Reads the header lines from `start`; returns where the body begins.
qsizetype readHeaders(const QByteArray& data, qsizetype start, qsizetype end, QList<Header>& headers)
{
    // Without an empty line the whole range is taken as headers, and the body is empty at `end`.
    qsizetype at = start;
    while (at < end) {
        qsizetype next = 0;
        const qsizetype e = lineEnd(data, at, end, &next);
        if (e == at)
            return next; // the empty line
        const char first = data.at(at);
        // A line that starts with a blank continues the header before it: "Subject: a" followed by
        // " b" gives "a b". With no header before it, it is tried as a header of its own.
        if ((first == ' ' || first == '\t') && !headers.isEmpty()) {
            headers.last().value += ' ' + data.mid(at, e - at).trimmed();
        } else {
            // The colon may be found in a later line, hence the test against `e`. Lines without a
            // colon, or with nothing before it, are skipped.
            const qsizetype colon = data.indexOf(':', at);
            if (colon > at && colon < e)
                headers.append(
                    { data.mid(at, colon - at).trimmed().toLower(), data.mid(colon + 1, e - colon - 1).trimmed() });
        }
        at = next;
    }
    return end;
}

// "type/subtype; a=b; c="d"" into the type (lower case) and its parameters (names lower case).
struct ContentType {
    QByteArray type;
    QList<QPair<QByteArray, QByteArray>> parameters;

    QByteArray parameter(const QByteArray& name) const
    {
        for (const auto& [n, v] : parameters) {
            if (n == name)
                return v;
        }
        return {};
    }
};

// Also serves Content-Disposition, where the type is a word such as "attachment". For "text/plain;
// charset=utf-8" the semicolon is at 10, so the type is the first 10 characters and parsing goes
// on at 11 with the name "charset" and the value "utf-8".
ContentType parseParameters(const QByteArray& value)
{
    ContentType out;
    qsizetype i = 0;
    const qsizetype n = value.size();
    const auto skipBlanks = [&] {
        while (i < n && (value.at(i) == ' ' || value.at(i) == '\t'))
            ++i;
    };
    // The leading value, up to the first ";".
    qsizetype semi = value.indexOf(';');
    if (semi < 0)
        semi = n;
    out.type = value.left(semi).trimmed().toLower();
    // Without a semicolon this is n + 1, so the loop does not run and there are no parameters.
    i = semi + 1;
    while (i < n) {
        skipBlanks();
        const qsizetype nameStart = i;
        // Stopping at ";" too lets a name without "=" stand as a parameter with an empty value.
        while (i < n && value.at(i) != '=' && value.at(i) != ';')
            ++i;
        const QByteArray name = value.mid(nameStart, i - nameStart).trimmed().toLower();
        QByteArray v;
        if (i < n && value.at(i) == '=') {
            ++i;
            skipBlanks();
            if (i < n && value.at(i) == '"') {
                ++i;
                // Inside quotes a ";" belongs to the value, and a backslash is dropped while the
                // character after it is kept. If the closing quote is missing, the value runs to
                // the end and the i < n tests finish the parse.
                while (i < n && value.at(i) != '"') {
                    if (value.at(i) == '\\' && i + 1 < n)
                        ++i;
                    v += value.at(i);
                    ++i;
                }
                ++i; // the closing quote
                while (i < n && value.at(i) != ';')
                    ++i;
            } else {
                const qsizetype vs = i;
                while (i < n && value.at(i) != ';')
                    ++i;
                v = value.mid(vs, i - vs).trimmed();
            }
        }
        ++i; // the ";"
        if (!name.isEmpty())
            out.parameters.append({ name, v });
    }
    return out;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Valid only for characters that isHexDigit accepts. Setting bit 0x20 folds capitals to lower
// case: "F" becomes "f", which gives 5 + 10 = 15.
int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// "=41" becomes the byte 0x41. In headers "_" stands for a space, while in bodies it is an
// ordinary character. An "=" that starts neither a hex pair nor a line break is kept as it is, so
// malformed input loses nothing.
QByteArray decodeQuotedPrintable(const QByteArray& in, bool header)
{
    QByteArray out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = in.at(i);
        if (c != '=') {
            out += header && c == '_' ? ' ' : c;
            continue;
        }
        if (i + 2 < n && isHexDigit(in.at(i + 1)) && isHexDigit(in.at(i + 2))) {
            out += char(hexValue(in.at(i + 1)) * 16 + hexValue(in.at(i + 2)));
            i += 2;
        } else if (i + 2 < n && in.at(i + 1) == '\r' && in.at(i + 2) == '\n') {
            i += 2; // a soft line break
        } else if (i + 1 < n && in.at(i + 1) == '\n') {
            i += 1;
        } else {
            out += c;
        }
    }
    return out;
}

// Line breaks inside a Base64 body do no harm, as fromBase64 skips characters outside its alphabet
// by default. Other encodings, and a missing header, leave the bytes unchanged.
QByteArray decodeTransfer(const QByteArray& body, const QByteArray& encoding)
{
    const QByteArray e = encoding.trimmed().toLower();
    if (e == "base64")
        return QByteArray::fromBase64(body);
    if (e == "quoted-printable")
        return decodeQuotedPrintable(body, false);
    return body;
}

// A RFC 2231 value "charset'language'percent-encoded".
QString decodeExtended(const QByteArray& value)
{
    // For "utf-8''a%20b.txt" the quotes are at 5 and 6: the charset is the first 5 characters and
    // the rest decodes to "a b.txt". Without both quotes no charset is known, and the whole value
    // is percent-decoded.
    const qsizetype first = value.indexOf('\'');
    const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
    if (second < 0)
        return decodeText(QByteArray::fromPercentEncoding(value), "us-ascii");
    return decodeText(QByteArray::fromPercentEncoding(value.mid(second + 1)), value.left(first));
}

// The file name a part gives itself: Content-Disposition's filename, else Content-Type's name,
// in their RFC 2231 or encoded-word forms.
QString fileName(const ContentType& disposition, const ContentType& type)
{
    // The disposition is searched through all its forms before the content type is looked at.
    // Within each, the extended form comes first, then the numbered pieces, then the plain one.
    for (const ContentType* ct : { &disposition, &type }) {
        const QByteArray base = ct == &disposition ? "filename" : "name";
        const QByteArray extended = ct->parameter(base + '*');
        if (!extended.isEmpty())
            return decodeExtended(extended);
        // Continuations: name*0*, name*1*, ... (or without the trailing "*").
        QByteArray joined;
        bool encoded = false;
        // Pieces must be numbered from 0 without a gap, since the first missing or empty one ends
        // the name: "filename*0=long" and "filename*1=name.txt" give "longname.txt".
        for (int k = 0; k < 64; ++k) {
            const QByteArray key = base + '*' + QByteArray::number(k);
            QByteArray piece = ct->parameter(key + '*');
            if (!piece.isEmpty()) {
                // The charset prefix stands in piece 0, so that piece alone decides how the joined
                // name is decoded.
                encoded = encoded || k == 0;
            } else {
                piece = ct->parameter(key);
                if (piece.isEmpty())
                    break;
            }
            joined += piece;
        }
        if (!joined.isEmpty())
            return encoded ? decodeExtended(joined) : decodeHeader(joined);
        const QByteArray plain = ct->parameter(base);
        if (!plain.isEmpty())
            return decodeHeader(plain);
    }
    return {};
}

// The order matters: line-ending tags become "\n" before the remaining tags are removed, and
// entities are decoded last, so that an escaped "&lt;b&gt;" stays visible as "<b>" and is not
// removed as a tag.
QString htmlAsText(const QString& html)
{
    QString text = html;
    static const QRegularExpression breaks(
        QStringLiteral("<\\s*(br|/p|/div|/tr|/li)[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    text.replace(breaks, QStringLiteral("\n"));
    text.remove(tags);
    return CoreStringUtil::HtmlDecode(text);
}

QString withCrLf(QString text)
{
    // Everything is first brought to "\n"; replacing "\n" straight away would turn an existing
    // "\r\n" into "\r\r\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

void parseAddress(const QString& from, ReadMessage& out)
{
    // The last brackets are used, so a "<" within the display name does no harm. Quotes around the
    // name are removed and \" inside them becomes a plain quote.
    const qsizetype open = from.lastIndexOf(u'<');
    const qsizetype close = from.lastIndexOf(u'>');
    if (open >= 0 && close > open) {
        out.fromAddress = from.mid(open + 1, close - open - 1).trimmed();
        QString name = from.left(open).trimmed();
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
            name = name.mid(1, name.size() - 2).replace(QLatin1String("\\\""), QLatin1String("\""));
        out.fromName = name;
        return;
    }
    // "address (Name)"
    const qsizetype paren = from.indexOf(u'(');
    // For "x (Name)" the parenthesis is at 2 and the size is 8, so the name is the 4 characters
    // from 3 on.
    if (paren > 0 && from.endsWith(u')')) {
        out.fromAddress = from.left(paren).trimmed();
        out.fromName = from.mid(paren + 1, from.size() - paren - 2).trimmed();
        return;
    }
    out.fromAddress = from.trimmed();
}

} // namespace

// Windows-1252 also stands in for US-ASCII and ISO-8859-1: it differs from the latter only at 0x80
// to 0x9F, where ISO-8859-1 has control codes instead of printable characters.
QString decodeText(const QByteArray& bytes, const QByteArray& charset)
{
    const QByteArray c = charset.trimmed().toLower();
    if (c.isEmpty() || c == "us-ascii" || c == "windows-1252" || c == "cp1252" || c == "iso-8859-1" || c == "latin1")
        return Win1252::decode(bytes);
    if (c == "utf-8" || c == "utf8")
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(c.constData());
    if (!decoder.isValid())
        return Win1252::decode(bytes);
    return decoder.decode(bytes);
}

QString decodeHeader(const QByteArray& value)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?\\s]+)\\?([bBqQ])\\?([^?\\s]*)\\?="));
    // Latin-1 maps each byte to one character and back, so the toLatin1 calls below recover the
    // original bytes, including raw 8-bit text outside the encoded words.
    const QString text = QString::fromLatin1(value);
    QString out;
    qsizetype at = 0;
    bool lastWasWord = false;
    QRegularExpressionMatchIterator it = word.globalMatch(text);
    // "=?utf-8?Q?a_b?= =?utf-8?Q?c?=" gives "a bc": the underscore becomes a space, and the blank
    // between the two words is dropped.
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString between = text.mid(at, m.capturedStart() - at);
        // Blanks between two encoded words are no part of the text.
        if (!(lastWasWord && between.trimmed().isEmpty()))
            out += decodeText(between.toLatin1(), "windows-1252");
        QByteArray charset = m.captured(1).toLatin1();
        // "utf-8*en" is cut to "utf-8", as decodeText knows no language tags.
        if (const qsizetype star = charset.indexOf('*'); star >= 0)
            charset.truncate(star); // a language tag (RFC 2231)
        const QByteArray payload = m.captured(3).toLatin1();
        const QByteArray bytes = m.captured(2).toUpper() == QLatin1String("B") ? QByteArray::fromBase64(payload)
                                                                               : decodeQuotedPrintable(payload, true);
        out += decodeText(bytes, charset);
        at = m.capturedEnd();
        lastWasWord = true;
    }
    out += decodeText(text.mid(at).toLatin1(), "windows-1252");
    return out;
}

ReadMessage read(const QByteArray& message)
{
    ReadMessage out;
    std::vector<Part> todo;
    Part top;
    top.bodyStart = readHeaders(message, 0, message.size(), top.headers);
    top.bodyEnd = message.size();
    parseAddress(decodeHeader(headerValue(top.headers, "from")), out);
    out.subject = decodeHeader(headerValue(top.headers, "subject"));
    QString date = QString::fromLatin1(headerValue(top.headers, "date"));
    // Removes remarks in parentheses, such as the "(UTC)" often found after the zone offset,
    // before the date is parsed.
    static const QRegularExpression comment(QStringLiteral("\\s*\\([^)]*\\)"));
    date.remove(comment);
    out.date = QDateTime::fromString(date.trimmed(), Qt::RFC2822Date);

    QString html;
    bool haveText = false;
    todo.push_back(top);
    int parts = 0;
    // Parts in their order: a stack, the sub-parts of a multipart pushed last to first.
    while (!todo.empty() && ++parts <= kMaxParts) {
        // A copy, because pop_back destroys the element and the pushes further down may move the
        // vector's storage.
        const Part part = todo.back();
        todo.pop_back();
        const ContentType type = parseParameters(headerValue(part.headers, "content-type"));
        // A part without a content type counts as plain text, which is the MIME default.
        const QByteArray mainType = type.type.isEmpty() ? QByteArray("text/plain") : type.type;
        if (mainType.startsWith("multipart/")) {
            const QByteArray boundary = type.parameter("boundary");
            if (boundary.isEmpty() || part.depth >= kMaxDepth)
                continue;
            const QByteArray delimiter = "--" + boundary;
            std::vector<Part> children;
            qsizetype at = part.bodyStart;
            // Stays -1 until the first delimiter, so text before it makes no part.
            qsizetype partStart = -1;
            while (at < part.bodyEnd) {
                qsizetype next = 0;
                const qsizetype e = lineEnd(message, at, part.bodyEnd, &next);
                const QByteArray line = message.mid(at, e - at);
                if (line.startsWith(delimiter)) {
                    const QByteArray rest = line.mid(delimiter.size()).trimmed();
                    // The line must hold nothing else: with the boundary "x", the line "--xy"
                    // leaves "y" and is read as content. This keeps apart nested boundaries where
                    // one begins with the other.
                    if (rest.isEmpty() || rest == "--") {
                        if (partStart >= 0) {
                            Part child;
                            child.depth = part.depth + 1;
                            // The line break before the delimiter belongs to it.
                            qsizetype childEnd = at;
                            // Takes off one line break at most, so a blank line that ends the
                            // part's own text is kept.
                            if (childEnd > partStart && message.at(childEnd - 1) == '\n')
                                --childEnd;
                            if (childEnd > partStart && message.at(childEnd - 1) == '\r')
                                --childEnd;
                            child.bodyStart = readHeaders(message, partStart, childEnd, child.headers);
                            child.bodyEnd = std::max(child.bodyStart, childEnd);
                            children.push_back(child);
                        }
                        // The closing delimiter ends the search, so text after it is ignored.
                        // Children found so far count towards the limit as well, which keeps a
                        // single multipart from filling the list without bound.
                        if (rest == "--" || int(children.size()) + parts >= kMaxParts)
                            break;
                        partStart = next;
                    }
                }
                at = next;
            }
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                todo.push_back(*it);
            continue;
        }
        const QByteArray body = decodeTransfer(message.mid(part.bodyStart, part.bodyEnd - part.bodyStart),
            headerValue(part.headers, "content-transfer-encoding"));
        const ContentType disposition = parseParameters(headerValue(part.headers, "content-disposition"));
        const QString name = fileName(disposition, type);
        // A name alone makes even a text part an attachment, and any type but plain text and HTML
        // is one without a name. An enclosed message is therefore attached as bytes, not opened.
        const bool attachment = disposition.type == "attachment" || !name.isEmpty()
            || !(mainType == "text/plain" || mainType == "text/html");
        if (attachment) {
            out.attachments.append({ name, body });
        } else if (mainType == "text/plain" && !haveText) {
            out.text = withCrLf(decodeText(body, type.parameter("charset")));
            // A flag of its own, since an empty first text part still counts and must not give way
            // to a later part or to the HTML. Further unnamed plain-text parts are left out.
            haveText = true;
        } else if (mainType == "text/html" && html.isEmpty()) {
            html = decodeText(body, type.parameter("charset"));
        }
    }
    if (!haveText && !html.isEmpty())
        out.text = withCrLf(htmlAsText(html));
    return out;
}

} // namespace MailMessageReader
