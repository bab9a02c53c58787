// The descriptive statistics of the reports and the statistics pane: mean, mean absolute
// deviation, sample variance and standard deviation, skewness, excess kurtosis, largest and
// smallest value, median, range, sum and a Poisson term, each over the first n values of an
// array; and Stat_Format, the display text of a statistic.
//
// Sums are taken in doubles in index order, one element at a time, without compensation; the
// mean-based statistics compute the mean (and the variance) themselves. Counts are 64-bit. The
// mean of values that are all equal is that value, not the rounding of their sum over n, so equal
// values have a mean absolute deviation, variance, standard deviation, skewness and kurtosis of
// exactly 0 whether or not they are exact in binary (0.1, 1e-7).
//
// Failures: a statistic that cannot be computed (no value for a mean, n beyond the array, a
// result beyond the double range, such as a Poisson term whose power or factorial overflows)
// throws AppError (11 "Division by zero", 9 "Subscript out of range", 6 "Overflow") to its
// caller, which reports it and gives Stat_NA; Stat_Mdn, Stat_Rng and Stat_Sum report their own
// failure under their own names and give Stat_NA. A statistic never gives 0 for a failure.
#pragma once

#include <QString>
#include <bit>
#include <cstdint>
#include <span>

// The missing-value marker: the double with the bit pattern 7FEF FFFF FFFF FFB0, 79 units in the
// last place below the largest double. Every producer of statistics gives it for "no value"; the
// stores' numeric reads mark a record without a number above 0 with the same double.
inline constexpr double Stat_NA = std::bit_cast<double>(uint64_t(0x7FEFFFFFFFFFFFB0ULL));

// Whether the 64 bits of the value are those of Stat_NA (no numeric comparison).
bool Stat_IsNA(double value);

double Stat_Avg(std::span<const double> values, int64_t n);
// Mean absolute deviation about the mean.
double Stat_AbsDev(std::span<const double> values, int64_t n);
// Sample variance (denominator n - 1); 0 below two values.
double Stat_Vri(std::span<const double> values, int64_t n);
double Stat_StdDev(std::span<const double> values, int64_t n);
// n * S3 / (s^3 (n - 1)(n - 2)); 0 below three values or without spread.
double Stat_Skw(std::span<const double> values, int64_t n);
// n(n + 1) S4 / ((n - 1)(n - 2)(n - 3) v^2) - 3 (n - 1)^2 / ((n - 2)(n - 3)); 0 below four values
// or without spread.
double Stat_Krt(std::span<const double> values, int64_t n);
double Stat_Max(std::span<const double> values, int64_t n);
double Stat_Min(std::span<const double> values, int64_t n);
// The median: sorts the whole array ascending in place (the caller's array stays sorted) and
// gives the element at (U + 1) / 2 of U elements, the lower middle one for an even count. An n
// other than the array's size is reported as a failed assertion and the size is used.
double Stat_Mdn(std::span<double> values, int64_t n);
double Stat_Rng(std::span<const double> values, int64_t n);
// The sum; 0 for n = 0.
double Stat_Sum(std::span<const double> values, int64_t n);
// e^(-m) m^n / n!, m the mean: the count n serves as the event count.
double Stat_Poi(std::span<const double> values, int64_t n);

// The display text of a statistic: "NA" for Stat_NA (and for a value that is no finite number),
// otherwise the value by the pattern: "0", "0.0", "0.00", "0.0000" (as many digits after the point
// as there are "0" or "#" after it), with a final "%" the value times 100 followed by "%". A point
// is always the decimal separator (the texts go back into slide markup and are read again); a
// value half-way between two shown digits is rounded to the even one (2.5 gives "2", 0.125 with
// "0.00" gives "0.12"); a value that rounds to zero shows no minus sign. Percentages are the
// value times 100 in double arithmetic, rounded as above. A pattern without "0" or "#" gives the
// value in its shortest form.
QString Stat_Format(double value, const QString& format);
