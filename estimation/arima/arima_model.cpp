/*
 * Turns a trial parameter vector into the residuals of a Box-Jenkins model with transfer-function
 * inputs, and the last pass into a log likelihood. Each residual function first loads the vector
 * with ApplyArimaParameters. Least squares then runs the ARMA recursion directly, while the
 * likelihood and GLS paths rebuild the state-space form and run the Kalman filter, for which
 * PrepareArimaStateSpace must have made room. GLS also replays the filter on each input column and
 * regresses on the results. The passes share the model's work series, so InnovationEntries and
 * ArimaLogLikelihood describe the pass that ran last.
 */
#include "estimation/arima/arima_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/filters/lag_polynomial.h"
#include "numerics/matrix/ergodic_variance.h"
#include "numerics/matrix/lu_decomposition.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/polynomial/polynomial.h"
#include "language/values/workspace_calendar.h"

namespace {

// Limit on a least-squares residual: an exploding recursion is given up here, before it reaches
// infinity.
constexpr double kOverflow = 1e100;
// An MA root inside this modulus makes the MA part non-invertible.
constexpr double kInvertibleModulus = 0.99;

bool Included(const EntryRange& r, std::int32_t t) { return !r.mask || r.Flag(t) != 0; }

// k moves past the weights read, so the order of the calls is the layout of the parameter vector.
void CopyInto(LagList& list, const double* x, std::size_t& k) {
  for (double& weight : list.weights) weight = x[k++];
}

// The effect of input j at entry t: its coefficients on the filtered
// series at lag + shift; NA when a value is missing.
double InputEffect(BoxJenkinsModel& m, const BoxJenkinsInput& in, std::int32_t t) {
  // Both pointers are shifted by lo, so f is indexed by entry number.
  const double* f = in.denominator.lags.empty() ? in.data.data() - m.lo : in.filtered.data() - m.lo;
  double sum = 0.0;
  for (std::size_t k = 0; k < in.numerator.lags.size(); ++k) {
    const std::int32_t s = t - in.numerator.lags[k] - in.shift;
    // A lag that leaves the data makes the whole effect missing, whereas
    // ArimaLeastSquaresResiduals takes such AR terms as zero.
    if (s < m.lo || s > m.hi) return NAValue;
    const double v = f[s];
    if (IsNA(v)) return NAValue;
    sum += in.numerator.weights[k] * v;
  }
  return sum;
}

// The columns of the GLS transfers from their denominators at x[k..].
int RefilterGlsTransfers(BoxJenkinsModel& m, const double* x, std::size_t k) {
  for (GlsTransfer& g : m.glsTransfers) {
    CopyInto(g.denominator, x, k);
    // Clearing first keeps values of the previous trial point out of the entries the filter does
    // not reach.
    std::fill(g.filtered.begin(), g.filtered.end(), NAValue);
    // The filter starts at the first level present that has highestLag entries before it. A
    // transfer without one stays NA throughout, which is no failure.
    std::int32_t first = g.first + g.denominator.highestLag;
    while (first <= m.hi && IsNA(g.levels[static_cast<std::size_t>(first - g.first)])) ++first;
    if (first <= m.hi &&
        !FilterDenominator(g.levels.data() - g.first, g.filtered.data() - g.first, first, m.hi, g.denominator))
      return 0;
  }
  // Differencing at lo reaches back differenceSpan entries: with lo 13 and span 12, the levels
  // must start at entry 1.
  const std::int32_t rawFirst = m.lo - m.differenceSpan;
  for (BoxJenkinsInput& in : m.inputs) {
    if (in.transferGroup < 0) continue;
    const GlsTransfer& g = m.glsTransfers[static_cast<std::size_t>(in.transferGroup)];
    in.levels.assign(static_cast<std::size_t>(m.hi - rawFirst + 1), NAValue);
    for (std::int32_t t = rawFirst; t <= m.hi; ++t) {
      // With lag 2, entry 10 takes the filtered value of entry 8; entries that would reach before
      // g.first stay NA.
      const std::int32_t s = t - in.lag;
      if (s >= g.first) in.levels[static_cast<std::size_t>(t - rawFirst)] = g.filtered[static_cast<std::size_t>(s - g.first)];
    }
    // When the state does the differencing, the column stays in levels, because the filter then
    // works on levels too.
    in.data = Differenced(in.levels, rawFirst, m.lo, m.hi, m.difference, m.differenceInputs != 0 && !m.differenceInState);
  }
  return 1;
}

}  // namespace

