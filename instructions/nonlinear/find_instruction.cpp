// FIND: the minimum, maximum or a root of a REAL expression over the free
// parameters of a parameter set, where every evaluation first runs the
// statements of FIND's body.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/optimization/constrained_end.h"
#include "estimation/optimization/derivative_free_end.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/hessian_at_estimates.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/parmset.h"
#include "estimation/optimization/search_end.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/nonlinear/find_block.h"
#include "instructions/nonlinear/nlls_model.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "instructions/nonlinear/nonlinear_outputs.h"
#include "instructions/nonlinear/nonlinear_support.h"
#include "language/executor/compiled_source.h"
#include "language/executor/executor.h"
#include "language/expressions/evaluator.h"
#include "language/interpreter/compiled_rest.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/matrix_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// One row per option: slot, keyword, type, default and, for a choice, its words. The rows expand
// twice, into the slot enum below and into the rows of the declaration, so moving a row moves both
// together. A choice is numbered from 1 by the place of its word, so the order of MET's words must
// match FindMethod: the default 1 is SIM.
#define FIND_OPTIONS(X) \
  X(kOptPrint, "PRI", kSwitchOption, 1) \
  X(kOptVcv, "VCV", kSwitchOption, 0) \
  X(kOptTrace, "TRA", kSwitchOption, 0) \
  X(kOptIters, "ITE", typeid_::kInteger, 100) \
  X(kOptMethod, "MET", kChoiceOption, 1, "SIM GEN BFG ANN GA CG EVA GRI") \
  X(kOptPmethod, "PME", kChoiceOption, 1, "SIM GEN BFG ANN GA CG GRI") \
  X(kOptPiters, "PIT", typeid_::kInteger, 0) \
  X(kOptCvcrit, "CVC", typeid_::kReal, 0) \
  X(kOptParmset, "PAR", typeid_::kParmset, 0) \
  X(kOptSubiterations, "SUB", typeid_::kInteger, 30) \
  X(kOptStd, "STD", kSwitchOption, 0) \
  X(kOptHessian, "HES", typeid_::kSymmetricReal, 0) \
  X(kOptTitle, "TIT", typeid_::kString, 0) \
  X(kOptReject, "REJ", typeid_::kFormulaReal, 0) \
  X(kOptOnlyIf, "ONL", typeid_::kFormulaReal, 0) \
  X(kOptEstimate, "EST", typeid_::kFormulaAny, 0) \
  X(kOptGrid, "GRI", typeid_::kVectorVectorReal, 0) \
  X(kOptT0, "T0", typeid_::kReal, 0)
ZOLT_OPTION_ENUM(FindOption, FIND_OPTIONS);

// MET choices; PME's list lacks EVA, so its GRI is MET's GRI.
enum FindMethod : int { kSimplex = 1, kGenetic, kBfgs, kAnnealing, kGeneticAnnealing, kConjugate, kEvaluate, kGrid };
// GRI is the seventh word of PME but the eighth of MET, where 7 stands for EVA. The two numberings
// agree only up to CG.
constexpr int kPreliminaryGrid = 7;

constexpr std::int32_t kFindPublish = 0x61;
// This step, its inverse below and the literal 1e-12 in FindDerivatives (the step squared) belong
// together: changing one alone scales the gradient or the curvature wrongly.
constexpr double kStep = 0.000001;
constexpr double kInverseStep = 1000000.0;
// A root search whose final |value| is above this found no root.
constexpr double kRootTolerance = 0.001;
// The stop word of the body follows the skip jump over it.
constexpr std::int32_t kBodyOffset = 3;

// Constraints change only the BFGS choice. The grid search is the default branch, so PME's choice
// must already be in MET's numbering when it arrives here.
std::int32_t EngineMethod(int method, bool constrained) {
  switch (method) {
    case kSimplex: return kMethodSimplex;
    case kGenetic: return kMethodGenetic;
    case kBfgs: return constrained ? kMethodBFGSInequalities : kMethodBFGS;
    case kAnnealing: return kMethodAnnealing;
    case kGeneticAnnealing: return kMethodGeneticAnnealing;
    case kConjugate: return kMethodConjugateGradient;
    case kEvaluate: return kMethodEvaluateOnly;
    default: return kMethodGridSearch;
  }
}

