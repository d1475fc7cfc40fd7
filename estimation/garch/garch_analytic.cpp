// Analytic per-entry scores of the normal log density: the derivatives of
// H_t carried through the recursion beside it, from the variances and
// residuals the latest evaluation stored.
#include "estimation/garch/garch_analytic.h"

#include <algorithm>
#include <cmath>

#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// What a parameter is to the recursion.
enum class Role { kNone, kMean, kC, kA, kB, kD, kAlpha };

struct Parameter {
  Role role = Role::kNone;
  std::int32_t equation = 0, column = 0;  // mean
  std::int32_t lag = 0, index = 0;        // lag (from 1) and place in the block
};

// Finds what position p of the whole parameter vector stands for by comparing it with the model's
// offsets. A position that matches no handled block keeps the role kNone, which
// GarchAnalyticParameter reports as having no analytic score.
Parameter Classify(const GarchModel& g, std::int32_t p) {
  Parameter q;
  if (p < g.meanCount) {
    for (std::size_t i = 0; i < g.equations.size(); ++i) {
      const GarchEquation& e = g.equations[i];
      if (p >= e.offset && p < e.offset + e.regressors) {
        q.role = Role::kMean;
        q.equation = static_cast<std::int32_t>(i);
        q.column = p - e.offset;
      }
    }
    return q;
  }
  // Lag blocks lie one after another, each stride long. With offset 10, stride 3 and two lags, p =
  // 14 gives lag 4 / 3 + 1 = 2 and index 4 % 3 = 1. The stride test comes first because an absent
  // block would otherwise divide by zero.
  auto lagged = [&](Role role, std::int32_t offset, std::int32_t stride, std::int32_t lags) {
    if (stride <= 0 || p < offset || p >= offset + stride * lags) return false;
    q.role = role;
    q.lag = (p - offset) / stride + 1;
    q.index = (p - offset) % stride;
    return true;
  };
  if (p >= g.offC && p < g.offC + g.cSize) {
    q.role = Role::kC;
    q.index = p - g.offC;
    return q;
  }
  if (lagged(Role::kA, g.offA, g.A.stride, g.Q) || lagged(Role::kB, g.offB, g.B.stride, g.P)) return q;
  if (g.asymmetric && lagged(Role::kD, g.offD, g.D.stride, g.Q)) return q;
  if (g.n > 1 && g.form == garchform::kEWM && p == g.offCorr) q.role = Role::kAlpha;
  return q;
}

bool Bekk(const GarchModel& g) {
  return g.n > 1 && (g.form == garchform::kBEK || g.form == garchform::kDBE || g.form == garchform::kTBE);
}

// The n x n matrix (rows first) of a BEKK lag block, and the unit matrix
// of one of its coefficients.
void BekkMatrix(const GarchModel& g, const GarchBlock& b, const double* c, double* M) {
  const std::int32_t n = g.n;
  std::fill(M, M + n * n, 0.0);
  for (std::int32_t k = 0; k < b.stride; ++k) {
    std::int32_t row = 0, col = 0;
    if (b.kind == garchkind::kFull) row = k / n, col = k % n;
    else if (b.kind == garchkind::kDiagonal) row = col = k;
    else {  // lower: (i, j) at row j, column i
      // The packed lower triangle is unpacked as its transpose. For n = 3 and k = 4, row 2 starts
      // at 3 and row 3 at 6, so i = 2, and the coefficient goes to row 1, column 2.
      std::int32_t i = 0;
      while (PackedRow(i + 1) <= k) ++i;
      row = k - PackedRow(i);
      col = i;
    }
    M[row * n + col] = c[k];
  }
}

// The matrix is linear in its coefficients, so its derivative by coefficient k is the matrix built
// from a unit vector. Going through BekkMatrix keeps both in the same layout.
void UnitOf(const GarchModel& g, const GarchBlock& b, std::int32_t k, double* E) {
  std::vector<double> c(static_cast<std::size_t>(b.stride), 0.0);
  c[static_cast<std::size_t>(k)] = 1.0;
  BekkMatrix(g, b, c.data(), E);
}

// out = X' S Y + Y' S X (packed) for dense rows-first X, Y and packed S.
void SymmetricProduct(std::int32_t n, const double* X, const double* S, const double* Y, double* out) {
  // With Y a matrix and X its derivative this is the product rule for Y' S Y. The result is
  // symmetric, so the lower triangle is enough.
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      double v = 0.0;
      for (std::int32_t k = 0; k < n; ++k)
        for (std::int32_t l = 0; l < n; ++l) {
          const double s = S[PackedIndex(k, l)];
          v += X[k * n + i] * s * Y[l * n + j] + Y[k * n + i] * s * X[l * n + j];
        }
      out[PackedRow(i) + j] = v;
    }
}

}  // namespace

