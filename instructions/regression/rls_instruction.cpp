// RLS: recursive least squares. The first observations are fitted at
// once, the rest added one at a time; along the way the standardised
// recursive residuals and the histories of the coefficients, their
// standard errors, the residual standard error, CUSUM, CUSUM of squares,
// degrees of freedom and log likelihood.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/recursive_update.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/entry_map.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/regression_terms.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/order/ranks.h"
#include "numerics/special/log_two_pi.h"

namespace {

// One list builds both the slot enum and the option rows of the declaration, so an option added
// here gets its slot and its row together. The order counts: ENT, EQU and LAS must keep the slots
// that the static_assert pins.
#define RLS_OPTIONS(X) \
  ZOLT_REGRESSION_LIST_OPTIONS(X, kRlsEntries, kRlsEquation, kRlsLast, kRlsPrint, kRlsVcv) \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kRlsSmpl, kRlsSpread, kRlsWeight) \
  X(kRlsOrder, "ORD", typeid_::kFormulaReal, 0) \
  X(kRlsIndex, "IND", typeid_::kVarSeriesInteger, 0) \
  X(kRlsCoeffHistory, "COH", typeid_::kVarVectorSeriesReal, 0) \
  X(kRlsSeHistory, "SEH", typeid_::kVarVectorSeriesReal, 0) \
  X(kRlsSigma, "SIG", typeid_::kSeriesRealByAddress, 0) \
  X(kRlsCusum, "CSU", typeid_::kSeriesRealByAddress, 0) \
  X(kRlsCusumSq, "CSQ", typeid_::kSeriesRealByAddress, 0) \
  X(kRlsDfHistory, "DFH", typeid_::kSeriesRealByAddress, 0) \
  X(kRlsTitle, "TIT", typeid_::kString, 0) \
  X(kRlsCondition, "CON", typeid_::kInteger, 0) \
  X(kRlsDiscount, "DIS", typeid_::kReal, 0) \
  X(kRlsLikelihood, "LIK", typeid_::kSeriesRealByAddress, 0)
ZOLT_OPTION_ENUM(RlsOption, RLS_OPTIONS);
static_assert(kRlsEntries == kTermsEntriesSlot && kRlsEquation == kTermsEquationSlot && kRlsLast == kTermsLastSlot,
              "ReadRegressionTerms reads ENT, EQU and LAS at their slots");

constexpr std::int32_t kRlsCapabilities = 63;
constexpr std::int32_t kRlsPublish = 0x6f;

// A history series: NA over the range, written entry by entry.
double* HistorySeries(SERIES* series, const EntryRange& range) {
  // A null series gives a null pointer, which Put ignores, so the recursion can write its
  // histories without testing which ones were asked for.
  if (!series) return nullptr;
  series->FillWithMissing();
  // The pointer is indexed by entry number, not from zero, which is why the loop and the later
  // writes use out[t] directly.
  auto* out = reinterpret_cast<double*>(series->PrepareForWrite({range.first, range.last}));
  for (std::int32_t t = range.first; t <= range.last; ++t) out[t] = NAValue;
  return out;
}

// One history per regressor from a vector of series.
std::vector<double*> HistoryVector(int slot, std::int32_t k, const EntryRange& range) {
  // The vector stays empty when the option is not written. writeState loops over its size, so it
  // then stores nothing.
  std::vector<double*> out;
  if (!OptionWritten(slot)) return out;
  auto* list = static_cast<MATRIX*>(OptionField(slot));
  if (!list) RaiseMissingObject();
  // The list is sized to k before its elements are fetched. Elements are numbered from 1,
  // regressors from 0.
  list->Dimension(k, 1);
  for (std::int32_t j = 0; j < k; ++j)
    out.push_back(HistorySeries(static_cast<SERIES*>(list->VectorElement(j + 1)), range));
  return out;
}

void Put(double* series, std::int32_t t, double value) {
  if (series) series[t] = value;
}

}  // namespace

// The entry range fills fields 2 and 3, so the third declared parameter, the residual series, is
// read as field 4.
constexpr InstructionDeclaration kRlsDeclaration{
    kCodeRls,
    "RLS",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(RLS_OPTIONS),
    {}};

