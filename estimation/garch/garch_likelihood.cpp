// The GARCH likelihood: presample, the variance recursions of every form,
// the mean-model residuals and the error densities.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/garch/garch_model.h"
#include "estimation/optimization/diagnostic_trace.h"
#include "numerics/distributions/bivariate_normal.h"
#include "numerics/distributions/multivariate_densities.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/special/gamma_functions.h"
#include "numerics/special/log_two_pi.h"

namespace {

// Computes minus the log likelihood of a GARCH model at a parameter vector, entry by entry from t0
// to t1. Each variance is built from variances and residual products that earlier entries left in
// the model's buffers, so the entries must run in order and the slots before t0 must be filled
// first. GarchEvaluate does that preparation and then picks one evaluator by series count,
// exponential flag and form. A second entry point, GarchPlainEvaluateWithScores, also returns the
// derivatives for a few one-series models by carrying them through the same recursion. Every
// evaluation overwrites the model's buffers, so two cannot share one model at the same time; an
// unusable variance or density makes the result NA.
constexpr double kHalfLogPi = 0.5723649429247001;
constexpr double kInverseTwoPi = 0.15915494309189535;
// The mean of |z| for a standard normal z, sqrt(2/pi). It is the presample value of |z| in the
// one-series exponential form.
constexpr double kMeanAbsNormal = 0.7978845608028654;

// Without signs a negative residual is selected. With signs, a positive sign selects u >= 0 and
// any other sign selects u < 0, so a zero residual counts as selected only under a positive sign.
bool Selected(const GarchModel& g, std::int32_t i) {
  if (g.signs.empty()) return g.u[i] < 0.0;
  return (g.signs[i] > 0.0) != (g.u[i] < 0.0);
}

// e_t = u u' and the selected asymmetric products.
void StoreProducts(GarchModel& g, std::int32_t t) {
  double* e = g.OuterAt(t);
  const std::int32_t n = g.n;
  for (std::int32_t i = 0, k = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j, ++k) e[k] = g.u[i] * g.u[j];
  // The asymmetric buffer is left alone unless the model keeps it, so readers must test
  // keepAsymmetric or asymmetric first.
  if (!g.keepAsymmetric) return;
  double* a = g.AsymAt(t);
  // A product survives only where both residuals are selected. With no signs, u = (-1, 2) gives e
  // = (1, -2, 4) in packed order and a = (1, 0, 0).
  for (std::int32_t i = 0, k = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j, ++k) a[k] = Selected(g, i) && Selected(g, j) ? e[k] : 0.0;
}

// A null column stands for a constant regressor of 1, so no column of ones has to be stored.
double ShiftValue(const GarchModel& g, std::int32_t r, std::int32_t t) {
  const double* z = g.shiftColumns[static_cast<std::size_t>(r)];
  return z ? z[t] : 1.0;
}

// Gives every lag slot before t0 the same fixed values, so the recursions need no special case for
// their first entries. It must run before any of them.
void FillPresample(GarchModel& g) {
  const std::int32_t m = g.m;
  const double* S = g.presample.data();
  const bool uniExp = g.n == 1 && g.exponential;
  // One slot is filled even when P is 0, because the EWM and DCC recursions read entry t - 1
  // whatever the lag counts are.
  for (std::int32_t k = 1; k <= std::max(g.P, std::int32_t{1}); ++k) {
    double* v = g.VarianceAt(g.t0 - k);
    // In the one-series exponential form the variance buffer holds log h, not h, for the presample
    // and the range alike.
    for (std::int32_t i = 0; i < m; ++i) v[i] = uniExp ? std::log(S[i]) : S[i];
  }
  for (std::int32_t k = 1; k <= std::max(g.Q, std::int32_t{1}); ++k) {
    double* e = g.OuterAt(g.t0 - k);
    // The same form keeps |z| in the outer-product buffer and the signed z in the asymmetric one,
    // hence the mean of |z| here and 0 below.
    for (std::int32_t i = 0; i < m; ++i) e[i] = uniExp ? kMeanAbsNormal : S[i];
    if (!g.keepAsymmetric) continue;
    double* a = g.AsymAt(g.t0 - k);
    for (std::int32_t i = 0; i < m; ++i) a[i] = uniExp ? 0.0 : g.expectedAsym[static_cast<std::size_t>(i)];
  }
}

// Failure is a flag rather than an NA in the total, so an evaluator may carry on past a bad entry,
// still fill the later contributions and report NA at the end.
struct Sum {
  double total = 0.0;
  bool failed = false;
};

// The few values of one entry's packed matrix: a plain loop, where a
// library copy would be a call per entry.
void CopyPacked(const double* from, std::int32_t m, double* to) {
  for (std::int32_t k = 0; k < m; ++k) to[k] = from[k];
}

// The steps after H_t: outputs, residuals, density, contribution, products.
// Returns false to stop the evaluation.
bool FinishEntry(GarchModel& g, const double* x, std::int32_t t, double* contributions, Sum& sum, bool standard,
                 bool stopEarly) {
  // The order matters: this hook runs once H_t is in g.h but before the residuals exist, while the
  // next one runs after the residuals and before the density.
  if (g.hooks.afterVariance) g.hooks.afterVariance(t, g.h.data(), g.hooks.context);
  GarchResiduals(g, x, t);
  if (g.hooks.afterResiduals) g.hooks.afterResiduals(t, g.u.data(), g.hooks.context);
  // The density takes its matrix through a writable pointer, so it works on a copy and g.h keeps
  // H_t.
  CopyPacked(g.h.data(), g.m, g.work.data());
  const double l = GarchLogDensity(g, g.work.data(), g.u.data());
  // The contribution is stored before the test, so a failing entry shows up as NA in its own
  // place.
  if (contributions) contributions[t - g.t0] = l;
  if (IsNA(l)) {
    sum.failed = true;
    if (stopEarly) return false;
  } else if (!(standard && g.condition && t < g.t0 + g.Q)) {
    // Under conditioning the standard recursion leaves its first Q entries out of the total,
    // though their contributions were written above. With Q = 2 the sum starts at t0 + 2.
    sum.total += l;
  }
  return true;
}

// The sign is turned here because the callers minimise; the contributions keep the sign of the log
// density.
double Result(const Sum& s) { return s.failed ? NAValue : -s.total; }

void SetEntry(GarchModel& g, std::int32_t t) {
  if (g.hooks.setEntry) g.hooks.setEntry(t, g.hooks.context);
}

// ---- One series, normal errors, nothing to call per entry

// True when the standard recursion of one series needs no hook, user
// density, asymmetry or variance shift at any entry: the evaluation is then
// one plain loop, with the same arithmetic in the same order.
bool PlainUnivariate(const GarchModel& g) {
  const GarchHooks& k = g.hooks;
  return g.n == 1 && !g.exponential && g.distribution == 1 && !g.asymmetric && !g.keepAsymmetric && g.shiftRegressors == 0 &&
         !k.afterVariance && !k.afterResiduals && !k.density && !k.setEntry;
}

// The sum of the logarithms of the variances where the value only tells
// whether the likelihood has one (the gradient's sweeps): one logarithm of
// the product of each block of them, close to the sum of their own
// logarithms but not rounded as the search's values are.
class VarianceLogSum {
 public:
  void Add(double v) {
    block_[count_++] = v;
    if (count_ == kBlock) Flush();
  }
  // Flushes the partly filled block first. A second call adds nothing, since an empty block has
  // product 1 and logarithm 0.
  double Total() {
    Flush();
    return sum_;
  }

