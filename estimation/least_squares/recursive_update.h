#pragma once
// One step of recursive least squares: the packed inverse cross products
// P updated for a new row x with observation variance s, optionally after
// discounting the past by delta.
#include <cstdint>

struct RecursiveLeastSquares {
  std::int32_t k = 0;
  double* P = nullptr;     // packed k x k
  double* gain = nullptr;  // k: g = P x (with P before the update)
  double f = 0.0;          // x'P x + s
  double discount = 1.0;
};

// P := P / delta (delta not 1); g := P x; f := x'g + s; P := P - g g' / f.
void RLSUpdate(RecursiveLeastSquares& state, const double* x, double s);
