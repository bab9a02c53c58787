/*
 * Cuts, trims, matches, pads and quotes strings. Most functions find a position and copy the part
 * beside it, and several build on each other: String_RightFrom ends in String_Tail, String_TrimCR
 * joins the two one-sided trims, and String_LTrimReplyMarkers uses String_LTrimAnyChr. String_Tail
 * and String_DelimiterPosition count characters from 1, unlike QString. String_Decapitate and
 * String_LeftUpToLast ignore case when they search; the other searches and matches are exact. The
 * reply-marker set is the only state kept between calls.
 */
#include "textlib/String_Pieces.h"

#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/SettingsStore.h"
#include "host/Win1252.h"
#include "textlib/TextlibInternal.h"

namespace {

// The reply-marker set: empty until String_LTrimReplyMarkers first reads the setting, then kept
// for the run (until the settings generation it was read at moves, SettingsStore.h).
QString gReplyMarkers;
// The starting value does not matter, because the empty marker set already forces the first read.
uint64_t gReplyMarkersGeneration = 0;

// Covers tab, line feed, carriage return and the blank, but not the no-break space (160).
bool isControlOrBlank(QChar c)
{
    return c.unicode() <= 32;
}

} // namespace

QString String_LetterIndex(int n)
{
    return guarded(QStringLiteral("String_LetterIndex"), QString(), [&] {
        if (n < 1) {
            Debug_ConditionFailure(QStringLiteral("String_LetterIndex"));
            return QString();
        }
        // Bijective base 26: there is no zero digit, so "Z" is followed by "AA" and "ZZ" by "AAA".
        QString letters;
        // The decrement maps 1..26 to 0..25 for each letter. For 28: 27 % 26 = 1 gives "B", 27 /
        // 26 = 1 leaves 0 and so "A", together "AB". Without it, 26 would come out as "BA".
        for (int m = n; m > 0; m /= 26) {
            --m;
            letters.prepend(QChar(char16_t(u'A' + m % 26)));
        }
        return letters;
    });
}

// Only the first character counts; empty text gives 0.
int String_Ascii(const QString& text)
{
    return guarded(
        QStringLiteral("String_Ascii"), 0, [&] { return text.isEmpty() ? 0 : Win1252::charCode(text.at(0)); });
}

void String_Decapitate(const QString& text, const QString& separator, QString& head, QString& rest)
{
    guarded(QStringLiteral("String_x.String_Decapitate"), [&] {
        const qsizetype p = text.indexOf(separator, 0, Qt::CaseInsensitive);
        if (p < 0) {
            head = text;
            rest.clear();
            return;
        }
        // The head is taken before rest is written, and head is written last, so text may be the
        // same object as head or rest. A loop can therefore peel a list by passing its remainder
        // as both text and rest: "a,b,c" gives "a" and "b,c".
        const QString newHead = text.left(p);
        rest = text.mid(p + separator.size());
        head = newHead;
    });
}

// The search is case-sensitive. Text without the separator comes back whole.
QString String_LeftUpTo(const QString& text, const QString& separator)
{
    return guarded(QStringLiteral("String_LeftUpTo"), text, [&] {
        Debug_AssertNotEmpty(separator, QStringLiteral("String_LeftUpTo"));
        if (text.isEmpty())
            return text;
        const qsizetype p = text.indexOf(separator);
        return p < 0 ? text : text.left(p);
    });
}

QString String_LeftUpToLast(const QString& text, const QString& separator)
{
    return guarded(QStringLiteral("String_LeftUpToLast"), text, [&] {
        Debug_AssertNotEmpty(separator, QStringLiteral("String_LeftUpToLast"));
        // The position of the last empty match is of no use for a cut, so an empty separator
        // returns the text unchanged.
        if (text.isEmpty() || separator.isEmpty())
            return text;
        const qsizetype p = text.lastIndexOf(separator, -1, Qt::CaseInsensitive);
        return p < 0 ? text : text.left(p);
    });
}

