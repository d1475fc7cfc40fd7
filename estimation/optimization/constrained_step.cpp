/*
 * Minimises a function under equality and inequality constraints, one quasi-Newton iteration at a
 * time, with a penalty on the active constraints added to the function in the line search.
 * BindConstraints must come first, since the other routines share the binding's vectors.
 * ConstrainedStep then picks the active constraints, differentiates them, solves for multipliers
 * and searches along the resulting direction. UpdateConstrainedBFGS reuses that step's active
 * list, multipliers and correction to revise the inverse Hessian in place. The covariance
 * projection and the published multipliers are read from what the last step left in the binding.
 * Each call of the constraint callback through b->work overwrites that scratch vector, so nothing
 * kept there outlives the next evaluation.
 */
#include "estimation/optimization/constrained_step.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/memory/ememory.h"
#include "core/precision/relative_precision.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/optimization/diagnostic_trace.h"
#include "estimation/optimization/optimizer.h"
#include "language/values/matrix_value.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// Zero-filled temporary storage. A count of 0 still gets one element, so a binding without
// constraints has real pointers in every vector.
template <class T>
T* Temp(std::int64_t count) {
  T* p = static_cast<T*>(MemAllocTemp(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(T)));
  std::fill(p, p + (count > 0 ? count : 1), T{});
  return p;
}

// Multiplying by this sign makes an inequality's value positive when it is violated, whichever way
// it points: a >= b with a - b = -0.2 becomes 0.2, just as a <= b with a - b = 0.2 stays 0.2.
double ActiveSign(const ParmsetBinding* b, std::int32_t constraint) {
  return b->kinds[constraint] == kConstraintAtLeast ? -1.0 : 1.0;
}

// J H J' (packed, k x k) of the active rows, plus `ridge` on the diagonal,
// inverted in place; A = J H (k x n, by rows) into `jh`.
void ActiveCrossInverse(const ParmsetBinding* b, const double* H, std::int32_t n, double ridge, double* jh,
                        double* cross) {
  const std::int32_t k = b->nActive;
  for (std::int32_t r = 0; r < k; ++r) {
    const double* Jr = b->jacobian + static_cast<std::ptrdiff_t>(r) * n;
    for (std::int32_t j = 0; j < n; ++j) {
      double sum = 0.0;
      // H is stored as one packed triangle, so the element is fetched through PackedIndex, which
      // serves i and j in either order.
      for (std::int32_t i = 0; i < n; ++i) sum += Jr[i] * H[PackedIndex(i, j)];
      jh[static_cast<std::ptrdiff_t>(r) * n + j] = sum;
    }
  }
  // The product is symmetric, so only the lower triangle is formed, in the packed layout that the
  // factor routine inverts.
  for (std::int32_t r = 0; r < k; ++r)
    for (std::int32_t c = 0; c <= r; ++c) {
      double sum = 0.0;
      const double* A = jh + static_cast<std::ptrdiff_t>(r) * n;
      const double* Jc = b->jacobian + static_cast<std::ptrdiff_t>(c) * n;
      for (std::int32_t i = 0; i < n; ++i) sum += A[i] * Jc[i];
      // With a positive semidefinite H, a positive ridge keeps the matrix invertible even when two
      // active rows are linearly dependent; a ridge of 0 leaves no such margin.
      cross[PackedRow(r) + c] = sum + (r == c ? ridge : 0.0);
    }
  SymPackedFactor(cross, k, kPackedInverse, nullptr, nullptr);
}

double ActiveSquares(const ParmsetBinding* b) {
  double p = 0.0;
  for (std::int32_t k = 0; k < b->nActive; ++k) p += b->activeValues[k] * b->activeValues[k];
  return p;
}

// Whether inequality i is passed at its value v (equalities are the
// penalty's to meet).
bool Passed(const ParmsetBinding* b, std::int32_t i, double v) {
  return (b->kinds[i] == kConstraintAtLeast && v < 0.0) || (b->kinds[i] == kConstraintAtMost && v > 0.0);
}

