#include "estimation/optimization/constrained_end.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/optimization/hessian_at_estimates.h"
#include "estimation/optimization/value_rounding.h"
#include "numerics/linalg/sym_eigen.h"
#include "numerics/matrix/lu_decomposition.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// Newton steps the end takes before it hands a point still short of the
// optimum back to the search.
constexpr int kMostEndSteps = 10;
// A constraint value within this share of the coefficients' size of 0
// holds with equality.
constexpr double kOnBound = 1e-9;
// Halvings of a step that makes the objective worse.
constexpr int kMostHalvings = 12;
// The move off a bound that tests whether the objective falls away from
// it, in the criterion's measure.
constexpr double kReleaseProbe = 1e-5;
// A Hessian taken before the estimates moved by more than this is taken
// again where they ended.
constexpr double kEndCovarianceShift = 1e-7;

bool Finite(double v) { return !IsNA(v) && std::isfinite(v); }

std::size_t At(std::int32_t i) { return static_cast<std::size_t>(i); }

double Scale(double x) { return std::fmax(std::fabs(x), 1.0); }

// How far inequality i holds at its value v (negative: passed); an
// equality holds by minus its distance from 0.
double Slack(const ParmsetBinding* b, std::int32_t i, double v) {
  switch (b->kinds[i]) {
    case kConstraintAtLeast: return v;
    case kConstraintAtMost: return -v;
    default: return -std::fabs(v);
  }
}

struct EndPoint {
  OptimizerState* s;
  ObjectiveFn objective;
  void* user;
  ParmsetBinding* b;
  std::int32_t n;
  std::int32_t m;

  std::vector<double> Values(const double* x) const {
    std::vector<double> v(At(std::max(m, 1)));
    b->constraintValues(x, v.data(), b->constraintUser);
    return v;
  }
  double Tolerance(const double* x) const {
    double size = 1.0;
    for (std::int32_t i = 0; i < n; ++i) size = std::fmax(size, std::fabs(x[i]));
    return kOnBound * size;
  }
  // The gradients of the listed constraints at x by central differences
  // (exact for the linear constraints bounds are), rows of n.
  std::vector<double> Gradients(const double* x, const std::vector<std::int32_t>& list) const {
    std::vector<double> rows(list.size() * At(n), 0.0), point(x, x + n);
    for (std::int32_t j = 0; j < n; ++j) {
      const double h = 1e-4 * Scale(x[j]);
      point[At(j)] = x[j] + h;
      const std::vector<double> up = Values(point.data());
      point[At(j)] = x[j] - h;
      const std::vector<double> down = Values(point.data());
      point[At(j)] = x[j];
      for (std::size_t k = 0; k < list.size(); ++k)
        rows[k * At(n) + At(j)] = (up[At(list[k])] - down[At(list[k])]) / (2.0 * h);
    }
    b->constraintValues(x, b->work, b->constraintUser);
    return rows;
  }
};

// The inverse of the k x k matrix G (by columns) into G; false when singular.
bool InvertSmall(std::vector<double>& G, std::int32_t k) {
  std::vector<double> lu = G, column(At(k)), work(At(k)), scale(At(k));
  std::vector<std::int32_t> perm(At(k));
  std::int32_t sign = 0;
  if (!LUDecompose(lu.data(), k, perm.data(), scale.data(), &sign)) return false;
  for (std::int32_t c = 0; c < k; ++c) {
    std::fill(column.begin(), column.end(), 0.0);
    column[At(c)] = 1.0;
    LUSolve(lu.data(), column.data(), k, perm.data(), work.data(), 0);
    for (std::int32_t r = 0; r < k; ++r) G[At(c) * At(k) + At(r)] = column[At(r)];
  }
  return true;
}

