// The fixed-interval smoother: a forward pass keeping per-entry records,
// then the backward recursion for r and N (with the extra diffuse terms
// while the presample's diffuse part is being resolved).
#include <cmath>
#include <cstddef>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/filters/work_array.h"
#include "estimation/state_space/kalman_dense.h"
#include "estimation/state_space/kalman_internal.h"

namespace kalman {
namespace {

double* KalmanSmoothTempDoubles(std::ptrdiff_t count) {
  return static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(double)));
}

bool MayBeDiffuse(const KalmanWork& w) {
  return w.presampleMode == kPresampleErgodic || w.presampleMode == kPresampleDiffuse ||
         w.presampleMode == kPresampleRestricted || w.inputs[kInSH0].Installed();
}

// The backward state: r0, r1 (n) and N0, N1, N2 (n x n dense).
struct Backward {
  std::int32_t n = 0;
  double *r0, *r1, *N0, *N1, *N2;
  double *t1, *t2, *m1, *m2, *m3, *sc;  // scratch
  void Allocate(std::int32_t order) {
    n = order;
    const std::ptrdiff_t nn = static_cast<std::ptrdiff_t>(n) * n;
    r0 = KalmanSmoothTempDoubles(n);
    r1 = KalmanSmoothTempDoubles(n);
    N0 = KalmanSmoothTempDoubles(nn);
    N1 = KalmanSmoothTempDoubles(nn);
    N2 = KalmanSmoothTempDoubles(nn);
    t1 = KalmanSmoothTempDoubles(n);
    t2 = KalmanSmoothTempDoubles(n);
    m1 = KalmanSmoothTempDoubles(nn);
    m2 = KalmanSmoothTempDoubles(nn);
    m3 = KalmanSmoothTempDoubles(nn);
    sc = KalmanSmoothTempDoubles(2 * static_cast<std::ptrdiff_t>(n));
    Zero(r0, n);
    Zero(r1, n);
    Zero(N0, nn);
    Zero(N1, nn);
    Zero(N2, nn);
  }
};

// r <- A' r, N <- A' N A.
void TransposeStep(Backward& b, const double* A, bool diffuse, bool variances) {
  const std::int32_t n = b.n;
  MatTVec(A, b.r0, b.t1, n, n);
  Copy(b.t1, b.r0, n);
  if (!variances) {
    if (!diffuse) return;
    MatTVec(A, b.r1, b.t1, n, n);
    Copy(b.t1, b.r1, n);
    return;
  }
  // A' N A = (A')(N)(A')' with the sandwich on A'.
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i) b.m3[j * n + i] = A[i * n + j];
  Sandwich(b.m3, b.N0, b.m1, n);
  if (!diffuse) return;
  MatTVec(A, b.r1, b.t1, n, n);
  Copy(b.t1, b.r1, n);
  Sandwich(b.m3, b.N1, b.m1, n);
  Sandwich(b.m3, b.N2, b.m1, n);
}

// out = La' X Lb for La = I - ka c' and Lb = I - kb c' (n x n, X dense),
// through scratch (2n).
void Congruence(const double* X, const double* ka, const double* kb, const double* c, double* out, double* scratch,
                std::int32_t n) {
  // X Lb = X - (X kb) c'
  double* xk = scratch;
  MatVec(X, kb, xk, n, n);
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i) out[j * n + i] = X[j * n + i] - xk[i] * c[j];
  // La' (X Lb) = (X Lb) - c (ka' X Lb)
  double* kx = scratch + n;
  MatTVec(out, ka, kx, n, n);
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i) out[j * n + i] -= c[i] * kx[j];
}

// out += scale La' X (k c') for La = I - La_k c': the cross terms with the
// rank-one L1 = k1 c' of a diffuse observation.
void AddTimesOuter(const double* X, const double* La_k, const double* k, const double* c, double* out,
                   double* scratch, std::int32_t n, double scale) {
  // X k
  double* xk = scratch;
  MatVec(X, k, xk, n, n);
  // La' (X k) = xk - c (La_k' xk)
  double s = 0.0;
  for (std::int32_t i = 0; i < n; ++i) s += La_k[i] * xk[i];
  for (std::int32_t i = 0; i < n; ++i) xk[i] -= c[i] * s;
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i) out[j * n + i] += scale * xk[i] * c[j];
}

