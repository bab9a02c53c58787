#include "reports/CurveFits.h"

#include "host/Debug.h"
#include "reports/DescriptiveStatistics.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

// The straight line through the points given by the two element functions (i from 0 to n - 1),
// from sums of products taken about the means (n·Σxy - Σx·Σy of the raw sums leaves nothing of
// a spread of ten around x of ten digits).
template <typename X, typename Y> void fitLine(size_t n, X xAt, Y yAt, double& a, double& b, double& r, int16_t& status)
{
    std::vector<double> xs(n), ys(n);
    double sx = 0, sy = 0;
    // Equal values are told apart from the rounding of the sums by comparing the values.
    bool xVaries = false, yVaries = false;
    for (size_t i = 0; i < n; ++i) {
        xs[i] = xAt(i);
        ys[i] = yAt(i);
        xVaries = xVaries || xs[i] != xs[0];
        yVaries = yVaries || ys[i] != ys[0];
        sx += xs[i];
        sy += ys[i];
    }
    const double count = double(n);
    const double mx = sx / count, my = sy / count;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        const double dx = xs[i] - mx, dy = ys[i] - my;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    if (!xVaries || !(sxx > 0) || !std::isfinite(sxx) || !std::isfinite(sxy)) {
        // All x equal (or no points): no line has a slope.
        status = RegrStatus::Undefined;
        return;
    }
    b = sxy / sxx;
    a = my - b * mx;
    const double h = sxx * syy;
    if (!yVaries || !(h > 0) || !std::isfinite(h)) {
        status = RegrStatus::Undefined;
        return;
    }
    r = sxy / std::sqrt(h);
}

bool allPositive(std::span<const double> values)
{
    for (double value : values)
        if (!(value > 0))
            return false;
    return true;
}

// The least-squares polynomial of the degree through the points, on x centred and scaled onto
// [-1, 1] (u = (x - centre) / scale) and y less its mean, by Householder reflections of the
// columns 1, u, u^2 ... (no normal equations: their power sums of x up to x^8 hold nothing of a
// spread of ten years around 2005). Gives the coefficients of u^0 .. u^degree and, in
// residuals[k], the sum of squared residuals of the fit of degree k for k = 0 .. degree: the
// reflections of the first k + 1 columns are the same whatever the degree asked for, so a fit of
// a higher degree reads the same sums of the lower ones. False when a column has nothing left
// to reflect or a result is no finite number.
bool fitScaled(std::span<const double> u, std::span<const double> dy, size_t terms, std::vector<double>& solution,
    std::vector<double>& residuals)
{
    const size_t n = u.size();
    std::vector<std::vector<double>> column(terms, std::vector<double>(n));
    for (size_t i = 0; i < n; ++i) {
        double power = 1;
        for (size_t k = 0; k < terms; ++k) {
            column[k][i] = power;
            power *= u[i];
        }
    }
    std::vector<double> z(dy.begin(), dy.end());
    std::vector<double> diagonal(terms);
    residuals.assign(terms, 0);
    std::vector<double> v(n);
    for (size_t k = 0; k < terms; ++k) {
        std::vector<double>& a = column[k];
        double norm = 0;
        for (size_t i = k; i < n; ++i)
            norm += a[i] * a[i];
        norm = std::sqrt(norm);
        if (!(norm > 0) || !std::isfinite(norm))
            return false;
        const double alpha = a[k] > 0 ? -norm : norm;
        double vv = 0;
        for (size_t i = k; i < n; ++i) {
            v[i] = i == k ? a[k] - alpha : a[i];
            vv += v[i] * v[i];
        }
        const auto reflect = [&](std::vector<double>& w) {
            double dot = 0;
            for (size_t i = k; i < n; ++i)
                dot += v[i] * w[i];
            const double factor = 2 * dot / vv;
            for (size_t i = k; i < n; ++i)
                w[i] -= factor * v[i];
        };
        for (size_t j = k + 1; j < terms; ++j)
            reflect(column[j]);
        reflect(z);
        diagonal[k] = alpha;
        double tail = 0;
        for (size_t i = k + 1; i < n; ++i)
            tail += z[i] * z[i];
        residuals[k] = tail;
    }
    solution.assign(terms, 0);
    for (size_t i = terms; i-- > 0;) {
        double sum = z[i];
        for (size_t k = i + 1; k < terms; ++k)
            sum -= column[k][i] * solution[k];
        solution[i] = sum / diagonal[i];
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
    // Fewer distinct x than coefficients leave the least-squares problem without a single
    // solution, however the rounding turns out.
    if (std::set<double>(x.begin(), x.end()).size() < terms) {
        status = RegrStatus::Singular;
        return;
    }
    if (std::all_of(y.begin(), y.end(), [&](double value) { return value == y[0]; })) {
        // All y equal: no share of a variance can be explained.
        status = RegrStatus::Undefined;
        return;
    }
    const auto [lowest, highest] = std::minmax_element(x.begin(), x.end());
    const double scale = *highest / 2 - *lowest / 2;
    const double centre = *lowest + scale;
    double meanY = 0;
    for (double value : y)
        meanY += value;
    meanY /= double(n);
    std::vector<double> u(n), dy(n);
    double total = 0; // the sum of squares about the mean
    for (size_t i = 0; i < n; ++i) {
        u[i] = (x[i] - centre) / scale;
        dy[i] = y[i] - meanY;
        total += dy[i] * dy[i];
    }
    std::vector<double> solution, residuals;
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(meanY) || !(total > 0) || !std::isfinite(total)
        || !fitScaled(u, dy, terms, solution, residuals)) {
        status = RegrStatus::Singular;
        return;
    }
    // A polynomial of a higher degree fits at least as well as one of a lower degree: the
    // smallest of the sums read, so that the rounding never lets R² fall as the degree rises.
    const double ssres = *std::min_element(residuals.begin(), residuals.end());
    const double rSquared = 1 - ssres / total;
    // The coefficients of x: the polynomial in u = x / scale - centre / scale multiplied out
    // by Horner's rule, and the mean of y added back.
    std::vector<double> raw { solution[terms - 1] };
    for (size_t k = terms - 1; k-- > 0;) {
        std::vector<double> next(raw.size() + 1, 0.0);
        for (size_t j = 0; j < raw.size(); ++j) {
            next[j] += raw[j] * (-centre / scale);
            next[j + 1] += raw[j] / scale;
        }
        next[0] += solution[k];
        raw = std::move(next);
    }
    raw[0] += meanY;
    if (!std::isfinite(rSquared) || !std::all_of(raw.begin(), raw.end(), [](double c) { return std::isfinite(c); })) {
        status = RegrStatus::Singular;
        return;
    }
    for (size_t k = 0; k < terms; ++k)
        coefficients[k] = raw[k];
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
