// RREG: least absolute deviations and quantile regression by the tableau
// simplex, with the asymptotic covariance tau (1 - tau) / f^2 (X'X)^-1,
// f the Gaussian-kernel density of the residuals at their tau-quantile.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/optimizer_state.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/quantile/quantile_simplex.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "estimation/statistics/density.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/regression_terms.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/order/quantiles.h"

namespace {

// The same list makes the slot enum and the declaration rows, so the slots follow the order
// written here. The first options must stay where ReadRegressionTerms expects them.
#define RREG_OPTIONS(X) \
  ZOLT_REGRESSION_LIST_OPTIONS(X, kRregEntries, kRregEquation, kRregLast, kRregPrint, kRregVcv) \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kRregSmpl, kRregSpread, kRregWeight) \
  X(kRregMethod, "MET", kChoiceOption, 1, "LAD QUA") \
  X(kRregQuantile, "QUA", typeid_::kReal, 0) \
  X(kRregBandwidth, "BAN", typeid_::kReal, 0) \
  X(kRregXXScale, "XXS", typeid_::kReal, 0) \
  X(kRregDefine, "DEF", typeid_::kEquationByAddress, 0) \
  X(kRregFrml, "FRM", typeid_::kVarFrmlReal, 0) \
  X(kRregTitle, "TIT", typeid_::kString, 0) \
  X(kRregIters, "ITE", typeid_::kInteger, 0)
ZOLT_OPTION_ENUM(RregOption, RREG_OPTIONS);
static_assert(kRregEntries == kTermsEntriesSlot && kRregEquation == kTermsEquationSlot && kRregLast == kTermsLastSlot,
              "ReadRegressionTerms reads ENT, EQU and LAS at their slots");
// Choices count from 1 in the order of the MET words, so QUA is 2.
constexpr std::int32_t kMethodQuantile = 2;
constexpr std::int32_t kRregCapabilities = 63;
// The fit statistics too: %SEESQ is the scale the unscaled %XX takes, and
// an earlier model's values must not stand in for this fit's.
constexpr std::int32_t kRregPublish = 0x6D | publishbits::kFitStatistics;
constexpr double kInverseRootTwoPi = 0.39894228040143265;

// The filling of the tableau and the unpacking of its residuals both use this test, which keeps
// their row counts in step.
bool Admitted(const EntryRange& range, std::int32_t t) { return !range.mask || range.Flag(t) != 0; }

// The solver's tableau with the usable rows in its observation rows: K
// regressor columns, then the dependent. Returns G.
std::int64_t SolverTableau(const RegWork& w, double** out) {
  const EntryRange& range = w.range;
  const std::int32_t k = w.regressorCount;
  const std::int64_t G = range.CountIncluded();
  // The tableau is stored by columns of G + k rows: G observations, then k further rows where the
  // coefficients are found after the solve. With G = 5 and k = 2 a column has 7 elements, and the
  // dependent starts at element 14.
  const std::int64_t rows = G + k;
  double* T = QuantileTableau(G, k);
  auto* row = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(k) + 1, sizeof(double)));
  std::int64_t i = 0;
  // CountIncluded fixed the column length, so this loop must admit exactly G entries. Rows are
  // packed, and i moves on only for an admitted entry.
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (!Admitted(range, t)) continue;
    FetchObsRow(w.rows, t, row);
    for (std::int32_t j = 0; j < k; ++j) T[static_cast<std::ptrdiff_t>(j) * rows + i] = row[j];
    T[static_cast<std::ptrdiff_t>(k) * rows + i] = w.dependentData[t];
    ++i;
  }
  *out = T;
  return G;
}

// Residuals by entry over the range, NA where no row was used.
double* ResidualsByEntry(const EntryRange& range, const double* tableauResiduals) {
  // The solver's residuals are packed in the order the rows were loaded, so the range is scanned
  // the same way. For a range of 3 to 6 with entry 4 excluded, residuals 0, 1 and 2 go to entries
  // 3, 5 and 6, and entry 4 gets NA.
  const std::size_t length = static_cast<std::size_t>(range.last - range.first) + 1;
  auto* block = static_cast<double*>(MemAllocTemp(length, sizeof(double)));
  double* byEntry = block - static_cast<std::ptrdiff_t>(range.first);
  std::int64_t i = 0;
  for (std::int32_t t = range.first; t <= range.last; ++t)
    byEntry[t] = Admitted(range, t) ? tableauResiduals[i++] : NAValue;
  return byEntry;
}

