#include "estimation/optimization/search_end.h"

#include <cmath>
#include <functional>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/optimization/constrained_end.h"
#include "estimation/optimization/hessian_at_estimates.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/sum_of_squares_end.h"
#include "estimation/optimization/value_rounding.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// Newton steps the end of a search takes on the Hessian at the estimates
// before it hands a point that is still short of the optimum back to the
// search.
constexpr int kMostNewtonSteps = 3;
// A Hessian taken before the estimates moved by more than this (in the
// criterion's measure) is taken again where they ended: the standard
// errors move in proportion.
constexpr double kCovarianceShift = 1e-7;
// The gain, in roundings of the function's value, below which a Newton
// step the values refuse is taken for their noise.
constexpr double kUnresolvedGain = 1000.0;

bool Usable(double v) { return !IsNA(v) && std::isfinite(v); }

std::vector<double> Zeros(std::int32_t n) { return std::vector<double>(static_cast<std::size_t>(n), 0.0); }

// The gradient by differences about x with the steps the search would take
// next: central ones, or four-point ones (`fourPoint`), with the error the
// rounding of the values may put in each element (the exact gradient
// where the objective has one); false when the function has no value at
// some point they need.
bool GradientByDifferences(OptimizerState* s, ObjectiveFn objective, void* user, bool fourPoint,
                           GradientAtEstimates& out) {
  const std::int32_t n = s->nParams;
  if (s->exactGradient) {
    // No differences where the gradient is exact.
    out.gradient = Zeros(n);
    out.uncertainty = Zeros(n);
    return Usable(s->exactGradient(s->x, out.gradient.data(), out.uncertainty.data(), user));
  }
  const std::int32_t derives = s->derives;
  if (s->derives < 2) s->derives = 2;
  SetDerivativeSteps(s, s->x, 0);
  s->derives = derives;
  out.gradient = Zeros(n);
  out.uncertainty = Zeros(n);
  std::vector<double> point(s->x, s->x + n);
  const auto at = [&](std::int32_t i, double offset) {
    point[static_cast<std::size_t>(i)] = s->x[i] + offset;
    const double v = objective(point.data(), user);
    point[static_cast<std::size_t>(i)] = s->x[i];
    return v;
  };
  for (std::int32_t i = 0; i < n; ++i) {
    const double h = s->steps[i];
    const double up = at(i, h), down = at(i, -h);
    if (!Usable(up) || !Usable(down)) return false;
    double g = (up - down) / (2.0 * h);
    double magnitude = std::fmax(std::fabs(up), std::fabs(down));
    double weight = 1.0;
    if (fourPoint) {
      const double up2 = at(i, 2.0 * h), down2 = at(i, -2.0 * h);
      if (!Usable(up2) || !Usable(down2)) return false;
      g = (8.0 * (up - down) - (up2 - down2)) / (12.0 * h);
      magnitude = std::fmax(magnitude, std::fmax(std::fabs(up2), std::fabs(down2)));
      weight = 1.5;  // (8 + 8 + 1 + 1) / 12
    }
    out.gradient[static_cast<std::size_t>(i)] = g;
    out.uncertainty[static_cast<std::size_t>(i)] = weight * ValueRounding(magnitude) / h;
  }
  return true;
}

// The Newton step d = H g of a gradient through the state's inverse
// Hessian, and the criterion on the part of each element of d beyond what
// the gradient's errors could account for.
struct NewtonStep {
  std::vector<double> d;
  double criterion = 0.0;
};

NewtonStep StepOf(const OptimizerState* s, const GradientAtEstimates& g) {
  const std::int32_t n = s->nParams;
  NewtonStep step{Zeros(n), 0.0};
  for (std::int32_t i = 0; i < n; ++i) {
    double di = 0.0, ui = 0.0;
    for (std::int32_t j = 0; j < n; ++j) {
      const double hij = s->invHessian[PackedIndex(i, j)];
      di += hij * g.gradient[static_cast<std::size_t>(j)];
      ui += std::fabs(hij) * g.uncertainty[static_cast<std::size_t>(j)];
    }
    step.d[static_cast<std::size_t>(i)] = di;
    const double excess = std::fmax(std::fabs(di) - ui, 0.0);
    const double xi = std::fabs(s->x[i]);
    const double c = xi >= 1.0 ? excess / xi : excess;
    if (c > step.criterion || std::isnan(c)) step.criterion = c;
  }
  return step;
}

