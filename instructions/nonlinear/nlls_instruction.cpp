// NLLS: non-linear least squares of a formula over the free parameters of
// a parameter set, by Gauss-Newton (BFGS with inequalities when the set has
// constraints) or a derivative-free method, after an optional preliminary
// pass.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/range_vector.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/optimization/constrained_end.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/derivative_free_end.h"
#include "estimation/optimization/gauss_newton_kernel.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/outer_iterations.h"
#include "estimation/optimization/parmset.h"
#include "estimation/optimization/search_end.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/regressors/obs_row.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/nonlinear/nlls_gmm.h"
#include "instructions/nonlinear/nlls_model.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "instructions/nonlinear/nonlinear_outputs.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "numerics/special/log_two_pi.h"
#include "core/messages/range_errors.h"

namespace {

#define NLLS_OPTIONS(X) \
  X(kNllsFrml, "FRM", typeid_::kFrmlReal, 0) \
  X(kNllsJacobian, "JAC", typeid_::kFormulaReal, 0) \
  X(kNllsSv, "SV", typeid_::kFormulaReal, 0) \
  X(kNllsStartup, "STA", typeid_::kFormulaAny, 0) \
  X(kNllsReject, "REJ", typeid_::kFormulaReal, 0) \
  X(kNllsOnlyIf, "ONL", typeid_::kFormulaReal, 0) \
  X(kNllsEstimate, "EST", typeid_::kFormulaAny, 0) \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kNllsSmpl, kNllsSpread, kNllsWeight) \
  X(kNllsMethod, "MET", kChoiceOption, 1, "GAU SIM GEN ANN GA EVA") \
  X(kNllsPmethod, "PME", kChoiceOption, 2, "GAU SIM GEN ANN GA") \
  X(kNllsIters, "ITE", typeid_::kInteger, 100) \
  X(kNllsPiters, "PIT", typeid_::kInteger, 0) \
  X(kNllsSubiters, "SUB", typeid_::kInteger, 30) \
  X(kNllsTrace, "TRA", kSwitchOption, 0) \
  X(kNllsCvcrit, "CVC", typeid_::kReal, 0) \
  X(kNllsParmset, "PAR", typeid_::kParmset, 0) \
  X(kNllsInstruments, "INS", kSwitchOption, 0) \
  X(kNllsWmatrix, "WMA", typeid_::kSymmetricReal, 0) \
  X(kNllsIwmatrix, "IWM", typeid_::kSymmetricReal, 0) \
  ZOLT_ROBUST_LAG_WINDOW_OPTIONS(X, kNllsRobust, kNllsLags, kNllsLwindow, kNllsLwform, kNllsDamp) \
  X(kNllsCluster, "CLU", typeid_::kFormulaReal, 0) \
  X(kNllsOptimal, "OPT", kSwitchOption, 0) \
  X(kNllsSecond, "SEC", kSwitchOption, 0) \
  X(kNllsZumean, "ZUM", typeid_::kVectorReal, 0) \
  X(kNllsCenter, "CEN", kSwitchOption, 0) \
  X(kNllsPrint, "PRI", kSwitchOption, 1) \
  X(kNllsVcv, "VCV", kSwitchOption, 0) \
  X(kNllsTitle, "TIT", typeid_::kString, 0) \
  X(kNllsDerives, "DER", typeid_::kVarVectorSeriesReal, 0) \
  X(kNllsDfc, "DFC", typeid_::kInteger, 0) \
  X(kNllsZudep, "ZUD", kSwitchOption, 1) \
  X(kNllsUpdate, "UPD", kChoiceOption, 0, "NON ONC CON") \
  X(kNllsJrobust, "JRO", kChoiceOption, 0, "STA DIS") \
  X(kNllsT0, "T0", typeid_::kReal, 0)
ZOLT_OPTION_ENUM(NllsOption, NLLS_OPTIONS);

constexpr RobustSlots kNllsRobustSlots{kNllsRobust, kNllsLags, kNllsLwindow, kNllsLwform, kNllsDamp, kNllsCluster};
constexpr NllsGmmSlots kGmmSlots{kNllsInstruments, kNllsWmatrix, kNllsIwmatrix, kNllsRobust,
                                 kNllsOptimal,     kNllsZumean,  kNllsUpdate};
constexpr std::int32_t kInstrumentSummaryFlags = 0x46;
// JRO: the distribution of the criterion unless STA is asked for.
constexpr std::int32_t kJDistribution = 2;