 private:
  static constexpr int kBlock = 8;
  void Flush() {
    // Eight variances of 1e-50 would multiply to 1e-400, which underflows to 0; the normality test
    // catches that, and subnormal products that have lost digits, and the logarithms are then
    // taken one by one.
    double product = 1.0;
    for (int i = 0; i < count_; ++i) product *= block_[i];
    // Variances far from 1 can carry the product out of range.
    if (std::isnormal(product)) sum_ += std::log(product);
    else
      for (int i = 0; i < count_; ++i) sum_ += std::log(block_[i]);
    count_ = 0;
  }
  double block_[kBlock] = {};
  int count_ = 0;
  double sum_ = 0.0;
};

// The likelihood of the sweeps with scores: each entry's term where the
// contributions are wanted, else the variances' logarithms in blocks.
struct ScoredLikelihood {
  // A null pointer chooses the cheaper path: no logarithm per entry, only the running sum of u * u
  // / v and the blocked logarithms.
  explicit ScoredLikelihood(double* wanted) : contributions(wanted) {}
  double* contributions;
  double total = 0.0, squaresOfU = 0.0;
  VarianceLogSum logs;
  // False (the entry's contribution NA) where v is no variance.
  bool Add(std::int32_t k, double v, double u) {
    // Both comparisons are negated so that a NaN variance fails them too.
    if (!(v <= 1e20) || !(v > 0.0)) {
      if (contributions) contributions[k] = NAValue;
      return false;
    }
    if (contributions) {
      const double l = -kHalfLogTwoPi - (std::log(v) + u * u / v) / 2.0;
      contributions[k] = l;
      total += l;
    } else {
      squaresOfU += u * u / v;
      logs.Add(v);
    }
    return true;
  }
  // Minus the log likelihood of T entries.
  double Objective(std::int32_t T) {
    // Both branches give the same quantity up to rounding: T halves of log 2 pi plus half the sum
    // of log v + u * u / v. It holds only if Add returned true for every entry.
    return contributions ? -total : T * kHalfLogTwoPi + 0.5 * (logs.Total() + squaresOfU);
  }
};

// With one series each entry takes one double, so h and e are plain arrays indexed from t0, and
// negative indices reach the presample slots. At k = 0 lag 1 reads h[-1], which FillPresample
// wrote.
double EvaluatePlainUnivariate(GarchModel& g, const double* x, double* contributions) {
  // With integrated equal to 1 the model has no constant, and x[offC] must not be read as one.
  const double c = g.integrated == 1 ? 0.0 : x[g.offC];
  const double* a = x + g.offA;
  const double* b = x + g.offB;
  const std::int32_t P = g.P, Q = g.Q;
  double* h = g.VarianceAt(g.t0);
  double* e = g.OuterAt(g.t0);
  // A constant mean is subtracted directly; any other mean model goes through GarchResiduals,
  // which also fills residuals and g.u.
  const GarchEquation* plain =
      g.equations.size() == 1 && g.equations[0].constantOnly ? &g.equations[0] : nullptr;
  const double mean = plain ? x[plain->offset] : 0.0;
  // The first entry that counts in the total; earlier ones still drive the recursion and still get
  // a contribution.
  const std::int32_t skipped = g.condition ? g.t0 + Q : g.t0;
  double total = 0.0, last = 0.0;
  for (std::int32_t t = g.t0, k = 0; t <= g.t1; ++t, ++k) {
    double v = c;
    // With C = 0.1, B = 0.8, A = 0.1, a previous variance of 1 and a previous squared residual of
    // 4, v is 0.1 + 0.8 + 0.4 = 1.3.
    for (std::int32_t l = 1; l <= P; ++l) v += b[l - 1] * h[k - l];
    for (std::int32_t l = 1; l <= Q; ++l) v += a[l - 1] * e[k - l];
    h[k] = v;
    double u;
    if (plain) {
      u = plain->y[t] - mean;
      plain->residuals[t] = u;
    } else {
      GarchResiduals(g, x, t);
      u = g.u[0];
    }
    last = u;
    if (!(v <= 1e20) || !(v > 0.0)) {
      if (contributions) contributions[k] = NAValue;
      return NAValue;
    }
    const double l = -kHalfLogTwoPi - (std::log(v) + u * u / v) / 2.0;
    if (contributions) contributions[k] = l;
    if (t >= skipped) total += l;
    // Stored only after the variance of this entry is done; the next entry reads it as its lag 1.
    e[k] = u * u;
  }
  // A completed run leaves the last variance and residual in g.h and g.u, as the general loop
  // does. An early NA return skips this.
  g.h[0] = h[g.t1 - g.t0];
  g.u[0] = last;
  return -total;
}

}  // namespace

namespace {

// What each parameter is to the plain recursion: -1 the mean, 0 C, l an A
// of lag l, -1 - l a B of lag l (l from 1); false for a model or a
// parameter it does not cover.
bool PlainScoreKinds(const GarchModel& g, const std::vector<std::int32_t>& params, std::vector<std::int32_t>& kind) {
  // Integrated models are turned away because there one coefficient is tied to the others by
  // ApplyGarchIntegration, while the scores treat each parameter as moving alone.
  if (!PlainUnivariate(g) || g.integrated != 0 || g.condition || g.parmsetCount > 0 || g.equations.size() != 1 ||
      !g.equations[0].constantOnly)
    return false;
  const std::int32_t count = static_cast<std::int32_t>(params.size());
  const std::int32_t mean = g.equations[0].offset;
  kind.assign(static_cast<std::size_t>(count), 0);
  for (std::int32_t j = 0; j < count; ++j) {
    const std::int32_t p = params[static_cast<std::size_t>(j)];
    if (p == mean) kind[static_cast<std::size_t>(j)] = -1;
    else if (p == g.offC) kind[static_cast<std::size_t>(j)] = 0;
    else if (p >= g.offA && p < g.offA + g.Q) kind[static_cast<std::size_t>(j)] = 1 + (p - g.offA);
    else if (p >= g.offB && p < g.offB + g.P) kind[static_cast<std::size_t>(j)] = -2 - (p - g.offB);
    else return false;
  }
  return true;
}

}  // namespace