// The one parameter constraint i moves with around x, or -1 (none, or
// several). values: room for every constraint's value.
std::int32_t SoleParameter(ParmsetBinding* b, std::int32_t i, std::vector<double>& x, std::vector<double>& values) {
  // Moves one parameter at a time and looks for a change in constraint i. The caller's x comes
  // back as it was, but values is left holding the constraints at a moved point.
  b->constraintValues(x.data(), values.data(), b->constraintUser);
  const double base = values[static_cast<std::size_t>(i)];
  std::int32_t sole = -1;
  for (std::int32_t j = 0; j < b->nParams; ++j) {
    const double xj = x[static_cast<std::size_t>(j)];
    // The move is relative for large parameters and absolute for small ones: 0.5 becomes 0.5001,
    // and 200 becomes 200.02.
    x[static_cast<std::size_t>(j)] = xj + 0.0001 * std::max(1.0, std::fabs(xj));
    b->constraintValues(x.data(), values.data(), b->constraintUser);
    // Restored before either exit below, so an early return of -1 cannot leave x displaced.
    x[static_cast<std::size_t>(j)] = xj;
    if (values[static_cast<std::size_t>(i)] == base) continue;
    if (sole >= 0) return -1;
    sole = j;
  }
  return sole;
}

// The penalty lets a converged search end on either side of a bound that
// binds, within its criterion: a variance bounded by 0 would be reported
// a little below it. Each bound on one parameter that x passes by no more
// than the criterion allows is met by halving the way to a point just
// inside it, ending on the bound itself where a double holds it (0, not
// -1.6e-6). The point is taken only where every inequality then holds,
// no equality holds worse, and the function has a value; *f and the
// function value follow it.
void SettleOnPassedBounds(double* f, ObjectiveFn objective, OptimizerState* s, ParmsetBinding* b, void* user) {
  const std::int32_t n = s->nParams;
  const std::int32_t m = b->nConstraints;
  std::vector<double> x(s->x, s->x + n), values(static_cast<std::size_t>(std::max(m, 1)));
  b->constraintValues(x.data(), values.data(), b->constraintUser);
  // An equality on a parameter moved must hold no worse than it did.
  const std::vector<double> before = values;
  bool moved = false;
  for (std::int32_t i = 0; i < m; ++i) {
    // Evaluated afresh for each constraint, because settling an earlier one may have moved x and
    // SoleParameter overwrites values.
    b->constraintValues(x.data(), values.data(), b->constraintUser);
    if (!Passed(b, i, values[static_cast<std::size_t>(i)])) continue;
    const std::int32_t j = SoleParameter(b, i, x, values);
    if (j < 0) continue;
    double& xj = x[static_cast<std::size_t>(j)];
    // The farthest the parameter may be moved. With a criterion of 0.00001 and a parameter no
    // larger than 1 in size, this is 0.001.
    const double reach = 100.0 * s->cvCrit * std::max(1.0, std::fabs(xj));
    // An end inside the bound within reach, found by doubling the way.
    double out = xj, in = xj;
    bool inside = false;
    // Steps run from reach/1024 up to reach, eleven lengths in all. Both directions are tried at
    // each length because the side on which the constraint holds is not known beforehand.
    for (double step = reach / 1024.0; step <= reach && !inside; step *= 2.0)
      for (const double sign : {1.0, -1.0}) {
        xj = out + sign * step;
        b->constraintValues(x.data(), values.data(), b->constraintUser);
        if (!Passed(b, i, values[static_cast<std::size_t>(i)])) {
          in = xj;
          inside = true;
          break;
        }
      }
    // xj refers into x, so the scan has moved the parameter itself; it must go back before the
    // constraint is given up.
    xj = out;
    if (!inside) continue;
    // Bisection that keeps the constraint passed at out and not passed at in. It stops when the
    // midpoint rounds to one of the ends, meaning that no double lies between them.
    for (;;) {
      const double mid = 0.5 * (out + in);
      if (mid == out || mid == in) break;
      xj = mid;
      b->constraintValues(x.data(), values.data(), b->constraintUser);
      (Passed(b, i, values[static_cast<std::size_t>(i)]) ? out : in) = mid;
    }
    // Takes the end where the constraint is not passed, never the last midpoint, which may lie on
    // the wrong side.
    xj = in;
    moved = true;
  }
  if (moved) {
    b->constraintValues(x.data(), values.data(), b->constraintUser);
    for (std::int32_t i = 0; i < m && moved; ++i) {
      const auto at = static_cast<std::size_t>(i);
      // One failure rejects all the moves together. That includes an inequality left alone above
      // because it depends on several parameters or is passed by more than the reach.
      moved = b->kinds[i] == kConstraintEqual ? std::fabs(values[at]) <= std::fabs(before[at]) : !Passed(b, i, values[at]);
    }
  }
  const double value = moved ? objective(x.data(), user) : NAValue;
  if (moved && !IsNA(value) && std::isfinite(value)) {
    ++s->functionCalls;
    std::copy(x.begin(), x.end(), s->x);
    b->functionValue = value;
    // The active flags are unchanged, so the values are gathered for the same constraints as in
    // the step, and the penalty stays comparable under the same normalizer.
    CollectActiveConstraintValues(b, s->x);
    b->penaltyValue = ActiveSquares(b) / b->normalizer;
    *f = value;
    return;
  }
  // The parameters go back to x (the callbacks store what they evaluate).
  if (moved) objective(s->x, user);
  b->constraintValues(s->x, b->work, b->constraintUser);
}

}  // namespace

