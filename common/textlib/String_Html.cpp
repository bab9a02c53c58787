#include "textlib/String_Html.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"

#include <QHash>
#include <QStringView>
#include <array>

namespace {

struct Entity {
    const char16_t* name;
    char16_t character;
};

// Applied one after another in this order, each row over the output of the rows before it, so
// "&amp;lt;" ends as "<" while "&amp;Aacute;" ends as "&Aacute;"; the order is part of the
// result. "&&amp;" stands for one ampersand, and "&nbsp;" decodes to a plain blank.
// clang-format off
constexpr std::array<Entity, 106> kEntities = {{
    {u"&Aacute;", 0xC1}, {u"&aacute;", 0xE1}, {u"&Acirc;", 0xC2},  {u"&acirc;", 0xE2},
    {u"&acute;", 0xB4},  {u"&AElig;", 0xC6},  {u"&aelig;", 0xE6},  {u"&Agrave;", 0xC0},
    {u"&agrave;", 0xE0}, {u"&&amp;", u'&'},   {u"&amp;", u'&'},    {u"&Aring;", 0xC5},
    {u"&aring;", 0xE5},  {u"&Atilde;", 0xC3}, {u"&atilde;", 0xE3}, {u"&Auml;", 0xC4},
    {u"&auml;", 0xE4},   {u"&brvbar;", 0xA6}, {u"&Ccedil;", 0xC7}, {u"&ccedil;", 0xE7},
    {u"&cedil;", 0xB8},  {u"&cent;", 0xA2},   {u"&copy;", 0xA9},   {u"&curren;", 0xA4},
    {u"&deg;", 0xB0},    {u"&divide;", 0xF7}, {u"&Eacute;", 0xC9}, {u"&eacute;", 0xE9},
    {u"&Ecirc;", 0xCA},  {u"&ecirc;", 0xEA},  {u"&Egrave;", 0xC8}, {u"&egrave;", 0xE8},
    {u"&ETH;", 0xD0},    {u"&eth;", 0xF0},    {u"&Euml;", 0xCB},   {u"&euml;", 0xEB},
    {u"&frac12;", 0xBD}, {u"&frac14;", 0xBC}, {u"&frac34;", 0xBE}, {u"&gt;", u'>'},
    {u"&Iacute;", 0xCD}, {u"&iacute;", 0xED}, {u"&icirc;", 0xEE},  {u"&iexcl;", 0xA1},
    {u"&Igrave;", 0xCC}, {u"&igrave;", 0xEC}, {u"&iquest;", 0xBF}, {u"&Iuml;", 0xCF},
    {u"&iuml;", 0xEF},   {u"&laquo;", 0xAB},  {u"&ldquo;", 0x201C}, {u"&Icirc;", 0xCE},
    {u"&lt;", u'<'},     {u"&macr;", 0xAF},   {u"&mdash;", 0x2014}, {u"&micro;", 0xB5},
    {u"&middot;", 0xB7}, {u"&nbsp;", u' '},   {u"&ndash;", 0x2013}, {u"&not;", 0xAC},
    {u"&Ntilde;", 0xD1}, {u"&ntilde;", 0xF1}, {u"&Oacute;", 0xD3}, {u"&oacute;", 0xF3},
    {u"&Ocirc;", 0xD4},  {u"&ocirc;", 0xF4},  {u"&Ograve;", 0xD2}, {u"&ograve;", 0xF2},
    {u"&ordf;", 0xAA},   {u"&ordm;", 0xBA},   {u"&Oslash;", 0xD8}, {u"&oslash;", 0xF8},
    {u"&Otilde;", 0xD5}, {u"&otilde;", 0xF5}, {u"&Ouml;", 0xD6},   {u"&ouml;", 0xF6},
    {u"&para;", 0xB6},   {u"&plusmn;", 0xB1}, {u"&pound;", 0xA3},  {u"&quot;", u'"'},
    {u"&raquo;", 0xBB},  {u"&rdquo;", 0x201D}, {u"&reg;", 0xAE},   {u"&rsquo;", 0x2019},
    {u"&sect;", 0xA7},   {u"&shy;", 0xAD},    {u"&sup1;", 0xB9},   {u"&sup2;", 0xB2},
    {u"&sup3;", 0xB3},   {u"&szlig;", 0xDF},  {u"&THORN;", 0xDE},  {u"&thorn;", 0xFE},
    {u"&times;", 0xD7},  {u"&Uacute;", 0xDA}, {u"&uacute;", 0xFA}, {u"&Ucirc;", 0xDB},
    {u"&ucirc;", 0xFB},  {u"&ugrave;", 0xF9}, {u"&Ugrave;", 0xD9}, {u"&uml;", 0xA8},
    {u"&Uuml;", 0xDC},   {u"&uuml;", 0xFC},   {u"&Yacute;", 0xDD}, {u"&yacute;", 0xFD},
    {u"&yen;", 0xA5},    {u"&yuml;", 0xFF},
}};
// clang-format on

constexpr bool sameName(const char16_t* a, const char16_t* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr int kDoubleAmpRow = 9;
constexpr int kAmpRow = 10;
static_assert(sameName(kEntities[kDoubleAmpRow].name, u"&&amp;") && sameName(kEntities[kAmpRow].name, u"&amp;"));
constexpr qsizetype kLongestName = 7; // "Aacute;": what follows the "&" of the longest name

// The row of the table whose name is exactly `name`; -1 when there is none.
int entityRow(QStringView name)
{
    static const QHash<QString, int> rows = [] {
        QHash<QString, int> h;
        for (int r = int(kEntities.size()) - 1; r >= 0; --r)
            h.insert(QStringView(kEntities[size_t(r)].name).toString(), r);
        return h;
    }();
    return rows.value(name.toString(), -1);
}

// The ";" that ends a name whose first character after "&" is at `from`: names are short and
// hold no "&". -1 when there is none.
qsizetype nameEnd(const QString& s, qsizetype from)
{
    for (qsizetype k = from; k < s.size() && k - from < kLongestName; ++k) {
        if (s.at(k) == u';')
            return k;
        if (s.at(k) == u'&')
            return -1;
    }
    return -1;
}

// The table applied row after row, each row to the output of the rows before it, in one pass
// from left to right. Only the ampersand rows ("&&amp;", then "&amp;") make text that a later
// row can match again: their "&" and the text after it form a new name. Every other match is
// the run from an "&" to the next ";", so matches of different rows never overlap and each
// can be decoded where it stands.
QString decodeTableInOrder(const QString& s)
{
    QString out;
    out.reserve(s.size());
    const QStringView view(s);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        if (s.at(i) != u'&') {
            out += s.at(i);
            ++i;
            continue;
        }
        int producedBy = -1; // the ampersand row whose "&" the text from j follows
        qsizetype j = 0;
        if (view.mid(i).startsWith(kEntities[kDoubleAmpRow].name)) {
            producedBy = kDoubleAmpRow;
            j = i + QStringView(kEntities[kDoubleAmpRow].name).size();
        } else {
            const qsizetype semicolon = nameEnd(s, i + 1);
            const int row = semicolon < 0 ? -1 : entityRow(view.mid(i, semicolon - i + 1));
            if (row < 0) {
                out += u'&';
                ++i;
                continue;
            }
            if (row != kAmpRow) {
                out += QChar(kEntities[row].character);
                i = semicolon + 1;
                continue;
            }
            producedBy = kAmpRow;
            j = semicolon + 1;
        }
        // The "&" made here meets only the rows after the one that made it.
        for (;;) {
            const qsizetype semicolon = nameEnd(s, j);
            const int row = semicolon < 0 ? -1 : entityRow(u'&' + view.mid(j, semicolon - j + 1).toString());
            if (row <= producedBy) {
                out += u'&';
                i = j;
                break;
            }
            if (row == kAmpRow) {
                producedBy = kAmpRow;
                j = semicolon + 1;
                continue;
            }
            out += QChar(kEntities[row].character);
            i = semicolon + 1;
            break;
        }
    }
    return out;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The decimal reference "&#N;" that starts at i, appended to out; the position after it, or -1
// when there is none there. A reference that names no character (0, a surrogate, beyond
// U+10FFFF) is not one, so it stays text and the rest still decodes.
qsizetype appendNumericReference(const QString& s, qsizetype i, QString& out)
{
    if (s.at(i) != u'&' || i + 1 >= s.size() || s.at(i + 1) != u'#')
        return -1;
    qsizetype j = i + 2;
    char32_t value = 0;
    bool tooLarge = false;
    while (j < s.size() && isAsciiDigit(s.at(j))) {
        value = value * 10 + char32_t(s.at(j).unicode() - u'0');
        if (value > 0x10FFFF) {
            tooLarge = true;
            value = 0x110000;
        }
        ++j;
    }
    const bool terminated = j > i + 2 && j < s.size() && s.at(j) == u';';
    const bool valid = terminated && !tooLarge && value != 0 && !(value >= 0xD800 && value <= 0xDFFF);
    if (!valid)
        return -1;
    if (QChar::requiresSurrogates(value)) {
        out += QChar(QChar::highSurrogate(value));
        out += QChar(QChar::lowSurrogate(value));
    } else {
        out += QChar(char16_t(value));
    }
    return j + 1;
}

// Decimal references "&#N;" in one left-to-right pass.
QString decodeNumericReferences(const QString& s)
{
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype next = appendNumericReference(s, i, out);
        if (next >= 0) {
            i = next;
        } else {
            out += s.at(i);
            ++i;
        }
    }
    return out;
}

} // namespace

