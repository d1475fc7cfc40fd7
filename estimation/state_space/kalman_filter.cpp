// The filter: prediction, the exact diffuse steps, the ordinary update and
// the likelihood in its three variance modes.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/state_space/kalman_dense.h"
#include "estimation/state_space/kalman_internal.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/special/gamma_functions.h"
#include "numerics/special/log_two_pi.h"

namespace kalman {

RecordLayout MakeLayout(std::int32_t n, std::int32_t p, bool) {
  RecordLayout l;
  const std::int32_t pn = static_cast<std::int32_t>(PackedSize(n));
  l.variance = l.state + n;
  l.used = l.variance + pn;
  l.scaled = l.used + p;
  l.loading = l.scaled + p;
  l.inverse = l.loading + n * p;
  l.size = l.inverse + static_cast<std::int32_t>(PackedSize(p));
  l.diffuse = 0;
  l.noise = pn;
  l.diffuseSize = pn + p;
  return l;
}

namespace {

constexpr double kDiffuseTolerance = 1e-12;
constexpr double kNegligibleDiagonal = 1e-10;

// P <- A P A' (the caller's step when set), the diffuse part likewise.
void TransitionVariance(KalmanWork& w, const double* A) {
  if (w.varianceStep) w.varianceStep(w, A, w.P);
  else if (A) Sandwich(A, w.P, w.nn1, w.stateCount);
  if (w.diffuseRank > 0) {
    // The diffuse part moves with the same transition as P.
    if (w.varianceStep) w.varianceStep(w, A, w.Pinf);
    else if (A) Sandwich(A, w.Pinf, w.nn1, w.stateCount);
  }
}

void Discount(KalmanWork& w, std::int32_t t) {
  const double* d = w.inputs[kInDiscount].At(t);
  if (!d) return;
  const std::int32_t n = w.stateCount;
  if (w.discountLength <= 1) {
    const double s = 1.0 / d[0];
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(n) * n; ++i) w.P[i] *= s;
    return;
  }
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i) w.P[j * n + i] /= std::sqrt(d[i] * d[j]);
}

bool Fixed(const KalmanSlot& slot) {
  return !slot.Installed() || slot.call == ConstantDataCallback || slot.call == UnitScalarCallback;
}

// F SW F' once for the pass when neither changes by entry.
void PrepareShockVariance(KalmanWork& w) {
  w.fixedShockVariance = false;
  if (!Fixed(w.inputs[kInF]) || !Fixed(w.inputs[kInSW]) || !w.inputs[kInSW].Installed()) return;
  const std::int32_t n = w.stateCount;
  const double* SW = w.inputs[kInSW].At(0);
  Zero(w.shockVariance, static_cast<std::ptrdiff_t>(n) * n);
  if (const double* F = w.inputs[kInF].At(0)) AddLoadedVariance(F, SW, w.shockVariance, w.nr, n, w.shockCount);
  else Copy(SW, w.shockVariance, static_cast<std::ptrdiff_t>(n) * n);
  w.fixedShockVariance = true;
}

void AddShockVariance(KalmanWork& w, std::int32_t t) {
  if (w.fixedShockVariance) {
    const std::ptrdiff_t nn = static_cast<std::ptrdiff_t>(w.stateCount) * w.stateCount;
    for (std::ptrdiff_t i = 0; i < nn; ++i) w.P[i] += w.shockVariance[i];
    return;
  }
  const double* SW = w.inputs[kInSW].At(t);
  if (!SW) return;
  const std::int32_t n = w.stateCount;
  if (const double* F = w.inputs[kInF].At(t)) {
    AddLoadedVariance(F, SW, w.P, w.nr, n, w.shockCount);
    return;
  }
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(n) * n; ++i) w.P[i] += SW[i];
}

// u = G(t)' x(t-1), x += B(t) u, for the controlled filter.
void ApplyFeedback(KalmanWork& w, std::int32_t t, const double* xPrevious) {
  if (!w.feedback || t < w.feedbackFirst || t > w.feedbackLast) return;
  const double* B = w.inputs[kInB].At(t);
  if (!B) return;
  const std::int32_t n = w.stateCount, k = w.controlCount;
  const double* G = w.feedback + static_cast<std::ptrdiff_t>(t - w.feedbackFirst) * n * k;
  double* u = w.kk;
  MatTVec(G, xPrevious, u, n, k);
  for (std::int32_t j = 0; j < k; ++j)
    for (std::int32_t i = 0; i < n; ++i) w.x[i] += B[j * n + i] * u[j];
}

