/*
 * Evaluates a formula's residuals at a trial parameter vector and derives from them the sums of
 * squares, forward-difference derivatives and gradient that the optimiser asks for. The
 * derivative, objective and gradient routines reach one residual evaluation, which scatters the
 * parameters, tests the point and runs the formula. They share the NllsWork record, its scratch
 * series and the residual buffer of the optimiser state. A residual pass at the base point has to
 * come before the derivatives, because these subtract it.
 */
#include "instructions/nonlinear/nlls_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "core/text/range_vector.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/optimization/constrained_end.h"

namespace {

// A formula value beyond this fails the evaluation: its square would
// swamp the sum of squares.
constexpr double kLargestValue = 1e100;
constexpr double kNllsModelStep = 1e-6;
constexpr double kNllsModelInverseStep = 1e6;

bool NllsModelAdmitted(const EntryRange& r, std::int32_t t) { return !r.mask || r.Flag(t) != 0; }

// A derivative-free search sees the formula at the nearest point that
// meets the constraints: x moved there and scattered; false when there is
// none.
bool OntoConstraints(NllsWork& w, const double*& x, std::vector<double>& met) {
  if (!w.checkConstraints) return true;
  // The caller's x is const, so the move is made on a copy; x then points into met, which must
  // outlive its use.
  met.assign(x, x + w.bound->binding.nParams);
  if (!MoveOntoConstraints(&w.bound->binding, met.data())) return false;
  x = met.data();
  return true;
}

}  // namespace

void AllocNllsScratch(NllsWork* w, std::int32_t first, std::int32_t last, std::int32_t n) {
  w->values = NewTempVectorOverRange(first, last);
  w->jacobianValues = NewTempVectorOverRange(first, last);
  w->moved = static_cast<double*>(MemAllocTemp(n > 0 ? n : 1, sizeof(double)));
}

int NllsResiduals(const double* x, double* out, const EntryRange* range, void* user) {
  NllsWork& w = *static_cast<NllsWork*>(user);
  const EntryRange& r = *range;
  std::vector<double> met;
  if (!OntoConstraints(w, x, met)) return 0;
  // The tests and formulas below take no x, so the parameters must be scattered before any of them
  // runs.
  ScatterParameters(w.bound->set, w.bound->targets, x);
  if (!AcceptsTrial(r.first, w.onlyIf, &w.startup, w.reject)) return 0;
  w.formula.Run(r.first, r.last, &r, w.values);
  if (w.jacobian.Bound()) w.jacobian.Run(r.first, r.last, &r, w.jacobianValues);
  if (w.variance.Bound()) w.variance.Run(r.first, r.last, &r, w.spread);
  double sum = 0.0;
  std::int32_t count = 0;
  for (std::int32_t t = r.first; t <= r.last; ++t) {
    if (!NllsModelAdmitted(r, t)) continue;
    const double f = w.values[t];
    const double e = w.dependent ? w.dependent[t] - f : f;
    // Testing e as well catches a missing dependent value under a valid formula value.
    if (IsNA(f) || IsNA(e)) {
      if (!w.toleratesNA) return 0;
      out[t] = NAValue;
      ++count;
      continue;
    }
    if (std::fabs(f) > kLargestValue) return 0;
    double v = 1.0;
    if (w.jacobian.Bound()) sum += std::log(std::fabs(w.jacobianValues[t]));
    if (w.spread) {
      v = w.spread[t];
      sum -= 0.5 * std::log(v);
    }
    out[t] = w.rawResiduals ? e : e / std::sqrt(v);
    ++count;
  }
  // A rejected point returns earlier and leaves both at their previous values; derivative
  // evaluations pass through here too and overwrite them.
  w.logJacobian = sum;
  w.usedCount = count;
  if ((w.jacobian.Bound() || w.spread) && !w.rawResiduals && count > 0) {
    // Scaled so that the sum of squares is the concentrated likelihood
    // with its Jacobian and variance terms.
    const double scale = std::exp(-sum / count);
    for (std::int32_t t = r.first; t <= r.last; ++t)
      if (NllsModelAdmitted(r, t) && !IsNA(out[t])) out[t] *= scale;
  }
  return 1;
}

void NllsDerivative(const double* x, double* out, std::int32_t k, const double* base, const EntryRange* range,
                    void* user) {
  NllsWork& w = *static_cast<NllsWork*>(user);
  const EntryRange& r = *range;
  const std::int32_t n = static_cast<std::int32_t>(w.bound->targets.targets.size());
  std::copy(x, x + n, w.moved);
  w.moved[k] += kNllsModelStep;
  // The shifted residuals go into out first and are then turned into differences in place, so out
  // and base must be separate buffers. The scattered parameters stay at the shifted point
  // afterwards.
  const int ok = NllsResiduals(w.moved, out, range, user);
  for (std::int32_t t = r.first; t <= r.last; ++t) {
    // A base of 2 and a shifted value of 2.000003 give 3. A rejected shift gives a zero derivative
    // instead of stopping the search.
    if (!NllsModelAdmitted(r, t)) out[t] = NAValue;
    else out[t] = ok ? (out[t] - base[t]) * kNllsModelInverseStep : 0.0;
  }
}

int NllsCrossProducts(double* invHessian, double* gradient, double* direction, double* work2,
                      const ObsRowSource* rows, double* residuals, std::int32_t n, double* work1,
                      const EntryRange* range, void*) {
  return SolveLeastSquares(invHessian, gradient, direction, work2, *rows, residuals, n, work1, *range);
}

double NllsWeightedSquares(const double* residuals, const EntryRange* range, void*) {
  return WeightedSumOfSquares(residuals, *range);
}

void NllsRowGradient(double* gradient, const ObsRowSource* rows, const double* residuals, std::int32_t n,
                     double* work1, const EntryRange* range, void*) {
  AccumulateXy(gradient, *rows, n, work1, *range, residuals);
}

double NllsSumOfSquares(const double* x, void* user) {
  auto* w = static_cast<NllsWork*>(user);
  OptimizerState* s = w->state;
  if (!NllsResiduals(x, s->residuals, &s->range, w)) return NAValue;
  return s->sumSquaresFn(s->residuals, &s->range, s->sumSquaresContext);
}

double NllsValueAndGradient(NllsWork* w) {
  OptimizerState* s = w->state;
  // These residuals are the base of the differences below, so they come first; on failure the
  // gradient is left as it was.
  if (!s->modelFn(s->x, s->residuals, &s->range, w)) return NAValue;
  const double value = s->sumSquaresFn(s->residuals, &s->range, s->sumSquaresContext);
  ++s->functionCalls;
  for (std::int32_t i = 0; i < s->nParams; ++i)
    s->derivativeFn(s->x, s->derivativeBuffers[i], i, s->residuals, &s->range, w);
  s->rowGradientFn(s->gradient, s->rowSource, s->residuals, s->nParams, s->work1, &s->range, w);
  // The derivative of e squared is 2e times that of e: residuals 1 and 2 with derivatives 3 and 4
  // give 2(3 + 8) = 22.
  for (std::int32_t i = 0; i < s->nParams; ++i) s->gradient[i] *= 2.0;
  return value;
}
