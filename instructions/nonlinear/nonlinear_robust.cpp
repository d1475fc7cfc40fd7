// The robust (sandwich) covariance of NLLS and MAXIMIZE from the engine's
// middle matrices.
#include <algorithm>
#include <vector>

#include "estimation/covariance/cov_work.h"
#include "estimation/covariance/lag_window.h"
#include "estimation/output/reg_work.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/nonlinear/nonlinear_support.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "numerics/matrix/sym_packed.h"

double* EvaluateClusters(EntryRange& range, const RobustSlots& slots) {
  std::int32_t* words = CompileOption(slots.cluster);
  return words ? EvaluateOverRange(range, words, evalmode::kDropMissing) : nullptr;
}

bool SetupRobustCovariance(RegWork& w, const RobustSlots& s, double* clusters, const EntryRange& range) {
  double lag = 0.0, damping = 0.0;
  const bool lagGiven = OptionWritten(s.lags), dampGiven = OptionWritten(s.damping);
  if (lagGiven) lag = OptionReal(s.lags);
  if (dampGiven) damping = OptionReal(s.damping);
  UserWindowWeights user;
  const bool userGiven = OptionWritten(s.userWeights) && OptionField(s.userWeights);
  if (userGiven) {
    auto* m = static_cast<MATRIX*>(OptionField(s.userWeights));
    std::int32_t rows = 0, cols = 0;
    user.data = static_cast<const double*>(m->GetData(&rows, &cols));
    user.length = m->ElementCount();
    user.name = m->Name();
  }
  const std::int32_t type = OptionWritten(s.window) ? OptionChoice(s.window) : 0;
  SetupLagWindowSpec(w.lagWindow, lagGiven ? &lag : nullptr, type, userGiven ? &user : nullptr,
                     dampGiven ? &damping : nullptr, clusters, range);
  return OptionSwitch(s.robust);
}

void ApplyRobustSandwich(RegWork& w, const ObsRowSource& scores, const double* residuals, const EntryRange& range) {
  const std::int32_t n = w.regressorCount;
  CovWork cov;
  AllocCovWork(cov, n, n);
  cov.scores = scores;
  cov.spec = &w.lagWindow;
  std::vector<double> bread(w.covariance, w.covariance + PackedSize(n));
  cov.bread = bread.data();
  CovRobustSandwich(range, cov, w.covariance, residuals);
}