// The variance half of the prediction: P <- A P A', discount, shocks.
void PredictVariance(KalmanWork& w, std::int32_t t, const double* A) {
  TransitionVariance(w, A);
  Discount(w, t);
  AddShockVariance(w, t);
}

// With `steady` the variance half is left out (the caller knows it).
void PredictEntry(KalmanWork& w, std::int32_t t, bool first, bool steady = false) {
  if (first && w.presampleMode == kPresampleAt) return;
  const std::int32_t n = w.stateCount;
  const double* A = w.inputs[kInA].At(t);
  const bool controlled = w.mode == kKalmanControlled && w.feedback;
  if (controlled) Copy(w.x, w.nvec4, n);
  TransitionState(w, A);
  const bool variance = t <= w.dataEnd && !steady;
  // The variance moves before the state's other terms, as it always has;
  // neither reads the other.
  if (variance) TransitionVariance(w, A);
  if (controlled) ApplyFeedback(w, t, w.nvec4);
  if (const double* Z = w.inputs[kInZ].At(t))
    for (std::int32_t i = 0; i < n; ++i) w.x[i] += Z[i];
  if (!variance) return;
  Discount(w, t);
  AddShockVariance(w, t);
}

// Selects the observables used at t and packs their values, loadings and
// measurement variances. Returns their count.
std::int32_t SelectObservables(KalmanWork& w, std::int32_t t, const SampleRange& range, const double*& C,
                               const double*& MU) {
  const std::int32_t n = w.stateCount, p = w.obsCount;
  w.observedNow = 0;
  C = nullptr;
  MU = nullptr;
  if (p == 0 || !Included(range, t)) return 0;
  C = w.inputs[kInC].At(t);
  if (!C) return 0;
  const bool muGiven = w.inputs[kInMU].Installed();
  MU = muGiven ? w.inputs[kInMU].At(t) : nullptr;
  if (muGiven && !MU) return 0;
  const double* Y = t <= w.dataEnd ? w.inputs[kInY].At(t) : nullptr;
  const double* SV = w.inputs[kInSV].At(t);
  std::int32_t m = 0;
  for (std::int32_t i = 0; i < p; ++i) {
    const double mu = MU ? MU[i] : 0.0;
    if (IsNA(mu)) continue;
    if (!Y || IsNA(Y[i])) continue;
    w.used[m] = i;
    w.yUsed[m] = Y[i] - mu;
    ++m;
  }
  w.loadings = C;
  if (m < p) {
    for (std::int32_t j = 0; j < m; ++j)
      Copy(C + static_cast<std::ptrdiff_t>(w.used[j]) * n, w.CP + static_cast<std::ptrdiff_t>(j) * n, n);
    w.loadings = w.CP;
  }
  if (m == 1) {
    w.svUsed[0] = SV ? SV[static_cast<std::ptrdiff_t>(w.used[0]) * (p + 1)] : 0.0;
  } else {
    for (std::int32_t a = 0; a < m; ++a)
      for (std::int32_t b = 0; b < m; ++b)
        w.svUsed[b * m + a] = SV ? SV[static_cast<std::ptrdiff_t>(w.used[b]) * p + w.used[a]] : 0.0;
  }
  w.observedNow = m;
  return m;
}

struct EntryResult {
  bool updated = false;
  bool failed = false;
  bool diffuseEntry = false;  // processed by the diffuse update; w.seq holds its steps
  std::int32_t counted = 0;
  double q = 0.0;
  double logdet = 0.0;
  double det = 1.0;  // a factor of the determinant not yet in logdet
};

// The ordinary update of m used observables; the factor pieces go to the
// record when one is kept.
// One observable: no factorisation, every product a dot of length n.
EntryResult ScalarUpdate(KalmanWork& w, double* record, const RecordLayout& layout) {
  EntryResult res;
  const std::int32_t n = w.stateCount;
  const double* c = w.loadings;
  double* pc = w.PC;
  MatVec(w.P, c, pc, n, n);
  double cx = 0.0, f = w.svUsed[0];
  for (std::int32_t i = 0; i < n; ++i) {
    cx += c[i] * w.x[i];
    f += c[i] * pc[i];
  }
  const double v = w.yUsed[0] - cx;
  w.v[0] = v;
  w.V[0] = w.ppack[0] = f;  // the error-variance and gain outputs read it
  if (!(f > 0.0) || IsNA(f)) {
    res.failed = true;
    return res;
  }
  const double inverse = 1.0 / f, gain = v * inverse;
  for (std::int32_t i = 0; i < n; ++i) w.x[i] += pc[i] * gain;
  for (std::int32_t j = 0; j < n; ++j) {
    const double pj = pc[j] * inverse;
    for (std::int32_t i = j; i < n; ++i) {
      const double d = pc[i] * pj;
      w.P[j * n + i] -= d;
      if (i != j) w.P[i * n + j] -= d;
    }
  }
  res.q = v * gain;
  res.det = f;
  if (record) {
    const double s = std::sqrt(f), scale = 1.0 / s;
    record[layout.scaled] = v * scale;
    for (std::int32_t i = 0; i < n; ++i) record[layout.loading + i] = c[i] * scale;
    record[layout.inverse] = scale;
  }
  res.updated = true;
  res.counted = 1;
  return res;
}