// MET choices (PME lacks EVA).
enum NllsMethod : int { kGauss = 1, kNllsSimplex, kNllsGenetic, kNllsAnnealing, kNllsGeneticAnnealing, kNllsEvaluate };

constexpr std::int32_t kNllsCapabilities = 3;
constexpr std::int32_t kNllsPublish = 0x77;
constexpr std::int32_t kSummaryFlags = 0x15F;

std::int32_t NllsEngineMethod(int method, bool constrained) {
  switch (method) {
    case kNllsSimplex: return kMethodSimplex;
    case kNllsGenetic: return kMethodGenetic;
    case kNllsAnnealing: return kMethodAnnealing;
    case kNllsGeneticAnnealing: return kMethodGeneticAnnealing;
    case kNllsEvaluate: return kMethodEvaluateOnly;
    default: return constrained ? kMethodBFGSInequalities : kMethodGaussNewton;
  }
}

void BindOption(EntryFormula& formula, int slot) { formula.BindBlock(CompileOption(slot)); }

// Drops the entries whose residual is NA after the first evaluation; the
// defaulted ends move past them.
void TrimRange(EntryRange& range, const double* residuals) {
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && range.Flag(t) == 0) continue;
    if (!IsNA(residuals[t])) continue;
    if (!range.mask) range.CreateMask();
    range.Flag(t) = 0;
  }
  if (!range.mask) return;
  if (range.firstDefaulted)
    while (range.first <= range.last && range.Flag(range.first) == 0) ++range.first;
  if (range.lastDefaulted)
    while (range.last >= range.first && range.Flag(range.last) == 0) --range.last;
  if (range.first > range.last) {
    range.first = range.last = kEmptyRangeMarker;
    range.mask = nullptr;
    return;
  }
  if (!range.HasExclusions()) range.mask = nullptr;
}

// The Gauss-Newton loop, or BFGS with inequalities on the sum of squares
// when the set has constraints.
std::int32_t RunGaussNewtonPass(OptimizerState* s, NllsWork& w, const std::int32_t* estimate, bool constrained,
                                 NllsGmm& gmm) {
  const std::int32_t n = s->nParams;
  ParmsetBinding& b = w.bound->binding;
  std::int32_t rank = n;
  double f = 0.0;
  EntryFormula est;
  est.BindBlock(estimate);
  OuterIterationHooks hooks;
  // With one update of the weight matrix the iterations count from 0, so
  // that the update follows the second.
  hooks.first = gmm.on && gmm.update == 2 ? 0 : 1;
  hooks.evaluate = [&](std::int32_t i) {
    std::copy(s->x, s->x + n, s->x0);
    std::copy(s->x, s->x + n, s->xNew);
    s->iterationsDone = i;
    if (est.Bound()) est.At(s->range.first);
    if (!constrained || i == hooks.first) {
      rank = EvaluateResidualsAndDerivatives(&f, s, &w);
    } else {
      f = NllsValueAndGradient(&w);
      ScatterParameters(w.bound->set, w.bound->targets, s->x);
      GatherParameters(w.bound->targets, s->x);
      UpdateConstrainedBFGS(s, &b);
    }
    std::copy(s->x, s->x + n, s->xPrev);
    std::copy(s->gradient, s->gradient + n, s->gradientPrev);
    return true;
  };
  hooks.step = [&](std::int32_t) {
    if (constrained) {
      ConstrainedStep(&f, NllsSumOfSquares, s, &b, &w);
      if (SearchGoesOn(s, NllsSumOfSquares, &w, &b)) f = NllsSumOfSquares(s->x, &w);
      ScatterParameters(w.bound->set, w.bound->targets, s->x);
      GatherParameters(w.bound->targets, s->x);
      std::copy(s->x, s->x + n, s->xNew);
      if (s->trace) PrintConstrainedIteration(&b, s);
    } else {
      GaussNewtonStep(&f, s, &w);
      // Newton steps on the sum of squares end the search where least
      // squares' own ones stop short; a criterion that moves with the
      // weight matrix is left to its steps.
      if (!gmm.on) EndGaussNewtonSteps(s, &w, f);
    }
  };
  hooks.between = [&](std::int32_t i) {
    if (gmm.on && (gmm.update == 3 || (gmm.update == 2 && i == 1))) {
      // The weight matrix from the residuals at the new parameters.
      if (NllsResiduals(s->x, s->residuals, &s->range, &w)) rank = UpdateNllsWeight(gmm, s->residuals, s->range);
    }
  };
  RunOuterIterations(s, hooks);
  return rank;
}

}  // namespace

