#include "estimation/optimization/sum_of_squares_end.h"

#include <cmath>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/optimization/gauss_newton_kernel.h"
#include "estimation/optimization/value_rounding.h"
#include "numerics/linalg/sym_eigen.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

// Steps of the differences, in the approximation's standard errors: the
// central differences at a step and at twice it, extrapolated, err by
// some 1e-10 of the fifth derivative over a standard error, which on a few
// dozen entries moves the optimum they put by about 1e-12 of one; at such
// steps their rounding stays below that on millions of entries. The
// second differences enter the Hessian only weighted by the residuals:
// they need far fewer digits, enough for Newton steps.
constexpr double kStepInErrors = 1e-2;
// The smallest eigenvalue, of the Hessian scaled to unit diagonal, that
// marks a direction the function curves down along.
constexpr double kCurvesDown = 1e-4;

bool UsableSquare(double v) { return !IsNA(v) && std::isfinite(v); }

// The series the differences read: the residuals at the estimates, and
// the model evaluated at moved points into the state's series.
struct Differencing {
  const SumOfSquaresObjective& o;
  OptimizerState* s;
  std::vector<double> base;  // e at x, indexed from range.first
  std::vector<double> point;
  std::vector<double> steps;
  double sumOfSquares = 0.0;

  explicit Differencing(const SumOfSquaresObjective& objective)
      : o(objective), s(objective.state), point(s->x, s->x + s->nParams) {}

  std::int32_t First() const { return s->range.first; }
  std::int32_t Last() const { return s->range.last; }
  const double* Base() const { return base.data() - First(); }

  // The model at point into `out` (indexed by entry); false when it fails.
  bool Evaluate(double* out) { return s->modelFn(point.data(), out, &s->range, o.user) != 0; }

  bool Start() {
    if (!Evaluate(s->residuals)) return false;
    base.assign(s->residuals + First(), s->residuals + Last() + 1);
    sumOfSquares = s->sumSquaresFn(s->residuals, &s->range, s->sumSquaresContext);
    if (!UsableSquare(sumOfSquares)) return false;
    const std::int32_t n = s->nParams;
    steps.assign(static_cast<std::size_t>(n), 0.0);
    for (std::int32_t i = 0; i < n; ++i) {
      const double v = s->invHessian[PackedRow(i) + i];
      const double error = UsableSquare(v) && v > 0.0 ? std::sqrt(v) : 0.1 * std::fmax(std::fabs(s->x[i]), 1.0);
      steps[static_cast<std::size_t>(i)] = kStepInErrors * error;
    }
    return true;
  }

  // The residuals at x + a along i and b along j (j < 0: none) into out.
  bool Moved(std::int32_t i, double a, std::int32_t j, double b, double* out) {
    point[static_cast<std::size_t>(i)] = s->x[i] + a;
    if (j >= 0) point[static_cast<std::size_t>(j)] = s->x[j] + b;
    const bool ok = Evaluate(out);
    point[static_cast<std::size_t>(i)] = s->x[i];
    if (j >= 0) point[static_cast<std::size_t>(j)] = s->x[j];
    return ok;
  }

  // Along parameter i: J_i into the state's derivative series i, from
  // central differences at h and 2h extrapolated as (4 D(h) - D(2h)) / 3,
  // that is (8 (e(h) - e(-h)) - (e(2h) - e(-2h))) / 12h, formed as the
  // four series come; with sum e J_i and sum e d2e/di2 (the second
  // differences extrapolated alike).
  bool Along(std::int32_t i, double& eJ, double& eE) {
    const double h = steps[static_cast<std::size_t>(i)];
    double* J = s->derivativeBuffers[i];
    double* moved = s->residuals;
    const double* e = Base();
    const double weights[4] = {8.0, -8.0, -1.0, 1.0};
    const double offsets[4] = {h, -h, 2.0 * h, -2.0 * h};
    double second[2] = {0.0, 0.0};  // sum e (e(+) + e(-) - 2e) at h and 2h
    for (int k = 0; k < 4; ++k) {
      double* out = k == 0 ? J : moved;
      if (!Moved(i, offsets[k], -1, 0.0, out)) return false;
      double sum = 0.0;
      for (std::int32_t t = First(); t <= Last(); ++t) {
        const double change = out[t] - e[t];
        sum += e[t] * change;
        J[t] = k == 0 ? weights[0] * change : J[t] + weights[k] * change;
      }
      second[k / 2] += sum;
    }
    double sumJ = 0.0;
    for (std::int32_t t = First(); t <= Last(); ++t) {
      J[t] /= 12.0 * h;
      sumJ += e[t] * J[t];
    }
    eJ = sumJ;
    eE = (4.0 * second[0] / (h * h) - second[1] / (4.0 * h * h)) / 3.0;
    // A residual without a value at some moved point leaves no derivative.
    return UsableSquare(eJ) && UsableSquare(eE);
  }

  // sum e (e(x + h_i + h_j) + e(x - h_i - h_j) - 2e): the pair's curvature
  // with both axes' own.
  bool Pair(std::int32_t i, std::int32_t j, double& sum) {
    const double hi = steps[static_cast<std::size_t>(i)], hj = steps[static_cast<std::size_t>(j)];
    const double* e = Base();
    sum = 0.0;
    for (const double sign : {1.0, -1.0}) {
      if (!Moved(i, sign * hi, j, sign * hj, s->residuals)) return false;
      for (std::int32_t t = First(); t <= Last(); ++t) sum += e[t] * (s->residuals[t] - e[t]);
    }
    return UsableSquare(sum);
  }