// Without a kinds array the count is 0, whatever nConstraints says.
std::int32_t EqualityConstraintCount(const ParmsetBinding& b) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < b.nConstraints; ++i)
    if (b.kinds && b.kinds[i] == kConstraintEqual) ++count;
  return count;
}

// Resetting the binding also restores the normalizer to 0.1 and the multiplier norm to 0, which
// the first step relies on. The kinds array is kept by pointer, so it must outlive the binding.
// Vectors are sized for all m constraints being active at once.
void BindConstraints(ParmsetBinding* b, std::int32_t n, std::int32_t m, const std::int32_t* kinds,
                     ConstraintValuesFn values, void* user) {
  *b = ParmsetBinding{};
  b->nParams = n;
  b->nConstraints = m;
  b->kinds = kinds;
  b->constraintValues = values;
  b->constraintUser = user;
  b->activeMultipliers = Temp<double>(m);
  b->activeFlags = Temp<std::int32_t>(m);
  b->everActive = Temp<std::int32_t>(m);
  b->activeValues = Temp<double>(m);
  b->jacobian = Temp<double>(static_cast<std::int64_t>(m) * n);
  b->work = Temp<double>(std::max(m, n));
  b->trial = Temp<double>(n);
  b->activeCross = Temp<double>(PackedSize(m));
  b->activeWork = Temp<double>(static_cast<std::int64_t>(m) * n);
  b->multipliers = Temp<double>(m);
  b->correction = Temp<double>(n);
  b->activeList = Temp<std::int32_t>(m);
}

// Equalities are always active; an inequality enters when it is violated or when its last
// multiplier still holds it. The multipliers start at zero, so at the first step only violation
// brings an inequality in.
std::int32_t EvaluateConstraints(ParmsetBinding* b, const double* x) {
  b->nActive = 0;
  b->constraintValues(x, b->work, b->constraintUser);
  for (std::int32_t i = 0; i < b->nConstraints; ++i) {
    const double v = b->work[i];
    bool active = false;
    switch (b->kinds[i]) {
      case kConstraintEqual: active = true; break;
      case kConstraintAtLeast: active = v < 0.0; break;
      default: active = v > 0.0; break;
    }
    // A constraint that pushed last time keeps its place while its
    // multiplier says it is still binding. The published multipliers take
    // the sign of the maximised function, so the test is made on that sign
    // whichever way the engine runs.
    const double binding = b->maximizing ? b->multipliers[i] : -b->multipliers[i];
    // The sign choice above undoes the one made when the step stored the multiplier, so this asks
    // whether the step's own multiplier was negative. Without it, a constraint just satisfied
    // would drop out and be violated again at the next step.
    if (!active && binding > 0.0) active = true;
    b->activeFlags[i] = active ? 1 : 0;
    if (!active) continue;
    b->everActive[i] = 1;
    b->activeList[b->nActive++] = i;
  }
  if (DiagnosticTrace && b->nActive > 0) {
    PrintOutput("Active Constraints ");
    for (std::int32_t k = 0; k < b->nActive; ++k) PrintOutput("%d ", b->activeList[k]);
    PrintOutput("\n");
  }
  return b->nActive;
}

