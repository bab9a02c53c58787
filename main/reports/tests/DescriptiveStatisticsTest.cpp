// The descriptive statistics over small arrays against their closed forms (exact where the
// arithmetic is, else within 1e-12 relative), the median's sort of the caller's array and its
// check of the count, failures given as the missing-value marker, and Stat_Format: the marker
// against its neighbours, percentages, and every pattern on a value half-way between two digits.
#include "reports/DescriptiveStatistics.h"

#include "host/AppError.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

struct Expected {
    double value;
    bool exact;
};
Expected E(double v)
{
    return { v, true };
}
Expected A(double v)
{
    return { v, false };
}

using Statistic = std::function<double(std::vector<double>&, int64_t)>;

const struct {
    const char* name;
    Statistic f;
} kStatistics[] = {
    { "avg", [](std::vector<double>& v, int64_t n) { return Stat_Avg(v, n); } },
    { "absdev", [](std::vector<double>& v, int64_t n) { return Stat_AbsDev(v, n); } },
    { "vri", [](std::vector<double>& v, int64_t n) { return Stat_Vri(v, n); } },
    { "stddev", [](std::vector<double>& v, int64_t n) { return Stat_StdDev(v, n); } },
    { "skw", [](std::vector<double>& v, int64_t n) { return Stat_Skw(v, n); } },
    { "krt", [](std::vector<double>& v, int64_t n) { return Stat_Krt(v, n); } },
    { "max", [](std::vector<double>& v, int64_t n) { return Stat_Max(v, n); } },
    { "min", [](std::vector<double>& v, int64_t n) { return Stat_Min(v, n); } },
    { "mdn", [](std::vector<double>& v, int64_t n) { return Stat_Mdn(v, n); } },
    { "rng", [](std::vector<double>& v, int64_t n) { return Stat_Rng(v, n); } },
    { "sum", [](std::vector<double>& v, int64_t n) { return Stat_Sum(v, n); } },
    { "poi", [](std::vector<double>& v, int64_t n) { return Stat_Poi(v, n); } },
};

TEST(DescriptiveStatistics, SmallArraysGiveTheirClosedForms)
{
    // In the order of kStatistics: avg, absdev, vri, stddev, skw, krt, max, min, mdn, rng, sum, poi.
    const double s1234 = std::sqrt(5.0 / 3);
    const double v12310 = 50.0 / 3;
    // clang-format off
    const struct { const char* name; std::vector<double> values; std::vector<Expected> expected; } cases[] = {
        { "one value", { 7 },
          { E(7), E(0), E(0), E(0), E(0), E(0), E(7), E(7), E(7), E(0), E(7), A(7 * std::exp(-7.0)) } },
        { "1, 2, 3, 4", { 4, 1, 3, 2 },
          { E(2.5), E(1), A(5.0 / 3), A(s1234), E(0), A(-1.2), E(4), E(1), E(2), E(3), E(10),
            A(std::exp(-2.5) * std::pow(2.5, 4) / 24) } },
        { "1, 2, 3, 10", { 1, 2, 3, 10 },
          { E(4), E(3), A(v12310), A(std::sqrt(v12310)), A(4 * 180 / (std::pow(v12310, 1.5) * 3 * 2)),
            A(20.0 / 6 * 1394 / (v12310 * v12310) - 13.5), E(10), E(1), E(2), E(9), E(16),
            A(std::exp(-4.0) * 256 / 24) } },
        { "two values", { 5, 2 },
          { E(3.5), E(1.5), E(4.5), A(std::sqrt(4.5)), E(0), E(0), E(5), E(2), E(2), E(3), E(7),
            A(std::exp(-3.5) * 3.5 * 3.5 / 2) } },
        { "three values", { 1, 6, 2 },
          { E(3), E(2), E(7), A(std::sqrt(7.0)), A(27 / std::pow(7.0, 1.5)), E(0), E(6), E(1), E(2), E(5), E(9),
            A(std::exp(-3.0) * 27 / 6) } },
        { "four equal values", { 3, 3, 3, 3 },
          { E(3), E(0), E(0), E(0), E(0), E(0), E(3), E(3), E(3), E(0), E(12), A(std::exp(-3.0) * 81 / 24) } },
    };
    // clang-format on
    for (const auto& c : cases) {
        for (size_t s = 0; s < std::size(kStatistics); ++s) {
            SCOPED_TRACE(std::string(c.name) + ": " + kStatistics[s].name);
            std::vector<double> values = c.values;
            const double got = kStatistics[s].f(values, int64_t(values.size()));
            const Expected want = c.expected.at(s);
            if (want.exact)
                EXPECT_EQ(got, want.value);
            else
                EXPECT_NEAR(got, want.value, std::fabs(want.value) * 1e-12);
        }
    }
    // The Part's rounded figures for 1, 2, 3, 10.
    const std::vector<double> values { 1, 2, 3, 10 };
    EXPECT_NEAR(Stat_Skw(values, 4), 1.76363, 1e-5);
    EXPECT_NEAR(Stat_Krt(values, 4), 3.228, 1e-12);
}

