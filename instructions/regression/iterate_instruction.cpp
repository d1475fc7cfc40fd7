// ITERATE: re-estimates the coefficients of an equation. Moving-average
// terms make the residuals recursive in the coefficients, so those
// equations are fitted by Gauss-Newton from their current coefficients;
// others by one least-squares solve.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/iterate_residuals.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// Refits an equation and writes the new estimate back into it. The terms are split into plain ones
// and moving-average ones, and the count of the latter picks the branch. Both branches leave
// coefficients, covariance and rank in one RegWork, plus residuals indexed by entry, so the
// report, the update of the equation and the published results share one tail. Estimation runs
// over `range`, while statistics and stored residuals use `output`, which may begin later. The
// equation's coefficients are overwritten near the end, after the report is written.
#define ITERATE_OPTIONS(X) \
  X(kIteratePrint, "PRI", kSwitchOption, 1) \
  X(kIterateVcv, "VCV", kSwitchOption, 0) \
  X(kIterateDfc, "DFC", typeid_::kInteger, 0) \
  X(kIterateIters, "ITE", typeid_::kInteger, 100) \
  X(kIterateTrace, "TRA", kSwitchOption, 0) \
  X(kIterateStart, "STA", typeid_::kInteger, 0) \
  X(kIterateCvcrit, "CVC", typeid_::kReal, 0) \
  X(kIterateSubiters, "SUB", typeid_::kInteger, 30) \
  X(kIterateDerives, "DER", typeid_::kVarVectorSeriesReal, 0)
// The enum and the rows in the declaration below expand the same list, so an option's slot number
// and its table row stay in step when a row is added or moved.
ZOLT_OPTION_ENUM(IterateOption, ITERATE_OPTIONS);

constexpr std::int32_t kIterateCapabilities = 15;
constexpr std::int32_t kIteratePublish = 0x77;

// A zeroed buffer from `before` entries ahead of the range to its end,
// indexed by entry.
double* ZeroedBuffer(const EntryRange& range, std::int32_t before) {
  // With entries 5 to 10 and `before` 4, this is 5 + 1 + 4 = 10 doubles.
  const std::size_t length = static_cast<std::size_t>(range.last - range.first) + 1 + static_cast<std::size_t>(before);
  auto* block = static_cast<double*>(MemAllocTemp(length, sizeof(double)));
  std::fill(block, block + length, 0.0);
  // The pointer is shifted so that an entry number is the index: in the same example it is block -
  // 1, so entry 1 is block[0] and entry 10 is block[9]. Indexes below first - before or above last
  // fall outside the block, and the result is not the address that was allocated.
  return block - (static_cast<std::ptrdiff_t>(range.first) - before);
}

}  // namespace