QString String_ConvertHTM(const QString& text, bool numeric)
{
    return guarded(QStringLiteral("String_ConvertHTM"), text, [&] {
        if (!text.contains(u'&'))
            return text;
        QString s = decodeTableInOrder(text);
        if (numeric && s.contains(QLatin1String("&#")))
            s = decodeNumericReferences(s);
        return s;
    });
}

QString String_FromHTM(const QString& html)
{
    QString stripped = String_StripTags(html);
    return guarded(QStringLiteral("String_FromHTM"), stripped, [&] {
        if (stripped.isEmpty())
            return stripped;
        QString s = stripped;
        s.replace(QLatin1String("&&"), QLatin1String("&"));
        return String_ConvertHTM(s, true);
    });
}

QString String_StripTags(const QString& text)
{
    return guarded(QStringLiteral("String_StripTags"), QString(), [&] {
        if (!text.contains(u'<'))
            return text;
        const qsizetype n = text.size();
        const QStringView view(text);
        QString out;
        out.reserve(n);
        // The next ">" and the next alt=" at or after a position, found by searches that only
        // move forward, so the text is read a bounded number of times however many images it
        // holds.
        qsizetype nextClose = -2;
        qsizetype nextAlt = -2;
        qsizetype quotedAlt = -1; // the alt=" whose closing quote is in altQuote
        qsizetype altQuote = -1;
        const auto closeFrom = [&](qsizetype from) {
            if (nextClose != -1 && nextClose < from)
                nextClose = text.indexOf(u'>', from);
            return nextClose;
        };
        const auto altFrom = [&](qsizetype from) {
            if (nextAlt != -1 && nextAlt < from)
                nextAlt = text.indexOf(QLatin1String("alt=\""), from, Qt::CaseInsensitive);
            return nextAlt;
        };
        bool inTag = false;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text.at(i);
            if (c == u'<') {
                // A "<" inside a tag that is still open starts no image of its own: the tag has
                // one alt text, given once.
                if (!inTag && i + 5 < n && view.mid(i + 1, 3).compare(u"IMG", Qt::CaseInsensitive) == 0) {
                    // The alt text of this image only: the search ends at the tag's own ">", so an
                    // image without alt does not borrow the alt of a later one. An alt value
                    // without its closing quote gives no text.
                    const qsizetype tagEnd = closeFrom(i + 1);
                    const qsizetype limit = tagEnd < 0 ? n : tagEnd;
                    const qsizetype alt = altFrom(i + 1);
                    if (alt >= 0 && alt < limit) {
                        const qsizetype valueStart = alt + 5;
                        if (quotedAlt != alt) {
                            quotedAlt = alt;
                            altQuote = text.indexOf(u'"', valueStart);
                        }
                        if (altQuote >= 0)
                            out += view.mid(valueStart, altQuote - valueStart);
                    }
                }
                inTag = true;
            }
            if (!inTag)
                out += c;
            if (c == u'>')
                inTag = false;
        }
        return out;
    });
}

