// INITIAL: starting values for the ARMA coefficients of an equation, by
// the method of moments from autocovariances (of the dependent variable or
// given), or copied from another equation.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/correlation/arma_initial.h"
#include "estimation/correlation/autocorrelations.h"
#include "estimation/statistics/moments.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/equation_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"

namespace {

#define INI_OPTIONS(X) \
  X(kIniPrint, "PRI", kSwitchOption, 1) \
  X(kIniCovariances, "COV", typeid_::kSeriesReal, 0) \
  X(kIniTransfer, "TRA", typeid_::kEquation, 0)
ZOLT_OPTION_ENUM(IniOption, INI_OPTIONS);
constexpr std::int32_t kSweepsFromCovariances = 50;
constexpr std::int32_t kSweepsFromData = 20;

// Autocovariances 0..lags from the series' given entries 1..lags+1; a
// missing one is 0 (warning 1419 once).
std::vector<double> GivenCovariances(SERIES* series, std::int32_t lags) {
  // Starting from zeros is what gives a missing autocovariance its value of 0 in the loop below.
  std::vector<double> gamma(static_cast<std::size_t>(lags) + 1, 0.0);
  series->MakeRangeAvailable({1, lags + 1}, "Using");
  const double* data = series->RealData();
  bool missing = false;
  for (std::int32_t k = 0; k <= lags; ++k) {
    // Series entries count from 1 while lags count from 0, so the variance (lag 0) is in entry 1
    // and lag 3 in entry 4.
    const double x = data[k + 1];
    if (IsNA(x)) missing = true;
    else gamma[static_cast<std::size_t>(k)] = x;
  }
  if (missing) ReportWarning(1419, static_cast<long>(lags));
  return gamma;
}

// Autocovariances 0..lags of the dependent variable over the range, and
// its mean.
std::vector<double> DataCovariances(SERIES* series, std::int32_t lags, double& mean) {
  if (!series) RaiseError(506);
  // The range is settled in steps: the field as written, then the extent of the series, then the
  // sample defaults for an end still open. Exclusions and the check come last because they need
  // both ends known.
  EntryRange range = RangeFromParameters(2);
  range.DefaultFromSeries(series, 0);
  if (!range.IsMarkedEmpty() && (range.first == kEntryNotGiven || range.last == kEntryNotGiven))
    range.ApplySmplDefaults();
  range.ApplySmplExclusion();
  range.Check();
  series->MakeRangeAvailable({range.first, range.last}, "Using");
  const double* data = series->RealData();
  double m[2] = {0.0, 0.0};
  ComputeMoments(range, data, 1, 0, m);
  mean = m[1];
  std::vector<double> gamma(static_cast<std::size_t>(lags) + 1, 0.0);
  std::int32_t usable = 0;
  ComputeAutocorrelations(data, range, lags, 1, gamma.data(), nullptr, nullptr, 1, &usable);
  return gamma;
}

// Writes every term with this variable and lag. When none matches, nothing changes, so callers
// need not test whether the equation has such a term.
void SetCoefficient(EQUATION& e, const SERIES* variable, std::int32_t lag, double value) {
  double* c = e.Coefficients();
  for (std::int32_t i = 0; i < e.termCount; ++i)
    if (e.terms[i].variable == variable && e.terms[i].lag == lag) c[i] = value;
}

// Splits the ARMA terms off, solves for them from autocovariances and writes the estimates back by
// variable and lag. AR lags 1 and 4 with MA lag 1 have three coefficients but reach lag 4 + 1 = 5,
// so lags is max(3, 5) = 5.
void MomentEstimates(EQUATION& e) {
  LagPolynomial ar, ma;
  e.SplitArmaTerms(ar, ma);
  // The equations reach gamma at the highest AR lag plus the highest MA
  // lag, which is more than p + q when the lags have gaps.
  const std::int32_t lags = std::max(ar.count + ma.count, ar.largestLag + ma.largestLag);
  SERIES* given = OptionSeries(kIniCovariances);
  // Given autocovariances carry no mean, so it stays 0 in that case and the constant set at the
  // end is 0 as well.
  double mean = 0.0;
  const std::vector<double> gamma =
      given ? GivenCovariances(given, lags) : DataCovariances(e.dependent, lags, mean);
  // The extra element keeps the pointers valid when there are no AR or no MA terms.
  std::vector<double> phi(static_cast<std::size_t>(ar.count) + 1, 0.0);
  std::vector<double> theta(static_cast<std::size_t>(ma.count) + 1, 0.0);
  // An equation with neither kind of term skips the solver and goes on to get its constant.
  if (ar.count + ma.count > 0)
    ArmaInitialEstimatesOnTerms(ar.lags, phi.data(), ar.count, ma.lags, theta.data(), ma.count, ma.largestLag,
                                gamma.data(), given ? kSweepsFromCovariances : kSweepsFromData);
  double arSum = 0.0;
  for (std::int32_t i = 0; i < ar.count; ++i) {
    SetCoefficient(e, e.dependent, ar.lags[i], phi[static_cast<std::size_t>(i)]);
    arSum += phi[static_cast<std::size_t>(i)];
  }
  // Moving average terms are stored as lags of this special series, which is how they are told
  // apart from lags of the dependent variable.
  SERIES* movingAverage = SeriesByNumber(kMovingAverageSeries);
  for (std::int32_t j = 0; j < ma.count; ++j)
    SetCoefficient(e, movingAverage, ma.lags[j], theta[static_cast<std::size_t>(j)]);
  // A stationary process with mean m has the intercept m times one minus the sum of its AR
  // coefficients: 0.5 and 0.2 with mean 10 give 3. The AR loop must finish first, as it builds
  // arSum.
  SetCoefficient(e, ConstantSeries(), 0, (1.0 - arSum) * mean);
}

}  // namespace

constexpr InstructionDeclaration kIniDeclaration{
    kCodeInitial, "INITIAL", {typeid_::kEquation, typeid_::kEntryRange}, ZOLT_OPTION_ROWS(INI_OPTIONS), {}};

void ExecuteINI() {
  auto* e = static_cast<EQUATION*>(ObjectField(1));
  if (!e) RaiseMissingObject();
  e->CheckDefined(false);
  double* c = e->Coefficients();
  // Cleared first because both branches below write only the terms they match. A regressor that
  // neither of them reaches ends at 0 instead of keeping an old value.
  for (std::int32_t i = 0; i < e->termCount; ++i) c[i] = 0.0;
  // TRANSFER bypasses the moment estimates altogether, so COVARIANCES and the range are not read.
  if (auto* source = static_cast<EQUATION*>(OptionField(kIniTransfer)))
    e->CopyMatchingCoefficients(*source);
  else
    MomentEstimates(*e);
  if (OptionSwitch(kIniPrint)) {
    PrintOutput("\nInitial Estimates for Equation %s\n", e->Name());
    e->PrintListing();
    PrintOutput("\n");
  }
}