namespace {

// What a parameter is to the exponential recursion of one series.
struct ExponentialRole {
  enum Kind { kMean, kC, kA, kB, kD } kind;
  std::int32_t lag;  // from 1 for A, B and D
};

// The exponential form of one series with normal errors, a constant mean
// and nothing to call per entry; false for a model or a parameter it does
// not cover.
bool ExponentialRoles(const GarchModel& g, const std::vector<std::int32_t>& params, std::vector<ExponentialRole>& roles) {
  const GarchHooks& k = g.hooks;
  // The diagnostic trace also rules this path out, because EvaluateExponential prints a line per
  // entry and the fast loop prints nothing.
  if (g.n != 1 || !g.exponential || g.distribution != 1 || g.shiftRegressors != 0 || g.condition ||
      g.parmsetCount > 0 || g.equations.size() != 1 || !g.equations[0].constantOnly || k.afterVariance ||
      k.afterResiduals || k.density || k.setEntry || DiagnosticTrace)
    return false;
  // With an empty parameter list only the model is tested and roles stays empty. GarchEvaluate
  // uses this to ask whether the fast loop can give the value alone.
  roles.clear();
  for (const std::int32_t p : params) {
    if (p == g.equations[0].offset) roles.push_back({ExponentialRole::kMean, 0});
    else if (p == g.offC) roles.push_back({ExponentialRole::kC, 0});
    else if (p >= g.offA && p < g.offA + g.Q) roles.push_back({ExponentialRole::kA, 1 + p - g.offA});
    else if (p >= g.offB && p < g.offB + g.P) roles.push_back({ExponentialRole::kB, 1 + p - g.offB});
    else if (g.asymmetric && p >= g.offD && p < g.offD + g.Q) roles.push_back({ExponentialRole::kD, 1 + p - g.offD});
    else return false;
  }
  return true;
}

// The exponential recursion with the derivatives of log h and of z = u/sqrt(h)
// carried beside it: d log h_t = direct + sum B_l d log h_{t-l} + sum (A_l
// sign(z_{t-l}) + D_l) dz_{t-l}, dz_t = -z_t/2 d log h_t + du_t/sqrt(h_t),
// all zero at the fixed presample. The kink of |z| at 0 takes the
// derivative 0 there.
double ExponentialWithScores(GarchModel& g, const double* x, const std::vector<ExponentialRole>& roles,
                             double* contributions, double* totals, double* squares, double* const* rows) {
  const auto count = static_cast<std::int32_t>(roles.size());
  const std::int32_t P = g.P, Q = g.Q;
  const double c = x[g.offC];
  const double* a = x + g.offA;
  const double* b = x + g.offB;
  const double* d = g.asymmetric ? x + g.offD : nullptr;
  const GarchEquation& eq = g.equations[0];
  const double mean = x[eq.offset];
  // The three buffers hold log h, |z| and signed z. The D terms read zs directly, so an asymmetric
  // model relies on keepAsymmetric being set as well.
  double* logh = g.VarianceAt(g.t0);
  double* absz = g.OuterAt(g.t0);
  double* zs = g.keepAsymmetric ? g.AsymAt(g.t0) : nullptr;
  // At least one slot per parameter, so the row pointers below stay valid when P or Q is 0.
  const std::int32_t widthP = std::max(P, std::int32_t{1}), widthQ = std::max(Q, std::int32_t{1});
  // Per parameter: d log h at lags 1..P and dz at lags 1..Q (lag 1 first);
  // z at lags 1..Q (0 in the presample, where its derivatives vanish).
  std::vector<double> pastLogh(static_cast<std::size_t>(count) * widthP, 0.0);
  std::vector<double> pastZ(static_cast<std::size_t>(count) * widthQ, 0.0);
  std::vector<double> z(static_cast<std::size_t>(widthQ), 0.0);
  // With no parameters this loop and the one over j never run, so totals, squares and rows may
  // then be null.
  for (std::int32_t j = 0; j < count; ++j) totals[j] = squares[j] = 0.0;
  const std::int32_t T = g.Entries();
  double u = 0.0, h = 0.0;
  ScoredLikelihood sum(contributions);
  for (std::int32_t k = 0; k < T; ++k) {
    double v = c;
    for (std::int32_t l = 1; l <= P; ++l) v += b[l - 1] * logh[k - l];
    for (std::int32_t l = 1; l <= Q; ++l) {
      v += a[l - 1] * absz[k - l];
      if (d) v += d[l - 1] * zs[k - l];
    }
    // Bounds log h before exp and rejects NaN. The upper side is really tighter, since
    // ScoredLikelihood refuses a variance above 1e20, a log h of about 46.
    if (!(std::fabs(v) < 100.0)) return NAValue;
    logh[k] = v;
    h = std::exp(v);
    u = eq.y[g.t0 + k] - mean;
    eq.residuals[g.t0 + k] = u;
    if (!sum.Add(k, h, u)) return NAValue;
    const double root = std::sqrt(h);
    const double zt = u / root;
    absz[k] = std::fabs(zt);
    if (zs) zs[k] = zt;
    // The derivative of the log density by log h: half of z squared minus 1. A residual of two
    // standard deviations gives 1.5, and one of exactly one standard deviation gives 0.
    const double weight = 0.5 * (zt * zt - 1.0);
    for (std::int32_t j = 0; j < count; ++j) {
      const ExponentialRole role = roles[static_cast<std::size_t>(j)];
      double dl = 0.0;
      // The direct part of d log h: what the parameter multiplies in the recursion at this entry.
      // The mean multiplies nothing there and acts only through the lagged z.
      switch (role.kind) {
        case ExponentialRole::kMean: break;
        case ExponentialRole::kC: dl = 1.0; break;
        case ExponentialRole::kA: dl = absz[k - role.lag]; break;
        case ExponentialRole::kB: dl = logh[k - role.lag]; break;
        case ExponentialRole::kD: dl = zs[k - role.lag]; break;
      }
      double* lagged = pastLogh.data() + static_cast<std::ptrdiff_t>(j) * widthP;
      double* laggedZ = pastZ.data() + static_cast<std::ptrdiff_t>(j) * widthQ;
      for (std::int32_t l = 1; l <= P; ++l) dl += b[l - 1] * lagged[l - 1];
      for (std::int32_t l = 1; l <= Q; ++l) {
        const double zl = z[static_cast<std::size_t>(l - 1)];
        // The derivative of A|z| + Dz by z. It uses the local z, which is 0 in the presample,
        // though the stored |z| there is not.
        const double slope = a[l - 1] * (zl > 0.0 ? 1.0 : zl < 0.0 ? -1.0 : 0.0) + (d ? d[l - 1] : 0.0);
        dl += slope * laggedZ[l - 1];
      }
      const bool isMean = role.kind == ExponentialRole::kMean;
      // z depends on the parameter through h and, for the mean, also through u, whose derivative
      // is -1.
      const double dz = -0.5 * zt * dl - (isMean ? 1.0 / root : 0.0);
      // The lags are shifted from the oldest down so that no value is overwritten before it moves,
      // and only after this entry has read them.
      for (std::int32_t l = P - 1; l >= 1; --l) lagged[l] = lagged[l - 1];
      if (P > 0) lagged[0] = dl;
      for (std::int32_t l = Q - 1; l >= 1; --l) laggedZ[l] = laggedZ[l - 1];
      if (Q > 0) laggedZ[0] = dz;
      double score = weight * dl;
      // The mean also moves the density directly through u: minus u / h times du = -1 gives u / h.
      if (isMean) score += u / h;
      totals[j] += score;
      squares[j] += score * score;
      if (rows) rows[j][k] = score;
    }
    // Moved once per entry, after the loop over the parameters, because each parameter needs the
    // same lagged z.
    for (std::int32_t l = Q - 1; l >= 1; --l) z[static_cast<std::size_t>(l)] = z[static_cast<std::size_t>(l - 1)];
    if (Q > 0) z[0] = zt;
  }
  g.h[0] = h;
  g.u[0] = u;
  return sum.Objective(T);
}

}  // namespace

