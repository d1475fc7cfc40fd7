#include "estimation/optimization/hessian_at_estimates.h"

#include <cmath>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/value_rounding.h"
#include "numerics/linalg/sym_eigen.h"
#include "numerics/matrix/lu_decomposition.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

// Steps tried along a direction: ten times its own scale, then each a
// tenth of the one before.
constexpr int kStepsTried = 4;
constexpr double kFirstStepInScales = 10.0;
// The largest relative disagreement of the differences that still counts
// as a Hessian.
constexpr double kMostRelativeError = 0.05;

bool Usable(double v) { return !IsNA(v) && std::isfinite(v); }

// The objective along a direction u through x.
struct Line {
  OptimizerState* s;
  ObjectiveFn objective;
  void* user;
  std::vector<double> u;
  std::vector<double> point;

  double At(double t) {
    for (std::int32_t i = 0; i < s->nParams; ++i)
      point[static_cast<std::size_t>(i)] = s->x[i] + t * u[static_cast<std::size_t>(i)];
    return objective(point.data(), user);
  }
};

Line Along(OptimizerState* s, ObjectiveFn objective, void* user) {
  const auto n = static_cast<std::size_t>(s->nParams);
  return Line{s, objective, user, std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
}

// The second and the central first difference at one step, with the
// rounding each may carry (invalid where the function has no value).
struct Candidate {
  bool valid = false;
  double step = 0.0;
  double second = 0.0, secondRounding = 0.0;
  double first = 0.0, firstRounding = 0.0;
};

Candidate DifferencesAt(Line& line, double h, double f0) {
  Candidate c;
  c.step = h;
  const double up = line.At(h), down = line.At(-h);
  if (!Usable(up) || !Usable(down)) return c;
  const double magnitude = std::fmax(std::fabs(f0), std::fmax(std::fabs(up), std::fabs(down)));
  c.valid = true;
  c.second = ((up - f0) + (down - f0)) / (h * h);
  c.secondRounding = 4.0 * ValueRounding(magnitude) / (h * h);
  c.first = (up - down) / (2.0 * h);
  c.firstRounding = ValueRounding(magnitude) / h;
  return c;
}

struct Estimate {
  bool found = false;
  double value = 0.0;
  double error = 0.0;
};

// Differences at steps a tenth apart, h and 10h, extrapolated as
// (100 X(h) - X(10h)) / 99, lose their error of order h^2. What remains is
// of order h^4, so the distance of such a value from the extrapolation at
// the next larger step overstates it ten thousandfold where the function
// is smooth; judged by a hundredth of that distance plus its rounding, the
// best value wins. Its error is reported as the whole distance plus its
// rounding, which a function that is not smooth at the steps tried cannot
// hide. Without two extrapolations to compare (no value at the larger
// steps) the plain differences are judged by their neighbours.
constexpr double kSmoothShare = 1e-2;

Estimate BestEstimate(const Candidate (&c)[kStepsTried], double Candidate::*value, double Candidate::*rounding) {
  double extrapolated[kStepsTried] = {}, extrapolatedRounding[kStepsTried] = {};
  bool valid[kStepsTried] = {};
  for (int k = 1; k < kStepsTried; ++k) {
    valid[k] = c[k].valid && c[k - 1].valid;
    if (!valid[k]) continue;
    extrapolated[k] = (100.0 * (c[k].*value) - c[k - 1].*value) / 99.0;
    extrapolatedRounding[k] = (100.0 * (c[k].*rounding) + c[k - 1].*rounding) / 99.0;
  }
  Estimate best;
  double bestScore = 0.0;
  const auto consider = [&](double v, double distance, double roundingOf) {
    const double score = kSmoothShare * distance + roundingOf;
    if (best.found && score >= bestScore) return;
    bestScore = score;
    best = Estimate{true, v, distance + roundingOf};
  };
  for (int k = 2; k < kStepsTried; ++k)
    if (valid[k] && valid[k - 1])
      consider(extrapolated[k], std::fabs(extrapolated[k] - extrapolated[k - 1]), extrapolatedRounding[k]);
  if (best.found) return best;
  for (int k = 1; k < kStepsTried; ++k)
    if (valid[k]) consider(c[k].*value, std::fabs(c[k].*value - c[k - 1].*value), c[k].*rounding);
  return best;
}

// The second derivative along the line (and the first on the way) from
// steps that start at kFirstStepInScales times `scale`.
bool AlongLine(Line& line, double scale, double f0, Estimate& second, Estimate& first) {
  Candidate c[kStepsTried];
  double h = kFirstStepInScales * scale;
  for (int k = 0; k < kStepsTried; ++k, h /= 10.0) c[k] = DifferencesAt(line, h, f0);
  second = BestEstimate(c, &Candidate::second, &Candidate::secondRounding);
  first = BestEstimate(c, &Candidate::first, &Candidate::firstRounding);
  return second.found;
}

// The second derivative along parameter i. The steps need the scale over
// which the function changes by about a half, 1 / sqrt(D): a second
// difference at the approximation's standard error (a search's inverse
// Hessian can be orders of magnitude off), or at tenths of it where the
// function has no value there, gives D. Where that says nothing, the
// coefficient's size sets the scale.
bool DiagonalElement(Line& line, std::int32_t i, double approximation, double f0, Estimate& second,
                     Estimate& first) {
  constexpr int kProbes = 4;
  OptimizerState* s = line.s;
  std::fill(line.u.begin(), line.u.end(), 0.0);
  line.u[static_cast<std::size_t>(i)] = 1.0;
  const double fallback = 0.1 * std::fmax(std::fabs(s->x[i]), 1.0);
  double probe = Usable(approximation) && approximation > 0.0 ? std::sqrt(approximation) : fallback;
  double scale = fallback;
  for (int k = 0; k < kProbes; ++k, probe /= 10.0) {
    const Candidate c = DifferencesAt(line, probe, f0);
    if (!c.valid) continue;
    if (c.second > 0.0) scale = 1.0 / std::sqrt(c.second);
    break;
  }
  return AlongLine(line, scale, f0, second, first) || AlongLine(line, fallback, f0, second, first);
}

}  // namespace

