// The everyday string procedures: taking a text apart at a separator or a position, prefix and
// suffix tests, trimming, white-space collapsing, quoting and column letters. Positions are
// 1-based; a character is one UTF-16 code unit. Procedures that own their failures report them
// through Debug_Log under their own name and return a neutral result.
#pragma once

#include <QString>
#include <QVariant>

// Spreadsheet column letters: 1 "A", 26 "Z", 27 "AA", 702 "ZZ", 703 "AAA". Below 1 is a
// condition failure and gives "".
QString String_LetterIndex(int n);
// The code of the first character in the Windows-1252 code page (63 for a character outside
// it); 0 for an empty text.
int String_Ascii(const QString& text);
// Splits at the first occurrence of separator (case-insensitive). Not found: head is the whole
// text and rest "". An empty separator is found at position 1.
void String_Decapitate(const QString& text, const QString& separator, QString& head, QString& rest);
// The part before the first occurrence of separator (exact); the whole text when absent.
QString String_LeftUpTo(const QString& text, const QString& separator);
// The part before the last occurrence of separator (case-insensitive); the whole text when absent.
QString String_LeftUpToLast(const QString& text, const QString& separator);
// The part after the first occurrence of separator (exact); "" when the separator ends the text,
// the whole text when absent.
QString String_RightFrom(const QString& text, const QString& separator);
// The text without its last n characters; "" when n is not below the length, the whole text
// when n is 0 or negative.
QString String_LeftBut(const QString& text, int n);
// The text from position start to its end. An empty text, a start below 1 or beyond the end
// is reported and gives "".
QString String_Tail(const QString& text, qsizetype start);
// The position of the next delimiter at or after start that is outside the parts enclosed by
// toggle; the length plus 1 when there is none.
qsizetype String_DelimiterPosition(
    qsizetype start, const QString& text, const QString& delimiter, const QString& toggle);
// The text, unless it is empty or blanks only; then the default.
QString String_Default(const QString& text, const QString& defaultValue);

// Whether the text, trimmed of blanks, begins with the trimmed prefix (exact). An empty text or
// a prefix of blanks only gives false.
bool String_LeftMatch(const QString& text, const QString& prefix);
// Whether the text ends with suffix (exact); an empty suffix always matches.
bool String_RightMatch(const QString& text, const QString& suffix);

// The text without leading copies of one character; a longer second argument removes nothing.
QString String_LTrimChr(const QString& text, const QString& character);
// The text without trailing copies of one character; a second argument that is not exactly one
// character is a condition failure and gives "".
QString String_RTrimChr(const QString& text, const QString& character);
// The text without its leading characters that occur in set.
QString String_LTrimAnyChr(const QString& text, const QString& set);
// Control-or-blank characters (codes 32 and below) removed at the start, the end or both ends.
QString String_LTrimCR(const QString& text);
QString String_RTrimCR(const QString& text);
QString String_TrimCR(const QString& text);
// Leading copies of pattern removed; the result is also trimmed of control-or-blank characters
// at both ends.
QString String_LTrimStr(const QString& text, const QString& pattern);
// Trailing copies of pattern removed, each followed by trailing control-or-blank characters.
QString String_RTrimStr(const QString& text, const QString& pattern);
// A mail reply line without its leading quote markers (the setting "Reply Markers", read once
// per run).
QString String_LTrimReplyMarkers(const QString& line);
// Runs of white space that begin with a blank become one blank; tabs and line breaks vanish
// together with the blanks that follow them.
QString String_DelDupWhtSpc(const QString& text);
// Every LF and CR (and, for the second, every tab) replaced by a blank.
QString String_PadCRLF(const QString& text);
QString String_PadCRLFTB(const QString& text);

// The text in double quotes, inner double quotes written as two apostrophes.
QString String_Enquote(const QString& text);
// One pair of enclosing double quotes removed and every pair of apostrophes turned back into a
// double quote; a lone double quote gives one blank.
QString String_Unquote(const QVariant& value);