// The private copy of the parameter set, released on every path out.
class PrivateSet {
 public:
  // The lists are made first so that Append has something to append to.
  explicit PrivateSet(PARMSET* source) : set_(PARMSET::Create(kPoolPermanent)) {
    set_->EnsureLists();
    set_->Append(*source);
  }
  // The set came from the permanent pool, so it is deleted as that pool's type. A cast that fails
  // gives null, and deleting null does nothing.
  ~PrivateSet() { delete dynamic_cast<PARMSET_PERM*>(set_); }
  // A copy would hold the same pointer, and the two destructors would delete one set twice.
  PrivateSet(const PrivateSet&) = delete;
  PrivateSet& operator=(const PrivateSet&) = delete;
  PARMSET* get() const { return set_; }

 private:
  PARMSET* set_;
};

// What an evaluation needs: the body's place in the running unit, the
// expression, the direction and the checks.
struct FindEvaluation {
  // bodyStart is where the unit's pointer is set before each run of the body, resume where it is
  // put back afterwards. Both are positions in this unit.
  ECompiledSource* unit = nullptr;
  std::int32_t bodyStart = 0;
  std::int32_t resume = 0;
  const std::int32_t* expression = nullptr;
  std::int32_t direction = kFindMinimum;
  EntryFormula onlyIf;
  EntryFormula reject;
  EntryFormula estimate;
  BoundParmset* bound = nullptr;
  OptimizerState* state = nullptr;
  const double* hessian = nullptr;  // HES, packed; null when not given
  // Scratch for n values: the displaced point of the derivative routines. They refill it from x
  // for each parameter, so nothing in it lasts from one to the next.
  double* moved = nullptr;
  // Nonzero only while a derivative-free search runs. BFGS handles constraints in its own step, so
  // there FindObjective takes the point as it is.
  std::int32_t checkConstraints = 0;
};

// The body, then the expression; NA when it gives no number.
double RunBody(FindEvaluation& e) {
  const TempLevelScope level;
  // Running the body moves both the pointer and the statement position, so both are put back on
  // the normal path and on the error path alike. Without that the caller would go on from inside
  // the body.
  const std::int32_t statement = e.unit->statementPosition;
  e.unit->pointer = e.bodyStart;
  try {
    ExecuteCompiledCode(1);
  } catch (...) {
    e.unit->pointer = e.resume;
    e.unit->statementPosition = statement;
    throw;
  }
  e.unit->pointer = e.resume;
  e.unit->statementPosition = statement;
  int type = 0;
  // The expression is evaluated after the body, so it sees what the body has just set. An integer
  // result is widened to a real; a result of another type counts as NA.
  EvaluateExpression(type, ExpressionBlock{e.expression});
  const ValueCell& c = EvaluationResult();
  if (type == typeid_::kReal) return c.value.real;
  if (type == typeid_::kInteger) return c.value.integer;
  return NAValue;
}

// The one function every method here minimises. A maximum is sought as the minimum of -v and a
// root as the minimum of |v|: a value of 5 comes back as -5 under MAX, and -3 as 3 under ROOT. NA
// marks a point that cannot be used.
double FindObjective(const double* x, void* user) {
  FindEvaluation& e = *static_cast<FindEvaluation*>(user);
  // A derivative-free search sees the function at the nearest point that
  // meets the constraints.
  std::vector<double> met;
  // The move is made on a copy, because x belongs to the caller. The search therefore still holds
  // its unmoved point, which is why ExecuteFIND moves the final x itself afterwards.
  if (e.checkConstraints) {
    met.assign(x, x + e.bound->binding.nParams);
    if (!MoveOntoConstraints(&e.bound->binding, met.data())) return NAValue;
    x = met.data();
  }
  // The checks and the body read the parameters through the set, so the trial values must be in
  // place before either runs.
  ScatterParameters(e.bound->set, e.bound->targets, x);
  const std::int32_t entry = Evaluator().entry;
  // A refused trial returns before the body, so the statements have no effect at that point.
  if (!AcceptsTrial(entry, e.onlyIf, nullptr, e.reject)) return NAValue;
  const double v = RunBody(e);
  // Only an infinity in the direction sought gets the special value: +inf under MAX, -inf under
  // MIN. The opposite infinity passes through and ends as +inf, the worst value for a minimiser.
  if (e.direction != kFindRoot && std::isinf(v) && (v > 0) == (e.direction == kFindMaximum))
    return kBeyondEveryBound;
  // NA leaves before the sign change or the absolute value, so the marker reaches the engine
  // unaltered.
  if (IsNA(v)) return NAValue;
  if (e.direction == kFindMaximum) return -v;
  return e.direction == kFindRoot ? std::fabs(v) : v;
}

