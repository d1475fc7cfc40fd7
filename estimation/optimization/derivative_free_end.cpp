#include "estimation/optimization/derivative_free_end.h"

#include <cmath>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/optimization/constrained_end.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/other_methods.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// BFGS runs the finish makes at most.
constexpr int kMostRounds = 3;

bool PolishValueUsable(double v) { return !IsNA(v) && std::isfinite(v); }

// The objective at x moved by -h and +h along parameter i, counted.
struct AlongAxis {
  double down, up;
};
AlongAxis ValuesAlong(OptimizerState* s, void* user, std::int32_t i, double h) {
  std::vector<double> point(s->x, s->x + s->nParams);
  point[static_cast<std::size_t>(i)] = s->x[i] + h;
  const double up = s->objective(point.data(), user);
  point[static_cast<std::size_t>(i)] = s->x[i] - h;
  const double down = s->objective(point.data(), user);
  s->functionCalls += 2;
  return {down, up};
}

// Central differences of the objective with the engine's steps; an
// element whose differences have no value is 0.
void PolishGradient(OptimizerState* s, void* user) {
  SetDerivativeSteps(s, s->x, s->iteration <= 1 ? 1 : 0);
  for (std::int32_t i = 0; i < s->nParams; ++i) {
    const double h = s->steps[i];
    const AlongAxis v = ValuesAlong(s, user, i, h);
    s->gradient[i] = PolishValueUsable(v.up) && PolishValueUsable(v.down) ? (v.up - v.down) / (2.0 * h) : 0.0;
  }
}

// The first inverse Hessian: diagonal, from second differences at steps
// of a thousandth of each parameter's size, so that the first line
// search steps in the parameters' own units.
void PolishStartingHessian(OptimizerState* s, void* user) {
  const std::int32_t n = s->nParams;
  for (std::ptrdiff_t k = 0; k < PackedSize(n); ++k) s->invHessian[k] = 0.0;
  const double f0 = s->objective(s->x, user);
  for (std::int32_t i = 0; i < n; ++i) {
    const double h = 1e-3 * std::fmax(std::fabs(s->x[i]), 1e-2);
    const AlongAxis v = ValuesAlong(s, user, i, h);
    const double c = v.up - 2.0 * f0 + v.down;
    s->invHessian[PackedRow(i) + i] = PolishValueUsable(c) && c > 0.0 ? h * h / c : h * h;
  }
}

// The objective as the finish sees it: the caller's, with a note of any
// point where the function was beyond every bound, near which nothing
// counts as an optimum (as the simplex itself rules).
struct WatchedObjective {
  ObjectiveFn objective;
  void* user;
  bool beyond = false;
};

double WatchedValue(const double* x, void* watched) {
  auto* w = static_cast<WatchedObjective*>(watched);
  const double value = w->objective(x, w->user);
  w->beyond = w->beyond || IsBeyondEveryBound(value);
  return value;
}

}  // namespace

void EndDerivativeFreeSearch(OptimizerState* s, void* user, ParmsetBinding* binding) {
  if (!IsDerivativeFreeMethod(s->method) || s->nParams == 0 || !s->invHessian || !s->objective) return;
  if (binding && binding->nConstraints > 0) {
    PolishOnConstraints(s, user, binding);
    return;
  }
  const std::int32_t method = s->method, iterationsDone = s->iterationsDone, derives = s->derives;
  const std::int32_t calls = s->functionCalls;
  const StateFn gradientFn = s->gradientFn, initFn = s->hessianInitFn, updateFn = s->hessianUpdateFn;
  // The caller's exact gradient takes its own user, not the watch's.
  const ExactGradientFn exactGradient = s->exactGradient;
  WatchedObjective watched{s->objective, user};
  ResetOptimizerState(s);
  s->functionCalls = 0;
  s->objective = WatchedValue;
  s->exactGradient = nullptr;
  s->method = kMethodBFGS;
  s->gradientFn = PolishGradient;
  s->hessianInitFn = PolishStartingHessian;
  s->hessianUpdateFn = UpdateBFGSMember;
  if (s->derives < 2) s->derives = 2;
  // The Newton step that ends a BFGS run is taken on a Hessian of
  // differences, which along a valley of correlated parameters errs in
  // proportion to the distance left: a run that still moved the
  // estimates by more than a hundredth of the criterion is run again from
  // where it ended.
  std::int32_t iterations = 0;
  for (int round = 0; round < kMostRounds; ++round) {
    const std::vector<double> from(s->x, s->x + s->nParams);
    const std::int32_t callsSoFar = s->functionCalls;
    ResetOptimizerState(s);
    s->functionCalls = callsSoFar;
    RunVariableMetric(s, &watched);
    iterations += s->iterationsDone;
    if (s->status != 1 || watched.beyond || CriterionOfMove(s, from.data()) <= 0.01 * s->cvCrit) break;
  }
  s->iterationsDone = iterations;
  if (watched.beyond) s->status = 0;
  s->objective = watched.objective;
  s->exactGradient = exactGradient;
  s->iterationsDone += iterationsDone;
  s->functionCalls += calls;
  s->method = method;
  s->derives = derives;
  s->gradientFn = gradientFn;
  s->hessianInitFn = initFn;
  s->hessianUpdateFn = updateFn;
  s->hessianAtEstimates = 0;
  s->centralDifferences = 0;
  // Leave the objective evaluated at the estimates, as the callers read it.
  s->objective(s->x, user);
}
