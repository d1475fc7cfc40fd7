// The GMM side of the covariance engine: the instruments' weight matrix,
// the GMM sandwich, the J statistics and the criterion with its gradient
// and Gauss-Newton step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/covariance/cov_work.h"
#include "estimation/least_squares/cross_products.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/quadform/imhof.h"

namespace {

void CopyPacked(double* to, const double* from, std::int32_t n) {
  std::memcpy(to, from, static_cast<std::size_t>(PackedSize(n)) * sizeof(double));
}

// g = sum over the rows of (w/s) u_t z_t, less count x ZUM. Returns the count.
std::int64_t MomentSums(const double* residuals, const EntryRange& range, CovWork& w) {
  const std::int32_t n = w.n;
  for (std::int32_t j = 0; j < n; ++j) w.g[j] = 0.0;
  std::int64_t count = 0;
  if (range.first != kEmptyRangeMarker) {
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      if (range.mask && range.Flag(t) == 0) continue;
      const double u = residuals[t];
      if (!IsNotNA(u)) continue;
      const std::int32_t d = range.indexMap ? range.indexMap[t] : t;
      if (!FetchObsRow(w.scores, d, w.row)) continue;
      double f = u;
      if (range.weights) f *= range.weights[d];
      if (range.spread) f /= range.spread[d];
      for (std::int32_t j = 0; j < n; ++j) w.g[j] += f * w.row[j];
      ++count;
    }
  }
  if (w.zum)
    for (std::int32_t j = 0; j < n; ++j) w.g[j] -= static_cast<double>(count) * w.zum[j];
  return count;
}

}  // namespace

std::int32_t PrepareInverseCrossProducts(CovWork& w, const double* W, const double* IW, const EntryRange& range) {
  const std::int32_t n = w.n;
  InstallMaskSkip(w.scores, range);
  w.weight = w.initialWeight;
  std::int32_t rank = n;
  bool inverted = false;
  if (IW) {
    CopyPacked(w.initialWeight, IW, n);
    rank = SymPackedFactor(w.initialWeight, n, kPackedInverse, nullptr, nullptr);
    inverted = true;
  } else if (W) {
    CopyPacked(w.initialWeight, W, n);
  } else {
    AccumulateXX(w.initialWeight, nullptr, w.scores, n, w.row, range, 0);
    rank = SymPackedFactor(w.initialWeight, n, kPackedInverse, nullptr, nullptr);
    inverted = true;
  }
  w.rank = rank;
  if (inverted && rank < n) ReportWarning(1410, static_cast<long>(GetFirstDeficientPivot()));
  return W || IW ? 2 : 1;
}

void CovFinishSandwich(CovWork& w, double* covariance) {
  const std::int32_t n = w.n, m = w.m;
  for (std::int32_t c = 0; c < m; ++c)
    SymPackedTimesVector(w.weight, w.G + static_cast<std::size_t>(c) * n, w.WG + static_cast<std::size_t>(c) * n, n);
  // H = B D' (m x n by columns) with D = W G.
  for (std::int32_t r = 0; r < n; ++r)
    for (std::int32_t i = 0; i < m; ++i) {
      double s = 0.0;
      for (std::int32_t j = 0; j < m; ++j) s += w.bread[PackedIndex(i, j)] * w.WG[static_cast<std::size_t>(j) * n + r];
      w.H[static_cast<std::size_t>(r) * m + i] = s;
    }
  std::vector<double> work(static_cast<std::size_t>(n) + 1);
  SymPackedCongruence(w.S, w.H, covariance, work.data(), n, m);
}

double RobustJStatistic(CovWork& w) {
  const std::int32_t n = w.n, m = w.m;
  // The moments at the estimates are g = (I - G H) g0, so their variance
  // is P S P' with P = G H - I; g lies in its range, which makes g' V^- g
  // the same for any generalised inverse. (P' S P would not hold g, and
  // its value would depend on which pivots the inverse drops.)
  std::vector<double> P(static_cast<std::size_t>(n) * n);  // by columns
  for (std::int32_t r = 0; r < n; ++r)
    for (std::int32_t s = 0; s < n; ++s) {
      double v = r == s ? -1.0 : 0.0;
      for (std::int32_t i = 0; i < m; ++i)
        v += w.G[static_cast<std::size_t>(i) * n + s] * w.H[static_cast<std::size_t>(r) * m + i];
      P[static_cast<std::size_t>(r) * n + s] = v;
    }
  std::vector<double> work(static_cast<std::size_t>(n) + 1);
  SymPackedCongruence(w.S, P.data(), w.workPacked, work.data(), n, n);
  SymPackedFactor(w.workPacked, n, kPackedInverseStrict, nullptr, w.S);
  return SymPackedQuadForm(w.workPacked, w.g, n);
}