QString String_RightFrom(const QString& text, const QString& separator)
{
    return guarded(QStringLiteral("String_RightFrom"), QString(), [&] {
        Debug_AssertNotEmpty(separator, QStringLiteral("String_RightFrom"));
        const qsizetype p = text.indexOf(separator);
        // A missing separator gives the whole text, not an empty one, so the result alone does not
        // tell whether it was found.
        if (p < 0)
            return text;
        // For "key=val" the separator is at 3, so start is 3 + 1 + 1 = 5, and String_Tail returns
        // "val".
        const qsizetype start = p + separator.size() + 1; // 1-based
        // A separator at the very end leaves nothing; that is a normal result, not a misuse of
        // String_Tail.
        if (start > text.size())
            return QString();
        return String_Tail(text, start);
    });
}

QString String_LeftBut(const QString& text, int n)
{
    Debug_AssertNotEmpty(text, QStringLiteral("String_LeftBut"));
    // Out-of-range counts are clamped: zero or less keeps everything, the length or more leaves
    // nothing. "hello" with 2 gives "hel".
    if (n <= 0)
        return text;
    if (n >= text.size())
        return QString();
    return text.left(text.size() - n);
}

QString String_Tail(const QString& text, qsizetype start)
{
    return guarded(QStringLiteral("String_Tail"), text, [&] {
        Debug_AssertNotEmpty(text, QStringLiteral("String_Tail"));
        // Empty text has to be handled first, since any start from 1 up would otherwise be
        // reported as lying past the end.
        if (text.isEmpty()) {
            Debug_ConditionFailure(QStringLiteral("String_Tail"));
            return QString();
        }
        if (start < 1) {
            Debug_IllegalCase(QVariant::fromValue<qlonglong>(start), QStringLiteral("String_Tail"));
            return QString();
        }
        if (start > text.size()) {
            Debug_Programmer(
                QStringLiteral(
                    "String_Tail should not have a start location greater than the end location of the string"),
                QStringLiteral("String_Tail"));
            return QString();
        }
        return text.mid(start - 1);
    });
}

// Returns the 1-based position of the next delimiter outside quotes, or the length plus 1 when
// there is none, so the field always has result - start characters for a start within the text.
// With a,"b,c",d and a double quote as toggle, start 1 gives 2, start 3 gives 8 and start 9 gives
// 10.
qsizetype String_DelimiterPosition(
    qsizetype start, const QString& text, const QString& delimiter, const QString& toggle)
{
    return guarded(QStringLiteral("String_DelimiterPosition"), qsizetype(0), [&]() -> qsizetype {
        if (start < 1)
            throw AppError(Rt::ErrInvalidCall);
        // A toggle of more than one character never matches, so nothing counts as quoted.
        const bool hasToggle = toggle.size() == 1;
        const QStringView view(text);
        // Each call begins outside quotes, so start must not lie within a quoted part; the first
        // toggle met would then open instead of close.
        bool inside = false;
        for (qsizetype i = start; i <= text.size(); ++i) {
            // The toggle is handled before the comparison, so a delimiter may begin on a closing
            // toggle but not on an opening one. A doubled toggle flips the state twice and changes
            // nothing after it.
            if (hasToggle && text.at(i - 1) == toggle.at(0))
                inside = !inside;
            if (!inside && view.mid(i - 1, delimiter.size()) == delimiter)
                return i;
        }
        return text.size() + 1;
    });
}

// Trimming only decides whether the text counts as blank; otherwise it is returned with its own
// blanks.
QString String_Default(const QString& text, const QString& defaultValue)
{
    return textlib::trimBlanks(text).isEmpty() ? defaultValue : text;
}

bool String_LeftMatch(const QString& text, const QString& prefix)
{
    return guarded(QStringLiteral("String_LeftMatch"), false, [&] {
        if (text.isEmpty())
            return false;
        const QString p = textlib::trimBlanks(prefix);
        // Every text starts with an empty string, so without this test a blank prefix would match
        // everything.
        if (p.isEmpty())
            return false;
        return textlib::trimBlanks(text).startsWith(p);
    });
}

