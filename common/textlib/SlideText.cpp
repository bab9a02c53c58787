/*
 * Turns character references in markup text back into the characters they stand for. The decoder
 * copies plain characters, looks a short way past each ampersand for a semicolon, and matches the
 * name between them against five fixed names or hands its digits to the numeric parser. Whatever
 * matches nothing loses no characters.
 */
#include "textlib/SlideText.h"

#include <QStringView>

namespace {

// The character of a numeric reference's digits ("60" or "x3C"), or 0 when they name none.
char32_t numericReference(QStringView digits)
{
    bool hex = false;
    if (!digits.isEmpty() && (digits.front() == u'x' || digits.front() == u'X')) {
        hex = true;
        digits = digits.mid(1);
    }
    // Eight digits at most keep the value within 32 bits even in hexadecimal, so the sum below
    // cannot wrap before the range test.
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    char32_t value = 0;
    for (const QChar c : digits) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        if (digit < 0)
            return 0;
        // For "x3C" the value goes 3, then 3 * 16 + 12 = 60, which is "<".
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return value;
}

} // namespace

QString SlideText_Decode(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        const QChar c = text.at(pos);
        if (c != u'&') {
            out += c;
            ++pos;
            continue;
        }
        // A reference is at most "&#x10FFFF;" long: look no further for its ";".
        qsizetype semicolon = -1;
        for (qsizetype i = pos + 1; i < n && i <= pos + 10; ++i) {
            if (text.at(i) == u';') {
                semicolon = i;
                break;
            }
        }
        if (semicolon < 0) {
            out += c;
            ++pos;
            continue;
        }
        const QStringView name = QStringView(text).mid(pos + 1, semicolon - pos - 1);
        if (name == u"amp")
            out += u'&';
        else if (name == u"lt")
            out += u'<';
        else if (name == u"gt")
            out += u'>';
        else if (name == u"quot")
            out += u'"';
        else if (name == u"apos")
            out += u'\'';
        else if (name.startsWith(u'#') && numericReference(name.mid(1)) != 0) {
            const char32_t character = numericReference(name.mid(1));
            // A character above U+FFFF becomes two UTF-16 units here, which a single QChar could
            // not hold.
            out += QString::fromUcs4(&character, 1);
        } else {
            // Only the ampersand is copied and reading resumes right after it, because a real
            // reference may begin before the semicolon found: "&x&lt;" gives "&x<".
            out += c;
            ++pos;
            continue;
        }
        pos = semicolon + 1;
    }
    return out;
}