// The Gaussian-kernel density of the residuals at their tau-quantile;
// NA when no residual is valid.
double DensityAtQuantile(const double* const* sorted, std::int64_t n, double h, double tau) {
  // The kernel is centred on the tau-quantile m, and h sets how far from it a residual still
  // counts. With n = 2, h = 1 and both residuals equal to m, the sum is 2 and the density is about
  // 0.399.
  const double m = QuantileFromSorted(sorted, n, tau);
  if (IsNA(m)) return NAValue;
  double sum = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double u = (*sorted[i] - m) / h;
    sum += std::exp(-0.5 * u * u);
  }
  return kInverseRootTwoPi / (static_cast<double>(n) * h) * sum;
}

std::string MethodText(bool quantile, double tau) {
  // A written TITLE replaces the wording for both methods. Otherwise a tau of 0.25 gives
  // "Quantile(0.25) Regression".
  if (OptionWritten(kRregTitle)) return OptionText(kRregTitle);
  if (!quantile) return "Least Absolute Deviations";
  char text[64];
  FormatToBuffer(text, sizeof text, "Quantile(%lg) Regression", tau);
  return text;
}

}  // namespace

constexpr InstructionDeclaration kRregDeclaration{
    kCodeRreg,
    "RREG",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(RREG_OPTIONS),
    {}};

