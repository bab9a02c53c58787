#include "reports/CurveFits.h"

#include "host/Debug.h"
#include "reports/DescriptiveStatistics.h"

#include <QLocale>
#include <QStringList>
#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

// The straight line through the points given by the two element functions (i from 0 to n - 1).
template <typename X, typename Y> void fitLine(size_t n, X xAt, Y yAt, double& a, double& b, double& r, int16_t& status)
{
    double sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
    // Equal values are told apart from the rounding of the sums by comparing the values.
    bool xVaries = false, yVaries = false;
    for (size_t i = 0; i < n; ++i) {
        const double xi = xAt(i);
        const double yi = yAt(i);
        xVaries = xVaries || xi != xAt(0);
        yVaries = yVaries || yi != yAt(0);
        sx += xi;
        sy += yi;
        sxy += xi * yi;
        sxx += xi * xi;
        syy += yi * yi;
    }
    const double count = double(n);
    const double e = count * sxy - sx * sy;
    const double f = count * sxx - sx * sx;
    if (!xVaries || !(f > 0) || !std::isfinite(f) || !std::isfinite(e)) {
        // All x equal (or no points): no line has a slope.
        status = RegrStatus::Undefined;
        return;
    }
    b = e / f;
    a = (sy - b * sx) / count;
    const double h = f * (count * syy - sy * sy);
    if (!yVaries || !(h > 0) || !std::isfinite(h)) {
        status = RegrStatus::Undefined;
        return;
    }
    r = e / std::sqrt(h);
}

bool allPositive(std::span<const double> values)
{
    for (double value : values)
        if (!(value > 0))
            return false;
    return true;
}

// Solves the square system in place by Gaussian elimination with partial pivoting; false when a
// pivot column holds only zeros or a result is no finite number.
bool solve(std::vector<std::vector<double>>& m, std::vector<double>& rhs, std::vector<double>& solution)
{
    const size_t size = rhs.size();
    for (size_t col = 0; col < size; ++col) {
        size_t pivot = col;
        for (size_t row = col + 1; row < size; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
                pivot = row;
        if (m[pivot][col] == 0 || !std::isfinite(m[pivot][col]))
            return false;
        std::swap(m[pivot], m[col]);
        std::swap(rhs[pivot], rhs[col]);
        for (size_t row = col + 1; row < size; ++row) {
            const double factor = m[row][col] / m[col][col];
            for (size_t k = col; k < size; ++k)
                m[row][k] -= factor * m[col][k];
            rhs[row] -= factor * rhs[col];
        }
    }
    solution.assign(size, 0);
    for (size_t i = size; i-- > 0;) {
        double sum = rhs[i];
        for (size_t k = i + 1; k < size; ++k)
            sum -= m[i][k] * solution[k];
        solution[i] = sum / m[i][i];
        if (!std::isfinite(solution[i]))
            return false;
    }
    return true;
}

} // namespace

void Regr_Linear(std::span<const double> x, std::span<const double> y, double& a, double& b, double& r, int16_t& status)
{
    fitLine(
        x.size(), [&](size_t i) { return x[i]; }, [&](size_t i) { return y[i]; }, a, b, r, status);
}

void Regr_Logarithmic(
    std::span<const double> x, std::span<const double> y, double& a, double& b, double& r, int16_t& status)
{
    if (!allPositive(x)) {
        status = RegrStatus::OutOfDomain;
        return;
    }
    fitLine(
        x.size(), [&](size_t i) { return std::log(x[i]); }, [&](size_t i) { return y[i]; }, a, b, r, status);
}

void Regr_Exponential(
    std::span<const double> x, std::span<const double> y, double& a, double& b, double& r, int16_t& status)
{
    if (!allPositive(y)) {
        status = RegrStatus::OutOfDomain;
        return;
    }
    double lineA = 0, lineB = 0, lineR = 0;
    int16_t lineStatus = 0;
    fitLine(
        x.size(), [&](size_t i) { return x[i]; }, [&](size_t i) { return std::log(y[i]); }, lineA, lineB, lineR,
        lineStatus);
    if (lineStatus != 0) {
        status = lineStatus;
        return;
    }
    a = std::exp(lineA);
    b = lineB;
    r = lineR;
}