namespace {

// The inverse of the symmetric matrix (packed) in place by LU; false when
// it is singular.
bool InvertSymmetric(std::vector<double>& packed, std::int32_t n) {
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> A(size * size), column(size), work(size), scale(size), inverse(size * size);
  std::vector<std::int32_t> perm(size);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) A[static_cast<std::size_t>(j) * size + i] = packed[static_cast<std::size_t>(PackedIndex(i, j))];
  std::int32_t sign = 0;
  if (!LUDecompose(A.data(), n, perm.data(), scale.data(), &sign)) return false;
  for (std::int32_t j = 0; j < n; ++j) {
    std::fill(column.begin(), column.end(), 0.0);
    column[static_cast<std::size_t>(j)] = 1.0;
    LUSolve(A.data(), column.data(), n, perm.data(), work.data(), 0);
    for (std::int32_t i = 0; i < n; ++i) inverse[static_cast<std::size_t>(j) * size + i] = column[static_cast<std::size_t>(i)];
  }
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j)
      packed[static_cast<std::size_t>(PackedRow(i) + j)] =
          0.5 * (inverse[static_cast<std::size_t>(j) * size + i] + inverse[static_cast<std::size_t>(i) * size + j]);
  return true;
}

// Whether the function curves down at x along the eigenvector of the
// smallest eigenvalue of the Hessian scaled to unit diagonal (`root` holds
// the scales), by more than the second difference along it may err: a
// Hessian that only fails to factor may be singular, a parameter that
// drops out or moves with others; one that curves down shows a saddle.
bool CurvesDown(Line& line, const std::vector<double>& scaled, const std::vector<double>& root, double f0) {
  const std::int32_t n = line.s->nParams;
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> z(size * size), d(size), e(size);
  SymTridiagonalize(scaled.data(), n, z.data(), d.data(), e.data());
  if (SymTridiagonalQL(n, z.data(), d.data(), e.data()) != 0 || !(d[size - 1] < 0.0)) return false;
  for (std::size_t i = 0; i < size; ++i) line.u[i] = z[(size - 1) * size + i] / root[i];
  Estimate second, first;
  // Along u the function changes by a half over about 1 / sqrt(|d|).
  if (!AlongLine(line, 1.0 / std::sqrt(-d[size - 1]), f0, second, first)) return false;
  return second.value < 0.0 && second.error < -second.value;
}