std::vector<double> Differenced(const std::vector<double>& raw, std::int32_t rawFirst, std::int32_t lo, std::int32_t hi,
                                const LagList& difference, bool apply) {
  std::vector<double> out(static_cast<std::size_t>(hi - lo + 1), NAValue);
  // The list includes lag 0 itself, so a single lag means no differencing and the values are only
  // moved to start at lo.
  if (!apply || difference.lags.size() <= 1) {
    for (std::int32_t t = lo; t <= hi; ++t) out[static_cast<std::size_t>(t - lo)] = raw[static_cast<std::size_t>(t - rawFirst)];
    return out;
  }
  SampleRange r;
  r.first = lo;
  r.last = hi;
  ApplyLagPolynomial(raw.data() - rawFirst, out.data() - lo, r, difference, &WorkspaceCalendar());
  return out;
}

// Loads x in a fixed order: the constant if there is one, AR, seasonal AR, MA, seasonal MA, then
// each input's numerator and denominator. With a constant, one AR and one MA weight, x[0] is mu,
// x[1] the AR and x[2] the MA weight. Returns 0 when a denominator filter fails.
int ApplyArimaParameters(BoxJenkinsModel& m, const double* x) {
  std::size_t k = 0;
  m.mu = m.hasConstant ? x[k++] : 0.0;
  CopyInto(m.ar, x, k);
  CopyInto(m.sar, x, k);
  CopyInto(m.ma, x, k);
  CopyInto(m.sma, x, k);
  // The recursions and the state form read only these products, so they must be rebuilt whenever a
  // factor's weights change.
  MultiplyLagPolynomials(m.ar, m.sar, m.arProduct, true);
  MultiplyLagPolynomials(m.ma, m.sma, m.maProduct, false);
  // Under GLS the regression supplies the input coefficients, so x holds nothing but the transfer
  // denominators from here on.
  if (m.gls) return RefilterGlsTransfers(m, x, k);
  for (BoxJenkinsInput& in : m.inputs) {
    CopyInto(in.numerator, x, k);
    CopyInto(in.denominator, x, k);
    if (in.denominator.lags.empty()) continue;
    // The filter starts where the data first reach the effects.
    std::int32_t first = m.lo + in.denominator.highestLag;
    while (first <= m.hi && IsNA(in.data[static_cast<std::size_t>(first - m.lo)])) ++first;
    std::fill(in.filtered.begin(), in.filtered.end(), NAValue);
    // Without usable data the filtered series stays NA, and InputEffect then reports the effect as
    // missing.
    if (first > m.hi) continue;
    if (!FilterDenominator(in.data.data() - m.lo, in.filtered.data() - m.lo, first, m.hi, in.denominator)) return 0;
  }
  return 1;
}

// Sets u to w less the constant and the input effects, from entry `from` (at the earliest lo) to
// hi. One missing effect makes the entry missing. With differencing in the state, the constant
// multiplies the trend series instead of entering as it is.
void ComputeMeanPart(BoxJenkinsModel& m, std::int32_t from) {
  double* u = m.Series(m.u);
  const double* w = m.Series(m.w);
  for (std::int32_t t = std::max(from, m.lo); t <= m.hi; ++t) {
    double v = w[t];
    if (!IsNA(v)) {
      v -= m.differenceInState ? m.mu * m.trend[static_cast<std::size_t>(t - m.lo)] : m.mu;
      // GLS leaves the inputs in, as GLSRegressionStep estimates their coefficients afterwards.
      if (!m.gls)
        for (const BoxJenkinsInput& in : m.inputs) {
          const double e = InputEffect(m, in, t);
          if (IsNA(e)) {
            v = NAValue;
            break;
          }
          v -= e;
        }
    }
    u[t] = v;
  }
}

