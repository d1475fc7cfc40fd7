/*
 * Factors a packed symmetric matrix in place, tolerating deficient rank, and can go on to invert
 * it. Factor runs FactorInPlace, InvertLowerInPlace and TransposeTimesSelf in that order on one
 * array, stopping where the mode says; each step relies on the layout the previous one left.
 * InnerProduct only reads its arguments.
 */
#include "numerics/distributions/packed_cholesky.h"

#include <cmath>

#include "numerics/special/missing_value.h"

namespace packed_cholesky {
namespace {

constexpr double kEps = 2.220446049250313e-16;

inline int At(int i, int j) { return i * (i + 1) / 2 + j; }

// The rank, or -1 when a diagonal element is missing.
int FactorInPlace(double* s, int n, double* logdet) {
  if (logdet != nullptr) *logdet = 0;
  int rank = n;
  for (int i = 0; i < n; ++i) {
    double b = s[At(i, i)];
    if (IsMissingValue(b)) return -1;
    bool deficient = b <= 0;
    if (!deficient && i > 0) {
      double sum = 0;
      for (int k = 0; k < i; ++k) sum += s[At(i, k)] * s[At(i, k)];
      const double d = b - sum;
      // A remainder within 100 eps of the original diagonal is rounding noise and counts as zero.
      // S = (1; 1, 1) leaves d = 0 in the second row, so the rank is 1.
      deficient = d < 0 || std::fabs(d) <= kEps * std::fabs(100 * b);
      if (!deficient) b = d;
    }
    // Staying 0 for a deficient pivot, this clears the column below it.
    double multiplier = 0;
    if (deficient) {
      --rank;
      s[At(i, i)] = 0;
    } else {
      if (logdet != nullptr) *logdet += std::log(b);
      s[At(i, i)] = std::sqrt(b);
      multiplier = 1 / std::sqrt(b);
    }
    for (int j = i + 1; j < n; ++j) {
      double sum = s[At(j, i)];
      for (int k = 0; k < i; ++k) sum -= s[At(j, k)] * s[At(i, k)];
      s[At(j, i)] = sum * multiplier;
    }
  }
  return rank;
}

void InvertLowerInPlace(double* s, int n) {
  for (int i = 0; i < n; ++i) {
    const double d = s[At(i, i)];
    // A zero pivot gets a zero row in the inverse instead of a division by zero; its column is
    // already zero, so no later row needs updating.
    const double c = d == 0 ? 0 : 1 / d;
    s[At(i, i)] = c;
    for (int k = 0; k < i; ++k) s[At(i, k)] *= c;
    if (c == 0) continue;
    for (int j = i + 1; j < n; ++j) {
      const double sji = s[At(j, i)];
      for (int k = 0; k < i; ++k) s[At(j, k)] -= sji * s[At(i, k)];
      s[At(j, i)] = -sji * c;
    }
  }
}

}  // namespace

int Factor(double* s, int n, Mode mode, double* logdet) {
  if (n == 0) {
    if (logdet != nullptr) *logdet = MissingValue();
    return 0;
  }
  const int rank = FactorInPlace(s, n, logdet);
  // The array is left partly factored here.
  if (rank < 0) return 0;
  if (mode == kFactor) return rank;
  InvertLowerInPlace(s, n);
  if (mode == kInverse) TransposeTimesSelf(s, n);
  return rank;
}

// Row i of L'L needs rows i.. of L only, and its own entries left to
// right, so the product can overwrite L.
void TransposeTimesSelf(double* s, int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      double sum = 0;
      for (int k = i; k < n; ++k) sum += s[At(k, i)] * s[At(k, j)];
      s[At(i, j)] = sum;
    }
  }
}

double InnerProduct(const double* a, const double* b, int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    // Each stored off-diagonal element stands for two in the full matrix.
    for (int j = 0; j < i; ++j) sum += 2 * a[At(i, j)] * b[At(i, j)];
    sum += a[At(i, i)] * b[At(i, i)];
  }
  return sum;
}

}  // namespace packed_cholesky