struct EntryOutputs {
  double* measure = nullptr;
  double* measureVar = nullptr;
};

// The backward steps over the observables of a diffuse entry, after its
// forward steps have been redone from the record into w.seq.
void DiffuseEntryBackward(KalmanWork& w, Backward& b, const double* record, const double* drecord,
                          const RecordLayout& layout, std::int32_t m, const EntryOutputs& out, bool decorrelated) {
  const std::int32_t n = w.stateCount;
  const std::ptrdiff_t nn = static_cast<std::ptrdiff_t>(n) * n;
  const std::int32_t stride = 2 * n + 4;
  for (std::int32_t j = m - 1; j >= 0; --j) {
    const double* s = w.seq + static_cast<std::ptrdiff_t>(j) * stride;
    const double* c = record + layout.loading + static_cast<std::ptrdiff_t>(j) * n;
    const double h = drecord[layout.noise + j];
    const double v = s[0], fst = s[1], finf = s[2];
    const double* kst = s + 4;
    const double* kinf = s + 4 + n;
    const std::int32_t obs = static_cast<std::int32_t>(record[layout.used + j]);
    if (s[3] != 0.0) {
      if (out.measure && !decorrelated) {
        double kr = 0.0, knk = 0.0;
        MatVec(b.N0, kinf, b.t1, n, n);
        for (std::int32_t i = 0; i < n; ++i) {
          kr += kinf[i] * b.r0[i];
          knk += kinf[i] * b.t1[i];
        }
        out.measure[obs] = -h * kr / finf;
        if (out.measureVar) out.measureVar[PackedIndex(obs, obs)] = h - h * h * knk / (finf * finf);
      }
      // k1 = (kinf fst / finf - kst) / finf: L1 = k1 c'.
      double* k1 = b.t2;
      for (std::int32_t i = 0; i < n; ++i) k1[i] = (kinf[i] * fst / finf - kst[i]) / finf;
      double* l0k = b.t1;  // L0 = I - (kinf / finf) c'
      for (std::int32_t i = 0; i < n; ++i) l0k[i] = kinf[i] / finf;
      // r1 = c v / finf + L0' r1 + L1' r0 ; r0 = L0' r0
      double a1 = 0.0, a0 = 0.0, b0 = 0.0;
      for (std::int32_t i = 0; i < n; ++i) {
        a1 += l0k[i] * b.r1[i];
        a0 += l0k[i] * b.r0[i];
        b0 += k1[i] * b.r0[i];
      }
      for (std::int32_t i = 0; i < n; ++i) {
        b.r1[i] = b.r1[i] - c[i] * a1 + c[i] * b0 + c[i] * v / finf;
        b.r0[i] = b.r0[i] - c[i] * a0;
      }
      double* scratch = b.sc;
      // N2 = -c c' fst / finf^2 + L0' N2 L0 + L0' N1 L1 + L1' N1 L0 + L1' N0 L1
      double* newN2 = b.m1;
      Congruence(b.N2, l0k, l0k, c, newN2, scratch, n);
      AddTimesOuter(b.N1, l0k, k1, c, newN2, scratch, n, 1.0);
      {
        // L1' N1 L0 is the transpose of L0' N1 L1.
        double* tmp = b.m2;
        Zero(tmp, nn);
        AddTimesOuter(b.N1, l0k, k1, c, tmp, scratch, n, 1.0);
        for (std::int32_t jj = 0; jj < n; ++jj)
          for (std::int32_t i = 0; i < n; ++i) newN2[jj * n + i] += tmp[i * n + jj];
      }
      {
        // L1' N0 L1 = c (k1' N0 k1) c'
        MatVec(b.N0, k1, scratch, n, n);
        double q = 0.0;
        for (std::int32_t i = 0; i < n; ++i) q += k1[i] * scratch[i];
        for (std::int32_t jj = 0; jj < n; ++jj)
          for (std::int32_t i = 0; i < n; ++i) newN2[jj * n + i] += c[i] * c[jj] * (q - fst / (finf * finf));
      }
      // N1 = c c' / finf + L0' N1 L0 + L1' N0 L0 + L0' N0 L1
      double* newN1 = b.m2;
      Congruence(b.N1, l0k, l0k, c, newN1, scratch, n);
      // L0' N0 L1 = (L0' N0 k1) c'
      MatVec(b.N0, k1, scratch, n, n);
      double s0 = 0.0;
      for (std::int32_t i = 0; i < n; ++i) s0 += l0k[i] * scratch[i];
      for (std::int32_t i = 0; i < n; ++i) scratch[i] -= c[i] * s0;
      for (std::int32_t jj = 0; jj < n; ++jj)
        for (std::int32_t i = 0; i < n; ++i)
          newN1[jj * n + i] += scratch[i] * c[jj] + c[i] * scratch[jj] + c[i] * c[jj] / finf;
      Copy(newN2, b.N2, nn);
      Copy(newN1, b.N1, nn);
      Congruence(b.N0, l0k, l0k, c, b.m1, scratch, n);
      Copy(b.m1, b.N0, nn);
      continue;
    }
    // An ordinary observable inside a diffuse entry.
    double* lk = b.t2;  // L = I - (kst / fst) c'
    for (std::int32_t i = 0; i < n; ++i) lk[i] = kst[i] / fst;
    if (out.measure && !decorrelated) {
      double kr = 0.0, knk = 0.0;
      MatVec(b.N0, kst, b.t1, n, n);
      for (std::int32_t i = 0; i < n; ++i) {
        kr += kst[i] * b.r0[i];
        knk += kst[i] * b.t1[i];
      }
      out.measure[obs] = h * (v - kr) / fst;
      if (out.measureVar) out.measureVar[PackedIndex(obs, obs)] = h - h * h * (1.0 / fst + knk / (fst * fst));
    }
    double a0 = 0.0, a1 = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
      a0 += lk[i] * b.r0[i];
      a1 += lk[i] * b.r1[i];
    }
    for (std::int32_t i = 0; i < n; ++i) {
      b.r0[i] += c[i] * (v / fst - a0);
      b.r1[i] -= c[i] * a1;
    }
    double* scratch = b.sc;
    Congruence(b.N0, lk, lk, c, b.m1, scratch, n);
    for (std::int32_t jj = 0; jj < n; ++jj)
      for (std::int32_t i = 0; i < n; ++i) b.N0[jj * n + i] = b.m1[jj * n + i] + c[i] * c[jj] / fst;
    Congruence(b.N1, lk, lk, c, b.m1, scratch, n);
    Copy(b.m1, b.N1, nn);
    Congruence(b.N2, lk, lk, c, b.m1, scratch, n);
    Copy(b.m1, b.N2, nn);
  }
}

