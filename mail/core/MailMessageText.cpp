/*
 * Builds one outgoing mail message as a list of lines without line ends. `lines` drives the rest:
 * it reads the attachments, then writes the headers and last the body, which is plain text alone,
 * text and HTML as alternatives, or either of these followed by attachments in a mixed multipart.
 * The subject and display name pass through `unstructuredValue` and `phrase`, which choose between
 * plain text and encoded words, and then through `folded`, which breaks at blanks. Body texts pass
 * through `bodyLines` and then `quotedPrintable`. The date, message ID and boundaries come from
 * the caller.
 */
#include "mail/core/MailMessageText.h"

#include "host/AppError.h"
#include "host/Runtime.h"
#include "host/VlmMailApi.h"
#include "mail/core/Helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

namespace MailMessageText {

namespace {

constexpr int kHeaderWidth = 78;
constexpr int kBodyWidth = 76;
constexpr int kEncodedWordBytes = 42; // 56 Base64 characters: a word of 68 with its frame
// A word longer than this cannot stand on a header line of 78 after its name: the text goes as
// encoded words, which may be split anywhere between characters.
constexpr int kLongestPlainWord = 60;
// An encoded file name's piece: "        filename*12*=" and the piece stay within 78.
constexpr int kParameterChunk = 45;
// The longest address the envelope takes (RFC 5321's path, without its brackets).
constexpr int kLongestAddress = 254;

const QString kPreamble = QStringLiteral("This is a multipart message in MIME format.");

bool isPrintableAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// A CR or LF left in a header value would end that header and start another. Each becomes one
// blank, so a CR LF leaves two.
QString withoutLineBreaks(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// UTF-8 encoded words of the text, each whole characters, separated by blanks so that folding
// may break between them.
QString encodedWords(const QString& text)
{
    QStringList words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair stays together.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        // Tested before the character is added, so a word holds at most 42 bytes: fourteen 3-byte
        // characters fill it, while a 4-byte one arriving at 40 bytes starts the next word.
        if (chunk.size() + bytes.size() > kEncodedWordBytes) {
            words << QLatin1String("=?UTF-8?B?") + QString::fromLatin1(chunk.toBase64()) + QLatin1String("?=");
            chunk.clear();
        }
        chunk += bytes;
        i += n - 1;
    }
    if (!chunk.isEmpty())
        words << QLatin1String("=?UTF-8?B?") + QString::fromLatin1(chunk.toBase64()) + QLatin1String("?=");
    return words.join(u' ');
}

bool hasLongWord(const QString& text)
{
    qsizetype run = 0;
    for (QChar c : text) {
        run = c == u' ' ? 0 : run + 1;
        if (run > kLongestPlainWord)
            return true;
    }
    return false;
}

bool needsEncoding(const QString& text)
{
    return !isPrintableAscii(text) || text.contains(QLatin1String("=?")) || hasLongWord(text);
}

// The Base64 of the bytes in lines of 76 characters.
QStringList base64Lines(const QByteArray& bytes)
{
    QStringList out;
    const QByteArray all = bytes.toBase64();
    for (qsizetype i = 0; i < all.size(); i += kBodyWidth)
        out << QString::fromLatin1(all.mid(i, kBodyWidth));
    return out;
}

// A file name parameter ("name", "filename") of a part's header: quoted when it is plain ASCII,
// else RFC 2231 percent-encoded UTF-8, continued over several lines when long.
QStringList parameterLines(const QString& parameter, const QString& value)
{
    // Quoted as it is when it fits on its line (eight blanks, the parameter, the quotes and ";").
    if (isPrintableAscii(value) && !value.contains(u'"') && !value.contains(u'\\')
        && 8 + parameter.size() + 3 + value.size() + 1 <= kHeaderWidth)
        return { parameter + QLatin1String("=\"") + value + u'"' };
    // Reached for a value with non-ASCII characters, a quote or a backslash, or one too long to
    // quote: over 58 characters for "filename", over 62 for "name". A blank becomes %20; "'", "*"
    // and "%" are encoded because they have a meaning in this form.
    const QByteArray encoded = value.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
    QStringList chunks;
    qsizetype start = 0;
    while (start < encoded.size()) {
        qsizetype end = std::min(encoded.size(), start + kParameterChunk);
        // Never cut a %XX apart.
        if (end < encoded.size()) {
            // The cut may fall right after a "%" or between its two digits; going back moves the
            // whole %XX to the next piece. With "%" at index 43 the piece ends at 43 instead of
            // 45. At least 43 characters remain, so the loop moves on.
            if (encoded.at(end - 1) == '%')
                end -= 1;
            else if (end >= 2 && encoded.at(end - 2) == '%')
                end -= 2;
        }
        chunks << QString::fromLatin1(encoded.mid(start, end - start));
        start = end;
    }
    if (chunks.size() == 1)
        return { parameter + QLatin1String("*=UTF-8''") + chunks.first() };
    QStringList out;
    // Pieces count from 0 and only the first names the character set: "filename*0*=UTF-8''...",
    // then "filename*1*=...".
    for (int i = 0; i < chunks.size(); ++i)
        out << parameter + u'*' + QString::number(i) + QLatin1String("*=")
                + (i == 0 ? QLatin1String("UTF-8''") : QLatin1String("")) + chunks.at(i);
    return out;
}

// A header with parameters, one parameter per continuation line.
QStringList headerWithParameters(const QString& head, const QStringList& parameters)
{
    QStringList out { head + (parameters.isEmpty() ? QString() : QStringLiteral(";")) };
    for (int i = 0; i < parameters.size(); ++i)
        out << QLatin1String("        ") + parameters.at(i)
                + (i + 1 < parameters.size() ? QStringLiteral(";") : QString());
    return out;
}

QStringList textPart(const QString& subtype, const QString& text)
{
    // `lines` cuts this list by index: two header lines, the empty line that ends them, then the
    // body from index 3. Another header line here needs other cuts there.
    QStringList out { QLatin1String("Content-Type: text/") + subtype + QLatin1String("; charset=UTF-8"),
        QStringLiteral("Content-Transfer-Encoding: quoted-printable"), QString() };
    out << quotedPrintable(bodyLines(text));
    return out;
}

QStringList attachmentPart(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QFileInfo info(path);
        const int number = !info.exists() ? Rt::ErrFileNotFound : Rt::ErrPathFileAccess;
        throw AppError(number, Rt::errorText(number) + QLatin1String(": ") + path);
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before a failure, so without this test a cut-off file would be
    // sent as if it were whole.
    if (file.error() != QFileDevice::NoError)
        throw AppError(Rt::ErrDeviceIO, Rt::errorText(Rt::ErrDeviceIO) + QLatin1String(": ") + path);
    QString name = File_NameFromPath(path);
    if (name.isEmpty())
        name = QStringLiteral("attachment");
    const QString type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
    QStringList out
        = headerWithParameters(QLatin1String("Content-Type: ") + type, parameterLines(QStringLiteral("name"), name));
    out << QStringLiteral("Content-Transfer-Encoding: base64");
    out << headerWithParameters(
        QStringLiteral("Content-Disposition: attachment"), parameterLines(QStringLiteral("filename"), name));
    out << QString();
    out << base64Lines(bytes);
    return out;
}

QStringList multipartHeader(const QString& subtype, const QString& boundary)
{
    return { QLatin1String("Content-Type: multipart/") + subtype + u';',
        QLatin1String("        boundary=\"") + boundary + u'"' };
}

// The parts of a multipart body, each after its boundary line, with the closing line.
QStringList multipartBody(const QString& boundary, const QList<QStringList>& parts, bool preamble)
{
    QStringList out;
    if (preamble)
        out << kPreamble;
    // Each part brings its own headers and empty line, so it follows the boundary line directly.
    // The line break before a boundary belongs to the boundary, so the part's content gains
    // nothing.
    for (const QStringList& part : parts)
        out << QLatin1String("--") + boundary << part;
    out << QLatin1String("--") + boundary + QLatin1String("--");
    return out;
}

QString addressList(const QStringList& addresses)
{
    QStringList trimmed;
    for (const QString& a : addresses)
        trimmed << Rt::trimBlanks(a);
    return trimmed.join(QLatin1String(", "));
}

} // namespace

// Tests only length and characters: 254 characters pass and 255 do not, and an empty address or
// one without "@" passes too.
bool isAcceptableAddress(const QString& address)
{
    if (address.size() > kLongestAddress)
        return false;
    for (QChar c : address) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == u'<' || c == u'>')
            return false;
    }
    return true;
}