// The update of one observable once the variance has settled: P, its
// product with the loading (w.PC) and the error variance (w.V[0]) are
// those the last full update left, so only the state moves, by the same
// operations as in ScalarUpdate.
EntryResult SteadyScalarUpdate(KalmanWork& w) {
  EntryResult res;
  const std::int32_t n = w.stateCount;
  const double* c = w.loadings;
  const double* pc = w.PC;
  const double f = w.V[0];
  double cx = 0.0;
  for (std::int32_t i = 0; i < n; ++i) cx += c[i] * w.x[i];
  const double v = w.yUsed[0] - cx;
  w.v[0] = v;
  const double inverse = 1.0 / f, gain = v * inverse;
  for (std::int32_t i = 0; i < n; ++i) w.x[i] += pc[i] * gain;
  res.q = v * gain;
  res.det = f;
  res.updated = true;
  res.counted = 1;
  return res;
}

// The change of P between updates, against the error variance, below
// which it has settled: the Riccati recursion approaches its limit geometrically, so
// two such changes in a row leave P within about 1e-10 of its size of the
// limit unless it closes by less than a ten-thousandth an entry, and the
// log likelihood of a million entries within its ninth digit.
constexpr double kSettleChange = 1e-14;

// Whether no element moved from `before` to `after` by more than
// kSettleChange of the error variance `f` or of the largest element of
// `after` where that is larger (a filtered P can shrink towards 0, where
// only its size against f counts). Elements missing in both (those P does
// not use among them) have not moved; one that became missing or infinite
// has.
bool MovedLessThanSettled(const double* before, const double* after, std::size_t count, double f) {
  double size = std::isfinite(f) ? std::fabs(f) : 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    const double a = std::fabs(after[k]);
    if (a > size) size = a;
  }
  const double most = kSettleChange * size;
  for (std::size_t k = 0; k < count; ++k) {
    if (after[k] == before[k] || (std::isnan(after[k]) && std::isnan(before[k]))) continue;
    if (!(std::fabs(after[k] - before[k]) <= most)) return false;
  }
  return true;
}

// Whether the filtered variance can settle: one observable, and nothing
// that moves P differs between entries or reads P at every entry.
bool VarianceCanSettle(const KalmanWork& w) {
  return w.mode == kKalmanFilter && w.obsCount == 1 && !w.records && !w.startHook && !w.updateHook &&
         Fixed(w.inputs[kInA]) && Fixed(w.inputs[kInC]) && Fixed(w.inputs[kInSV]) && Fixed(w.inputs[kInF]) &&
         Fixed(w.inputs[kInSW]) && !w.inputs[kInDiscount].Installed();
}

