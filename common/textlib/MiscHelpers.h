// Small shared helpers: sorting an array of doubles, clamping a whole number into a range, the
// seconds count since 1 January 1970 in local time, and Base64 encoding with 76-character lines.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

// Sorts ascending in place. An array of one element is left alone; an empty array has no bounds,
// which is reported under "DblAry_Sort" and leaves it alone.
void DblAry_Sort(QList<double>& values);
// Sorts the elements first to last (0-based, both included) in place: a partition sort around
// the middle element. Bounds outside the array are reported under "DblAry_Sort_Engine".
void DblAry_Sort_Engine(QList<double>& values, qsizetype first, qsizetype last);

// A value below low becomes low, above high becomes high. low must be below high: otherwise the
// assertion is reported under "Long_ConstrainToRng" and the rule is applied all the same.
void Long_ConstrainToRng(int32_t& value, int32_t low, int32_t high);

// Whole seconds from 1 January 1970 00:00 to now, both in local time (no time-zone or summer-time
// adjustment), taken from one reading of the clock. A count beyond the 32-bit range is reported
// under "TimeSinceEpoch" and gives 0.
int32_t TimeSinceEpoch();
// The clock TimeSinceEpoch reads (local date and time); an empty function restores the system
// clock. For tests.
void TimeSinceEpoch_SetClock(std::function<QDateTime()> clock);

// Base64 (RFC 4648 alphabet, "=" padding) of the text's Windows-1252 bytes, as text. Lines of 76
// characters are separated by CR LF; the last line has no line end. An empty text gives "".
QString Base64EncodeString(const QString& text);
// The same for bytes; the result holds only ASCII characters and line breaks.
QByteArray Base64EncodeBytes(const QByteArray& bytes);
