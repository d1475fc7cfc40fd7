#pragma once
// Products, quadratic forms and rank-one updates of packed symmetric
// ("packed") and packed lower-triangular ("lower") matrices with vectors and
// dense matrices (held by columns). out never overlaps an input; none of
// these allocates.
#include <cstdint>

// trace(A B) of two packed matrices.
double SymPackedInnerProduct(const double* A, const double* B, std::int32_t n);
double SymPackedQuadForm(const double* S, const double* x, std::int32_t n);
// out[i] = x_i' S x_i for the n columns of the m x n X.
void SymPackedQuadForms(const double* S, const double* X, double* out, std::int32_t m, std::int32_t n);
// Packed n x n out = X' S X for the m x n X; work holds m doubles.
void SymPackedCrossProducts(const double* S, const double* X, double* out, double* work, std::int32_t m,
                            std::int32_t n);
void SymPackedTimesVector(const double* S, const double* x, double* y, std::int32_t n);
// The same product walked by rows of the stored triangle (every read
// contiguous), for inner loops over large n; it sums in another order, so
// results may differ from SymPackedTimesVector in the last bits.
void SymPackedTimesVectorByRows(const double* S, const double* x, double* y, std::int32_t n);
// Y = S X for the m x k X.
void SymPackedTimesVectors(const double* S, const double* X, double* Y, std::int32_t m, std::int32_t k);
// Dense k x n out = M S.
void SymPackedTimesMatrix(const double* M, const double* S, double* out, std::int32_t k, std::int32_t n);
// Packed k x k out = X S X' for the k x m X; work holds m doubles.
void SymPackedCongruence(const double* S, const double* X, double* out, double* work, std::int32_t m,
                         std::int32_t k);
// Packed out = B A B.
void SymPackedSandwich(const double* A, const double* B, double* out, std::int32_t n);
// out[i] = (B A B)(i, i).
void SymPackedSandwichDiagonal(const double* A, const double* B, double* out, std::int32_t n);
// Dense out = S P S for the dense n x n P.
void SymPackedDenseSandwich(const double* P, const double* S, double* out, std::int32_t n);
// Lower triangle of A B, packed.
void SymPackedProductLower(const double* A, const double* B, double* out, std::int32_t n);
// Packed out = A B' + B A' for the n x m A and B.
void SymPackedSymProduct(const double* A, const double* B, double* out, std::int32_t n, std::int32_t m);
// Lower triangle of P Q' for the n x m P and Q, packed.
void CrossProductPacked(const double* P, const double* Q, double* out, std::int32_t n, std::int32_t m);
// Lower triangle of P' Q for the m x n P and Q, packed.
void OuterRowProductsPacked(const double* P, const double* Q, double* out, std::int32_t m, std::int32_t n);
void SymPackedAddOuter(double* S, const double* x, std::int32_t n);
void SymPackedAddScaledOuter(double* S, const double* x, double a, std::int32_t n);
// S += x y' + y x'.
void SymPackedAddSymOuter(double* S, const double* x, const double* y, std::int32_t n);
void LowerPackedTimesVector(const double* L, const double* x, double* y, std::int32_t n);
void LowerPackedTransposeTimesVector(const double* L, const double* x, double* y, std::int32_t n);
// Y = L X for the n x k X.
void LowerPackedTimesVectors(const double* L, const double* X, double* Y, std::int32_t n, std::int32_t k);
// Dense k x n out = M L'.
void MatrixTimesLowerPackedTranspose(const double* M, const double* L, double* out, std::int32_t k,
                                     std::int32_t n);
// Dense k x n out = M L.
void MatrixTimesLowerPacked(const double* M, const double* L, double* out, std::int32_t k, std::int32_t n);
// Dense out = S L'.
void SymPackedTimesLowerTranspose(const double* S, const double* L, double* out, std::int32_t n);
// Packed out = L L'.
void LowerPackedTimesTranspose(const double* L, double* out, std::int32_t n);
// Packed out = L S L'.
void LowerPackedSandwich(const double* L, const double* S, double* out, std::int32_t n);
// Packed out = L' S L.
void LowerPackedCongruence(const double* L, const double* S, double* out, std::int32_t n);
// Dense out = L with zeros above the diagonal.
void LowerPackedToDense(const double* L, double* out, std::int32_t n);
