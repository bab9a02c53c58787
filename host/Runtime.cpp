/*
 * Turns text into numbers and numbers into bounded integers, throwing AppError where the result
 * cannot be held. One scanner, leadingNumber, serves both val and valUnbounded, which differ only
 * in how they treat an infinity. It stops at the first character that does not fit and keeps what
 * came before, whereas isNumeric is a separate scan that must reach the end of the text, so the
 * two can judge the same text differently. Apart from the constant table of error texts, nothing
 * is kept between calls.
 */
#include "host/Runtime.h"

#include "host/AppError.h"

#include <QHash>
#include <cmath>

namespace Rt {

QString errorText(int number)
{
    // Built once, at the first call; later calls only look numbers up.
    static const QHash<int, const char*> texts = {
        { 3, "Return without GoSub" },
        { 5, "Invalid procedure call or argument" },
        { 6, "Overflow" },
        { 7, "Out of memory" },
        { 9, "Subscript out of range" },
        { 10, "This array is fixed or temporarily locked" },
        { 11, "Division by zero" },
        { 13, "Type mismatch" },
        { 14, "Out of string space" },
        { 16, "Expression too complex" },
        { 17, "Can't perform requested operation" },
        { 18, "User interrupt occurred" },
        { 20, "Resume without error" },
        { 28, "Out of stack space" },
        { 35, "Sub or Function not defined" },
        { 47, "Too many DLL application clients" },
        { 48, "Error in loading DLL" },
        { 49, "Bad DLL calling convention" },
        { 51, "Internal error" },
        { 52, "Bad file name or number" },
        { 53, "File not found" },
        { 54, "Bad file mode" },
        { 55, "File already open" },
        { 57, "Device I/O error" },
        { 58, "File already exists" },
        { 59, "Bad record length" },
        { 61, "Disk full" },
        { 62, "Input past end of file" },
        { 63, "Bad record number" },
        { 67, "Too many files" },
        { 68, "Device unavailable" },
        { 70, "Permission denied" },
        { 71, "Disk not ready" },
        { 74, "Can't rename with different drive" },
        { 75, "Path/File access error" },
        { 76, "Path not found" },
        { 91, "Object variable or With block variable not set" },
        { 92, "For loop not initialized" },
        { 93, "Invalid pattern string" },
        { 94, "Invalid use of Null" },
        { 322, "Can't create necessary temporary file" },
        { 380, "Invalid property value" },
        { 381, "Invalid property array index" },
        { 424, "Object required" },
        { 429, "ActiveX component can't create object" },
        { 438, "Object doesn't support this property or method" },
        { 440, "Automation error" },
        { 445, "Object doesn't support this action" },
        { 449, "Argument not optional" },
        { 457, "This key is already associated with an element of this collection" },
        { 481, "Invalid picture" },
        { 482, "Printer error" },
        { 20477, "Invalid file name" },
        { 32755, "Cancel was selected." },
    };
    const auto it = texts.constFind(number);
    return QString::fromLatin1(it != texts.cend() ? it.value() : "Application-defined or object-defined error");
}

double roundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

namespace {
template <typename T> T roundInto(double value, double lo, double hi)
{
    // Comparisons with NaN are false, so it would pass the range test below and reach a cast whose
    // result is undefined.
    if (std::isnan(value))
        throw AppError(ErrOverflow);
    // Rounding comes before the range test, so the limits apply to the rounded value. For 16 bits,
    // 32767.4 fits as 32767 and 32767.5 becomes 32768 and throws, while -32768.5 goes to the even
    // -32768 and fits.
    const double r = roundHalfEven(value);
    if (r < lo || r > hi)
        throw AppError(ErrOverflow);
    return static_cast<T>(r);
}
} // namespace

int16_t toInt16(double value)
{
    return roundInto<int16_t>(value, kInt16Min, kInt16Max);
}
int32_t toInt32(double value)
{
    return roundInto<int32_t>(value, double(kInt32Min), double(kInt32Max));
}

namespace {
// The characters the number scanner passes over. A carriage return is not among them, so it ends a
// number.
bool skippable(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads digits of the given base from `s` at `i` (skipping blanks); returns the value.
double readRadix(const QString& s, qsizetype& i, int base)
{
    // Summing in a double keeps long digit runs positive instead of wrapping: "&HFFFF" gives
    // 65535, not -1.
    double v = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (skippable(c))
            continue;
        const int d = isDigit(c)                                         ? c.unicode() - u'0'
            : (base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - u'a' + 10
                                                                         : -1;
        // A digit too large for the base ends the number like any other character: "&O18" gives 1.
        // No digits at all gives 0.
        if (d < 0 || d >= base)
            break;
        v = v * base + d;
    }
    return v;
}
} // namespace

namespace {

// The leading number, an infinity when it lies beyond the range of a double.
double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && skippable(text.at(i)))
        ++i;
    // The prefix is recognised only as the first thing after blanks. With a sign in front, as in
    // "-&H10", the decimal scan below finds no digit and the result is 0.
    if (i + 1 < n && text.at(i) == u'&') {
        const QChar k = text.at(i + 1).toUpper();
        if (k == u'H' || k == u'O') {
            i += 2;
            return readRadix(text, i, k == u'H' ? 16 : 8);
        }
    }
    QString digits;
    // Moves past blanks and peeks at the next character without consuming it, so the code that
    // accepts a character must advance i itself. At the end of the text it returns a null
    // character, which matches no test below and ends the loops.
    auto next = [&]() -> QChar {
        while (i < n && skippable(text.at(i)))
            ++i;
        return i < n ? text.at(i) : QChar();
    };
    QChar c = next();
    if (c == u'+' || c == u'-') {
        digits += c;
        ++i;
    }
    // Set by a digit on either side of the point, so ".5" and "5." are numbers while "-" and "."
    // give 0.
    bool any = false;
    while (isDigit(c = next())) {
        digits += c;
        ++i;
        any = true;
    }
    if (c == u'.') {
        digits += c;
        ++i;
        while (isDigit(c = next())) {
            digits += c;
            ++i;
            any = true;
        }
    }
    if (!any)
        return 0;
    c = next();
    if (c.toUpper() == u'E' || c.toUpper() == u'D') {
        const qsizetype save = i;
        QString exp = QStringLiteral("e");
        ++i;
        QChar s = next();
        if (s == u'+' || s == u'-') {
            exp += s;
            ++i;
        }
        bool expDigits = false;
        while (isDigit(s = next())) {
            exp += s;
            ++i;
            expDigits = true;
        }
        if (expDigits)
            digits += exp;
        else
            i = save;
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // The text is digits, a point and an exponent, so a failed reading is a number out of
    // range: too large gives an infinity, too close to 0 gives 0 (its nearest double).
    if (ok || std::isinf(v))
        return v;
    return 0;
}

} // namespace

double val(const QString& text)
{
    const double v = leadingNumber(text);
    if (std::isinf(v)) {
        // The message quotes the whole trimmed text, not just the number in it, so long input is
        // cut to 40 characters.
        QString shown = text.trimmed();
        if (shown.size() > 40)
            shown = shown.left(40) + QLatin1String("...");
        throw AppError(
            ErrOverflow, QLatin1String("The number ") + shown + QLatin1String(" is beyond the range of numbers."));
    }
    return v;
}

double valUnbounded(const QString& text)
{
    return leadingNumber(text);
}

bool isNumeric(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // A bare "&H" is too short for this branch and is refused below for want of digits. Every
    // character after the prefix must be a digit of the base, so blanks inside, which val skips,
    // make the text not numeric.
    if (t.size() > 2 && t.at(0) == u'&') {
        const QChar k = t.at(1).toUpper();
        const QString rest = t.mid(2);
        if (k == u'H' || k == u'O') {
            for (QChar c : rest) {
                const bool ok = k == u'H' ? (isDigit(c) || (c.toLower() >= u'a' && c.toLower() <= u'f'))
                                          : (c >= u'0' && c <= u'7');
                if (!ok)
                    return false;
            }
            return true;
        }
    }
    qsizetype i = 0;
    if (t.at(0) == u'+' || t.at(0) == u'-')
        ++i;
    bool digits = false;
    // A comma counts only after a digit, and group sizes are not checked: "1,23" passes and ",123"
    // does not.
    for (; i < t.size() && (isDigit(t.at(i)) || (t.at(i) == u',' && digits)); ++i)
        digits = digits || isDigit(t.at(i));
    if (i < t.size() && t.at(i) == u'.') {
        for (++i; i < t.size() && isDigit(t.at(i)); ++i)
            digits = true;
    }
    if (!digits)
        return false;
    if (i < t.size() && (t.at(i).toUpper() == u'E' || t.at(i).toUpper() == u'D')) {
        ++i;
        if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
            ++i;
        const qsizetype start = i;
        while (i < t.size() && isDigit(t.at(i)))
            ++i;
        // An exponent mark needs digits here: "1E" is refused, although val reads it as 1.
        if (i == start)
            return false;
    }
    // Anything left over, as in "12 kg", makes the text not numeric.
    return i == t.size();
}

int textCompare(const QString& a, const QString& b)
{
    // Compares by character values with case folded, not by the sorting rules of the user's
    // language.
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool textEquals(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString zeroPad(qint64 value, int digits)
{
    // The magnitude in unsigned arithmetic: negating the smallest qint64 does not fit in a qint64.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    // The width covers the digits only, and the sign goes in front: -7 with 3 digits gives "-007".
    // A longer number is not cut.
    const QString s = QString::number(magnitude).rightJustified(digits, u'0');
    return value < 0 ? QLatin1Char('-') + s : s;
}

QString trimBlanks(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    // Stopping at b keeps the length from going negative: for a text of blanks only, both ends
    // meet and the result is empty.
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace Rt
