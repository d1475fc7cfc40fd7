#pragma once
// The paths of LINREG beyond plain least squares: robust, HAC and
// clustered covariances, instrumental variables and linear GMM with their
// weight matrices, update modes and J statistic.
#include <cstdint>
#include <string>
#include <vector>

#include "estimation/covariance/cov_work.h"
#include "estimation/output/reg_work.h"

struct LinregRobust {
  bool instruments = false;
  std::int32_t update = 1;  // 1 none, 2 once, 3 continuously
  bool robust = false;
  std::int32_t jForm = 0;  // 0 criterion, 1 robust (STA), 2 eigenvalues (DIS)
  bool weightGiven = false;
  bool middleFormed = false;
  std::int32_t firstIteration = 1;
  std::int32_t lastIteration = 1;
  double criterion = 0.0;
  std::vector<RegressorTerm> instrumentTerms;
  CovWork cov{};
};

// Reads INS (1408 with an empty list) and masks the entries where an
// instrument is missing.
void ReadLinregInstruments(LinregRobust& r, EntryRange& range);
// CLU over the range (NA dropped), or null when not given.
double* EvaluateLinregClusters(EntryRange& range);
// The covariance descriptor, update mode, robust flag, J form and
// iterations; the instrument weight matrix and Z'X with INS.
void SetupLinregCovariance(RegWork& w, LinregRobust& r, double* clusters);
// The instrumental-variables / GMM iterations: coefficients, inverse
// cross products and residuals (buffer indexed by entry) of the last one.
void FitLinregInstruments(RegWork& w, LinregRobust& r, double* residuals);
// The robust sandwich covariance and, with INS, the J statistic.
void FinishLinregCovariance(RegWork& w, LinregRobust& r, const double* residuals);
// With an estimated weight matrix, the report's line naming the step whose
// residuals gave it and the steps whose S the standard errors and J use;
// empty otherwise.
std::string GmmWeightsLine(const LinregRobust& r);
// %UZWZU and %WMATRIX after publishing (with INS).
void PublishLinregInstruments(const LinregRobust& r);