QStringList bodyLines(const QString& text)
{
    QString normal = text;
    // The pairs go first, or the CR and LF of one pair would each become a break. "a\r\nb\vc"
    // gives three lines; an empty text gives one empty line.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(u'\r', u'\n');
    normal.replace(u'\v', u'\n');
    return normal.split(u'\n');
}

QStringList quotedPrintable(const QStringList& lines)
{
    static const char hex[] = "0123456789ABCDEF";
    QStringList out;
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8();
        QString current;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes.at(i));
            const bool last = i + 1 == bytes.size();
            QString token;
            // Works on UTF-8 bytes: "é" becomes "=C3=A9". A blank or tab ending the line is
            // encoded too, since it could be lost on the way.
            if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last))
                token = QChar(b);
            else
                token = QString(u'=') + QLatin1Char(hex[b >> 4]) + QLatin1Char(hex[b & 15]);
            // A soft break ("=" at the end) keeps every line within 76 characters.
            if (current.size() + token.size() > kBodyWidth - 1
                && !(last && current.size() + token.size() <= kBodyWidth)) {
                // Tokens fill 75 characters and leave one for "="; the final token may take that
                // place, as no soft break follows it. So 76 letters stay on one line, and 77
                // become 75 with "=", then 2. Tokens are added whole, so no =XX is cut.
                out << current + u'=';
                current.clear();
            }
            current += token;
        }
        out << current;
    }
    return out;
}

