// LINREG: ordinary and weighted least squares of a series on the
// regressors of the card, an equation or the last regression, and the
// regression made from given coefficients and covariance (CRE).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/composite_regressors.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/weighted_fit.h"
#include "estimation/output/last_regression.h"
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
#include "instructions/fields/option_reading.h"
#include "instructions/fields/regression_terms.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/linreg_cross_moments.h"
#include "instructions/regression/linreg_options.h"
#include "instructions/regression/linreg_robust.h"
#include "instructions/regression/regression_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_value.h"

using namespace linreg;

// Fits a linear regression, or builds one from given numbers, and reports, publishes and stores
// it. ExecuteLINREG settles the terms and the range first, then takes one of four routes: given
// coefficients, instruments, saved cross moments or a pass over the data. The routes meet again at
// the residuals, which are computed there unless the route supplied them. Covariance work brackets
// the fit: it is set up before and finished from the residuals after, and both steps are skipped
// for given coefficients. From then on the results travel in one RegWork.
static_assert(kOptEntries == kTermsEntriesSlot && kOptEquation == kTermsEquationSlot && kOptLast == kTermsLastSlot,
              "ReadRegressionTerms reads ENT, EQU and LAS at their slots");

namespace {

constexpr std::int32_t kLinregCapabilities = 0x3f;
constexpr std::int32_t kLinregPublish = 0x6f;

// A zeroed residual buffer over the range, indexed by entry.
double* ResidualBuffer(const EntryRange& range) {
  // Entries 5 to 10 take 6 doubles, and the returned pointer is block - 5, so that index 5 reaches
  // block[0]. Only entries of the range may be indexed.
  const std::size_t length = static_cast<std::size_t>(range.last - range.first) + 1;
  auto* block = static_cast<double*>(MemAllocTemp(length, sizeof(double)));
  for (std::size_t i = 0; i < length; ++i) block[i] = 0.0;
  return block - static_cast<std::ptrdiff_t>(range.first);
}

// Coefficients and covariance given by the user (or kept from the last
// regression) in place of a fit.
void CreateFromGiven(RegWork& w) {
  const std::int32_t k = w.regressorCount;
  // The last regression can fill in for a missing matrix only when it has the same number of
  // regressors. With 3 regressors now and 4 then, giving COE without COV raises 1403.
  const bool sameCount = LastRegressionExists() && LastRegressionImage().regressorCount == k;
  MATRIX* coe = OptionWritten(kOptCoeffs) ? static_cast<MATRIX*>(OptionField(kOptCoeffs)) : nullptr;
  MATRIX* cov = OptionWritten(kOptCovmat) ? static_cast<MATRIX*>(OptionField(kOptCovmat)) : nullptr;
  if (!sameCount && (!coe || !cov)) RaiseError(1403, "LINREG(CREATE)");
  // A packed symmetric matrix keeps one triangle: 3 regressors take 3 * 4 / 2 = 6 values.
  const std::size_t packed = static_cast<std::size_t>(k) * static_cast<std::size_t>(k + 1) / 2;
  if (coe) {
    std::int32_t rows = 0, cols = 0;
    const auto* b = static_cast<const double*>(coe->GetData(&rows, &cols));
    // A vector of another length is refused, since its values could not be matched to the
    // regressors.
    if (rows != k || cols > 1) RaiseError(605, k, 1, rows, cols);
    for (std::int32_t i = 0; i < k; ++i) w.coefficients[i] = b[i];
  } else {
    for (std::int32_t i = 0; i < k; ++i) w.coefficients[i] = LastRegressionImage().coefficients[i];
  }
  if (cov) {
    const auto* v = static_cast<const double*>(cov->GetDataChecked(k, k));
    for (std::size_t i = 0; i < packed; ++i) w.covariance[i] = v[i];
  } else {
    for (std::size_t i = 0; i < packed; ++i) w.covariance[i] = LastRegressionImage().covariance[i];
  }
  // Nothing is factored here, so the rank is taken to be full; REG can lower the count later
  // through the rank adjustment.
  w.rank = k;
}

// Null tells ExecuteLINREG to compute the residuals from the coefficients. Otherwise the pointer
// leads into the user's own series, so it must not be written through.
const double* GivenResiduals(const EntryRange& range) {
  SERIES* res = OptionSeries(kOptResiduals);
  if (!res) return nullptr;
  res->MakeRangeAvailable({range.first, range.last}, "Using");
  return res->RealData();
}

// The first match wins: a written title, then given coefficients, then instruments, then a spread.
// Instruments with update code 1 keep their first weights and are called instrumental variables;
// the other codes re-estimate the weights and are called GMM.
std::string MethodText(bool create, const EntryRange& range, const LinregRobust& robust) {
  if (OptionWritten(kOptTitle)) return OptionText(kOptTitle);
  if (create) return "User";
  if (robust.instruments) return robust.update != 1 ? "GMM" : "Instrumental Variables";
  return range.spread ? "Weighted Least Squares" : "Least Squares";
}

}  // namespace

