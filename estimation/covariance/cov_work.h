#pragma once
// The work record of the coefficient covariance engine: n score columns
// (regressors, instruments or a caller's own scores) and m parameters. The
// engine forms the middle matrix S from the score rows and residuals, and
// combines it with the bread into the sandwich covariance; inverted, S is
// the optimal GMM weight matrix. Everything lives in the temporary pool.
//
// Packed matrices are lower triangles by rows; dense ones by columns. G
// holds one n-vector per parameter (the moment derivatives, Z'X for linear
// instrumental variables).
#include <cstdint>

#include "estimation/covariance/lag_window.h"
#include "estimation/regressors/obs_row.h"
#include "language/interpreter/entry_range.h"

// Mode bits of the middle-matrix routines.
namespace covmode {
inline constexpr std::int32_t kSubtractMeans = 1;  // the means buffer from every score
inline constexpr std::int32_t kNormalise = 2;      // divide by the rows (lag products: rows squared)
}  // namespace covmode

struct CovWork {
  std::int32_t n = 0;
  std::int32_t rank = 0;  // of the weight matrix (PrepareInverseCrossProducts)
  ObsRowSource scores{};  // n columns; the caller sets the column data
  const double** columnData = nullptr;
  double* row = nullptr;            // n
  double* initialWeight = nullptr;  // packed n x n
  double* lagProducts = nullptr;    // full n x n
  std::int32_t m = 0;
  double* parameterVector = nullptr;  // m
  const double* bread = nullptr;      // packed m x m, set by the caller
  double* weight = nullptr;           // packed n x n, initially initialWeight
  double* G = nullptr;                // n x m
  double* WG = nullptr;               // n x m
  double* H = nullptr;                // m x n
  double* g = nullptr;                // moment sums (n)
  double* vectorA = nullptr;          // n
  double* vectorB = nullptr;          // n
  const double* zum = nullptr;        // scores' wanted means (n), null for none
  double* means = nullptr;            // score means (n), null for none
  double* blockA = nullptr;           // n x m
  double* blockB = nullptr;           // n x m
  double* S = nullptr;                // packed middle matrix
  double* workPacked = nullptr;       // packed n x n
  LagWindowSpec* spec = nullptr;
  std::int64_t rows = 0;  // rows counted by the latest accumulation
  // Systems of equations: the SystemWork whose residuals and instruments
  // give the moments, the instruments and equations, the optional m x q
  // pattern (by columns) of which instrument serves which equation, the
  // instruments' packed m x m matrix of the plain and factored forms and
  // the per-moment Z'y sums.
  const struct SystemWork* system = nullptr;
  std::int32_t instruments = 0;
  std::int32_t equations = 0;
  const double* pattern = nullptr;
  const double* instrumentMatrix = nullptr;
  double* momentTargets = nullptr;
};

// Buffers for n score columns and m parameters; the score source reads
// the column data pointers with the standard column function.
void AllocCovWork(CovWork& w, std::int32_t n, std::int32_t m);

// The middle matrices (packed n x n, or full n x n by columns when the
// window is not symmetric). residuals are indexed by entry; null means the
// rows already are scores. Each returns the rows used.
std::int64_t CovAccumulateScores(double* S, const double* residuals, CovWork& w, std::int32_t mode,
                                 const EntryRange& range);
std::int64_t CovAccumulateLagWindow(double* S, const double* residuals, CovWork& w, std::int32_t mode,
                                    const EntryRange& range);
std::int64_t CovAccumulateClustered(double* S, const double* residuals, CovWork& w, std::int32_t mode,
                                    const EntryRange& range);
// The middle matrix by the descriptor's method flags (4 clustered, else 1
// scores, else lag products).
std::int64_t CovBuildMiddle(double* S, const double* residuals, CovWork& w, std::int32_t mode,
                            const EntryRange& range);
// The packed symmetric part (F + F') / 2 of the full n x n F (by columns).
void CovSymmetricPart(double* packed, const double* full, std::int32_t n);
// The middle matrix by the method flags into w.S, packed: an asymmetric
// window is built whole in w.lagProducts and only its symmetric part kept
// (the only part a sandwich sees). Returns the rows used.
std::int64_t CovBuildSymmetricMiddle(const double* residuals, CovWork& w, std::int32_t mode,
                                     const EntryRange& range);
// means = sum w_t g_t / sum w_t over the rows, g_t scaled and less ZUM.
void CovScoreMeans(CovWork& w, const double* residuals, const EntryRange& range);

// S by the method flags into w.S (mode 0), then covariance = B S B with
// the bread B (packed m x m, m = n).
void CovRobustSandwich(const EntryRange& range, CovWork& w, double* covariance,
                       const double* residuals = nullptr);

// The weight matrix of instrumental variables, from the score source (the
// instruments): IW inverted, or W as given, or the inverse of Z'Z over the
// range; the rank goes to w.rank (warning 1410 below n). W and IW are
// packed n x n or null. Returns 2 when W or IW is given, else 1.
std::int32_t PrepareInverseCrossProducts(CovWork& w, const double* W, const double* IW, const EntryRange& range);
// (G'WG)^-1 G'W S W G (G'WG)^-1 with the bread B = (G'WG)^-1: packed m x m.
void CovFinishSandwich(CovWork& w, double* covariance);
// g' V^- g with V = P'SP, P = G H - I (after CovFinishSandwich).
double RobustJStatistic(CovWork& w);
// 1 - P(e'Ae <= criterion), A = L'(W - WG B G'W)L, S = LL'.
double JSignificanceByEigenvalues(CovWork& w, double criterion);
// x' S^-1 x for the means buffer x.
double CovMeanTestStatistic(CovWork& w);

// g = Z'u (less count x ZUM) into w.g; returns g' W g.
double GMMCriterionValue(const double* residuals, const EntryRange& range, CovWork& w);
// G = Z'X, g as above, out = G'(W g). Returns 1.
int GMMGradient(double* out, const ObsRowSource& x, const double* residuals, std::int32_t m, double* xRow,
                const EntryRange& range, CovWork& w);
// G'WG and G'Wg, G'WG inverted (generalised) in place, step = (G'WG)^-1
// G'Wg; diagonal (or null) receives the diagonal of G'WG first. Returns
// the rank.
std::int32_t GMMGaussNewtonStep(double* gwg, double* gwgVector, double* step, double* diagonal,
                                const ObsRowSource& x, const double* residuals, std::int32_t m, double* xRow,
                                const EntryRange& range, CovWork& w);