QString unstructuredValue(const QString& text)
{
    const QString plain = withoutLineBreaks(text);
    return needsEncoding(plain) ? encodedWords(plain) : plain;
}

QString phrase(const QString& text)
{
    const QString plain = withoutLineBreaks(text);
    if (needsEncoding(plain))
        return encodedWords(plain);
    // Backslashes are doubled first; done second, this would double those put before the quotes.
    // Encoded words have returned above, because they are not recognised inside a quoted string.
    QString quoted = plain;
    quoted.replace(u'\\', QLatin1String("\\\\"));
    quoted.replace(u'"', QLatin1String("\\\""));
    return u'"' + quoted + u'"';
}

QStringList folded(const QString& name, const QString& value)
{
    QStringList out;
    QString line = name + QLatin1String(": ");
    const QStringList words = value.split(u' ');
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        const bool first = i == 0;
        // The blank at the break starts the next line, so joining the lines gives the value back.
        // With 70 characters on the line, a word of 7 still fits (78) and one of 8 moves down. The
        // ":" test keeps a value that starts with blanks from leaving the header's name alone on
        // its line.
        if (!first && line.size() + 1 + word.size() > kHeaderWidth && !Rt::trimBlanks(line).endsWith(u':')) {
            out << line;
            line = u' ' + word;
        } else {
            line += (first ? QString() : QStringLiteral(" ")) + word;
        }
    }
    out << line;
    return out;
}

QString dateText(const QDateTime& date)
{
    const QLocale c = QLocale::c();
    const int offset = date.offsetFromUtc() / 60;
    // The sign is written apart from the digits: -210 minutes gives "-0330", and -30 gives
    // "-0030", where the hours alone are 0 and carry no sign.
    const int minutes = std::abs(offset);
    return c.toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + (offset < 0 ? u'-' : u'+')
        + Rt::zeroPad(minutes / 60, 2) + Rt::zeroPad(minutes % 60, 2);
}