EntryResult OrdinaryUpdate(KalmanWork& w, std::int32_t m, double* record, const RecordLayout& layout) {
  EntryResult res;
  const std::int32_t n = w.stateCount;
  const double* CPu = w.loadings;
  double* v = w.v;
  for (std::int32_t j = 0; j < m; ++j) {
    const double* c = CPu + static_cast<std::ptrdiff_t>(j) * n;
    double s = 0.0;
    for (std::int32_t i = 0; i < n; ++i) s += c[i] * w.x[i];
    v[j] = w.yUsed[j] - s;
  }
  // PC = P C (n x m); V = C' P C + SV.
  for (std::int32_t j = 0; j < m; ++j) MatVec(w.P, CPu + static_cast<std::ptrdiff_t>(j) * n, w.PC + j * n, n, n);
  for (std::int32_t a = 0; a < m; ++a)
    for (std::int32_t b = 0; b <= a; ++b) {
      double s = 0.0;
      const double* ca = CPu + static_cast<std::ptrdiff_t>(a) * n;
      const double* pb = w.PC + static_cast<std::ptrdiff_t>(b) * n;
      for (std::int32_t i = 0; i < n; ++i) s += ca[i] * pb[i];
      w.V[PackedIndex(a, b)] = s + w.svUsed[b * m + a];
    }
  Copy(w.V, w.ppack, PackedSize(m));  // kept for the error-variance output
  {
    double logdet = 0.0;
    const std::int32_t rank = SymPackedFactor(w.V, m, kPackedFactorInvert, &logdet, nullptr);
    if (rank < m) {
      res.failed = true;
      return res;
    }
    // u = L^-1 v; PCL = P C L'^-1.
    double* u = w.pvec;
    for (std::int32_t a = 0; a < m; ++a) {
      double s = 0.0;
      for (std::int32_t b = 0; b <= a; ++b) s += w.V[PackedIndex(a, b)] * v[b];
      u[a] = s;
    }
    for (std::int32_t a = m - 1; a >= 0; --a) {
      // column a of PC L'^-1 = sum over b <= a of PC_b Linv(a, b); written in place from the right.
      for (std::int32_t i = 0; i < n; ++i) {
        double s = 0.0;
        for (std::int32_t b = 0; b <= a; ++b) s += w.PC[b * n + i] * w.V[PackedIndex(a, b)];
        w.nvec1[i] = s;
      }
      Copy(w.nvec1, w.PC + static_cast<std::ptrdiff_t>(a) * n, n);
    }
    double q = 0.0;
    for (std::int32_t a = 0; a < m; ++a) {
      q += u[a] * u[a];
      const double* col = w.PC + static_cast<std::ptrdiff_t>(a) * n;
      for (std::int32_t i = 0; i < n; ++i) w.x[i] += col[i] * u[a];
    }
    for (std::int32_t j = 0; j < n; ++j)
      for (std::int32_t i = j; i < n; ++i) {
        double s = 0.0;
        for (std::int32_t a = 0; a < m; ++a) s += w.PC[a * n + i] * w.PC[a * n + j];
        w.P[j * n + i] -= s;
        if (i != j) w.P[i * n + j] -= s;
      }
    res.q = q;
    res.logdet = logdet;
    if (record) {
      for (std::int32_t a = 0; a < m; ++a) {
        record[layout.scaled + a] = u[a];
        for (std::int32_t i = 0; i < n; ++i) {
          double s = 0.0;
          for (std::int32_t b = 0; b <= a; ++b) s += CPu[b * n + i] * w.V[PackedIndex(a, b)];
          record[layout.loading + a * n + i] = s;
        }
      }
      Copy(w.V, record + layout.inverse, PackedSize(m));
    }
  }
  res.updated = true;
  res.counted = m;
  return res;
}

std::int32_t CountDiffuseDiagonal(const KalmanWork& w) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < w.stateCount; ++i)
    if (w.Pinf[i * w.stateCount + i] > kNegligibleDiagonal) ++count;
  return count;
}

EntryResult DiffuseUpdate(KalmanWork& w, std::int32_t t, std::int32_t m, double* record, double* drecord,
                          const RecordLayout& layout) {
  EntryResult res;
  const std::int32_t n = w.stateCount;
  double* h = w.pvec;
  if (w.loadings != w.CP) Copy(w.loadings, w.CP, static_cast<std::ptrdiff_t>(n) * m);
  Decorrelate(w, m, h);
  if (record) {
    for (std::int32_t j = 0; j < m; ++j) {
      record[layout.scaled + j] = w.yUsed[j];
      drecord[layout.noise + j] = h[j];
    }
    Copy(w.CP, record + layout.loading, static_cast<std::ptrdiff_t>(n) * m);
  }
  for (std::int32_t j = 0; j < m; ++j) {
    if (!SequentialStep(w, w.CP + static_cast<std::ptrdiff_t>(j) * n, w.yUsed[j], h[j],
                        w.seq + static_cast<std::ptrdiff_t>(j) * (2 * n + 4), res.q, res.logdet, res.counted)) {
      res.failed = true;
      return res;
    }
  }
  res.diffuseEntry = true;
  if (t >= w.likelihoodStart)
    for (std::int32_t j = 0; j < m; ++j) {
      const double* step = w.seq + static_cast<std::ptrdiff_t>(j) * (2 * n + 4);
      if (step[3] != 0.0) w.sumLogDiffuse += std::log(step[2]);
    }
  w.lastDiffuseEntry = t;
  if (w.diffuseRank > 0) {
    const std::int32_t cap = CountDiffuseDiagonal(w);
    if (w.diffuseRank > cap) w.diffuseRank = cap;
  }
  if (w.diffuseRank == 0) Zero(w.Pinf, static_cast<std::ptrdiff_t>(n) * n);
  res.updated = true;
  return res;
}