// What the Hessian at x must be for its inverse to serve.
enum class Needed {
  kDefinite,
  // Positive definite, or else only invertible (at a bound that holds the
  // function may curve down across it); `invertibleOnly` tells which.
  kDefiniteOrInvertible
};

// The Hessian at x and its inverse into invHessian.
HessianTrouble HessianAt(OptimizerState* s, ObjectiveFn objective, void* user, GradientAtEstimates* gradient,
                         Needed needed, bool* invertibleOnly = nullptr) {
  const bool definite = needed == Needed::kDefinite;
  const std::int32_t n = s->nParams;
  if (n <= 0) return HessianTrouble::kNone;
  const double f0 = objective(s->x, user);
  if (!Usable(f0)) return HessianTrouble::kNotEvaluable;
  if (gradient) {
    gradient->gradient.assign(static_cast<std::size_t>(n), 0.0);
    gradient->uncertainty.assign(static_cast<std::size_t>(n), HUGE_VAL);
  }
  Line line = Along(s, objective, user);
  std::vector<double> root(static_cast<std::size_t>(n)), sign(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    Estimate second, first;
    if (!DiagonalElement(line, i, s->invHessian[PackedRow(i) + i], f0, second, first))
      return HessianTrouble::kNotEvaluable;
    // A value lost in its own error says nothing of its sign; one that is
    // exactly 0 is a function flat along the parameter.
    const double relativeError = second.value == 0.0 ? 0.0 : second.error / std::fabs(second.value);
    if (relativeError > kMostRelativeError) return HessianTrouble::kInaccurate;
    // Within its error (checked above) a negative value is a direction the
    // function curves down along.
    if (definite && second.value < 0.0) return HessianTrouble::kIndefinite;
    if (second.value == 0.0) return HessianTrouble::kNotPositiveDefinite;
    root[static_cast<std::size_t>(i)] = std::sqrt(std::fabs(second.value));
    sign[static_cast<std::size_t>(i)] = second.value > 0.0 ? 1.0 : -1.0;
    if (gradient && first.found) {
      gradient->gradient[static_cast<std::size_t>(i)] = first.value;
      gradient->uncertainty[static_cast<std::size_t>(i)] = first.error;
    }
  }
  // The Hessian scaled to unit diagonal, so that the factor's pivot tests
  // see correlations whatever the parameters' units. The correlation of i
  // and j is half of what the second derivative along the sum of their
  // scaled axes exceeds that of the axes alone by; along the sum or the
  // difference, whichever the approximation says curves more, so that the
  // derivative taken is never a small difference of large values.
  std::vector<double> scaled(static_cast<std::size_t>(PackedSize(n)));
  for (std::int32_t i = 0; i < n; ++i) {
    scaled[static_cast<std::size_t>(PackedRow(i) + i)] = sign[static_cast<std::size_t>(i)];
    for (std::int32_t j = 0; j < i; ++j) {
      const double direction = s->invHessian[PackedRow(i) + j] > 0.0 ? -1.0 : 1.0;
      std::fill(line.u.begin(), line.u.end(), 0.0);
      line.u[static_cast<std::size_t>(i)] = 1.0 / root[static_cast<std::size_t>(i)];
      line.u[static_cast<std::size_t>(j)] = direction / root[static_cast<std::size_t>(j)];
      Estimate second, first;
      // Along u the function changes by a half over about 1 / sqrt(2).
      if (!AlongLine(line, std::sqrt(0.5), f0, second, first)) return HessianTrouble::kNotEvaluable;
      const double axes = sign[static_cast<std::size_t>(i)] + sign[static_cast<std::size_t>(j)];
      scaled[static_cast<std::size_t>(PackedRow(i) + j)] = direction * (second.value - axes) / 2.0;
    }
  }
  const std::vector<double> hessian = scaled;
  bool factored = true;
  for (std::int32_t i = 0; i < n && factored; ++i) factored = sign[static_cast<std::size_t>(i)] > 0.0;
  factored = factored && SymPackedFactor(scaled.data(), n, kPackedInverse, nullptr, nullptr) == n;
  if (!factored) {
    if (definite)
      return CurvesDown(line, hessian, root, f0) ? HessianTrouble::kIndefinite : HessianTrouble::kNotPositiveDefinite;
    scaled = hessian;
    if (!InvertSymmetric(scaled, n)) return HessianTrouble::kNotPositiveDefinite;
    *invertibleOnly = true;
  }
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j)
      s->invHessian[PackedRow(i) + j] =
          scaled[static_cast<std::size_t>(PackedRow(i) + j)] / (root[static_cast<std::size_t>(i)] * root[static_cast<std::size_t>(j)]);
  return HessianTrouble::kNone;
}

}  // namespace