// Solves for the coefficients first and builds the covariance afterwards, because the scale
// depends on the density of the fitted residuals. w.covariance holds the bare inverse of X'X
// throughout, with the scale kept apart in w.seesq. The tableau supplies both the coefficients and
// the residuals, so it must stay intact until both are copied out.
void ExecuteRREG() {
  RegWork w;
  InitRegWork(w);
  EntryRange range = RangeFromParameters(2);
  ReadRegressionTerms(w, range, "RREG");
  SERIES* dependent = w.dependent;
  // Kept because this equation is also where the results go when DEFINE names no other.
  auto* equation = OptionWritten(kRregEquation) ? static_cast<EQUATION*>(OptionField(kRregEquation)) : nullptr;
  const std::int32_t k = w.regressorCount;

  SetRegressionRange(range, dependent, w.terms, k, kRregSmpl);
  // Spread and weights shape the covariance and the statistics, not the fit.
  if (std::int32_t* words = CompileOption(kRregSpread))
    range.spread = EvaluateOverRange(range, words, evalmode::kDropNonPositive);
  // The two modes differ at zero: a zero weight stays in the sample, a zero spread does not. Both
  // options can thus change which rows reach the simplex, though their values do not enter it.
  if (std::int32_t* words = CompileOption(kRregWeight))
    range.weights = EvaluateOverRange(range, words, evalmode::kDropNegative);
  range.Check();
  // Copied once the mask is final, because the solver set-up and the later steps read the range
  // from w.
  w.range = range;

  TermDataPointers(w.terms, k, w.columnData);
  w.rows = StandardRowSource(w.columnData, k);
  InstallMaskSkip(w.rows, w.range);
  dependent->MakeRangeAvailable({w.range.first, w.range.last}, "Using");
  w.dependentData = dependent->RealData();

  const bool quantile = OptionChoice(kRregMethod) == kMethodQuantile;
  // LAD is the median case, so tau is fixed at 0.5 and QUANTILE is read only under the quantile
  // method.
  const double tau = quantile ? OptionRealValue(kRregQuantile, 0.5) : 0.5;
  OptimizerState state;
  // Only the settings part of the state is overwritten by the NLPAR values. The criterion and
  // iteration limit are then replaced for this solver.
  static_cast<NLPARSettings&>(state) = nlparSettings;
  state.cvCrit = 0.0;
  const std::int32_t iterations = OptionWritten(kRregIters) ? OptionInteger(kRregIters) : 0;
  // An ITERS of 0 counts as not given. The default grows with the model: k = 10 gives 100 and k =
  // 30 gives 150.
  state.iterations = iterations != 0 ? iterations : std::max(100, 5 * k);

  double* T = nullptr;
  const std::int64_t G = SolverTableau(w, &T);
  double F = QuantileSimplexSolveInTableau(T, G, k, &state, tau);
  // At tau = 0.5 the quantile loss is half the absolute residual, so doubling reports the sum of
  // absolute deviations: residuals of 2 and -4 give a loss of 3 and a reported value of 6.
  if (!quantile) F *= 2.0;
  const std::int64_t rows = G + k;
  // The solved coefficients sit in the dependent's column below the G residuals, with their sign
  // reversed. With G = 5 and k = 2 they are elements 19 and 20.
  for (std::int32_t j = 0; j < k; ++j) w.coefficients[j] = -T[static_cast<std::ptrdiff_t>(k) * rows + G + j];
  double* residuals = ResidualsByEntry(w.range, T + static_cast<std::ptrdiff_t>(k) * rows);
  w.residuals = residuals;

  const double** sorted = nullptr;
  std::int64_t n = 0;
  // Called even when BANDWIDTH is written, because it also supplies the sorted residuals and their
  // count for the density.
  double h = QuantileBandwidth(residuals, w.range, &sorted, &n);
  if (OptionWritten(kRregBandwidth)) h = OptionRealValue(kRregBandwidth, h);
  const double f = DensityAtQuantile(sorted, n, h, tau);

  // The packed triangle has k(k + 1)/2 elements, 6 for k = 3. It is cleared first because the
  // cross products are accumulated into it.
  const std::size_t packed = static_cast<std::size_t>(k) * static_cast<std::size_t>(k + 1) / 2;
  auto* row = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(k) + 1, sizeof(double)));
  std::fill(w.covariance, w.covariance + packed, 0.0);
  AccumulateXX(w.covariance, nullptr, w.rows, k, row, w.range, 0);
  // Inverts X'X in place. No scale is applied here.
  w.rank = SymPackedFactor(w.covariance, k, kPackedInverse, nullptr, nullptr);

  // A zero or missing density leaves the scale unknown: NA, never infinite.
  const bool givenScale = OptionWritten(kRregXXScale);
  // XXSCALE, when written, is used as it is and the density plays no part. Otherwise tau = 0.5 and
  // f = 0.4 give 0.25 / 0.16 = 1.5625.
  double scale = NAValue;
  if (givenScale)
    scale = OptionRealValue(kRregXXScale, 1.0);
  else if (!IsNA(f) && f > 0.0)
    scale = tau * (1.0 - tau) / (f * f);

  MakeRegressorLabels(w.terms, k, w.labels);
  w.functionValue = F;
  w.capabilities = kRregCapabilities;
  // An estimated scale counts as one more parameter, a given one does not.
  w.freeParameters = givenScale ? k : k + 1;
  w.testDistribution = 1;
  w.varianceKind = 0;
  w.leastSquaresFit = 0;
  w.hasCovariance = 1;
  w.dfCorrection = 0;
  w.rankAdjustment = 0;
  w.logLikelihood = NAValue;

  const bool print = OptionSwitch(kRregPrint);
  auto* report = new REGOUT(print ? 1 : 0);
  const std::string method = MethodText(quantile, tau);
  report->WriteHeader(w, print ? 1 : 0, "Linear Model", method.c_str());
  char convergence[1024];
  if (FormatConvergenceReport(&state, convergence, sizeof convergence) > 0) report->AddTextLines(convergence);
  // The sparsity label is true only of a scale taken from the density, so it is left out when
  // XXSCALE supplies one.
  if (!givenScale) report->WriteStdErrorType(w, "With IID Sparsity (Gaussian Kernel Density) Standard Errors");
  report->WriteDependentLine(w, 0);
  ComputeFitSums(w, residuals, w.dependentData, w.range);
  report->WriteObservationLines(w, w.range, degreesrow::kDegreesRow);
  // Set after ComputeFitSums, so that the scale cannot be replaced by a variance from the residual
  // sums before the coefficients are reported and published.
  w.seesq = scale;
  report->WriteFunctionValue(w);
  // No likelihood: %LOGL is cleared, not left to the previous model.
  report->WriteLogLikelihood(w);
  report->WriteDurbinWatson(residuals, w.range);
  FinishCoefficientReport(report, w, print);
  PublishRegressionResults(w, OptionSwitch(kRregVcv) ? 1 : 0, kRregPublish);

  SetResidualSeries(w, SeriesField(4), residuals, w.range);
  auto* define = OptionWritten(kRregDefine) ? static_cast<EQUATION*>(OptionField(kRregDefine)) : nullptr;
  // DEFINE takes precedence. Without it, the equation that supplied the regressors receives the
  // new fit.
  StoreRegressionInEquation(w, define ? define : equation, residuals);
  if (OptionWritten(kRregFrml))
    if (auto* frml = static_cast<FRML*>(OptionField(kRregFrml))) StoreRegressionInFrml(w, frml);
  // Publishes the bandwidth actually used, since h already reflects a written BANDWIDTH.
  SetReservedScalar("%EBW", &h);
}
