// MAXIMIZE: the sum over a range of a formula maximised over the free
// parameters of a parameter set, by BHHH, BFGS (with inequalities when the
// set has constraints), conjugate gradients or a derivative-free method.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/optimization/constrained_end.h"
#include "estimation/optimization/derivative_free_end.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/hessian_at_estimates.h"
#include "estimation/optimization/numerical_hessian.h"
#include "estimation/optimization/optimizer.h"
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
#include "instructions/nonlinear/maximize_model.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "instructions/nonlinear/nonlinear_outputs.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "core/messages/range_errors.h"

namespace {

// The robust options come in as a group in the middle of the list, so the slots after them shift
// if that group grows. The defaults count words from 1: MET's 2 is BFG and PME's 3 is SIM. EVA is
// the last word of MET, so a PME number means the same method there and needs no translation,
// unlike in FIND.
#define MAXIMIZE_OPTIONS(X) \
  X(kMaximizePrint, "PRI", kSwitchOption, 1) \
  X(kMaximizeVcv, "VCV", kSwitchOption, 0) \
  X(kMaximizeIters, "ITE", typeid_::kInteger, 100) \
  X(kMaximizeTrace, "TRA", kSwitchOption, 0) \
  X(kMaximizeSmpl, "SMP", typeid_::kFormulaReal, 0) \
  ZOLT_ROBUST_LAG_WINDOW_OPTIONS(X, kMaximizeRobust, kMaximizeLags, kMaximizeLwindow, kMaximizeLwform, kMaximizeDamp) \
  X(kMaximizeMethod, "MET", kChoiceOption, 2, "BHH BFG SIM GEN ANN GA CG EVA") \
  X(kMaximizePmethod, "PME", kChoiceOption, 3, "BHH BFG SIM GEN ANN GA CG") \
  X(kMaximizePiters, "PIT", typeid_::kInteger, 0) \
  X(kMaximizeRecursive, "REC", kSwitchOption, 0) \
  X(kMaximizeStartup, "STA", typeid_::kFormulaAny, 0) \
  X(kMaximizeParmset, "PAR", typeid_::kParmset, 0) \
  X(kMaximizeCvcrit, "CVC", typeid_::kReal, 0) \
  X(kMaximizeSubiters, "SUB", typeid_::kInteger, 30) \
  X(kMaximizeDerives, "DER", typeid_::kVarVectorSeriesReal, 0) \
  X(kMaximizeHessian, "HES", typeid_::kSymmetricReal, 0) \
  X(kMaximizeTitle, "TIT", typeid_::kString, 0) \
  X(kMaximizeReject, "REJ", typeid_::kFormulaReal, 0) \
  X(kMaximizeOnlyIf, "ONL", typeid_::kFormulaReal, 0) \
  X(kMaximizeEstimate, "EST", typeid_::kFormulaAny, 0) \
  X(kMaximizeCluster, "CLU", typeid_::kFormulaReal, 0) \
  X(kMaximizeWeight, "WEI", typeid_::kFormulaReal, 0) \
  X(kMaximizeLikelihood, "LIK", typeid_::kSeriesRealByAddress, 0) \
  X(kMaximizeT0, "T0", typeid_::kReal, 0)
ZOLT_OPTION_ENUM(MaximizeOption, MAXIMIZE_OPTIONS);

// Tells the shared robust and cluster routines which of this instruction's slots hold their
// options.
constexpr RobustSlots kRobustSlots{kMaximizeRobust, kMaximizeLags, kMaximizeLwindow, kMaximizeLwform, kMaximizeDamp, kMaximizeCluster};

// MET choices (PME lacks EVA).
enum MaximizeMethod : int { kBhhh = 1, kMaximizeBfgs, kMaximizeSimplex, kMaximizeGenetic, kMaximizeAnnealing, kMaximizeGeneticAnnealing, kMaximizeConjugate, kMaximizeEvaluate };

constexpr std::int32_t kMaximizePublish = 0x65;

// Under constraints BHH and BFG both become BFGS with inequalities. Later code therefore asks
// state.method, not the option, which method really ran.
std::int32_t MaximizeEngineMethod(int method, bool constrained) {
  switch (method) {
    case kBhhh: return constrained ? kMethodBFGSInequalities : kMethodBHHH;
    case kMaximizeBfgs: return constrained ? kMethodBFGSInequalities : kMethodBFGS;
    case kMaximizeSimplex: return kMethodSimplex;
    case kMaximizeGenetic: return kMethodGenetic;
    case kMaximizeAnnealing: return kMethodAnnealing;
    case kMaximizeGeneticAnnealing: return kMethodGeneticAnnealing;
    case kMaximizeConjugate: return kMethodConjugateGradient;
    default: return kMethodEvaluateOnly;
  }
}

// Tells which methods end with a matrix that can serve as a covariance. Simplex, the genetic and
// annealing methods, conjugate gradients and plain evaluation do not.
bool HasCovariance(std::int32_t method) {
  return method == kMethodBFGS || method == kMethodBFGSInequalities || method == kMethodBHHH ||
         method == kMethodGaussNewton || method == kMethodNewtonRaphson;
}

// After the round trip x holds what the parameters hold, so copies of x for the next update are
// taken after this call.
void Rebind(MaximizeWork& w, OptimizerState* s) {
  ScatterParameters(w.bound->set, w.bound->targets, s->x);
  GatherParameters(w.bound->targets, s->x);
}

// BHHH and BFGS (with inequalities when constrained).
void RunGradientPass(OptimizerState* s, MaximizeWork& w, const EntryFormula& estimate, bool firstPass) {
  const std::int32_t n = s->nParams;
  const bool constrained = s->method == kMethodBFGSInequalities;
  const bool bhhh = s->method == kMethodBHHH;
  ParmsetBinding& b = w.bound->binding;
  // The objective is the negated sum, so the steps below lower f while the user's function rises.
  double f = MaximizeObjective(s->x, &w);
  GatherParameters(w.bound->targets, s->x);
  (void)firstPass;
  for (std::int32_t j = 1; j <= s->iterations; ++j) {
    std::copy(s->x, s->x + n, s->x0);
    ComputeNumericalDerivatives(&w, bhhh && !estimate.Bound(), j, false);
    Rebind(w, s);
    // The update comes before ESTIMATE runs again. Both the saved gradient and this one then
    // belong to the same state of the function, so their difference reflects only the move in x.
    if (j >= 2 && !bhhh) {
      if (constrained) UpdateConstrainedBFGS(s, &b);
      else UpdateBFGS(s);
    }
    // ESTIMATE can change the function itself, so its value and derivatives are taken again at the
    // same x. The step and the gradient saved for the next update then both start from the new
    // state.
    if (estimate.Bound() && j >= 2) {
      estimate.At(w.range.first);
      f = MaximizeObjective(s->x, &w);
      ComputeNumericalDerivatives(&w, bhhh, j, false);
      Rebind(w, s);
    }
    // Saved after the update has used the old pair and before the step moves x.
    std::copy(s->x, s->x + n, s->xPrev);
    std::copy(s->gradient, s->gradient + n, s->gradientPrev);
    const double oldF = f;
    s->iterationsDone = j;
    if (constrained) ConstrainedStep(&f, MaximizeObjective, s, &b, &w);
    else GradientIteration(&f, MaximizeObjective, s, &w);
    Rebind(w, s);
    std::copy(s->x, s->x + n, s->xNew);
    if (s->trace) {
      if (constrained) PrintConstrainedIteration(&b, s);
      else PrintIterationTrace(s, oldF, f);
    }
    // A status of 0 goes straight to the next iteration. Otherwise SearchGoesOn has the last word,
    // and x is bound again because its checks can leave the parameters elsewhere.
    if (s->status == 0) continue;
    const bool goesOn = SearchGoesOn(s, MaximizeObjective, &w, &b);
    Rebind(w, s);
    if (!goesOn) break;
  }
}

// The range: the first entry with a valid value when the whole range
// has none (a recursion that starts later), then NA entries masked.
void StartRange(MaximizeWork& w, const double* x) {
  // A reference, so the new first entry and the mask set here reach every later evaluation through
  // w.range.
  EntryRange& r = w.range;
  if (!EvaluateEntries(&w, x, w.base)) RaiseEmptyRange();
  // An entry counts only if it is included; without a mask the whole range is.
  auto anyValid = [&] {
    for (std::int32_t t = r.first; t <= r.last; ++t)
      if ((!r.mask || r.Flag(t)) && !IsNA(w.base[t])) return true;
    return false;
  };
  if (!anyValid()) {
    std::int32_t start = r.first;
    for (; start <= r.last; ++start) {
      if (r.mask && r.Flag(start) == 0) continue;
      // Runs the entry alone, so an NA at an earlier entry cannot spread into it through a
      // recursion. If entries 1 and 2 give NA alone and 3 gives a number, the range 1 to 100
      // becomes 3 to 100.
      w.formula.Run(start, start, nullptr, w.base);
      if (!IsNA(w.base[start])) break;
    }
    if (start > r.last) {
      // A start on a bound (a standard deviation at 0) is the usual cause.
      const std::string onBound = ConstraintsOnBound(w.bound, x);
      if (!onBound.empty()) RaiseError(1609, onBound.c_str());
      RaiseEmptyRange(nullptr, r.first, r.last);
    }
    r.first = start;
    // The trial runs left single results in w.base, so the shortened range is evaluated as a whole
    // before its NAs are masked.
    if (!EvaluateEntries(&w, x, w.base)) RaiseEmptyRange();
  }
  for (std::int32_t t = r.first; t <= r.last; ++t) {
    if (r.mask && r.Flag(t) == 0) continue;
    if (!IsNA(w.base[t])) continue;
    // The mask is made only when the first NA turns up, so a range without gaps keeps its null
    // mask.
    if (!r.mask) r.CreateMask();
    r.Flag(t) = 0;
  }
  if (r.CountIncluded() == 0) RaiseEmptyRange(nullptr, r.first, r.last);
  // A mask that excludes nothing says the same as none, so it is dropped.
  if (r.mask && !r.HasExclusions()) r.mask = nullptr;
}

}  // namespace

