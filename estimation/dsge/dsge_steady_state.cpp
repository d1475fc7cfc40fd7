/*
 * Newton's method on the whole system at once. The current values live in the slots of a collapsed
 * redirection, so the formulas read them when they run, and the gradient is seeded with those same
 * slot addresses. Each iteration has Linearise fill r and J afresh, turns r into the step by LU or
 * SVD, both of which overwrite J, and moves the slots. The caller's x is read at the start and
 * written only after the loop, so an error part way leaves it as it was.
 */
#include "estimation/dsge/dsge_steady_state.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "language/expressions/derivative_evaluator.h"
#include "language/values/frml_value.h"
#include "language/values/series_value.h"
#include "numerics/linalg/svd.h"
#include "numerics/matrix/lu_decomposition.h"

namespace {

constexpr double kSmallestPivot = 1e-10;
constexpr double kSmallestSingularValue = 1e-8;

using Index = std::ptrdiff_t;

// Residuals r and Jacobian J (by columns) at the values in the slots.
void Linearise(const DsgeModel& model, DsgeRedirection& slots, GradientEvaluation& gradient, bool logs,
               std::vector<double>& r, std::vector<double>& J) {
  // The system is taken as square: one equation is read for each variable, and r and J must
  // already hold n and n * n values.
  const std::int32_t n = model.Count();
  DsgeEntryScope scope;
  for (std::int32_t m = 0; m < n; ++m) {
    const DsgeEquation& e = model.equations[static_cast<std::size_t>(m)];
    DsgeContext context = DsgeContext::Formula(model, m);
    scope.UseFrame(*e.frml);
    gradient.Evaluate(e.frml->Block());
    const double f = gradient.Value();
    if (IsNA(f)) RaiseError(1313, e.frml->Name());
    const double* partials = gradient.Partials();
    for (std::int32_t v = 0; v < n; ++v) {
      double d = partials[v];
      if (IsNA(d)) RaiseError(1313, e.frml->Name());
      // By the chain rule the derivative in log x is x times the derivative in x, so the step
      // solved for is a change in logs.
      if (logs) d *= *slots.Slot(v, 0);
      J[static_cast<std::size_t>(v) * n + m] = d;
    }
    r[static_cast<std::size_t>(m)] = f;
    // An equation without a dependent variable has the formula itself as residual. Otherwise, for
    // 0.5 x + 1 explaining x at x = 4, r = 3 - 4 = -1 and J = 0.5 - 1 = -0.5, so the step is 2 and
    // x moves to its solution 2.
    if (e.dependent >= 0) {
      const double own = *slots.Slot(e.dependent, 0);
      r[static_cast<std::size_t>(m)] -= own;
      J[static_cast<std::size_t>(e.dependent) * n + m] -= logs ? own : 1.0;
    }
  }
}

// s = J^-1 r by LU; 1316 with the formula of the failing pivot's row.
void SolveByLU(const DsgeModel& model, std::vector<double>& J, std::vector<double>& s) {
  const std::int32_t n = model.Count();
  std::vector<std::int32_t> perm(static_cast<std::size_t>(n));
  std::vector<double> scratch(static_cast<std::size_t>(n));
  std::int32_t sign = 0;
  const int ok = LUDecompose(J.data(), n, perm.data(), scratch.data(), &sign);
  // The equation whose row meets the first negligible pivot.
  std::int32_t failing = -1;
  // The test is negated so that a pivot that is not a number also counts as failing.
  for (std::int32_t k = 0; k < n && failing < 0; ++k)
    if (!(std::fabs(J[static_cast<std::size_t>(k) * n + k]) >= kSmallestPivot)) failing = k;
  // A failure reported without a small pivot on the diagonal is put down to the last one, so 1316
  // still comes with a formula.
  if (!ok && failing < 0) failing = n - 1;
  if (failing >= 0) {
    // Has to be alive when the error is raised, or the message would not name the formula.
    DsgeContext context = DsgeContext::Formula(model, perm[static_cast<std::size_t>(failing)]);
    RaiseError(1316);
  }
  LUSolve(J.data(), s.data(), n, perm.data(), scratch.data(), 0);
}

// s = J^+ r with the singular values of 1e-8 or less dropped.
void SolveBySVD(std::int32_t n, std::vector<double>& J, std::vector<double>& s) {
  std::vector<double> w(static_cast<std::size_t>(n)), V(static_cast<std::size_t>(n) * n),
      scratch(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n), 0.0);
  // J now holds the left singular vectors by columns, and V the right ones.
  SVDDecompose(J.data(), n, n, w.data(), V.data(), scratch.data());
  for (std::int32_t k = 0; k < n; ++k) {
    // The component stays 0 in y. Dividing by a singular value of 1e-9 would instead blow rounding
    // noise up a billion times.
    if (!(w[static_cast<std::size_t>(k)] > kSmallestSingularValue)) continue;
    const double* u = J.data() + static_cast<Index>(k) * n;
    double dot = 0.0;
    for (std::int32_t i = 0; i < n; ++i) dot += u[i] * s[static_cast<std::size_t>(i)];
    y[static_cast<std::size_t>(k)] = dot / w[static_cast<std::size_t>(k)];
  }
  for (std::int32_t i = 0; i < n; ++i) {
    double sum = 0.0;
    for (std::int32_t k = 0; k < n; ++k) sum += V[static_cast<std::size_t>(k) * n + i] * y[static_cast<std::size_t>(k)];
    s[static_cast<std::size_t>(i)] = sum;
  }
}

}  // namespace

