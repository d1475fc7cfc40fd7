// The robust (sandwich) covariance of NLLS and MAXIMIZE from the engine's
// middle matrices.
#include <algorithm>
#include <vector>

#include "estimation/covariance/cov_work.h"
#include "estimation/covariance/lag_window.h"
#include "estimation/output/reg_work.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/lag_window_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/nonlinear/nonlinear_support.h"
#include "language/values/series_evaluate.h"
#include "numerics/matrix/sym_packed.h"

// Dropping missing cluster values can narrow the caller's range, so this belongs before any step
// that relies on the final set of entries.
double* EvaluateClusters(EntryRange& range, const RobustSlots& slots) {
  std::int32_t* words = CompileOption(slots.cluster);
  return words ? EvaluateOverRange(range, words, evalmode::kDropMissing) : nullptr;
}

bool SetupRobustCovariance(RegWork& w, const RobustSlots& s, double* clusters, const EntryRange& range) {
  // The descriptor is filled whatever the switch says, so the record holds a lag window even when
  // the result is false.
  SetupLagWindowFromOptions(w.lagWindow, {s.lags, s.damping, s.userWeights, s.window}, 0, clusters, range);
  // CLUSTER asks for the clustered covariance by itself, as in LINREG.
  return OptionSwitch(s.robust) || clusters != nullptr;
}

void ApplyRobustSandwich(RegWork& w, const ObsRowSource& scores, const double* residuals, const EntryRange& range) {
  const std::int32_t n = w.regressorCount;
  CovWork cov;
  AllocCovWork(cov, n, n);
  cov.scores = scores;
  cov.spec = &w.lagWindow;
  // The covariance is both the bread and the destination of the sandwich, so the bread is copied
  // first. The copy must live until the call below returns, since cov holds only a pointer to it.
  std::vector<double> bread(w.covariance, w.covariance + PackedSize(n));
  cov.bread = bread.data();
  CovRobustSandwich(range, cov, w.covariance, residuals);
}