// The backward step of an ordinary entry: u = L^-1 v and W = C L'^-1.
void OrdinaryEntryBackward(KalmanWork& w, Backward& b, const double* record, const RecordLayout& layout,
                           std::int32_t m, const double* P, bool variances) {
  const std::int32_t n = w.stateCount;
  const double* u = record + layout.scaled;
  const double* W = record + layout.loading;
  // Y = P W (n x m) into w.PC; r0 <- r0 + W (u - Y' r0)
  double* Y = w.PC;
  for (std::int32_t a = 0; a < m; ++a) MatVec(P, W + static_cast<std::ptrdiff_t>(a) * n, Y + a * n, n, n);
  for (std::int32_t a = 0; a < m; ++a) {
    double s = 0.0;
    for (std::int32_t i = 0; i < n; ++i) s += Y[a * n + i] * b.r0[i];
    w.pvec[a] = u[a] - s;
  }
  for (std::int32_t a = 0; a < m; ++a)
    for (std::int32_t i = 0; i < n; ++i) b.r0[i] += W[a * n + i] * w.pvec[a];
  if (!variances) return;
  // N <- W W' + (I - Y W')' N (I - Y W') = N - W (N Y)' - (N Y) W' + W (Y' N Y) W' + W W'
  double* NY = w.CP;
  for (std::int32_t a = 0; a < m; ++a) MatVec(b.N0, Y + a * n, NY + a * n, n, n);
  double* YNY = w.svUsed;
  for (std::int32_t a = 0; a < m; ++a)
    for (std::int32_t c = 0; c < m; ++c) {
      double s = 0.0;
      for (std::int32_t i = 0; i < n; ++i) s += Y[a * n + i] * NY[c * n + i];
      YNY[c * m + a] = s + (a == c ? 1.0 : 0.0);
    }
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = j; i < n; ++i) {
      double s = 0.0;
      for (std::int32_t a = 0; a < m; ++a) {
        s -= W[a * n + i] * NY[a * n + j] + NY[a * n + i] * W[a * n + j];
        for (std::int32_t c = 0; c < m; ++c) s += W[a * n + i] * YNY[c * m + a] * W[c * n + j];
      }
      b.N0[j * n + i] += s;
      if (i != j) b.N0[i * n + j] = b.N0[j * n + i];
    }
}