namespace {

// The objective on the subspace x + Z z of the r orthonormal columns of Z.
struct SubspaceObjective {
  ObjectiveFn objective;
  void* user;
  std::vector<double> base;
  const std::vector<double>* Z;
  std::int32_t r;
  std::vector<double> point;
};

double SubspaceValue(const double* z, void* user) {
  auto* o = static_cast<SubspaceObjective*>(user);
  const std::size_t n = o->base.size();
  for (std::size_t i = 0; i < n; ++i) {
    double v = o->base[i];
    for (std::int32_t a = 0; a < o->r; ++a) v += (*o->Z)[static_cast<std::size_t>(a) * n + i] * z[a];
    o->point[i] = v;
  }
  return o->objective(o->point.data(), o->user);
}

// Whether the objective keeps its value exactly when parameter i alone
// moves, by small and by large steps either way (points where it has no
// value say nothing).
bool FlatAlong(const OptimizerState* s, ObjectiveFn objective, void* user, std::int32_t i, double f0,
               std::vector<double>& point) {
  int seen = 0;
  const double scale = std::fmax(std::fabs(s->x[i]), 1.0);
  for (const double step : {1e-6, 1e-3, 1e-1})
    for (const double sign : {1.0, -1.0}) {
      point[static_cast<std::size_t>(i)] = s->x[i] + sign * step * scale;
      const double v = objective(point.data(), user);
      point[static_cast<std::size_t>(i)] = s->x[i];
      if (!Usable(v)) continue;
      if (v != f0) return false;
      ++seen;
    }
  return seen >= 2;
}

}  // namespace

std::vector<std::int32_t> FlatParameters(const OptimizerState* s, ObjectiveFn objective, void* user) {
  std::vector<std::int32_t> flat;
  const double f0 = objective(s->x, user);
  if (!Usable(f0)) return flat;
  std::vector<double> point(s->x, s->x + s->nParams);
  for (std::int32_t i = 0; i < s->nParams; ++i)
    if (FlatAlong(s, objective, user, i, f0, point)) flat.push_back(i);
  objective(s->x, user);
  return flat;
}

