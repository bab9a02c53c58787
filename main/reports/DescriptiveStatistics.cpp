#include "reports/DescriptiveStatistics.h"

#include "host/AppError.h"
#include "host/CoreNumeric.h"
#include "host/Debug.h"
#include "host/Runtime.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// The first n values; n beyond the array is a subscript out of range, as reading element n
// would be.
std::span<const double> firstValues(std::span<const double> values, int64_t n)
{
    if (n < 0 || uint64_t(n) > values.size())
        throw AppError(Rt::ErrSubscript);
    return values.first(size_t(n));
}

// A result beyond the double range (or an invalid operation) is an overflow, not a value.
double inRange(double value)
{
    if (!std::isfinite(value))
        throw AppError(Rt::ErrOverflow);
    return value;
}

double sumOf(std::span<const double> values)
{
    double sum = 0;
    for (double x : values)
        sum += x;
    return sum;
}

// Runs a statistic that reports its own failure under its own name and gives Stat_NA for it.
template <typename F> double reportedStatistic(const char* name, F&& f)
{
    return guarded(QString::fromLatin1(name), Stat_NA, std::forward<F>(f));
}

// The sum of the first n values' distances from the mean m, each raised to the power (2, 3 or 4),
// the powers multiplied out in order.
double centralPowerSum(std::span<const double> values, int64_t n, double m, int power)
{
    double sum = 0;
    for (double x : firstValues(values, n)) {
        const double d = x - m;
        double p = d;
        for (int k = 1; k < power; ++k)
            p *= d;
        sum += p;
    }
    return sum;
}

} // namespace

bool Stat_IsNA(double value)
{
    return std::bit_cast<uint64_t>(value) == std::bit_cast<uint64_t>(Stat_NA);
}

double Stat_Avg(std::span<const double> values, int64_t n)
{
    const std::span<const double> x = firstValues(values, n);
    if (n == 0)
        throw AppError(Rt::ErrDivisionByZero);
    const double mean = inRange(sumOf(x) / double(n));
    // Equal values are their own mean: the rounding of their sum (eight times 0.1 over 8 is
    // 0.09999999999999999) would leave every distance from the mean a little above zero, a
    // variance of 2e-34 instead of 0, and a skewness and kurtosis made of rounding alone.
    if (std::all_of(x.begin() + 1, x.end(), [&](double value) { return value == x[0]; }))
        return x[0];
    return mean;
}

double Stat_AbsDev(std::span<const double> values, int64_t n)
{
    const double m = Stat_Avg(values, n);
    double sum = 0;
    for (double x : firstValues(values, n))
        sum += std::fabs(x - m);
    return inRange(sum / double(n));
}

double Stat_Vri(std::span<const double> values, int64_t n)
{
    const double m = Stat_Avg(values, n);
    if (n < 2)
        return 0;
    return inRange(centralPowerSum(values, n, m, 2) / double(n - 1));
}

double Stat_StdDev(std::span<const double> values, int64_t n)
{
    return std::sqrt(Stat_Vri(values, n));
}

double Stat_Skw(std::span<const double> values, int64_t n)
{
    const double m = Stat_Avg(values, n);
    const double v = Stat_Vri(values, n);
    if (n < 3)
        return 0;
    const double s3 = centralPowerSum(values, n, m, 3);
    if (v <= 0)
        return 0;
    const double s = std::sqrt(v);
    const double N = double(n);
    return inRange(N * s3 / (s * s * s * (N - 1) * (N - 2)));
}

double Stat_Krt(std::span<const double> values, int64_t n)
{
    const double m = Stat_Avg(values, n);
    const double v = Stat_Vri(values, n);
    if (n < 4)
        return 0;
    const double s4 = centralPowerSum(values, n, m, 4);
    if (v == 0)
        return 0;
    const double N = double(n);
    const double a = N * (N + 1) / ((N - 1) * (N - 2) * (N - 3));
    const double b = (N - 1) * (N - 1) / ((N - 2) * (N - 3));
    return inRange(a * s4 / (v * v) - 3 * b);
}

double Stat_Max(std::span<const double> values, int64_t n)
{
    const std::span<const double> x = firstValues(values, std::max<int64_t>(n, 1));
    double result = x[0];
    for (size_t i = 1; i < x.size(); ++i)
        if (!(result >= x[i]))
            result = x[i];
    return result;
}

double Stat_Min(std::span<const double> values, int64_t n)
{
    const std::span<const double> x = firstValues(values, std::max<int64_t>(n, 1));
    double result = x[0];
    for (size_t i = 1; i < x.size(); ++i)
        if (result > x[i])
            result = x[i];
    return result;
}

double Stat_Mdn(std::span<double> values, int64_t n)
{
    return reportedStatistic("Stat_Mdn", [&] {
        const int64_t upper = int64_t(values.size());
        Debug_Assert(upper == n, QStringLiteral("Stat_Mdn"));
        if (upper == 0)
            throw AppError(Rt::ErrSubscript);
        std::sort(values.begin(), values.end());
        return values[size_t((upper + 1) / 2 - 1)];
    });
}

double Stat_Rng(std::span<const double> values, int64_t n)
{
    return reportedStatistic("Stat_Rng", [&] { return inRange(Stat_Max(values, n) - Stat_Min(values, n)); });
}

double Stat_Sum(std::span<const double> values, int64_t n)
{
    return reportedStatistic("Stat_Sum", [&] { return inRange(sumOf(firstValues(values, n))); });
}

double Stat_Poi(std::span<const double> values, int64_t n)
{
    const double lambda = Stat_Avg(values, n);
    // The factorial of the count beyond the double range (171 and above) throws its overflow.
    const double factorial = CoreMath::factorial(int(std::min<int64_t>(n, INT_MAX)));
    const double power = inRange(std::pow(lambda, double(n)));
    return inRange(std::exp(-lambda) * power / factorial);
}

QString Stat_Format(double value, const QString& format)
{
    if (Stat_IsNA(value) || !std::isfinite(value))
        return QStringLiteral("NA");
    const QString pattern = format.trimmed();
    const bool percent = pattern.endsWith(u'%');
    const double shown = percent ? value * 100 : value;
    if (!std::isfinite(shown))
        return QStringLiteral("NA");
    const QString suffix = percent ? QStringLiteral("%") : QString();
    const bool digits = pattern.contains(u'0') || pattern.contains(u'#');
    if (!digits)
        return QString::number(shown == 0 ? 0.0 : shown, 'g', QLocale::FloatingPointShortest) + suffix;
    int decimals = 0;
    const qsizetype point = pattern.indexOf(u'.');
    if (point >= 0)
        for (qsizetype i = point + 1; i < pattern.size() && (pattern.at(i) == u'0' || pattern.at(i) == u'#'); ++i)
            ++decimals;
    decimals = std::min(decimals, 30);
    // The exact binary value rounded to the digits shown, a tie to the even digit.
    std::array<char, 400> buffer {};
    const auto [end, error]
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), shown, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return QStringLiteral("NA");
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    if (text.startsWith(u'-')
        && !std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        text.remove(0, 1);
    return text + suffix;
}
