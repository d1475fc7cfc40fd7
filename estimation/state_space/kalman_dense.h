#pragma once
// Small dense kernels of the state-space engine: matrices by columns,
// orders of a handful of states, no allocation.
#include <cmath>
#include <cstdint>

#include "numerics/matrix/sym_packed.h"

namespace kalman {

inline double& At(double* a, std::int32_t i, std::int32_t j, std::int32_t rows) { return a[j * rows + i]; }
inline double At(const double* a, std::int32_t i, std::int32_t j, std::int32_t rows) { return a[j * rows + i]; }

// out = A x (A rows x cols); out must not alias x. Each element is summed
// in a register: tiny orders, where stores into out would stall.
inline void MatVec(const double* A, const double* x, double* out, std::int32_t rows, std::int32_t cols) {
  if (rows == 2 && cols == 2) {
    const double x0 = x[0], x1 = x[1];
    out[0] = A[0] * x0 + A[2] * x1;
    out[1] = A[1] * x0 + A[3] * x1;
    return;
  }
  for (std::int32_t i = 0; i < rows; ++i) {
    double s = 0.0;
    for (std::int32_t j = 0; j < cols; ++j) s += A[static_cast<std::ptrdiff_t>(j) * rows + i] * x[j];
    out[i] = s;
  }
}

// out = A' x (A rows x cols).
inline void MatTVec(const double* A, const double* x, double* out, std::int32_t rows, std::int32_t cols) {
  for (std::int32_t j = 0; j < cols; ++j) {
    const double* col = A + static_cast<std::ptrdiff_t>(j) * rows;
    double s = 0.0;
    for (std::int32_t i = 0; i < rows; ++i) s += col[i] * x[i];
    out[j] = s;
  }
}

// P <- A P A' for n x n, through tmp (n x n). N > 0 fixes the order at
// compile time for the common tiny models.
template <int N>
inline void SandwichOf(const double* A, double* P, double* tmp, std::int32_t order) {
  const std::int32_t n = N > 0 ? N : order;
  // tmp = A P
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i) {
      double s = 0.0;
      for (std::int32_t k = 0; k < n; ++k) s += A[k * n + i] * P[j * n + k];
      tmp[j * n + i] = s;
    }
  // P = tmp A', kept exactly symmetric
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = j; i < n; ++i) {
      double s = 0.0;
      for (std::int32_t k = 0; k < n; ++k) s += tmp[k * n + i] * A[k * n + j];
      P[j * n + i] = s;
      P[i * n + j] = s;
    }
}

inline void Sandwich(const double* A, double* P, double* tmp, std::int32_t n) {
  switch (n) {
    case 1: SandwichOf<1>(A, P, tmp, n); return;
    case 2: SandwichOf<2>(A, P, tmp, n); return;
    case 3: SandwichOf<3>(A, P, tmp, n); return;
    default: SandwichOf<0>(A, P, tmp, n); return;
  }
}

// P += F S F' (F n x r, S r x r dense) through tmp (n x r).
inline void AddLoadedVariance(const double* F, const double* S, double* P, double* tmp, std::int32_t n,
                              std::int32_t r) {
  for (std::int32_t j = 0; j < r; ++j)
    for (std::int32_t i = 0; i < n; ++i) {
      double s = 0.0;
      for (std::int32_t k = 0; k < r; ++k) s += F[k * n + i] * S[j * r + k];
      tmp[j * n + i] = s;
    }
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = j; i < n; ++i) {
      double s = 0.0;
      for (std::int32_t k = 0; k < r; ++k) s += tmp[k * n + i] * F[k * n + j];
      P[j * n + i] += s;
      if (i != j) P[i * n + j] += s;
    }
}

inline void Pack(const double* full, double* packed, std::int32_t n) {
  std::ptrdiff_t k = 0;
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) packed[k++] = full[j * n + i];
}

inline void Unpack(const double* packed, double* full, std::int32_t n) {
  std::ptrdiff_t k = 0;
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) full[j * n + i] = full[i * n + j] = packed[k++];
}

inline void Copy(const double* from, double* to, std::ptrdiff_t count) {
  for (std::ptrdiff_t i = 0; i < count; ++i) to[i] = from[i];
}

inline void Zero(double* to, std::ptrdiff_t count) {
  for (std::ptrdiff_t i = 0; i < count; ++i) to[i] = 0.0;
}

inline void Identity(double* to, std::int32_t n) {
  Zero(to, static_cast<std::ptrdiff_t>(n) * n);
  for (std::int32_t i = 0; i < n; ++i) to[i * n + i] = 1.0;
}

// Neumaier's compensated sum.
struct CompensatedSum {
  double sum = 0.0;
  double carry = 0.0;
  void Add(double x) {
    const double t = sum + x;
    carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
    sum = t;
  }
  double Value() const { return sum + carry; }
};

}  // namespace kalman
