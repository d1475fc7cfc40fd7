/*
 * Moves the results of a finished estimation into the output record and into user series. Labels
 * go in first, then the coefficients with a plain or constraint-adjusted covariance, then a
 * warning that lists the flat parameters. The series writers blank the whole target before filling
 * the range.
 */
#include "instructions/nonlinear/nonlinear_outputs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/optimizer_regwork.h"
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
    // strncpy leaves no terminator when the label fills the buffer, so longer labels are cut and
    // closed here.
    label[kLabelBytes - 1] = '\0';
  }
}

void FillParameterEstimates(RegWork& w, BoundParmset& bound, const OptimizerState& state, bool covariance) {
  FillParameterLabels(w, bound);
  std::fill(w.covariance, w.covariance + PackedSize(w.regressorCount), 0.0);
  const bool constrained = covariance && bound.binding.nConstraints > 0;
  // With binding constraints the plain covariance is not requested here; the adjustment on the
  // next line supplies it from the state.
  CopyOptimizerResult(&w, &state, covariance && !constrained ? 1 : 0);
  if (constrained) AdjustCovarianceForConstraints(w.covariance, &bound.binding, &state);
  w.hasCovariance = covariance ? 1 : 0;
  if (covariance && !state.flatParameters.empty()) {
    std::string names;
    for (const std::int32_t i : state.flatParameters)
      names += (names.empty() ? "" : ", ") + bound.targets.labels[static_cast<std::size_t>(i)];
    ReportWarning(3400, names.c_str());
  }
}

void WriteSeriesOverRange(SERIES* series, const double* values, const SampleRange& range) {
  // Blanking comes before the range test, so an empty range or null values leave the series wholly
  // missing. For the same reason values must not point into this series.
  series->FillWithMissing();
  if (range.first == kEmptyRangeMarker || range.last < range.first || !values) return;
  auto* out = reinterpret_cast<double*>(series->PrepareForWrite({range.first, range.last}));
  for (std::int32_t t = range.first; t <= range.last; ++t)
    out[t] = range.mask && range.Flag(t) == 0 ? NAValue : values[t];
}

void WriteSeriesArray(MATRIX* list, double* const* columns, std::int32_t n, const SampleRange& range) {
  if (!list) RaiseMissingObject();
  list->Dimension(n, 1);
  // VectorElement counts from 1 while columns counts from 0; a null element is skipped.
  for (std::int32_t k = 0; k < n; ++k)
    if (auto* series = static_cast<SERIES*>(list->VectorElement(k + 1)))
      WriteSeriesOverRange(series, columns[k], range);
}

void AddFunctionValueRow(REGOUT* report, double value) { report->AddStatLine(value, "Function Value", 0); }