// Unlike String_LeftMatch, nothing is trimmed here, and an empty suffix matches any non-empty
// text.
bool String_RightMatch(const QString& text, const QString& suffix)
{
    return guarded(QStringLiteral("String_RightMatch"), false, [&] { return text.endsWith(suffix); });
}

QString String_LTrimChr(const QString& text, const QString& character)
{
    return guarded(QStringLiteral("String_LTrimChr"), text, [&] {
        // Anything but a single character leaves the text as it is, whereas String_RTrimChr
        // reports the same call and returns an empty string.
        if (character.size() != 1)
            return text;
        qsizetype b = 0;
        while (b < text.size() && text.at(b) == character.at(0))
            ++b;
        return text.mid(b);
    });
}

QString String_RTrimChr(const QString& text, const QString& character)
{
    return guarded(QStringLiteral("String_RTrimChr"), text, [&] {
        if (character.size() != 1) {
            Debug_ConditionFailure(QStringLiteral("String_RTrimChr"));
            return QString();
        }
        qsizetype e = text.size();
        while (e > 0 && text.at(e - 1) == character.at(0))
            --e;
        return text.left(e);
    });
}

// The set is a list of single characters whose order does not matter: "> > hi" with the set "> "
// gives "hi".
QString String_LTrimAnyChr(const QString& text, const QString& set)
{
    return guarded(QStringLiteral("String_LTrimAnyChr"), text, [&] {
        Debug_AssertNotEmpty(text, QStringLiteral("String_LTrimAnyChr"));
        Debug_AssertNotEmpty(set, QStringLiteral("String_LTrimAnyChr"));
        qsizetype b = 0;
        while (b < text.size() && set.contains(text.at(b)))
            ++b;
        return text.mid(b);
    });
}

QString String_LTrimCR(const QString& text)
{
    return guarded(QStringLiteral("String_LTrimCR"), QString(), [&] {
        qsizetype b = 0;
        while (b < text.size() && isControlOrBlank(text.at(b)))
            ++b;
        return text.mid(b);
    });
}

QString String_RTrimCR(const QString& text)
{
    return guarded(QStringLiteral("String_RTrimCR"), QString(), [&] {
        qsizetype e = text.size();
        while (e > 0 && isControlOrBlank(text.at(e - 1)))
            --e;
        return text.left(e);
    });
}

QString String_TrimCR(const QString& text)
{
    return guarded(QStringLiteral("String_TrimCR"), QString(), [&] { return String_LTrimCR(String_RTrimCR(text)); });
}

QString String_LTrimStr(const QString& text, const QString& pattern)
{
    if (text.isEmpty())
        return QString();
    // An empty pattern would match in each round without moving b, and the loop below would not
    // end.
    if (pattern.isEmpty()) {
        Debug_ConditionFailure(QStringLiteral("String_LTrimStr"));
        return text;
    }
    // The text is trimmed of control characters and blanks at both ends, then each leading
    // occurrence of the pattern goes with the control characters and blanks after it. The end
    // never moves once trimmed, so the work is done on positions and the text is copied once.
    qsizetype e = text.size();
    while (e > 0 && isControlOrBlank(text.at(e - 1)))
        --e;
    qsizetype b = 0;
    for (;;) {
        while (b < e && isControlOrBlank(text.at(b)))
            ++b;
        // The rest never begins with a blank or control character, so a pattern that does can
        // never match. "Re: Re: hi" with "Re:" gives "hi".
        const QStringView rest = QStringView(text).mid(b, e - b);
        if (!rest.startsWith(pattern))
            return rest.toString();
        if (rest.size() == pattern.size())
            return QString();
        b += pattern.size();
    }
}

