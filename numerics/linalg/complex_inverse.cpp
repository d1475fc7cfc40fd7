/*
 * Inverts a complex matrix in its own storage, one Gauss-Jordan step per row. Step i takes the
 * entry of largest modulus in row i from column i on, exchanges columns and eliminates;
 * permutation records the exchanges, which row swaps undo at the end.
 */
#include "numerics/linalg/complex_inverse.h"

#include <utility>

std::int32_t ComplexMatrixInverse(Complex* matrix, std::int32_t n, std::int32_t* permutation, Complex* work) {
  const std::int64_t size = n;
  auto at = [&](std::int64_t i, std::int64_t j) -> Complex& { return matrix[j * size + i]; };
  Complex* column = work;      // saved pivot column
  Complex* row = work + size;  // scaled pivot row
  for (std::int32_t j = 0; j < n; ++j) permutation[j] = j;
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t e = i;
    double best = ComplexAbs(at(i, i).re, at(i, i).im);
    for (std::int32_t j = i + 1; j < n; ++j) {
      const double size_j = ComplexAbs(at(i, j).re, at(i, j).im);
      if (size_j > best) {
        best = size_j;
        e = j;
      }
    }
    // Written so that an NA pivot also stops the elimination.
    if (!(best >= 1e-11)) return i + 1;
    const Complex p = ComplexReciprocal(at(i, e));
    for (std::int32_t k = 0; k < n; ++k) {
      // The old pivot column is saved because the elimination below still needs it after its place
      // is overwritten.
      column[k] = at(k, e);
      at(k, e) = at(k, i);
      at(k, i) = ComplexScaleReal(-1.0, ComplexMul(p, column[k]));
    }
    for (std::int32_t k = 0; k < n; ++k) {
      at(i, k) = ComplexMul(at(i, k), p);
      row[k] = at(i, k);
    }
    at(i, i) = p;
    std::swap(permutation[i], permutation[e]);
    for (std::int32_t m = 0; m < n; ++m) {
      if (m == i) continue;
      for (std::int32_t l = 0; l < n; ++l) {
        if (l == i) continue;
        at(l, m) = ComplexSub(at(l, m), ComplexMul(column[l], row[m]));
      }
    }
  }
  for (std::int32_t j = 0; j < n; ++j) {
    // Column exchanges of A are row exchanges of its inverse. Each swap puts row k in place:
    // {1,2,0} becomes {2,1,0}, then {0,1,2}.
    while (permutation[j] != j) {
      const std::int32_t k = permutation[j];
      for (std::int32_t c = 0; c < n; ++c) std::swap(at(j, c), at(k, c));
      std::swap(permutation[j], permutation[k]);
    }
  }
  return 0;
}