// The dependent series is field 1 and the range covers fields 2 and 3, so residuals and
// coefficients go to fields 4 and 5.
constexpr InstructionDeclaration kLinregDeclaration{
    kCodeLinreg,
    "LINREG",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(LINREG_OPTIONS),
    {},
    {},
    {"WIN", "CEN", "ZUD", "CVC", "LIK"}};

void ExecuteLINREG() {

  RegWork w;
  InitRegWork(w);
  EntryRange range = RangeFromParameters(2);
  ReadRegressionTerms(w, range, "LINREG");
  SERIES* dependent = w.dependent;
  auto* equation = OptionWritten(kOptEquation) ? static_cast<EQUATION*>(OptionField(kOptEquation)) : nullptr;
  std::int32_t k = w.regressorCount;

  // The range: ends from the data, SMPL, NA of every series, spread and
  // weights, the entry map; with CMO the range CMOM saved.
  const bool fromMoments = OptionSwitch(kOptCmoment);
  LinregRobust robust;
  double* clusters = nullptr;
  if (fromMoments) {
    range = SavedCrossMomentRange();
    // Instruments still have to mask their missing entries here, because the saved range knows
    // nothing of them.
    ReadLinregInstruments(robust, range);
    clusters = EvaluateLinregClusters(range);
  } else {
    SetRegressionRange(range, dependent, w.terms, k, kOptSmpl);
    // Instruments, spread, weights and clusters can each narrow the range, so they all come before
    // the check and before the test for an idle mask.
    ReadLinregInstruments(robust, range);
    ApplyRegressionSpreadAndWeights(range, kOptSpread, kOptWeight);
    clusters = EvaluateLinregClusters(range);
    range.Check();
    // A mask that excludes nothing only slows the observation loops.
    if (range.mask && !range.HasExclusions()) range.mask = nullptr;
    ApplyRegressionEntryMap(range, kOptShuffle);
  }
  // The copy is taken once the range is final. Later steps use w.range, so a change to the local
  // variable after this point would not reach them.
  w.range = range;

  TermDataPointers(w.terms, k, w.columnData);
  w.rows = StandardRowSource(w.columnData, k);
  InstallMaskSkip(w.rows, w.range);
  dependent->MakeRangeAvailable({w.range.first, w.range.last}, "Using");
  w.dependentData = dependent->RealData();

  // The codes follow the option's choice list: 1 for F, 2 for chi-squared. Without FORM, SCALE
  // decides, and as it is on by default the usual result is 1.
  w.testDistribution = OptionWritten(kOptForm) ? OptionChoice(kOptForm) : (OptionSwitch(kOptScale) ? 1 : 2);
  // Derived before SetupLinregCovariance, which may raise the distribution to 2. A robust request
  // by itself therefore leaves this at 0.
  w.varianceKind = w.testDistribution == 1 ? 0 : 2;

  const bool create = OptionSwitch(kOptCreate);
  if (!create) SetupLinregCovariance(w, robust, clusters);
  // These two pointers record what the chosen route produced. If both are still null after it, the
  // residuals are computed from the ordinary coefficients.
  const double* residuals = nullptr;
  long double* extended = nullptr;
  const std::int32_t regCorrection = create && OptionWritten(kOptRegcorr) ? OptionInteger(kOptRegcorr) : 0;
  if (create) {
    CreateFromGiven(w);
    residuals = GivenResiduals(w.range);
  } else if (robust.instruments) {
    double* buffer = ResidualBuffer(w.range);
    FitLinregInstruments(w, robust, buffer);
    residuals = buffer;
  } else if (fromMoments) {
    FitFromSavedCrossMoments(w);
  } else {
    // Receives the coefficients in extended precision. If the fit reports that it did not fill
    // them, the pointer is cleared and the double-precision route below takes over.
    extended = static_cast<long double*>(MemAllocTemp(static_cast<std::size_t>(k) + 1, sizeof(long double)));
    const WeightedFitResult fit =
        FitWeightedLeastSquares(w.rows, w.range, w.dependentData, w.coefficients, w.covariance, extended);
    w.rank = fit.rank;
    if (!fit.extended) extended = nullptr;
  }
  // Given and instrumental residuals skip both cases. The saved-moments route arrives with null
  // pointers, so it reads the data here even though its fit did not.
  if (extended) {
    double* buffer = ResidualBuffer(w.range);
    ComputeResidualsExtended(buffer, w.dependentData, w.rows, extended, w.range);
    residuals = buffer;
  } else if (!residuals) {
    double* buffer = ResidualBuffer(w.range);
    // The standard-error array is lent as scratch space for one row of regressors, so it holds
    // nothing meaningful until it is filled for the table.
    ComputeResidualsOverRange(buffer, w.dependentData, w.rows, w.coefficients, k, w.tableStdErrors, w.range);
    residuals = buffer;
  }
  // The cast drops const because the field is a plain pointer; with RES it may refer to the user's
  // series.
  w.residuals = const_cast<double*>(residuals);
  // Needs the residuals, and has to run before composite regressors are expanded, while the
  // covariance still has the size used in the fit.
  if (!create) FinishLinregCovariance(w, robust, residuals);
  // The same fit restated in the series the encoded regressors were made of;
  // the degrees of freedom stay those of the fit.
  if (!create && OptionSwitch(kOptUnravel) && ExpandCompositeRegressors(w)) k = w.regressorCount;

  // Labels are made after the expansion so that they match the terms and the count that will be
  // reported.
  MakeRegressorLabels(w.terms, k, w.labels);
  w.capabilities = kLinregCapabilities;
  // An instrumental-variables or GMM fit is no least-squares fit: its
  // residuals give no R-squared, regression F or Gaussian likelihood.
  w.leastSquaresFit = create || robust.instruments ? 0 : 1;
  w.hasCovariance = 1;
  w.dfCorrection = OptionWritten(kOptDfc) ? OptionInteger(kOptDfc) : 0;
  // Offsets the reported count to the true rank. With 4 regressors and rank 3 it is -1; with 5
  // given coefficients and REG=2 it is 5 - 2 - 5 = -2.
  w.rankAdjustment = w.rank - regCorrection - k;
  w.logLikelihood = NAValue;
  // Counts the rank rather than the terms, so a redundant regressor adds nothing, plus one for the
  // variance when it is estimated.
  w.freeParameters = w.rank + (w.varianceKind == 0 ? 1 : 0);

  const bool print = OptionSwitch(kOptPrint);
  auto* report = new REGOUT(print ? 1 : 0);
  const std::string method = MethodText(create, w.range, robust);
  report->WriteHeader(w, print ? 1 : 0, "Linear Regression", method.c_str());
  report->WriteStdErrorType(w);
  if (const std::string weights = GmmWeightsLine(robust); !weights.empty()) report->AddTitleRow(weights.c_str());
  report->WriteDependentLine(w, 0);
  ComputeFitSums(w, residuals, w.dependentData, w.range);
  report->WriteObservationLines(w, w.range, degreesrow::kDegreesRow);
  report->WriteStatistics(w);
  report->WriteLogLikelihood(w);
  report->WriteJSpecification(w);
  report->WriteDurbinWatson(residuals, w.range);
  FinishCoefficientReport(report, w, print);
  PublishRegressionResults(w, OptionSwitch(kOptVcv) ? 1 : 0, kLinregPublish);
  PublishLinregInstruments(robust);

  auto* define = OptionWritten(kOptDefine) ? static_cast<EQUATION*>(OptionField(kOptDefine)) : nullptr;
  // DEFINE takes precedence. Without it, an equation that supplied the regressors receives the
  // estimate itself, and with neither a null target is passed.
  StoreRegressionInEquation(w, define ? define : equation, residuals);
  if (OptionWritten(kOptFrml))
    if (auto* frml = static_cast<FRML*>(OptionField(kOptFrml))) StoreRegressionInFrml(w, frml);
  SetResidualSeries(w, SeriesField(4), residuals, w.range);
  // After an expansion k is the number of expanded terms, in line with the labels and the
  // covariance.
  StoreCoefficientSeries(SeriesField(5), w.coefficients, k);
}
