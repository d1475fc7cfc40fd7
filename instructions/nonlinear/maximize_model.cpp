/*
 * Turns a formula evaluated entry by entry into an objective for a minimiser, with its gradient by
 * finite differences. Every evaluation goes through EvaluateEntries, which puts the trial point
 * into the live parameters before the formula runs, so whoever probes other points has to put the
 * parameters back afterwards. The objective and the derivative pass share the MaximizeWork
 * buffers, which AllocMaximizeWork must have sized for the range first. Derivatives also need the
 * optimiser state attached, since the step sizes, gradient and inverse Hessian live there.
 */
#include "instructions/nonlinear/maximize_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "core/text/range_vector.h"
#include "estimation/optimization/constrained_end.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/parmset.h"
#include "estimation/regressors/obs_row.h"
#include "instructions/nonlinear/nlls_model.h"
#include "numerics/matrix/sym_packed.h"

namespace {

bool Admitted(const EntryRange& r, std::int32_t t) { return !r.mask || r.Flag(t) != 0; }

double Derivative(int derives, double h, std::int32_t t, const MaximizeWork& w) {
  if (derives == 1) return (w.up[t] - w.base[t]) / h;
  if (derives == 2) return (w.up[t] - w.down[t]) / (2.0 * h);
  return (1.0 / 12.0) / h * (8.0 * w.up[t] - w.up2[t] - 8.0 * w.down[t] + w.down2[t]);
}

// Values at x with coordinate i moved by delta; false when rejected.
bool ValuesAtMoved(MaximizeWork* w, std::int32_t i, double delta, double* out) {
  const std::int32_t n = w->state->nParams;
  std::copy(w->state->x, w->state->x + n, w->moved);
  w->moved[i] += delta;
  return EvaluateEntries(w, w->moved, out) != 0;
}

}  // namespace

void AllocMaximizeWork(MaximizeWork* w, std::int32_t n) {
  const std::int32_t first = w->range.first, last = w->range.last;
  double** arrays[] = {&w->base, &w->trial, &w->up, &w->down, &w->up2, &w->down2};
  for (double** slot : arrays) *slot = NewTempVectorOverRange(first, last);
  // At least one element is requested, so n = 0 still asks for a block of non-zero size.
  w->scores = static_cast<double**>(MemAllocTemp(n > 0 ? n : 1, sizeof(double*)));
  for (std::int32_t i = 0; i < n; ++i) w->scores[i] = NewTempVectorOverRange(first, last);
  w->moved = static_cast<double*>(MemAllocTemp(n > 0 ? n : 1, sizeof(double)));
}

int EvaluateEntries(MaximizeWork* w, const double* x, double* out) {
  const EntryRange& r = w->range;
  // A derivative-free search sees the formula at the nearest point that
  // meets the constraints.
  std::vector<double> met;
  // The projection works on a copy: the caller's x stays as it was, although the values returned
  // belong to the moved point.
  if (w->checkConstraints) {
    met.assign(x, x + w->bound->binding.nParams);
    if (!MoveOntoConstraints(&w->bound->binding, met.data())) return 0;
    x = met.data();
  }
  // The scatter comes before the acceptance test because the test's formulas read the live
  // parameters. A rejection therefore leaves the rejected point in them.
  ScatterParameters(w->bound->set, w->bound->targets, x);
  if (!AcceptsTrial(r.first, w->onlyIf, &w->startup, w->reject)) return 0;
  w->formula.Run(r.first, r.last, &r, out);
  if (r.mask)
    for (std::int32_t t = r.first; t <= r.last; ++t)
      if (r.Flag(t) == 0) out[t] = NAValue;
  return 1;
}

double MaximizeObjective(const double* x, void* user) {
  auto* w = static_cast<MaximizeWork*>(user);
  if (!EvaluateEntries(w, x, w->trial)) return NAValue;
  const EntryRange& r = w->range;
  double sum = 0.0;
  for (std::int32_t t = r.first; t <= r.last; ++t) {
    if (!Admitted(r, t)) continue;
    const double v = w->trial[t];
    // The first admitted entry without a value ends the sum, so one bad entry decides the result
    // for the whole point.
    if (IsNA(v)) return v == std::numeric_limits<double>::infinity() ? kBeyondEveryBound : NAValue;
    sum += v;
  }
  return -sum;
}