// Fields are read by number from 1: the formula is 1, the range 2, and the series in 4 receives
// the values of the formula at the end.
constexpr InstructionDeclaration kMaximizeDeclaration{
    kCodeMaximize,
    "MAXIMIZE",
    {typeid_::kFrmlReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(MAXIMIZE_OPTIONS),
    {},
    {},
    {"REC"}};

// Settles the range first, since the starting values decide which entries can be used. The passes
// then share one optimizer state, the covariance is built from the last of them, and the sum and
// its entries are evaluated again at the final x for the report and the output series.
void ExecuteMAXIMIZE() {
  auto* frml = static_cast<FRML*>(ObjectField(1));
  if (!frml) RaiseError(403, "MAXIMIZE", "frml");
  if (!frml->HasCode()) RaiseError(903, frml->Name());

  MaximizeWork work;
  PARMSET* set = OptionWritten(kMaximizeParmset) ? static_cast<PARMSET*>(OptionField(kMaximizeParmset)) : nullptr;
  BoundParmset bound;
  std::vector<double> initial;
  const std::int32_t n = BindParmset(set, &bound, &initial);
  const std::int32_t constraints = bound.binding.nConstraints;
  work.bound = &bound;

  // An alias of work.range: what StartRange changes there shows up here too.
  EntryRange& range = work.range;
  range = RangeFromParameters(2);
  range.defaultsPending = 1;
  range.mask = nullptr;
  range.ApplySmplDefaults();
  range.SetSmplMask(Interpreter().optionValues[kMaximizeSmpl]);
  if (std::int32_t* words = CompileOption(kMaximizeWeight)) EvaluateOverRange(range, words, evalmode::kDropNegative);
  double* clusters = EvaluateClusters(range, kRobustSlots);
  // Comes after SMPL, WEIGHT and the clusters have been applied, so the check sees the range they
  // leave.
  range.Check();

  work.formula.BindFrml(frml);
  work.onlyIf.BindBlock(CompileOption(kMaximizeOnlyIf));
  work.startup.BindBlock(CompileOption(kMaximizeStartup));
  work.reject.BindBlock(CompileOption(kMaximizeReject));
  EntryFormula estimate;
  estimate.BindBlock(CompileOption(kMaximizeEstimate));
  AllocMaximizeWork(&work, n);
  if (OptionWritten(kMaximizeHessian)) {
    auto* hes = static_cast<MATRIX*>(OptionField(kMaximizeHessian));
    if (!hes) RaiseMissingObject();
    work.hessian = static_cast<const double*>(hes->GetDataChecked(n, n));
  }

  const EvaluatorStateScope evaluatorScope;
  // Runs before the first evaluation of the formula, which may use what ESTIMATE computes.
  if (estimate.Bound()) estimate.At(range.first);
  StartRange(work, initial.data());

  OptimizerState state;
  work.state = &state;
  InitOptimizerState(&state, n);
  state.maximizing = 1;
  state.trace = OptionSwitch(kMaximizeTrace) ? 1 : 0;
  state.subiterations = OptionInteger(kMaximizeSubiters);
  const double cvCrit = OptionRealValue(kMaximizeCvcrit, NAValue);
  if (OptionWritten(kMaximizeCvcrit) && !IsNA(cvCrit)) state.cvCrit = cvCrit;
  state.objective = MaximizeObjective;
  state.gradientFn = MaximizeGradient;
  // Copied after StartRange, so the optimizer gets the shortened and masked range.
  state.range = range;
  std::copy(initial.begin(), initial.end(), state.x);
  const double t0 = OptionRealValue(kMaximizeT0, 0.0);

  const int mainMethod = OptionChoice(kMaximizeMethod);
  const std::int32_t mainIterations = OptionInteger(kMaximizeIters);
  const std::int32_t preliminaryIterations = OptionWritten(kMaximizePiters) ? OptionInteger(kMaximizePiters) : 0;
  struct Pass {
    int method;
    std::int32_t iterations;
  };
  std::vector<Pass> passes;
  // With PITERS at 0 or not written only the main pass runs, and PMETHOD has no effect.
  if (preliminaryIterations > 0) passes.push_back({OptionChoice(kMaximizePmethod), preliminaryIterations});
  passes.push_back({mainMethod, mainIterations});
  for (const Pass& pass : passes)
    if (constraints > 0 && pass.method == kMaximizeConjugate) RaiseError(1608, "CG");
  for (std::size_t p = 0; p < passes.size(); ++p) {
    const Pass& pass = passes[p];
    state.method = MaximizeEngineMethod(pass.method, constraints > 0);
    state.iterations = pass.iterations;
    ResetOptimizerState(&state);
    // Skips the allocation below as well. With EVA and no preliminary pass state.block therefore
    // stays null, which the covariance code after the loop tests for.
    if (pass.method == kMaximizeEvaluate) continue;
    AllocOptimizerState(&state, n, 0);
    if (IsDerivativeFreeMethod(state.method)) {
      work.checkConstraints = constraints > 0 ? 1 : 0;
      // The repair callback is set for this search and cleared after it, so a following gradient
      // pass runs without it.
      if (constraints > 0) state.memberRepair = RepairOntoConstraints, state.memberRepairUser = &bound.binding;
      RunOtherMethod(state.method, &state, NonlinearSearchOptions(t0, 0), &work);
      work.checkConstraints = 0;
      state.memberRepair = nullptr;
      // The search may have judged its points after moving a copy onto the constraints, so the
      // final x is moved too, and an x that cannot be moved raises an error.
      if (constraints > 0 && !MoveOntoConstraints(&bound.binding, state.x)) RaiseConstraintsUnmet(&bound, state.x);
      // An unconstrained preliminary search skips this, as the main pass goes on from its x
      // anyway.
      if (constraints > 0 || p + 1 == passes.size()) EndDerivativeFreeSearch(&state, &work, &bound.binding);
    } else if (state.method == kMethodConjugateGradient) {
      RunConjugateGradient(&state, &work);
    } else {
      RunGradientPass(&state, work, estimate, p == 0);
      RaiseIfConstraintsUnmet(&bound, state);
    }
  }
  if (state.block)
    SettleVariableMetricCovariance(&state, MaximizeObjective, &work, CovarianceAdvice::kOrBhhh, &bound.binding);

  RegWork w;
  InitRegWork(w);
  w.regressorCount = n;
  AllocRegWork(w, 0);
  // Needs both parts: EVA after a preliminary pass has a block but no suitable method.
  const bool covariance = HasCovariance(state.method) && state.block;
  FillParameterEstimates(w, bound, state, covariance);
  w.range = range;
  // BHHH's curvature is the outer product of the scores, which as the
  // sandwich's outer factors would give the plain covariance back.
  if (SetupRobustCovariance(w, kRobustSlots, clusters, range) && covariance &&
      (state.method != kMethodBHHH ||
       InverseNumericalHessian(MaximizeObjective, state.x, n, &work, w.covariance, "MAXIMIZE"))) {
    // The scores, one row per entry, form the middle of the sandwich, and w.covariance its outer
    // factors. For BHHH that matrix has just been replaced by the inverse numerical Hessian; if
    // that fails this block is skipped and the covariance is not marked robust. The masked entries
    // must be skipped, since they take no part in the sum.
    ObsRowSource rows = StandardRowSource(work.scores, n);
    InstallMaskSkip(rows, range);
    ApplyRobustSandwich(w, rows, nullptr, range);
    w.robustRequested = 1;
  }
  if (OptionWritten(kMaximizeDerives) && covariance)
    WriteSeriesArray(static_cast<MATRIX*>(OptionField(kMaximizeDerives)), work.scores, n, range);

  // The maximum and the per-entry values at the final coefficients.
  const double f = -MaximizeObjective(state.x, &work);
  // Refills w.base at the final x, for the likelihood series here and the output series at the
  // end.
  EvaluateEntries(&work, state.x, work.base);
  if (SERIES* likelihood = OptionSeries(kMaximizeLikelihood)) WriteSeriesOverRange(likelihood, work.base, range);
  ScatterParameters(bound.set, bound.targets, state.x);

  w.range = range;
  w.hasCovariance = covariance ? 1 : 0;
  w.testDistribution = 2;
  w.varianceKind = 2;
  w.freeParameters = n;
  w.rank = n;
  // The sum serves both as log likelihood and as function value, whereas FIND publishes NA for the
  // first.
  w.logLikelihood = f;
  w.functionValue = f;
  // Points into the vector held by bound, which must therefore keep its size and outlive w.
  w.parameterTargets = reinterpret_cast<void**>(bound.targets.targets.data());

  // EVA prints nothing even with PRINT on, but its results are still published.
  const bool print = OptionSwitch(kMaximizePrint) && mainMethod != kMaximizeEvaluate;
  const std::string title = OptionWritten(kMaximizeTitle) ? OptionText(kMaximizeTitle) : "MAXIMIZE";
  // Warning 3321 says which reason applies to each standard error of 0.
  const std::string zeroReason =
      covariance ? ZeroErrorReasons(&bound, state.x, w.covariance, [&state](std::int32_t i) {
    return std::find(state.flatParameters.begin(), state.flatParameters.end(), i) != state.flatParameters.end();
  }, "function") : std::string();
  if (!zeroReason.empty()) w.zeroRowReason = zeroReason.c_str();
  auto* report = new REGOUT(print ? 1 : 0);
  report->WriteHeader(w, print ? 1 : 0, title.c_str(), OptimizerMethodName(state.method - 1));
  char convergence[1024];
  if (FormatConvergenceReport(&state, convergence, sizeof convergence) > 0) report->AddTextLines(convergence);
  // Follows the robust step, because that is where w is marked as having robust errors.
  report->WriteStdErrorType(w);
  report->WriteObservationLines(w, range, degreesrow::kDegreesRowUnchecked);
  AddFunctionValueRow(report, f);
  FinishCoefficientReport(report, w, print);
  if (print) WarnBindingConstraints(&bound, state.x);
  PublishRegressionResults(w, OptionSwitch(kMaximizeVcv) ? 1 : 0, kMaximizePublish);
  PublishOptimizerResults(&state, &bound.binding);
  SetReservedScalar("%FUNCVAL", &f);
  SetReservedScalar("%LOGL", &f);
  // Stores the value of the formula at each entry, from the w.base filled at the final x, so that
  // evaluation has to stay ahead of this call.
  SetResidualSeries(w, SeriesField(4), work.base, range);
}
