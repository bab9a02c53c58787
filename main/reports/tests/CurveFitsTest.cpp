// The curve fits and the regression table: a table of point sets with the lines each must give,
// the fits' coefficients where rounding leaves the text open, the records without both values
// left out (checked by hand), the general number text and arrays of different lengths.
#include "ReportsTestSupport.h"

#include "reports/CurveFits.h"
#include "reports/DescriptiveStatistics.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kNotApplicable = QStringLiteral("Not applicable to this data set");

QString notMade(const QString& type)
{
    return u'\t' + type + u'\t' + kNotApplicable;
}

// The table's lines (split at CR LF).
QStringList linesOf(const QString& table)
{
    return table.split(QStringLiteral("\r\n"));
}

// The line of the type, or "" when there is none.
QString lineOf(const QStringList& lines, const QString& type)
{
    for (const QString& line : lines) {
        const QStringList cells = line.split(u'\t');
        if (cells.size() >= 2 && cells.at(1) == type)
            return line;
        if (cells.size() == 2 && cells.at(0) == kNotApplicable && cells.at(1) == type)
            return line;
    }
    return QString();
}

struct PointSet {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    // Exact lines expected (whole lines of the table), and types expected not applicable.
    QStringList exactLines;
    QStringList notApplicable;
    // Types whose formula must be there (made), whatever their digits.
    QStringList made;
    // The best-fit line, or "" when rounding decides among equal fits.
    QString best;
};

TEST(CurveFits, TheTableOfEachPointSetHasItsLines)
{
    const QString linear = QStringLiteral("Linear");
    const QString log = QStringLiteral("Logarithmic curve");
    const QString exp = QStringLiteral("Exponential curve");
    const QString power = QStringLiteral("Power curve");
    const QString quad = QStringLiteral("Quadratic curve");
    const QString cubic = QStringLiteral("Cubic curve");
    const QString quartic = QStringLiteral("Quartic curve");
    const std::vector<PointSet> sets {
        { "a straight line through three points", { 1, 2, 3 }, { 2, 4, 6 },
            { QStringLiteral("1.0000\tLinear\tY = 2 * X + 0") }, { cubic, quartic }, { log, exp, power, quad }, {} },
        { "two points", { 1, 3 }, { 2, 8 }, { QStringLiteral("1.0000\tLinear\tY = 3 * X + -1") },
            { quad, cubic, quartic }, { log, exp, power }, {} },
        { "four points on a cubic", { 1, 2, 3, 4 }, { 1, 8, 27, 64 }, {}, { quartic }, { linear, quad, cubic }, {} },
        { "two points with equal y", { 1, 2 }, { 5, 5 }, { kNotApplicable + QStringLiteral("\tLinear") },
            { log, exp, power, quad, cubic, quartic }, {}, QStringLiteral("0\tBest fit: Linear") },
        { "a zero x", { 0, 1, 2, 3, 4 }, { 1, 3, 5, 7, 9 }, { QStringLiteral("1.0000\tLinear\tY = 2 * X + 1") },
            { log, power }, { exp, quad, cubic, quartic }, QStringLiteral("1\tBest fit: Linear") },
        { "five points on three distinct x", { 1, 1, 2, 3, 3 }, { 1, 2, 3, 5, 6 }, {}, { cubic, quartic },
            { linear, log, exp, power, quad }, {} },
        { "five points on four distinct x", { 1, 2, 2, 3, 4 }, { 1, 2, 3, 5, 6 }, {}, { quartic },
            { linear, quad, cubic }, {} },
        // The line, the quadratic and the cubic all reach 1: the earliest is named.
        { "equal best correlations", { 0, 1, 2, 3 }, { 0, 1, 2, 3 },
            { QStringLiteral("1.0000\tLinear\tY = 1 * X + 0") }, { log, exp, power, quartic }, { quad, cubic },
            QStringLiteral("1\tBest fit: Linear") },
        { "all x equal", { 2, 2, 2 }, { 1, 2, 3 }, { kNotApplicable + QStringLiteral("\tLinear") },
            { log, exp, power, quad, cubic, quartic }, {}, QStringLiteral("0\tBest fit: Linear") },
    };
    for (const PointSet& set : sets) {
        SCOPED_TRACE(set.name);
        const QString table = ResRpt_RegressionMatStr(set.x, set.y);
        const QStringList lines = linesOf(table);
        ASSERT_EQ(lines.size(), 10) << table.toStdString();
        EXPECT_EQ(lines.at(0), QStringLiteral("Correlation coefficient\tRegression Type\tFormula"));
        EXPECT_EQ(lines.at(8), QString());
        EXPECT_FALSE(table.endsWith(QStringLiteral("\r\n")));
        EXPECT_TRUE(lines.at(9).contains(QStringLiteral("\tBest fit: "))) << lines.at(9).toStdString();
        for (const QString& line : set.exactLines)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << table.toStdString();
        for (const QString& type : set.notApplicable) {
            const QString expected = type == linear ? kNotApplicable + QStringLiteral("\tLinear") : notMade(type);
            EXPECT_EQ(lineOf(lines, type), expected) << table.toStdString();
        }
        for (const QString& type : set.made) {
            const QStringList cells = lineOf(lines, type).split(u'\t');
            ASSERT_EQ(cells.size(), 3) << type.toStdString() << "\n" << table.toStdString();
            EXPECT_FALSE(cells.at(0).isEmpty());
            EXPECT_TRUE(cells.at(2).startsWith(QStringLiteral("Y = "))) << cells.at(2).toStdString();
        }
        if (!set.best.isEmpty()) {
            EXPECT_EQ(lines.at(9), set.best);
        }
    }
}

