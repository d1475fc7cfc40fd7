#pragma once
// 0/1 matrices (held by columns) that map between vec(M), the n^2 column of
// an n x n matrix (element (r, c) at c*n + r), and its half-vectorised
// forms: lower pairs (r, c), c <= r, numbered r(r+1)/2 + c, and strict
// pairs, c < r, numbered r(r-1)/2 + c. Each clears out first.
#include <cstdint>

// n^2 x n^2: vec(M') = K vec(M).
void CommutationMatrix(double* out, std::int32_t n);
// n^2 x n(n+1)/2: vec(M) = D vech(M) for symmetric M.
void DuplicationMatrix(double* out, std::int32_t n);
// n(n+1)/2 x n^2: vech(M) = D+ vec(M) for symmetric M.
void DuplicationPseudoInverse(double* out, std::int32_t n);
// n(n+1)/2 x n^2: picks the lower pairs out of vec(M).
void EliminationMatrix(double* out, std::int32_t n);
// n(n-1)/2 x n^2: picks the strict pairs out of vec(M).
void StrictEliminationMatrix(double* out, std::int32_t n);
// n^2 x n(n-1)/2: vec(M) from the strict lower pairs of a skew-symmetric M.
void SkewDuplicationMatrix(double* out, std::int32_t n);