bool GarchAnalyticAvailable(const GarchModel& g) {
  // BEKK forms have already returned above, so these exclusions apply to the other forms alone.
  if (Bekk(g)) return true;
  // The integration rule makes a coefficient depend on the others.
  if (g.exponential || g.asymmetric || (g.integrated != 0 && (g.n == 1 || g.form == garchform::kDVE))) return false;
  return g.StandardForm();
}

bool GarchAnalyticParameter(const GarchModel& g, std::int32_t p) {
  const Role r = Classify(g, p).role;
  return r != Role::kNone && !(r == Role::kD);
}

// Moves forward through time, and at each entry forms dH_t for each listed parameter from its own
// earlier dH and de plus a direct part, then the score. Entries before t0 keep zero derivatives,
// so the presample counts as fixed. H, the residuals and their outer products are read as stored,
// so x must be the vector they were computed at.
void GarchAnalyticScores(const GarchModel& gc, const std::vector<std::int32_t>& parameters, const double* x,
                         std::vector<std::vector<double>>& scores) {
  GarchModel& g = const_cast<GarchModel&>(gc);
  const std::int32_t n = g.n, m = g.m, T = g.Entries();
  // Number of presample entries the arrays hold ahead of t0, which lets t - l reach back past the
  // start. With base 1 and t0 3, back is 2 and entry 1 sits at offset 0.
  const std::int32_t back = g.t0 - g.base;
  const std::size_t count = parameters.size();
  std::vector<Parameter> roles(count);
  for (std::size_t j = 0; j < count; ++j) roles[j] = Classify(g, parameters[j]);
  const std::size_t span = static_cast<std::size_t>(T + back) * m;
  std::vector<std::vector<double>> dH(count, std::vector<double>(span, 0.0)), de(count, std::vector<double>(span, 0.0));
  std::vector<double> inverse(static_cast<std::size_t>(m)), w(static_cast<std::size_t>(n)), u(static_cast<std::size_t>(n)),
      du(static_cast<std::size_t>(n)), direct(static_cast<std::size_t>(m)), work(static_cast<std::size_t>(m)),
      M(static_cast<std::size_t>(n) * n), E(static_cast<std::size_t>(n) * n), C(static_cast<std::size_t>(n) * n),
      term(static_cast<std::size_t>(m));
  const bool bekk = Bekk(g);
  const bool ewma = n > 1 && g.form == garchform::kEWM;
  const double alpha = ewma ? x[g.offCorr] : 0.0;
  // Only the listed parameters' rows are reset; scores must already have a row for each position
  // in the whole vector.
  for (std::size_t j = 0; j < count; ++j) scores[static_cast<std::size_t>(parameters[j])].assign(static_cast<std::size_t>(T), 0.0);
  auto at = [&](std::vector<double>& v, std::int32_t t) { return v.data() + static_cast<std::ptrdiff_t>(t - g.base) * m; };
  for (std::int32_t t = g.t0; t <= g.t1; ++t) {
    const double* H = g.VarianceAt(t);
    std::copy(H, H + m, inverse.begin());
    // The factoring inverts H_t in place, in the copy. A result other than n marks the entry
    // unusable: its score stays zero, but its derivatives are still formed because later entries
    // need them.
    const bool usable = SymPackedFactor(inverse.data(), n, kPackedInverse, nullptr, nullptr) == n;
    for (std::int32_t i = 0; i < n; ++i) u[i] = g.equations[static_cast<std::size_t>(i)].residuals[t];
    SymPackedTimesVector(inverse.data(), u.data(), w.data(), n);
    // With the condition flag on a standard form the first Q entries score zero as well; for t0 =
    // 3 and Q = 2 those are entries 3 and 4.
    const bool counted = usable && !(g.condition && g.StandardForm() && t < g.t0 + g.Q);
    for (std::size_t j = 0; j < count; ++j) {
      const Parameter& q = roles[j];
      double* dh = at(dH[j], t);
      std::fill(dh, dh + m, 0.0);
      std::fill(direct.begin(), direct.end(), 0.0);
      if (bekk) {
        // The chain part: derivatives of earlier variances pass through the B matrices, and those
        // of earlier residual products through the A matrices below.
        for (std::int32_t l = 1; l <= g.P; ++l) {
          BekkMatrix(g, g.B, x + g.offB + (l - 1) * g.B.stride, M.data());
          SymPackedCongruence(at(dH[j], t - l), M.data(), term.data(), work.data(), n, n);
          for (std::int32_t k = 0; k < m; ++k) dh[k] += term[k];
        }
        for (std::int32_t l = 1; l <= g.Q; ++l) {
          BekkMatrix(g, g.A, x + g.offA + (l - 1) * g.A.stride, M.data());
          SymPackedCongruence(at(de[j], t - l), M.data(), term.data(), work.data(), n, n);
          for (std::int32_t k = 0; k < m; ++k) dh[k] += term[k];
        }
        if (q.role == Role::kC) {
          // d(C C') = E C' + C E' with C lower triangular.
          std::fill(C.begin(), C.end(), 0.0);
          std::fill(E.begin(), E.end(), 0.0);
          for (std::int32_t a = 0; a < n; ++a)
            for (std::int32_t b = 0; b <= a; ++b) C[b * n + a] = x[g.offC + PackedRow(a) + b];  // C' rows first
          std::int32_t a = 0;
          while (PackedRow(a + 1) <= q.index) ++a;
          const std::int32_t b = q.index - PackedRow(a);
          E[b * n + a] = 1.0;  // E' rows first
          std::vector<double> I(static_cast<std::size_t>(m), 0.0);
          for (std::int32_t i = 0; i < n; ++i) I[PackedRow(i) + i] = 1.0;
          // (E')' I C' + (C')' I E' = E C' + C E'.
          SymmetricProduct(n, E.data(), I.data(), C.data(), direct.data());
        } else if (q.role == Role::kA || q.role == Role::kB) {
          // The direct part, where the coefficient itself moves: the lagged matrix X is held fixed
          // and only M changes, by the unit matrix E.
          const GarchBlock& blk = q.role == Role::kA ? g.A : g.B;
          const std::int32_t off = q.role == Role::kA ? g.offA : g.offB;
          BekkMatrix(g, blk, x + off + (q.lag - 1) * blk.stride, M.data());
          UnitOf(g, blk, q.index, E.data());
          const double* X = q.role == Role::kA ? g.OuterAt(t - q.lag) : g.VarianceAt(t - q.lag);
          SymmetricProduct(n, E.data(), X, M.data(), direct.data());
        }
      } else if (ewma) {
        // H_t is (1 - alpha) H_{t-1} + alpha u u'_{t-1}, so the derivative by alpha itself adds
        // the lagged outer product less the lagged variance.
        const double* hp = at(dH[j], t - 1);
        const double* ep = at(de[j], t - 1);
        for (std::int32_t k = 0; k < m; ++k) dh[k] = (1.0 - alpha) * hp[k] + alpha * ep[k];
        if (q.role == Role::kAlpha)
          for (std::int32_t k = 0; k < m; ++k) direct[k] = g.OuterAt(t - 1)[k] - g.VarianceAt(t - 1)[k];
      } else {
        // Here element k of H_t depends only on element k of the lagged arrays, so a coefficient's
        // direct part touches just its own element.
        for (std::int32_t k = 0; k < m; ++k) {
          double v = 0.0;
          for (std::int32_t l = 1; l <= g.P; ++l) v += x[g.offB + (l - 1) * g.B.stride + k] * at(dH[j], t - l)[k];
          for (std::int32_t l = 1; l <= g.Q; ++l) v += x[g.offA + (l - 1) * g.A.stride + k] * at(de[j], t - l)[k];
          dh[k] = v;
        }
        if (q.role == Role::kC) direct[q.index] = 1.0;
        if (q.role == Role::kA) direct[q.index] = g.OuterAt(t - q.lag)[q.index];
        if (q.role == Role::kB) direct[q.index] = g.VarianceAt(t - q.lag)[q.index];
      }
      for (std::int32_t k = 0; k < m; ++k) dh[k] += direct[k];
      // du_t and de_t.
      std::fill(du.begin(), du.end(), 0.0);
      // A residual falls by the regressor's value as its coefficient rises, and by 1 for a
      // constant. Variance parameters leave du at zero.
      if (q.role == Role::kMean) {
        const GarchEquation& eq = g.equations[static_cast<std::size_t>(q.equation)];
        const double* col = eq.constantOnly ? nullptr : eq.columns[static_cast<std::size_t>(q.column)];
        du[q.equation] = -(col ? col[t] : 1.0);
      }
      // Product rule for u_a u_b, in packed order. It is stored before the skip below, since later
      // entries read it even when this one is not counted.
      double* dE = at(de[j], t);
      for (std::int32_t a = 0, k = 0; a < n; ++a)
        for (std::int32_t b = 0; b <= a; ++b, ++k) dE[k] = du[a] * u[b] + u[a] * du[b];
      if (!counted) continue;
      // s = w' dH w / 2 - trace(H^-1 dH) / 2 - w' du.
      const double quad = SymPackedQuadForm(dh, w.data(), n);
      const double trace = SymPackedInnerProduct(inverse.data(), dh, n);
      double mean = 0.0;
      for (std::int32_t i = 0; i < n; ++i) mean += w[i] * du[i];
      scores[static_cast<std::size_t>(parameters[j])][static_cast<std::size_t>(t - g.t0)] =
          0.5 * quad - 0.5 * trace - mean;
    }
  }
}