HessianTrouble InvertHessianInSubspace(OptimizerState* s, ObjectiveFn objective, void* user,
                                       const std::vector<double>& Z, std::int32_t r, GradientAtEstimates* gradient,
                                       std::vector<double>* reducedInverse) {
  const std::int32_t n = s->nParams;
  const auto nn = static_cast<std::size_t>(n);
  SubspaceObjective o{objective, user, std::vector<double>(s->x, s->x + n), &Z, r, std::vector<double>(nn, 0.0)};
  // The search's approximation seen along the columns sets the scale of
  // the first differences tried.
  std::vector<double> z(static_cast<std::size_t>(r), 0.0), reduced(static_cast<std::size_t>(PackedSize(r)), 0.0);
  for (std::int32_t a = 0; a < r; ++a)
    for (std::int32_t b = 0; b <= a; ++b) {
      double sum = 0.0;
      for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
          sum += Z[static_cast<std::size_t>(a) * nn + static_cast<std::size_t>(i)] * s->invHessian[PackedIndex(i, j)] *
                 Z[static_cast<std::size_t>(b) * nn + static_cast<std::size_t>(j)];
      reduced[static_cast<std::size_t>(PackedRow(a) + b)] = sum;
    }
  OptimizerState sub;
  sub.nParams = r;
  sub.x = z.data();
  sub.invHessian = reduced.data();
  const HessianTrouble trouble = HessianAt(&sub, SubspaceValue, &o, gradient, Needed::kDefinite);
  objective(s->x, user);
  if (trouble != HessianTrouble::kNone) return trouble;
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (std::int32_t a = 0; a < r; ++a)
        for (std::int32_t b = 0; b < r; ++b)
          sum += Z[static_cast<std::size_t>(a) * nn + static_cast<std::size_t>(i)] * reduced[static_cast<std::size_t>(PackedIndex(a, b))] *
                 Z[static_cast<std::size_t>(b) * nn + static_cast<std::size_t>(j)];
      s->invHessian[PackedRow(i) + j] = sum;
    }
  if (reducedInverse) *reducedInverse = reduced;
  return HessianTrouble::kNone;
}

