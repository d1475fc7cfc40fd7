#include "numerics/complex/complex.h"

#include <cmath>
#include <limits>

#include "core/precision/relative_precision.h"

Complex ComplexAdd(Complex z1, Complex z2) { return {z1.re + z2.re, z1.im + z2.im}; }

Complex ComplexSub(Complex z1, Complex z2) { return {z1.re - z2.re, z1.im - z2.im}; }

Complex ComplexMul(Complex z1, Complex z2, Complex* second) {
  Complex r{z1.re * z2.re - z1.im * z2.im, z1.im * z2.re + z1.re * z2.im};
  if (second) *second = r;
  return r;
}

Complex ComplexDivide(Complex z1, Complex z2, Complex* second) {
  const double a = z1.re, b = z1.im, c = z2.re, d = z2.im;
  Complex r{0.0, 0.0};
  if (c == 0.0 && d == 0.0) {
    // Division by zero is defined as 0 for the language.
  } else if (std::fabs(c) >= std::fabs(d)) {
    // Scale by the larger part so that neither c*c nor d*d is formed.
    const double ratio = d / c;
    const double e = 1.0 / (c + d * ratio);
    r = {(a + b * ratio) * e, (b - a * ratio) * e};
  } else {
    const double ratio = c / d;
    const double e = 1.0 / (c * ratio + d);
    r = {(a * ratio + b) * e, (b * ratio - a) * e};
  }
  if (second) *second = r;
  return r;
}

Complex ComplexReciprocal(Complex z) {
  if (z.im == 0.0) return {z.re == 0.0 ? 0.0 : 1.0 / z.re, 0.0};
  return ComplexDivide({1.0, 0.0}, z);
}

Complex ComplexScaleReal(double a, Complex z) { return {a * z.re, a * z.im}; }

Complex ComplexConj(Complex z) { return {z.re, -z.im}; }

Complex ComplexIdentity(Complex z) { return z; }

double ComplexAbs(double re, double im) {
  if (im == 0.0) return std::fabs(re);
  return std::sqrt(re * re + im * im);
}

double ComplexArg(double re, double im) {
  if (re == 0.0 && im == 0.0) return 0.0;
  const double r = im == 0.0 ? std::fabs(re) : std::sqrt(re * re + im * im);
  if (IsNegligible(im, 1e4 * r)) im = 0.0;
  if (IsNegligible(re, 1e4 * r)) re = 0.0;
  return std::atan2(im, re);
}

Complex ComplexSqrt(double a, double b) {
  const double m = a * a + b * b;
  // Not !IsNegligible: an NA m must take the branch below, as a comparison
  // with NA is false.
  if (std::fabs(b * b) > RelativePrecision * std::fabs(m)) {
    const double s = std::sqrt((std::sqrt(m) + a) * 0.5);
    return {s, b * 0.5 / s};
  }
  if (a < 0.0) return {0.0, std::sqrt(-a)};
  return {std::sqrt(a), 0.0};
}

Complex ComplexExp(double x, double y) {
  const double e = std::exp(x);
  if (y == 0.0) return {e, 0.0};
  return {e * std::cos(y), e * std::sin(y)};
}

Complex ComplexLog(double re, double im) {
  if (im != 0.0) return {std::log(std::sqrt(re * re + im * im)), ComplexArg(re, im)};
  if (re < 0.0) return {std::log(-re), M_PI};
  if (re == 0.0) return {0.0, 0.0};
  return {std::log(re), 0.0};
}

Complex ComplexPow(Complex z, Complex w) {
  const double x = z.re, y = z.im, c = w.re, d = w.im;
  // A negative base with a fractional power has no real value: it takes
  // the principal one, exp(w Log z) with the Log that ComplexLog gives
  // (argument pi), as any other complex base does.
  if (y == 0.0 && d == 0.0 && !(x < 0.0 && c != std::floor(c))) return {std::pow(x, c), 0.0};
  if (y == 0.0 && x == 0.0) return {0.0, 0.0};
  const Complex l = ComplexLog(x, y);
  if (l.re == 0.0 && l.im == 0.0) return {1.0, 0.0};
  const double e = c * l.re - d * l.im;
  const double angle = d * l.re + c * l.im;
  const double magnitude = std::exp(e);
  if (angle == 0.0) return {magnitude, 0.0};
  return {magnitude * std::cos(angle), magnitude * std::sin(angle)};
}

Complex ComplexFromAngle(double t) {
  if (std::isnan(t)) return {0.0, 0.0};
  return {std::cos(t), std::sin(t)};
}

std::int32_t TransformSize(std::int32_t n, std::int32_t period) {
  if (n < 1) return 1;
  const double t = (period == 12 ? std::log2(n / 3.0) : std::log2(static_cast<double>(n))) + 0.999999;
  double size = std::ldexp(1.0, static_cast<int>(std::floor(t))) * (period == 12 ? 3.0 : 1.0);
  // Just above a large power of two the rounding allowance in t gives the
  // size below n; a buffer of that size would be too small.
  if (size < n) size *= 2.0;
  // A size beyond int32 converts as the x86 truncation does.
  if (size > 2147483647.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(size);
}
