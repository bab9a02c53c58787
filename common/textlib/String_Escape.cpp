#include "textlib/String_Escape.h"

#include "host/Debug.h"
#include "host/Win1252.h"
#include "textlib/String_Pieces.h"
#include "textlib/TextlibInternal.h"

namespace {

QString hex(uint value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// The code point starting at i (a surrogate pair counts as one), and how many units it spans.
char32_t codePointAt(const QString& s, qsizetype i, int& units)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, s.at(i + 1));
    }
    units = 1;
    return c.unicode();
}

QString escapeHtmlImpl(const QString& text, bool attribute)
{
    // Runs of characters that stay as they are are copied whole, and a text with nothing to
    // escape (most names and values) is handed back shared instead of rebuilt.
    const QChar* d = text.constData();
    const qsizetype n = text.size();
    QString out;
    qsizetype run = 0; // where the characters not copied yet begin
    const auto flush = [&](qsizetype upTo) {
        if (out.isNull())
            out.reserve(n + n / 8 + 8);
        out.append(d + run, upTo - run);
    };
    for (qsizetype i = 0; i < n;) {
        const char16_t u = d[i].unicode();
        if (u < 0x80) {
            const char* entity = nullptr;
            switch (u) {
            case u'&':
                entity = "&amp;";
                break;
            case u'<':
                entity = "&lt;";
                break;
            case u'>':
                entity = "&gt;";
                break;
            case u'"':
                entity = attribute ? "&quot;" : nullptr;
                break;
            case u'\'':
                entity = attribute ? "&#39;" : nullptr;
                break;
            case u'\t':
                entity = attribute ? "&#9;" : nullptr;
                break;
            case u'\n':
                entity = attribute ? "&#10;" : nullptr;
                break;
            case u'\r':
                // A reference to CR is a parse error: a line break is written as LF, as the
                // browser reads every line break of a page, and a CR LF pair as one.
                if (attribute && i + 1 < n && d[i + 1] == u'\n') {
                    flush(i);
                    ++i;
                    run = i;
                    continue;
                }
                entity = attribute ? "&#10;" : nullptr;
                break;
            default:
                break;
            }
            if (entity) {
                flush(i);
                out += QLatin1String(entity);
                run = i + 1;
            }
            ++i;
            continue;
        }
        int units = 1;
        const char32_t cp = codePointAt(text, i, units);
        if (units == 1 && Win1252::isEncodable(d[i])) {
            ++i;
            continue;
        }
        flush(i);
        out += QLatin1String("&#") + QString::number(uint(cp)) + u';';
        i += units;
        run = i;
    }
    if (run == 0)
        return text;
    flush(n);
    return out;
}

} // namespace

QString EscapeHtml(const QString& text)
{
    return escapeHtmlImpl(text, false);
}

QString EscapeHtmlAttribute(const QString& text)
{
    return escapeHtmlImpl(text, true);
}

QString QuotedHtmlAttribute(const QString& value)
{
    const QString escaped = EscapeHtmlAttribute(value);
    QString out;
    out.reserve(escaped.size() + 2);
    out += u'"';
    out += escaped;
    out += u'"';
    return out;
}

QString EscapeJavaScriptInAttribute(const QString& text)
{
    return EscapeHtmlAttribute(EscapeJavaScript(text));
}

QString EscapeJavaScript(const QString& text)
{
    // As in the HTML escapes: plain runs copied whole, an unchanged text handed back shared.
    const QChar* d = text.constData();
    const qsizetype n = text.size();
    QString out;
    qsizetype run = 0; // where the characters not copied yet begin
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = d[i];
        const char16_t u = c.unicode();
        if (u >= 0x20 && u <= 0x7E && u != u'\\' && u != u'\'' && u != u'"'
            && !((u == u'/' || u == u'!') && i > 0 && d[i - 1] == u'<'))
            continue;
        if (out.isNull())
            out.reserve(n + n / 4 + 8);
        out.append(d + run, i - run);
        switch (u) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case 8:
            out += QLatin1String("\\b");
            break;
        case 12:
            out += QLatin1String("\\f");
            break;
        case u'\r':
            if (i + 1 < n && text.at(i + 1) == u'\n') {
                out += QLatin1String("\\n");
                ++i;
            } else {
                out += QLatin1String("\\r");
            }
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\'':
            out += QLatin1String("\\'");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'/':
        case u'!':
            // "</script" would end the script element and "<!--" would change how the page
            // parses the rest of it; the escaped forms mean the same character to the script.
            if (i > 0 && text.at(i - 1) == u'<')
                out += u'\\';
            out += c;
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                out += QLatin1String("\\u") + hex(c.unicode(), 4);
            else
                out += c;
        }
        run = i + 1;
    }
    if (run == 0)
        return text;
    out.append(d + run, n - run);
    return out;
}