// Equal values that are not exact in binary: the sum of eight times 0.1 over 8 is
// 0.09999999999999999, and distances from that leave a variance of about 2e-34, a skewness of
// 1.247 and a kurtosis of -2.8 where every spread is 0. Three equal values and a fourth one
// (a, a, a, b with a != b, by hand: mean a + d/4, v = d^2/4, S3 = 3d^3/8, S4 = 21d^4/64 for
// d = b - a) have a skewness of 2 (-2 when b is below a), wherever b stands, and a kurtosis of 4.
TEST(DescriptiveStatistics, EqualValuesHaveNoSpreadWhateverTheirBinaryForm)
{
    const struct {
        double value;
        int count;
    } equal[] = { { 0.1, 8 }, { 0.3, 5 }, { 1e-7, 4 }, { 123456.789, 10 }, { -2.7, 6 }, { 0.1, 3 } };
    for (const auto& c : equal) {
        const std::vector<double> values(size_t(c.count), c.value);
        SCOPED_TRACE(testing::Message() << c.count << " times " << c.value);
        EXPECT_EQ(Stat_Avg(values, c.count), c.value);
        EXPECT_EQ(Stat_AbsDev(values, c.count), 0);
        EXPECT_EQ(Stat_Vri(values, c.count), 0);
        EXPECT_EQ(Stat_StdDev(values, c.count), 0);
        EXPECT_EQ(Stat_Skw(values, c.count), 0);
        EXPECT_EQ(Stat_Krt(values, c.count), 0);
        EXPECT_EQ(Stat_Rng(values, c.count), 0);
    }

    const struct {
        std::vector<double> values;
        double skewness;
    } oneApart[] = {
        { { 0.1, 0.1, 0.1, 0.3 }, 2 },
        { { 0.3, 0.1, 0.1, 0.1 }, 2 },
        { { 0.3, 0.3, 0.3, 0.1 }, -2 },
        { { 123456.789, 123456.789, 123456.789, 123456.79 }, 2 },
    };
    for (const auto& c : oneApart) {
        SCOPED_TRACE(testing::Message() << c.values.front() << " ... " << c.values.back());
        EXPECT_GT(Stat_Vri(c.values, 4), 0);
        EXPECT_NEAR(Stat_Skw(c.values, 4), c.skewness, 1e-6);
        EXPECT_NEAR(Stat_Krt(c.values, 4), 4, 1e-6);
    }
}

TEST(DescriptiveStatistics, TheMedianSortsTheCallersArrayAndUsesItsWholeLength)
{
    std::vector<double> values { 9, -1, 4, 4, 0.5 };
    EXPECT_EQ(Stat_Mdn(values, 5), 4);
    EXPECT_EQ(values, (std::vector<double> { -1, 0.5, 4, 4, 9 }));
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());

    // A count other than the array's length: one diagnostics line, and the whole array counts.
    std::vector<double> six { 6, 5, 4, 3, 2, 1 };
    EXPECT_EQ(Stat_Mdn(six, 4), 3);
    EXPECT_EQ(TestEnv::diagnostics().count(QStringLiteral("Stat_Mdn")), 1);
    EXPECT_EQ(six, (std::vector<double> { 1, 2, 3, 4, 5, 6 }));
}