// Callers need a true answer here before GarchPlainEvaluateWithScores, which does not check again
// that the model and parameters are covered.
bool GarchPlainScoresAvailable(const GarchModel& g, const std::vector<std::int32_t>& params) {
  std::vector<std::int32_t> kind;
  std::vector<ExponentialRole> roles;
  return PlainScoreKinds(g, params, kind) || ExponentialRoles(g, params, roles);
}

namespace {

// GARCH(1,1): the loop of GarchPlainEvaluateWithScores with the four
// derivatives of h (mean, C, A, B) carried side by side, whichever of them
// are free, in the same arithmetic.
double PlainGarch11WithScores(GarchModel& g, const double* x, const std::vector<std::int32_t>& kind,
                              double* contributions, double* totals, double* squares, double* const* rows) {
  enum { kMean, kC, kA, kB, kRoles };
  // The position of each role in the caller's parameter list, -1 where it is not free. All four
  // derivatives are computed regardless; this only decides which ones are reported.
  std::int32_t free[kRoles] = {-1, -1, -1, -1};
  for (std::size_t j = 0; j < kind.size(); ++j)
    free[kind[j] == -1 ? kMean : kind[j] == 0 ? kC : kind[j] == 1 ? kA : kB] = static_cast<std::int32_t>(j);
  double* row[kRoles] = {};
  if (rows)
    for (int r = 0; r < kRoles; ++r) row[r] = free[r] < 0 ? nullptr : rows[free[r]];
  const double c = x[g.offC], a = x[g.offA], b = x[g.offB];
  const GarchEquation& eq = g.equations[0];
  const double mean = x[eq.offset];
  const double* y = eq.y + g.t0;
  double* residuals = eq.residuals + g.t0;
  double* h = g.VarianceAt(g.t0);
  double* e = g.OuterAt(g.t0);
  const std::int32_t T = g.Entries();
  // The derivative of the previous squared residual by the mean. It starts at 0 because the
  // presample value is fixed and does not move with the mean.
  double dmean = 0.0;
  double past[kRoles] = {}, sum[kRoles] = {}, sumSquares[kRoles] = {};
  ScoredLikelihood likelihood(contributions);
  for (std::int32_t k = 0; k < T; ++k) {
    const double hPrev = h[k - 1], ePrev = e[k - 1];
    // Added in the order constant, B, A, as in the plain loop, so that the variances round the
    // same way in both.
    double v = c;
    v += b * hPrev;
    v += a * ePrev;
    h[k] = v;
    const double u = y[k] - mean;
    residuals[k] = u;
    if (!likelihood.Add(k, v, u)) return NAValue;
    e[k] = u * u;
    // The derivative of the log density by the variance. For u = 2 and v = 1 it is 0.5 * (4 - 1) /
    // 1 = 1.5: a larger variance would raise the likelihood.
    const double weight = 0.5 * (u * u / v - 1.0) / v;
    // The direct part of dh for each role, in the order of the enum; the loop then adds B times
    // the previous dh to get the full derivative.
    const double direct[kRoles] = {a * dmean, 1.0, ePrev, hPrev};
    for (int r = 0; r < kRoles; ++r) {
      double d = direct[r];
      d += b * past[r];
      past[r] = d;
      double score = weight * d;
      if (r == kMean) score += u / v;
      sum[r] += score;
      sumSquares[r] += score * score;
      if (row[r]) row[r][k] = score;
    }
    // The derivative of u * u by the mean, kept for the next entry. Setting it earlier would mix
    // this entry's residual into its own variance derivative.
    dmean = -2.0 * u;
  }
  for (int r = 0; r < kRoles; ++r)
    if (free[r] >= 0) {
      totals[free[r]] = sum[r];
      squares[free[r]] = sumSquares[r];
    }
  g.h[0] = h[T - 1];
  g.u[0] = residuals[T - 1];
  return likelihood.Objective(T);
}

}  // namespace

// The return value is minus the log likelihood, but totals and rows hold derivatives of the log
// likelihood itself, so a minimiser must turn their sign. squares receives the sum of squared
// scores per parameter. On an NA return the outputs are incomplete.
double GarchPlainEvaluateWithScores(GarchModel& g, const double* x, const std::vector<std::int32_t>& params,
                                    double* contributions, double* totals, double* squares, double* const* rows) {
  if (g.hooks.start) g.hooks.start(g.hooks.context);
  FillPresample(g);
  // The exponential form is tried first; when it does not match, the parameters are classified for
  // the plain recursion.
  if (std::vector<ExponentialRole> roles; ExponentialRoles(g, params, roles))
    return ExponentialWithScores(g, x, roles, contributions, totals, squares, rows);
  std::vector<std::int32_t> kind;
  PlainScoreKinds(g, params, kind);
  if (g.P == 1 && g.Q == 1) {
    for (std::size_t j = 0; j < params.size(); ++j) totals[j] = squares[j] = 0.0;
    return PlainGarch11WithScores(g, x, kind, contributions, totals, squares, rows);
  }
  const auto count = static_cast<std::int32_t>(params.size());
  const std::int32_t P = g.P, Q = g.Q;
  const double c = x[g.offC];
  const double* a = x + g.offA;
  const double* b = x + g.offB;
  const GarchEquation& eq = g.equations[0];
  const double mean = x[eq.offset];
  const double* y = eq.y;
  double* residuals = eq.residuals;
  double* h = g.VarianceAt(g.t0);
  double* e = g.OuterAt(g.t0);
  // dh of each parameter at lags 1..P (lag 1 first), and de/dmean = -2u at
  // lags 1..Q; both 0 before the range, where the presample is fixed.
  const std::int32_t width = std::max(P, std::int32_t{1});
  std::vector<double> past(static_cast<std::size_t>(count) * width, 0.0);
  std::vector<double> dmean(static_cast<std::size_t>(std::max(Q, std::int32_t{1})), 0.0);
  for (std::int32_t j = 0; j < count; ++j) totals[j] = squares[j] = 0.0;
  const std::int32_t T = g.Entries();
  double last = 0.0;
  ScoredLikelihood sum(contributions);
  for (std::int32_t k = 0; k < T; ++k) {
    // The likelihood, as the plain loop computes it.
    double v = c;
    for (std::int32_t l = 1; l <= P; ++l) v += b[l - 1] * h[k - l];
    for (std::int32_t l = 1; l <= Q; ++l) v += a[l - 1] * e[k - l];
    h[k] = v;
    const double u = y[g.t0 + k] - mean;
    residuals[g.t0 + k] = u;
    last = u;
    if (!sum.Add(k, v, u)) return NAValue;
    e[k] = u * u;
    // The scores, from the derivatives of h carried beside it.
    const double weight = 0.5 * (u * u / v - 1.0) / v;
    double meanDirect = 0.0;
    // The mean reaches h through every lagged squared residual, so its direct part is a sum over Q
    // lags, shared by the loop below.
    for (std::int32_t l = 1; l <= Q; ++l) meanDirect += a[l - 1] * dmean[static_cast<std::size_t>(l - 1)];
    for (std::int32_t j = 0; j < count; ++j) {
      const std::int32_t what = kind[static_cast<std::size_t>(j)];
      // Decodes PlainScoreKinds: 2 reads e[k - 2], and -3, the B of lag 2, reads h[k - 2].
      // Negative indices reach the presample.
      double d = what == 0 ? 1.0 : what > 0 ? e[k - what] : what < -1 ? h[k + 1 + what] : meanDirect;
      double* lagged = past.data() + static_cast<std::ptrdiff_t>(j) * width;
      for (std::int32_t l = 1; l <= P; ++l) d += b[l - 1] * lagged[l - 1];
      for (std::int32_t l = P - 1; l >= 1; --l) lagged[l] = lagged[l - 1];
      // Valid even for P = 0, since the width is at least 1; the value is then never read back.
      lagged[0] = d;
      double score = weight * d;
      if (what == -1) score += u / v;
      totals[j] += score;
      squares[j] += score * score;
      if (rows) rows[j][k] = score;
    }
    for (std::int32_t l = Q - 1; l >= 1; --l) dmean[static_cast<std::size_t>(l)] = dmean[static_cast<std::size_t>(l - 1)];
    if (Q > 0) dmean[0] = -2.0 * u;
  }
  g.h[0] = h[T - 1];
  g.u[0] = last;
  return sum.Objective(T);
}

