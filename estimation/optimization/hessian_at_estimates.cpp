#include "estimation/optimization/hessian_at_estimates.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

// Steps tried for each diagonal element: the scale times 10^0 .. 10^-6.
constexpr int kStepsTried = 7;
// Units of rounding in one value of the objective (a sum carries the
// rounding of its terms).
constexpr double kValueRounding = 16.0;
// The largest relative disagreement of the differences that still counts
// as a Hessian.
constexpr double kMostRelativeError = 0.05;

bool Usable(double v) { return !IsNA(v) && std::isfinite(v); }

struct Differences {
  OptimizerState* s;
  ObjectiveFn objective;
  void* user;
  std::vector<double> point;

  // The objective at x moved by a along i and b along j (j < 0: along i only).
  double At(std::int32_t i, double a, std::int32_t j, double b) {
    point.assign(s->x, s->x + s->nParams);
    point[static_cast<std::size_t>(i)] += a;
    if (j >= 0) point[static_cast<std::size_t>(j)] += b;
    return objective(point.data(), user);
  }
};

struct Diagonal {
  double value = 0.0;
  double step = 0.0;
  double relativeError = 0.0;
};

// The second difference along i of the step, of a set from scale down,
// that agrees best with the step ten times as large: their disagreement
// bounds its truncation error, to which the rounding of its values is
// added.
bool DiagonalElement(Differences& d, std::int32_t i, double scale, double f0, Diagonal& out) {
  double values[kStepsTried], steps[kStepsTried], rounding[kStepsTried];
  bool valid[kStepsTried];
  const double xi = d.s->x[i];
  double h = scale;
  for (int k = 0; k < kStepsTried; ++k, h /= 10.0) {
    // The step as the arithmetic sees it.
    const double step = (xi + h) - xi;
    steps[k] = step;
    valid[k] = false;
    if (step == 0.0) continue;
    const double up = d.At(i, step, -1, 0.0), down = d.At(i, -step, -1, 0.0);
    if (!Usable(up) || !Usable(down)) continue;
    values[k] = ((up - f0) + (down - f0)) / (step * step);
    const double magnitude = std::fmax(std::fabs(f0), std::fmax(std::fabs(up), std::fabs(down)));
    rounding[k] = 4.0 * kValueRounding * DBL_EPSILON * magnitude / (step * step);
    valid[k] = true;
  }
  bool found = false;
  double best = 0.0;
  for (int k = 1; k < kStepsTried; ++k) {
    if (!valid[k - 1] || !valid[k]) continue;
    const double error = std::fabs(values[k - 1] - values[k]) + rounding[k];
    if (found && error >= best) continue;
    found = true;
    best = error;
    out.value = values[k];
    out.step = steps[k];
    out.relativeError = values[k] != 0.0 ? error / std::fabs(values[k]) : HUGE_VAL;
  }
  return found;
}

// The mixed difference of i and j with their steps, halved while the
// objective has no value at the corners.
bool OffDiagonalElement(Differences& d, std::int32_t i, std::int32_t j, double hi, double hj, double& out) {
  for (int tries = 0; tries < 3; ++tries, hi /= 2.0, hj /= 2.0) {
    const double pp = d.At(i, hi, j, hj), pm = d.At(i, hi, j, -hj);
    const double mp = d.At(i, -hi, j, hj), mm = d.At(i, -hi, j, -hj);
    if (!Usable(pp) || !Usable(pm) || !Usable(mp) || !Usable(mm)) continue;
    out = ((pp - pm) - (mp - mm)) / (4.0 * hi * hj);
    return true;
  }
  return false;
}

}  // namespace

HessianTrouble InvertHessianAtEstimates(OptimizerState* s, ObjectiveFn objective, void* user) {
  const std::int32_t n = s->nParams;
  if (n <= 0) return HessianTrouble::kNone;
  Differences d{s, objective, user, {}};
  const double f0 = objective(s->x, user);
  if (!Usable(f0)) return HessianTrouble::kNotEvaluable;
  std::vector<Diagonal> diagonal(static_cast<std::size_t>(n));
  double worst = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double approximation = s->invHessian[PackedRow(i) + i];
    // The approximation's standard error sets the first step; where it
    // says nothing, or no step of that scale works, the coefficient's size.
    const double fallback = 0.1 * std::fmax(std::fabs(s->x[i]), 1.0);
    const double scale = Usable(approximation) && approximation > 0.0 ? std::sqrt(approximation) : fallback;
    Diagonal& e = diagonal[static_cast<std::size_t>(i)];
    if (!DiagonalElement(d, i, scale, f0, e) && !DiagonalElement(d, i, fallback, f0, e))
      return HessianTrouble::kNotEvaluable;
    if (!(e.value > 0.0)) return HessianTrouble::kNotPositiveDefinite;
    worst = std::fmax(worst, e.relativeError);
  }
  if (worst > kMostRelativeError) return HessianTrouble::kInaccurate;
  // The Hessian scaled to unit diagonal, so that the factor's pivot tests
  // see correlations whatever the parameters' units.
  std::vector<double> root(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) root[static_cast<std::size_t>(i)] = std::sqrt(diagonal[static_cast<std::size_t>(i)].value);
  std::vector<double> scaled(static_cast<std::size_t>(PackedSize(n)));
  for (std::int32_t i = 0; i < n; ++i) {
    scaled[static_cast<std::size_t>(PackedRow(i) + i)] = 1.0;
    for (std::int32_t j = 0; j < i; ++j) {
      double hij = 0.0;
      if (!OffDiagonalElement(d, i, j, diagonal[static_cast<std::size_t>(i)].step,
                              diagonal[static_cast<std::size_t>(j)].step, hij))
        return HessianTrouble::kNotEvaluable;
      scaled[static_cast<std::size_t>(PackedRow(i) + j)] = hij / (root[static_cast<std::size_t>(i)] * root[static_cast<std::size_t>(j)]);
    }
  }
  if (SymPackedFactor(scaled.data(), n, kPackedInverse, nullptr, nullptr) < n)
    return HessianTrouble::kNotPositiveDefinite;
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j)
      s->invHessian[PackedRow(i) + j] =
          scaled[static_cast<std::size_t>(PackedRow(i) + j)] / (root[static_cast<std::size_t>(i)] * root[static_cast<std::size_t>(j)]);
  return HessianTrouble::kNone;
}

void SettleVariableMetricCovariance(OptimizerState* s, ObjectiveFn objective, void* user, CovarianceAdvice advice) {
  if (s->method != kMethodBFGS && s->method != kMethodBFGSInequalities) return;
  s->hessianAtEstimates = 0;
  const HessianTrouble trouble = InvertHessianAtEstimates(s, objective, user);
  if (trouble == HessianTrouble::kNone) {
    s->hessianAtEstimates = 1;
    return;
  }
  const char* why = trouble == HessianTrouble::kNotEvaluable         ? "has no value around the estimates"
                    : trouble == HessianTrouble::kNotPositiveDefinite ? "shows no optimum at the estimates"
                                                                      : "cannot be differenced accurately there";
  ReportWarning(3210, why, advice == CovarianceAdvice::kOrBhhh ? ", or use METHOD=BHHH" : "");
}
