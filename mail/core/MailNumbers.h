// The numeric test and conversion the mail settings and the set-up dialog use on stored and
// typed texts: the whole text, blanks around it allowed, reads as a number (sign, digits with
// optional "," grouping, decimal part, exponent, "&H"/"&O" forms), and the number it reads as,
// rounded half to even.
#pragma once

#include <QString>
#include <cstdint>

namespace MailNumbers {

bool isNumber(const QString& text);
// The number of a text that isNumber accepts, for a range check: one beyond the range of a
// double is the infinity of its sign, so it is out of every range.
double value(const QString& text);
// The same as a 16-bit integer; AppError 6 when it does not fit.
int16_t toInt16(const QString& text);

} // namespace MailNumbers