namespace {

// ---- Element-by-element forms (one series, DVE, EWM)

double EvaluateStandard(GarchModel& g, double* x, double* contributions) {
  if (PlainUnivariate(g)) return EvaluatePlainUnivariate(g, x, contributions);
  const std::int32_t m = g.m;
  const bool ewma = g.n > 1 && g.form == garchform::kEWM;
  const double alpha = ewma ? x[g.offCorr] : 0.0;
  Sum sum;
  for (std::int32_t t = g.t0; t <= g.t1; ++t) {
    SetEntry(g, t);
    double* h = g.VarianceAt(t);
    if (ewma) {
      const double* hp = g.VarianceAt(t - 1);
      const double* ep = g.OuterAt(t - 1);
      // One weight for the whole matrix. With alpha = 0.1 an element of 2 and a product of 7 give
      // 1.8 + 0.7 = 2.5.
      for (std::int32_t k = 0; k < m; ++k) h[k] = (1.0 - alpha) * hp[k] + alpha * ep[k];
    } else {
      for (std::int32_t k = 0; k < m; ++k) {
        double v = g.integrated == 1 ? 0.0 : x[g.offC + k];
        // The coefficients of lag l start (l - 1) strides into the block, and element k uses its
        // own coefficient only.
        for (std::int32_t l = 1; l <= g.P; ++l) v += x[g.offB + (l - 1) * g.B.stride + k] * g.VarianceAt(t - l)[k];
        for (std::int32_t l = 1; l <= g.Q; ++l) {
          v += x[g.offA + (l - 1) * g.A.stride + k] * g.OuterAt(t - l)[k];
          if (g.asymmetric) v += x[g.offD + (l - 1) * g.D.stride + k] * g.AsymAt(t - l)[k];
        }
        for (std::int32_t r = 0; r < g.shiftRegressors; ++r)
          v += x[g.offShift + r * g.cSize + k] * ShiftValue(g, r, t);
        h[k] = v;
      }
    }
    // The hooks and the density see g.h, while the stored variance that later entries read stays
    // as computed.
    CopyPacked(h, m, g.h.data());
    if (!FinishEntry(g, x, t, contributions, sum, true, true)) return NAValue;
    // Comes after FinishEntry because the products need this entry's residuals.
    StoreProducts(g, t);
  }
  return Result(sum);
}

// ---- E-GARCH, one series

double EvaluateExponential(GarchModel& g, double* x, double* contributions) {
  Sum sum;
  for (std::int32_t t = g.t0; t <= g.t1; ++t) {
    SetEntry(g, t);
    double v = x[g.offC];
    for (std::int32_t l = 1; l <= g.P; ++l) v += x[g.offB + l - 1] * g.VarianceAt(t - l)[0];
    for (std::int32_t l = 1; l <= g.Q; ++l) {
      v += x[g.offA + l - 1] * g.OuterAt(t - l)[0];
      if (g.asymmetric) v += x[g.offD + l - 1] * g.AsymAt(t - l)[0];
    }
    for (std::int32_t r = 0; r < g.shiftRegressors; ++r) v += x[g.offShift + r] * ShiftValue(g, r, t);
    if (!(std::fabs(v) < 100.0)) return NAValue;
    // Stores the logarithm, because the B terms of later entries multiply log h; g.h receives the
    // variance itself.
    g.VarianceAt(t)[0] = v;
    g.h[0] = std::exp(v);
    if (g.hooks.afterVariance) g.hooks.afterVariance(t, g.h.data(), g.hooks.context);
    GarchResiduals(g, x, t);
    if (DiagnosticTrace) PrintOutput("%05ld %12.8lg\n", static_cast<std::int32_t>(t), g.h[0]);
    const double z = g.u[0] / std::sqrt(g.h[0]);
    // These take the place of StoreProducts in this form: |z| for the A terms and signed z for the
    // D terms.
    g.OuterAt(t)[0] = std::fabs(z);
    if (g.keepAsymmetric) g.AsymAt(t)[0] = z;
    if (g.hooks.afterResiduals) g.hooks.afterResiduals(t, g.u.data(), g.hooks.context);
    g.work[0] = g.h[0];
    const double l = GarchLogDensity(g, g.work.data(), g.u.data());
    if (contributions) contributions[t - g.t0] = l;
    if (IsNA(l)) return NAValue;
    if (!(g.condition && t < g.t0 + g.Q)) sum.total += l;
  }
  return Result(sum);
}

// ---- Full VECH

double EvaluateVech(GarchModel& g, double* x, double* contributions) {
  const std::int32_t m = g.m;
  Sum sum;
  for (std::int32_t t = g.t0; t <= g.t1; ++t) {
    SetEntry(g, t);
    double* h = g.VarianceAt(t);
    for (std::int32_t k = 0; k < m; ++k) {
      double v = x[g.offC + k];
      for (std::int32_t r = 0; r < g.shiftRegressors; ++r) v += x[g.offShift + r * m + k] * ShiftValue(g, r, t);
      h[k] = v;
    }
    // Adds, for each lag, a full m x m matrix times the packed vector of that lag. With two series
    // m is 3, so each lag takes 9 coefficients and lag 2 starts 9 further on.
    auto addLags = [&](std::int32_t offset, std::int32_t lags, auto lagged) {
      for (std::int32_t l = 1; l <= lags; ++l) {
        const double* M = x + offset + static_cast<std::ptrdiff_t>(l - 1) * m * m;
        const double* y = lagged(t - l);
        for (std::int32_t k = 0; k < m; ++k) {
          double s = 0.0;
          for (std::int32_t j = 0; j < m; ++j) s += M[k * m + j] * y[j];
          h[k] += s;
        }
      }
    };
    addLags(g.offB, g.P, [&](std::int32_t s) { return g.VarianceAt(s); });
    addLags(g.offA, g.Q, [&](std::int32_t s) { return g.OuterAt(s); });
    if (g.asymmetric) addLags(g.offD, g.Q, [&](std::int32_t s) { return g.AsymAt(s); });
    CopyPacked(h, m, g.h.data());
    // The returned flag is ignored on purpose of stopEarly being false: a bad entry marks the sum
    // as failed and the loop still fills the remaining contributions.
    FinishEntry(g, x, t, contributions, sum, false, false);
    StoreProducts(g, t);
  }
  return Result(sum);
}

// ---- BEKK family

// The n x n matrix of a lag block, rows first.
void LagMatrix(const GarchModel& g, const GarchBlock& b, const double* c, double* M) {
  const std::int32_t n = g.n;
  std::fill(M, M + n * n, 0.0);
  switch (b.kind) {
    case garchkind::kFull: std::copy(c, c + n * n, M); break;
    case garchkind::kDiagonal:
      for (std::int32_t i = 0; i < n; ++i) M[i * n + i] = c[i];
      break;
    case garchkind::kLower:  // (i, j) at row j, column i
      // The packed lower triangular L is written transposed, so M' X M becomes L X L'. For two
      // series its element (1, 0) lands in M[1].
      for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j <= i; ++j) M[j * n + i] = c[PackedRow(i) + j];
      break;
    default: break;
  }
}

