#pragma once
// Multi-equation cross products and covariances: the generalised
// least-squares normal equations of a stacked system from the cross
// products of its distinct terms, residuals and the residual covariance,
// the moment conditions of instruments by equation, the system middle
// matrix in the plain, score, lag-product and clustered forms, the system
// sandwich and GMM criterion, Gauss-Newton sums of non-linear systems and
// the Gaussian log likelihood. Moments are ordered equation after
// equation: moment (i, r) pairs equation i with instrument r.
#include <cstdint>
#include <vector>

#include "estimation/covariance/cov_work.h"
#include "estimation/regressors/obs_row.h"
#include "language/interpreter/entry_range.h"

// One equation of a system.
struct SystemEquationRecord {
  std::int32_t termCount = 0;
  std::int32_t dependentTerm = 0;      // term-table index of its dependent variable
  double* coefficients = nullptr;      // termCount, gathered from the system vector
  const double* dependentData = nullptr;  // by entry
  double* residuals = nullptr;         // by entry
};

// What the estimating instruction provides about its system.
struct SystemRecord {
  std::int32_t q = 0;
  SystemEquationRecord* equations = nullptr;
  std::int32_t termCount = 0;                 // distinct terms T
  const double* termCrossProducts = nullptr;  // packed T x T
  const double* const* termData = nullptr;    // T data pointers (null: the constant)
  const std::int32_t* termIndex = nullptr;    // per term of every equation, in order
  const std::int32_t* position = nullptr;     // its place in the system vector
  std::int32_t K = 0;                         // system coefficients
  const double* coefficients = nullptr;       // K
  const double* sigmaInverse = nullptr;       // packed q x q
  std::int32_t m = 0;                         // instruments
  const double* instrumentCross = nullptr;    // m x T by columns: Z'T(r, t) at t m + r
};

struct SystemWork {
  double* sigma = nullptr;             // packed q x q
  double* second = nullptr;            // packed q x q: Sigma^-1 or a given one
  const double* givenSigma = nullptr;  // packed q x q, null for none
  double* full = nullptr;              // q x q
  std::int32_t q = 0;
  ObsRowSource residualRows{};         // q residual columns
  const double** residualData = nullptr;
  std::int32_t* ints = nullptr;
  double* residualRow = nullptr;
  double* qVector = nullptr;
  std::int32_t m = 0;
  ObsRowSource momentRows{};           // the m instrument columns
  const double** momentData = nullptr;
  double* momentRow = nullptr;
  double* mqVector = nullptr;
  std::int32_t factored = 0;           // the weight matrix is A (x) B
  std::int64_t rows = 0;
};

// A(pos(i,a), pos(j,b)) += s^ij M(term(i,a), term(j,b)) for pos(i,a) <=
// pos(j,b), c(pos(i,a)) += s^ij M(term(i,a), dep(j)): X'(Sigma^-1 (x) I)X
// and X'(Sigma^-1 (x) I)y (packed K x K and K).
void BuildSystemCrossProducts(const SystemRecord& system, double* A, double* c);
// G (moments x K) from the instruments' cross products with the terms,
// and the per-moment Z'y into the CovWork's momentTargets.
void BuildSystemInstrumentBlocks(const SystemRecord& system, CovWork& w);
// Each equation's coefficients gathered and its residuals by entry (NA
// where its row does not exist).
void ComputeSystemResiduals(SystemRecord& system, const EntryRange& range);
// The moment count: m x q, or the nonzero elements of an m x q pattern
// (by columns), which the CovWork keeps.
std::int32_t CountSystemFreeCoefficients(CovWork& w, std::int32_t m, std::int32_t q, const double* pattern);
// One moment: the equation and the instrument it pairs.
struct SystemMoment {
  std::int32_t equation;
  std::int32_t instrument;
};
// The moments the CovWork's pattern selects (all without one), equation
// after equation.
std::vector<SystemMoment> SelectedSystemMoments(const CovWork& w);
// The range as seen by entry, for loops that read rows kept by entry
// (residuals, derivatives): no index map, and the weights and spread, which
// are per data index, carried to the entries that map to them (in the
// given buffers). The range itself when it has no map.
EntryRange SystemEntryView(const EntryRange& range, std::vector<double>& weights, std::vector<double>& spread);
// Sigma and the second matrix the identity, buffers for q and m set.
void AllocSystemWork(SystemWork& s);
// Both row sources over the data pointers, with the range's mask test.
void SystemInstallRowSource(SystemWork& s, const EntryRange* range);
// A CovWork for the moments of the system and K coefficients.
void AllocSystemCovWork(SystemWork& s, CovWork& w, std::int32_t K, const double* pattern);
// g(i, r) = sum z_r u_i over the entries with both rows (residuals at the
// entry, instruments at its data index); the row count goes to the
// SystemWork.
void SystemAccumulateScores(SystemWork& s, CovWork& w, const EntryRange& range);
// The middle matrix of the moments into w.S by the method flags:
// clustered, scores, or the lag products Gu_k (x) Gz_k under independence.
std::int64_t SystemCovBuildMiddle(CovWork& w, std::int32_t mode, const EntryRange& range);
// out((i,r),(j,s)) = A(i,j) B(r,s) over the selected moments, A the second
// q x q matrix of the SystemWork and B the instruments' matrix.
void SystemCovPlainMiddle(const CovWork& w, const SystemWork& s, double* out);
// The system GMM criterion g'Wg (ZUM times the rows subtracted first).
double SystemCovApplyWeights(CovWork& w);
// A = G'WG (packed K x K), c = G'W g0 with g0 the moments' Z'y.
void SystemCovQuadraticForms(CovWork& w, double* A, double* c);
// out (K) = G'W g for moments g (M), W the weight matrix the last
// SystemCovQuadraticForms used.
void SystemCovWeightedMoments(const CovWork& w, const double* moments, double* out);
// The moments' sums (w/v) z_r u_i over the entries with both rows, weighted
// as the instruments' cross products are, in long double: the moments
// of the residuals the data give, for refining a solution.
void SystemMomentSums(const SystemWork& s, const CovWork& w, const EntryRange& range, double* out);
// The system GMM sandwich with the bread (packed K x K).
void SystemCovSandwich(CovWork& w, const EntryRange& range, const double* bread, double* out);
// Robust covariance of a system without instruments: scores
// X_t' Sigma^-1 u_t, middle matrix by the descriptor, B S B.
void SystemCovAccumulate(const SystemRecord& system, LagWindowSpec* spec, const EntryRange& range,
                         const double* bread, double* out);
// Non-linear systems: for each entry with residual and derivative rows
// (both kept by entry; one block of q values per parameter),
// v_i = Sigma^-1 d_i, c_i += v_i.u and A(i,j) += v_i.d_j (packed K x K).
void SystemGaussNewtonSums(const SystemWork& s, const ObsRowSource& derivatives, std::int32_t K,
                           const EntryRange& range, double* A, double* c);
// The Gaussian log likelihood over the SystemWork's rows; NA when Sigma
// (or the given one) is singular.
double SystemLogLikelihood(const SystemWork& s);
