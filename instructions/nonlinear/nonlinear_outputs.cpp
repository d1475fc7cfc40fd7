#include "instructions/nonlinear/nonlinear_outputs.h"

#include <algorithm>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/optimizer_state.h"
#include "estimation/optimization/parmset.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "numerics/matrix/sym_packed.h"

void FillParameterLabels(RegWork& w, const BoundParmset& bound) {
  for (std::int32_t i = 0; i < w.regressorCount; ++i) {
    char* label = LabelAt(w, i);
    std::strncpy(label, bound.targets.labels[static_cast<std::size_t>(i)].c_str(), kLabelBytes - 1);
    label[kLabelBytes - 1] = '\0';
  }
}

void FillParameterEstimates(RegWork& w, BoundParmset& bound, const OptimizerState& state, bool covariance) {
  const std::int32_t n = w.regressorCount;
  FillParameterLabels(w, bound);
  std::copy(state.x, state.x + n, w.coefficients);
  const std::ptrdiff_t packed = PackedSize(n);
  std::fill(w.covariance, w.covariance + packed, 0.0);
  if (!covariance) return;
  if (bound.binding.nConstraints > 0) AdjustCovarianceForConstraints(w.covariance, &bound.binding, &state);
  else std::copy(state.invHessian, state.invHessian + packed, w.covariance);
}

void WriteSeriesOverRange(SERIES* series, const double* values, const SampleRange& range) {
  series->FillWithMissing();
  if (range.first == kEmptyRangeMarker || range.last < range.first || !values) return;
  auto* out = reinterpret_cast<double*>(series->PrepareForWrite({range.first, range.last}));
  for (std::int32_t t = range.first; t <= range.last; ++t)
    out[t] = range.mask && range.Flag(t) == 0 ? NAValue : values[t];
}

void WriteSeriesArray(MATRIX* list, double* const* columns, std::int32_t n, const SampleRange& range) {
  if (!list) RaiseMissingObject();
  list->Dimension(n, 1);
  for (std::int32_t k = 0; k < n; ++k)
    if (auto* series = static_cast<SERIES*>(list->VectorElement(k + 1)))
      WriteSeriesOverRange(series, columns[k], range);
}

void AddFunctionValueRow(REGOUT* report, double value) { report->AddStatLine(value, "Function Value", 0); }