TEST(CurveFits, TheFitsReproduceTheirOwnCurves)
{
    const std::vector<double> x { 1, 2, 3 };
    const std::vector<double> line { 2, 4, 6 };
    double c4 = -9, c3 = -9, c2 = -9, c1 = -9, c0 = -9, r = -9;
    int16_t status = 0;
    Regr_Quadratic(x, line, c2, c1, c0, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(c2, 0, 1e-9);
    EXPECT_NEAR(c1, 2, 1e-9);
    EXPECT_NEAR(c0, 0, 1e-9);
    EXPECT_NEAR(r, 1, 1e-12);

    // Too few points: only the status is written.
    c3 = c2 = c1 = c0 = r = -9;
    Regr_Cubic(x, line, c3, c2, c1, c0, r, status);
    EXPECT_EQ(status, RegrStatus::TooFewPoints);
    EXPECT_EQ(c3, -9);
    EXPECT_EQ(r, -9);

    const std::vector<double> cx { 1, 2, 3, 4 };
    const std::vector<double> cy { 1, 8, 27, 64 };
    status = 0;
    Regr_Cubic(cx, cy, c3, c2, c1, c0, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(c3, 1, 1e-9);
    EXPECT_NEAR(c2, 0, 1e-9);
    EXPECT_NEAR(c1, 0, 1e-9);
    EXPECT_NEAR(c0, 0, 1e-9);

    // y = 0.5 x^4 - x + 3 over five x far from the origin.
    std::vector<double> qx { 10, 11, 12, 13, 14, 15 };
    std::vector<double> qy;
    for (double v : qx)
        qy.push_back(0.5 * std::pow(v, 4) - v + 3);
    status = 0;
    Regr_Quartic(qx, qy, c4, c3, c2, c1, c0, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(c4, 0.5, 1e-6);
    EXPECT_NEAR(r, 1, 1e-9);

    // The curves through transformed points.
    const std::vector<double> ex { 0, 1, 2 };
    const std::vector<double> ey { 3, 3 * std::exp(0.5), 3 * std::exp(1.0) };
    double a = 0, b = 0;
    status = 0;
    Regr_Exponential(ex, ey, a, b, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(a, 3, 1e-12);
    EXPECT_NEAR(b, 0.5, 1e-12);
    const std::vector<double> px { 1, 2, 4 };
    const std::vector<double> py { 5, 5 * std::sqrt(2.0), 10 };
    status = 0;
    Regr_Power(px, py, a, b, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(a, 5, 1e-12);
    EXPECT_NEAR(b, 0.5, 1e-12);
    const std::vector<double> ly { 1, 1 + 2 * std::log(2.0), 1 + 2 * std::log(4.0) };
    status = 0;
    Regr_Logarithmic(px, ly, a, b, r, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(a, 1, 1e-12);
    EXPECT_NEAR(b, 2, 1e-12);
    status = 0;
    Regr_Logarithmic(ex, ey, a, b, r, status);
    EXPECT_EQ(status, RegrStatus::OutOfDomain);
}

// Points far from the origin and close to it. The expected figures are exact least squares of
// the same doubles computed outside the program, in rational arithmetic (Python's
// fractions.Fraction: the normal equations solved exactly, R² = 1 - SSres / SStot, r from the
// sums about the means), rounded to 17 digits. The three sets share their y, so the years and
// the fractions (the same x scaled and shifted) have the same correlations.
TEST(CurveFits, FitsOfXFarFromOrNearZeroAgreeWithExactLeastSquares)
{
    const std::vector<double> sales { 12.5, 14.1, 15.9, 18.2, 21.0, 23.5, 27.1, 30.2, 34.8, 38.9 };
    std::vector<double> squares; // y = x² over the years: every polynomial fits it
    for (int year = 2001; year <= 2010; ++year)
        squares.push_back(double(year) * year);
    const struct {
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
        double r; // the straight line's correlation
        std::array<double, 3> rSquared; // quadratic, cubic, quartic
        std::array<double, 5> quartic; // coefficients of x^0 .. x^4; none checked when all 0
        const char* quarticCell; // the correlation the table shows for the quartic
    } cases[] = {
        { "years", { 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010 }, sales, 0.98854370251869972,
            { 0.99955241236925618, 0.99957796912007868, 0.9995812337390424 },
            { 6108472673.7543211, -12192622.869697219, 9126.4193764570628, -3.0361888111888731,
                0.00037878787878788649 },
            "0.999581233739042" },
        { "large ids",
            { 7340032001, 7340032038, 7340032149, 7340032334, 7340032593, 7340032926, 7340033333, 7340033814,
                7340034369, 7340034998 },
            sales, 0.99210224296817018, { 0.99461697987483011, 0.99738009384929538, 0.99893285011544775 },
            { -2.185699391689132e+27, 1.1911113655215562e+18, -243414011.51776153, 0.022108346398444639,
                -7.5300561596567031e-13 },
            "0.998932850115448" },
        { "small fractions", { 0.001, 0.002, 0.003, 0.004, 0.005, 0.006, 0.007, 0.008, 0.009, 0.01 }, sales,
            0.98854370251869972, { 0.99955241236925618, 0.99957796912007868, 0.9995812337390424 },
            { 11.283333333333333, 1023.0769230769238, 195600.2331002327, -5885780.8857808104, 378787878.78787434 },
            "0.999581233739042" },
        { "years on a parabola", { 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010 }, squares,
            0.99999980109553843, { 1, 1, 1 }, {}, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double a = 0, b = 0, r = 0;
        int16_t status = 0;
        Regr_Linear(c.x, c.y, a, b, r, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(r, c.r, 1e-9);
        double previous = -1;
        for (int degree = 2; degree <= 4; ++degree) {
            std::array<double, 5> coefficients {};
            double rSquared = -9;
            status = 0;
            Regr_Polynomial(c.x, c.y, degree, coefficients, rSquared, status);
            ASSERT_EQ(status, 0) << "degree " << degree;
            EXPECT_NEAR(rSquared, c.rSquared[size_t(degree - 2)], 1e-9) << "degree " << degree;
            EXPECT_GE(rSquared, previous) << "degree " << degree << " below degree " << degree - 1;
            previous = rSquared;
            if (degree == 4 && c.quartic[4] != 0) {
                for (size_t k = 0; k < 5; ++k)
                    EXPECT_NEAR(coefficients[k], c.quartic[k], std::fabs(c.quartic[k]) * 1e-9) << "x^" << k;
            }
        }
        if (c.quarticCell) {
            const QStringList lines = linesOf(ResRpt_RegressionMatStr(c.x, c.y));
            EXPECT_EQ(lineOf(lines, QStringLiteral("Quartic curve")).section(u'\t', 0, 0),
                QString::fromLatin1(c.quarticCell));
        }
    }
}

// x 1, -, 3, 4, 5 and y 2, 5, -, 8, 11: only (1, 2), (4, 8) and (5, 11) take part. By hand:
// Sx = 10, Sy = 21, Sxy = 89, Sxx = 42, Syy = 189; e = 3·89 − 10·21 = 57, f = 3·42 − 100 = 26,
// b = 57/26, a = (21 − 10b)/3 = −4/13, r = 57/√(26·(3·189 − 441)) = 57/√3276 = 0.99587; the
// quadratic through the three points is 0.25 x² + 0.75 x + 1.
TEST(CurveFits, OnlyRecordsHoldingBothValuesArePaired)
{
    const std::vector<double> x { 1, Stat_NA, 3, 4, 5 };
    const std::vector<double> y { 2, 5, Stat_NA, 8, 11 };
    const QStringList lines = linesOf(ResRpt_RegressionMatStr(x, y));
    ASSERT_EQ(lines.size(), 10);
    const QString linear = QStringLiteral("0.9959\tLinear\tY = 2.19230769230769 * X + ");
    EXPECT_TRUE(lines.at(1).startsWith(linear)) << lines.at(1).toStdString();
    EXPECT_NEAR(lines.at(1).mid(linear.size()).toDouble(), -4.0 / 13, 1e-12);
    const QStringList quadratic = lineOf(lines, QStringLiteral("Quadratic curve")).split(u'\t');
    ASSERT_EQ(quadratic.size(), 3);
    EXPECT_EQ(quadratic.at(0), QStringLiteral("1"));
    const QStringList terms = quadratic.at(2).mid(4).split(QStringLiteral(" + "));
    ASSERT_EQ(terms.size(), 3);
    EXPECT_NEAR(terms.at(0).section(u' ', 0, 0).toDouble(), 0.25, 1e-12);
    EXPECT_NEAR(terms.at(1).section(u' ', 0, 0).toDouble(), 0.75, 1e-12);
    EXPECT_NEAR(terms.at(2).toDouble(), 1, 1e-12);

    // No record with both values.
    const std::vector<double> none { Stat_NA, 2 };
    const std::vector<double> other { 3, Stat_NA };
    EXPECT_EQ(ResRpt_RegressionMatStr(none, other), QStringLiteral("No data found"));
    EXPECT_EQ(ResRpt_RegressionMatStr({}, {}), QStringLiteral("No data found"));
}

TEST(CurveFits, ArraysOfDifferentLengthsGiveNoTable)
{
    TestEnv::clearDiagnostics();
    const std::vector<double> x { 1, 2, 3 };
    const std::vector<double> y { 1, 2 };
    EXPECT_EQ(ResRpt_RegressionMatStr(x, y), QString());
    EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("ResRpt_RegressionMatStr")), 1);
}

TEST(CurveFits, GeneralTextKeepsFifteenDigitsAndTheLocalesSeparator)
{
    const QLocale before;
    struct Case {
        double value;
        const char* c;
        const char* german;
    };
    const Case cases[] = {
        { 2, "2", "2" },
        { -0.0, "0", "0" },
        { 0.25, "0.25", "0,25" },
        { -1.0 / 3, "-0.333333333333333", "-0,333333333333333" },
        { 123456789012345678.0, "1.23456789012346E+17", "1,23456789012346E+17" },
        { 1.5e-7, "1.5E-07", "1,5E-07" },
        { 1234567.5, "1234567.5", "1234567,5" },
    };
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale::c());
        EXPECT_EQ(Regr_GeneralText(c.value), QLatin1String(c.c));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(Regr_GeneralText(c.value), QLatin1String(c.german));
    }
    QLocale::setDefault(before);
}

} // namespace
