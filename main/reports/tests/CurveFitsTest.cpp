// The curve fits and the regression table: a table of point sets with the lines each must give,
// the fits' coefficients where rounding leaves the text open, the records without both values
// left out (checked by hand), the general number text and arrays of different lengths.
#include "ReportsTestSupport.h"

#include "reports/CurveFits.h"
#include "reports/DescriptiveStatistics.h"

#include <QLocale>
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