constexpr InstructionDeclaration kNllsDeclaration{
    kCodeNlls,
    "NLLS",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(NLLS_OPTIONS),
    {},
    {},
    {"SEC", "CEN", "ZUD"}};

void ExecuteNLLS() {
  auto* frml = static_cast<FRML*>(OptionField(kNllsFrml));
  if (!frml) RaiseError(210, "NLLS", "FRML");

  NllsWork work;
  SERIES* dependent = SeriesField(1);
  if (!dependent) dependent = frml->dependent;

  // The range: ends from the dependent series or SMPL.
  EntryRange range = RangeFromParameters(2);
  // Ends not written move past the entries the formula leaves without a
  // value (the defaults applied below forget which ends those were).
  const bool startWritten = range.first != kEntryNotGiven, endWritten = range.last != kEntryNotGiven;
  range.defaultsPending = 1;
  range.mask = nullptr;
  if (dependent) {
    range.DefaultFromSeries(dependent, 0);
    range.ApplySmplDefaults();
    if (range.first != kEmptyRangeMarker && range.last >= range.first)
      dependent->MakeRangeAvailable({range.first, range.last}, "Using");
  } else {
    range.ApplySmplDefaults();
  }

  PARMSET* set = OptionWritten(kNllsParmset) ? static_cast<PARMSET*>(OptionField(kNllsParmset)) : nullptr;
  BoundParmset bound;
  std::vector<double> initial;
  const std::int32_t n = BindParmset(set, &bound, &initial);
  const std::int32_t constraints = bound.binding.nConstraints;
  work.bound = &bound;

  range.SetSmplMask(Interpreter().optionValues[kNllsSmpl]);
  double* spreadValues = nullptr;
  if (std::int32_t* words = CompileOption(kNllsSpread))
    spreadValues = EvaluateOverRange(range, words, evalmode::kDropNonPositive);
  double* weightValues = nullptr;
  if (std::int32_t* words = CompileOption(kNllsWeight))
    weightValues = EvaluateOverRange(range, words, evalmode::kDropNegative);
  double* clusters = EvaluateClusters(range, kNllsRobustSlots);
  NllsGmm gmm;
  ReadNllsInstruments(gmm, kGmmSlots, range);
  range.Check();

  work.formula.BindFrml(frml);
  BindOption(work.onlyIf, kNllsOnlyIf);
  BindOption(work.startup, kNllsStartup);
  BindOption(work.reject, kNllsReject);
  BindOption(work.jacobian, kNllsJacobian);
  BindOption(work.variance, kNllsSv);
  const std::int32_t* estimate = CompileOption(kNllsEstimate);
  work.spread = spreadValues;
  if (work.variance.Bound()) work.spread = NewTempVectorOverRange(range.first, range.last);
  if (dependent) work.dependent = dependent->RealData();
  AllocNllsScratch(&work, range.first, range.last, n);

  OptimizerState state;
  work.state = &state;
  InitOptimizerState(&state, n);
  AllocResidualBuffers(&state, n, range, 1);
  if (!state.residuals) ProgramBug("i_nlls", 276);
  const EvaluatorStateScope evaluatorScope;

  // First evaluation: entries where the formula has no value leave the
  // range.
  std::copy(initial.begin(), initial.end(), state.x);
  work.toleratesNA = 1;
  if (!NllsResiduals(state.x, state.residuals, &range, &work)) RaiseEmptyRange();
  work.toleratesNA = 0;
  GatherParameters(bound.targets, state.x);
  range.firstDefaulted = !startWritten;
  range.lastDefaulted = !endWritten;
  TrimRange(range, state.residuals);
  range.ApplySmplDefaults();
  if (range.first == kEmptyRangeMarker || range.CountIncluded() == 0) RaiseEmptyRange();
  if (range.last < range.first) {
    if (startWritten && endWritten) RaiseReversedRange(range.first, range.last);
    RaiseEmptyRange();
  }

  // The optimiser's range carries the weights (each squared residual
  // weighted as LINREG weights it); the spread is already in the residuals.
  state.range = range;
  state.range.weights = weightValues;
  ObsRowSource rows = StandardRowSource(state.derivativeBuffers, n);
  InstallMaskSkip(rows, state.range);
  state.rowSource = &rows;
  state.modelFn = NllsResiduals;
  state.derivativeFn = NllsDerivative;
  state.crossProductFn = NllsCrossProducts;
  // Unweighted over every entry of the range, the plain sum: the end of
  // the iterations then takes its derivatives from the residual series.
  state.sumSquaresFn = weightValues || state.range.mask ? NllsWeightedSquares : SumOfSquaredResiduals;
  state.rowGradientFn = NllsRowGradient;
  state.sumSquaresContext = &work;
  state.objective = NllsSumOfSquares;

  RegWork w;
  InitRegWork(w);
  w.regressorCount = n;
  AllocRegWork(w, 0);
  bool robustAsked = SetupRobustCovariance(w, kNllsRobustSlots, clusters, range);
  if (gmm.on) {
    SetupNllsGmm(gmm, kGmmSlots, n, state.range, &w.lagWindow);
    InstallNllsGmm(gmm, &state);
    work.gmm = &gmm;
    // As in LINREG, CLUSTER alone gives no sandwich where the weight
    // matrix is itself re-estimated from the clustered moments.
    robustAsked = robustAsked && (OptionSwitch(kNllsRobust) || gmm.update == 1);
  }
  state.iterations = OptionInteger(kNllsIters);
  state.subiterations = OptionInteger(kNllsSubiters);
  state.trace = OptionSwitch(kNllsTrace) ? 1 : 0;
  const double cvCrit = OptionRealValue(kNllsCvcrit, NAValue);
  if (OptionWritten(kNllsCvcrit) && !IsNA(cvCrit)) state.cvCrit = cvCrit;
  const double t0 = OptionRealValue(kNllsT0, 0.0);

  // The passes.
  const int mainMethod = OptionChoice(kNllsMethod);
  const std::int32_t preliminaryIterations = OptionWritten(kNllsPiters) ? OptionInteger(kNllsPiters) : 0;
  std::int32_t rank = n;
  struct Pass {
    int method;
    std::int32_t iterations;
  };
  std::vector<Pass> passes;
  if (preliminaryIterations > 0) passes.push_back({OptionChoice(kNllsPmethod), preliminaryIterations});
  passes.push_back({mainMethod, state.iterations});
  for (std::size_t p = 0; p < passes.size(); ++p) {
    const Pass& pass = passes[p];
    state.method = NllsEngineMethod(pass.method, constraints > 0);
    state.iterations = pass.iterations;
    ResetOptimizerState(&state);
    if (pass.method == kNllsEvaluate) continue;
    AllocOptimizerState(&state, n, 0);
    if (pass.method == kGauss) {
      work.checkConstraints = 0;
      rank = RunGaussNewtonPass(&state, work, estimate, constraints > 0, gmm);
      RaiseIfConstraintsUnmet(&bound, state);
    } else {
      work.checkConstraints = constraints > 0 ? 1 : 0;
      if (constraints > 0) state.memberRepair = RepairOntoConstraints, state.memberRepairUser = &bound.binding;
      RunOtherMethod(state.method, &state, NonlinearSearchOptions(t0, 0), &work);
      work.checkConstraints = 0;
      state.memberRepair = nullptr;
      if (constraints > 0 && !MoveOntoConstraints(&bound.binding, state.x)) RaiseConstraintsUnmet(&bound, state.x);
      if (constraints > 0 || p + 1 == passes.size()) EndDerivativeFreeSearch(&state, &work, &bound.binding);
    }
  }
  const bool gauss = mainMethod == kGauss;
  if (gauss && state.block && (constraints > 0 || !gmm.on)) {
    // The covariance is the Gauss-Newton one at the estimates, with the
    // derivatives taken accurately there (BFGS with inequalities only
    // steers the constrained search).
    double f = 0.0;
    rank = EvaluateResidualsAndAccurateDerivatives(&f, &state, &work);
    // Those cross products are to be projected on the binding constraints.
    state.projectedOnConstraints = 0;
  }

  FillParameterEstimates(w, bound, state, gauss && state.block);

  // Final evaluation: unscaled residuals.
  work.rawResiduals = 1;
  const int finalOk = NllsResiduals(state.x, state.residuals, &state.range, &work);
  if (gauss && OptionWritten(kNllsDerives)) {
    auto* list = static_cast<MATRIX*>(OptionField(kNllsDerives));
    WriteSeriesArray(list, state.derivativeBuffers, n, range);
  }
  ScatterParameters(bound.set, bound.targets, state.x);

  const bool robust = robustAsked && gauss;
  if (robust && !gmm.on) ApplyRobustSandwich(w, rows, state.residuals, state.range);

  // The record. The spread goes with the range of the statistics.
  EntryRange statsRange = range;
  statsRange.weights = weightValues;
  statsRange.spread = work.spread;
  w.range = statsRange;
  w.dependent = dependent;
  w.dependentData = work.dependent;
  w.residuals = state.residuals;
  w.capabilities = kNllsCapabilities;
  // A sandwich is a covariance of its own, not scaled by the residual
  // variance.
  const bool distribution = robustAsked || (gmm.on && (gmm.update != 1 || gmm.weightGiven));
  w.testDistribution = distribution ? 2 : 1;
  w.varianceKind = distribution ? 2 : 0;
  w.leastSquaresFit = gmm.on ? 0 : 1;
  w.zeroRowReason = zerorow::kNoResidualEffect;
  w.hasCovariance = gauss ? 1 : 0;
  w.robustRequested = robust ? 1 : 0;
  w.dfCorrection = OptionWritten(kNllsDfc) ? OptionInteger(kNllsDfc) : 0;
  // Each equality constraint takes a degree of freedom from the
  // parameters, as RESTRICT's do.
  w.rankAdjustment = -EqualityConstraintCount(bound.binding);
  w.freeParameters = n + 1;
  w.rank = rank;
  w.logLikelihood = NAValue;
  w.jKind = 0;
  if (gmm.on) {
    const std::int32_t jForm = OptionWritten(kNllsJrobust) ? OptionChoice(kNllsJrobust) : kJDistribution;
    FinishNllsGmm(gmm, w, rows, state.residuals, state.range, robust, jForm);
  }
  w.parameterTargets = reinterpret_cast<void**>(bound.targets.targets.data());
  const bool likelihoodTerms = work.jacobian.Bound() || work.variance.Bound() || spreadValues || weightValues;
  if (likelihoodTerms && finalOk) {
    const double s = WeightedSumOfSquares(state.residuals, statsRange);
    const double count = work.usedCount;
    if (count > 0) w.logLikelihood = work.logJacobian - 0.5 * count * (std::log(s / count) + 1.0 + kLogTwoPi);
  }

  const bool print = OptionSwitch(kNllsPrint) && mainMethod != kNllsEvaluate;
  static constexpr const char* kGmmTitles[] = {"GMM-Input Weight Matrix", "GMM-Single Weight Matrix",
                                               "GMM-Continuously Updated Weight Matrix"};
  std::string title = OptionWritten(kNllsTitle)                ? OptionText(kNllsTitle)
                      : gmm.on && gmm.update >= 1 && gmm.update <= 3 ? kGmmTitles[gmm.update - 1]
                                                                 : "Nonlinear Least Squares";
  // Warning 3321 says which reason applies to each standard error of 0:
  // a bound, residuals that do not change with the parameter, or
  // derivatives that move with others'.
  const auto derivativeVanishes = [&state](std::int32_t i) {
    const EntryRange& r = state.range;
    for (std::int32_t t = r.first; t <= r.last; ++t)
      if ((!r.mask || r.Flag(t)) && state.derivativeBuffers[i][t] != 0.0) return false;
    return true;
  };
  const std::string zeroReason = gauss && state.block ? ZeroErrorReasons(&bound, state.x, w.covariance, derivativeVanishes, "residual series") : std::string();
  if (!zeroReason.empty()) w.zeroRowReason = zeroReason.c_str();
  auto* report = new REGOUT(print ? 1 : 0);
  report->WriteHeader(w, print ? 1 : 0, title.c_str(), OptimizerMethodName(state.method - 1));
  char convergence[1024];
  if (FormatConvergenceReport(&state, convergence, sizeof convergence) > 0) report->AddTextLines(convergence);
  report->WriteStdErrorType(w);
  report->WriteSummary(w, state.residuals, work.dependent,
                       gmm.on && !dependent ? kInstrumentSummaryFlags : kSummaryFlags);
  FinishCoefficientReport(report, w, print);
  if (print) WarnBindingConstraints(&bound, state.x);
  PublishRegressionResults(w, OptionSwitch(kNllsVcv) ? 1 : 0, kNllsPublish);
  PublishOptimizerResults(&state, &bound.binding);
  if (gmm.on) {
    SetReservedScalar("%UZWZU", &gmm.criterion);
    PublishReservedSymmetric("%WMATRIX", gmm.cov.weight, gmm.cov.n);
  }
  SetReservedScalar("%FUNCVAL", gmm.on ? &gmm.criterion : &w.rss);

  SetResidualSeries(w, SeriesField(4), state.residuals, range);
  StoreCoefficientSeries(SeriesField(5), w.coefficients, n);
  if (frml->series) WriteSeriesOverRange(frml->series, state.residuals, range);
  frml->variance = w.seesq;
}
