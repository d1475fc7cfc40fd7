/*
 * Estimates the error, individual and period variances of a random-effects panel by equating sums
 * of squares of regression residuals to their expected values. MomentSystem runs the regressions a
 * method calls for, and each one adds a row to a small linear system whose unknowns are the
 * variances; Solve stores the solution in the panel work. The rows share the residuals, inverse
 * and group sums held in PanelRegWork, which the next regression overwrites, so the order of steps
 * within a method is fixed. For ML the moment solution is the starting point of a simplex search
 * on the filter's likelihood.
 */
#include "instructions/panel/variance_components.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/optimization/derivative_free.h"
#include "estimation/optimization/optimizer_state.h"
#include "estimation/panel/panel_filter.h"
#include "estimation/panel/two_way_cells.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/special/log_two_pi.h"

namespace {

// The numbers index the name table below, so the two must be kept in step.
enum VarianceComponentsMethod : std::int32_t { kWK = 1, kFB = 2, kWH = 3, kSA = 4, kML = 5, kGRE = 6, kWOO = 7, kNER = 8 };
// How a row allows for estimated coefficients: exact traces, an approximation from the number of
// coefficients, or no allowance at all.
enum Correction : std::int32_t { kFull = 1, kDegrees = 2, kNone = 3 };
const char* const kVarianceComponentsMethodNames[] = {"", "WK", "FB", "WH", "SA", "ML", "GREENE", "WOOLDRIDGE", "NER"};

// Entries of one triangle with its diagonal: 6 for n = 3.
std::size_t VarianceComponentsPackedSize(std::int32_t n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2; }

// Holds A x = q, where q has the observed sums of squares and A the weight of each variance in
// their expectations. x[0] is the error variance and the effects follow in the order of dims_. A
// method must add exactly n_ rows.
class MomentSystem {
 public:
  MomentSystem(PanelRegWork& p, std::int32_t method, std::int32_t correction)
      : p_(p), method_(method), correction_(correction), K_(p.K), N_(p.N) {
    if (p.effects != 2) dims_.push_back(1);
    if (p.effects != 1) dims_.push_back(2);
    n_ = 1 + static_cast<std::int32_t>(dims_.size());
    A_.assign(static_cast<std::size_t>(n_ * n_), 0.0);
    q_.assign(static_cast<std::size_t>(n_), 0.0);
    for (std::int32_t d : {1, 2}) {
      const std::int32_t groups = d == 1 ? p.panel.G1 : p.panel.G2;
      // The counts of the second dimension follow the G1 counts of the first in one array.
      const std::size_t base = d == 1 ? 0 : static_cast<std::size_t>(p.panel.G1);
      for (std::int32_t g = 0; g < groups; ++g) {
        const double c = p.panel.counts[base + static_cast<std::size_t>(g)];
        // Empty groups are left out of the number of groups: counts 3, 0 and 5 give G_ = 2 and S2_
        // = 9 + 25 = 34.
        if (c > 0) {
          G_[d] += 1.0;
          S2_[d] += c * c;
        }
      }
    }
    balanced_ = p.panel.balanced != 0;
  }

  void Run() {
    const bool both = p_.effects == 3;
    // The FB and GREENE sequences below yield two rows, one short of the three unknowns of a
    // two-way model.
    if (method_ == kNER || (both && (method_ == kFB || method_ == kGRE)))
      RaiseError(1431, kVarianceComponentsMethodNames[method_]);
    // Cross, CrossTrace and CrossProducts read these cells when the panel is unbalanced, so they
    // must be built before the first row; balanced panels use closed forms instead.
    if (both && !balanced_ && (method_ == kWK || method_ == kWH || method_ == kSA || method_ == kML))
      BuildTwoWayCellSums(p_.regressors, p_.range, p_.panel.dim1, p_.panel.dim2, p_.cells);
    switch (method_) {
      case kWK:
      // ML takes the same rows as WK, for its starting values.
      case kML:
        RowWithin();
        // Must follow RowWithin, whose coefficients and inverse it picks up, and precede the group
        // rows, which read the residuals' group sums.
        FixedResiduals();
        for (std::int32_t d : dims_) RowFixedGroups(d);
        break;
      case kFB:
      case kGRE:
        RowWithin();
        RowPooled();
        break;
      case kWH:
        RowPooled();
        for (std::int32_t d : dims_) RowPooledGroups(d);
        break;
      case kSA:
        RowWithin();
        for (std::int32_t d : dims_) RowBetweenGroups(d);
        break;
      case kWOO:
        RowPooled();
        for (std::int32_t d : dims_) RowPooledGroups(d);
        break;
      default:
        break;
    }
    Solve();
  }