QString String_RHTMTags(const QString& html)
{
    return guarded(QStringLiteral("String_RHTMTags"), QString(), [&] {
        Debug_AssertNotEmpty(html, QStringLiteral("String_RHTMTags"));
        qsizetype i = html.size() - 1;
        while (i >= 0) {
            const QChar c = html.at(i);
            if (c == u' ' || c == u'\t') {
                --i;
            } else if (c == u'>' || c == u';') {
                const qsizetype open = html.lastIndexOf(c == u'>' ? u'<' : u'&', i);
                if (open < 0)
                    return html;
                i = open - 1;
            } else {
                return html.mid(i + 1);
            }
        }
        return html;
    });
}

QString String_LHTMTags(const QString& html)
{
    return guarded(QStringLiteral("String_LHTMTags"), QString(), [&] {
        Debug_AssertNotEmpty(html, QStringLiteral("String_LHTMTags"));
        const qsizetype n = html.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = html.at(i);
            const bool last = i == n - 1;
            if (c == u' ' || c == u'\t' || (last && (c == u'<' || c == u'&'))) {
                ++i;
            } else if (c == u'<' || c == u'&') {
                const qsizetype close = html.indexOf(c == u'<' ? u'>' : u';', i + 1);
                // A "<" or "&" that never closes is text ("a < b", "Fish & chips"): the run of
                // tags ends before it.
                if (close < 0)
                    return html.left(i);
                i = close + 1;
            } else {
                return html.left(i);
            }
        }
        return html;
    });
}

QString JSFromHTML(const QString& html)
{
    return guarded(QStringLiteral("JSFromHTML"), QString(), [&] {
        // Tags go first, so that a reference to "<" in the text stays text instead of opening a
        // tag that would swallow what follows it.
        return String_ConvertHTM(String_StripTags(html), true);
    });
}

QString String_DecodeEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    const QStringView view(text);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == u'&') {
            qsizetype next = appendNumericReference(text, i, out);
            for (const Entity& e : kEntities) {
                if (next >= 0)
                    break;
                const QStringView name(e.name);
                if (view.mid(i).startsWith(name)) {
                    out += QChar(e.character);
                    next = i + name.size();
                }
            }
            if (next >= 0) {
                i = next;
                continue;
            }
        }
        out += text.at(i);
        ++i;
    }
    return out;
}