double JSignificanceByEigenvalues(CovWork& w, double criterion) {
  const std::int32_t n = w.n, m = w.m;
  for (std::int32_t c = 0; c < m; ++c)
    SymPackedTimesVector(w.weight, w.G + static_cast<std::size_t>(c) * n, w.WG + static_cast<std::size_t>(c) * n, n);
  std::vector<double> dbd(static_cast<std::size_t>(PackedSize(n))), work(static_cast<std::size_t>(m) + 1);
  SymPackedCongruence(w.bread, w.WG, dbd.data(), work.data(), m, n);
  std::vector<double> Q(dbd.size()), L(dbd.size()), A(dbd.size());
  for (std::size_t i = 0; i < Q.size(); ++i) Q[i] = w.weight[i] - dbd[i];
  CopyPacked(L.data(), w.S, n);
  SymPackedFactor(L.data(), n, kPackedFactor, nullptr, nullptr);
  LowerPackedCongruence(L.data(), Q.data(), A.data(), n);
  const double p = QFormCdf(A.data(), n, criterion);
  // The integrated distribution may pass 1 by a rounding: a probability
  // never leaves [0, 1] (nor prints as -0.0000000).
  return IsNotNA(p) ? std::clamp(1.0 - p, 0.0, 1.0) : NAValue;
}

double CovMeanTestStatistic(CovWork& w) {
  const std::int32_t n = w.n;
  CopyPacked(w.workPacked, w.S, n);
  SymPackedFactor(w.workPacked, n, kPackedFactorInvert, nullptr, nullptr);
  LowerPackedTimesVector(w.workPacked, w.means, w.vectorA, n);
  double s = 0.0;
  for (std::int32_t j = 0; j < n; ++j) s += w.vectorA[j] * w.vectorA[j];
  return s;
}

double GMMCriterionValue(const double* residuals, const EntryRange& range, CovWork& w) {
  MomentSums(residuals, range, w);
  return SymPackedQuadForm(w.weight, w.g, w.n);
}

int GMMGradient(double* out, const ObsRowSource& x, const double* residuals, std::int32_t m, double* xRow,
                const EntryRange& range, CovWork& w) {
  const std::int32_t n = w.n;
  AccumulateSystemXy(w.G, w.scores, n, w.row, x, m, xRow, range);
  MomentSums(residuals, range, w);
  SymPackedTimesVector(w.weight, w.g, w.vectorA, n);
  for (std::int32_t i = 0; i < m; ++i) {
    const double* Gi = w.G + static_cast<std::size_t>(i) * n;
    double s = 0.0;
    for (std::int32_t j = 0; j < n; ++j) s += Gi[j] * w.vectorA[j];
    out[i] = s;
  }
  return 1;
}

std::int32_t GMMGaussNewtonStep(double* gwg, double* gwgVector, double* step, double* diagonal,
                                const ObsRowSource& x, const double* residuals, std::int32_t m, double* xRow,
                                const EntryRange& range, CovWork& w) {
  const std::int32_t n = w.n;
  GMMGradient(gwgVector, x, residuals, m, xRow, range, w);
  std::vector<double> work(static_cast<std::size_t>(n) + 1);
  SymPackedCrossProducts(w.weight, w.G, gwg, work.data(), n, m);
  if (diagonal)
    for (std::int32_t i = 0; i < m; ++i) diagonal[i] = gwg[PackedRow(i) + i];
  const std::int32_t rank = SymPackedFactor(gwg, m, kPackedInverse, nullptr, nullptr);
  SymPackedTimesVector(gwg, gwgVector, step, m);
  return rank;
}