int ArimaLeastSquaresResiduals(BoxJenkinsModel& m, const double* x, double* e) {
  if (!ApplyArimaParameters(m, x)) return 0;
  const std::int32_t first = m.range.first, last = m.range.last;
  // The AR terms at the first entry look back arSpan entries, so u must be ready that far before
  // the range.
  ComputeMeanPart(m, first - m.arSpan);
  const double* u = m.Series(m.u);
  const LagList& a = m.arProduct;
  const LagList& b = m.maProduct;
  // The AR product carries polynomial signs, hence the plus. With weights -0.5 (AR) and 0.4 (MA)
  // at lag 1, and u = 1, 2 from the start of the data, e is 1 and then 2 - 0.5 - 0.4 = 1.1.
  for (std::int32_t t = first; t <= last; ++t) {
    double v = u[t];
    for (std::size_t j = 0; j < a.lags.size(); ++j) {
      const std::int32_t s = t - a.lags[j];
      // Values before the data are conditioned on as zero.
      if (s >= m.lo && !IsNA(u[s])) v += a.weights[j] * u[s];
    }
    // Residuals before the range are conditioned on as zero.
    for (std::size_t j = 0; j < b.lags.size(); ++j) {
      const std::int32_t s = t - b.lags[j];
      if (s >= first) v -= b.weights[j] * e[s];
    }
    // One missing entry fails the whole pass, since later residuals build on it. The negated
    // comparison also catches NaN, for which every ordered comparison is false.
    if (IsNA(v) || !(std::fabs(v) <= kOverflow)) return 0;
    e[t] = v;
  }
  return 1;
}

// ---- State-space form

namespace {

// P <- T P T' (dense by columns), T the shift of ShiftStateStep with the
// autoregressive weights phi.
void ArimaVarianceStep(const KalmanWork& w, const double*, double* P) {
  // Uses the shape of T instead of two full matrix products: all rows but the last only shift, and
  // the last combines p elements. The index r - k stays in range only while p is at most r.
  const auto* m = static_cast<const BoxJenkinsModel*>(w.hookContext);
  const std::int32_t r = w.stateCount;
  const std::int32_t p = static_cast<std::int32_t>(m->phi.size()) - 1;
  const double* phi = m->phi.data();
  double* M = w.nn1;  // T P, by columns
  for (std::int32_t j = 0; j < r; ++j) {
    const double* column = P + static_cast<std::ptrdiff_t>(j) * r;
    double* out = M + static_cast<std::ptrdiff_t>(j) * r;
    double last = 0.0;
    for (std::int32_t k = 1; k <= p; ++k) last += phi[k] * column[r - k];
    for (std::int32_t i = 0; i + 1 < r; ++i) out[i] = column[i + 1];
    out[r - 1] = last;
  }
  // P = M T': column j of the result is M times row j of T.
  for (std::int32_t i = 0; i < r; ++i) {
    for (std::int32_t j = 0; j + 1 < r; ++j) P[static_cast<std::ptrdiff_t>(j) * r + i] = M[static_cast<std::ptrdiff_t>(j + 1) * r + i];
    double last = 0.0;
    for (std::int32_t k = 1; k <= p; ++k) last += phi[k] * M[static_cast<std::ptrdiff_t>(r - k) * r + i];
    P[static_cast<std::ptrdiff_t>(r - 1) * r + i] = last;
  }
}

std::int32_t StateSize(const BoxJenkinsModel& m) {
  // An AR span of 2 and an MA span of 3 give max(2, 4) = 4 states. Differencing of span 12 kept in
  // the state raises the AR side to 14, and so the count to 14.
  const std::int32_t ar = m.arSpan + (m.differenceInState ? m.differenceSpan : 0);
  return std::max<std::int32_t>(1, std::max(ar, m.maSpan + 1));
}

// 1 when 1 - sum phi_k z^k has every root outside the unit circle.
bool Stationary(const std::vector<double>& phi) {
  const auto p = static_cast<std::int32_t>(phi.size()) - 1;
  if (p < 1) return true;
  Polynomial poly;
  poly.degree = p;
  poly.Allocate();
  poly.coefficients[0] = 1.0;
  // For phi_1 = 0.5 the polynomial 1 - 0.5z has its root at 2 and passes; phi_1 = 1 puts the root
  // at 1 and fails.
  for (std::int32_t k = 1; k <= p; ++k) poly.coefficients[k] = -phi[static_cast<std::size_t>(k)];
  const double smallest = poly.SmallestRootModulus();
  return !IsNA(smallest) && smallest > 1.0;
}

// phi of (1 - sum phi_k L^k) times the differencing polynomial.
std::vector<double> WithDifferencing(const std::vector<double>& phi, const LagList& difference) {
  std::vector<double> a(phi.size());
  a[0] = 1.0;
  for (std::size_t k = 1; k < phi.size(); ++k) a[k] = -phi[k];
  std::int32_t span = 0;
  for (const std::int32_t lag : difference.lags) span = std::max(span, lag);
  std::vector<double> product(a.size() + static_cast<std::size_t>(span), 0.0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < difference.lags.size(); ++j)
      product[i + static_cast<std::size_t>(difference.lags[j])] += a[i] * difference.weights[j];
  // Back from polynomial signs to phi, with no weight at lag 0. For phi_1 = 0.5 and the difference
  // 1 - L, the product 1 - 1.5L + 0.5L^2 becomes phi = 0, 1.5, -0.5.
  for (double& v : product) v = -v;
  product[0] = 0.0;
  return product;
}

// P0 in the state form: the stationary directions get their ergodic
// variance, the unit roots of the differencing a diffuse part.
int DiffuseInitialVariance(BoxJenkinsModel& m) {
  const std::int32_t r = m.stateCount;
  const std::int32_t p = static_cast<std::int32_t>(m.phi.size()) - 1;
  // The solver needs T written out: ones above the diagonal, and phi_k in the last row at column r
  // - k, matching ShiftStateStep and ArimaVarianceStep.
  std::vector<double> T(static_cast<std::size_t>(r) * r, 0.0);  // by columns
  for (std::int32_t i = 0; i + 1 < r; ++i) T[static_cast<std::size_t>(i + 1) * r + i] = 1.0;
  for (std::int32_t k = 1; k <= p; ++k) T[static_cast<std::size_t>(r - k) * r + (r - 1)] = m.phi[static_cast<std::size_t>(k)];
  std::vector<double> q(static_cast<std::size_t>(PackedSize(r))), sx(q.size()), sd(q.size());
  for (std::int32_t i = 0; i < r; ++i)
    for (std::int32_t j = 0; j <= i; ++j) q[static_cast<std::size_t>(PackedIndex(i, j))] = m.shockVariance[static_cast<std::size_t>(j) * r + i];
  if (SolveErgodicVariance(T.data(), q.data(), nullptr, nullptr, r, r, sx.data(), sd.data(), nullptr, &m.qz) < 1) return 0;
  for (std::int32_t i = 0; i < r; ++i)
    for (std::int32_t j = 0; j < r; ++j) {
      // The solver returns packed triangles while the filter's slots point at full matrices, so
      // each packed element fills both mirrored places.
      const auto at = static_cast<std::size_t>(PackedIndex(std::max(i, j), std::min(i, j)));
      m.initialVariance[static_cast<std::size_t>(j) * r + i] = sx[at];
      m.diffuseVariance[static_cast<std::size_t>(j) * r + i] = sd[at];
    }
  for (std::int32_t i = 0; i < r; ++i)
    if (!(m.initialVariance[static_cast<std::size_t>(i) * r + i] >= 0.0)) return 0;
  return 1;
}

}  // namespace