 private:
  double& A(std::int32_t r, std::int32_t c) { return A_[static_cast<std::size_t>(r * n_ + c)]; }
  // Column of dimension d's variance in A. Periods are column 1 when they are the only effect and
  // column 2 when both are present.
  std::int32_t Unknown(std::int32_t d) const {
    return 1 + static_cast<std::int32_t>(std::find(dims_.begin(), dims_.end(), d) - dims_.begin());
  }
  std::int32_t Other(std::int32_t d) const { return d == 1 ? 2 : 1; }

  // Packed K x K group cross products of the regressors.
  std::vector<double> Between(std::int32_t flags) {
    std::vector<double> out(VarianceComponentsPackedSize(K_), 0.0);
    BuildBetweenCrossProducts(out.data(), p_.regressors, K_, p_, flags);
    return out;
  }
  double Trace(const std::vector<double>& P, const std::vector<double>& B) const {
    return K_ > 0 ? SymPackedInnerProduct(P.data(), B.data(), K_) : 0.0;
  }
  // tr(B1 P B2 P).
  double SandwichTrace(const std::vector<double>& B1, const std::vector<double>& P, const std::vector<double>& B2) const {
    if (K_ == 0) return 0.0;
    std::vector<double> s(VarianceComponentsPackedSize(K_));
    SymPackedSandwich(B2.data(), P.data(), s.data(), K_);
    return SymPackedInnerProduct(B1.data(), s.data(), K_);
  }

  // Sum over cells m(i,t)^2 / n(i) (d = 1) or / n(t) (d = 2), G_d when
  // balanced.
  double Cross(std::int32_t d) const {
    // Here each cell holds one entry: 10 individuals over 5 periods give 50 cells of 1/5, which is
    // 10, the number of individuals.
    if (balanced_) return G_[d];
    const TwoWayCellSums& c = p_.cells;
    double s = 0.0;
    for (std::int32_t b = 0; b < c.nB; ++b)
      for (std::int32_t a = 0; a < c.nA; ++a) {
        const double m = c.Cell(a, b);
        if (m != 0.0) s += m * m / (d == 1 ? c.CountA(a) : c.CountB(b));
      }
    return s;
  }
  std::vector<double> MarginSums(bool individuals, std::int32_t g) const {
    std::vector<double> v(static_cast<std::size_t>(K_));
    for (std::int32_t j = 0; j < K_; ++j)
      v[static_cast<std::size_t>(j)] = individuals ? p_.cells.SumA(j, g) : p_.cells.SumB(j, g);
    return v;
  }
  // tr(P V), V = sum over cells m/c (S_i T_t' + T_t S_i'), c = n(i) for
  // d = 1, n(t) for d = 2.
  double CrossTrace(const std::vector<double>& P, std::int32_t d) const {
    const TwoWayCellSums& c = p_.cells;
    std::vector<double> V(VarianceComponentsPackedSize(K_), 0.0);
    for (std::int32_t b = 0; b < c.nB; ++b) {
      const std::vector<double> T = MarginSums(false, b);
      for (std::int32_t a = 0; a < c.nA; ++a) {
        const double m = c.Cell(a, b);
        if (m == 0.0) continue;
        // A fresh copy for each cell, because the scaling below changes it in place, while T is
        // reused down the column.
        std::vector<double> S = MarginSums(true, a);
        const double f = m / (d == 1 ? c.CountA(a) : c.CountB(b));
        for (double& x : S) x *= f;
        SymPackedAddSymOuter(V.data(), S.data(), T.data(), K_);
      }
    }
    return Trace(P, V);
  }
  // tr(P U): d = 1 U = sum_t v_t v_t', v_t = sum_i m(i,t) S_i / n(i);
  // d = 2 U = sum_i v_i v_i', v_i = sum_t m(i,t) T_t / n(t).
  double CrossProducts(const std::vector<double>& P, std::int32_t d) const {
    const TwoWayCellSums& c = p_.cells;
    std::vector<double> U(VarianceComponentsPackedSize(K_), 0.0);
    const std::int32_t outer = d == 1 ? c.nB : c.nA, inner = d == 1 ? c.nA : c.nB;
    for (std::int32_t o = 0; o < outer; ++o) {
      std::vector<double> v(static_cast<std::size_t>(K_), 0.0);
      for (std::int32_t in = 0; in < inner; ++in) {
        const std::int32_t a = d == 1 ? in : o, b = d == 1 ? o : in;
        const double m = c.Cell(a, b);
        if (m == 0.0) continue;
        const std::vector<double> s = MarginSums(d == 1, d == 1 ? a : b);
        const double f = m / (d == 1 ? c.CountA(a) : c.CountB(b));
        for (std::int32_t j = 0; j < K_; ++j) v[static_cast<std::size_t>(j)] += f * s[static_cast<std::size_t>(j)];
      }
      SymPackedAddOuter(U.data(), v.data(), K_);
    }
    return Trace(P, U);
  }