// H += M' X M (M rows first).
void AddCongruence(const GarchModel& g, const double* M, const double* X, double* H, double* out, double* work) {
  // The product goes to scratch and is then added, so H must hold its starting value before the
  // first call.
  SymPackedCongruence(X, M, out, work, g.n, g.n);
  for (std::int32_t k = 0; k < g.m; ++k) H[k] += out[k];
}

double EvaluateBekk(GarchModel& g, double* x, double* contributions) {
  const std::int32_t n = g.n, m = g.m;
  // One buffer is cut into the lag matrix, the shifted factor, two packed results and the scratch
  // of the congruence, so work2 must be large enough for them all.
  double* M = g.work2.data();
  double* Ct = M + n * n;
  double* out = Ct + m;
  double* prod = out + m;
  double* work = prod + m;
  Sum sum;
  for (std::int32_t t = g.t0; t <= g.t1; ++t) {
    SetEntry(g, t);
    double* h = g.VarianceAt(t);
    std::fill(h, h + m, 0.0);
    const double* C = x + g.offC;
    // Here each shift adds its own term z * z * S S' to the constant; otherwise the shifts are
    // added to the factor before it is multiplied out. As scalars, C = 1, S = 2 and z = 3 give 1 +
    // 36 = 37 here and (1 + 6) squared = 49 in the other branch.
    if (g.xbe == 2) {
      LowerPackedTimesTranspose(C, prod, n);
      for (std::int32_t k = 0; k < m; ++k) h[k] += prod[k];
      for (std::int32_t r = 0; r < g.shiftRegressors; ++r) {
        const double z = ShiftValue(g, r, t);
        LowerPackedTimesTranspose(x + g.offShift + r * m, prod, n);
        for (std::int32_t k = 0; k < m; ++k) h[k] += z * z * prod[k];
      }
    } else {
      std::copy(C, C + m, Ct);
      for (std::int32_t r = 0; r < g.shiftRegressors; ++r) {
        const double z = ShiftValue(g, r, t);
        for (std::int32_t k = 0; k < m; ++k) Ct[k] += z * x[g.offShift + r * m + k];
      }
      LowerPackedTimesTranspose(Ct, prod, n);
      for (std::int32_t k = 0; k < m; ++k) h[k] += prod[k];
    }
    for (std::int32_t l = 1; l <= g.P; ++l) {
      LagMatrix(g, g.B, x + g.offB + (l - 1) * g.B.stride, M);
      AddCongruence(g, M, g.VarianceAt(t - l), h, out, work);
    }
    for (std::int32_t l = 1; l <= g.Q; ++l) {
      LagMatrix(g, g.A, x + g.offA + (l - 1) * g.A.stride, M);
      AddCongruence(g, M, g.OuterAt(t - l), h, out, work);
      if (g.asymmetric) {
        LagMatrix(g, g.D, x + g.offD + (l - 1) * g.D.stride, M);
        AddCongruence(g, M, g.AsymAt(t - l), h, out, work);
      }
    }
    CopyPacked(h, m, g.h.data());
    FinishEntry(g, x, t, contributions, sum, false, false);
    StoreProducts(g, t);
  }
  return Result(sum);
}

// ---- Diagonal-variance family

// The coefficient (i, j) of a lag block read as an n x n matrix.
double BlockElement(const GarchModel& g, const GarchBlock& b, const double* c, std::int32_t i, std::int32_t j) {
  // A full block is read rows first; in any other kind c holds only the diagonal, so the other
  // elements are 0.
  if (b.kind == garchkind::kFull) return c[i * g.n + j];
  return i == j ? c[i] : 0.0;
}

// Fills h[i] (packed diagonal of g.h) for entry t; false when the step fails.
bool VarianceStep(GarchModel& g, const double* x, std::int32_t t) {
  const std::int32_t n = g.n;
  const int form = g.variances;
  const bool expo = form == garchvariance::kExponential || form == garchvariance::kKoutmos;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::ptrdiff_t ii = PackedRow(i) + i;
    double v = (form == garchvariance::kSimple && g.integrated == 1) ? 0.0 : x[g.offC + i];
    for (std::int32_t l = 1; l <= g.P; ++l) {
      const double* c = x + g.offB + (l - 1) * g.B.stride;
      const double* hp = g.VarianceAt(t - l);
      // For several series the variance buffer holds H itself even in the exponential forms, so
      // the logarithm is taken at each use.
      if (expo) {
        v += c[i] * std::log(hp[ii]);
      } else if (form == garchvariance::kVarma) {
        for (std::int32_t j = 0; j < n; ++j) v += c[i * n + j] * hp[PackedRow(j) + j];
      } else {
        v += c[i] * hp[ii];
      }
    }
    for (std::int32_t l = 1; l <= g.Q; ++l) {
      const double* a = x + g.offA + (l - 1) * g.A.stride;
      const double* d = g.asymmetric ? x + g.offD + (l - 1) * g.D.stride : nullptr;
      const double* e = g.OuterAt(t - l);
      const double* hp = g.VarianceAt(t - l);
      const double* asym = g.keepAsymmetric ? g.AsymAt(t - l) : nullptr;
      if (form == garchvariance::kExponential) {
        const double absZ = std::sqrt(e[ii] / hp[ii]);
        // The stored product is a square and has lost the sign of u. A nonzero asymmetric product
        // marks a selected residual, which counts as the negative side.
        const double z = (asym && asym[ii] != 0.0) ? -absZ : absZ;
        v += a[i] * absZ;
        if (d) v += d[i] * z;
      } else if (form == garchvariance::kKoutmos) {
        for (std::int32_t j = 0; j < n; ++j) {
          const std::ptrdiff_t jj = PackedRow(j) + j;
          const double absZ = std::sqrt(e[jj] / hp[jj]);
          const double dj = d ? d[j] : 0.0;
          // Selected residuals are scaled by 1 - d and the others by 1 + d. With d = -0.5 and |z|
          // = 2 that is 3 against 1.
          const double gj = (asym && asym[jj] != 0.0) ? (1.0 - dj) * absZ : (1.0 + dj) * absZ;
          v += BlockElement(g, g.A, a, i, j) * gj;
        }
      } else {
        for (std::int32_t j = 0; j < n; ++j) {
          const double aij = BlockElement(g, g.A, a, i, j);
          if (aij != 0.0) v += aij * e[PackedRow(j) + j];
        }
        if (d) v += d[i] * asym[ii];
      }
    }
    for (std::int32_t r = 0; r < g.shiftRegressors; ++r) v += x[g.offShift + r * g.cSize + i] * ShiftValue(g, r, t);
    if (expo) {
      // Stops before exp can give a huge variance; written so that NaN fails as well.
      if (!(v <= 100.0)) return false;
      v = std::exp(v);
    }
    // Only the diagonal is written; the caller has zeroed the rest and fills it by the model's
    // form.
    g.h[ii] = v;
  }
  if (expo && DiagnosticTrace)
    PrintOutput("%05ld %12.8lg %12.8lg\n", static_cast<std::int32_t>(t), g.h[0], g.h[2]);
  return true;
}