// Central differences with the engine's steps, once the end of the search
// has sent it on with them.
void CentralFindDerivatives(FindEvaluation& e) {
  OptimizerState* s = e.state;
  const std::int32_t n = s->nParams;
  // The steps are set once at x, before the loop, and can differ between parameters.
  SetDerivativeSteps(s, s->x, 0);
  for (std::int32_t i = 0; i < n; ++i) {
    const double h = s->steps[i];
    std::copy(s->x, s->x + n, e.moved);
    e.moved[i] = s->x[i] + h;
    const double up = FindObjective(e.moved, &e);
    e.moved[i] = s->x[i] - h;
    const double down = FindObjective(e.moved, &e);
    // With h = 0.1, up = 4.1 and down = 3.9 the slope is 0.2 / 0.2 = 1. If either side is NA the
    // component is 0; there is no fall back to a one-sided difference.
    s->gradient[i] = IsNA(up) || IsNA(down) ? 0.0 : (up - down) / (2.0 * h);
  }
  // The last evaluation left the parameters at a displaced point, so x is written back before
  // anyone reads them.
  ScatterParameters(e.bound->set, e.bound->targets, s->x);
}

// Forward differences with the absolute step 1e-6; in iteration 1 the
// inverse Hessian is HES or a diagonal from second differences.
void FindDerivatives(FindEvaluation& e, std::int32_t iteration) {
  OptimizerState* s = e.state;
  // Once central differences are on, the iteration number is ignored and the inverse Hessian stays
  // as it is.
  if (s->centralDifferences) {
    CentralFindDerivatives(e);
    return;
  }
  const std::int32_t n = s->nParams;
  const std::ptrdiff_t packed = PackedSize(n);
  const bool diagonal = iteration == 1 && !e.hessian;
  // The inverse Hessian is a packed triangle. The loop below writes only its diagonal, so without
  // HES the other elements have to be cleared here.
  if (iteration == 1) {
    if (e.hessian) std::copy(e.hessian, e.hessian + packed, s->invHessian);
    else std::fill(s->invHessian, s->invHessian + packed, 0.0);
  }
  const double f0 = FindObjective(s->x, &e);
  for (std::int32_t i = 0; i < n; ++i) {
    std::copy(s->x, s->x + n, e.moved);
    e.moved[i] = s->x[i] + kStep;
    const double f1 = FindObjective(e.moved, &e);
    double& hii = s->invHessian[PackedRow(i) + i];
    // If f0 is NA the whole gradient becomes 0, if only f1 is NA just this component does. Either
    // way the diagonal element is still set in iteration 1, so no old value stays there.
    if (IsNA(f1) || IsNA(f0)) {
      s->gradient[i] = 0.0;
      if (diagonal) hii = 0.0;
      continue;
    }
    // For example f0 = 2 and f1 = 2.000003 give 0.000003 * 1000000 = 3.
    s->gradient[i] = (f1 - f0) * kInverseStep;
    if (!diagonal) continue;
    e.moved[i] = s->x[i] - kStep;
    const double f2 = FindObjective(e.moved, &e);
    const double c = f1 - 2.0 * f0 + f2;
    // c is about the second derivative times the squared step, so the quotient is its inverse. For
    // 2x² at x = 0, f1 and f2 are 2e-12, c is 4e-12 and the element 0.25. The absolute value keeps
    // the diagonal from going negative, and a c of 0 gives 0 instead of a division by zero.
    hii = IsNA(c) || c == 0.0 ? 0.0 : 1e-12 / std::fabs(c);
  }
  ScatterParameters(e.bound->set, e.bound->targets, s->x);
}