  // The group sums of squares of the current residuals in dimension d.
  double GroupSquares(std::int32_t d, std::int32_t flags) {
    double out[8];
    PanelVarianceComponents(p_.Residuals(), d, p_.panel, flags, 0, out, p_.range);
    return out[2];
  }

  // The within residuals are free of the effects, so only the error variance enters and the other
  // coefficients stay 0. With 50 entries, 10 absorbed effects and 2 regressors the coefficient is
  // 50 - 10 - 2 = 38.
  void RowWithin() {
    PanelFilterRegression(p_, 1);
    const double r = p_.rank, D = p_.diffuse;
    q_[static_cast<std::size_t>(row_)] = p_.rss;
    A(row_, 0) = correction_ == kNone ? N_ - D : N_ - D - r;
    ++row_;
  }

  void FixedResiduals() {
    fixedInverse_ = p_.inverse;
    // Applies the within coefficients to the raw data, which leaves the effects in the residuals
    // for the group rows to measure.
    ComputeRawResiduals(p_);
    AccumulatePanelGroupSums(p_.Residuals(), p_.panel, p_.range);
  }

  // Group squares about the overall mean of those raw-data residuals. For 10 groups of 5 the group
  // variance has coefficient 50 - 250 / 50 = 45. In a balanced panel the other effect drops out:
  // with 5 periods of 10, Cross is 10 and 500 / 50 is 10.
  void RowFixedGroups(std::int32_t d) {
    const double q = GroupSquares(d, pvcflags::kBetween | pvcflags::kCentred);
    q_[static_cast<std::size_t>(row_)] = q;
    double e = G_[d] - 1.0;
    if (correction_ == kFull)
      e += Trace(fixedInverse_, Between(d | 0x10)) - Trace(fixedInverse_, Between(4 | 0x10));
    A(row_, 0) = e;
    A(row_, Unknown(d)) = N_ - S2_[d] / N_;
    if (dims_.size() == 2) A(row_, Unknown(Other(d))) = Cross(d) - S2_[Other(d)] / N_;
    ++row_;
  }

  // Pooled residuals keep every effect, so each variance in the model gets a coefficient. The
  // inverse, the rank and the group sums are kept for RowPooledGroups, which therefore has to come
  // after this row.
  void RowPooled() {
    PanelDirectRegression(p_, 6);
    pooledInverse_ = p_.inverse;
    pooledRank_ = p_.rank;
    const double r = p_.rank;
    q_[static_cast<std::size_t>(row_)] = p_.rss;
    A(row_, 0) = correction_ == kNone ? N_ : N_ - r;
    for (std::int32_t d : dims_) {
      // GREENE and WOOLDRIDGE use this for the effects under any correction.
      double a = N_ - r;
      if (method_ == kFB || method_ == kWH) {
        if (correction_ == kNone)
          a = N_;
        else if (correction_ == kDegrees)
          a = N_ - r * S2_[d] / N_;
        else
          a = N_ - Trace(pooledInverse_, Between(d));
      }
      A(row_, Unknown(d)) = a;
    }
    AccumulatePanelGroupSums(p_.Residuals(), p_.panel, p_.range);
    ++row_;
  }