namespace {

// Steps of the gradient differences, in the approximation's standard
// errors: small enough that the extrapolated differences hold ten digits
// where the function bends well within one standard error (a GARCH on a
// few hundred entries), large enough that the rounding of the gradient
// stays below that on millions of entries.
constexpr double kGradientStepInErrors = 1e-3;
// A standard error this many times off the step's scale sets the steps
// again from the Hessian just formed.
constexpr double kStepScaleTolerance = 10.0;
// The largest relative asymmetry of the differenced Hessian that still
// counts as one.
constexpr double kMostAsymmetry = 1e-4;

// Columns of the Hessian by central differences of the exact gradient at
// steps h and 2h, extrapolated as (4 D(h) - D(2h)) / 3 (error of order
// h^4); false where the function has no value at a point they need.
bool GradientColumns(OptimizerState* s, void* user, const std::vector<double>& steps, std::vector<double>& dense) {
  const std::int32_t n = s->nParams;
  const auto nn = static_cast<std::size_t>(n);
  std::vector<double> point(s->x, s->x + n), g(nn), unused(nn);
  std::vector<double> D[2];
  for (std::int32_t i = 0; i < n; ++i) {
    const double h = steps[static_cast<std::size_t>(i)];
    for (int k = 0; k < 2; ++k) {
      const double step = k == 0 ? h : 2.0 * h;
      D[k].assign(nn, 0.0);
      for (const double sign : {1.0, -1.0}) {
        point[static_cast<std::size_t>(i)] = s->x[i] + sign * step;
        if (!Usable(s->exactGradient(point.data(), g.data(), unused.data(), user))) return false;
        for (std::size_t j = 0; j < nn; ++j) D[k][j] += sign * g[j] / (2.0 * step);
      }
      point[static_cast<std::size_t>(i)] = s->x[i];
    }
    for (std::size_t j = 0; j < nn; ++j) dense[static_cast<std::size_t>(i) * nn + j] = (4.0 * D[0][j] - D[1][j]) / 3.0;
  }
  return true;
}

// The Hessian at x by differences of the exact gradient, and its inverse
// into invHessian; the gradient there is the exact one.
HessianTrouble HessianFromGradients(OptimizerState* s, void* user, GradientAtEstimates* gradient) {
  const std::int32_t n = s->nParams;
  s->flatParameters.clear();
  if (n <= 0) return HessianTrouble::kNone;
  const auto nn = static_cast<std::size_t>(n);
  std::vector<double> g0(nn), uncertainty(nn);
  if (!Usable(s->exactGradient(s->x, g0.data(), uncertainty.data(), user))) return HessianTrouble::kNotEvaluable;
  std::vector<double> steps(nn), dense(nn * nn), packed(static_cast<std::size_t>(PackedSize(n)));
  for (std::int32_t i = 0; i < n; ++i) {
    const double v = s->invHessian[PackedRow(i) + i];
    const double scale = Usable(v) && v > 0.0 ? std::sqrt(v) : 0.1 * std::fmax(std::fabs(s->x[i]), 1.0);
    steps[static_cast<std::size_t>(i)] = kGradientStepInErrors * scale;
  }
  std::vector<double> root(nn);
  for (int attempt = 0;; ++attempt) {
    if (!GradientColumns(s, user, steps, dense)) return HessianTrouble::kNotEvaluable;
    for (std::int32_t i = 0; i < n; ++i) {
      const double d = dense[static_cast<std::size_t>(i) * nn + static_cast<std::size_t>(i)];
      // A column that does not move says nothing of the curvature.
      if (d == 0.0) return HessianTrouble::kNotPositiveDefinite;
      if (d < 0.0) return HessianTrouble::kIndefinite;
      root[static_cast<std::size_t>(i)] = std::sqrt(d);
    }
    // Scaled to unit diagonal, so that the factor's pivot tests see
    // correlations whatever the parameters' units.
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j) {
        const double a = dense[static_cast<std::size_t>(i) * nn + static_cast<std::size_t>(j)];
        const double b = dense[static_cast<std::size_t>(j) * nn + static_cast<std::size_t>(i)];
        const double r = root[static_cast<std::size_t>(i)] * root[static_cast<std::size_t>(j)];
        if (std::fabs(a - b) > kMostAsymmetry * r) return HessianTrouble::kInaccurate;
        packed[static_cast<std::size_t>(PackedRow(i) + j)] = 0.5 * (a + b) / r;
      }
    const std::vector<double> scaled = packed;
    if (SymPackedFactor(packed.data(), n, kPackedInverse, nullptr, nullptr) != n) {
      const auto size = nn;
      std::vector<double> z(size * size), d(size), e(size);
      SymTridiagonalize(scaled.data(), n, z.data(), d.data(), e.data());
      const bool down = SymTridiagonalQL(n, z.data(), d.data(), e.data()) == 0 && d[size - 1] < -kMostAsymmetry;
      return down ? HessianTrouble::kIndefinite : HessianTrouble::kNotPositiveDefinite;
    }
    bool rescale = false;
    for (std::int32_t i = 0; i < n; ++i) {
      const double error = std::sqrt(packed[static_cast<std::size_t>(PackedRow(i) + i)]) / root[static_cast<std::size_t>(i)];
      const double wanted = kGradientStepInErrors * error;
      const double ratio = steps[static_cast<std::size_t>(i)] / wanted;
      if (ratio > kStepScaleTolerance || ratio < 1.0 / kStepScaleTolerance) rescale = true;
      steps[static_cast<std::size_t>(i)] = wanted;
    }
    if (!rescale || attempt == 1) break;
  }
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j)
      s->invHessian[PackedRow(i) + j] =
          packed[static_cast<std::size_t>(PackedRow(i) + j)] / (root[static_cast<std::size_t>(i)] * root[static_cast<std::size_t>(j)]);
  if (gradient) {
    gradient->gradient = g0;
    gradient->uncertainty = uncertainty;
  }
  return HessianTrouble::kNone;
}

}  // namespace

HessianTrouble InvertHessianForNewtonSteps(OptimizerState* s, ObjectiveFn objective, void* user,
                                           GradientAtEstimates* gradient) {
  if (s->exactGradient) return HessianFromGradients(s, user, gradient);
  s->flatParameters.clear();
  return HessianAt(s, objective, user, gradient, Needed::kDefinite);
}