// Per-entry log likelihood (mode 3 keeps the running scale).
double EntryLikelihood(KalmanWork& w, std::int32_t t, const EntryResult& e) {
  const double m = e.counted;
  if (w.varianceMode != kVarianceChiSquared) return -m * kHalfLogTwoPi - 0.5 * e.logdet - 0.5 * e.q;
  if (const double* d = w.inputs[kInScaleDiscount].At(t)) {
    w.scaleDf *= d[0];
    w.scaleSum *= d[0];
  }
  const double nu = w.scaleDf;
  double ell = 0.0;
  if (nu > 0.0 && m > 0.0) {
    const double s2 = w.scaleSum / nu;
    ell = LogGamma((nu + m) / 2.0) - LogGamma(nu / 2.0) - (m / 2.0) * (std::log(nu) + 1.1447298858494002) -
          0.5 * e.logdet - (m / 2.0) * std::log(s2) - ((nu + m) / 2.0) * std::log(1.0 + e.q / (nu * s2));
  } else if (m == 0.0) {
    ell = -0.5 * e.logdet;
  }
  w.scaleSum += e.q;
  w.scaleDf += m;
  return ell;
}

// settledRoot: the square root of the error variance once it has settled
// (taken once for the entries that share it), else NA.
void WriteFilterOutputs(KalmanWork& w, std::int32_t t, std::int32_t m, const double* C, const double* MU,
                        const double* xPredicted, const EntryResult& e, double settledRoot) {
  const std::int32_t n = w.stateCount, p = w.obsCount;
  if (double* yhat = w.outputs[kOutPrediction].At(t)) {
    for (std::int32_t i = 0; i < p; ++i) {
      const double mu = MU ? MU[i] : 0.0;
      if (!C || IsNA(mu)) {
        yhat[i] = NAValue;
        continue;
      }
      double s = mu;
      for (std::int32_t k = 0; k < n; ++k) s += C[i * n + k] * xPredicted[k];
      yhat[i] = s;
    }
  }
  if (w.mode == kKalmanSmoothPass) return;
  if (double* xs = w.outputs[kOutState].At(t)) Copy(w.x, xs, n);
  if (double* ps = w.outputs[kOutVariance].At(t)) Pack(w.P, ps, n);
  const bool ordinary = e.updated && m > 0 && !e.diffuseEntry;
  // A diffuse entry has no error of its own, except a single observable
  // whose step turned out ordinary: its error, variance and P C are in the
  // step record. A single diffuse step reports the gain it applied,
  // Pinf C / F-inf.
  const double* step = e.updated && e.diffuseEntry && m == 1 && w.seq[3] == 0.0 ? w.seq : nullptr;
  const double* diffuseStep = e.updated && e.diffuseEntry && m == 1 && w.seq[3] != 0.0 ? w.seq : nullptr;
  // The only observable, updated in the ordinary way: one value each.
  const bool single = ordinary && p == 1;
  if (double* err = w.outputs[kOutMeasure].At(t)) {
    if (single) {
      err[0] = w.v[0];
    } else {
      for (std::int32_t i = 0; i < p; ++i) err[i] = NAValue;
      for (std::int32_t j = 0; ordinary && j < m; ++j) err[w.used[j]] = w.v[j];
      if (step) err[w.used[0]] = step[0];
    }
  }
  if (double* ev = w.outputs[kOutMeasureVariance].At(t)) {
    if (single) {
      ev[0] = w.ppack[0];
    } else {
      for (std::ptrdiff_t i = 0; i < PackedSize(p); ++i) ev[i] = NAValue;
      for (std::int32_t a = 0; ordinary && a < m; ++a)
        for (std::int32_t b = 0; b <= a; ++b) ev[PackedIndex(w.used[a], w.used[b])] = w.ppack[PackedIndex(a, b)];
      if (step) ev[PackedIndex(w.used[0], w.used[0])] = step[1];
    }
  }
  if (double* z = w.outputs[kOutStandardised].At(t)) {
    auto scaled = [](double v, double f) { return IsNA(v) || IsNA(f) || !(f > 0.0) ? NAValue : v / std::sqrt(f); };
    if (single && settledRoot > 0.0) {
      z[0] = IsNA(w.v[0]) ? NAValue : w.v[0] / settledRoot;
    } else if (single) {
      z[0] = scaled(w.v[0], w.ppack[0]);
    } else {
      for (std::int32_t i = 0; i < p; ++i) z[i] = NAValue;
      for (std::int32_t j = 0; ordinary && j < m; ++j) z[w.used[j]] = scaled(w.v[j], w.ppack[PackedIndex(j, j)]);
      if (step) z[w.used[0]] = scaled(step[0], step[1]);
    }
  }
  if (double* gain = w.outputs[kOutGain].At(t); gain && single) {
    for (std::int32_t i = 0; i < n; ++i) gain[i] = w.PC[i] / w.V[0];
  } else if (gain) {
    Zero(gain, static_cast<std::ptrdiff_t>(n) * p);
    if (step)
      for (std::int32_t i = 0; i < n; ++i) gain[w.used[0] * n + i] = step[4 + i] / step[1];
    if (diffuseStep)
      for (std::int32_t i = 0; i < n; ++i) gain[w.used[0] * n + i] = diffuseStep[4 + n + i] / diffuseStep[2];
    if (ordinary) {
      // K = (P C L'^-1) L^-1 over the used columns; with one observable PC / f.
      for (std::int32_t b = 0; b < m; ++b)
        for (std::int32_t i = 0; i < n; ++i) {
          double s = 0.0;
          if (m == 1) s = w.PC[i] / w.V[0];
          else
            for (std::int32_t a = b; a < m; ++a) s += w.PC[a * n + i] * w.V[PackedIndex(a, b)];
          gain[w.used[b] * n + i] = s;
        }
    }
  }
}

}  // namespace

