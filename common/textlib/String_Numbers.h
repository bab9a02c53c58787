// Numbers typed as free text, counted nouns and right-aligned number texts.
#pragma once

#include <QString>
#include <cstdint>

// Reads a number a user typed ("$1,234", "twelve", "5 dollars", "50%") into value, rounded half
// to even. message is "" on success, otherwise the sentence 'The text "..." is not a valid
// number.  ' followed by the reason; value is then 0. Never raises.
void String_ConvertToNumber(const QString& text, int16_t& value, QString& message);
void String_ConvertToNumber(const QString& text, int32_t& value, QString& message);
// Whether the text, after leading blanks and plus signs, starts with a digit or "-". Empty text
// is false; a text of blanks and plus signs only is true.
bool String_IsNumber(const QString& text);
// "zero questions", "one question", "two questions" ... "ten questions", then "11 questions".
QString String_Plural(int count, const QString& singular, const QString& plural);
// The number right-aligned with blanks to the width of widest's decimal text. A number wider
// than that keeps all its digits.
QString String_Padded(int number, int widest);