HessianTrouble InvertHessianAtEstimates(OptimizerState* s, ObjectiveFn objective, void* user,
                                        GradientAtEstimates* gradient) {
  if (s->exactGradient) return HessianFromGradients(s, user, gradient);
  // A parameter the objective does not change with has no curvature to
  // invert: the Hessian is that of the others, its row 0.
  s->flatParameters = FlatParameters(s, objective, user);
  if (s->flatParameters.empty()) return HessianAt(s, objective, user, gradient, Needed::kDefinite);
  const std::int32_t n = s->nParams;
  const auto nn = static_cast<std::size_t>(n);
  std::vector<double> Z;
  std::vector<std::int32_t> free;
  for (std::int32_t i = 0, k = 0; i < n; ++i) {
    if (k < static_cast<std::int32_t>(s->flatParameters.size()) && s->flatParameters[static_cast<std::size_t>(k)] == i) {
      ++k;
      continue;
    }
    free.push_back(i);
    Z.resize(Z.size() + nn, 0.0);
    Z[Z.size() - nn + static_cast<std::size_t>(i)] = 1.0;
  }
  const auto r = static_cast<std::int32_t>(free.size());
  GradientAtEstimates reduced;
  const HessianTrouble trouble =
      InvertHessianInSubspace(s, objective, user, Z, r, gradient ? &reduced : nullptr, nullptr);
  if (gradient && trouble == HessianTrouble::kNone) {
    gradient->gradient.assign(nn, 0.0);
    gradient->uncertainty.assign(nn, 0.0);
    for (std::int32_t a = 0; a < r; ++a) {
      const auto i = static_cast<std::size_t>(free[static_cast<std::size_t>(a)]);
      gradient->gradient[i] = reduced.gradient[static_cast<std::size_t>(a)];
      gradient->uncertainty[i] = reduced.uncertainty[static_cast<std::size_t>(a)];
    }
  }
  return trouble;
}

namespace {

// H - (J H)' (J H J')^-1 (J H) for the active rows J of the binding, with a
// general inverse of J H J' (H need not be definite); false when that is
// singular.
bool ProjectOnConstraints(std::vector<double>& H, const ParmsetBinding& b, std::int32_t n) {
  const std::int32_t k = b.nActive;
  const auto nn = static_cast<std::size_t>(n);
  std::vector<double> JH(static_cast<std::size_t>(k) * nn, 0.0), cross(static_cast<std::size_t>(PackedSize(k)));
  for (std::int32_t r = 0; r < k; ++r)
    for (std::int32_t j = 0; j < n; ++j)
      for (std::int32_t i = 0; i < n; ++i)
        JH[static_cast<std::size_t>(r) * nn + j] += b.jacobian[static_cast<std::ptrdiff_t>(r) * n + i] * H[static_cast<std::size_t>(PackedIndex(i, j))];
  for (std::int32_t r = 0; r < k; ++r)
    for (std::int32_t c = 0; c <= r; ++c) {
      double sum = 0.0;
      for (std::int32_t i = 0; i < n; ++i) sum += JH[static_cast<std::size_t>(r) * nn + i] * b.jacobian[static_cast<std::ptrdiff_t>(c) * n + i];
      cross[static_cast<std::size_t>(PackedRow(r) + c)] = sum;
    }
  if (!InvertSymmetric(cross, k)) return false;
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (std::int32_t r = 0; r < k; ++r)
        for (std::int32_t c = 0; c < k; ++c)
          sum += JH[static_cast<std::size_t>(r) * nn + i] * cross[static_cast<std::size_t>(PackedIndex(r, c))] *
                 JH[static_cast<std::size_t>(c) * nn + j];
      H[static_cast<std::size_t>(PackedRow(i) + j)] -= sum;
    }
  return true;
}

