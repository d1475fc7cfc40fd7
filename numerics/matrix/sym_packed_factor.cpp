/*
 * Factors packed symmetric matrices by Choleski with rank detection, and derives inverses, log
 * determinants and quadratic forms from the factor. SymPackedFactor chains up to three in-place
 * stages by mode: S becomes L, L becomes L^-1, and the transposed product of L^-1 with itself
 * gives S^-1. A collinear row is marked by a zero diagonal element, which the later stages carry
 * along as zero. FirstDeficientPivot is shared by all callers, so another factorisation replaces
 * it.
 */
#include "numerics/matrix/sym_packed_factor.h"

#include <cmath>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "numerics/kernels/vec_kernels.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_products.h"

std::int32_t FirstDeficientPivot = 0;

std::int32_t GetFirstDeficientPivot() { return FirstDeficientPivot; }

namespace {

// Row by row; a deficient pivot leaves a zero column below it. Returns false,
// with S partly factored, at a missing diagonal element.
bool FactorInPlace(double* S, std::int32_t n, bool strict, double* logdet, const double* reference,
                   std::int32_t* rankOut) {
  const double eps = RelativePrecision;
  if (logdet != nullptr) *logdet = 0.0;
  std::int32_t& rank = *rankOut;
  rank = n;
  for (std::int32_t i = 0; i < n; ++i) {
    double* rowI = S + PackedRow(i);
    // Earlier steps changed only the elements left of the diagonal in this row, so b is still the
    // original diagonal element.
    double b = rowI[i];
    if (IsNA(b)) return false;
    const double scale = reference != nullptr ? std::fabs(reference[PackedRow(i) + i]) : 0.0;
    bool deficient = b <= 0.0 || (reference != nullptr && std::fabs(b) <= eps * scale);
    if (!deficient && i > 0) {
      // d is what remains of b after the earlier rows are projected out. It is judged relative to
      // b: for b = 2 the bound is 200 eps, and 2e8 eps in the strict modes.
      const double d = b - VecDot(rowI, rowI, i);
      deficient = d < 0.0 || std::fabs(d) <= eps * std::fabs(100.0 * b) ||
                  (reference != nullptr && std::fabs(d) <= eps * scale) ||
                  (strict && std::fabs(d) <= eps * std::fabs(1e8 * b));
      if (!deficient) b = d;
    }
    double multiplier = 0.0;
    if (deficient) {
      if (FirstDeficientPivot == 0) FirstDeficientPivot = i + 1;
      --rank;
      rowI[i] = 0.0;
    } else {
      // b is the square of the diagonal element of L, so the logs add up to log det S without
      // doubling.
      if (logdet != nullptr) *logdet += std::log(b);
      rowI[i] = std::sqrt(b);
      multiplier = 1.0 / rowI[i];
    }
    for (std::int32_t j = i + 1; j < n; ++j) {
      double* rowJ = S + PackedRow(j);
      // The zero multiplier of a deficient pivot clears the column below it, so later rows ignore
      // it. For S with rows (4), (2, 5), L has rows (2), (1, 2).
      rowJ[i] = (rowJ[i] - VecDot(rowJ, rowI, i)) * multiplier;
    }
  }
  return true;
}

// Lower triangle in place to its inverse; a zero diagonal element stays 0
// and leaves the column below it unchanged.
void InvertLowerInPlace(double* S, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    double* rowI = S + PackedRow(i);
    const double c = rowI[i] == 0.0 ? 0.0 : 1.0 / rowI[i];
    rowI[i] = c;
    // The row already holds the contributions of the rows above; dividing by its pivot finishes
    // it. A zero pivot clears the row instead.
    VecScale(rowI, i, c);
    if (c == 0.0) continue;
    for (std::int32_t j = i + 1; j < n; ++j) {
      double* rowJ = S + PackedRow(j);
      // This needs the original rowJ[i], so it must run before the next line replaces it. Rows
      // (2), (1, 2) end as (0.5), (-0.25, 0.5).
      VecAddScaled(rowJ, rowI, -rowJ[i], i);
      rowJ[i] = -rowJ[i] * c;
    }
  }
}

// S(i,j) = sum over k >= i of S(k,i) S(k,j), j <= i; row i is accumulated in
// place from the untouched rows below it.
void LowerTransposeProductInPlace(double* S, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    double* rowI = S + PackedRow(i);
    const double d = rowI[i];
    // Scaling by the row's own diagonal is the k = i term of the sum. Going downwards is
    // essential, as row i needs the rows below it in their original state.
    VecScale(rowI, i, d);
    rowI[i] = d * d;
    for (std::int32_t k = i + 1; k < n; ++k) {
      const double* rowK = S + PackedRow(k);
      VecAddScaled(rowI, rowK, rowK[i], i + 1);
    }
  }
}

}  // namespace

