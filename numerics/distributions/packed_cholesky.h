#pragma once
// The Choleski steps the multivariate densities and the Wishart draw need, on symmetric
// matrices packed as the lower triangle by rows (element (i, j), j <= i,
// at i(i+1)/2 + j), with the pivot rules of the library's packed
// factorisation. Kept here until the densities move onto the shared
// packed-matrix routines.
namespace packed_cholesky {

enum Mode { kFactor = 0, kInverseFactor = 1, kInverse = 2 };

// Factors S = L L' in place and leaves L (kFactor), L^-1 (kInverseFactor)
// or S^-1 (kInverse). Returns the rank (n less the deficient pivots), 0 at
// once for a missing diagonal element; logdet, when given, receives the
// sum of the logs of the accepted squared pivots.
int Factor(double* s, int n, Mode mode, double* logdet);

// L'L in place, for a lower-triangular L.
void TransposeTimesSelf(double* s, int n);

// trace(A B) for packed symmetric A and B.
double InnerProduct(const double* a, const double* b, int n);

}  // namespace packed_cholesky