// Walks constraints in ascending order, as EvaluateConstraints does, so that entry k here belongs
// to activeList[k] and to row k of the Jacobian.
std::int32_t CollectActiveConstraintValues(ParmsetBinding* b, const double* x) {
  b->constraintValues(x, b->work, b->constraintUser);
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < b->nConstraints; ++i) {
    if (!b->everActive[i] || !b->activeFlags[i]) continue;
    b->activeValues[k++] = ActiveSign(b, i) * b->work[i];
  }
  return b->nConstraints;
}

// Needs the active list from EvaluateConstraints, since its rows follow that list. Rows carry the
// same sign change as activeValues, so the two can be combined directly.
void ConstraintJacobian(ParmsetBinding* b, const double* x) {
  const std::int32_t n = b->nParams;
  const std::int32_t m = b->nActive;
  std::fill(b->jacobian, b->jacobian + static_cast<std::ptrdiff_t>(m) * n, 0.0);
  std::copy(x, x + n, b->trial);
  // The weights cancel error terms up to the fourth order. For a value equal to the parameter
  // itself the weighted sum is 8 - 2 - 2 + 8 = 12 steps, and dividing by 12 steps gives the
  // derivative 1.
  const double offsets[4] = {1.0, 2.0, -2.0, -1.0};
  const double weights[4] = {8.0, -1.0, 1.0, -8.0};
  for (std::int32_t i = 0; i < n; ++i) {
    const double xi = x[i];
    const double c = std::fabs(xi) > 1.0 ? std::fabs(xi) * 0.0001 : 0.0001;
    for (int p = 0; p < 4; ++p) {
      b->trial[i] = xi + offsets[p] * c;
      b->constraintValues(b->trial, b->work, b->constraintUser);
      for (std::int32_t k = 0; k < m; ++k) {
        const std::int32_t con = b->activeList[k];
        b->jacobian[static_cast<std::ptrdiff_t>(k) * n + i] += weights[p] * ActiveSign(b, con) * b->work[con] / (12.0 * c);
      }
    }
    b->trial[i] = xi;
  }
  // The parameters go back to x (the callback stores what it evaluates).
  b->constraintValues(x, b->work, b->constraintUser);
  if (DiagnosticTrace) {
    for (std::int32_t i = 0; i < n; ++i) {
      for (std::int32_t k = 0; k < m; ++k) PrintOutput("%lf  ", b->jacobian[static_cast<std::ptrdiff_t>(k) * n + i]);
      PrintOutput("\n");
    }
  }
}

