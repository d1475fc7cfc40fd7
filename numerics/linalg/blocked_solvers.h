#pragma once
// Inverses, linear systems and symmetric eigen decompositions through the
// blocked LAPACK routines, with the pivot choices and rank decisions of the
// hand-written routines they stand for. Wherever a pivot comes near the
// limit that decides singularity, the hand-written routine runs instead, so
// its answer decides. Dense matrices are held by columns; symmetric ones
// packed as the lower triangle by rows.
#include <cstdint>

// As InvertGaussJordan (row-wise pivot, the first column on ties, the
// absolute 1e-11 limit): inverse (which may be A itself) receives A^-1;
// returns 0, or the 1-based failing step (inverse is then unchanged). det
// (or null) receives the determinant.
int InvertRowPivoted(const double* A, double* inverse, std::int32_t n, double* det);

// The determinant with the pivots of InvertRowPivoted, A not changed.
double DeterminantRowPivoted(const double* A, std::int32_t n);

// As SymPackedFactor in kPackedInverse mode: S becomes S^-1, generalised
// when a pivot fails the deficiency test. Returns the rank.
std::int32_t SymPackedInverseBlocked(double* S, std::int32_t n);

// Solves A x = b (A' x = b when transposed) with the scaled partial pivot
// of LUDecompose: b becomes x, A is not changed. Returns 1, or 0 when a
// pivot is negligible (x is then the hand-written routine's answer).
int SolveScaledPivot(const double* A, double* b, std::int32_t n, bool transposed);

// Eigenvalues of the packed symmetric S in decreasing order into values,
// eigenvector i in column i of the n x n vectors. Returns 0, or the LAPACK
// information code when the iteration failed to converge.
std::int32_t SymEigenDecreasing(const double* S, std::int32_t n, double* values, double* vectors);