double EvaluateDiagonalFamily(GarchModel& g, double* x, double* contributions) {
  const std::int32_t n = g.n, m = g.m;
  const double* S = g.presample.data();
  const double* corr = x + g.offCorr;
  double a = 0.0, b = 0.0, gamma = 0.0;
  const bool dynamic = g.form == garchform::kDCC || g.form == garchform::kADC;
  if (dynamic) {
    a = corr[0];
    b = corr[1];
    if (g.form == garchform::kADC) gamma = corr[2];
    // These bounds keep all three weights of the Q recursion, b, a and 1 - a - b, from being
    // negative.
    if (a < 0.0 || b < 0.0 || a + b > 1.0) return NAValue;
    // The target of the recursion: the presample correlations when engle is set, else the
    // covariances.
    for (std::int32_t i = 0, k = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j, ++k)
        g.qbar[k] = g.engle ? S[k] / std::sqrt(S[PackedRow(i) + i] * S[PackedRow(j) + j]) : S[k];
    // Q starts at its target, so every evaluation begins from the same state rather than from the
    // end of the last one.
    std::copy(g.qbar.begin(), g.qbar.end(), g.q.begin());
  }
  std::vector<double>& h = g.h;
  std::vector<double> diag(static_cast<std::size_t>(n));
  Sum sum;
  for (std::int32_t t = g.t0; t <= g.t1; ++t) {
    SetEntry(g, t);
    if (dynamic) {
      const double* e = g.OuterAt(t - 1);
      const double* hp = g.VarianceAt(t - 1);
      for (std::int32_t i = 0, k = 0; i < n; ++i)
        for (std::int32_t j = 0; j <= i; ++j, ++k) {
          const double xij =
              g.engle ? e[k] / std::sqrt(hp[PackedRow(i) + i] * hp[PackedRow(j) + j]) : e[k];
          // With a = 0.05, b = 0.9, a target of 0.5, a previous q of 0.6 and a product of 2, the
          // new q is 0.54 + 0.025 + 0.1 = 0.665.
          g.q[k] = b * g.q[k] + (1.0 - a - b) * g.qbar[k] + a * xij;
        }
      if (g.form == garchform::kADC && !g.engle) {
        const double* ap = g.AsymAt(t - 1);
        // The expected product is subtracted, so the asymmetric term pulls Q away from its target
        // only when the last product differs from its expectation.
        for (std::int32_t k = 0; k < m; ++k) g.q[k] += -gamma * g.expectedAsym[k] + gamma * ap[k];
      }
    }
    std::fill(h.begin(), h.end(), 0.0);
    bool ok = VarianceStep(g, x, t);
    for (std::int32_t i = 0; ok && i < n; ++i) {
      const double hii = h[PackedRow(i) + i];
      // The Cholesky form is let through here because its diagonal is not yet that of H; the
      // density judges the finished matrix.
      if (!(hii > 0.0) && g.form != garchform::kCHO) ok = false;
    }
    if (!ok) {
      if (g.form == garchform::kCC && DiagnosticTrace) PrintOutput("Fails at entry %ld\n", static_cast<std::int32_t>(t));
      if (contributions) contributions[t - g.t0] = NAValue;
      return NAValue;
    }
    // A copy is needed because the Cholesky case overwrites the diagonal of h while still reading
    // these variances.
    for (std::int32_t i = 0; i < n; ++i) diag[i] = h[PackedRow(i) + i];
    switch (g.form) {
      case garchform::kCC:
        // corr holds only the elements below the diagonal, row by row: (1, 0), (2, 0), (2, 1).
        for (std::int32_t i = 1, k = 0; i < n; ++i)
          for (std::int32_t j = 0; j < i; ++j, ++k) h[PackedRow(i) + j] = corr[k] * std::sqrt(diag[i] * diag[j]);
        break;
      case garchform::kDCC:
      case garchform::kADC:
        for (std::int32_t i = 1; i < n; ++i)
          for (std::int32_t j = 0; j < i; ++j) {
            // Q need not have a unit diagonal, so it is scaled to a correlation; the variances of
            // VarianceStep then stay on the diagonal of H.
            const double r = g.q[PackedRow(i) + j] / std::sqrt(g.q[PackedRow(i) + i] * g.q[PackedRow(j) + j]);
            h[PackedRow(i) + j] = r * std::sqrt(diag[i] * diag[j]);
          }
        break;
      case garchform::kCHO: {
        // H = F diag(h) F', F unit lower triangular.
        auto F = [&](std::int32_t i, std::int32_t j) {
          return i == j ? 1.0 : (i > j ? corr[PackedRow(i - 1) + j] : 0.0);
        };
        for (std::int32_t i = 0; i < n; ++i)
          for (std::int32_t j = 0; j <= i; ++j) {
            double s = 0.0;
            // The sum ends at j because F(j, k) is 0 beyond it. With F(1, 0) = 0.5 and diag = (4,
            // 1), H is 4, 2 and 0.25 * 4 + 1 = 2.
            for (std::int32_t k = 0; k <= j; ++k) s += F(i, k) * diag[k] * F(j, k);
            h[PackedRow(i) + j] = s;
          }
        break;
      }
      default: break;
    }
    std::copy(h.begin(), h.end(), g.VarianceAt(t));
    if (!FinishEntry(g, x, t, contributions, sum, false, true)) return NAValue;
    if (g.form == garchform::kCHO) {
      // The products of the orthogonalised residuals drive the variances.
      for (std::int32_t i = 0; i < n; ++i) {
        // Forward substitution in place: the earlier elements of g.u are already orthogonalised
        // when row i uses them. With a factor of 0.5, u = (2, 3) becomes (2, 2). It must follow
        // FinishEntry, whose density needs the original residuals.
        double v = g.u[i];
        for (std::int32_t j = 0; j < i; ++j) v -= corr[PackedRow(i - 1) + j] * g.u[j];
        g.u[i] = v;
      }
    }
    StoreProducts(g, t);
  }
  if (g.form == garchform::kCC && DiagnosticTrace) PrintOutput("Log likelihood %lf\n", sum.total);
  return Result(sum);
}

}  // namespace