// The order matters: the active set is chosen from the previous step's multipliers, then values
// and Jacobian are taken for that set, and only then are the multipliers replaced.
void ConstrainedStep(double* f, ObjectiveFn objective, OptimizerState* s, ParmsetBinding* b, void* user) {
  const std::int32_t n = s->nParams;
  const double* H = s->invHessian;
  const double* g = s->gradient;
  // A decaying score: each iteration keeps 0.6 of the old one and adds at most 1.0 below, so these
  // additions alone cannot carry it past 1/(1 - 0.6) = 2.5.
  s->diagnostic *= 0.6;
  b->maximizing = s->maximizing;
  EvaluateConstraints(b, s->x);
  CollectActiveConstraintValues(b, s->x);
  ConstraintJacobian(b, s->x);
  const std::int32_t k = b->nActive;
  const double* c = b->activeValues;
  const double p = ActiveSquares(b);
  if (DiagnosticTrace && k > 0) {
    PrintOutput("Active Correction\n");
    for (std::int32_t r = 0; r < k; ++r) PrintOutput("%lf ", c[r]);
    PrintOutput("\n");
  }
  // The norm is still the previous step's. With penalty 0.5, squared violations 0.04 and norm 4,
  // the normalizer is 2 * 0.5 * sqrt(0.01) = 0.1. If either quantity is zero the old value stays,
  // as a zero normalizer could not divide the penalty.
  if (b->multiplierNorm > 0.0 && p != 0.0) b->normalizer = 2.0 * s->penalty * std::sqrt(p / b->multiplierNorm);
  const double nu = b->normalizer;

  // d = H g; r = J d - c; lambda = (J H J' + nu/2 I)^-1 r.
  double* d = s->direction;
  SymPackedTimesVector(H, g, d, n);
  // The right-hand side borrows b->work, so no constraint may be evaluated until the multipliers
  // have been solved for.
  double* r = b->work;
  for (std::int32_t row = 0; row < k; ++row) {
    const double* J = b->jacobian + static_cast<std::ptrdiff_t>(row) * n;
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) sum += J[i] * d[i];
    r[row] = sum - c[row];
  }
  // With this ridge a full step leaves each linearised constraint at -nu/2 times its multiplier,
  // the point where penalty and multiplier agree. For H = 1, J = 1, g = 0, c = 0.5 and nu = 0.1,
  // the multiplier is -0.5/1.05 = -0.476 and the constraint goes from 0.5 to 0.024.
  ActiveCrossInverse(b, H, n, 0.5 * nu, b->activeWork, b->activeCross);
  SymPackedTimesVector(b->activeCross, r, b->activeMultipliers, k);
  b->multiplierNorm = 0.0;
  for (std::int32_t row = 0; row < k; ++row) b->multiplierNorm += b->activeMultipliers[row] * b->activeMultipliers[row];
  // Cleared first so that constraints outside the active set carry 0, both for the next choice of
  // the set and for publishing.
  std::fill(b->multipliers, b->multipliers + b->nConstraints, 0.0);
  for (std::int32_t row = 0; row < k; ++row)
    b->multipliers[b->activeList[row]] = s->maximizing ? -b->activeMultipliers[row] : b->activeMultipliers[row];
  for (std::int32_t i = 0; i < n; ++i) {
    double sum = 0.0;
    for (std::int32_t row = 0; row < k; ++row) sum += b->jacobian[static_cast<std::ptrdiff_t>(row) * n + i] * b->activeMultipliers[row];
    // Saved because the BFGS update recomputes the Jacobian at the new point and still needs this
    // product from the old one.
    b->correction[i] = sum;
    s->dx[i] = g[i] - sum;
  }
  SymPackedTimesVector(H, s->dx, d, n);

  // Slope of the merit f + c'c/nu along -d.
  double slope = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    double jc = 0.0;
    for (std::int32_t row = 0; row < k; ++row) jc += b->jacobian[static_cast<std::ptrdiff_t>(row) * n + i] * c[row];
    // Points are tried at x0 - lambda * d, so a positive slope means the merit falls at first. The
    // penalty's gradient is 2/nu times J'c.
    slope += (2.0 / nu) * jc * d[i] + g[i] * d[i];
  }
  if (slope >= 0.9 * s->adjustedGradientNorm) s->diagnostic += 0.7;
  s->adjustedGradientNorm = slope;

  std::copy(s->x, s->x + n, s->x0);
  const double f0 = objective(s->x0, user);
  b->functionValue = f0;
  b->penaltyValue = p / nu;
  const double merit0 = f0 + p / nu;
  // All points of the line search start at step 0, so if no trial does better the best step stays
  // 0 and x returns to x0.
  s->lowValue = s->bestValue = s->prevValue = s->secondValue = merit0;
  s->highValue = NAValue;
  s->trialStep = 1.0;
  s->lowStep = s->bestStep = s->highStep = s->prevStep = s->secondStep = 0.0;
  s->subiterationsDone = 0;
  // A zero slope would divide the ratio below by zero; skipping the search leaves the parameters
  // where they were.
  if (slope != 0.0) {
    for (s->subiterationsDone = 1; s->subiterationsDone <= s->subiterations; ++s->subiterationsDone) {
      const double lambda = s->trialStep;
      for (std::int32_t i = 0; i < n; ++i) s->x[i] = s->x0[i] - lambda * d[i];
      const double value = objective(s->x, user);
      ++s->functionCalls;
      CollectActiveConstraintValues(b, s->x);
      double ratio = 0.0;
      double penalty = 0.0;
      if (IsNA(value)) {
        s->trialValue = value;
      } else {
        penalty = ActiveSquares(b) / nu;
        s->trialValue = value + penalty;
        // The achieved decrease as a share of the one the slope predicts: from merit 10 to 8.5
        // with slope 4 and step 0.5 gives 1.5/2 = 0.75. A missing function value leaves the ratio
        // at 0.
        ratio = (merit0 - s->trialValue) / (slope * lambda);
      }
      s->adjustFlags = 0;
      const double bestBefore = s->bestStep;
      const double bestValueBefore = s->bestValue;
      const int result = LineSearchStep(s, 0, ratio);
      // The search keeps only the merit, so the function value and the penalty are recorded
      // separately whenever its best point changes.
      if (s->bestStep != bestBefore || s->bestValue != bestValueBefore) {
        b->functionValue = value;
        b->penaltyValue = penalty;
      }
      if (result == 0) break;
    }
    // A loop that runs out leaves the counter one too high: with 10 allowed it ends at 11 and is
    // set back to 10.
    if (s->subiterationsDone > s->subiterations) s->subiterationsDone = s->subiterations;
  }
  if (s->bestStep != s->trialStep) {
    // x holds the last point tried, which need not be the best one, so it is rebuilt from x0.
    for (std::int32_t i = 0; i < n; ++i) s->x[i] = s->x0[i] - s->bestStep * d[i];
    CollectActiveConstraintValues(b, s->x);
  }
  // Until now dx held the gradient of the Lagrangian; from here it is the displacement x0 - x.
  for (std::int32_t i = 0; i < n; ++i) s->dx[i] = s->bestStep * d[i];
  s->distanceScale = s->bestStep;
  if (s->bestStep < 0.25) s->diagnostic += 0.3;
  ConvergenceTest(s);
  *f = b->functionValue;
  if (s->status == 1) SettleOnPassedBounds(f, objective, s, b, user);
}