DsgeSteadyResult SolveDsgeSteadyState(const DsgeModel& model, std::vector<double>& x, const DsgeSteadyOptions& options) {
  const std::int32_t n = model.Count();
  DsgeRedirection slots(model, true);
  std::vector<const void*> seeds(static_cast<std::size_t>(n));
  for (std::int32_t v = 0; v < n; ++v) {
    *slots.Slot(v, 0) = x[static_cast<std::size_t>(v)];
    // The address tells the gradient which variable a read belongs to, so partial v is the
    // derivative by variable v at all its lags and leads together.
    seeds[static_cast<std::size_t>(v)] = slots.Slot(v, 0);
  }
  GradientEvaluation gradient(seeds.data(), n);
  std::vector<double> r(static_cast<std::size_t>(n)), J(static_cast<std::size_t>(n) * n);
  DsgeSteadyResult result;
  if (options.iterations < 2) {
    Linearise(model, slots, gradient, options.logs, r, J);
    for (double value : r) result.change = std::max(result.change, std::fabs(value));
    result.converged = options.criterion >= result.change;
    return result;
  }
  // The default of 50 iterations allows at most 49 steps.
  for (std::int32_t l = 1; l < options.iterations; ++l) {
    DsgeContext context = DsgeContext::Iteration(l);
    if (options.trace) {
      PrintOutput("\nBefore Iteration %d\n", static_cast<int>(l));
      for (std::int32_t v = 0; v < n; ++v)
        PrintOutput("%s%20t%lg\n", model.variables[static_cast<std::size_t>(v)].series->Name(), *slots.Slot(v, 0));
    }
    Linearise(model, slots, gradient, options.logs, r, J);
    if (options.svd) SolveBySVD(n, J, r);
    else SolveByLU(model, J, r);
    double change = 0.0;
    for (std::int32_t v = 0; v < n; ++v) {
      const double step = r[static_cast<std::size_t>(v)];
      change = std::max(change, std::fabs(step));
      double& value = *slots.Slot(v, 0);
      // In logs the value is multiplied, so it keeps its sign: a step of 0.1 takes 2 to about
      // 1.81.
      value = options.logs ? value * std::exp(-step) : value - step;
    }
    result.change = change;
    // Tested after the slots have moved, so the values returned include the last step.
    if (change < options.criterion) break;
  }
  result.converged = options.criterion >= result.change;
  // Also done when the steps ran out, so check converged before using x as a steady state.
  for (std::int32_t v = 0; v < n; ++v) x[static_cast<std::size_t>(v)] = *slots.Slot(v, 0);
  return result;
}