void TransitionState(KalmanWork& w, const double* A) {
  const std::int32_t n = w.stateCount;
  if (w.stateStep) w.stateStep(w, A, w.x);
  else if (A) {
    MatVec(A, w.x, w.nvec1, n, n);
    Copy(w.nvec1, w.x, n);
  }
}

void Decorrelate(KalmanWork& w, std::int32_t m, double* h) {
  const std::int32_t n = w.stateCount;
  bool offDiagonal = false;
  for (std::int32_t a = 0; a < m; ++a) {
    h[a] = w.svUsed[a * m + a];
    for (std::int32_t b = 0; b < a; ++b)
      if (w.svUsed[b * m + a] != 0.0) offDiagonal = true;
  }
  if (!offDiagonal) return;
  // S = L D L' with unit lower L; a zero pivot leaves its column zero.
  double* L = w.ldl;
  for (std::int32_t j = 0; j < m; ++j) {
    double d = w.svUsed[j * m + j];
    for (std::int32_t k = 0; k < j; ++k) d -= L[k * m + j] * L[k * m + j] * h[k];
    h[j] = d > 1e-14 * (w.svUsed[j * m + j] + 1e-300) ? d : 0.0;
    L[j * m + j] = 1.0;
    for (std::int32_t i = j + 1; i < m; ++i) {
      double s = w.svUsed[j * m + i];
      for (std::int32_t k = 0; k < j; ++k) s -= L[k * m + i] * L[k * m + j] * h[k];
      L[j * m + i] = h[j] > 0.0 ? s / h[j] : 0.0;
    }
  }
  for (std::int32_t j = 0; j < m; ++j)
    for (std::int32_t k = 0; k < j; ++k) {
      const double l = L[k * m + j];
      if (l == 0.0) continue;
      w.yUsed[j] -= l * w.yUsed[k];
      for (std::int32_t i = 0; i < n; ++i) w.CP[j * n + i] -= l * w.CP[k * n + i];
    }
}

bool SequentialStep(KalmanWork& w, const double* c, double y, double h, double* seq, double& q, double& logdet,
                    std::int32_t& counted) {
  const std::int32_t n = w.stateCount;
  double* kst = w.nvec2;
  double* kinf = w.nvec3;
  MatVec(w.P, c, kst, n, n);
  double fst = h, cx = 0.0, cc = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    fst += c[i] * kst[i];
    cx += c[i] * w.x[i];
    cc += c[i] * c[i];
  }
  const double v = y - cx;
  double finf = 0.0;
  bool diffuse = false;
  if (w.diffuseRank > 0) {
    MatVec(w.Pinf, c, kinf, n, n);
    for (std::int32_t i = 0; i < n; ++i) finf += c[i] * kinf[i];
    diffuse = finf >= kDiffuseTolerance * cc && finf > 0.0;
  }
  if (seq) {
    seq[0] = v;
    seq[1] = fst;
    seq[2] = finf;
    seq[3] = diffuse ? 1.0 : 0.0;
    Copy(kst, seq + 4, n);
    if (diffuse) Copy(kinf, seq + 4 + n, n);
  }
  if (diffuse) {
    const double a = fst / (finf * finf);
    for (std::int32_t i = 0; i < n; ++i) w.x[i] += kinf[i] * v / finf;
    for (std::int32_t j = 0; j < n; ++j)
      for (std::int32_t i = 0; i < n; ++i) {
        w.P[j * n + i] += kinf[i] * kinf[j] * a - (kst[i] * kinf[j] + kinf[i] * kst[j]) / finf;
        w.Pinf[j * n + i] -= kinf[i] * kinf[j] / finf;
      }
    logdet += std::log(finf);
    --w.diffuseRank;
    return true;
  }
  if (!(fst > 0.0) || IsNA(fst)) return false;
  for (std::int32_t i = 0; i < n; ++i) w.x[i] += kst[i] * v / fst;
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i) w.P[j * n + i] -= kst[i] * kst[j] / fst;
  q += v * v / fst;
  logdet += std::log(fst);
  ++counted;
  return true;
}