  void Uncertainty(GradientAtEstimates& g) const {
    // The rounding of the residuals in the differences, at worst all of
    // one sign: (8 + 8 + 1 + 1) / 12 of a central difference's.
    const double rounding = 1.5 * 2.0 * ValueRounding(o.scale * sumOfSquares);
    g.uncertainty.assign(steps.size(), 0.0);
    for (std::size_t i = 0; i < steps.size(); ++i) g.uncertainty[i] = rounding / steps[i];
  }
};

}  // namespace

double SumOfSquaresObjectiveAt(const double* x, void* p) {
  const auto& o = *static_cast<SumOfSquaresObjective*>(p);
  OptimizerState* s = o.state;
  if (!s->modelFn(x, s->residuals, &s->range, o.user)) return NAValue;
  const double f = s->sumSquaresFn(s->residuals, &s->range, s->sumSquaresContext);
  return IsNA(f) ? NAValue : o.scale * f;
}

bool PlainSumOfSquares(const OptimizerState* s) {
  return s->sumSquaresFn == SumOfSquaredResiduals && s->modelFn && s->residuals && s->derivativeBuffers &&
         s->range.last >= s->range.first;
}

bool ResidualGradient(const SumOfSquaresObjective& o, GradientAtEstimates& g) {
  Differencing d(o);
  if (!d.Start()) return false;
  const std::int32_t n = o.state->nParams;
  g.gradient.assign(static_cast<std::size_t>(n), 0.0);
  for (std::int32_t i = 0; i < n; ++i) {
    double eJ = 0.0, eE = 0.0;
    if (!d.Along(i, eJ, eE)) return false;
    g.gradient[static_cast<std::size_t>(i)] = 2.0 * o.scale * eJ;
  }
  d.Uncertainty(g);
  return true;
}

HessianTrouble ResidualHessian(const SumOfSquaresObjective& o, GradientAtEstimates* gradient) {
  OptimizerState* s = o.state;
  const std::int32_t n = s->nParams;
  if (n <= 0) return HessianTrouble::kNone;
  Differencing d(o);
  if (!d.Start()) return HessianTrouble::kNotEvaluable;
  const auto nn = static_cast<std::size_t>(n);
  std::vector<double> eJ(nn), eE(nn), hessian(static_cast<std::size_t>(PackedSize(n)));
  for (std::int32_t i = 0; i < n; ++i)
    if (!d.Along(i, eJ[static_cast<std::size_t>(i)], eE[static_cast<std::size_t>(i)])) return HessianTrouble::kNotEvaluable;
  const double c2 = 2.0 * o.scale;
  for (std::int32_t i = 0; i < n; ++i) {
    const double hi = d.steps[static_cast<std::size_t>(i)];
    for (std::int32_t j = 0; j < i; ++j) {
      const double hj = d.steps[static_cast<std::size_t>(j)];
      double pair = 0.0;
      if (!d.Pair(i, j, pair)) return HessianTrouble::kNotEvaluable;
      const double eEij =
          (pair - hi * hi * eE[static_cast<std::size_t>(i)] - hj * hj * eE[static_cast<std::size_t>(j)]) / (2.0 * hi * hj);
      hessian[static_cast<std::size_t>(PackedRow(i) + j)] =
          c2 * (SumOfProducts(s->derivativeBuffers[i], s->derivativeBuffers[j], s->range) + eEij);
    }
    hessian[static_cast<std::size_t>(PackedRow(i) + i)] =
        c2 * (SumOfProducts(s->derivativeBuffers[i], s->derivativeBuffers[i], s->range) + eE[static_cast<std::size_t>(i)]);
  }
  // Scaled to unit diagonal, so that the factor's pivot tests see
  // correlations whatever the parameters' units.
  std::vector<double> root(nn);
  for (std::int32_t i = 0; i < n; ++i) {
    const double v = hessian[static_cast<std::size_t>(PackedRow(i) + i)];
    if (!UsableSquare(v) || v == 0.0) return HessianTrouble::kNotPositiveDefinite;
    if (v < 0.0) return HessianTrouble::kIndefinite;
    root[static_cast<std::size_t>(i)] = std::sqrt(v);
  }
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j)
      hessian[static_cast<std::size_t>(PackedRow(i) + j)] /= root[static_cast<std::size_t>(i)] * root[static_cast<std::size_t>(j)];
  std::vector<double> inverse = hessian;
  if (SymPackedFactor(inverse.data(), n, kPackedInverse, nullptr, nullptr) != n) {
    std::vector<double> z(nn * nn), eigen(nn), e(nn);
    SymTridiagonalize(hessian.data(), n, z.data(), eigen.data(), e.data());
    const bool down = SymTridiagonalQL(n, z.data(), eigen.data(), e.data()) == 0 && eigen[nn - 1] < -kCurvesDown;
    return down ? HessianTrouble::kIndefinite : HessianTrouble::kNotPositiveDefinite;
  }
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j)
      s->invHessian[PackedRow(i) + j] =
          inverse[static_cast<std::size_t>(PackedRow(i) + j)] / (root[static_cast<std::size_t>(i)] * root[static_cast<std::size_t>(j)]);
  if (gradient) {
    gradient->gradient.assign(nn, 0.0);
    for (std::size_t i = 0; i < nn; ++i) gradient->gradient[i] = c2 * eJ[i];
    d.Uncertainty(*gradient);
  }
  return HessianTrouble::kNone;
}
