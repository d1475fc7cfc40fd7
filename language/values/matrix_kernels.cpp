/*
 * Rearranges and transforms plain arrays of doubles: transposes, conversions between full and
 * packed symmetric storage, the identity, and a sweep on one pivot. The functions share only the
 * index helper and keep no state, so each can be called by itself. Full matrices are stored by
 * columns, packed ones as the lower triangle by rows, which takes n(n + 1)/2 values.
 */
#include "language/values/matrix_kernels.h"

#include <cstddef>
#include <utility>

namespace {
// With ld = 3, row 1 of column 2 is at 2 * 3 + 1 = 7.
inline std::size_t At(int i, int j, int ld) { return static_cast<std::size_t>(j) * ld + i; }
}  // namespace

// The two buffers must be separate, since values are read after others have been written.
void TransposeCopy(const double* source, double* target, int rows, int cols) {
  for (int j = 0; j < cols; ++j)
    for (int i = 0; i < rows; ++i) target[At(j, i, cols)] = source[At(i, j, rows)];
}

void TransposeSquareInPlace(double* values, int n) {
  // Starting below the diagonal swaps each pair once; a full loop would swap it back.
  for (int j = 0; j < n; ++j)
    for (int i = j + 1; i < n; ++i) std::swap(values[At(i, j, n)], values[At(j, i, n)]);
}

void UnpackSymmetric(const double* packed, double* full, int n) {
  std::size_t k = 0;
  // For n = 2, packed 1 2 3 becomes 1 2 2 3.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j, ++k) full[At(i, j, n)] = full[At(j, i, n)] = packed[k];
}

void PackSymmetricBlock(const double* full, double* packed, int n, int ld, int offset) {
  std::size_t k = 0;
  // With n = 2, ld = 3 and offset = 1 this reads full[4], full[5] and full[8].
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j, ++k) packed[k] = full[At(offset + i, offset + j, ld)];
}

void PackSymmetricSum(const double* full, double* packed, int n) {
  std::size_t k = 0;
  // Diagonal entries come out doubled: full 1 2 3 4 packs to 2 5 8.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j, ++k) packed[k] = full[At(i, j, n)] + full[At(j, i, n)];
}

void SetIdentity(int n, double* buffer) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) buffer[At(i, j, n)] = i == j ? 1.0 : 0.0;
}

int SweepPivot(double* a, int n, int k) {
  if (k < 0 || k >= n) return 0;
  const double d = a[At(k, k, n)];
  // Negative pivots count as zero too. For finite values the pivot's row and column then become
  // zero and the rest keeps its values.
  const bool zero = d <= 1e-20;
  const double e = zero ? 0.0 : 1.0 / d;
  a[At(k, k, n)] = e;
  for (int i = 0; i < n; ++i) {
    if (i == k) continue;
    a[At(i, k, n)] = -a[At(i, k, n)] * e;
    a[At(k, i, n)] = a[At(k, i, n)] * e;
  }
  for (int j = 0; j < n; ++j) {
    if (j == k) continue;
    for (int l = 0; l < n; ++l) {
      if (l == k) continue;
      // Uses the row and column already scaled, so d restores one factor. Sweeping 4 2 / 2 3 at k
      // = 0 gives 3 + 4 * (-0.5) * 0.5 = 2 here.
      a[At(j, l, n)] += d * a[At(j, k, n)] * a[At(k, l, n)];
    }
  }
  return zero ? 1 : 0;
}
