#pragma once
// In-place matrix inversion by Gauss-Jordan sweeps with column pivoting.
#include <cstdint>

// Absolute pivot threshold: user-visible, so not scaled to the matrix.
inline constexpr double kGaussJordanPivotLimit = 1e-11;

// A (n x n, by columns) becomes A^-1; perm: n ints of scratch; work: 2n
// doubles of scratch; det (or null) receives the determinant. Returns 0, or
// the 1-based step at which the pivot was below 1e-11 in absolute value (A is
// then partly transformed and det includes the failing pivot).
int InvertGaussJordan(double* A, std::int32_t n, std::int32_t* perm, double* work, double* det);
