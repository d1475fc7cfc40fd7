#pragma once
// The record of one estimate that every estimation instruction fills and
// the standard output, the publishing of results and the last regression
// read. Its arrays live in the thread's temporary pool (the permanent form
// only in the last regression).
#include <cstdint>

#include "estimation/regressors/obs_row.h"
#include "language/interpreter/entry_range.h"
#include "language/values/regressor_term.h"

class SERIES;

namespace indexdist {
inline constexpr std::int32_t kNone = 0, kNormal = 1, kLogistic = 2, kExtremeValue = 3;
}  // namespace indexdist

// The robust-covariance descriptor (window, lags, weights, clusters).
struct LagWindowSpec {
  std::int32_t windowType = 0;  // 0 none, 1..10 the LWI choices, -1 user weights, -2 clusters
  std::int16_t methodFlags = 0;
  double damping = 0.0;
  double lagValue = 0.0;  // also the quadratic-spectral bandwidth
  std::int32_t lagCount = 0;
  double* weights = nullptr;  // 2L+1, lag k at index L+k
  std::int32_t symmetric = 1;
  double* clusterData = nullptr;
  const std::int32_t* clusterMask = nullptr;
  const double* clusterValues = nullptr;
  double clusterCurrent = 0.0;
  void* groupTable = nullptr;
  SampleRange clusterRange{};  // the range whose mask the cluster test reads
};

inline constexpr std::int32_t kLabelBytes = 33;  // 32 characters and the NUL

struct RegWork {
  std::int32_t capabilities = 0;
  char* labels = nullptr;
  double* covariance = nullptr;  // packed over capacity terms
  double* coefficients = nullptr;
  const double** columnData = nullptr;
  RegressorTerm* terms = nullptr;
  double* tStats = nullptr;
  double* stdErrors = nullptr;
  double* residuals = nullptr;  // indexed by entry
  ObsRowSource rows{};
  double* tableStdErrors = nullptr;
  double* work = nullptr;
  const double* dependentData = nullptr;
  EntryRange range{};
  double seesq = 0.0;
  double rss = 0.0;
  double sigmaSq = 0.0;
  double dependentSum = 0.0;
  double dependentSumSquares = 0.0;
  double residualSum = 0.0;
  double sumLogWeights = 0.0;
  double criterion = 0.0;
  double jStatistic = 0.0;
  double jDegrees = 0.0;
  double jSignificance = 0.0;
  std::int32_t jKind = 0;
  double functionValue = 0.0;
  double logLikelihood = 0.0;  // NA until set
  SERIES* dependent = nullptr;
  std::int32_t capacity = 0;
  std::int32_t regressorCount = 0;
  std::int32_t extra = 0;
  std::int32_t freeParameters = 0;
  std::int32_t rank = 0;
  std::int32_t observations = 0;
  std::int32_t skipped = 0;
  std::int32_t degreesOfFreedom = 0;
  std::int32_t dfCorrection = 0;
  std::int32_t rankAdjustment = 0;
  std::int32_t testDistribution = 1;  // 1 t and F, 2 normal and chi-square
  // The distribution a binary or ordered choice model's index feeds, as
  // PRJ's DISTRIBUTION numbers them (indexdist).
  std::int32_t indexDistribution = 0;
  std::int32_t varianceKind = 0;      // 0 concentrated, 1 given in sigmaSq, 2 unit
  std::int32_t leastSquaresFit = 0;
  std::int32_t hasCovariance = 0;
  std::int32_t noOutput = 0;
  std::int32_t robustRequested = 0;
  // Why a coefficient can have a standard error of 0 (zerorow:: of
  // regout.h); null: by the kind of fit.
  const char* zeroRowReason = nullptr;
  LagWindowSpec lagWindow{};
  RegressorTerm* constraintTerms = nullptr;
  double* constraintCoefficients = nullptr;
  std::int32_t constraintCount = 0;
  void** parameterTargets = nullptr;

  // The degrees of freedom the counts give.
  std::int32_t ComputeDegreesOfFreedom() const {
    return observations - rankAdjustment - dfCorrection - regressorCount;
  }
};

// A record with everything cleared and the log likelihood NA.
void InitRegWork(RegWork& w);
// Arrays for regressorCount + extra terms in temporary memory (set the
// regressor count first).
void AllocRegWork(RegWork& w, std::int32_t extra);
// The same arrays in permanent memory (no work vector, no table output),
// plus a zeroed residual buffer over the range.
void AllocRegWorkPermanent(RegWork& w);
// The permanent arrays alone, without the residual buffer.
void AllocRegArraysPermanent(RegWork& w);
// Label i of the record.
inline char* LabelAt(const RegWork& w, std::int32_t i) { return w.labels + static_cast<std::int64_t>(i) * kLabelBytes; }
// Standard error of a coefficient from its variance: 0 when not positive
// or negligible against the coefficient.
double StandardErrorOf(double variance, double coefficient);