QString EscapeRegExp(const QString& text)
{
    static const QString kMeta = QStringLiteral("\\^$#*+?.()|{}[]");
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (kMeta.contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

QString EscapeUrlPath(const QString& path)
{
    static const QByteArray kKept = QByteArrayLiteral("/-._~!$&'()*+,;=:@");
    const QByteArray bytes = path.toUtf8();
    QString out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char b : bytes) {
        const uchar u = uchar(b);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || kKept.contains(b))
            out += QChar(u);
        else
            out += u'%' + hex(u, 2);
    }
    return out;
}

QString LocalFileUrl(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    // An absolute path brings its own "/" after "file://"; a drive path and a relative one get it.
    return (p.startsWith(u'/') ? QStringLiteral("file://") : QStringLiteral("file:///")) + EscapeUrlPath(p);
}

bool IsSafeLinkAddress(const QString& address)
{
    // As a browser reads it: tabs and line breaks anywhere are dropped, controls and blanks at
    // either end are trimmed.
    QString a;
    a.reserve(address.size());
    for (const QChar c : address)
        if (c != u'\t' && c != u'\n' && c != u'\r')
            a += c;
    qsizetype from = 0;
    while (from < a.size() && a.at(from).unicode() <= 0x20)
        ++from;
    const QStringView v = QStringView(a).mid(from);
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c == u':') {
            if (i == 0)
                return true;
            const QString scheme = v.left(i).toString().toLower();
            return scheme == QLatin1String("http") || scheme == QLatin1String("https")
                || scheme == QLatin1String("mailto") || scheme == QLatin1String("ftp")
                || scheme == QLatin1String("file");
        }
        const bool schemeChar = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
            || (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
        if (!schemeChar)
            return true; // a "/", "?", "#" or other character first: a relative address
    }
    return true;
}

QString EscapeQueryString(const QString& text)
{
    return guarded(QStringLiteral("EscapeQueryString"), QString(), [&] {
        const QByteArray bytes = text.toUtf8();
        QString out;
        out.reserve(bytes.size() * 3);
        for (const char b : bytes) {
            const uchar u = uchar(b);
            if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
                out += QChar(u);
            else
                out += u'%' + hex(u, 2);
        }
        return out;
    });
}

QString EscapeXml(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r'))
            continue;
        switch (u) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString String_CSVFormat(const QString& text)
{
    return guarded(QStringLiteral("String_CSVFormat"), text, [&] {
        Debug_AssertNotEmpty(text, QStringLiteral("String_CSVFormat"));
        if (text.isEmpty())
            return QString();
        const QString q = textlib::quoteChar();
        QString s = text;
        s.replace(q, QStringLiteral("`"));
        s = String_PadCRLF(s);
        if (s.contains(u';') || s.contains(u','))
            s = q + s + q;
        return s;
    });
}

namespace {

// One character of an RTF text run: the three characters with a meaning in RTF escaped, printable
// ASCII as it is, everything else by its Windows-1252 code or, outside that code page, by its Unicode
// value.
void appendRtfChar(QString& out, QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
        out += u'\\';
        out += c;
    } else if (u >= 0x20 && u < 0x80) {
        out += c;
    } else if (Win1252::isEncodable(c)) {
        out += QLatin1String("\\'") + hex(uint(Win1252::charCode(c)), 2).toLower();
    } else {
        // RTF's \u takes a signed 16-bit value, followed by the one-character fallback for
        // readers without Unicode.
        out += QLatin1String("\\u") + QString::number(int(int16_t(u))) + u'?';
    }
}

} // namespace

QString String_ToRTF(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\r') {
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            out += QLatin1String("\\par ");
        } else if (u == u'\n') {
            out += QLatin1String("\\par ");
        } else if (u == u'\t') {
            out += QLatin1String("\\tab ");
        } else {
            appendRtfChar(out, c);
        }
    }
    return out;
}

QString String_RTFText(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            out += c;
        else
            appendRtfChar(out, c);
    }
    return out;
}

QString EscapeSqlIdentifier(const QString& name, QChar open, QChar close)
{
    QString out;
    out.reserve(name.size() + 2);
    out += open;
    for (const QChar c : name) {
        out += c;
        if (c == close)
            out += c;
    }
    out += close;
    return out;
}
