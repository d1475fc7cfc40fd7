/*
 * Builds the matrices that link vec(M) to its half-vectorised forms. Each builder clears the
 * caller's array and then writes the few nonzero entries, visiting index pairs (r, c) and turning
 * them into a vec position and a pair number.
 */
#include "numerics/matrix/structure_matrices.h"

#include <cstddef>
#include <cstring>

namespace {

using Index = std::ptrdiff_t;

inline Index VecPosition(Index r, Index c, Index n) { return c * n + r; }

void Clear(double* out, Index rows, Index columns) {
  // The strict forms have no pairs at n = 1, so out is not touched then.
  if (rows > 0 && columns > 0) std::memset(out, 0, static_cast<std::size_t>(rows * columns) * sizeof(double));
}

}  // namespace

void CommutationMatrix(double* out, std::int32_t n) {
  const Index size = static_cast<Index>(n) * n;
  Clear(out, size, size);
  for (Index c = 0; c < n; ++c) {
    // For n = 2, r = 1, c = 0 this sets row 2 of column 1, which moves M(1, 0) to the place of
    // M(0, 1).
    for (Index r = 0; r < n; ++r) out[VecPosition(r, c, n) * size + VecPosition(c, r, n)] = 1.0;
  }
}

void DuplicationMatrix(double* out, std::int32_t n) {
  const Index rows = static_cast<Index>(n) * n;
  Clear(out, rows, static_cast<Index>(n) * (n + 1) / 2);
  for (Index r = 0; r < n; ++r) {
    for (Index c = 0; c <= r; ++c) {
      double* column = out + (r * (r + 1) / 2 + c) * rows;
      // On the diagonal both assignments hit the same element, which stays 1 because they assign
      // and do not add.
      column[VecPosition(r, c, n)] = 1.0;
      column[VecPosition(c, r, n)] = 1.0;
    }
  }
}

void DuplicationPseudoInverse(double* out, std::int32_t n) {
  const Index rows = static_cast<Index>(n) * (n + 1) / 2;
  Clear(out, rows, static_cast<Index>(n) * n);
  for (Index r = 0; r < n; ++r) {
    for (Index c = 0; c <= r; ++c) {
      const Index row = r * (r + 1) / 2 + c;
      // Off the diagonal the two halves average M(r, c) and M(c, r), which gives back the common
      // value when M is symmetric.
      const double weight = r == c ? 1.0 : 0.5;
      out[VecPosition(r, c, n) * rows + row] = weight;
      out[VecPosition(c, r, n) * rows + row] = weight;
    }
  }
}

void EliminationMatrix(double* out, std::int32_t n) {
  const Index rows = static_cast<Index>(n) * (n + 1) / 2;
  Clear(out, rows, static_cast<Index>(n) * n);
  for (Index r = 0; r < n; ++r) {
    for (Index c = 0; c <= r; ++c) out[VecPosition(r, c, n) * rows + r * (r + 1) / 2 + c] = 1.0;
  }
}

void StrictEliminationMatrix(double* out, std::int32_t n) {
  const Index rows = static_cast<Index>(n) * (n - 1) / 2;
  Clear(out, rows, static_cast<Index>(n) * n);
  for (Index r = 0; r < n; ++r) {
    // For n = 3 the pair (2, 1) is row 2 and reads vec position 5.
    for (Index c = 0; c < r; ++c) out[VecPosition(r, c, n) * rows + r * (r - 1) / 2 + c] = 1.0;
  }
}

void SkewDuplicationMatrix(double* out, std::int32_t n) {
  const Index rows = static_cast<Index>(n) * n;
  Clear(out, rows, static_cast<Index>(n) * (n - 1) / 2);
  for (Index r = 0; r < n; ++r) {
    for (Index c = 0; c < r; ++c) {
      double* column = out + (r * (r - 1) / 2 + c) * rows;
      column[VecPosition(r, c, n)] = 1.0;
      // The mirrored element has the opposite sign, and diagonal positions get no entry because
      // they are zero in a skew-symmetric matrix.
      column[VecPosition(c, r, n)] = -1.0;
    }
  }
}