// R' (R R')^-1 (n x k, column c at c*n) for k rows R of n; false when the
// rows are dependent.
bool RightInverse(const std::vector<double>& R, std::int32_t k, std::int32_t n, std::vector<double>& out) {
  std::vector<double> G(At(k) * At(k));
  for (std::int32_t r = 0; r < k; ++r)
    for (std::int32_t c = 0; c < k; ++c) {
      double sum = 0.0;
      for (std::int32_t i = 0; i < n; ++i) sum += R[At(r) * At(n) + At(i)] * R[At(c) * At(n) + At(i)];
      G[At(c) * At(k) + At(r)] = sum;
    }
  if (k > 0 && !InvertSmall(G, k)) return false;
  out.assign(At(n) * At(k), 0.0);
  for (std::int32_t c = 0; c < k; ++c)
    for (std::int32_t i = 0; i < n; ++i) {
      double sum = 0.0;
      for (std::int32_t r = 0; r < k; ++r) sum += R[At(r) * At(n) + At(i)] * G[At(c) * At(k) + At(r)];
      out[At(c) * At(n) + At(i)] = sum;
    }
  return true;
}

// An orthonormal basis (columns of n) of the directions the rows R leave
// free. Rows that each move one parameter (bounds, and parameters the
// objective ignores) leave the other parameters' axes, which keeps the
// Hessian in the parameters' own units; other rows their null space.
std::vector<double> FreeDirections(const std::vector<double>& R, std::int32_t k, std::int32_t n, std::int32_t* r) {
  std::vector<char> fixed(At(n), 0);
  bool axes = true;
  for (std::int32_t row = 0; row < k && axes; ++row) {
    double largest = 0.0;
    for (std::int32_t i = 0; i < n; ++i) largest = std::fmax(largest, std::fabs(R[At(row) * At(n) + At(i)]));
    std::int32_t moved = -1, count = 0;
    for (std::int32_t i = 0; i < n; ++i)
      if (std::fabs(R[At(row) * At(n) + At(i)]) > 1e-12 * largest) moved = i, ++count;
    axes = count == 1;
    if (axes) fixed[At(moved)] = 1;
  }
  std::vector<double> Z;
  *r = 0;
  if (axes) {
    for (std::int32_t i = 0; i < n; ++i) {
      if (fixed[At(i)]) continue;
      Z.resize(Z.size() + At(n), 0.0);
      Z[Z.size() - At(n) + At(i)] = 1.0;
      ++*r;
    }
    return Z;
  }
  // The eigenvectors of R'R (rows scaled to length 1) of eigenvalue 0.
  std::vector<double> M(static_cast<std::size_t>(PackedSize(n)), 0.0), z(At(n) * At(n)), d(At(n)), e(At(n));
  for (std::int32_t row = 0; row < k; ++row) {
    double length = 0.0;
    for (std::int32_t i = 0; i < n; ++i) length += R[At(row) * At(n) + At(i)] * R[At(row) * At(n) + At(i)];
    if (length <= 0.0) continue;
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j)
        M[static_cast<std::size_t>(PackedRow(i) + j)] +=
            R[At(row) * At(n) + At(i)] * R[At(row) * At(n) + At(j)] / length;
  }
  SymTridiagonalize(M.data(), n, z.data(), d.data(), e.data());
  if (SymTridiagonalQL(n, z.data(), d.data(), e.data()) != 0) return Z;
  for (std::int32_t v = 0; v < n; ++v) {
    if (d[At(v)] > 1e-10) continue;
    Z.insert(Z.end(), z.begin() + static_cast<std::ptrdiff_t>(At(v) * At(n)),
             z.begin() + static_cast<std::ptrdiff_t>(At(v + 1) * At(n)));
    ++*r;
  }
  return Z;
}

// Moves x onto the constraints of `list` (their values 0) by Gauss-Newton
// steps on their gradients; a no-op for bounds already met. False when the
// rows are dependent.
bool OntoConstraints(const EndPoint& p, std::vector<double>& x, const std::vector<std::int32_t>& list) {
  const auto k = static_cast<std::int32_t>(list.size());
  if (k == 0) return true;
  for (int step = 0; step < 4; ++step) {
    const std::vector<double> v = p.Values(x.data());
    double largest = 0.0;
    for (const std::int32_t i : list) largest = std::fmax(largest, std::fabs(v[At(i)]));
    if (largest == 0.0) return true;
    std::vector<double> pinv;
    if (!RightInverse(p.Gradients(x.data(), list), k, p.n, pinv)) return false;
    for (std::int32_t c = 0; c < k; ++c)
      for (std::int32_t i = 0; i < p.n; ++i) x[At(i)] -= pinv[At(c) * At(p.n) + At(i)] * v[At(list[At(c)])];
  }
  return true;
}