// Smoothed measurement errors of an ordinary entry from r and N after it
// (r^+, N^+): SV L'^-1 (u - W' P r^+) and SV - SV L'^-1 (I + W'P N^+ P W) L^-1 SV.
void OrdinaryMeasurement(KalmanWork& w, std::int32_t t, const double* record, const RecordLayout& layout,
                         std::int32_t m, const double* P, const double* rPlus, const double* NPlus,
                         const EntryOutputs& out) {
  if (!out.measure && !out.measureVar) return;
  const std::int32_t n = w.stateCount, p = w.obsCount;
  const double* SV = w.inputs[kInSV].At(t);
  const double* u = record + layout.scaled;
  const double* W = record + layout.loading;
  const double* Li = record + layout.inverse;
  double* Y = w.PC;  // P W
  for (std::int32_t a = 0; a < m; ++a) MatVec(P, W + static_cast<std::ptrdiff_t>(a) * n, Y + a * n, n, n);
  auto idx = [&](std::int32_t a) { return static_cast<std::int32_t>(record[layout.used + a]); };
  auto sv = [&](std::int32_t a, std::int32_t c) { return SV ? SV[static_cast<std::ptrdiff_t>(idx(c)) * p + idx(a)] : 0.0; };
  // z = u - Y' r+ ; e = L'^-1 z
  double* z = w.pvec;
  for (std::int32_t a = 0; a < m; ++a) {
    double s = 0.0;
    for (std::int32_t i = 0; i < n; ++i) s += Y[a * n + i] * rPlus[i];
    z[a] = u[a] - s;
  }
  double* e = w.yUsed;
  for (std::int32_t a = 0; a < m; ++a) {
    double s = 0.0;
    for (std::int32_t c = a; c < m; ++c) s += Li[PackedIndex(c, a)] * z[c];
    e[a] = s;
  }
  if (out.measure)
    for (std::int32_t a = 0; a < m; ++a) {
      double s = 0.0;
      for (std::int32_t c = 0; c < m; ++c) s += sv(a, c) * e[c];
      out.measure[idx(a)] = s;
    }
  if (!out.measureVar) return;
  // G = I + Y' N+ Y; H = L'^-1 G L^-1; var = SV - SV H SV.
  double* G = w.svUsed;
  double* NY = w.CP;
  for (std::int32_t a = 0; a < m; ++a) MatVec(NPlus, Y + a * n, NY + a * n, n, n);
  for (std::int32_t a = 0; a < m; ++a)
    for (std::int32_t c = 0; c < m; ++c) {
      double s = a == c ? 1.0 : 0.0;
      for (std::int32_t i = 0; i < n; ++i) s += Y[a * n + i] * NY[c * n + i];
      G[c * m + a] = s;
    }
  auto H = [&](std::int32_t a, std::int32_t c) {
    double s = 0.0;
    for (std::int32_t i = a; i < m; ++i)
      for (std::int32_t k = c; k < m; ++k) s += Li[PackedIndex(i, a)] * G[k * m + i] * Li[PackedIndex(k, c)];
    return s;
  };
  for (std::int32_t a = 0; a < m; ++a)
    for (std::int32_t c = 0; c <= a; ++c) {
      double s = sv(a, c);
      for (std::int32_t i = 0; i < m; ++i)
        for (std::int32_t k = 0; k < m; ++k) s -= sv(a, i) * H(i, k) * sv(k, c);
      out.measureVar[PackedIndex(idx(a), idx(c))] = s;
    }
}