// Whether the projected inverse V is a covariance: no variance below 0
// and, scaled to unit diagonal (rows of variance 0 left at 0), no
// eigenvalue below 0 beyond rounding. A diagonal alone can hide a
// direction the function curves down along the constraints. The variance
// of a parameter a constraint fixes is 0 but for the rounding of the
// projection, of either sign: within that of its variance before
// (`unprojected`) its row and column are made 0.
bool IsCovariance(std::vector<double>& V, const double* unprojected, std::int32_t n) {
  constexpr double kRounding = 1e-8;
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> scale(size);
  for (std::int32_t i = 0; i < n; ++i) {
    const double v = V[static_cast<std::size_t>(PackedRow(i) + i)];
    if (std::fabs(v) <= kRounding * std::fabs(unprojected[PackedRow(i) + i])) {
      for (std::int32_t j = 0; j < n; ++j) V[static_cast<std::size_t>(PackedIndex(i, j))] = 0.0;
      continue;
    }
    if (v < 0.0) return false;
    scale[static_cast<std::size_t>(i)] = v > 0.0 ? 1.0 / std::sqrt(v) : 0.0;
  }
  std::vector<double> C(V.size()), z(size * size), d(size), e(size);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      const auto at = static_cast<std::size_t>(PackedRow(i) + j);
      C[at] = V[at] * scale[static_cast<std::size_t>(i)] * scale[static_cast<std::size_t>(j)];
    }
  SymTridiagonalize(C.data(), n, z.data(), d.data(), e.data());
  return SymTridiagonalQL(n, z.data(), d.data(), e.data()) == 0 && d[size - 1] >= -kRounding;
}

}  // namespace

static_assert(static_cast<int>(HessianTrouble::kNone) == 0, "OptimizerState::hessianTrouble is 0 for none");

void SettleVariableMetricCovariance(OptimizerState* s, ObjectiveFn objective, void* user, CovarianceAdvice advice,
                                    ParmsetBinding* binding) {
  if (s->method != kMethodBFGS && s->method != kMethodBFGSInequalities) return;
  if (s->hessianAtEstimates) return;
  const std::int32_t n = s->nParams;
  const std::vector<double> approximation(s->invHessian, s->invHessian + PackedSize(n));
  // At a bound that holds the function may curve down across it: what
  // counts is the curvature along the constraints. The inverse of an
  // invertible Hessian projected on them gives it, and is kept projected
  // (a later projection leaves it as it is).
  const bool projects = binding && binding->nActive > 0;
  bool invertibleOnly = false;
  HessianTrouble trouble = s->hessianTrouble ? static_cast<HessianTrouble>(s->hessianTrouble)
                           : projects ? HessianAt(s, objective, user, nullptr, Needed::kDefiniteOrInvertible, &invertibleOnly)
                                      : InvertHessianAtEstimates(s, objective, user);
  if (invertibleOnly) {
    std::vector<double> projected(s->invHessian, s->invHessian + PackedSize(n));
    if (!ProjectOnConstraints(projected, *binding, n) || !IsCovariance(projected, s->invHessian, n))
      trouble = HessianTrouble::kNotPositiveDefinite;
    if (trouble == HessianTrouble::kNone) std::copy(projected.begin(), projected.end(), s->invHessian);
    else std::copy(approximation.begin(), approximation.end(), s->invHessian);
  }
  if (trouble == HessianTrouble::kNone) {
    s->hessianAtEstimates = 1;
    return;
  }
  // Curving down along a direction no active constraint closes, the
  // function has no optimum at the estimates: a search whose steps became
  // too small there has stopped at a saddle, not converged.
  if (trouble == HessianTrouble::kIndefinite && s->status == 1) s->status = 2;
  const char* why = trouble == HessianTrouble::kNotEvaluable ? "has no value around the estimates"
                    : trouble == HessianTrouble::kInaccurate ? "cannot be differenced accurately there"
                                                             : "shows no optimum at the estimates";
  ReportWarning(3210, why, advice == CovarianceAdvice::kOrBhhh ? ", or use METHOD=BHHH" : "");
}
