#pragma once
// REAL sums, differences and products that try the plain operation first:
// a finite result had no NA operand (every NA has the exponent all ones,
// and no such operand gives a finite sum, difference or product), so only
// the rest takes the NA rules, which give the same bits for it.
#include <cmath>

#include "language/expressions/scalar_rules.h"

namespace scalar {

inline double FiniteFirstAdd(double a, double b) {
  const double r = a + b;
  return std::isfinite(r) ? r : Add(a, b);
}
inline double FiniteFirstSub(double a, double b) {
  const double r = a - b;
  return std::isfinite(r) ? r : Sub(a, b);
}
inline double FiniteFirstMul(double a, double b) {
  const double r = a * b;
  return std::isfinite(r) ? r : Mul(a, b);
}

}  // namespace scalar