  void RowPooledGroups(std::int32_t d) {
    const std::vector<double>& P = pooledInverse_;
    const double r = pooledRank_;
    const std::int32_t o = Other(d);
    const bool both = dims_.size() == 2;
    // This method has its own weighting and coefficients, so it returns before the correction is
    // looked at.
    if (method_ == kWOO) {
      q_[static_cast<std::size_t>(row_)] = GroupSquares(d, pvcflags::kBetween | pvcflags::kSquaredWeights);
      A(row_, 0) = N_ - r;
      A(row_, Unknown(d)) = S2_[d] - 3.0 * r;
      if (both) A(row_, Unknown(o)) = N_ - r;
      ++row_;
      return;
    }
    q_[static_cast<std::size_t>(row_)] = GroupSquares(d, pvcflags::kBetween);
    if (correction_ == kNone) {
      A(row_, 0) = G_[d];
      A(row_, Unknown(d)) = N_;
      if (both) A(row_, Unknown(o)) = Cross(d);
    } else if (correction_ == kDegrees) {
      A(row_, 0) = G_[d] - r;
      A(row_, Unknown(d)) = N_ - r * S2_[d] / N_;
      if (both) A(row_, Unknown(o)) = Cross(d) - r * S2_[o] / N_;
    } else {
      // bs has each group's outer product divided by its count, as the error term needs; bu is
      // undivided, as an effect shared by the whole group needs.
      const std::vector<double> bs = Between(d | 0x10), bu = Between(d);
      A(row_, 0) = G_[d] - Trace(P, bs);
      A(row_, Unknown(d)) = N_ - 2.0 * Trace(P, bu) + SandwichTrace(bs, P, bu);
      if (both) {
        // With one entry in each cell, the sum over cells reduces to twice G_d times the outer
        // product of the overall sums divided by the number of entries, so no cell table is
        // needed.
        const double x = balanced_ ? 2.0 * G_[d] * Trace(P, Between(4 | 0x10)) : CrossTrace(P, d);
        A(row_, Unknown(o)) = Cross(d) + SandwichTrace(bs, P, Between(o)) - x;
      }
    }
    ++row_;
  }

  // Uses the regression on the group sums of d itself, so each dimension gets its own inverse and
  // its own residuals, and the group sums are taken anew each time.
  void RowBetweenGroups(std::int32_t d) {
    PanelBetweenRegression(p_, d);
    AccumulatePanelGroupSums(p_.Residuals(), p_.panel, p_.range);
    const std::vector<double> P = p_.inverse;
    const double r = p_.rank;
    const std::int32_t o = Other(d);
    q_[static_cast<std::size_t>(row_)] = GroupSquares(d, pvcflags::kBetween);
    A(row_, 0) = correction_ == kNone ? G_[d] : G_[d] - r;
    A(row_, Unknown(d)) = correction_ == kNone      ? N_
                          : correction_ == kDegrees ? N_ - r * S2_[d] / N_
                                                    : N_ - Trace(P, Between(d));
    if (dims_.size() == 2) {
      double a = Cross(d);
      // In a balanced panel each v is the overall sum divided by the size of the other dimension,
      // so U becomes the overall outer product over G_o.
      if (correction_ == kFull) a -= balanced_ ? Trace(P, Between(4)) / G_[o] : CrossProducts(P, d);
      A(row_, Unknown(o)) = a;
    }
    ++row_;
  }

  // Elimination without pivoting; a zero pivot leaves a variance
  // undetermined.
  void Solve() {
    // Rows are not exchanged, so row c must carry unknown c. For instance, rows (38, 0) and (9,
    // 45) with q = 76 and 108 give an error variance of 76 / 38 = 2 and an effect variance of (108
    // - 18) / 45 = 2.
    for (std::int32_t c = 0; c < n_; ++c) {
      const double pivot = A(c, c);
      if (pivot == 0.0 || !std::isfinite(pivot)) RaiseError(1431, kVarianceComponentsMethodNames[method_]);
      for (std::int32_t r = c + 1; r < n_; ++r) {
        const double f = A(r, c) / pivot;
        for (std::int32_t k = c; k < n_; ++k) A(r, k) -= f * A(c, k);
        q_[static_cast<std::size_t>(r)] -= f * q_[static_cast<std::size_t>(c)];
      }
    }
    std::vector<double> x(static_cast<std::size_t>(n_));
    for (std::int32_t r = n_ - 1; r >= 0; --r) {
      double s = q_[static_cast<std::size_t>(r)];
      for (std::int32_t k = r + 1; k < n_; ++k) s -= A(r, k) * x[static_cast<std::size_t>(k)];
      x[static_cast<std::size_t>(r)] = s / A(r, r);
    }
    PanelWork& w = p_.panel;
    w.vRandom = x[0];
    // An effect outside the model gets variance 0, and so does one whose moment estimate is
    // negative. The error variance is stored as solved.
    const auto effect = [&](std::int32_t d) {
      return std::find(dims_.begin(), dims_.end(), d) == dims_.end()
                 ? 0.0
                 : std::max(0.0, x[static_cast<std::size_t>(Unknown(d))]);
    };
    w.vIndiv = effect(1);
    w.vTime = effect(2);
  }