// The engine's gradient callback. Passing iteration 2 makes FindDerivatives leave the inverse
// Hessian alone, whatever iteration the engine is in.
void FindGradient(OptimizerState* s, void* user) {
  auto* e = static_cast<FindEvaluation*>(user);
  e->state = s;
  FindDerivatives(*e, 2);
}

// Writes x into the parameters and reads it back, so x agrees with what the set really holds. x
// can change here, which is why RunBfgs copies it to xNew only afterwards.
void Rebind(FindEvaluation& e) {
  ScatterParameters(e.bound->set, e.bound->targets, e.state->x);
  GatherParameters(e.bound->targets, e.state->x);
}

// Each iteration takes derivatives at x, updates the inverse Hessian with the change since the
// saved xPrev and gradientPrev, saves the new pair, then steps. Saving before the update would
// make that change zero.
void RunBfgs(FindEvaluation& e) {
  OptimizerState* s = e.state;
  const std::int32_t n = s->nParams;
  const bool constrained = s->method == kMethodBFGSInequalities;
  ParmsetBinding& b = e.bound->binding;
  if (e.estimate.Bound()) e.estimate.At(Evaluator().entry);
  double f = FindObjective(s->x, &e);
  for (std::int32_t k = 1; k <= s->iterations; ++k) {
    std::copy(s->x, s->x + n, s->x0);
    // ESTIMATE may alter what the function depends on, so f is computed again after it. Otherwise
    // the step would compare new trial values with one from the old state. Iteration 1 is covered
    // by the call before the loop.
    if (k >= 2 && e.estimate.Bound()) {
      e.estimate.At(Evaluator().entry);
      f = FindObjective(s->x, &e);
    }
    FindDerivatives(e, k);
    GatherParameters(e.bound->targets, s->x);
    // Iteration 1 has no earlier gradient to compare with; its inverse Hessian was just set by
    // FindDerivatives.
    if (k >= 2) {
      if (constrained) UpdateConstrainedBFGS(s, &b);
      else UpdateBFGS(s);
    }
    const double oldF = f;
    std::copy(s->x, s->x + n, s->xPrev);
    std::copy(s->gradient, s->gradient + n, s->gradientPrev);
    if (constrained) ConstrainedStep(&f, FindObjective, s, &b, &e);
    else GradientIteration(&f, FindObjective, s, &e);
    Rebind(e);
    std::copy(s->x, s->x + n, s->xNew);
    s->iterationsDone = k;
    if (s->trace) {
      if (constrained) PrintConstrainedIteration(&b, s);
      else PrintIterationTrace(s, oldF, f);
    }
    // Status 0 means the step asks for another iteration. For any other status SearchGoesOn
    // decides whether the search stops or continues, and x is bound again since the check can
    // evaluate at other points.
    if (s->status == 0) continue;
    const bool goesOn = SearchGoesOn(s, FindObjective, &e, &b);
    Rebind(e);
    if (!goesOn) break;
  }
}