// x - d when the function is no worse there (beyond its rounding).
bool TakeStep(OptimizerState* s, ObjectiveFn objective, void* user, const std::vector<double>& d) {
  const std::int32_t n = s->nParams;
  std::vector<double> moved(s->x, s->x + n);
  for (std::int32_t i = 0; i < n; ++i) moved[static_cast<std::size_t>(i)] -= d[static_cast<std::size_t>(i)];
  const double before = objective(s->x, user);
  const double after = objective(moved.data(), user);
  if (!Usable(before) || !Usable(after) || after > before + ValueRounding(before)) return false;
  for (std::int32_t i = 0; i < n; ++i) s->x[i] = moved[static_cast<std::size_t>(i)];
  return true;
}

// Whether the decrease a Newton step predicts, g'd / 2, could be lost in
// the rounding of the function's values: residuals that cancel most digits
// of their data (a close fit) round the sum of their squares hundreds of
// times more than its own terms do.
bool GainWithinRounding(const OptimizerState* s, ObjectiveFn objective, void* user, const GradientAtEstimates& g,
                        const NewtonStep& step) {
  double gain = 0.0;
  for (std::int32_t i = 0; i < s->nParams; ++i)
    gain += g.gradient[static_cast<std::size_t>(i)] * step.d[static_cast<std::size_t>(i)];
  const double value = objective(s->x, user);
  return Usable(value) && std::isfinite(gain) && 0.5 * std::fabs(gain) <= kUnresolvedGain * ValueRounding(value);
}

// The derivatives an objective offers for the Newton steps that end the
// search: the inverse Hessian at the estimates into the state (with the
// gradient on the way), and the gradient alone.
struct EndDifferences {
  std::function<HessianTrouble(GradientAtEstimates*)> hessian;
  std::function<bool(GradientAtEstimates&)> gradient;
};

// Sends the search on, on central differences.
void GoOn(OptimizerState* s) {
  s->status = 0;
  s->troubleCount = 0;
  s->hessianAtEstimates = 0;
  if (s->derives < 2) s->derives = 2, s->derivativesChanged = 1;
  s->centralDifferences = 1;
}

