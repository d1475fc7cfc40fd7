/*
 * Does polynomial arithmetic on coefficients held in increasing powers, and finds roots by
 * Laguerre iteration with deflation. Results of the arithmetic go to new arrays from the temporary
 * pool, so an operand may also be the destination. Roots works on the complex copy in work and
 * consumes it, dividing out one root after another. RealRoots and SmallestRootModulus rely on the
 * order and the exact zero imaginary parts that Roots leaves.
 */
#include "numerics/polynomial/polynomial.h"

#include <algorithm>
#include <cmath>

#include "core/memory/ememory.h"
#include "core/precision/relative_precision.h"
#include "core/text/na_value.h"

namespace {

constexpr int kLaguerreSteps = 100;
// Halvings of a damped step before the iterate is kept as it is; only a
// non-finite step needs that many.
constexpr int kDampingHalvings = 64;

double* NewCoefficients(std::int32_t degree) {
  return static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(degree) + 1, sizeof(double)));
}

double CoefficientOrZero(const Polynomial& p, std::int32_t i) { return i <= p.degree ? p.coefficients[i] : 0.0; }

double Modulus(Complex z) { return ComplexAbs(z.re, z.im); }

}  // namespace

void Polynomial::Reset() {
  coefficients = nullptr;
  work = nullptr;
  degree = 0;
}

// degree must be set before the call, since it sizes the array. Clearing work makes the next
// ComplexCopy allocate one that fits the new degree.
void Polynomial::Allocate() {
  coefficients = NewCoefficients(degree);
  work = nullptr;
}

void Polynomial::FromLagList(const std::int32_t* lags, const double* lagCoefficients, std::int32_t count,
                             std::int32_t lagDegree, double* buffer) {
  degree = lagDegree;
  coefficients = buffer ? buffer : NewCoefficients(degree);
  work = nullptr;
  std::fill(coefficients, coefficients + degree + 1, 0.0);
  // The constant term is 1 unless the list has a lag 0; a lag listed twice keeps its last
  // coefficient.
  coefficients[0] = 1.0;
  for (std::int32_t i = 0; i < count; ++i)
    if (lags[i] >= 0 && lags[i] <= degree) coefficients[lags[i]] = lagCoefficients[i];
}

// Horner's scheme from the highest power down: 1 + 2x + 3x^2 at x = 2 runs through 3, 8 and 17.
double Polynomial::Evaluate(double x) const {
  double value = coefficients[degree];
  for (std::int32_t i = degree - 1; i >= 0; --i) value = value * x + coefficients[i];
  return value;
}

void Polynomial::Add(const Polynomial& a, const Polynomial& b) {
  const Polynomial left = a, right = b;  // either may be this record
  degree = std::max(left.degree, right.degree);
  Allocate();
  for (std::int32_t i = 0; i <= degree; ++i) coefficients[i] = CoefficientOrZero(left, i) + CoefficientOrZero(right, i);
}

void Polynomial::Subtract(const Polynomial& a, const Polynomial& b) {
  const Polynomial left = a, right = b;
  degree = std::max(left.degree, right.degree);
  Allocate();
  for (std::int32_t i = 0; i <= degree; ++i) coefficients[i] = CoefficientOrZero(left, i) - CoefficientOrZero(right, i);
}

void Polynomial::Multiply(const Polynomial& a, const Polynomial& b) {
  const Polynomial left = a, right = b;
  degree = left.degree + right.degree;
  Allocate();
  std::fill(coefficients, coefficients + degree + 1, 0.0);
  for (std::int32_t i = 0; i <= left.degree; ++i)
    for (std::int32_t j = 0; j <= right.degree; ++j) coefficients[i + j] += left.coefficients[i] * right.coefficients[j];
}

// Power series division, lowest power first, so b needs a nonzero constant term. Dividing 1 by 1 -
// 0.5x with length 2 gives 1, 0.5, 0.25.
void Polynomial::Divide(const Polynomial& a, const Polynomial& b, std::int32_t length) {
  const Polynomial left = a, right = b;
  degree = std::max(length < 1 ? right.degree - left.degree : length, 0);
  Allocate();
  for (std::int32_t i = 0; i <= degree; ++i) {
    double sum = CoefficientOrZero(left, i);
    for (std::int32_t k = 1; k <= std::min(i, right.degree); ++k) sum -= right.coefficients[k] * coefficients[i - k];
    coefficients[i] = sum / right.coefficients[0];
  }
}

Complex* Polynomial::ComplexCopy() {
  if (!work) work = static_cast<Complex*>(MemAllocTemp(static_cast<std::size_t>(degree) + 1, sizeof(Complex)));
  // The refill is needed even when work exists, because Roots overwrites it while deflating.
  for (std::int32_t i = 0; i <= degree; ++i) work[i] = {coefficients[i], 0.0};
  return work;
}