std::int32_t SymPackedFactor(double* S, std::int32_t n, std::int32_t mode, double* logdet,
                             const double* reference) {
  if (n <= 0) {
    if (logdet != nullptr) *logdet = NAValue;
    return 0;
  }
  // The reset precedes the choice of mode, so a call that only inverts or multiplies also clears
  // the index left by an earlier factorisation.
  FirstDeficientPivot = 0;
  if (mode == kPackedLowerTransposeProduct) {
    LowerTransposeProductInPlace(S, n);
    return n;
  }
  if (mode == kPackedInvertLower) {
    InvertLowerInPlace(S, n);
    return n;
  }
  const bool strict = mode == kPackedInverseStrict || mode == kPackedFactorStrict;
  std::int32_t rank = 0;
  // A missing diagonal element stops here, before the inversion stages, with S partly overwritten.
  if (!FactorInPlace(S, n, strict, logdet, reference, &rank)) return 0;
  if (mode == kPackedFactor || mode == kPackedFactorStrict) return rank;
  InvertLowerInPlace(S, n);
  if (mode == kPackedFactorInvert) return rank;
  LowerTransposeProductInPlace(S, n);
  return rank;
}

double PackedLogDeterminant(const double* S, std::int32_t n) {
  std::vector<double> copy(S, S + static_cast<std::size_t>(PackedSize(n)));
  double logdet = 0.0;
  // The factor overwrites its input, hence the copy. A deficient pivot adds nothing to logdet, so
  // the sum counts only at full rank.
  return SymPackedFactor(copy.data(), n, kPackedFactor, &logdet, nullptr) == n ? logdet : NAValue;
}

double SymPackedInvQuadForm(double* S, const double* x, std::int32_t n, std::int32_t* rank) {
  *rank = SymPackedFactor(S, n, kPackedInverse, nullptr, nullptr);
  // S now holds the inverse, or the generalised one when the rank is below n.
  return SymPackedQuadForm(S, x, n);
}

std::int32_t FactorPSD(double* S, std::int32_t n, double* out, const double* reference,
                       std::int32_t* flags) {
  SymPackedFactor(S, n, kPackedFactorStrict, nullptr, reference);
  std::int32_t rank = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    double& diagonal = S[PackedRow(i) + i];
    // The flag must be taken before the zero is replaced, since the unit pivot erases the mark of
    // deficiency. The column below a deficient pivot is zero, so the completed row does not enter
    // later rows of the inverse.
    flags[i] = diagonal != 0.0 ? 1 : 0;
    rank += flags[i];
    if (diagonal == 0.0) diagonal = 1.0;
  }
  SymPackedFactor(S, n, kPackedInvertLower, nullptr, reference);
  if (n > 0) VecZero(out, n * n);
  std::int32_t top = 0;
  std::int32_t bottom = n - 1;
  for (std::int32_t j = 0; j < n; ++j) {
    // With flags 1, 0, 1 the rows go to 0, 2 and 1; several deficient rows end up in reverse
    // order.
    const std::int32_t row = flags[j] != 0 ? top++ : bottom--;
    const double* rowJ = S + PackedRow(j);
    for (std::int32_t k = 0; k <= j; ++k) out[DenseIndex(row, k, n)] = rowJ[k];
  }
  return rank;
}

int CholeskyPermuted(const double* S, std::int32_t k, double* out, const std::int32_t* index) {
  if (k <= 0) return 1;
  auto* seen = static_cast<std::int32_t*>(MemAllocTemp(static_cast<std::size_t>(k), sizeof(std::int32_t)));
  for (std::int32_t i = 0; i < k; ++i) seen[i] = 0;
  for (std::int32_t i = 0; i < k; ++i) {
    // k values within 1..k and without repeats form a permutation, and this is settled before out
    // is written.
    if (index[i] < 1 || index[i] > k || seen[index[i] - 1] != 0) return 0;
    seen[index[i] - 1] = 1;
  }
  auto* P = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(PackedSize(k)), sizeof(double)));
  for (std::int32_t i = 0; i < k; ++i) {
    // The permuted pair may fall in the upper triangle, which PackedIndex mirrors.
    for (std::int32_t j = 0; j <= i; ++j) P[PackedRow(i) + j] = S[PackedIndex(index[i] - 1, index[j] - 1)];
  }
  SymPackedFactor(P, k, kPackedFactor, nullptr, nullptr);
  VecZero(out, k * k);
  for (std::int32_t i = 0; i < k; ++i) {
    // For index 2, 1 the element P(1, 0) lands at out(0, 1), so out need not be lower triangular,
    // yet out out' still reproduces a full-rank S.
    for (std::int32_t j = 0; j <= i; ++j) out[DenseIndex(index[i] - 1, index[j] - 1, k)] = P[PackedRow(i) + j];
  }
  return 1;
}
