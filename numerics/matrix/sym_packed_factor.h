#pragma once
// The Choleski routine on packed symmetric matrices and the routines built on
// it. Its pivot rules decide which regressors count as collinear everywhere,
// so they are kept exactly: see SymPackedFactor.
#include <cstdint>

#include "core/precision/relative_precision.h"


// 1-based index of the first deficient pivot of the latest factorisation, 0
// when none. Process-wide: read it right after factoring, on that thread.
extern std::int32_t FirstDeficientPivot;
std::int32_t GetFirstDeficientPivot();

// Modes of SymPackedFactor.
enum SymPackedMode : std::int32_t {
  kPackedFactor = 0,                // S -> L, S = L L'
  kPackedFactorInvert = 1,          // S -> L^-1
  kPackedInverse = 2,               // S -> S^-1 (generalised when deficient)
  kPackedInvertLower = 3,           // lower L in S -> L^-1
  kPackedInverseStrict = 4,         // as kPackedInverse, stricter pivot test
  kPackedFactorStrict = 5,          // as kPackedFactor, stricter pivot test
  kPackedLowerTransposeProduct = 6  // lower L in S -> L' L
};

// Factors, inverts or multiplies S (order n) in place by mode. logdet (or
// null) receives the log of the product of the accepted squared pivots;
// reference (or null) is a packed matrix whose diagonal scales an absolute
// pivot test. Returns the rank (n for modes 3 and 6), 0 for n = 0 or a
// missing diagonal element.
std::int32_t SymPackedFactor(double* S, std::int32_t n, std::int32_t mode, double* logdet,
                             const double* reference);

// log det S of a packed symmetric matrix (left unchanged) by its factor;
// NA unless every pivot is accepted.
double PackedLogDeterminant(const double* S, std::int32_t n);

// Overwrites S with S^-1 and returns x' S^-1 x; the rank goes to *rank.
double SymPackedInvQuadForm(double* S, const double* x, std::int32_t n, std::int32_t* rank);

// Strict factor of S, completed with unit pivots where deficient, inverted;
// its rows go to the dense n x n out, accepted ones from the top and
// deficient ones from the bottom. flags[i] is 1 for an accepted pivot.
// Returns the rank. S is overwritten.
std::int32_t FactorPSD(double* S, std::int32_t n, double* out, const double* reference,
                       std::int32_t* flags);

// Choleski factor of S with rows and columns taken in the order of index
// (1-based, a permutation of 1..k), written back to the dense k x k out in
// the original positions. Returns 1, or 0 (out untouched) when index is not
// a permutation of 1..k.
int CholeskyPermuted(const double* S, std::int32_t k, double* out, const std::int32_t* index);