// The objective on the constraints held: at x moved back onto them, so
// that differences along a curved constraint's tangent see the curvature
// it gives the objective (for linear constraints x itself).
struct HeldObjective {
  const EndPoint* p;
  const std::vector<std::int32_t>* list;
  std::vector<double> point;
};

double HeldValue(const double* x, void* user) {
  auto* h = static_cast<HeldObjective*>(user);
  h->point.assign(x, x + h->p->n);
  if (!OntoConstraints(*h->p, h->point, *h->list)) return NAValue;
  return h->p->objective(h->point.data(), h->p->user);
}

// Whether every inequality holds at x and every equality of `list` within
// the tolerance.
bool Feasible(const EndPoint& p, const double* x) {
  const std::vector<double> v = p.Values(x);
  const double tolerance = p.Tolerance(x);
  for (std::int32_t i = 0; i < p.m; ++i)
    if (Slack(p.b, i, v[At(i)]) < -tolerance) return false;
  return true;
}

// The objective's derivative per unit by which constraint i of the active
// rows moves off its value, the others held (column c of the right
// inverse): one-sided to the side an inequality holds on, central for an
// equality. NA where the objective has no value there.
double DerivativeOff(const EndPoint& p, const std::vector<double>& pinv, std::int32_t c, std::int32_t i, double f0,
                     double* fallOff) {
  const std::int32_t n = p.n;
  const double side = p.b->kinds[i] == kConstraintAtMost ? -1.0 : 1.0;
  double size = 0.0;
  for (std::int32_t j = 0; j < n; ++j) size = std::fmax(size, std::fabs(pinv[At(c) * At(n) + At(j)]) / Scale(p.s->x[j]));
  if (size <= 0.0) return NAValue;
  const double h = kReleaseProbe / size;
  std::vector<double> point(At(n));
  const auto value = [&](double t) {
    for (std::int32_t j = 0; j < n; ++j) point[At(j)] = p.s->x[j] + t * side * pinv[At(c) * At(n) + At(j)];
    return p.objective(point.data(), p.user);
  };
  *fallOff = 0.0;
  if (p.b->kinds[i] == kConstraintEqual) {
    const double up = value(h), down = value(-h);
    return Finite(up) && Finite(down) ? (up - down) / (2.0 * h) : NAValue;
  }
  const double f1 = value(h), f2 = value(2.0 * h);
  if (!Finite(f1) || !Finite(f2)) return NAValue;
  *fallOff = f0 - f1;
  return (4.0 * f1 - f2 - 3.0 * f0) / (2.0 * h);
}

// The criterion's measure of d beyond its error u.
double Criterion(const OptimizerState* s, const std::vector<double>& d, const std::vector<double>& u) {
  double criterion = 0.0;
  for (std::int32_t i = 0; i < s->nParams; ++i) {
    const double excess = std::fmax(std::fabs(d[At(i)]) - u[At(i)], 0.0);
    const double xi = std::fabs(s->x[i]);
    const double c = xi >= 1.0 ? excess / xi : excess;
    if (c > criterion || std::isnan(c)) criterion = c;
  }
  return criterion;
}

// The criterion's measure of a step d.
double MovedSize(const OptimizerState* s, const std::vector<double>& d) {
  double size = 0.0;
  for (std::int32_t i = 0; i < s->nParams; ++i) size = std::fmax(size, std::fabs(d[At(i)]) / Scale(s->x[i]));
  return size;
}