// Expects m of at least 1, a nonzero a[m] and a starting point in *root.
void LaguerreRoot(const Complex* a, std::int32_t m, Complex* root) {
  if (m == 1) {
    *root = ComplexScaleReal(-1.0, ComplexDivide(a[0], a[1]));
    return;
  }
  if (Modulus(a[0]) == 0.0) {
    *root = {0.0, 0.0};
    return;
  }
  const double top = Modulus(a[m]);
  double largest = 0.0;
  for (std::int32_t i = 0; i < m; ++i) largest = std::max(largest, Modulus(a[i]) / top);
  // Cauchy's bound: every root has a modulus below this, so iterates outside it are pulled back.
  const double bound = 1.0 + largest;
  Complex x = *root;
  for (int step = 0; step < kLaguerreSteps; ++step) {
    Complex b = a[m], d = {0.0, 0.0}, f = {0.0, 0.0};
    // err grows along with the evaluation as a scale for its rounding error; a value negligible
    // beside it counts as zero.
    double err = top;
    const double absX = Modulus(x);
    for (std::int32_t j = m - 1; j >= 0; --j) {
      // f, d and b must be updated in this order, as each uses the previous value of the next one.
      f = ComplexAdd(ComplexMul(f, x), d);
      d = ComplexAdd(ComplexMul(d, x), b);
      b = ComplexAdd(ComplexMul(b, x), a[j]);
      err = absX * err + Modulus(b);
    }
    if (IsNegligible(Modulus(b), err)) break;
    const Complex g = ComplexDivide(d, b);
    const Complex g2 = ComplexMul(g, g);
    // f holds half the second derivative; the iteration is defined with it.
    const Complex h = ComplexSub(g2, ComplexDivide(f, b));
    const Complex inner = ComplexScaleReal(m - 1.0, ComplexSub(ComplexScaleReal(m, h), g2));
    const Complex s = ComplexSqrt(inner.re, inner.im);
    const Complex plus = ComplexAdd(g, s), minus = ComplexSub(g, s);
    // The larger denominator gives the smaller step and avoids cancellation between g and s.
    const Complex denominator = Modulus(minus) > Modulus(plus) ? minus : plus;
    const Complex dx = Modulus(denominator) == 0.0 ? Complex{1.0 / m, 0.0}
                                                   : ComplexDivide({static_cast<double>(m), 0.0}, denominator);
    double t = 1.0;
    Complex x1 = ComplexSub(x, dx);
    for (int halvings = 0; Modulus(x1) >= bound; ++halvings) {
      if (halvings == kDampingHalvings) {
        // Restoring x makes the equality test below end the iteration.
        x1 = x;
        break;
      }
      t *= 0.5;
      x1 = ComplexSub(x, ComplexScaleReal(t, dx));
    }
    if (x1.re == x.re && x1.im == x.im) break;
    x = x1;
  }
  *root = x;
}

Complex* Polynomial::Roots(Complex* output) {
  if (degree <= 0) return output;
  Complex* roots = output ? output
                          : static_cast<Complex*>(MemAllocTemp(static_cast<std::size_t>(degree), sizeof(Complex)));
  ComplexCopy();
  std::int32_t effective = degree;
  while (effective > 0 && work[effective].re == 0.0) --effective;
  // Zero leading coefficients lower the true degree; each one takes an NA slot at the front of the
  // output.
  std::int32_t found = degree - effective;
  for (std::int32_t i = 0; i < found; ++i) roots[i] = {NAValue, NAValue};
  if (effective == 0) {
    // A constant, or all zero: every root is undefined.
    for (std::int32_t i = found; i < degree; ++i) roots[i] = {NAValue, NAValue};
    return roots;
  }
  for (std::int32_t n = effective; n >= 1; --n) {
    Complex x{1.01 / effective, 0.0};
    LaguerreRoot(work, n, &x);
    // RealRoots tests for an imaginary part of exactly 0, so this decides which roots count as
    // real.
    if (IsNegligible(x.im, Modulus(x))) x.im = 0.0;
    const double size = Modulus(x);
    // Insertion keeps the moduli decreasing behind the NA slots.
    std::int32_t at = degree - effective;
    while (at < found && !(Modulus(roots[at]) < size)) ++at;
    for (std::int32_t i = found; i > at; --i) roots[i] = roots[i - 1];
    roots[at] = x;
    ++found;
    // Synthetic division by the root leaves the quotient in work[0..n-1] and drops the remainder.
    // For 2 - 3x + x^2 and root 1, the quotient is -2 + x.
    Complex running = work[n];
    for (std::int32_t j = n - 1; j >= 0; --j) {
      const Complex old = work[j];
      work[j] = running;
      running = ComplexAdd(old, ComplexMul(running, x));
    }
  }
  return roots;
}

// output needs room for up to degree values; they come in decreasing modulus.
std::int32_t Polynomial::RealRoots(double* output) {
  const Complex* roots = Roots(nullptr);
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < degree; ++i)
    if (roots[i].im == 0.0) output[count++] = roots[i].re;
  return count;
}

double Polynomial::SmallestRootModulus() {
  if (degree <= 0) return NAValue;
  const Complex* roots = Roots(nullptr);
  // Roots puts the smallest modulus last.
  return Modulus(roots[degree - 1]);
}