// The end proper: the Hessian at the estimates with the gradient its
// differences give, Newton steps on them while the step is beyond the
// criterion. True when the search is over (converged, or stalled where it
// cannot go on). `covariance`: the Hessian is wanted where the estimates
// end, for their covariance; without it, it serves the Newton steps only
// (InvertHessianForNewtonSteps).
// `differences`: where the objective offers derivatives of its own for
// the Newton steps (a sum of squares, from its residuals), else null.
bool FinishAtOptimum(OptimizerState* s, ObjectiveFn objective, void* user, int endStatus, bool covariance = true,
                     const EndDifferences* differences = nullptr) {
  const std::vector<double> start(s->x, s->x + s->nParams);
  GradientAtEstimates g;
  // Where the Hessian cannot be formed the search's own word stands, which
  // a stalled search never turns into convergence; the covariance's
  // warning says why. Where it curves down the search has stopped at a
  // saddle, short of any optimum.
  const HessianTrouble trouble = differences  ? differences->hessian(&g)
                                 : covariance ? InvertHessianAtEstimates(s, objective, user, &g)
                                              : InvertHessianForNewtonSteps(s, objective, user, &g);
  if (trouble != HessianTrouble::kNone) {
    s->status = trouble == HessianTrouble::kIndefinite ? 2 : endStatus;
    s->hessianTrouble = static_cast<std::int32_t>(trouble);
    return true;
  }
  s->hessianAtEstimates = 1;
  const auto converged = [&](double criterion) {
    s->status = 1;
    s->criterionValue = criterion;
    // From an exact gradient the Hessian costs little: it is taken again
    // after any move, so that the covariance belongs to the estimates.
    if (covariance && CriterionOfMove(s, start.data()) > (s->exactGradient ? 0.0 : kCovarianceShift)) {
      const HessianTrouble moved = InvertHessianAtEstimates(s, objective, user);
      s->hessianAtEstimates = moved == HessianTrouble::kNone ? 1 : 0;
      s->hessianTrouble = static_cast<std::int32_t>(moved);
    }
    return true;
  };
  for (int steps = 0;; ++steps) {
    const NewtonStep step = StepOf(s, g);
    if (step.criterion <= s->cvCrit) {
      TakeStep(s, objective, user, step.d);
      return converged(step.criterion);
    }
    if (steps == kMostNewtonSteps) break;
    if (!TakeStep(s, objective, user, step.d)) {
      // A step that gains less than the function's rounding cannot be
      // told from its noise (under a criterion tighter than the values
      // resolve): the estimates are the optimum as far as the function
      // can say, and no part of the step is confirmed by it.
      if (!GainWithinRounding(s, objective, user, g, step)) break;
      return converged(std::fmin(step.criterion, s->cvCrit));
    }
    if (!(differences ? differences->gradient(g) : GradientByDifferences(s, objective, user, true, g))) break;
  }
  if (endStatus == 2 && s->centralDifferences) {
    s->status = 2;
    return true;
  }
  GoOn(s);
  return false;
}

}  // namespace

namespace {

// The end of an unconstrained BFGS search; `covariance` as FinishAtOptimum.
bool BfgsSearchGoesOn(OptimizerState* s, ObjectiveFn objective, void* user, bool covariance) {
  if (s->status == 0 || s->method != kMethodBFGS) return false;
  const int endStatus = s->status;
  if (!s->centralDifferences) {
    // First the search's own step on central differences: beyond the
    // criterion the search goes on with them; within it, the step is
    // taken, so that the Hessian is formed as near the optimum as the
    // search can bring it.
    GradientAtEstimates g;
    if (!GradientByDifferences(s, objective, user, false, g)) return false;
    const NewtonStep step = StepOf(s, g);
    if (step.criterion > s->cvCrit) {
      GoOn(s);
      return true;
    }
    TakeStep(s, objective, user, step.d);
  }
  return !FinishAtOptimum(s, objective, user, endStatus, covariance);
}

}  // namespace

bool SearchGoesOn(OptimizerState* s, ObjectiveFn objective, void* user, ParmsetBinding* binding) {
  if (s->method == kMethodBFGSInequalities) return ConstrainedSearchGoesOn(s, objective, user, binding);
  return BfgsSearchGoesOn(s, objective, user, true);
}

bool GaussNewtonGoesOn(OptimizerState* s, SumOfSquaresObjective& squares) {
  if (s->status == 0) return false;
  if (!PlainSumOfSquares(s)) return !FinishAtOptimum(s, SumOfSquaresObjectiveAt, &squares, s->status, false);
  s->flatParameters.clear();
  const EndDifferences residual{[&](GradientAtEstimates* g) { return ResidualHessian(squares, g); },
                                [&](GradientAtEstimates& g) { return ResidualGradient(squares, g); }};
  return !FinishAtOptimum(s, SumOfSquaresObjectiveAt, &squares, s->status, false, &residual);
}

bool OuterProductSearchGoesOn(OptimizerState* s, ObjectiveFn objective, void* user) {
  if (s->method != kMethodBHHH) return false;
  s->method = kMethodBFGS;
  // The covariance is the outer product's: the Hessian serves the Newton
  // steps only, and is not taken again where they end.
  const bool goesOn = BfgsSearchGoesOn(s, objective, user, false);
  s->method = kMethodBHHH;
  return goesOn;
}
