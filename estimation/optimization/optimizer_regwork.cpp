#include "estimation/optimization/optimizer_regwork.h"

#include <cstddef>

#include "estimation/optimization/optimizer.h"
#include "estimation/output/reg_work.h"

void CopyOptimizerResult(RegWork* w, const OptimizerState* state, int covariance) {
  if (!w) return;
  const std::int32_t n = state->nParams;
  for (std::int32_t i = 0; i < n; ++i) w->coefficients[i] = state->x[i];
  w->hasCovariance = covariance ? 1 : 0;
  if (!covariance) return;
  // Both keep the lower triangle row by row, so the first n rows coincide
  // whatever the record's capacity.
  const std::size_t packed = static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2;
  for (std::size_t k = 0; k < packed; ++k) w->covariance[k] = state->invHessian[k];
}

int RunVariableMetricIntoRegWork(RegWork* w, OptimizerState* state, void* user) {
  const int result = RunVariableMetric(state, user);
  CopyOptimizerResult(w, state, 1);
  return result;
}