// Expects gradientPrev and xPrev from before the step, and overwrites them with the changes in
// gradient and parameters. Both gradients are corrected with the same multipliers, so their
// difference reflects the curvature of the Lagrangian and not a change of multipliers.
void UpdateConstrainedBFGS(OptimizerState* s, ParmsetBinding* b) {
  const std::int32_t n = s->nParams;
  double* gPrev = s->gradientPrev;
  for (std::int32_t i = 0; i < n; ++i) gPrev[i] -= b->correction[i];
  CollectActiveConstraintValues(b, s->xNew);
  ConstraintJacobian(b, s->xNew);
  double* y = gPrev;
  double* sv = s->xPrev;
  for (std::int32_t i = 0; i < n; ++i) {
    double jl = 0.0;
    for (std::int32_t row = 0; row < b->nActive; ++row)
      jl += b->jacobian[static_cast<std::ptrdiff_t>(row) * n + i] * b->activeMultipliers[row];
    y[i] = (s->gradient[i] - jl) - gPrev[i];
    sv[i] = s->xNew[i] - sv[i];
  }
  double* Hy = s->work2;
  SymPackedTimesVector(s->invHessian, y, Hy, n);
  double sy = 0.0, yHy = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    sy += sv[i] * y[i];
    yHy += y[i] * Hy[i];
  }
  // Without positive curvature under the current H the divisions below have no meaning, so H is
  // left as it is.
  if (yHy <= 0.0) return;
  // Damping: the step is blended with Hy until sy is exactly 0.01 of yHy, which keeps the updated
  // H positive definite. With yHy = 1 and sy = -0.5, w is 0.66 and the blend gives -0.33 + 0.34 =
  // 0.01.
  if (sy <= 0.01 * yHy) {
    const double w = 0.99 * yHy / (yHy - sy);
    for (std::int32_t i = 0; i < n; ++i) sv[i] = w * sv[i] + (1.0 - w) * Hy[i];
    sy = 0.01 * yHy;
  }
  double* H = s->invHessian;
  for (std::int32_t i = 0; i < n; ++i) {
    const double vi = sv[i] / sy - Hy[i] / yHy;
    for (std::int32_t j = 0; j <= i; ++j) {
      const double vj = sv[j] / sy - Hy[j] / yHy;
      // The BFGS formula for the inverse, after which H times y equals the step. Hy was computed
      // beforehand, so overwriting H here does not disturb later elements.
      H[PackedRow(i) + j] += sv[i] * sv[j] / sy - Hy[i] * Hy[j] / yHy + yHy * vi * vj;
    }
  }
}