// Sets up the filter once, before the first likelihood or GLS pass. The slots hold raw pointers
// into m and its vectors, so m must stay where it is, and later passes must write these matrices
// in place without resizing them.
void PrepareArimaStateSpace(BoxJenkinsModel& m) {
  const std::int32_t r = StateSize(m);
  m.stateCount = r;
  AllocKalmanWork(&m.kalman, r, 0, 1, r);
  KalmanWork& k = m.kalman;
  const std::size_t rr = static_cast<std::size_t>(r) * r;
  m.shockVariance.assign(rr, 0.0);
  m.initialVariance.assign(rr, 0.0);
  m.loading.assign(static_cast<std::size_t>(r), 0.0);
  // The observed series is the first state element.
  m.loading[0] = 1.0;
  // x <- T x: the state shifts up one place; the new last element is the
  // autoregressive combination of the old state (its weights set with phi).
  k.stateStep = ShiftStateStep;
  k.varianceStep = ArimaVarianceStep;
  k.hookContext = &m;
  k.inputs[kInC] = KalmanSlot{ConstantDataCallback, m.loading.data()};
  k.inputs[kInSW] = KalmanSlot{ConstantDataCallback, m.shockVariance.data()};
  k.inputs[kInSX0] = KalmanSlot{ConstantDataCallback, m.initialVariance.data()};
  if (m.differenceInState) {
    m.diffuseVariance.assign(rr, 0.0);
    AllocQZWork(r, r, &m.qz);
    k.inputs[kInSH0] = KalmanSlot{ConstantDataCallback, m.diffuseVariance.data()};
  }
  k.presampleMode = kPresampleAt;
  k.varianceMode = kVarianceConcentrated;
  k.likelihoodStart = m.range.first;
  // The slot keeps the address of s, a member of m, so s must outlive the filter passes. Room is
  // size numbers per entry: 100 entries with 3 states make 300 gains.
  auto storage = [&](EntryStorage& s, std::int32_t size, KalmanOutput slot) {
    s.first = m.range.first;
    s.last = m.range.last;
    s.size = size;
    s.data = static_cast<double*>(
        MemAllocTemp(static_cast<std::size_t>(m.range.last - m.range.first + 1) * size, sizeof(double)));
    k.outputs[slot] = KalmanSlot{EntryStorageCallback, &s};
  };
  // InnovationEntries reads the errors under differencing in the state; the GLS replay reads
  // errors, variances and gains.
  if (m.gls || m.differenceInState) storage(m.errors, 1, kOutMeasure);
  if (m.gls) {
    storage(m.errorVariances, 1, kOutMeasureVariance);
    storage(m.gains, r, kOutGain);
  }
  // No data pointer yet: FilterArimaSeries lends it the caller's array for the length of one pass.
  m.standardised.first = m.range.first;
  m.standardised.last = m.range.last;
  m.standardised.size = 1;
  k.outputs[kOutStandardised] = KalmanSlot{EntryStorageCallback, &m.standardised};
}