void Regr_Power(std::span<const double> x, std::span<const double> y, double& a, double& b, double& r, int16_t& status)
{
    if (!allPositive(x) || !allPositive(y)) {
        status = RegrStatus::OutOfDomain;
        return;
    }
    double lineA = 0, lineB = 0, lineR = 0;
    int16_t lineStatus = 0;
    fitLine(
        x.size(), [&](size_t i) { return std::log(x[i]); }, [&](size_t i) { return std::log(y[i]); }, lineA, lineB,
        lineR, lineStatus);
    if (lineStatus != 0) {
        status = lineStatus;
        return;
    }
    a = std::exp(lineA);
    b = lineB;
    r = lineR;
}

void Regr_Polynomial(std::span<const double> x, std::span<const double> y, int degree, std::span<double> coefficients,
    double& r, int16_t& status)
{
    const size_t n = x.size();
    const size_t terms = size_t(degree) + 1;
    if (n < terms) {
        status = RegrStatus::TooFewPoints;
        return;
    }
    // Fewer distinct x than coefficients leave the normal equations without a single solution,
    // however the rounding of the elimination turns out.
    if (std::set<double>(x.begin(), x.end()).size() < terms) {
        status = RegrStatus::Singular;
        return;
    }
    std::vector<double> s(2 * terms - 1, 0.0); // s[k] = sum of x^k
    std::vector<double> t(terms, 0.0); // t[k] = sum of x^k * y
    double sy = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        double power = 1;
        for (size_t k = 0; k < s.size(); ++k) {
            s[k] += power;
            if (k < terms)
                t[k] += power * y[i];
            power *= x[i];
        }
        sy += y[i];
        syy += y[i] * y[i];
    }
    const size_t d = terms - 1;
    std::vector<std::vector<double>> m(terms, std::vector<double>(terms));
    std::vector<double> rhs(terms);
    for (size_t i = 0; i < terms; ++i) {
        for (size_t j = 0; j < terms; ++j)
            m[i][j] = s[2 * d - i - j];
        rhs[i] = t[d - i];
    }
    std::vector<double> solution; // from the highest power down
    if (!solve(m, rhs, solution)) {
        status = RegrStatus::Singular;
        return;
    }
    const double count = double(n);
    const double variance = (syy - sy * sy / count) / (count - 1);
    if (!(variance > 0) || !std::isfinite(variance)) {
        // All y equal: no share of a variance can be explained.
        status = RegrStatus::Undefined;
        return;
    }
    double ssres = 0;
    for (size_t i = 0; i < n; ++i) {
        double fitted = 0;
        for (double c : solution)
            fitted = fitted * x[i] + c;
        ssres += (fitted - y[i]) * (fitted - y[i]);
    }
    const double rSquared = 1 - (ssres / (count - 1)) / variance;
    if (!std::isfinite(rSquared)) {
        status = RegrStatus::Singular;
        return;
    }
    for (size_t k = 0; k < terms; ++k)
        coefficients[k] = solution[d - k];
    r = rSquared;
}

void Regr_Quadratic(std::span<const double> x, std::span<const double> y, double& c2, double& c1, double& c0, double& r,
    int16_t& status)
{
    std::array<double, 3> c {};
    int16_t own = 0;
    Regr_Polynomial(x, y, 2, c, r, own);
    if (own != 0) {
        status = own;
        return;
    }
    c0 = c[0];
    c1 = c[1];
    c2 = c[2];
}

void Regr_Cubic(std::span<const double> x, std::span<const double> y, double& c3, double& c2, double& c1, double& c0,
    double& r, int16_t& status)
{
    std::array<double, 4> c {};
    int16_t own = 0;
    Regr_Polynomial(x, y, 3, c, r, own);
    if (own != 0) {
        status = own;
        return;
    }
    c0 = c[0];
    c1 = c[1];
    c2 = c[2];
    c3 = c[3];
}

void Regr_Quartic(std::span<const double> x, std::span<const double> y, double& c4, double& c3, double& c2, double& c1,
    double& c0, double& r, int16_t& status)
{
    std::array<double, 5> c {};
    int16_t own = 0;
    Regr_Polynomial(x, y, 4, c, r, own);
    if (own != 0) {
        status = own;
        return;
    }
    c0 = c[0];
    c1 = c[1];
    c2 = c[2];
    c3 = c[3];
    c4 = c[4];
}

QString Regr_GeneralText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    text.replace(u'e', u'E');
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(u'.', point);
    return text;
}