void ShockOutputs(KalmanWork& w, std::int32_t t, const Backward& b) {
  double* ws = w.outputs[kOutShock].At(t);
  double* wv = w.outputs[kOutShockVariance].At(t);
  if (!ws && !wv) return;
  const std::int32_t n = w.stateCount;
  const double* SW = w.inputs[kInSW].At(t);
  const double* F = w.inputs[kInF].At(t);
  const std::int32_t r = F ? w.shockCount : n;
  if (!SW) {
    if (ws)
      for (std::int32_t i = 0; i < r; ++i) ws[i] = NAValue;
    if (wv)
      for (std::ptrdiff_t i = 0; i < PackedSize(r); ++i) wv[i] = NAValue;
    return;
  }
  // SF = SW F' (r x n), or SW.
  double* SF = w.nr;
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < r; ++i) {
      double s = 0.0;
      if (F) {
        for (std::int32_t k = 0; k < r; ++k) s += SW[k * r + i] * F[k * n + j];
      } else {
        s = SW[j * r + i];
      }
      SF[j * r + i] = s;
    }
  if (ws) MatVec(SF, b.r0, ws, r, n);
  if (wv) {
    for (std::int32_t a = 0; a < r; ++a)
      for (std::int32_t c = 0; c <= a; ++c) {
        double s = SW[c * r + a];
        for (std::int32_t i = 0; i < n; ++i)
          for (std::int32_t k = 0; k < n; ++k) s -= SF[i * r + a] * b.N0[k * n + i] * SF[k * r + c];
        wv[PackedIndex(a, c)] = s;
      }
  }
}

}  // namespace

// Redoes the sequential steps of a diffuse entry from its record, leaving
// the per-observable quantities in w.seq.
static void ReplayDiffuseEntry(KalmanWork& w, const double* record, const double* drecord, const RecordLayout& layout,
                               std::int32_t m) {
  const std::int32_t n = w.stateCount;
  Copy(record + layout.state, w.x, n);
  Unpack(record + layout.variance, w.P, n);
  Unpack(drecord + layout.diffuse, w.Pinf, n);
  w.diffuseRank = static_cast<std::int32_t>(record[layout.rank]);
  double q = 0.0, logdet = 0.0;
  std::int32_t counted = 0;
  for (std::int32_t j = 0; j < m; ++j)
    SequentialStep(w, record + layout.loading + static_cast<std::ptrdiff_t>(j) * n, record[layout.scaled + j],
                   drecord[layout.noise + j], w.seq + static_cast<std::ptrdiff_t>(j) * (2 * n + 4), q, logdet, counted);
}