TEST(DescriptiveStatistics, AStatisticThatCannotBeComputedIsNoValue)
{
    const double big = std::numeric_limits<double>::max() / 2;
    const std::vector<double> huge { big, big, big };
    std::vector<double> none;
    // Those that report their own failure give the marker.
    EXPECT_TRUE(Stat_IsNA(Stat_Sum(huge, 3)));
    EXPECT_TRUE(Stat_IsNA(Stat_Rng(std::vector<double> { -big * 1.5, big * 1.5 }, 2)));
    EXPECT_TRUE(Stat_IsNA(Stat_Mdn(none, 0)));
    EXPECT_EQ(Stat_Sum(none, 0), 0) << "the sum of nothing is 0";
    for (const char* name : { "Stat_Sum", "Stat_Rng", "Stat_Mdn" })
        EXPECT_TRUE(TestEnv::diagnostics().contains(QString::fromLatin1(name))) << name;

    // The others leave their failure to their caller.
    const auto error = [](const std::function<double()>& f) {
        try {
            f();
        } catch (const AppError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(error([&] { return Stat_Avg(none, 0); }), 11);
    EXPECT_EQ(error([&] { return Stat_Skw(none, 0); }), 11);
    EXPECT_EQ(error([&] { return Stat_Avg(huge, 3); }), 6);
    EXPECT_EQ(error([&] { return Stat_Vri(huge, 3); }), 6);
    EXPECT_EQ(error([&] { return Stat_Max(none, 0); }), 9);
    EXPECT_EQ(error([&] { return Stat_Avg(huge, 4); }), 9) << "n beyond the array";
    // A Poisson term beyond the double range: the factorial of 171, or the power of the mean.
    const std::vector<double> many(171, 1.0);
    EXPECT_EQ(error([&] { return Stat_Poi(many, 171); }), 6);
    EXPECT_EQ(error([&] { return Stat_Poi(std::vector<double>(3, 1e200), 3); }), 6);
    const double last = std::exp(-1.0) / std::tgamma(171.0); // the largest count that still has a term
    EXPECT_NEAR(Stat_Poi(std::vector<double>(170, 1.0), 170), last, last * 1e-12);
}

TEST(DescriptiveStatistics, FormatShowsTheMarkerAsNAAndNumbersByThePattern)
{
    EXPECT_EQ(Stat_Format(Stat_NA, QStringLiteral("0.0")), QStringLiteral("NA"));
    const double below = std::nextafter(Stat_NA, 0.0);
    const double above = std::nextafter(Stat_NA, std::numeric_limits<double>::infinity());
    EXPECT_FALSE(Stat_IsNA(below));
    EXPECT_TRUE(Stat_Format(below, QStringLiteral("0.0")).startsWith(QLatin1String("1797693134862299741")));
    EXPECT_TRUE(Stat_Format(below, QStringLiteral("0.0")).endsWith(QLatin1String("550528.0")));
    EXPECT_TRUE(Stat_Format(above, QStringLiteral("0")).startsWith(QLatin1String("1797693134862300")));
    EXPECT_EQ(Stat_Format(Stat_NA, QStringLiteral("0%")), QStringLiteral("NA"));
    EXPECT_EQ(Stat_Format(0.256, QStringLiteral("0.0%")), QStringLiteral("25.6%"));
    EXPECT_EQ(Stat_Format(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("0")), QStringLiteral("NA"));

    // clang-format off
    const struct { double value; const char* pattern; const char* shown; } cases[] = {
        { 2.5, "0", "2" },  { 3.5, "0", "4" },  { -2.5, "0", "-2" },  { 2.5000001, "0", "3" },
        { 0.25, "0.0", "0.2" },  { 0.75, "0.0", "0.8" },
        { 0.125, "0.00", "0.12" },  { 0.375, "0.00", "0.38" },
        { 1.03125, "0.0000", "1.0312" },  { 1.09375, "0.0000", "1.0938" },
        { 0.125, "0%", "12%" },  { 0.135, "0%", "14%" },
        { 0.1225, "0.0%", "12.2%" },  { 0.0075, "0.0%", "0.8%" },
        { 0.00125, "0.00%", "0.12%" },  { 0.00375, "0.00%", "0.38%" },
        { -0.04, "0.0", "0.0" },  { 1234567.891, "0.00", "1234567.89" },  { 16, "0.0000", "16.0000" },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Stat_Format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.shown))
            << c.value << " " << c.pattern;
}

} // namespace