// The binding's record of the end: the constraints held, their Jacobian
// (with the signs the constrained step gives them) and multipliers.
void RecordActive(const EndPoint& p, const std::vector<std::int32_t>& list, const std::vector<double>& rows,
                  const std::vector<double>& lambda) {
  ParmsetBinding* b = p.b;
  b->nActive = static_cast<std::int32_t>(list.size());
  std::fill(b->activeFlags, b->activeFlags + p.m, 0);
  std::fill(b->multipliers, b->multipliers + p.m, 0.0);
  b->multiplierNorm = 0.0;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const std::int32_t i = list[k];
    const double sign = b->kinds[i] == kConstraintAtLeast ? -1.0 : 1.0;
    b->activeList[k] = i;
    b->activeFlags[i] = 1;
    b->everActive[i] = 1;
    b->activeMultipliers[k] = lambda[k];
    b->multiplierNorm += lambda[k] * lambda[k];
    b->multipliers[i] = p.s->maximizing ? -lambda[k] : lambda[k];
    for (std::int32_t j = 0; j < p.n; ++j)
      b->jacobian[static_cast<std::ptrdiff_t>(k) * p.n + j] = sign * rows[k * At(p.n) + At(j)];
  }
}

enum class EndResult { kConverged, kShort, kInfeasible };