// Rebuilds the transition, shock variance and initial variance from the lag products, so
// ApplyArimaParameters must run first. Returns 0 where the parameters admit no usable form, which
// fails the trial point.
int SetUpArimaStateSpace(BoxJenkinsModel& m) {
  const std::int32_t r = m.stateCount;
  const std::int32_t p = m.arProduct.highestLag;
  const std::int32_t q = m.maProduct.highestLag;
  // Changes signs from the polynomial to the recursion: a product weight of -0.5 at lag 1 becomes
  // phi_1 = 0.5.
  m.phi.assign(static_cast<std::size_t>(p) + 1, 0.0);
  for (std::size_t j = 0; j < m.arProduct.lags.size(); ++j)
    m.phi[static_cast<std::size_t>(m.arProduct.lags[j])] -= m.arProduct.weights[j];
  if (m.differenceInState) {
    // Tested before the differencing is multiplied in, because the product has unit roots by
    // design and would fail.
    if (!Stationary(m.phi)) return 0;
    m.phi = WithDifferencing(m.phi, m.difference);
  }
  const std::int32_t pFull = static_cast<std::int32_t>(m.phi.size()) - 1;
  // phi has just been reassigned and may have moved, so the filter's pointer is renewed in each
  // pass.
  m.kalman.shiftWeights = m.phi.data();
  m.kalman.shiftOrder = pFull;
  std::vector<double> theta(static_cast<std::size_t>(q) + 1, 0.0);
  theta[0] = 1.0;
  for (std::size_t j = 0; j < m.maProduct.lags.size(); ++j)
    theta[static_cast<std::size_t>(m.maProduct.lags[j])] += m.maProduct.weights[j];
  if (q > 0) {
    Polynomial poly;
    poly.degree = q;
    poly.Allocate();
    for (std::int32_t i = 0; i <= q; ++i) poly.coefficients[i] = theta[static_cast<std::size_t>(i)];
    const double smallest = poly.SmallestRootModulus();
    // The bound just under 1 admits roots on the unit circle: theta_1 = 1 has modulus 1 and
    // passes, while theta_1 = 1.05 has about 0.952 and is refused.
    if (IsNA(smallest) || smallest < kInvertibleModulus) return 0;
  }
  // Shock loadings psi_k = theta_k + sum phi_j psi_(k-j).
  const std::int32_t length = std::max(r, q + 1);
  m.psi.assign(static_cast<std::size_t>(length), 0.0);
  // With phi_1 = 0.5 and theta_1 = 0.4, psi_0 is 1 and psi_1 is 0.4 + 0.5 = 0.9.
  for (std::int32_t k = 0; k < length; ++k) {
    double s = k <= q ? theta[static_cast<std::size_t>(k)] : 0.0;
    for (std::int32_t j = 1; j <= std::min(k, pFull); ++j) s += m.phi[static_cast<std::size_t>(j)] * m.psi[static_cast<std::size_t>(k - j)];
    m.psi[static_cast<std::size_t>(k)] = s;
  }
  // An unknown variance is taken as 1 here and left to the concentrated likelihood.
  const double c = m.varianceGiven ? m.variance : 1.0;
  for (std::int32_t i = 0; i < r; ++i)
    for (std::int32_t j = 0; j < r; ++j)
      m.shockVariance[static_cast<std::size_t>(j) * r + i] = c * m.psi[static_cast<std::size_t>(i)] * m.psi[static_cast<std::size_t>(j)];
  // Unit roots have no finite autocovariances, so the equations below serve only the form without
  // differencing in the state.
  if (m.differenceInState) return DiffuseInitialVariance(m);
  // Autocovariances gamma_0 .. gamma_(r-1) for unit innovation variance:
  // gamma_h - sum phi_j gamma_|h-j| = sum_(k>=h) theta_k psi_(k-h), solved
  // for h = 0..p, then the recursion beyond p.
  auto maSide = [&](std::int32_t h) {
    double s = 0.0;
    for (std::int32_t k = h; k <= q; ++k) s += theta[static_cast<std::size_t>(k)] * m.psi[static_cast<std::size_t>(k - h)];
    return s;
  };
  std::vector<double> gamma(static_cast<std::size_t>(std::max(r, p + 1)), 0.0);
  const std::int32_t size = p + 1;
  std::vector<double> A(static_cast<std::size_t>(size) * size, 0.0), b(static_cast<std::size_t>(size));
  for (std::int32_t h = 0; h <= p; ++h) {
    A[static_cast<std::size_t>(h) * size + h] += 1.0;  // column h, row h
    for (std::int32_t j = 1; j <= p; ++j) {
      // gamma is symmetric, so a negative lag folds back and may meet another term: for p = 2 and
      // h = 1, the diagonal element becomes 1 - phi_2.
      const std::int32_t c = std::abs(h - j);
      A[static_cast<std::size_t>(c) * size + h] -= m.phi[static_cast<std::size_t>(j)];
    }
    b[static_cast<std::size_t>(h)] = maSide(h);
  }
  std::vector<std::int32_t> perm(static_cast<std::size_t>(size));
  std::vector<double> scale(static_cast<std::size_t>(size)), work(static_cast<std::size_t>(size));
  std::int32_t sign = 0;
  // A unit root such as phi_1 = 1 makes the equations dependent, leaving no solution to use.
  if (!LUDecompose(A.data(), size, perm.data(), scale.data(), &sign)) return 0;
  LUSolve(A.data(), b.data(), size, perm.data(), work.data(), 0);
  for (std::int32_t h = 0; h <= p; ++h) gamma[static_cast<std::size_t>(h)] = b[static_cast<std::size_t>(h)];
  for (std::int32_t h = p + 1; h < r; ++h) {
    double s = maSide(h);
    for (std::int32_t j = 1; j <= p; ++j) s += m.phi[static_cast<std::size_t>(j)] * gamma[static_cast<std::size_t>(h - j)];
    gamma[static_cast<std::size_t>(h)] = s;
  }
  // P0(i, j) = gamma_(j-i) - sum_(k<i) psi_k psi_(k+j-i): the variance of
  // the forecasts the state holds.
  for (std::int32_t i = 0; i < r; ++i)
    for (std::int32_t j = i; j < r; ++j) {
      // With phi_1 = 0.5 and theta_1 = 0.4, gamma is 2.08, 1.44. So P0 has 2.08 and 1.44 in its
      // first row, and 2.08 - 1 = 1.08 in the last corner.
      double s = gamma[static_cast<std::size_t>(j - i)];
      for (std::int32_t k = 0; k < i; ++k) s -= m.psi[static_cast<std::size_t>(k)] * m.psi[static_cast<std::size_t>(k + j - i)];
      s *= c;
      // A negative or NaN variance refuses the point: phi_1 = 2 alone gives gamma_0 = 1 / (1 - 4).
      if (i == j && !(s >= 0.0)) return 0;
      m.initialVariance[static_cast<std::size_t>(j) * r + i] = m.initialVariance[static_cast<std::size_t>(i) * r + j] = s;
    }
  return 1;
}

