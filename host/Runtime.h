// The program's runtime rules, which stored files (those of earlier versions of the suite too)
// and user-visible results depend on: error numbers and their standard texts, half-to-even
// rounding into 16/32-bit integers, the leading-number parse of a text, the numeric test and
// case-insensitive comparison.
#pragma once

#include <QString>
#include <cstdint>

namespace Rt {

// Error numbers the program itself raises or tests for.
enum ErrorNumber : int {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscript = 9,
    ErrDivisionByZero = 11,
    ErrTypeMismatch = 13,
    ErrBadFileName = 52,
    ErrFileNotFound = 53,
    ErrBadFileMode = 54,
    ErrDeviceIO = 57,
    ErrFileExists = 58,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrDeviceUnavailable = 68,
    ErrPermissionDenied = 70,
    ErrDiskNotReady = 71,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrObjectNotSet = 91,
    ErrInvalidPropertyValue = 380,
    ErrCannotCreateObject = 429,
    ErrKeyExists = 457,
    ErrInvalidPicture = 481,
    ErrPrinter = 482,
    ErrInvalidFileName = 20477,
    ErrCancel = 32755,
};

constexpr int32_t kInt16Min = -32768;
constexpr int32_t kInt16Max = 32767;
constexpr int64_t kInt32Min = -2147483648LL;
constexpr int64_t kInt32Max = 2147483647LL;

// The runtime's standard text for an error number; unknown numbers give
// "Application-defined or object-defined error".
QString errorText(int number);

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double value);
// Half-to-even rounding into a 16- or 32-bit integer; a result out of range, or a value that is
// not a number, throws AppError(6).
int16_t toInt16(double value);
int32_t toInt32(double value);

// The leading number of a text, 0 when there is none. Blanks, tabs and line feeds are skipped
// anywhere in the number (" 1 2" is 12); "&H" and "&O" prefixes read hexadecimal and octal;
// the decimal point is always "."; an exponent takes "E" or "D". A number too close to 0 for a
// double reads as 0, its nearest double ("1e-400" is 0); a number beyond the range of a double
// ("1e400", "-1e400") throws AppError(6) naming it: never 0, never an infinity.
double val(const QString& text);
// The leading number as val reads it, with a number beyond the range of a double given as the
// infinity of its sign instead of the overflow error. Only for callers that compare the number
// or keep it to a range of their own, where "larger than any limit" is the right reading; a
// number that is stored or computed with comes from val.
double valUnbounded(const QString& text);

// Whether the whole text (blanks around it allowed) reads as a number: optional sign, digits
// with optional "," grouping, optional decimal part, optional exponent, or "&H"/"&O" forms.
bool isNumeric(const QString& text);

// Text comparison without regard to case: <0, 0 or >0.
int textCompare(const QString& a, const QString& b);
bool textEquals(const QString& a, const QString& b);

// The number with at least `digits` digits, zero-padded (format "000" gives 7 -> "007").
QString zeroPad(qint64 value, int digits);

// The text without its leading and trailing blanks; tabs and line breaks are not blanks and stay.
QString trimBlanks(const QString& text);

} // namespace Rt
