/*
 * Changes the case of whole texts, leaving the input as it is and returning the result. Where a
 * converter must tell letters from other characters it tests for A to Z, while the change itself
 * is left to Qt. The word and sentence converters walk the text once, carrying a flag from one
 * character to the next. Heading case works from both ends: it sets the last word aside first,
 * then builds the words before it one by one.
 */
#include "textlib/Case_Conversions.h"

#include "host/Debug.h"

namespace {

// Each minor word between asterisks, so "*word*" finds whole words only.
const QLatin1String kMinorWords(
    "*a*an*and*as*at*away*back*but*by*down*for*from*in*into*near*nor*of*off*on*or*out*over*past*"
    "the*thru*till*to*up*upon*with*");

bool isLowerAscii(QChar c)
{
    return c >= u'a' && c <= u'z';
}

bool isUpperAscii(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isLetterChar(QChar c)
{
    // Upper-casing first lets one range test serve both cases; é becomes É and fails it.
    return isUpperAscii(c.toUpper());
}

bool isWordChar(QChar c)
{
    return isLetterChar(c) || c == u'\'';
}

} // namespace

bool Char_IsLetter(const QString& text)
{
    Debug_Assert(text.size() <= 1, QStringLiteral("Char_IsLetter"));
    return !text.isEmpty() && isLetterChar(text.at(0));
}

QString Case_CapitalizeFirst(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString s = text;
    s[0] = s.at(0).toUpper();
    return s;
}

QString Case_CapitalizeWords(const QString& text)
{
    return guarded(QStringLiteral("Case_CapitalizeWords"), QString(), [&] {
        if (text.isEmpty())
            return text;
        QString s = text.toLower();
        bool insideWord = false;
        for (QChar& c : s) {
            const bool lower = isLowerAscii(c);
            if (lower && !insideWord)
                c = c.toUpper();
            // An apostrophe counts as inside a word even when it comes first: "don't" gives
            // "Don't", but "'tis" stays "'tis".
            insideWord = lower || c == u'\'';
        }
        return s;
    });
}

QString Case_CaseforHeadings(const QString& text)
{
    Debug_AssertNotEmpty(text, QStringLiteral("Case_CaseforHeadings"));
    const QString lower = text.toLower();

    // The tail: trailing non-letters, then the last word, which is capitalised minor or not.
    qsizetype end = lower.size();
    while (end > 0 && !isLetterChar(lower.at(end - 1)))
        --end;
    // Without a letter there is no last word, and the text goes back as given, not lower-cased.
    if (end == 0)
        return text;
    qsizetype wordStart = end;
    while (wordStart > 0 && isWordChar(lower.at(wordStart - 1)))
        --wordStart;
    // For "the end of it." end is 13 and wordStart 11, so the tail is "It." with its full stop,
    // and the loop below turns the first 11 characters into "The End of ".
    const QString tail = Case_CapitalizeFirst(lower.mid(wordStart));

    QString out;
    QString word;
    const auto flushWord = [&] {
        if (word.isEmpty())
            return;
        // A blank or a mark before the first word makes the output non-empty, so such a first
        // word keeps a minor word in lower case.
        if (out.isEmpty() || !kMinorWords.contains(QString(u'*' + word + u'*')))
            word = Case_CapitalizeFirst(word);
        out += word;
        word.clear();
    };
    for (qsizetype i = 0; i < wordStart; ++i) {
        const QChar c = lower.at(i);
        if (isWordChar(c)) {
            word += c;
        } else {
            flushWord();
            out += c;
        }
    }
    flushWord();
    return out + tail;
}

QString Case_SentenceCase(const QString& text)
{
    Debug_AssertNotEmpty(text, QStringLiteral("Case_SentenceCase"));
    QString s = text;
    bool capitalNext = true;
    for (QChar& c : s) {
        const QChar upper = c.toUpper();
        if (isUpperAscii(upper)) {
            // Only a letter uses up the pending capital, so "3 apples" becomes "3 Apples".
            c = capitalNext ? upper : c.toLower();
            capitalNext = false;
        } else if (c == u'.' || c == u'!' || c == u'?' || c == u'\r' || c == u'\n') {
            capitalNext = true;
        }
    }
    return s;
}

QString Case_ToggleCase(const QString& text)
{
    QString s = text;
    for (QChar& c : s) {
        const QChar lower = c.toLower();
        // A character that lower-casing leaves alone is lower case already or has no case; toUpper
        // changes only the former.
        c = lower != c ? lower : c.toUpper();
    }
    return s;
}
