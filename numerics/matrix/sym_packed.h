#pragma once
// SymPacked: a symmetric n x n matrix held as its lower triangle by rows,
// n(n+1)/2 doubles; element (i, j), j <= i, at i(i+1)/2 + j. The same layout
// holds a lower-triangular matrix (its upper triangle is zero by definition).
// Dense matrices are held by columns: element (i, j) of an r x c matrix at
// j*r + i.
#include <cstddef>
#include <cstdint>

// Start of row i of a packed triangle.
inline std::ptrdiff_t PackedRow(std::ptrdiff_t i) { return i * (i + 1) / 2; }

// Index of element (i, j) of a symmetric packed matrix, either triangle.
inline std::ptrdiff_t PackedIndex(std::ptrdiff_t i, std::ptrdiff_t j) {
  return i >= j ? PackedRow(i) + j : PackedRow(j) + i;
}

inline std::ptrdiff_t PackedSize(std::ptrdiff_t n) { return n * (n + 1) / 2; }

inline std::ptrdiff_t DenseIndex(std::ptrdiff_t i, std::ptrdiff_t j, std::ptrdiff_t rows) { return j * rows + i; }