// Every combination of the grid values, the last parameter's advancing
// fastest; the smallest value wins (the first point on ties).
void RunGrid(FindEvaluation& e, const std::vector<MATRIX*>& grid) {
  // With the values {1, 2} and {10, 20, 30} the order is (1,10), (1,20), (1,30), (2,10), (2,20),
  // (2,30).
  OptimizerState* s = e.state;
  const std::int32_t n = s->nParams;
  std::vector<std::int32_t> index(static_cast<std::size_t>(n), 0);
  std::vector<double> point(static_cast<std::size_t>(n)), best(s->x, s->x + n);
  double bestValue = NAValue;
  bool first = true;
  auto value = [&](std::int32_t i) {
    const MATRIX* v = grid[static_cast<std::size_t>(i)];
    return static_cast<const double*>(const_cast<MATRIX*>(v)->Data())[index[static_cast<std::size_t>(i)]];
  };
  for (;;) {
    for (std::int32_t i = 0; i < n; ++i) point[static_cast<std::size_t>(i)] = value(i);
    const double f = FindObjective(point.data(), &e);
    ++s->functionCalls;
    // The first point is taken even when its value is NA, so the result is a grid point in every
    // case. A later number replaces an NA, and the strict comparison keeps the earlier of two
    // equal points.
    if (first || (!IsNA(f) && (IsNA(bestValue) || f < bestValue))) {
      best = point;
      bestValue = f;
      first = false;
    }
    // Counts like an odometer: an index that reaches the end of its vector returns to 0 and
    // carries to the parameter on its left. A carry out of the first parameter leaves i at -1,
    // which ends the search.
    std::int32_t i = n - 1;
    for (; i >= 0; --i) {
      auto& k = index[static_cast<std::size_t>(i)];
      if (++k < grid[static_cast<std::size_t>(i)]->ElementCount()) break;
      k = 0;
    }
    if (i < 0) break;
  }
  // Only x receives the winner; the parameters still hold the last point tried until the next
  // scatter.
  std::copy(best.begin(), best.end(), s->x);
}

// Expects one vector per free parameter, in an n by 1 array. An empty vector is refused because
// RunGrid reads the first value of each before it looks at any count.
std::vector<MATRIX*> GridVectors(std::int32_t n) {
  auto* grid = static_cast<MATRIX*>(OptionField(kOptGrid));
  if (!grid) RaiseMissingObject();
  if (!grid->Data()) RaiseError(601, grid->Name());
  if (grid->Rows() != n || grid->Cols() != 1) RaiseError(605, n, 1, grid->Rows(), grid->Cols());
  std::vector<MATRIX*> vectors(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    auto* v = static_cast<MATRIX*>(grid->VectorElement(i + 1));
    if (!v) RaiseMissingObject();
    if (!v->Data() || v->ElementCount() == 0) RaiseError(601, v->Name());
    vectors[static_cast<std::size_t>(i)] = v;
  }
  return vectors;
}

// Puts the unit's place back however FIND ends.
class ResumeGuard {
 public:
  ResumeGuard(ECompiledSource* unit, std::int32_t resume)
      : unit_(unit), resume_(resume), statement_(unit->statementPosition) {}
  ~ResumeGuard() {
    unit_->pointer = resume_;
    unit_->statementPosition = statement_;
  }
  ResumeGuard(const ResumeGuard&) = delete;
  ResumeGuard& operator=(const ResumeGuard&) = delete;

 private:
  ECompiledSource* unit_;
  std::int32_t resume_;
  std::int32_t statement_;
};

}  // namespace

constexpr InstructionDeclaration kFindDeclaration{
    kCodeFind, "FIND", {typeid_::kRestOfStatement}, ZOLT_OPTION_ROWS(FIND_OPTIONS), {}, {}, {"SUB"}};