// Works in stages on shared storage: P and beta point into w.covariance and w.coefficients, so the
// first fit starts them, the recursion moves them on, and the report finds the final estimates
// already in w. Entries are visited in the order held in entries, while residuals and histories
// are stored by entry number. The final residual pass must follow the recursion because it needs
// the last beta.
void ExecuteRLS() {
  RegWork w;
  InitRegWork(w);
  EntryRange range = RangeFromParameters(2);
  ReadRegressionTerms(w, range, "RLS");
  SERIES* dependent = w.dependent;
  const std::int32_t k = w.regressorCount;

  // The sample is settled in steps: terms and SMPL, then spread and weights, then ORD, whose
  // missing values drop entries. Check and the copy into w.range come after the last of them, so
  // later code sees the final mask.
  SetRegressionRange(range, dependent, w.terms, k, kRlsSmpl);
  ApplyRegressionSpreadAndWeights(range, kRlsSpread, kRlsWeight);
  const double* order = nullptr;
  if (std::int32_t* words = CompileOption(kRlsOrder)) order = EvaluateOverRange(range, words, evalmode::kDropMissing);
  range.Check();
  w.range = range;

  TermDataPointers(w.terms, k, w.columnData);
  w.rows = StandardRowSource(w.columnData, k);
  InstallMaskSkip(w.rows, range);
  dependent->MakeRangeAvailable({range.first, range.last}, "Using");
  const double* y = dependent->RealData();
  w.dependentData = y;
  // A null mask means that no entry is excluded, so it must be tested before Flag is called.
  auto usable = [&](std::int32_t t) { return !range.mask || range.Flag(t) != 0; };

  // The processing order: entries, or included ones by ORD then the rest.
  std::vector<std::int32_t> entries;
  entries.reserve(static_cast<std::size_t>(range.last - range.first) + 1);
  std::int64_t included = 0;
  if (order) {
    std::int64_t valid = 0;
    // The sorted pointers point into order, which is indexed by entry, so subtracting its base
    // gives the entry number back: a pointer to order[7] gives 7. The whole range is pushed, and
    // unusable entries are skipped later.
    const double** sorted = SortEntryPointers(order, range, 1, &included, &valid);
    for (std::int32_t i = 0; i <= range.last - range.first; ++i)
      entries.push_back(static_cast<std::int32_t>(sorted[i] - order));
  } else {
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      entries.push_back(t);
      if (usable(t)) ++included;
    }
  }
  // INDEX receives the usable entry numbers in processing order, packed from the start of the
  // range. With a range starting at 5 and usable entries processed as 8, 5, 9, last is 7 and
  // entries 5, 6 and 7 hold 8, 5 and 9. With nothing included, last would fall before the first
  // entry, hence the test.
  if (OptionWritten(kRlsIndex) && included > 0) {
    auto* index = static_cast<SERIES*>(OptionField(kRlsIndex));
    if (!index || index->elementType != typeid_::kInteger) RaiseError(403, "RLS(INDEX)", "series");
    const auto last = static_cast<std::int32_t>(range.first + included - 1);
    auto* out = reinterpret_cast<std::int32_t*>(index->PrepareForWrite({range.first, last}));
    std::int32_t at = range.first;
    for (std::int32_t t : entries)
      if (usable(t)) out[at++] = t;
  }

  const std::int32_t condition = OptionWritten(kRlsCondition) ? OptionInteger(kRlsCondition) : 0;
  // The first fit needs at least k observations, so a smaller CONDITION is raised: with k = 3, a
  // value of 2 gives m = 3 and a value of 10 gives m = 10.
  const std::int32_t m = condition >= k ? condition : k;
  const std::vector<double*> coeffHistory = HistoryVector(kRlsCoeffHistory, k, range);
  const std::vector<double*> seHistory = HistoryVector(kRlsSeHistory, k, range);
  double* sigma = HistorySeries(OptionSeries(kRlsSigma), range);
  double* cusum = HistorySeries(OptionSeries(kRlsCusum), range);
  double* cusumSq = HistorySeries(OptionSeries(kRlsCusumSq), range);
  double* dfHistory = HistorySeries(OptionSeries(kRlsDfHistory), range);
  double* likelihood = HistorySeries(OptionSeries(kRlsLikelihood), range);
  std::vector<double> residualStore(static_cast<std::size_t>(range.last - range.first) + 1, NAValue);
  // Shifted so that residuals[t] takes an entry number, with t = range.first landing on element 0.
  // Use it only for t inside the range. Skipped entries keep the NA set above.
  double* residuals = residualStore.data() - range.first;
  std::vector<double> gains(residualStore.size(), NAValue);
  double* predictionVariance = gains.data() - range.first;

  const double* spread = range.spread;
  auto variance = [&](std::int32_t t) { return spread ? spread[t] : 1.0; };
  std::vector<double> x(static_cast<std::size_t>(k) + 1), xy(static_cast<std::size_t>(k), 0.0);
  double* P = w.covariance;
  double* beta = w.coefficients;
  // The loop below adds into P, so it has to start from zero.
  std::fill(P, P + PackedSize(k), 0.0);

  // The initial fit on the first m usable entries.
  double yy = 0.0;
  std::int32_t taken = 0;
  std::size_t next = 0;
  // Unusable entries advance next but not taken, so next ends at the first entry left for the
  // recursion, however many were skipped.
  for (; next < entries.size() && taken < m; ++next) {
    const std::int32_t t = entries[next];
    Put(dfHistory, t, NAValue);
    if (!usable(t)) continue;
    FetchObsRow(w.rows, t, x.data());
    const double s = variance(t);
    for (std::int32_t i = 0; i < k; ++i) {
      // P holds the lower triangle packed by rows, so row i has i + 1 elements. Dividing by the
      // variance s makes this weighted least squares, with yy and xy scaled the same way.
      double* row = P + PackedRow(i);
      for (std::int32_t j = 0; j <= i; ++j) row[j] += x[i] * x[j] / s;
      xy[i] += x[i] * y[t] / s;
    }
    yy += y[t] * y[t] / s;
    ++taken;
  }
  // Fewer than k observations cannot determine the coefficients. A count from k up to m - 1 is
  // accepted: the entries have then run out and the recursion has nothing to do.
  if (taken < k) RaiseEmptyRange();
  // P goes in as the weighted X'X and comes out as its inverse in place, so the product with xy on
  // the next line gives the coefficients.
  w.rank = SymPackedFactor(P, k, kPackedInverse, nullptr, nullptr);
  SymPackedTimesVector(P, xy.data(), beta, k);
  double degrees = taken - k;
  double rss = 0.0, sigmaSq = 0.0;
  // As beta solves the normal equations, the residual sum is yy less beta times xy, with no second
  // pass over the data. When taken equals k the fit is exact, and rss and sigmaSq stay at 0
  // without a division by zero degrees.
  if (degrees >= 1) {
    rss = yy;
    for (std::int32_t i = 0; i < k; ++i) rss -= beta[i] * xy[i];
    sigmaSq = rss / degrees;
  }
  // Reads beta, P and sigmaSq as they stand at the call, so each caller must have updated all
  // three first.
  auto writeState = [&](std::int32_t t) {
    for (std::size_t j = 0; j < coeffHistory.size(); ++j) Put(coeffHistory[j], t, beta[j]);
    for (std::size_t j = 0; j < seHistory.size(); ++j)
      Put(seHistory[j], t, std::sqrt(P[PackedRow(static_cast<std::ptrdiff_t>(j)) + static_cast<std::ptrdiff_t>(j)] * sigmaSq));
    Put(sigma, t, std::sqrt(sigmaSq));
  };
  // The first block shares one state, since its coefficients come from a single fit. Its residuals
  // are ordinary ones divided by the root of the variance. They are NA when there are no degrees
  // of freedom, as an exact fit would leave only rounding error.
  for (std::size_t i = 0; i < next; ++i) {
    const std::int32_t t = entries[i];
    if (!usable(t)) continue;
    FetchObsRow(w.rows, t, x.data());
    double fitted = 0.0;
    for (std::int32_t j = 0; j < k; ++j) fitted += x[j] * beta[j];
    residuals[t] = degrees != 0 ? (y[t] - fitted) / std::sqrt(variance(t)) : NAValue;
    writeState(t);
    Put(dfHistory, t, degrees != 0 ? degrees : NAValue);
    Put(cusum, t, 0.0);
    Put(cusumSq, t, rss);
  }

  // The recursion.
  RecursiveLeastSquares state;
  state.k = k;
  state.P = P;
  std::vector<double> gain(static_cast<std::size_t>(k));
  state.gain = gain.data();
  state.discount = OptionWritten(kRlsDiscount) ? OptionReal(kRlsDiscount) : 1.0;
  double runningSum = 0.0;
  // The recursion moves next to the end, so its starting place is kept for the likelihood pass.
  const std::size_t firstRecursive = next;
  for (; next < entries.size(); ++next) {
    const std::int32_t t = entries[next];
    if (!usable(t)) continue;
    FetchObsRow(w.rows, t, x.data());
    // The fitted value uses the coefficients from before this observation, so v is a
    // one-step-ahead prediction error. Moving this below the update of beta would turn it into an
    // ordinary residual.
    double fitted = 0.0;
    for (std::int32_t j = 0; j < k; ++j) fitted += x[j] * beta[j];
    // Must run before beta is changed, because the correction reads the gain and f that this call
    // leaves in state.
    RLSUpdate(state, x.data(), variance(t));
    const double v = y[t] - fitted;
    for (std::int32_t j = 0; j < k; ++j) beta[j] += gain[j] * v / state.f;
    const double standardised = v / std::sqrt(state.f);
    residuals[t] = standardised;
    predictionVariance[t] = state.f;
    runningSum += standardised;
    // With no discounting, adding the squared standardised residual gives the same residual sum as
    // refitting. Starting from rss = 0 and 0 degrees, residuals of 3 and then 1 give rss 9 and 10,
    // and sigmaSq 9 / 1 = 9 and then 10 / 2 = 5.
    rss += standardised * standardised;
    degrees += 1.0;
    sigmaSq = rss / degrees;
    writeState(t);
    Put(cusum, t, runningSum);
    Put(cusumSq, t, rss);
    Put(dfHistory, t, degrees);
  }

  if (likelihood) {
    // The scale is the final residual sum over degrees + k, so this needs a second pass after the
    // recursion. Each term is a normal log density with variance predictionVariance[t] * total.
    // The residual was already divided by the root of the first factor, so only total divides its
    // square.
    const double total = rss / (degrees + k);
    double value = k * (-kHalfLogTwoPi - 0.5 * std::log(total));
    for (std::size_t i = firstRecursive; i < entries.size(); ++i) {
      const std::int32_t t = entries[i];
      if (!usable(t)) continue;
      const double e = residuals[t];
      value -= kHalfLogTwoPi + 0.5 * std::log(predictionVariance[t] * total) + 0.5 * e * e / total;
      likelihood[t] = value;
    }
  }

  // The full-sample estimate: its statistics (mean, R-squared, Durbin-
  // Watson ...) come from the residuals of the final coefficients over
  // every usable entry, as LINREG's do; the residual series keeps the
  // recursive residuals.
  std::vector<double> fullStore(residualStore.size(), NAValue);
  double* fullResiduals = fullStore.data() - range.first;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (!usable(t)) continue;
    FetchObsRow(w.rows, t, x.data());
    double fitted = 0.0;
    for (std::int32_t j = 0; j < k; ++j) fitted += x[j] * beta[j];
    // Left unscaled by the spread, unlike the recursive residuals.
    fullResiduals[t] = y[t] - fitted;
  }
  w.residuals = fullResiduals;
  w.capabilities = kRlsCapabilities;
  // The residual variance counts as a parameter besides the k coefficients.
  w.freeParameters = k + 1;
  w.testDistribution = 1;
  w.varianceKind = 0;
  w.leastSquaresFit = 1;
  w.hasCovariance = 1;
  w.dfCorrection = 0;
  w.rankAdjustment = 0;
  w.logLikelihood = NAValue;
  MakeRegressorLabels(w.terms, k, w.labels);

  const bool print = OptionSwitch(kRlsPrint);
  auto* report = new REGOUT(print ? 1 : 0);
  const std::string method = OptionWritten(kRlsTitle) ? OptionText(kRlsTitle) : "Recursive Least Squares";
  report->WriteHeader(w, print ? 1 : 0, "Linear Regression", method.c_str());
  report->WriteDependentLine(w, 0);
  ComputeFitSums(w, fullResiduals, y, range);
  report->WriteObservationLines(w, range, degreesrow::kDegreesRow);
  report->WriteStatistics(w);
  report->WriteLogLikelihood(w);
  PublishReservedReal("%LOGL", w.logLikelihood);
  report->WriteDurbinWatson(fullResiduals, range);
  FinishCoefficientReport(report, w, print);
  PublishRegressionResults(w, OptionSwitch(kRlsVcv) ? 1 : 0, kRlsPublish);
  // Passes the recursive residuals, not the full-sample ones that w.residuals points to.
  SetResidualSeries(w, SeriesField(4), residuals, range);
}
