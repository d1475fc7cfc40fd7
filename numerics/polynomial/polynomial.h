#pragma once
// Lag polynomials p(z) = c0 + c1 z + ... + cd z^d: arithmetic, evaluation,
// power-series division and complex roots by Laguerre's method. Arrays the
// record makes come from the calling thread's temporary pool; it owns
// nothing that must be freed.
#include <cstdint>

#include "numerics/complex/complex.h"

struct Polynomial {
  double* coefficients = nullptr;  // degree + 1 values, constant first
  Complex* work = nullptr;         // complex copy, overwritten by deflation
  std::int32_t degree = 0;

  void Reset();
  // A new coefficient array for the current degree.
  void Allocate();
  // 1 + sum coefficients[i] z^lags[i] of the given degree, in buffer when
  // given (degree + 1 doubles). A later entry for a lag replaces an
  // earlier one; lags outside 0..degree are ignored.
  void FromLagList(const std::int32_t* lags, const double* lagCoefficients, std::int32_t count,
                   std::int32_t lagDegree, double* buffer);
  double Evaluate(double x) const;
  void Add(const Polynomial& a, const Polynomial& b);
  void Subtract(const Polynomial& a, const Polynomial& b);
  void Multiply(const Polynomial& a, const Polynomial& b);
  // Power-series quotient a / b to the given length (degree of the
  // result); a length below 1 means deg b - deg a (at least 0).
  void Divide(const Polynomial& a, const Polynomial& b, std::int32_t length);
  Complex* ComplexCopy();
  // The degree roots, largest modulus first, into output (or a new array).
  // Leading zero coefficients are trimmed first; each root they remove
  // counts as infinitely large and comes first as NA.
  Complex* Roots(Complex* output);
  // The roots with imaginary part exactly 0, in the order of Roots.
  std::int32_t RealRoots(double* output);
  // Modulus of the last (smallest) root; NA without roots.
  double SmallestRootModulus();
};

// One root of sum a[i] z^i (i = 0..m) from the start *root.
void LaguerreRoot(const Complex* a, std::int32_t m, Complex* root);