// The end is not trimmed before the first comparison, so a blank after the pattern keeps it from
// matching, and text without a match returns untouched. "a -- --" with "--" gives "a".
QString String_RTrimStr(const QString& text, const QString& pattern)
{
    if (text.isEmpty())
        return QString();
    if (pattern.isEmpty())
        return text;
    // Each trailing occurrence goes with the control characters and blanks before it.
    qsizetype e = text.size();
    while (e > 0 && QStringView(text).left(e).endsWith(pattern)) {
        e -= pattern.size();
        while (e > 0 && isControlOrBlank(text.at(e - 1)))
            --e;
    }
    return e == text.size() ? text : text.left(e);
}

QString String_LTrimReplyMarkers(const QString& line)
{
    return guarded(QStringLiteral("String_LTrimReplyMarkers"), line, [&] {
        // An empty set counts as not yet read, so while the setting reads as empty it is fetched
        // again on each call.
        if (gReplyMarkers.isEmpty() || gReplyMarkersGeneration != SettingsStore::generation()) {
            // The quote markers of common mail programs: ">", "|", "!", ":", "'", ";", the double
            // quote, a tab and a blank.
            gReplyMarkers = AppCon_GetStr(QStringLiteral("Reply Markers"), QStringLiteral(">|!:';\"\t "));
            gReplyMarkersGeneration = SettingsStore::generation();
        }
        Debug_AssertNotEmpty(line, QStringLiteral("String_LTrimReplyMarkers"));
        return String_LTrimAnyChr(line, gReplyMarkers);
    });
}

QString String_DelDupWhtSpc(const QString& text)
{
    return guarded(QStringLiteral("String_DelDupWhtSpc"), text, [&] {
        Debug_AssertNotEmpty(text, QStringLiteral("String_DelDupWhtSpc"));
        QString out;
        out.reserve(text.size());
        // Starting as false keeps one blank of a leading run: two blanks and "a" become one blank
        // and "a".
        bool lastWasWhite = false;
        for (const QChar c : text) {
            if (c == u' ') {
                if (!lastWasWhite)
                    out += c;
                lastWasWhite = true;
            } else if (c == u'\t' || c == u'\r' || c == u'\n') {
                lastWasWhite = true;
            } else {
                out += c;
                lastWasWhite = false;
            }
        }
        return out;
    });
}

// Each line-break character becomes one blank, so length and positions stay the same and a CR LF
// pair gives two blanks. Tabs stay; String_PadCRLFTB replaces those too.
QString String_PadCRLF(const QString& text)
{
    return guarded(QStringLiteral("String_PadCRLF"), text, [&] {
        Debug_AssertNotEmpty(text, QStringLiteral("String_PadCRLF"));
        QString s = text;
        s.replace(u'\n', u' ');
        s.replace(u'\r', u' ');
        return s;
    });
}

QString String_PadCRLFTB(const QString& text)
{
    return guarded(QStringLiteral("String_PadCRLFTB"), text, [&] {
        QString s = text;
        s.replace(u'\n', u' ');
        s.replace(u'\r', u' ');
        s.replace(u'\t', u' ');
        return s;
    });
}

// A quote character inside the text becomes two apostrophes, so it cannot be taken for the closing
// one. String_Unquote turns the pair back.
QString String_Enquote(const QString& text)
{
    const QString q = textlib::quoteChar();
    QString inner = text;
    inner.replace(q, QStringLiteral("''"));
    return q + inner + q;
}

QString String_Unquote(const QVariant& value)
{
    QString s = value.toString();
    return guarded(QStringLiteral("String_Unquote"), s, [&] {
        if (s.isEmpty())
            return s;
        const QString q = textlib::quoteChar();
        if (s.startsWith(q) && s.endsWith(q)) {
            // A lone quote character both starts and ends with itself; there is no inside to cut
            // out, and it yields one blank. The cut in the other branch relies on the quote being
            // one character long.
            if (s == q)
                s = QStringLiteral(" ");
            else
                s = s.mid(1, s.size() - 2);
        }
        // This comes after the outer quotes are removed: done first, it could create quote
        // characters at the ends that would then be stripped as if they enclosed the text. It also
        // applies to text that was not quoted.
        s.replace(QStringLiteral("''"), q);
        return s;
    });
}
