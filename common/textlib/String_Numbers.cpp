/*
 * Reads numbers typed as free text into integers, and turns integers back into counted nouns or
 * padded text. Both String_ConvertToNumber overloads hand their type's limits to one template,
 * which normalizes the text, checks it character by character, then reads the leading number,
 * rounds it and tests the range. The message carries the outcome: it is set to the failure
 * sentence at the start and cleared only after value has been stored, so an early return needs
 * only to append its reason. String_IsNumber does not run this conversion; it looks at a single
 * character.
 */
#include "textlib/String_Numbers.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "textlib/String_Pieces.h"
#include "textlib/TextlibInternal.h"

#include <array>
#include <utility>

namespace {

// The teens go first so that each becomes its own number and not the number of the shorter word
// inside it ("fourteen" is 14, not "4teen").
// clang-format off
constexpr std::array<std::pair<const char*, const char*>, 21> kNumberWords = {{
    {"thirteen", "13"}, {"fourteen", "14"}, {"fifteen", "15"},   {"sixteen", "16"},
    {"seventeen", "17"}, {"eighteen", "18"}, {"nineteen", "19"}, {"one", "1"},
    {"two", "2"},        {"three", "3"},     {"four", "4"},      {"five", "5"},
    {"six", "6"},        {"seven", "7"},     {"eight", "8"},     {"nine", "9"},
    {"ten", "10"},       {"eleven", "11"},   {"twelve", "12"},   {"dollars", "$"},
    {"dollar", "$"},
}};
// clang-format on

// Every occurrence of the word, left to right without overlaps, replaced by the digits, in one
// pass that copies the text once (a replace in place moves the rest of the text at each match).
QString replacedWord(const QString& text, QLatin1String word, QLatin1String digits)
{
    // The search resumes behind the word just replaced, so inserted digits are never searched
    // again. The word must not be empty: an empty one would match at the same position for ever.
    qsizetype at = text.indexOf(word);
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (at >= 0) {
        out.append(QStringView(text).mid(from, at - from));
        out.append(digits);
        from = at + word.size();
        at = text.indexOf(word, from);
    }
    out.append(QStringView(text).mid(from));
    return out;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// lo and hi are the limits of Int as doubles. A double holds 16-bit and 32-bit limits exactly;
// those of a 64-bit type would not all fit, so the range test would no longer be exact.
template <typename Int> void convertToNumber(const QString& text, Int& value, QString& message, double lo, double hi)
{
    try {
        const QString q = textlib::quoteChar();
        message = QLatin1String("The text ") + q + text + q + QLatin1String(" is not a valid number.  ");
        value = 0;

        QString s = textlib::trimBlanks(text);
        // Commas go wherever they stand, without a check of the grouping: "1,234" and "12,34" both
        // become "1234".
        s.remove(u',');
        qsizetype signs = 0;
        while (signs < s.size() && (s.at(signs) == u'$' || s.at(signs) == u'+'))
            ++signs;
        // Only "$" and "+" are dropped here, in any mix, so "$+5" becomes "5". A "-" stops the run
        // and stays for the parser, which is why "-$5" is later refused for its "$".
        s.remove(0, signs);
        for (const auto& [word, digits] : kNumberWords)
            s = replacedWord(s, QLatin1String(word), QLatin1String(digits));

        const qsizetype length = s.size();
        bool seenPoint = false;
        for (qsizetype i = 0; i < length; ++i) {
            const QChar c = s.at(i);
            if (isAsciiDigit(c))
                continue;
            if (c == u'+' || c == u'$') {
                message += QLatin1String("The symbol ") + c
                    + QLatin1String(" may appear only at the beginning of a number.");
                return;
            }
            // Position 0 is counted after the leading "$" and "+" have gone, so "$-5" is accepted
            // as -5.
            if (c == u'-') {
                if (i == 0)
                    continue;
                message += QLatin1String("The negative sign (-) may appear only at the beginning of a number.");
                return;
            }
            // The sign is allowed but has no effect on the value: the parse below stops in front
            // of it, so "50%" gives 50.
            if (c == u'%') {
                if (i == length - 1)
                    continue;
                message += QLatin1String("The percentage sign (%) may appear only at the end of a number.");
                return;
            }
            if (c == u'.') {
                if (!seenPoint) {
                    seenPoint = true;
                    continue;
                }
                message += QLatin1String("It contains more than one decimal point.");
                return;
            }
            // A blank, a letter or a line break ends the number: "5 dollars" reads as 5.
            s.truncate(i + 1);
            break;
        }

        // The leading number: an optional "-", digits, and a decimal point with digits.
        qsizetype k = 0;
        QString number;
        if (k < s.size() && s.at(k) == u'-')
            number += s.at(k++);
        bool anyDigit = false;
        while (k < s.size() && isAsciiDigit(s.at(k))) {
            number += s.at(k++);
            anyDigit = true;
        }
        if (k < s.size() && s.at(k) == u'.') {
            number += s.at(k++);
            while (k < s.size() && isAsciiDigit(s.at(k))) {
                number += s.at(k++);
                anyDigit = true;
            }
        }
        // A text without any digit ("abc", "", "-") is no number: reading it as 0 would pass a
        // typing mistake off as a real answer.
        if (!anyDigit) {
            message += QLatin1String("It contains no digits.");
            return;
        }

        // Rounding comes before the range test, so for int16_t "32767.4" is stored as 32767, while
        // "32767.5" rounds to 32768 and is refused. The test must precede the cast, because
        // casting a double outside the range of Int is undefined behaviour.
        const double rounded = Rt::roundHalfEven(number.toDouble());
        if (!(rounded >= lo && rounded <= hi)) {
            message += QLatin1String("It is too large or too small to store in the memory space assigned to it.");
            return;
        }
        value = static_cast<Int>(rounded);
        message.clear();
    } catch (const AppError& e) {
        // The half-built sentence is replaced as a whole, so the caller still gets a non-empty
        // message and can tell the failure from success.
        Debug_Log(e.number(), e.text(), QStringLiteral("String_ConvertToNumber"));
        message = Debug_UnexpectedErrorText(e.number());
    } catch (const std::exception& e) {
        Debug_Log(51, QString::fromLocal8Bit(e.what()), QStringLiteral("String_ConvertToNumber"));
        message = Debug_UnexpectedErrorText(51);
    }
}

} // namespace

void String_ConvertToNumber(const QString& text, int16_t& value, QString& message)
{
    convertToNumber(text, value, message, double(Rt::kInt16Min), double(Rt::kInt16Max));
}

void String_ConvertToNumber(const QString& text, int32_t& value, QString& message)
{
    convertToNumber(text, value, message, double(Rt::kInt32Min), double(Rt::kInt32Max));
}

bool String_IsNumber(const QString& text)
{
    return guarded(QStringLiteral("String_IsNumber"), false, [&] {
        if (text.isEmpty())
            return false;
        // Only the first character that is left decides: "5x" and "-" are true, while "$5", ".5"
        // and "twelve" are false although String_ConvertToNumber reads them.
        const QString rest = String_LTrimAnyChr(text, QStringLiteral(" +"));
        if (rest.isEmpty())
            return true;
        return QStringLiteral("0123456789-").contains(rest.at(0));
    });
}

QString String_Plural(int count, const QString& singular, const QString& plural)
{
    return guarded(QStringLiteral("String_Plural"), QString::number(count) + u' ' + plural, [&] {
        Debug_AssertNotEmpty(singular, QStringLiteral("String_Plural"));
        Debug_AssertNotEmpty(plural, QStringLiteral("String_Plural"));
        // The index is the count itself, so "one" must keep its place although count 1 returns
        // before the lookup.
        static const char* const kWords[]
            = { "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten" };
        if (count == 1)
            return QLatin1String("one ") + singular;
        if (count >= 0 && count <= 10)
            return QLatin1String(kWords[count]) + u' ' + plural;
        return QString::number(count) + u' ' + plural;
    });
}

QString String_Padded(int number, int widest)
{
    // A minus sign counts towards the width. With widest 100, 7 becomes two blanks and "7".
    const qsizetype width = QString::number(widest).size();
    return QString::number(number).rightJustified(width, u' ');
}
