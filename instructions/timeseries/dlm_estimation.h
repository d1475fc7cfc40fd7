#pragma once
// Estimation of a DLM's free parameters: one pass of the model as the
// objective, the preliminary and main optimisation passes, and the report.
#include <cstdint>
#include <vector>

#include "estimation/optimization/optimizer_state.h"
#include "estimation/optimization/parmset.h"
#include "instructions/timeseries/dlm_model.h"
#include "language/interpreter/entry_range.h"

struct KalmanWork;

// DLM's run types.
enum DlmType : int { kTypeFilter = 1, kTypeSmooth, kTypeControl, kTypeSimulate, kTypeConditional };

// The value of a compiled expression at an entry as a number (missing
// when it is no INTEGER or REAL).
double DlmConditionValue(const std::int32_t* words, std::int32_t entry);

// One pass of the model at a parameter vector.
struct DlmPass {
  KalmanWork* work = nullptr;
  EntryRange range;
  int type = kTypeFilter;
  bool smooth = false;  // the smoother runs (else, for TYPE=SMOOTH, the filter alone)
  BoundParmset* bound = nullptr;
  const std::int32_t* start = nullptr;  // compiled STA, ONL, REJ; null when not given
  const std::int32_t* only = nullptr;
  const std::int32_t* reject = nullptr;
  bool rejected = false;  // the last pass's parameters were rejected
  // The parameter set's constraints reject a point (a derivative-free
  // search and a plain pass). "BFGS with inequalities" weighs them in its
  // merit function instead and ends near, not always inside, a bound: a
  // phase of it clears this, for itself and for the final pass after it.
  bool checkConstraints = true;
};

// Scatters x (null: nothing) into the parameter set's variables, applies
// ONL, STA, REJ and the set's constraints, then runs the pass. Returns
// minus the log likelihood (minus the value for control), missing when the
// parameters were rejected or the engine could not compute it.
double DlmRunModel(const double* x, void* pass);

// Method codes of the MET and PME choices.
enum DlmMethod : int {
  kDlmBfgs = 1, kDlmSimplex, kDlmGenetic, kDlmAnnealing, kDlmGeneticAnnealing, kDlmConjugate, kDlmGauss, kDlmSolve
};

struct DlmEstimationSettings {
  int method = kDlmBfgs;
  int preliminaryMethod = kDlmSimplex;
  std::int32_t iterations = 100;
  std::int32_t preliminaryIterations = 0;
  std::int32_t subiterations = 30;
  double cvCrit = 0.0;  // 0: the engine's
  double t0 = 0.0;
  int trace = 0;
  bool observed = false;                // Y given: failures at the start are errors
  const std::int32_t* estimate = nullptr;  // compiled EST
};

// What the main pass leaves for the report.
struct DlmEstimationResult {
  OptimizerState state;              // the main pass's record (method, counts, status)
  std::vector<double> covariance;    // packed n; empty when the method gives none
};

// Runs the preliminary pass (when asked) and the main pass from x, which
// receives the estimates.
void EstimateDlm(DlmPass& pass, const DlmEstimationSettings& settings, std::vector<double>& x,
                 DlmEstimationResult& result);

// Warning 3340 for SW and for SV where, at some entry of the range, the
// estimates make it no variance (not positive semi-definite).
void WarnInadmissibleVariances(DlmItem* items, const EntryRange& range);

// The standard estimation output of the final pass, and the published
// results.
struct DlmReportSettings {
  int print = 1;
  int showCovariance = 0;
  const char* title = "DLM";
};
void ReportDlmEstimation(const DlmPass& pass, const DlmReportSettings& report, const std::vector<double>& x,
                         DlmEstimationResult& result);