  PanelRegWork& p_;
  std::int32_t method_, correction_, K_;
  double N_;
  std::vector<std::int32_t> dims_;
  // row_ is the next row to fill; each row method advances it.
  std::int32_t n_ = 0, row_ = 0;
  std::vector<double> A_, q_;
  // Indexed by dimension 1 or 2; place 0 is unused.
  double G_[3] = {0, 0, 0}, S2_[3] = {0, 0, 0};
  bool balanced_ = false;
  std::vector<double> fixedInverse_, pooledInverse_;
  double pooledRank_ = 0;
};

// Minus the Gaussian log likelihood of the random-effects model at the
// variances x (error, then the effects' in the order of the unknowns).
double VarianceLikelihoodObjective(const double* x, void* user) {
  auto& p = *static_cast<PanelRegWork*>(user);
  PanelWork& w = p.panel;
  // The comparisons are negated so that a NaN is refused too, and x[2] is read only when there are
  // three parameters.
  if (!(x[0] > 0.0) || !(x[1] >= 0.0) || (p.effects == 3 && !(x[2] >= 0.0))) return NAValue;
  w.vRandom = x[0];
  w.vIndiv = p.effects == 2 ? 0.0 : x[1];
  w.vTime = p.effects == 1 ? 0.0 : p.effects == 2 ? x[1] : x[2];
  // The variances must already be stored, because this run takes them from the panel work and
  // leaves the sumLogF and rss used below.
  PanelFilterRegression(p, 2);
  const double value = 0.5 * (p.N * kLogTwoPi + w.sumLogF + p.rss);
  return std::isfinite(value) ? value : NAValue;
}

void MaximizeVarianceLikelihood(PanelRegWork& p) {
  PanelWork& w = p.panel;
  const std::int32_t n = p.effects == 3 ? 3 : 2;
  // The second place holds whichever effect is present when there is only one; the third is then
  // ignored because n is 2.
  double start[3] = {w.vRandom, p.effects == 2 ? w.vTime : w.vIndiv, w.vTime};
  OptimizerState state;
  InitOptimizerState(&state, n);
  state.iterations = 30;
  state.trace = 0;
  state.method = kMethodSimplex;
  SimplexWork simplex;
  AllocSimplex(&simplex, n, start, 0);
  // Vertex j < n scales parameter j by 1.1 (0.1 of the error variance
  // from 0); vertex n is the start.
  for (std::int32_t j = 0; j <= n; ++j) {
    double* v = simplex.Vertex(j);
    for (std::int32_t i = 0; i < n; ++i) v[i] = start[i];
    // A start of (2, 0) gives the vertices (2.2, 0), (2, 0.2) and (2, 0). Scaling a zero would
    // leave the vertex on the start and the simplex flat.
    if (j < n) v[j] = start[j] == 0.0 ? 0.1 * start[0] : start[j] * 1.1;
  }
  const double* best = RunSimplex(&simplex, &state, VarianceLikelihoodObjective, &p);
  if (!best) return;
  // Each trial overwrote the variances in the panel work and the last trial need not be the best,
  // so the best point is copied back.
  w.vRandom = best[0];
  w.vIndiv = p.effects == 2 ? 0.0 : best[1];
  w.vTime = p.effects == 1 ? 0.0 : p.effects == 2 ? best[1] : best[2];
}

}  // namespace

// The result is the three variances in p.panel. The last-solve fields of p are left from the
// auxiliary regressions, or from the last likelihood trial, and do not describe a fit at the final
// variances.
void EstimateVarianceComponents(PanelRegWork& p, std::int32_t method, std::int32_t correction) {
  MomentSystem(p, method, correction).Run();
  if (method == kML) MaximizeVarianceLikelihood(p);
}