QStringList priorityLines(int32_t priority)
{
    switch (priority) {
    case PRIORITY_HIGHEST:
        return { QStringLiteral("X-Priority: 1 (Highest)"), QStringLiteral("X-MSMail-Priority: High") };
    case PRIORITY_HIGH:
        return { QStringLiteral("X-Priority: 2 (High)"), QStringLiteral("X-MSMail-Priority: High") };
    case PRIORITY_NORMAL:
        return { QStringLiteral("X-Priority: 3 (Normal)"), QStringLiteral("X-MSMail-Priority: Normal") };
    case PRIORITY_LOW:
        return { QStringLiteral("X-Priority: 4 (Low)"), QStringLiteral("X-MSMail-Priority: Low") };
    case PRIORITY_LOWEST:
        return { QStringLiteral("X-Priority: 5 (Lowest)"), QStringLiteral("X-MSMail-Priority: Low") };
    default:
        return {};
    }
}

QString mailerLine()
{
    return QLatin1String("X-Mailer: Velmora Mailer, Build ") + QString::number(VlmMailIds::kVersionMajor) + u'.'
        + QString::number(VlmMailIds::kVersionMinor) + u'.' + Rt::zeroPad(VlmMailIds::kVersionRevision, 3);
}

QStringList lines(const MailMessageParts& parts)
{
    // The attachments first: one that cannot be read stops the message before anything is sent.
    QList<QStringList> attachments;
    for (const QString& path : parts.attachments)
        attachments << attachmentPart(path);

    QStringList out;
    // Without a sender the program that delivers the message (sendmail) writes the From line.
    if (!parts.senderAddress.isEmpty())
        out << folded(QStringLiteral("From"),
            (parts.displayName.isEmpty() ? QString() : phrase(parts.displayName) + u' ') + u'<'
                + withoutLineBreaks(parts.senderAddress) + u'>');
    out << folded(
        QStringLiteral("To"), parts.to.isEmpty() ? QStringLiteral("undisclosed-recipients:;") : addressList(parts.to));
    if (!parts.cc.isEmpty())
        out << folded(QStringLiteral("Cc"), addressList(parts.cc));
    if (!parts.replyAddress.isEmpty() && parts.replyAddress.toLower() != parts.senderAddress.toLower())
        out << folded(QStringLiteral("Reply-To"), withoutLineBreaks(parts.replyAddress));
    out << folded(QStringLiteral("Subject"), unstructuredValue(parts.subject));
    out << QLatin1String("Date: ") + dateText(parts.date);
    out << QLatin1String("Message-ID: <") + parts.messageId + u'>';
    out << QStringLiteral("MIME-Version: 1.0");

    const bool html = !parts.htmlBody.isEmpty();
    QStringList body;
    QStringList contentType;
    const QStringList text = textPart(QStringLiteral("plain"), parts.textBody);
    if (!html && attachments.isEmpty()) {
        // A single text needs no multipart: its two header lines join the message's own header,
        // and the empty line at index 2 is left out because one is added before the body below.
        contentType = text.mid(0, 2);
        body = text.mid(3);
    } else {
        QStringList content;
        if (html) {
            // `newBoundary` is called once for each multipart, so it must be set when there is
            // HTML or an attachment. With both, the two results must differ, or the inner boundary
            // would also split the outer part.
            const QString boundary = parts.newBoundary();
            const QStringList alternatives = multipartBody(
                boundary, { text, textPart(QStringLiteral("html"), parts.htmlBody) }, attachments.isEmpty());
            if (attachments.isEmpty()) {
                contentType = multipartHeader(QStringLiteral("alternative"), boundary);
                body = alternatives;
            } else {
                // With attachments, the alternatives become the first part of the mixed body and
                // need a header and empty line of their own.
                content = multipartHeader(QStringLiteral("alternative"), boundary);
                content << QString() << alternatives;
            }
        } else {
            content = text;
        }
        if (!attachments.isEmpty()) {
            const QString boundary = parts.newBoundary();
            contentType = multipartHeader(QStringLiteral("mixed"), boundary);
            body = multipartBody(boundary, QList<QStringList> { content } + attachments, true);
        }
    }
    out << contentType;
    out << priorityLines(parts.priority);
    out << mailerLine();
    // This empty line ends the header; one any earlier would turn the remaining headers into body
    // text.
    out << QString();
    out << body;
    return out;
}

} // namespace MailMessageText
