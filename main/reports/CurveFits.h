// Least-squares curve fits of points (x(i), y(i)) and the regression table that compares seven of
// them: the straight line, the logarithmic, exponential and power curves (straight lines through
// transformed points) and the polynomials of degree 2 to 4 (least squares on x centred and scaled
// onto [-1, 1] by Householder reflections, the coefficients then given for x itself, so that x
// far from 0, such as years or large ids, or close to it, such as small fractions, lose nothing).
//
// A fit that cannot be made sets its status and writes nothing else: the caller clears the
// status before the next fit. The coefficients are written only by a fit that was made.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

namespace RegrStatus {
// The correlation is undefined: all x equal, or all (transformed) y equal.
constexpr int16_t Undefined = 1;
// A transform leaves its domain: ln of an x or a y that is 0 or below.
constexpr int16_t OutOfDomain = 5;
// Fewer points than the polynomial has coefficients.
constexpr int16_t TooFewPoints = 401;
// The normal equations have no single solution: fewer distinct x than coefficients, or a result
// that is no finite number.
constexpr int16_t Singular = 402;
} // namespace RegrStatus

// y = b·x + a; r the correlation coefficient.
void Regr_Linear(
    std::span<const double> x, std::span<const double> y, double& a, double& b, double& r, int16_t& status);
// y = b·ln(x) + a; r of (ln x, y).
void Regr_Logarithmic(
    std::span<const double> x, std::span<const double> y, double& a, double& b, double& r, int16_t& status);
// y = a·e^(b·x); r of (x, ln y).
void Regr_Exponential(
    std::span<const double> x, std::span<const double> y, double& a, double& b, double& r, int16_t& status);
// y = a·x^b; r of (ln x, ln y).
void Regr_Power(std::span<const double> x, std::span<const double> y, double& a, double& b, double& r, int16_t& status);

// The polynomial of the degree (2 to 4); coefficients[k] is the coefficient of x^k (degree + 1 of
// them are written); r is R² = 1 - SSres / SStot, the residual sum of squares over the sum of
// squares of y about its mean. R² never falls as the degree rises over the same points.
void Regr_Polynomial(std::span<const double> x, std::span<const double> y, int degree, std::span<double> coefficients,
    double& r, int16_t& status);
void Regr_Quadratic(std::span<const double> x, std::span<const double> y, double& c2, double& c1, double& c0, double& r,
    int16_t& status);
void Regr_Cubic(std::span<const double> x, std::span<const double> y, double& c3, double& c2, double& c1, double& c0,
    double& r, int16_t& status);
void Regr_Quartic(std::span<const double> x, std::span<const double> y, double& c4, double& c3, double& c2, double& c1,
    double& c0, double& r, int16_t& status);

// The general text of a number: up to 15 significant digits without trailing zeros, the locale's
// decimal separator, exponent form ("1.5E-07", "1E+15") for very small and very large magnitudes;
// a negative zero is "0".
QString Regr_GeneralText(double value);

// The regression table of y against x, lines ended by CR LF and cells separated by tabs:
//   "Correlation coefficient", "Regression Type", "Formula";
//   a line per fit in the order Linear, Logarithmic, Exponential, Power, Quadratic, Cubic,
//   Quartic: the correlation ("0.0000" for the first three, general text for the others), the
//   type and "Y = " and the formula; a fit that cannot be made has an empty correlation cell, its
//   type and "Not applicable to this data set" (the straight line: "Not applicable to this data
//   set" and "Linear");
//   an empty line and the best fit: its correlation and "Best fit: " with its type, without a
//   final CR LF. The best fit is the first of the largest correlation (the straight line's
//   counted as 0 when it has none).
// Only the pairs whose x and y are both numbers (not the missing-value marker) take part; "No
// data found" when none is left. Arrays of different lengths are a failure: reported under
// "ResRpt_RegressionMatStr", the empty text.
QString ResRpt_RegressionMatStr(std::span<const double> x, std::span<const double> y);