void ComputeNumericalDerivatives(MaximizeWork* w, bool bhhh, std::int32_t iteration, bool fixedSteps) {
  OptimizerState* s = w->state;
  const std::int32_t n = s->nParams;
  const EntryRange& r = w->range;
  const std::ptrdiff_t packed = PackedSize(n);
  bool diagonalStart = false;
  // Only iteration 1 without BHHH sets a starting inverse Hessian; later calls leave the matrix
  // built up so far untouched.
  if (iteration == 1 && !bhhh) {
    if (w->hessian) std::copy(w->hessian, w->hessian + packed, s->invHessian);
    else diagonalStart = true;
  }
  SetDerivativeSteps(s, s->x, iteration == 1 || fixedSteps ? 1 : 0);
  std::fill(s->gradient, s->gradient + n, 0.0);
  if (bhhh || diagonalStart) std::fill(s->invHessian, s->invHessian + packed, 0.0);
  const bool baseOk = EvaluateEntries(w, s->x, w->base) != 0;
  const int derives = s->derives;
  for (std::int32_t i = 0; i < n; ++i) {
    const double h = s->steps[i];
    bool ok = ValuesAtMoved(w, i, h, w->up);
    // The call stands before "&& ok" so that it runs even when the upward move was rejected; one
    // rejected point then voids the whole parameter's derivatives.
    if (derives >= 2) ok = ValuesAtMoved(w, i, -h, w->down) && ok;
    if (derives >= 3) {
      ok = ValuesAtMoved(w, i, -2.0 * h, w->down2) && ok;
      ok = ValuesAtMoved(w, i, 2.0 * h, w->up2) && ok;
    }
    // Only the one-sided difference reads the base values, so a rejected base point does not spoil
    // the wider formulas.
    if (derives == 1) ok = ok && baseOk;
    double* row = w->scores[i];
    double& diagonal = s->invHessian[PackedRow(i) + i];
    for (std::int32_t t = r.first; t <= r.last; ++t) {
      // Masked entries are stored as NA, while admitted ones lacking a derivative become 0.
      if (!Admitted(r, t)) {
        row[t] = NAValue;
        continue;
      }
      const double d = ok ? Derivative(derives, h, t, *w) : NAValue;
      // An entry without a score adds nothing to the sums.
      row[t] = IsNA(d) ? 0.0 : d;
      if (IsNA(d)) continue;
      // Subtracted because the objective is minus the sum: scores 2 and 3 give a gradient of -5.
      s->gradient[i] -= d;
      if (diagonalStart) diagonal += d * d;
    }
  }
  // The parameters go back to x.
  ScatterParameters(w->bound->set, w->bound->targets, s->x);
  if (bhhh) {
    ObsRowSource rows = StandardRowSource(w->scores, n);
    InstallMaskSkip(rows, r);
    // The row source is a local, so the state may point to it only while the BHHH matrix is built.
    s->rowSource = &rows;
    s->range = r;
    BuildBHHHFromRows(s, nullptr);
    s->rowSource = nullptr;
  } else if (diagonalStart) {
    for (std::int32_t i = 0; i < n; ++i) {
      double& hii = s->invHessian[PackedRow(i) + i];
      // Scores 1 and 2 sum to 5 in squares and start the diagonal at 0.2; a parameter whose scores
      // are all zero gets 1 instead of a division by zero.
      hii = hii > 0.0 ? 1.0 / hii : 1.0;
    }
  }
}

void MaximizeGradient(OptimizerState* state, void* user) {
  auto* w = static_cast<MaximizeWork*>(user);
  w->state = state;
  // Iteration 2 keeps the inverse Hessian out of it, while the fixed steps make the gradient use
  // the same step rule as a first iteration.
  ComputeNumericalDerivatives(w, false, 2, true);
}