EndResult Finish(EndPoint& p) {
  OptimizerState* s = p.s;
  const std::int32_t n = p.n;
  std::vector<char> letGo(At(std::max(p.m, 1)), 0);
  const std::vector<std::int32_t> flat = FlatParameters(s, p.objective, p.user);
  for (int round = 0; round < kMostEndSteps; ++round) {
    // A point the penalty left beyond a bound goes onto it.
    if (!MoveOntoConstraints(p.b, s->x)) return EndResult::kInfeasible;
    // The constraints held: equalities, and inequalities on their bound,
    // unless let go.
    std::vector<double> v = p.Values(s->x);
    const double tolerance = p.Tolerance(s->x);
    std::vector<std::int32_t> list;
    for (std::int32_t i = 0; i < p.m; ++i)
      if (p.b->kinds[i] == kConstraintEqual || (!letGo[At(i)] && Slack(p.b, i, v[At(i)]) <= tolerance))
        list.push_back(i);
    // Those within rounding of their bound go onto it (a variance 0, not
    // 1e-9).
    std::vector<double> onto(s->x, s->x + n);
    if (OntoConstraints(p, onto, list) && Feasible(p, onto.data())) {
      std::copy(onto.begin(), onto.end(), s->x);
      v = p.Values(s->x);
    }
    const double f0 = p.objective(s->x, p.user);
    if (!Finite(f0)) return EndResult::kShort;
    const auto k = static_cast<std::int32_t>(list.size());
    const std::vector<double> rows = p.Gradients(s->x, list);

    // A bound the objective falls away from is let go (the one it falls
    // from fastest); the others' multipliers are those of the end.
    std::vector<double> pinv, lambda(At(k), 0.0);
    if (k > 0 && RightInverse(rows, k, n, pinv)) {
      std::int32_t steepest = -1;
      double steepestFall = 0.0;
      for (std::int32_t c = 0; c < k; ++c) {
        const std::int32_t i = list[At(c)];
        double fall = 0.0;
        const double D = DerivativeOff(p, pinv, c, i, f0, &fall);
        if (!Finite(D)) continue;
        lambda[At(c)] = p.b->kinds[i] == kConstraintEqual ? D : -D;
        if (p.b->kinds[i] != kConstraintEqual && D < 0.0 && fall > 16.0 * ValueRounding(f0) &&
            Slack(p.b, i, v[At(i)]) >= -tolerance && (steepest < 0 || -D > steepestFall)) {
          steepest = i;
          steepestFall = -D;
        }
      }
      p.objective(s->x, p.user);
      if (steepest >= 0) {
        letGo[At(steepest)] = 1;
        continue;
      }
    }

    // The Hessian along the directions left free.
    std::vector<double> fixedRows = rows;
    for (const std::int32_t j : flat) {
      fixedRows.resize(fixedRows.size() + At(n), 0.0);
      fixedRows[fixedRows.size() - At(n) + At(j)] = 1.0;
    }
    std::int32_t r = 0;
    const std::vector<double> Z =
        FreeDirections(fixedRows, k + static_cast<std::int32_t>(flat.size()), n, &r);
    GradientAtEstimates g;
    std::vector<double> inverse;
    const std::vector<double> approximation(s->invHessian, s->invHessian + PackedSize(n));
    HeldObjective held{&p, &list, {}};
    const HessianTrouble trouble = InvertHessianInSubspace(s, HeldValue, &held, Z, r, &g, &inverse);
    if (trouble != HessianTrouble::kNone) {
      s->hessianTrouble = static_cast<std::int32_t>(trouble);
      return EndResult::kShort;
    }
    // The Newton step d = Z (Z'HZ)^-1 g and its error.
    std::vector<double> dz(At(r), 0.0), uz(At(r), 0.0), d(At(n), 0.0), u(At(n), 0.0);
    for (std::int32_t a = 0; a < r; ++a)
      for (std::int32_t c = 0; c < r; ++c) {
        const double h = inverse[static_cast<std::size_t>(PackedIndex(a, c))];
        dz[At(a)] += h * g.gradient[At(c)];
        uz[At(a)] += std::fabs(h) * g.uncertainty[At(c)];
      }
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t a = 0; a < r; ++a) {
        const double z = Z[At(a) * At(n) + At(i)];
        d[At(i)] += z * dz[At(a)];
        u[At(i)] += std::fabs(z) * uz[At(a)];
      }
    const double criterion = Criterion(s, d, u);
    const std::vector<double> start(s->x, s->x + n);

    // The step, up to the first inequality it would pass.
    std::vector<double> moved(At(n));
    for (std::int32_t i = 0; i < n; ++i) moved[At(i)] = s->x[i] - d[At(i)];
    const std::vector<double> after = p.Values(moved.data());
    double t = 1.0;
    std::int32_t blocking = -1;
    for (std::int32_t i = 0; i < p.m; ++i) {
      if (p.b->kinds[i] == kConstraintEqual || std::find(list.begin(), list.end(), i) != list.end()) continue;
      const double s0 = Slack(p.b, i, v[At(i)]), s1 = Slack(p.b, i, after[At(i)]);
      if (s1 >= -tolerance || s0 <= s1) continue;
      const double ti = std::fmax(s0, 0.0) / (s0 - s1);
      if (ti < t) t = ti, blocking = i;
    }
    // A bound let go that the step would pass at once binds after all.
    if (blocking >= 0 && letGo[At(blocking)] && t * MovedSize(s, d) <= tolerance) {
      letGo[At(blocking)] = 0;
      std::copy(approximation.begin(), approximation.end(), s->invHessian);
      continue;
    }
    bool taken = false;
    for (int halving = 0; halving <= kMostHalvings && !taken; ++halving, t *= 0.5) {
      for (std::int32_t i = 0; i < n; ++i) moved[At(i)] = s->x[i] - t * d[At(i)];
      // Onto the bound the step stopped at, and back onto the constraints
      // held (a curved one drifts).
      const std::vector<double> there = p.Values(moved.data());
      std::vector<std::int32_t> onto = list;
      for (std::int32_t i = 0; i < p.m; ++i)
        if (std::find(list.begin(), list.end(), i) == list.end() && Slack(p.b, i, there[At(i)]) <= tolerance) onto.push_back(i);
      if (!OntoConstraints(p, moved, onto) || !Feasible(p, moved.data())) continue;
      const double f1 = p.objective(moved.data(), p.user);
      if (!Finite(f1) || f1 > f0 + ValueRounding(f0)) continue;
      std::copy(moved.begin(), moved.end(), s->x);
      taken = true;
    }
    if (criterion <= s->cvCrit) {
      if (!taken) std::copy(start.begin(), start.end(), s->x);
      // Where the step moved the estimates the Hessian is taken again.
      if (CriterionOfMove(s, start.data()) > kEndCovarianceShift) {
        std::vector<double> again;
        GradientAtEstimates unused;
        if (InvertHessianInSubspace(s, HeldValue, &held, Z, r, &unused, &again) != HessianTrouble::kNone)
          std::copy(approximation.begin(), approximation.end(), s->invHessian);
      }
      p.objective(s->x, p.user);
      s->criterionValue = criterion;
      s->flatParameters = flat;
      RecordActive(p, list, rows, lambda);
      return EndResult::kConverged;
    }
    if (!taken) {
      std::copy(approximation.begin(), approximation.end(), s->invHessian);
      p.objective(s->x, p.user);
      return EndResult::kShort;
    }
    p.objective(s->x, p.user);
  }
  return EndResult::kShort;
}

}  // namespace