// The entry range takes up fields 2 and 3, which is why the two output series are read as fields 4
// and 5.
constexpr InstructionDeclaration kIterateDeclaration{
    kCodeIterate,
    "ITERATE",
    {typeid_::kEquation, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(ITERATE_OPTIONS),
    {}};

void ExecuteITERATE() {
  auto* equation = static_cast<EQUATION*>(ObjectField(1));
  if (!equation) RaiseMissingObject();
  equation->CheckDefined(false);
  const std::int32_t n = equation->termCount;
  RegWork w;
  // The term count has to be in the work area before AllocRegWork, which is given no other size.
  InitRegWork(w);
  w.regressorCount = n;
  AllocRegWork(w, 0);
  for (std::int32_t i = 0; i < n; ++i) w.terms[i] = equation->terms[i];
  SERIES* dependent = equation->dependent;
  if (!dependent) RaiseError(1422, "ITERATE");
  w.dependent = dependent;

  // The moving-average terms, which come last.
  std::vector<std::int32_t> maIndex, maLags;
  for (std::int32_t i = 0; i < n; ++i)
    if (w.terms[i].variable && w.terms[i].variable->number == kMovingAverageSeries) {
      // Index and lag are pushed together, so element j of both vectors describes the same
      // moving-average term.
      maIndex.push_back(i);
      maLags.push_back(w.terms[i].lag);
    }
  const auto maCount = static_cast<std::int32_t>(maIndex.size());
  // Used below as the length of a prefix: with 4 terms of which 1 is moving-average, the range
  // helpers see terms 0 to 2. This relies on the moving-average terms being last; their data are
  // residuals that do not exist yet, so they cannot limit or mask the range.
  const std::int32_t plain = n - maCount;
  std::int32_t maxLag = 0;
  for (std::int32_t lag : maLags) maxLag = std::max(maxLag, lag);

  // The computation range (STA may start it early) and the output range.
  const EntryRange given = RangeFromParameters(2);
  EntryRange range = given;
  // Zero stands for no early start, so STA=0 acts like leaving the option out.
  const std::int32_t start = OptionWritten(kIterateStart) ? OptionInteger(kIterateStart) : 0;
  if (start != 0) range.first = start;
  range.defaultsPending = 1;
  range.mask = nullptr;
  range.DefaultFromSeries(dependent, 0);
  DefaultRangeOfTerms(range, w.terms, plain);
  range.ApplySmplExclusion();
  range.MaskMissing(dependent, 0);
  MaskMissingOfTerms(range, w.terms, plain);
  // Copied after defaults and masking, so both ranges end at the same entry and differ at most in
  // where they begin.
  EntryRange output = range;
  // If the user asked for entries from 10 and STA is 1, the recursion runs from 1 and the output
  // from 10. Should the computation range begin later than the requested entry, the output follows
  // it.
  if (given.first != kEntryNotGiven) output.first = std::max(given.first, range.first);
  range.Check();
  output.Check();

  dependent->MakeRangeAvailable({range.first, range.last}, "Using");
  w.dependentData = dependent->RealData();
  std::vector<double> row(static_cast<std::size_t>(n) + 1);
  OptimizerState state;
  InitOptimizerState(&state, n);
  double* residuals = nullptr;

  if (maCount > 0) {
    // Each residual depends on those at earlier entries, so a gap inside the range would break the
    // recursion and is refused. A mask that excludes nothing is simply dropped.
    if (range.mask && range.HasExclusions()) RaiseError(1420, "ITERATE");
    range.mask = nullptr;
    equation->CheckDefined(true);
    // The zeroed lead supplies the residuals before the sample. With first 5 and largest lag 2 the
    // buffer begins at entry 1, so the lag-2 term at entry 5 reads the zero at entry 3.
    residuals = ZeroedBuffer(range, 2 * maxLag);
    // All n terms are passed here, with the residual buffer as the source for the moving-average
    // ones, since no ordinary series holds their data.
    TermDataPointersSpecial(w.terms, n, w.columnData, residuals, nullptr);
    IterateModel model;
    model.rows = StandardRowSource(w.columnData, n);
    model.dependent = w.dependentData;
    model.row = row.data();
    model.n = n;
    model.maIndex = maIndex.data();
    model.maLags = maLags.data();
    model.maCount = maCount;

    AllocOptimizerState(&state, n, 0);
    AllocResidualBuffers(&state, n, range, 0);
    state.residuals = residuals;
    for (std::int32_t i = 0; i < n; ++i) state.derivativeBuffers[i] = ZeroedBuffer(range, maxLag);
    // The search starts from the equation's present coefficients, so running the instruction again
    // continues from the last estimate.
    equation->CopyCoefficientsTo(state.x);
    state.iterations = OptionInteger(kIterateIters);
    state.subiterations = OptionInteger(kIterateSubiters);
    state.trace = OptionSwitch(kIterateTrace) ? 1 : 0;
    const double cvCrit = OptionRealValue(kIterateCvcrit, NAValue);
    // NA means the option gave no value, and the criterion already in the state is kept.
    if (!IsNA(cvCrit)) state.cvCrit = cvCrit;
    state.method = kMethodGaussNewton;
    ObsRowSource derivatives = StandardRowSource(state.derivativeBuffers, n);
    state.rowSource = &derivatives;
    state.modelFn = IterateResiduals;
    state.derivativeFn = IterateDerivative;
    state.crossProductFn = IterateCrossProducts;
    state.sumSquaresFn = IterateSquares;
    state.sumSquaresContext = &model;
    RunGaussNewton(&state, &model);
    // The estimate moves into the common work area, with the inverse Hessian taking the place that
    // the inverse of X'X has in the linear branch.
    std::copy(state.x, state.x + n, w.coefficients);
    std::copy(state.invHessian, state.invHessian + PackedSize(n), w.covariance);
    w.rank = n;
    // The residuals at the estimate (the last evaluation may have been a
    // trial point).
    IterateResiduals(w.coefficients, residuals, &range, &model);
    if (OptionWritten(kIterateDerives)) {
      auto* list = static_cast<MATRIX*>(OptionField(kIterateDerives));
      if (!list) RaiseMissingObject();
      // The list is redimensioned to one series per coefficient, in term order. Elements count
      // from 1 while the buffers count from 0, and an element without a series is skipped.
      list->Dimension(n, 1);
      for (std::int32_t k = 0; k < n; ++k)
        if (auto* series = static_cast<SERIES*>(list->VectorElement(k + 1)))
          FillSeriesOverMaskedRange(series, state.derivativeBuffers[k], range);
    }
  } else {
    TermDataPointers(w.terms, n, w.columnData);
    w.rows = StandardRowSource(w.columnData, n);
    // Nothing is recursive here, so excluded entries are passed over instead of being refused.
    InstallMaskSkip(w.rows, range);
    std::vector<double> xy(static_cast<std::size_t>(n) + 1);
    w.rank = SolveLeastSquares(w.covariance, xy.data(), w.coefficients, nullptr, w.rows, w.dependentData, n,
                               row.data(), range);
    // No lead is needed, because no term reads residuals from before the range.
    residuals = ZeroedBuffer(range, 0);
    ComputeResidualsOverRange(residuals, w.dependentData, w.rows, w.coefficients, n, row.data(), range);
  }

  w.range = output;
  w.residuals = residuals;
  w.capabilities = kIterateCapabilities;
  w.testDistribution = 1;
  w.varianceKind = 0;
  w.leastSquaresFit = 1;
  w.hasCovariance = 1;
  w.rankAdjustment = 0;
  w.dfCorrection = OptionWritten(kIterateDfc) ? OptionInteger(kIterateDfc) : 0;
  // The n coefficients and the residual variance: 3 terms give 4.
  w.freeParameters = n + 1;
  w.logLikelihood = NAValue;
  MakeRegressorLabels(w.terms, n, w.labels);

  const bool print = OptionSwitch(kIteratePrint);
  auto* report = new REGOUT(print ? 1 : 0);
  report->WriteHeader(w, print ? 1 : 0, "ITERATE Equation",
                      maCount > 0 ? "Nonlinear Least Squares" : "Linear Least Squares");
  if (maCount > 0) {
    // A convergence report exists only when the optimizer has run.
    char convergence[1024];
    if (FormatConvergenceReport(&state, convergence, sizeof convergence) > 0) report->AddTextLines(convergence);
  }
  report->WriteDependentLine(w, 0);
  ComputeFitSums(w, residuals, w.dependentData, output);
  report->WriteObservationLines(w, output, degreesrow::kDegreesRow);
  report->WriteStatistics(w);
  report->WriteLogLikelihood(w);
  PublishReservedReal("%LOGL", w.logLikelihood);
  report->WriteDurbinWatson(residuals, output);
  // The Q statistic's correction counts the moving-average terms and the lags of the dependent
  // variable: two of the former and one of the latter give 3. Other regressors are not counted.
  std::int32_t armaCount = maCount;
  for (std::int32_t i = 0; i < n; ++i)
    if (w.terms[i].variable == dependent) ++armaCount;
  report->WriteLjungBoxQ(residuals, output, armaCount);
  FinishCoefficientReport(report, w, print);

  // The equation takes the estimate.
  equation->SetTermCount(n);
  double* coefficients = equation->Coefficients();
  // This is the first write to the equation's coefficients, so an error raised during the fit or
  // the report leaves the old ones in place.
  std::copy(w.coefficients, w.coefficients + n, coefficients);
  // A residual series attached to the equation is refreshed over the output range, or reset when
  // that range is empty.
  if (equation->series) {
    if (output.last >= output.first) FillSeriesOverMaskedRange(equation->series, residuals, output);
    else equation->ResetSeries();
  }
  equation->variance = w.seesq;
  // Comes after the coefficients and the variance are stored, so that the linked formula is
  // rebuilt from the new values.
  equation->RegenerateLinkedFrml();

  PublishRegressionResults(w, OptionSwitch(kIterateVcv) ? 1 : 0, kIteratePublish);
  if (maCount > 0) PublishOptimizerResults(&state, nullptr);
  SetResidualSeries(w, SeriesField(4), residuals, output);
  StoreCoefficientSeries(SeriesField(5), w.coefficients, n);
}