// When maximising, the function value and multipliers are negated back for display. Constraints
// are numbered from 1, five to a line.
void PrintConstrainedIteration(const ParmsetBinding* b, const OptimizerState* s) {
  PrintOutput("\nRestricted Non-Linear Optimization, Iteration %ld. Function Calls %ld.\n", s->iterationsDone,
              s->functionCalls);
  PrintOutput(" Subiterations %ld. Distance scale %10.6lf\n", s->subiterationsDone, s->distanceScale);
  PrintOutput(" Function value %lf. Penalty function %lf. Penalty normalizer %14.8lf.\n",
              s->maximizing ? -b->functionValue : b->functionValue, b->penaltyValue, b->normalizer);
  if (b->nActive > 0) {
    for (std::int32_t k = 0; k < b->nActive; ++k) {
      const double lm = b->activeMultipliers[k];
      PrintOutput(" LM%d - %14.7lf", b->activeList[k] + 1, s->maximizing ? -lm : lm);
      if ((k + 1) % 5 == 0) PrintOutput("\n");
    }
    PrintOutput("\n");
  } else {
    PrintOutput("  No active constraints\n");
  }
  PrintCoefficients(s);
}

// Computes H - HJ'(JHJ')^-1 JH, removing variance in the directions the active constraints fix.
// With H the identity and one constraint on x1 - x2, both variances and the covariance become 0.5.
// A covariance already projected, or one with no active constraints, is copied unchanged.
void AdjustCovarianceForConstraints(double* out, ParmsetBinding* b, const OptimizerState* s) {
  const std::int32_t n = s->nParams;
  const double* H = s->invHessian;
  std::copy(H, H + PackedSize(n), out);
  const std::int32_t k = b->nActive;
  if (k == 0 || s->projectedOnConstraints) return;
  double* A = b->activeWork;  // J H, k x n by rows
  ActiveCrossInverse(b, H, n, 0.0, A, b->activeCross);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (std::int32_t r = 0; r < k; ++r)
        for (std::int32_t c = 0; c < k; ++c)
          sum += A[static_cast<std::ptrdiff_t>(r) * n + i] * b->activeCross[PackedIndex(r, c)] *
                 A[static_cast<std::ptrdiff_t>(c) * n + j];
      const double h = H[PackedRow(i) + j];
      const double diff = h - sum;
      // In a fixed direction the two terms cancel and leave rounding noise, possibly a negative
      // variance, so a negligible remainder is written as 0.
      out[PackedRow(i) + j] = IsNegligible(diff, 100.0 * h) ? 0.0 : diff;
    }
}

void PublishOptimizerResults(const OptimizerState* s, const ParmsetBinding* b, bool negatedObjective) {
  const double criterion = s->criterionValue;
  SetReservedScalar("%CONVCRIT", &criterion);
  SetReservedScalar("%CVCRIT", &criterion);
  const std::int32_t iterations = s->iterationsDone;
  SetReservedScalar("%ITERS", &iterations);
  const std::int32_t converged = s->status == 1 ? 1 : 0;
  SetReservedScalar("%CONVERGED", &converged);
  // Without constraints %LAGRANGE is not touched and keeps whatever it held.
  if (!b || b->nConstraints == 0) return;
  SymbolEntry entry{};
  if (!LookupSymbol("%LAGRANGE", &entry, symbolscope::kGlobal) || !entry.object) return;
  auto* lagrange = static_cast<double*>(static_cast<MATRIX*>(entry.object)->Dimension(b->nConstraints, 1));
  // The binding keeps each multiplier as the steps use it: the Lagrangian's
  // for the minimised function, negated when it is a maximum; an
  // inequality's sign is that of holding it. Published, each is the
  // derivative of the optimum of the reported function with respect to
  // the constraint's right-hand side, as LQPROG's are.
  const double reported = negatedObjective || s->maximizing ? -1.0 : 1.0;
  for (std::int32_t i = 0; i < b->nConstraints; ++i) {
    const double lagrangian = s->maximizing ? -b->multipliers[i] : b->multipliers[i];
    const double sign = b->kinds && b->kinds[i] == kConstraintAtLeast ? -1.0 : 1.0;
    // Minimising (x - 3)^2 with x >= 5 gives a step multiplier of -4; the sign for >= turns it
    // into 4, the derivative 2(b - 3) at b = 5. With x <= 1 it stays -4, again 2(b - 3).
    lagrange[i] = sign * reported * lagrangian;
  }
}