QString ResRpt_RegressionMatStr(std::span<const double> x, std::span<const double> y)
{
    return guarded(QStringLiteral("ResRpt_RegressionMatStr"), QString(), [&]() -> QString {
        if (x.size() != y.size()) {
            Debug_Assert(false, QStringLiteral("ResRpt_RegressionMatStr"));
            return QString();
        }
        // Only the records that hold both values.
        std::vector<double> px, py;
        for (size_t i = 0; i < x.size(); ++i) {
            if (Stat_IsNA(x[i]) || Stat_IsNA(y[i]) || !std::isfinite(x[i]) || !std::isfinite(y[i]))
                continue;
            px.push_back(x[i]);
            py.push_back(y[i]);
        }
        if (px.empty())
            return QStringLiteral("No data found");

        const QString crlf = QStringLiteral("\r\n");
        const QString tab = QStringLiteral("\t");
        const QString notApplicable = QStringLiteral("Not applicable to this data set");
        const auto g = [](double v) { return Regr_GeneralText(v); };
        const auto f4 = [](double v) { return Stat_Format(v, QStringLiteral("0.0000")); };

        QString text = QStringLiteral("Correlation coefficient\tRegression Type\tFormula") + crlf;
        double bestR = 0;
        QString bestName = QStringLiteral("Linear");
        const auto consider = [&](double r, const QString& name) {
            if (r > bestR) { // a tie keeps the earlier fit; NaN compares false
                bestR = r;
                bestName = name;
            }
        };
        // A fit that was not made: an empty correlation cell, its type, the note.
        const auto notMade = [&](const QString& name) { text += tab + name + tab + notApplicable + crlf; };

        double a = 0, b = 0, r = 0;
        int16_t status = 0;
        Regr_Linear(px, py, a, b, r, status);
        if (status != 0) {
            text += notApplicable + tab + QStringLiteral("Linear") + crlf;
            r = 0;
        } else {
            text += f4(r) + tab + QStringLiteral("Linear") + tab + QStringLiteral("Y = ") + g(b)
                + QStringLiteral(" * X + ") + g(a) + crlf;
        }
        bestR = r;

        status = 0;
        Regr_Logarithmic(px, py, a, b, r, status);
        if (status != 0) {
            notMade(QStringLiteral("Logarithmic curve"));
        } else {
            text += f4(r) + tab + QStringLiteral("Logarithmic curve") + tab + QStringLiteral("Y = ") + g(b)
                + QStringLiteral(" * ln(X) + ") + g(a) + crlf;
            consider(r, QStringLiteral("Logarithmic curve"));
        }

        status = 0;
        Regr_Exponential(px, py, a, b, r, status);
        if (status != 0) {
            notMade(QStringLiteral("Exponential curve"));
        } else {
            text += f4(r) + tab + QStringLiteral("Exponential curve") + tab + QStringLiteral("Y = ") + g(a)
                + QStringLiteral(" * e ^ (") + g(b) + QStringLiteral(" * X)") + crlf;
            consider(r, QStringLiteral("Exponential curve"));
        }

        status = 0;
        Regr_Power(px, py, a, b, r, status);
        if (status != 0) {
            notMade(QStringLiteral("Power curve"));
        } else {
            text += g(r) + tab + QStringLiteral("Power curve") + tab + QStringLiteral("Y = ") + g(a)
                + QStringLiteral(" * X ^ ") + g(b) + crlf;
            consider(r, QStringLiteral("Power curve"));
        }

        static const std::array<QString, 5> names { QString(), QString(), QStringLiteral("Quadratic curve"),
            QStringLiteral("Cubic curve"), QStringLiteral("Quartic curve") };
        for (int degree = 2; degree <= 4; ++degree) {
            std::array<double, 5> c {};
            status = 0;
            Regr_Polynomial(px, py, degree, c, r, status);
            const QString& name = names[size_t(degree)];
            if (status != 0) {
                notMade(name);
                continue;
            }
            QString formula = QStringLiteral("Y = ");
            for (int k = degree; k >= 1; --k) {
                formula += g(c[size_t(k)]) + (k > 1 ? QStringLiteral(" * X^%1 + ").arg(k) : QStringLiteral(" * X + "));
            }
            formula += g(c[0]);
            text += g(r) + tab + name + tab + formula + crlf;
            consider(r, name);
        }

        text += crlf + g(bestR) + tab + QStringLiteral("Best fit: ") + bestName;
        return text;
    });
}