// Reads the options, binds a private copy of the parameter set, then runs an optional preliminary
// pass and the main pass on one optimizer state. x carries the result of one pass into the next.
// The final x is evaluated once more before the report and the published results.
void ExecuteFIND() {
  const std::int32_t* rest = CompiledRestWords();
  ECompiledSource* unit = CurrentCompiledSource();
  // FIND always runs from a compiled block (its statement opens one).
  if (!rest || !unit) ProgramBug("i_find", 1);

  // Everything is read before the body first runs: its statements reuse
  // the option arrays.
  FindEvaluation e;
  e.unit = unit;
  // The pointer on entry is also the place to return to. With a pointer of 200 the body starts at
  // 203, and each run ends with the pointer back at 200.
  e.resume = unit->pointer;
  e.bodyStart = unit->pointer + kBodyOffset;
  e.direction = rest[0];
  e.expression = rest + 1;
  e.onlyIf.BindBlock(CompileOption(kOptOnlyIf));
  e.reject.BindBlock(CompileOption(kOptReject));
  e.estimate.BindBlock(CompileOption(kOptEstimate));
  const bool print = OptionSwitch(kOptPrint);
  const int showCovariance = OptionSwitch(kOptVcv) ? 1 : 0;
  const int trace = OptionSwitch(kOptTrace) ? 1 : 0;
  const std::int32_t iterations = OptionInteger(kOptIters);
  const int mainMethod = OptionChoice(kOptMethod);
  int preliminaryMethod = OptionChoice(kOptPmethod);
  // Without this, PME=GRI would be read as EVA and the preliminary pass skipped.
  if (preliminaryMethod == kPreliminaryGrid) preliminaryMethod = kGrid;
  const std::int32_t preliminaryIterations = OptionWritten(kOptPiters) ? OptionInteger(kOptPiters) : 0;
  const double cvCrit = OptionRealValue(kOptCvcrit, NAValue);
  const bool cvGiven = OptionWritten(kOptCvcrit) && !IsNA(cvCrit);
  const bool standardErrors = OptionSwitch(kOptStd);
  const std::string title = OptionWritten(kOptTitle) ? OptionText(kOptTitle) : "FIND Optimization";
  const double t0 = OptionRealValue(kOptT0, 0.0);
  // A PARMSET field that holds no set is treated like an option not written: the default set is
  // used.
  PARMSET* source = OptionWritten(kOptParmset) ? static_cast<PARMSET*>(OptionField(kOptParmset)) : nullptr;
  if (!source) source = DefaultParmset();
  if (!source || !source->HasLists()) RaiseError(902);

  // Declared before bound, so it is destroyed after it: the binding refers to this copy.
  const PrivateSet privateSet(source);
  BoundParmset bound;
  std::vector<double> initial;
  const std::int32_t n = BindParmset(privateSet.get(), &bound, &initial);
  const std::int32_t constraints = bound.binding.nConstraints;
  e.bound = &bound;
  // The size check needs n, which is known only after the binding.
  if (OptionWritten(kOptHessian)) {
    auto* hes = static_cast<MATRIX*>(OptionField(kOptHessian));
    if (!hes) RaiseMissingObject();
    e.hessian = static_cast<const double*>(hes->GetDataChecked(n, n));
  }
  std::vector<MATRIX*> grid;
  // GRID is demanded only when a pass will really use it, so a leftover PME=GRI with no PITERS
  // raises nothing.
  if (mainMethod == kGrid || (preliminaryIterations > 0 && preliminaryMethod == kGrid)) grid = GridVectors(n);
  e.moved = static_cast<double*>(MemAllocTemp(n > 0 ? n : 1, sizeof(double)));

  const EvaluatorStateScope evaluatorScope;
  // Set up before the body first runs, so an error in any evaluation still restores the unit's
  // place.
  const ResumeGuard resume(unit, e.resume);
  OptimizerState state;
  e.state = &state;
  InitOptimizerState(&state, n);
  state.maximizing = e.direction == kFindMaximum ? 1 : 0;
  state.trace = trace;
  if (cvGiven) state.cvCrit = cvCrit;
  state.objective = FindObjective;
  state.gradientFn = FindGradient;
  std::copy(initial.begin(), initial.end(), state.x);
  AllocOptimizerState(&state, n, 1);
  const OptimizerBlockGuard stateGuard(&state);

  struct Pass {
    int method;
    std::int32_t iterations;
  };
  std::vector<Pass> passes;
  // PME=GA with PITERS=50 before MET=BFGS with ITERS=100 gives the passes {5, 50} and {3, 100}.
  if (preliminaryIterations > 0) passes.push_back({preliminaryMethod, preliminaryIterations});
  passes.push_back({mainMethod, iterations});
  // Checked for both passes before either runs, so a long preliminary search is not spent before
  // the error appears.
  for (const Pass& pass : passes)
    if (constraints > 0 && pass.method == kConjugate) RaiseError(1608, "CG");
  for (std::size_t p = 0; p < passes.size(); ++p) {
    const Pass& pass = passes[p];
    state.method = EngineMethod(pass.method, constraints > 0);
    state.iterations = pass.iterations;
    ResetOptimizerState(&state);
    // EVA leaves x at the starting values or at the preliminary result; its one evaluation is the
    // one after the loop.
    if (pass.method == kEvaluate) continue;
    if (pass.method == kGrid) {
      RunGrid(e, grid);
      continue;
    }
    if (IsDerivativeFreeMethod(state.method)) {
      // Read back from the parameters, as the formulas of the set may
      // have moved them.
      Rebind(e);
      e.checkConstraints = constraints > 0 ? 1 : 0;
      if (constraints > 0) state.memberRepair = RepairOntoConstraints, state.memberRepairUser = &bound.binding;
      RunOtherMethod(state.method, &state, NonlinearSearchOptions(t0, 1), &e);
      // Both settings belong to this search alone. Left on, they would also act on the evaluations
      // that follow and on a later pass.
      e.checkConstraints = 0;
      state.memberRepair = nullptr;
      if (constraints > 0 && !MoveOntoConstraints(&bound.binding, state.x)) RaiseConstraintsUnmet(&bound, state.x);
      // A root's |v| has a kink there, where gradients say nothing.
      if (constraints > 0 || (p + 1 == passes.size() && e.direction != kFindRoot))
        EndDerivativeFreeSearch(&state, &e, &bound.binding);
    } else if (state.method == kMethodConjugateGradient) {
      RunConjugateGradient(&state, &e);
    } else {
      RunBfgs(e);
      RaiseIfConstraintsUnmet(&bound, state);
    }
  }
  // The block has run for the last time: what follows warns of FIND's
  // results, not of a statement.
  const WarningsWithoutLocation resultsOnly;
  if (standardErrors)
    SettleVariableMetricCovariance(&state, FindObjective, &e, CovarianceAdvice::kCheckOptimum, &bound.binding);

  // This evaluation leaves whatever the body sets as it is at the final x; the covariance work
  // above may have left it elsewhere. The next line undoes the sign of MAX, while for ROOT the
  // value reported is |v|.
  const double objective = FindObjective(state.x, &e);
  const double value = e.direction == kFindMaximum ? -objective : objective;
  ScatterParameters(bound.set, bound.targets, state.x);

  RegWork w;
  InitRegWork(w);
  w.regressorCount = n;
  AllocRegWork(w, 0);
  // Asks about the main method only: a BFGS used as the preliminary pass yields no standard
  // errors.
  const bool covariance = mainMethod == kBfgs && standardErrors;
  FillParameterEstimates(w, bound, state, covariance);
  w.hasCovariance = covariance ? 1 : 0;
  w.testDistribution = 2;
  w.varianceKind = 2;
  w.freeParameters = n;
  w.rank = n;
  w.functionValue = value;
  w.range.first = w.range.last = kEmptyRangeMarker;

  // Warning 3321 says which reason applies to each standard error of 0.
  const std::string zeroReason =
      covariance ? ZeroErrorReasons(&bound, state.x, w.covariance, [&state](std::int32_t i) {
    return std::find(state.flatParameters.begin(), state.flatParameters.end(), i) != state.flatParameters.end();
  }, "function") : std::string();
  // The work area keeps a pointer into zeroReason, so the string has to live until the report is
  // finished.
  if (!zeroReason.empty()) w.zeroRowReason = zeroReason.c_str();
  auto* report = new REGOUT(print ? 1 : 0);
  report->WriteHeader(w, print ? 1 : 0, title.c_str(), OptimizerMethodName(state.method - 1));
  // Written as a negated comparison so that a NaN also counts as no root. A value of 0.0005
  // passes, 0.002 does not.
  if (e.direction == kFindRoot && !(std::fabs(value) <= kRootTolerance)) {
    report->AddTitleRow("****Root Not Found****");
  } else {
    char convergence[1024];
    if (FormatConvergenceReport(&state, convergence, sizeof convergence) > 0) report->AddTextLines(convergence);
  }
  AddFunctionValueRow(report, value);
  FinishCoefficientReport(report, w, print);
  if (print) WarnBindingConstraints(&bound, state.x);
  PublishRegressionResults(w, showCovariance, kFindPublish);
  PublishOptimizerResults(&state, &bound.binding);
  // Published with the sign the user wrote, not the negated one the engine worked with.
  SetReservedScalar("%FUNCVAL", &value);
  // No likelihood: an earlier model's must not stand beside this estimate.
  PublishReservedReal("%LOGL", NAValue);
}