// Runs the filter over y and leaves the standardised innovations in z, both indexed by entry. The
// system matrices must already belong to the current parameters.
int FilterArimaSeries(BoxJenkinsModel& m, const double* y, double* z) {
  KalmanWork& k = m.kalman;
  k.inputs[kInY] = KalmanSlot{ArrayEntryCallback, const_cast<double*>(y)};
  const std::size_t length = static_cast<std::size_t>(m.range.last - m.range.first + 1);
  // Entries the filter skips must read as NA afterwards, not as leftovers from an earlier pass.
  for (EntryStorage* s : {&m.errors, &m.errorVariances})
    if (s->data) std::fill(s->data, s->data + length, NAValue);
  // The storage counts from the first entry of the range, z from entry 0; the pointer is dropped
  // again after the pass.
  m.standardised.data = z + m.range.first;
  KalmanFilterForward(&k, m.range);
  m.standardised.data = nullptr;
  // A zero adds nothing to the sums of squares and products taken over the whole range.
  for (std::int32_t t = m.range.first; t <= m.range.last; ++t)
    if (IsNA(z[t])) z[t] = 0.0;
  if (k.status != 0 || IsNA(k.meanLogDet)) return 0;
  // Without the diffuse start's log F-inf, which no parameter moves.
  m.meanLogDet = k.varianceCount > 0 ? k.meanLogDet - k.sumLogDiffuse / k.varianceCount : k.meanLogDet;
  return 1;
}

