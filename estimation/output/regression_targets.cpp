/*
 * Writes an estimate into series, equations and formulas. The series writers index both source and
 * target by entry number, so a residual array needs range.last + 1 elements even when the range
 * starts late. StoreRegressionInEquation copies the record, fills the equation's series and passes
 * on to StoreRegressionInFrml when a formula is linked; LoadLastRegressionIntoEquation feeds it
 * the saved estimate with residuals taken from %RESIDS.
 */
#include "estimation/output/regression_targets.h"

#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/reg_work.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"

// The series is cleared before the values are read, so they must not point into its own data. An
// empty range or null values leave it all NA.
void FillSeriesOverRange(SERIES* series, const double* values, const SampleRange& range) {
  series->FillWithMissing();
  if (range.last < range.first || !values) return;
  auto* out = reinterpret_cast<double*>(series->PrepareForWrite({range.first, range.last}));
  for (std::int32_t t = range.first; t <= range.last; ++t) out[t] = values[t];
}

// A null mask keeps every entry of the range; otherwise a flag of 0 gives NA.
void FillSeriesOverMaskedRange(SERIES* series, const double* values, const SampleRange& range) {
  series->FillWithMissing();
  if (range.last < range.first || !values) return;
  auto* out = reinterpret_cast<double*>(series->PrepareForWrite({range.first, range.last}));
  for (std::int32_t t = range.first; t <= range.last; ++t)
    out[t] = (range.mask && range.Flag(t) == 0) ? NAValue : values[t];
}

// Unlike the fills above, this does not clear the series first.
void StoreCoefficientSeries(SERIES* series, const double* values, std::int32_t n) {
  if (!series || n <= 0) return;
  auto* out = reinterpret_cast<double*>(series->PrepareForWrite({1, n}));
  for (std::int32_t i = 0; i < n; ++i) out[i + 1] = values[i];
}

void SetResidualSeries(const RegWork& w, SERIES* target, const double* residuals, const SampleRange& range) {
  if (SERIES* resids = ResidualsSeries()) FillSeriesOverRange(resids, residuals, range);
  if (target) FillSeriesOverRange(target, residuals, range);
}

void StoreRegressionInEquation(const RegWork& w, EQUATION* equation, const double* residuals) {
  if (!equation) return;
  const std::int32_t k = w.regressorCount;
  // The size is set before the coefficient pointer is fetched and the terms are written.
  equation->SetTermCount(k);
  double* coefficients = equation->Coefficients();
  for (std::int32_t i = 0; i < k; ++i) {
    equation->terms[i] = w.terms[i];
    coefficients[i] = w.coefficients[i];
  }
  equation->dependent = w.dependent;
  if (equation->series) FillSeriesOverRange(equation->series, residuals, w.range);
  equation->identity = 0;
  equation->variance = w.seesq;
  if (equation->frml) StoreRegressionInFrml(w, equation->frml);
}

// BuildLinear receives only the terms and coefficients, so the dependent and variance are set
// separately.
void StoreRegressionInFrml(const RegWork& w, FRML* frml) {
  frml->BuildLinear(w.regressorCount, w.terms, w.coefficients, nullptr, nullptr);
  frml->identity = 0;
  frml->dependent = w.dependent;
  frml->variance = w.seesq;
}

namespace {

// Capabilities bits of a saved estimate read here.
constexpr std::int32_t kUsableAsEquation = 0x08;
constexpr std::int32_t kUsableAsFrml = 0x10;

}  // namespace

void LoadLastRegressionIntoEquation(EQUATION* equation) {
  const RegWork& w = UsableLastRegression(kUsableAsEquation);
  // %RESIDS copied out: the equation's own series may be written first.
  std::vector<double> residuals;
  SERIES* resids = ResidualsSeries();
  EntrySpan defined;
  if (resids && resids->DefinedRange(defined) != kEntryEmpty && w.range.last >= w.range.first) {
    // Indexed by entry: a range of 3 to 10 needs 11 elements, and 0 to 2 stay NA, as does an entry
    // without an address. If the vector stays empty, null is passed and the equation's series ends
    // up all NA.
    residuals.assign(static_cast<std::size_t>(w.range.last) + 1, NAValue);
    for (std::int32_t t = w.range.first; t <= w.range.last; ++t) {
      const void* at = resids->EntryAddress(t);
      if (at) residuals[static_cast<std::size_t>(t)] = *static_cast<const double*>(at);
    }
  }
  StoreRegressionInEquation(w, equation, residuals.empty() ? nullptr : residuals.data());
}

const RegWork& LastRegressionForFrml() { return UsableLastRegression(kUsableAsFrml); }