void SmoothRange(KalmanWork& w, const SampleRange& range) {
  const std::int32_t n = w.stateCount, p = w.obsCount;
  const std::ptrdiff_t nn = static_cast<std::ptrdiff_t>(n) * n;
  if (range.last < range.first) {
    ForwardPass(w, range);
    return;
  }
  const std::int32_t saved = w.mode;
  w.mode = kKalmanSmoothPass;
  w.recordDiffuse = MayBeDiffuse(w);
  const RecordLayout layout = MakeLayout(n, p, w.recordDiffuse);
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(range.last) - range.first + 1;
  // Megabytes of records for long ranges: the work array's large pages
  // make touching them cheap.
  WorkArray<double> records(static_cast<std::size_t>(count * layout.size));
  WorkArray<double> diffuseRecords(w.recordDiffuse ? static_cast<std::size_t>(count * layout.diffuseSize) : 0);
  w.records = records.get();
  w.diffuseRecords = diffuseRecords.get();
  w.recordFirst = range.first;
  ForwardPass(w, range);
  w.mode = saved;
  const std::int32_t finalRank = w.diffuseRank;
  // The N recursion serves the variances only.
  const bool variances = w.outputs[kOutVariance].Installed() || w.outputs[kOutShockVariance].Installed() ||
                         w.outputs[kOutMeasureVariance].Installed() || w.smoothHook;
  Backward b;
  b.Allocate(n);
  double* P = KalmanSmoothTempDoubles(nn);
  double* Pinf = KalmanSmoothTempDoubles(nn);
  double* rPlus = KalmanSmoothTempDoubles(n);
  double* NPlus = KalmanSmoothTempDoubles(nn);
  double* xs = KalmanSmoothTempDoubles(n);
  double* vs = KalmanSmoothTempDoubles(nn);
  for (std::int32_t t = range.last; t >= range.first; --t) {
    const double* record = w.records + static_cast<std::ptrdiff_t>(t - range.first) * layout.size;
    const std::int32_t m = static_cast<std::int32_t>(record[layout.count]);
    const bool diffuse = w.recordDiffuse && record[layout.rank] > 0.0;
    const double* drecord = w.diffuseRecords + static_cast<std::ptrdiff_t>(t - range.first) * layout.diffuseSize;
    if (t < range.last) {
      const double* A = w.inputs[kInA].At(t + 1);
      // r1 and its N terms are zero until a diffuse entry has been passed.
      if (A) TransposeStep(b, A, w.recordDiffuse && t + 1 <= w.lastDiffuseEntry, variances);
    }
    Copy(b.r0, rPlus, n);
    if (variances) Copy(b.N0, NPlus, nn);
    Unpack(record + layout.variance, P, n);
    EntryOutputs out;
    out.measure = w.outputs[kOutMeasure].At(t);
    out.measureVar = w.outputs[kOutMeasureVariance].At(t);
    if (out.measure)
      for (std::int32_t i = 0; i < p; ++i) out.measure[i] = NAValue;
    if (out.measureVar)
      for (std::ptrdiff_t i = 0; i < PackedSize(p); ++i) out.measureVar[i] = NAValue;
    if (m > 0) {
      if (diffuse) {
        ReplayDiffuseEntry(w, record, drecord, layout, m);
        // Measurement errors are given back only for uncorrelated observables.
        bool correlated = false;
        if (const double* SV = w.inputs[kInSV].At(t))
          for (std::int32_t a = 0; a < m && !correlated; ++a)
            for (std::int32_t c = 0; c < a; ++c)
              if (SV[static_cast<std::ptrdiff_t>(record[layout.used + c]) * p +
                     static_cast<std::ptrdiff_t>(record[layout.used + a])] != 0.0)
                correlated = true;
        DiffuseEntryBackward(w, b, record, drecord, layout, m, out, correlated);
      } else {
        OrdinaryMeasurement(w, t, record, layout, m, P, rPlus, NPlus, out);
        OrdinaryEntryBackward(w, b, record, layout, m, P, variances);
      }
    }
    // x = a + P r0 + Pinf r1; V = P - P N0 P - Pinf N1 P - P N1 Pinf - Pinf N2 Pinf.
    const double* a = record + layout.state;
    MatVec(P, b.r0, xs, n, n);
    for (std::int32_t i = 0; i < n; ++i) xs[i] += a[i];
    double* stateOut = w.outputs[kOutState].At(t);
    double* varianceOut = w.outputs[kOutVariance].At(t);
    ShockOutputs(w, t, b);
    if (!varianceOut && !w.smoothHook) {
      if (diffuse) {
        Unpack(drecord + layout.diffuse, Pinf, n);
        MatVec(Pinf, b.r1, b.t1, n, n);
        for (std::int32_t i = 0; i < n; ++i) xs[i] += b.t1[i];
      }
      if (stateOut) Copy(xs, stateOut, n);
      continue;
    }
    double* PNP = b.m2;
    Copy(b.N0, PNP, nn);
    Sandwich(P, PNP, b.m1, n);
    for (std::ptrdiff_t i = 0; i < nn; ++i) vs[i] = P[i] - PNP[i];
    if (diffuse) {
      Unpack(drecord + layout.diffuse, Pinf, n);
      MatVec(Pinf, b.r1, b.t1, n, n);
      for (std::int32_t i = 0; i < n; ++i) xs[i] += b.t1[i];
      // Pinf N1 P and its transpose, Pinf N2 Pinf.
      double* N1P = b.m1;
      for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i) {
          double s = 0.0;
          for (std::int32_t k = 0; k < n; ++k) s += b.N1[k * n + i] * P[j * n + k];
          N1P[j * n + i] = s;
        }
      for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i) {
          double s = 0.0;
          for (std::int32_t k = 0; k < n; ++k) s += Pinf[k * n + i] * N1P[j * n + k];
          b.m3[j * n + i] = s;
        }
      Copy(b.N2, PNP, nn);
      Sandwich(Pinf, PNP, b.m1, n);
      for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i) vs[j * n + i] -= b.m3[j * n + i] + b.m3[i * n + j] + PNP[j * n + i];
    }
    if (stateOut) Copy(xs, stateOut, n);
    if (varianceOut) Pack(vs, varianceOut, n);
    if (w.smoothHook) w.smoothHook(t, xs, vs, n, w.hookContext);
  }
  w.diffuseRank = finalRank;
  w.records = nullptr;
  w.diffuseRecords = nullptr;
}

}  // namespace kalman

void KalmanSmooth(KalmanWork* work, const SampleRange& range) { kalman::SmoothRange(*work, range); }