namespace {

double FinalScale(const BoxJenkinsModel& m) {
  // During the search the scale folds the log determinant into the sum of squares, so that
  // minimising squares maximises the concentrated likelihood: a mean log determinant of log 4
  // doubles the residuals. The final pass returns residuals in units of the data instead.
  if (!m.finalPass) return std::exp(0.5 * m.meanLogDet);
  return m.varianceGiven ? std::sqrt(m.variance) : 1.0;
}

}  // namespace

int ArimaLikelihoodResiduals(BoxJenkinsModel& m, const double* x, double* e) {
  if (!ApplyArimaParameters(m, x)) return 0;
  if (!SetUpArimaStateSpace(m)) return 0;
  // Without a mean part the filter reads w itself (it skips the entries
  // the range excludes).
  const double* y = m.Series(m.w);
  if (m.hasConstant || !m.inputs.empty() || m.differenceInState) {
    ComputeMeanPart(m, m.range.first);
    y = m.Series(m.u);
  }
  if (!FilterArimaSeries(m, y, e)) return 0;
  const double g = FinalScale(m);
  for (std::int32_t t = m.range.first; t <= m.range.last; ++t) e[t] = g * e[t];
  return 1;
}

int StandardisedColumn(BoxJenkinsModel& m, const double* column, double* z) {
  // The gains and variances do not depend on the data: the column is run
  // through the recursion of the last filter pass.
  const std::int32_t r = m.stateCount;
  std::vector<double>& x = m.replay;
  x.assign(static_cast<std::size_t>(r), 0.0);
  const std::int32_t p = static_cast<std::int32_t>(m.phi.size()) - 1;
  for (std::int32_t t = m.range.first; t <= m.range.last; ++t) {
    if (t > m.range.first) {
      double last = 0.0;
      // The combination needs the old state, so it is formed before the shift overwrites it.
      for (std::int32_t k = 1; k <= p; ++k) last += m.phi[static_cast<std::size_t>(k)] * x[static_cast<std::size_t>(r - k)];
      for (std::int32_t i = 0; i + 1 < r; ++i) x[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i + 1)];
      x[static_cast<std::size_t>(r - 1)] = last;
    }
    z[t] = ReplayStep(m, t, column[t], x.data());
  }
  return 1;
}

double ReplayStep(const BoxJenkinsModel& m, std::int32_t t, double c, double* x) {
  // A skipped or missing entry leaves the state as predicted and counts as zero in the regression.
  if (!Included(m.range, t) || IsNA(c)) return 0.0;
  const std::int32_t r = m.stateCount;
  const std::ptrdiff_t at = t - m.errors.first;
  const double v = c - x[0];
  // An entry the filter did not update has a zero gain; a diffuse one
  // moves the state but is no part of the likelihood.
  const double* K = m.gains.data + at * r;
  for (std::int32_t i = 0; i < r; ++i) x[i] += K[i] * v;
  const double f = m.errorVariances.data[at];
  // With c = 3, a predicted 1 and variance 4, v is 2 and the result 2 / 2 = 1.
  if (IsNA(m.errors.data[at]) || IsNA(f) || !(f > 0.0)) return 0.0;
  return v / std::sqrt(f);
}