bool MoveOntoConstraints(ParmsetBinding* b, double* x, std::vector<std::int32_t>* heldOut) {
  constexpr int kMostRounds = 20;
  const EndPoint p{nullptr, nullptr, nullptr, b, b->nParams, b->nConstraints};
  std::vector<double> point(x, x + p.n);
  // Each constraint the point breaks is held from then on, an inequality
  // on its bound, so that mending one cannot break it again.
  // An inequality counts as broken by any amount (a variance bounded by 0
  // ends at 0, not -3e-9), an equality beyond the rounding of its value;
  // what rounding leaves after the last round is within the tolerance.
  std::vector<std::int32_t> held;
  bool dependent = false;
  for (int round = 0; round <= kMostRounds && !dependent; ++round) {
    const std::vector<double> v = p.Values(point.data());
    const double rounding = 1e-14 * Scale(p.Tolerance(point.data()) / kOnBound);
    bool broken = false;
    for (std::int32_t i = 0; i < p.m; ++i) {
      if (IsNA(v[At(i)])) return false;
      const double slack = Slack(b, i, v[At(i)]);
      if (b->kinds[i] == kConstraintEqual ? slack >= -rounding : slack >= 0.0) continue;
      broken = true;
      if (std::find(held.begin(), held.end(), i) == held.end()) held.push_back(i);
    }
    if (!broken) {
      std::copy(point.begin(), point.end(), x);
      return true;
    }
    if (round < kMostRounds) dependent = !OntoConstraints(p, point, held);
  }
  if (!dependent && Feasible(p, point.data())) {
    std::copy(point.begin(), point.end(), x);
    return true;
  }
  if (heldOut) *heldOut = held;
  return false;
}

bool RepairOntoConstraints(double* x, void* binding) {
  return MoveOntoConstraints(static_cast<ParmsetBinding*>(binding), x);
}

bool ConstrainedSearchGoesOn(OptimizerState* s, ObjectiveFn objective, void* user, ParmsetBinding* b) {
  if (s->status == 0 || s->method != kMethodBFGSInequalities || !b) return false;
  const int endStatus = s->status;
  const std::vector<double> approximation(s->invHessian, s->invHessian + PackedSize(s->nParams));
  EndPoint p{s, objective, user, b, s->nParams, b->nConstraints};
  const EndResult result = Finish(p);
  // The next BFGS update measures its step from where the end left x.
  std::copy(s->x, s->x + s->nParams, s->xNew);
  if (result == EndResult::kConverged) {
    s->status = 1;
    s->hessianAtEstimates = 1;
    s->hessianTrouble = 0;
    s->projectedOnConstraints = 1;
    return false;
  }
  std::copy(approximation.begin(), approximation.end(), s->invHessian);
  if (result == EndResult::kInfeasible) {
    s->status = 0;
    s->constraintsUnmet = 1;
    return false;
  }
  // Short of the optimum: on with the search, on central differences,
  // unless it already ran on them and stalled.
  if (endStatus == 2 && s->centralDifferences) {
    s->status = 2;
    return false;
  }
  s->status = 0;
  s->troubleCount = 0;
  s->hessianAtEstimates = 0;
  s->hessianTrouble = 0;
  if (s->derives < 2) s->derives = 2, s->derivativesChanged = 1;
  s->centralDifferences = 1;
  return true;
}

void PolishOnConstraints(OptimizerState* s, void* user, ParmsetBinding* b) {
  if (!b || b->nConstraints == 0 || s->nParams == 0 || !s->invHessian) return;
  const std::vector<double> approximation(s->invHessian, s->invHessian + PackedSize(s->nParams));
  EndPoint p{s, s->objective, user, b, s->nParams, b->nConstraints};
  const EndResult result = Finish(p);
  std::copy(approximation.begin(), approximation.end(), s->invHessian);
  s->hessianTrouble = 0;
  if (result == EndResult::kConverged) s->status = 1;
  else s->objective(s->x, user);
}