// Expected asymmetric products under normal residuals with the presample covariance. FillPresample
// copies them where asymmetric products are kept, so they must be computed first and again when
// the presample or the signs change.
void ComputeExpectedAsymmetry(GarchModel& g) {
  const std::int32_t n = g.n;
  const double* S = g.presample.data();
  g.expectedAsym.assign(static_cast<std::size_t>(g.m), 0.0);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      const std::ptrdiff_t k = PackedRow(i) + j;
      if (i == j) {
        // A zero-mean symmetric residual lies on the selected side half of the time, which gives
        // half the variance whichever side that is.
        g.expectedAsym[k] = S[k] / 2.0;
        continue;
      }
      const double s = std::sqrt(S[PackedRow(i) + i] * S[PackedRow(j) + j]);
      double c = S[k];
      // Opposite signs select opposite sides. Negating one of the two residuals brings both to the
      // same side, which turns the covariance round, and the result is turned back at the end.
      const bool flip = !g.signs.empty() && g.signs[i] * g.signs[j] < 0.0;
      if (flip) c = -c;
      const double rho = c / s;
      // The mean of a product of two normals where both are negative. Uncorrelated unit variances
      // leave only the second term, 1 / (2 pi), about 0.159.
      double v = c * BivariateNormalCdf(0.0, 0.0, rho) + s * std::sqrt(1.0 - rho * rho) * kInverseTwoPi;
      g.expectedAsym[k] = flip ? -v : v;
    }
}

// Writes each residual twice: into the equation's own series at t and into g.u, which the density
// and the products read.
void GarchResiduals(GarchModel& g, const double* x, std::int32_t t) {
  for (std::size_t i = 0; i < g.equations.size(); ++i) {
    GarchEquation& e = g.equations[i];
    double v = e.y[t];
    if (e.constantOnly) {
      v -= x[e.offset];
    } else {
      for (std::int32_t j = 0; j < e.regressors; ++j) {
        const double* c = e.columns[static_cast<std::size_t>(j)];
        // A null column is a constant regressor.
        v -= x[e.offset + j] * (c ? c[t] : 1.0);
      }
    }
    e.residuals[t] = v;
    g.u[i] = v;
  }
}

double GarchLogDensity(GarchModel& g, double* h, const double* u) {
  const std::int32_t n = g.n;
  // Only the first element is tested, and before any density is chosen, so even a user density is
  // not called when it is NaN or above 1e20.
  if (!(h[0] <= 1e20)) return NAValue;
  if (g.hooks.density) return g.hooks.density(h, u, n, g.hooks.context);
  if (g.distribution == 3) return MVGedLogDensity(h, u, g.shape, n);
  double q = 0.0, logdet = 0.0;
  if (n == 1) {
    if (!(h[0] > 0.0)) return NAValue;
    logdet = std::log(h[0]);
    q = u[0] * u[0] / h[0];
  } else if (!SymPackedLogDetQuadForm(h, u, n, &q, &logdet)) {
    return NAValue;
  }
  // Any code other than 2 or 3 ends here as the normal density; 3 was handled above and 2 goes on
  // to the t density.
  if (g.distribution != 2) return -n * kHalfLogTwoPi - (logdet + q) / 2.0;
  const double nu = g.shape;
  // A t distribution has a finite variance only above 2 degrees of freedom, and the scaling below
  // needs one.
  if (!(nu > 2.0)) return NAValue;
  // Scales the t density so that h is the covariance and not the scale matrix. With nu = 5 the
  // scale matrix is 0.6 h.
  const double c = (nu - 2.0) / nu;
  return LogGamma((nu + n) / 2.0) + (nu / 2.0) * std::log(nu) - LogGamma(nu / 2.0) - n * kHalfLogPi - logdet / 2.0 -
         (n / 2.0) * std::log(c) - ((nu + n) / 2.0) * std::log(q / c + nu);
}

namespace {

// The element an A or B coefficient of a kind-1 or kind-2 block belongs to.
bool IntegrationApplies(const GarchModel& g) {
  if (g.integrated == 0 || (g.P == 0 && g.Q == 0)) return false;
  if (g.n == 1) return !g.exponential;
  if (g.form == garchform::kDVE) return true;
  return g.DiagonalFamily() && g.variances == garchvariance::kSimple;
}

// How many separate sums are restricted: one for a single series, one per packed element for DVE,
// else one per series.
std::int32_t IntegrationElements(const GarchModel& g) { return g.n == 1 ? 1 : (g.form == garchform::kDVE ? g.m : g.n); }

// The coefficient that gives way is the one of the last A lag, or of the last B lag when there is
// no A.
std::int32_t AdjustedIndex(const GarchModel& g, std::int32_t k) {
  return g.Q > 0 ? g.offA + (g.Q - 1) * g.A.stride + k : g.offB + (g.P - 1) * g.B.stride + k;
}

}  // namespace

// Lists the other A and B coefficients that share the sum of the adjusted one. For one A and one
// B, the A yields just the B; an index that is not an adjusted one yields an empty list.
std::vector<std::int32_t> GarchIntegrationPartners(const GarchModel& g, std::int32_t adjusted) {
  std::vector<std::int32_t> out;
  const std::int32_t elements = IntegrationElements(g);
  for (std::int32_t k = 0; k < elements; ++k) {
    if (AdjustedIndex(g, k) != adjusted) continue;
    for (std::int32_t l = 0; l < g.Q; ++l) out.push_back(g.offA + l * g.A.stride + k);
    for (std::int32_t l = 0; l < g.P; ++l) out.push_back(g.offB + l * g.B.stride + k);
    out.erase(std::remove(out.begin(), out.end(), adjusted), out.end());
  }
  return out;
}

// Changes x in place, so the caller's vector afterwards holds the derived coefficients.
void ApplyGarchIntegration(const GarchModel& g, double* x, std::vector<std::int32_t>* adjusted) {
  if (!IntegrationApplies(g)) return;
  const std::int32_t elements = IntegrationElements(g);
  for (std::int32_t k = 0; k < elements; ++k) {
    const std::int32_t target = AdjustedIndex(g, k);
    double others = 0.0;
    for (std::int32_t i : GarchIntegrationPartners(g, target)) others += x[i];
    // The lag coefficients of an element are made to sum to 1: B = 0.9 gives A = 0.1. Nothing
    // bounds the result, so B = 1.2 gives A = -0.2.
    x[target] = 1.0 - others;
    if (adjusted) adjusted->push_back(target);
  }
}

double GarchEvaluate(GarchModel& g, double* x, double* contributions) {
  // Comes first, so that every evaluator reads coefficients that already meet the restriction.
  ApplyGarchIntegration(g, x, nullptr);
  if (g.hooks.start) g.hooks.start(g.hooks.context);
  // Runs after the start hook and before any recursion, and is repeated each time because the lag
  // slots must hold the presample whatever was left there.
  FillPresample(g);
  g.shape = g.shapeEstimated ? x[g.offShape] : g.fixedShape;
  if (g.n == 1 && g.exponential) {
    // Where the scores' sweep covers the model it is the faster loop.
    std::vector<ExponentialRole> none;
    if (ExponentialRoles(g, {}, none)) return ExponentialWithScores(g, x, none, contributions, nullptr, nullptr, nullptr);
    return EvaluateExponential(g, x, contributions);
  }
  // With one series the form is not consulted; the matrix forms below are for two or more.
  if (g.n == 1) return EvaluateStandard(g, x, contributions);
  switch (g.form) {
    case garchform::kDVE:
    case garchform::kEWM: return EvaluateStandard(g, x, contributions);
    case garchform::kVEC: return EvaluateVech(g, x, contributions);
    case garchform::kBEK:
    case garchform::kDBE:
    case garchform::kTBE: return EvaluateBekk(g, x, contributions);
    default: return EvaluateDiagonalFamily(g, x, contributions);
  }
}
