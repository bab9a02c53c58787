// Case conversions: the letter test, first-letter and word capitalisation, heading case with
// its minor words, sentence case and toggled case. The tests look at A to Z only; the changes
// themselves use Qt's full case mapping, so accented letters change case too.
#pragma once

#include <QString>

// Whether the character, upper-cased, is A to Z. Empty text is false; a longer text is an
// assertion failure and its first character is tested.
bool Char_IsLetter(const QString& text);
QString Case_CapitalizeFirst(const QString& text);
// Title case: each word's first letter a capital, the rest lower case; an apostrophe does not end
// a word, a digit or an accented letter does.
QString Case_CapitalizeWords(const QString& text);
// Heading case: words capitalised except the minor words ("of", "the" ...) after the first; the
// last word is always capitalised.
QString Case_CaseforHeadings(const QString& text);
// A capital after the start and after ".", "!", "?", CR or LF; every other letter lower case.
QString Case_SentenceCase(const QString& text);
// Upper case becomes lower case and the other way round.
QString Case_ToggleCase(const QString& text);
