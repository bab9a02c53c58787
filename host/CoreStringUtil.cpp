#include "host/CoreStringUtil.h"

#include "host/Win1252.h"

#include <QRegularExpression>
#include <algorithm>

const CoreStringUtil& CoreStringUtil::instance()
{
    static const CoreStringUtil util;
    return util;
}

QString CoreStringUtil::Quote(const QString& text)
{
    QString r;
    r.reserve(text.size() + 2);
    r += QLatin1Char('"');
    r += text;
    r += QLatin1Char('"');
    return r;
}

namespace {

// The value of a digit in base 10 or 16, -1 for anything else.
int digitValue(QChar d, int base)
{
    const char16_t u = d.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The character a reference body (the text between "&" and ";") stands for; 0 when it names none.
char32_t referencedChar(QStringView body)
{
    static const struct {
        const char* name;
        char32_t ch;
    } named[] = {
        { "amp", U'&' },
        { "lt", U'<' },
        { "gt", U'>' },
        { "quot", U'"' },
        { "apos", U'\'' },
        { "nbsp", 0xA0 },
    };
    if (body.isEmpty())
        return 0;
    if (body.at(0) != u'#') {
        for (const auto& e : named) {
            if (body == QLatin1String(e.name))
                return e.ch;
        }
        return 0;
    }
    QStringView digits = body.mid(1);
    int base = 10;
    if (!digits.isEmpty() && (digits.at(0) == u'x' || digits.at(0) == u'X')) {
        base = 16;
        digits = digits.mid(1);
    }
    // At most seven digits: enough for U+10FFFF in either base, too few to overflow the sum.
    if (digits.isEmpty() || digits.size() > 7)
        return 0;
    char32_t code = 0;
    for (const QChar d : digits) {
        const int v = digitValue(d, base);
        if (v < 0)
            return 0;
        code = code * base + char32_t(v);
    }
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    if (code >= 0x80 && code <= 0x9F)
        return Win1252::fromCode(int(code)).unicode();
    return code;
}

} // namespace

QString CoreStringUtil::HtmlDecode(const QString& text)
{
    // The longest reference body read: "#x" and seven digits; the named entities are shorter.
    constexpr int kMaxBody = 9;
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString r;
    r.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != u'&') {
            r += c;
            ++i;
            continue;
        }
        // Look for the ";" only as far as the longest body reaches, so a text full of "&"
        // without ";" stays linear.
        qsizetype semi = -1;
        for (qsizetype j = i + 1; j < n && j <= i + 1 + kMaxBody; ++j) {
            if (text.at(j) == u';') {
                semi = j;
                break;
            }
        }
        char32_t ch = 0;
        if (semi > i + 1)
            ch = referencedChar(QStringView(text).mid(i + 1, semi - i - 1));
        if (ch == 0) {
            r += c;
            ++i;
            continue;
        }
        const char32_t one[1] = { ch };
        r += QString::fromUcs4(one, 1);
        i = semi + 1;
    }
    return r;
}

QString CoreStringUtil::ServerFolderPath(const QString& address)
{
    QString a = address.trimmed();
    a.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype cut = a.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        a.truncate(cut);
    // The authority (host and port) ends at the first "/" after the scheme's "//"; without a
    // scheme, the first component is the host unless the address starts with "/".
    qsizetype pathStart = 0;
    const qsizetype scheme = a.indexOf(QLatin1String("://"));
    if (scheme >= 0) {
        pathStart = a.indexOf(QLatin1Char('/'), scheme + 3);
    } else if (a.startsWith(QLatin1String("//"))) {
        pathStart = a.indexOf(QLatin1Char('/'), 2);
    } else if (!a.startsWith(QLatin1Char('/'))) {
        pathStart = a.indexOf(QLatin1Char('/'));
    }
    QString path = pathStart < 0 ? QString() : a.mid(pathStart);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

int CoreStringUtil::CountOf(const QString& text, const QString& part, bool caseSensitive)
{
    if (part.isEmpty())
        return 0;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int count = 0;
    qsizetype from = 0;
    while ((from = text.indexOf(part, from, cs)) >= 0) {
        ++count;
        from += part.size();
    }
    return count;
}

QString CoreStringUtil::RemoveRange(const QString& text, int a, int b)
{
    const qsizetype len = text.size();
    const qsizetype from = std::clamp<qsizetype>(a, 0, len);
    const qsizetype to = std::clamp<qsizetype>(b, 0, len);
    if (to <= from)
        return text;
    return text.left(from) + text.mid(to);
}