// Whitens the dependent series and each input column with the same filter, then regresses one on
// the others by least squares, which gives the GLS coefficients for the current ARMA parameters.
int GLSRegressionStep(BoxJenkinsModel& m, const double* x, double* e) {
  if (!ApplyArimaParameters(m, x)) return 0;
  if (!SetUpArimaStateSpace(m)) return 0;
  double* dep = m.Series(m.glsDependent);
  // The filter must run before the columns are replayed, since StandardisedColumn uses its gains
  // and variances.
  if (!FilterArimaSeries(m, m.Series(m.w), dep)) return 0;
  const std::int32_t first = m.range.first, last = m.range.last;
  const auto K = static_cast<std::int32_t>(m.inputs.size());
  for (BoxJenkinsInput& in : m.inputs) StandardisedColumn(m, in.data.data() - m.lo, in.gls.data() - m.lo);
  m.regression.assign(static_cast<std::size_t>(K), 0.0);
  m.inverseXX.assign(static_cast<std::size_t>(PackedSize(K > 0 ? K : 1)), 0.0);
  // The trial series keeps the residuals without the final scale, as ArimaLogLikelihood needs
  // them; e receives the scaled ones.
  double* r = m.Series(m.trial);
  for (std::int32_t t = first; t <= last; ++t) r[t] = dep[t];
  if (K > 0) {
    std::vector<double> xy(static_cast<std::size_t>(K), 0.0);
    // Cross products fill the lower triangle only. A single column 1, 2 against 2, 4 gives 5 and
    // 10, hence a coefficient of 2 and zero residuals.
    for (std::int32_t i = 0; i < K; ++i) {
      const double* zi = m.inputs[static_cast<std::size_t>(i)].gls.data() - m.lo;
      for (std::int32_t j = 0; j <= i; ++j) {
        const double* zj = m.inputs[static_cast<std::size_t>(j)].gls.data() - m.lo;
        double s = 0.0;
        for (std::int32_t t = first; t <= last; ++t) s += zi[t] * zj[t];
        m.inverseXX[static_cast<std::size_t>(PackedIndex(i, j))] = s;
      }
      double s = 0.0;
      for (std::int32_t t = first; t <= last; ++t) s += zi[t] * dep[t];
      xy[static_cast<std::size_t>(i)] = s;
    }
    SymPackedFactor(m.inverseXX.data(), K, kPackedInverse, nullptr, nullptr);
    for (std::int32_t i = 0; i < K; ++i) {
      double s = 0.0;
      for (std::int32_t j = 0; j < K; ++j) s += m.inverseXX[static_cast<std::size_t>(PackedIndex(i, j))] * xy[static_cast<std::size_t>(j)];
      m.regression[static_cast<std::size_t>(i)] = s;
    }
    for (std::int32_t i = 0; i < K; ++i) {
      const double* zi = m.inputs[static_cast<std::size_t>(i)].gls.data() - m.lo;
      const double b = m.regression[static_cast<std::size_t>(i)];
      for (std::int32_t t = first; t <= last; ++t) r[t] -= b * zi[t];
    }
  }
  const double g = FinalScale(m);
  for (std::int32_t t = first; t <= last; ++t) e[t] = g * r[t];
  return 1;
}

EntryRange InnovationEntries(const BoxJenkinsModel& m) {
  EntryRange shown = m.range;
  if (!m.differenceInState) return shown;
  // The copied range drops the model's mask and makes its own, so the flags set below belong to
  // the result.
  shown.mask = nullptr;
  shown.CreateMask();
  for (std::int32_t t = shown.first; t <= shown.last; ++t)
    shown.Flag(t) = Included(m.range, t) && !IsNA(m.errors.data[t - m.errors.first]) ? 1 : 0;
  return shown;
}

double ArimaLogLikelihood(const BoxJenkinsModel& m) {
  const KalmanWork& k = m.kalman;
  // The diffuse start adds the log F-inf of the unit-root directions, which
  // no parameter moves; without them the likelihood is that of the
  // differenced data wherever those exist.
  if (!m.gls) return IsNA(k.logLResult) ? NAValue : k.logLResult + 0.5 * k.sumLogDiffuse;
  // The filter saw the dependent series before the regression, so its own likelihood does not
  // apply and is rebuilt from the regression residuals.
  const double* r = m.trial.data() - m.lo;
  double rss = 0.0;
  for (std::int32_t t = m.range.first; t <= m.range.last; ++t) rss += r[t] * r[t];
  const double n = k.varianceCount;
  // A perfect fit would take the log of zero.
  if (!(rss > 0.0) || n < 1) return NAValue;
  const double sigma = rss / n;
  // With the variance at its maximising value rss / n, the quadratic term is just n. For rss 8 and
  // n 4, sigma is 2 and n + n log(sigma) about 6.77, which lowers the result by 3.39.
  return k.sumConst - 0.5 * (n + n * std::log(sigma) + k.sumLogDet - k.sumLogDiffuse);
}