void ForwardPass(KalmanWork& w, const SampleRange& range) {
  const std::int32_t n = w.stateCount;
  w.logL = w.sumLogDet = w.sumLogDiffuse = w.sumConst = w.observationsCounted = w.sumQuad = 0.0;
  w.scaleDf = w.priorDf;
  w.scaleSum = w.priorDf * w.priorScale;
  w.periodsCounted = w.periodsFailed = 0;
  w.lastDiffuseEntry = range.first - 1;
  w.logLResult = NAValue;
  w.varianceResult = NAValue;
  w.meanLogDet = NAValue;
  w.status = 1;
  w.dataEnd = w.dataLimit > 0 ? range.first - 1 + w.dataLimit : range.last + 1;
  if (range.last < range.first) return;
  Presample(w, range.first);
  PrepareShockVariance(w);
  const RecordLayout layout = MakeLayout(n, w.obsCount, w.recordDiffuse);
  const bool perEntry = w.varianceMode == kVarianceChiSquared || w.cumulativeLogL;
  PassSums sums;
  CompensatedSum logL;
  const bool predictionOut = w.outputs[kOutPrediction].Installed();
  bool anyOutput = false;
  for (const int k :
       {kOutPrediction, kOutState, kOutVariance, kOutMeasure, kOutMeasureVariance, kOutGain, kOutStandardised})
    anyOutput = anyOutput || w.outputs[k].Installed();
  // Each update is the same function of P alone, so once two updates in a
  // row move P by less than kSettleChange of the error variance, P, P C
  // and the error variance are kept and only the state is filtered. The
  // rounding of P alone can keep it from ever repeating to the bit. A
  // missing observation ends the shortcut.
  const bool canSettle = VarianceCanSettle(w);
  const bool steadyRuns = canSettle && SteadyRunFits(w);
  std::vector<double> settledP;
  bool comparable = false, settled = false;
  double settledRoot = NAValue;
  bool stillBefore = false;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (settled && steadyRuns && t >= w.likelihoodStart) {
      t = SteadyRun(w, range, t, settledRoot, sums);
      if (t > range.last) break;
    }
    if (w.startHook) w.startHook(t, w.x, n, w.hookContext);
    if (settled && t > w.dataEnd) settled = false;
    PredictEntry(w, t, t == range.first, settled);
    double* record = w.records ? w.records + static_cast<std::ptrdiff_t>(t - w.recordFirst) * layout.size : nullptr;
    double* drecord = w.records && w.diffuseRank > 0
                          ? w.diffuseRecords + static_cast<std::ptrdiff_t>(t - w.recordFirst) * layout.diffuseSize
                          : nullptr;
    const double* C;
    const double* MU;
    const std::int32_t m = SelectObservables(w, t, range, C, MU);
    if (predictionOut) Copy(w.x, w.nvec4, n);  // the predicted state, for the prediction output
    if (record) {
      record[layout.count] = 0.0;
      record[layout.rank] = w.diffuseRank;
      Copy(w.x, record + layout.state, n);
      Pack(w.P, record + layout.variance, n);
      if (drecord) Pack(w.Pinf, drecord + layout.diffuse, n);
      for (std::int32_t j = 0; j < m; ++j) record[layout.used + j] = w.used[j];
    }
    EntryResult e;
    if (settled && m != 1) {
      // The prediction of P left out above.
      PredictVariance(w, t, w.inputs[kInA].At(t));
      settled = comparable = false;
      stillBefore = false;
    }
    if (settled) {
      e = SteadyScalarUpdate(w);
    } else if (m > 0) {
      if (w.diffuseRank > 0) e = DiffuseUpdate(w, t, m, record, drecord, layout);
      else e = m == 1 ? ScalarUpdate(w, record, layout) : OrdinaryUpdate(w, m, record, layout);
      if (e.failed) ++w.periodsFailed;
    }
    if (canSettle && !settled) {
      const std::size_t nn = static_cast<std::size_t>(n) * n;
      if (m == 1 && e.updated && !e.diffuseEntry && w.diffuseRank == 0 && t <= w.dataEnd) {
        const bool still = comparable && MovedLessThanSettled(settledP.data(), w.P, nn, w.V[0]);
        settled = still && stillBefore;
        stillBefore = still;
        settledP.assign(w.P, w.P + nn);
        if (settled) settledRoot = std::sqrt(w.ppack[0]);
        comparable = true;
      } else {
        comparable = false;
        stillBefore = false;
      }
    }
    if (record && e.updated) record[layout.count] = m;
    if (e.updated && t >= w.likelihoodStart) {
      if (perEntry) {
        e.logdet += std::log(e.det);
        logL.Add(EntryLikelihood(w, t, e));
        w.logL = logL.Value();
      } else {
        sums.AddDeterminant(e.det);
      }
      if (e.logdet != 0.0) sums.logDet.Add(e.logdet);
      sums.quad.Add(e.q);
      w.observationsCounted += e.counted;
      ++w.periodsCounted;
      if (perEntry || w.runningVariance) {
        w.sumLogDet = sums.logDet.Value();
        w.sumQuad = sums.quad.Value();
        w.sumConst = -kHalfLogTwoPi * w.observationsCounted;
      }
    }
    if (anyOutput) WriteFilterOutputs(w, t, m, C, MU, w.nvec4, e, settled ? settledRoot : NAValue);
    if (w.updateHook) w.updateHook(t, w.x, w.P, n, w.hookContext);
    if (w.cumulativeLogL) w.cumulativeLogL[t] = w.varianceMode == kVarianceChiSquared ? w.logL
                                                : w.sumConst - 0.5 * (w.sumQuad + w.sumLogDet);
    if (w.runningVariance) {
      const double num = w.varianceMode == kVarianceChiSquared ? w.scaleSum : w.sumQuad;
      const double den = w.varianceMode == kVarianceChiSquared ? w.scaleDf : w.observationsCounted;
      w.runningVariance[t] = den > 0.0 ? num / den : NAValue;
    }
    if (w.runningDf)
      w.runningDf[t] = w.varianceMode == kVarianceChiSquared ? w.scaleDf : w.observationsCounted;
  }
  sums.logDet.Add(std::log(sums.detProduct));
  w.sumLogDet = sums.logDet.Value();
  w.sumQuad = sums.quad.Value();
  w.sumConst = -kHalfLogTwoPi * w.observationsCounted;
  if (w.periodsFailed > 0 || w.periodsCounted == 0) {
    w.status = w.periodsCounted == 0 && w.periodsFailed > 0 ? 2 : 1;
    return;
  }
  w.status = 0;
  w.varianceCount = static_cast<std::int32_t>(w.observationsCounted) + w.extraCount;
  const double N = w.varianceCount;
  switch (w.varianceMode) {
    case kVarianceConcentrated:
      w.varianceResult = N > 0 ? w.sumQuad / N : NAValue;
      w.logLResult = N > 0 && w.sumQuad > 0.0
                         ? w.sumConst - 0.5 * (N * std::log(w.varianceResult) + w.sumLogDet + N)
                         : NAValue;
      break;
    case kVarianceChiSquared:
      w.logLResult = w.logL;
      w.varianceResult = (w.priorScale * w.priorDf + w.sumQuad) / (w.observationsCounted + w.priorDf);
      break;
    default:
      w.logLResult = w.sumConst - 0.5 * (w.sumQuad + w.sumLogDet);
      break;
  }
  if (w.extraCount > 0 && w.extraCount <= n && !IsNA(w.logLResult)) {
    const std::int32_t e = w.extraCount, off = n - e;
    double* block = w.nn2;
    for (std::int32_t i = 0; i < e; ++i)
      for (std::int32_t j = 0; j <= i; ++j) block[PackedIndex(i, j)] = w.P[(off + j) * n + off + i];
    double logdet = 0.0;
    SymPackedFactor(block, e, kPackedFactor, &logdet, nullptr);
    w.logLResult -= 0.5 * logdet + kHalfLogTwoPi * e;
    w.sumLogDet += logdet;
  }
  w.meanLogDet = N > 0 ? w.sumLogDet / N : NAValue;
}

}  // namespace kalman

void KalmanFilterForward(KalmanWork* work, const SampleRange& range) {
  work->records = nullptr;
  kalman::ForwardPass(*work, range);
}
