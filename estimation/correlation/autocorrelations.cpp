/*
 * Computes autocorrelations, partial and inverse autocorrelations of a series over a sample range,
 * and a Q statistic with its significance. One route sums lagged products and derives the other
 * two functions from the resulting correlations through a Toeplitz matrix. The other runs Burg's
 * recursion on forward and backward prediction errors, which yields the partial autocorrelations
 * first and the autocorrelations from them. Both routes treat masked or missing entries as zero
 * deviations, work with a lag 0 correlation of 1, and only at the end put the variance in acf[0]
 * or scale to covariances.
 */
#include "estimation/correlation/autocorrelations.h"

#include <cmath>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/correlation/lag_products.h"
#include "estimation/statistics/moments.h"
#include "language/interpreter/entry_range.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

double* AutocorrelationsTempDoubles(std::int64_t n) {
  return static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(n > 0 ? n : 1), sizeof(double)));
}

// The lags x lags Toeplitz matrix acf[|i - j|], packed.
double* ToeplitzPacked(const double* acf, std::int32_t lags) {
  double* R = AutocorrelationsTempDoubles(PackedSize(lags));
  for (std::int32_t i = 0; i < lags; ++i)
    for (std::int32_t j = 0; j <= i; ++j) R[PackedRow(i) + j] = acf[i - j];
  return R;
}

struct Moments {
  std::int32_t count;
  double mean;
  double second;  // about the mean or about 0
};

Moments MomentsOf(const double* data, const SampleRange& range, bool aboutMean) {
  EntryRange walk;
  walk.Init();
  // Only the base part is assigned, so the remaining fields of walk keep the state Init gave them.
  static_cast<SampleRange&>(walk) = range;
  double buffer[3];
  const std::int64_t used = ComputeMoments(walk, data, 2, aboutMean ? 1 : 0, buffer);
  return {static_cast<std::int32_t>(used), buffer[1], buffer[2]};
}

}  // namespace

void PartialAutocorrelations(const double* acf, std::int32_t lags, double* pacf) {
  pacf[0] = 1.0;
  if (lags < 1) return;
  pacf[1] = acf[1];
  if (lags < 2) return;
  MemPushTemp();
  double* Linv = ToeplitzPacked(acf, lags);
  SymPackedFactor(Linv, lags, kPackedFactorInvert, nullptr, nullptr);
  // The last component of R_k^-1 acf[1..k] for the leading block of order
  // k: the rows of the inverse factor are those of every leading block.
  for (std::int32_t k = 2; k <= lags; ++k) {
    const double* row = Linv + PackedRow(k - 1);
    double sum = 0.0;
    for (std::int32_t j = 0; j < k; ++j) sum += row[j] * acf[j + 1];
    // The inverse of R_k is the transposed inverse factor times the inverse factor, and the last
    // row of the transpose has a single nonzero entry, row[k - 1]. With acf[1] = 0.5 and acf[2] =
    // 0.4, sum is 0.15 / sqrt(0.75) and pacf[2] is 0.15 / 0.75 = 0.2.
    pacf[k] = row[k - 1] * sum;
  }
  MemPopTemp();
}

void InverseAutocorrelations(double* iacf, int covariance, double c0, const double* acf, std::int32_t lags) {
  MemPushTemp();
  double* a = AutocorrelationsTempDoubles(lags + 1);
  a[0] = -1.0;
  if (lags >= 1) {
    double* Rinv = ToeplitzPacked(acf, lags);
    SymPackedFactor(Rinv, lags, kPackedInverse, nullptr, nullptr);
    SymPackedTimesVector(Rinv, acf + 1, a + 1, lags);
  }
  double o = c0;
  for (std::int32_t i = 1; i <= lags; ++i) o *= 1.0 - a[i] * a[i];
  for (std::int32_t j = 0; j <= lags; ++j) {
    double sum = 0.0;
    // The lagged products of (-1, a[1], ..., a[lags]), the coefficients of the fitted
    // autoregression. With lags = 1 and acf[1] = 0.5 they are 1.25 and -0.5, so the inverse
    // autocorrelation at lag 1 is -0.4.
    for (std::int32_t i = 0; i + j <= lags; ++i) sum += a[i] * a[i + j];
    iacf[j] = sum;
  }
  // Copied out first because the loop below overwrites iacf[0] as well.
  const double divisor = covariance ? o : iacf[0];
  for (std::int32_t j = 0; j <= lags; ++j) iacf[j] /= divisor;
  MemPopTemp();
}

int ComputeAutocorrelations(const double* data, const SampleRange& range, std::int32_t lags, int removeMean,
                            double* acf, double* pacf, double* iacf, int covariance, std::int32_t* usable) {
  const std::int64_t length = static_cast<std::int64_t>(range.last) - range.first + 1;
  const double mean = removeMean ? MomentsOf(data, range, false).mean : 0.0;
  MemPushTemp();
  double* e = AutocorrelationsTempDoubles(length);
  std::int32_t n = 0;
  for (std::int64_t i = 0; i < length; ++i) {
    const auto t = static_cast<std::int32_t>(range.first + i);
    const double x = data[t];
    if ((range.mask && !range.Flag(t)) || IsNA(x)) {
      // A zero keeps the entry's place, so the lags between its neighbours stay right while its
      // own products add nothing.
      e[i] = 0.0;
    } else {
      e[i] = x - mean;
      ++n;
    }
  }
  if (usable) *usable = n;
  double* sums = AutocorrelationsTempDoubles(lags + 1);
  LagProducts(e, length, lags, sums);
  const double c0 = n > 0 ? sums[0] / n : 0.0;
  // Every lag is divided by the same lag 0 sum, however few pairs it has. Deviations -1, 0, 1 give
  // sums 2, 0, -1 and so acf[2] = -0.5. A series without variation gets scale 0 instead of a
  // division by zero.
  const double scale = c0 != 0.0 ? 1.0 / sums[0] : 0.0;
  acf[0] = 1.0;
  for (std::int32_t k = 1; k <= lags; ++k) acf[k] = scale * sums[k];
  MemPopTemp();
  if (c0 == 0.0) return 0;

  // Both functions need plain correlations, so they run before acf is scaled or its lag 0 slot is
  // given the variance.
  if (pacf) PartialAutocorrelations(acf, lags, pacf);
  if (iacf) InverseAutocorrelations(iacf, covariance, c0, acf, lags);
  if (covariance) {
    for (std::int32_t k = 0; k <= lags; ++k) acf[k] *= c0;
  } else {
    acf[0] = c0;
  }
  return 1;
}

int BurgAutocorrelations(const double* data, const SampleRange& range, std::int32_t lags, int removeMean,
                         double* acf, double* pacf, double* iacf, int covariance, std::int32_t* usable) {
  const std::int64_t length = static_cast<std::int64_t>(range.last) - range.first + 1;
  const Moments moments = MomentsOf(data, range, removeMean != 0);
  const double m = moments.mean;
  const double w = moments.second;
  if (usable) *usable = moments.count;
  if (!acf) acf = AutocorrelationsTempDoubles(lags + 1);
  if (!pacf) pacf = AutocorrelationsTempDoubles(lags + 1);

  // The relative test catches a constant series whose variance is only rounding noise: with a mean
  // of 1000, a w of 1e-6 or less counts as zero. This exit comes before MemPushTemp and so needs
  // no matching pop.
  if (moments.count == 0 || w == 0.0 || std::fabs(w) <= 1e-12 * m * m) {
    ReportWarning(1407);
    for (std::int32_t k = 0; k <= lags; ++k) {
      acf[k] = pacf[k] = k == 0 ? 1.0 : 0.0;
      if (iacf) iacf[k] = covariance ? 0.0 : (k == 0 ? 1.0 : 0.0);
    }
    acf[0] = w;  // also the covariance form: w times the correlation 1
    return 0;
  }

  MemPushTemp();
  const double centre = removeMean ? m : 0.0;
  // f holds the forward errors, g the backward errors one step behind.
  const std::int64_t pairs0 = length - 1;
  double* f = AutocorrelationsTempDoubles(pairs0);
  double* g = AutocorrelationsTempDoubles(pairs0);
  double* a = AutocorrelationsTempDoubles(lags + 1);
  double* previous = AutocorrelationsTempDoubles(lags + 1);
  auto deviation = [&](std::int64_t i) {
    const auto t = static_cast<std::int32_t>(range.first + i);
    const double x = data[t];
    return (range.mask && !range.Flag(t)) || IsNA(x) ? 0.0 : x - centre;
  };
  double fg = 0.0, ff = 0.0, gg = 0.0;
  for (std::int64_t i = 0; i < pairs0; ++i) {
    f[i] = deviation(i + 1);
    g[i] = deviation(i);
    fg += f[i] * g[i];
    ff += f[i] * f[i];
    gg += g[i] * g[i];
  }
  acf[0] = pacf[0] = 1.0;
  a[0] = -1.0;
  double S = w;
  std::int64_t pairs = pairs0;
  for (std::int32_t order = 1; order <= lags; ++order) {
    const double den = ff + gg;
    // Since 2|fg| cannot exceed ff + gg, k stays within [-1, 1] up to rounding. Once the pairs run
    // out k is 0, and acf is simply extended by the recursion. The values 1, 2, 3 without centring
    // give f = (2, 3), g = (1, 2) and k = 16/18.
    const double k = pairs > 0 && den != 0.0 ? 2.0 * fg / den : 0.0;
    pacf[order] = k;
    // Elements j and order - j are updated from each other's old values, hence the copy.
    for (std::int32_t j = 1; j < order; ++j) previous[j] = a[j];
    for (std::int32_t j = 1; j < order; ++j) a[j] = previous[j] - k * previous[order - j];
    a[order] = k;
    double r = 0.0;
    for (std::int32_t j = 1; j <= order; ++j) r += a[j] * acf[order - j];
    acf[order] = r;
    S *= 1.0 - k * k;
    // Errors of the next order, one pair fewer, with the next products
    // summed in the same pass.
    fg = ff = gg = 0.0;
    for (std::int64_t t = 0; t + 1 < pairs; ++t) {
      // The update can run in place because it reads positions t and t + 1 before writing t. Both
      // new values are computed before either is stored, as gNew needs the old f[t].
      const double gNew = g[t] - k * f[t];
      const double fNew = f[t + 1] - k * g[t + 1];
      g[t] = gNew;
      f[t] = fNew;
      fg += fNew * gNew;
      ff += fNew * fNew;
      gg += gNew * gNew;
    }
    pairs = pairs > 0 ? pairs - 1 : 0;
  }

  double H = S;
  if (iacf) {
    for (std::int32_t j = 0; j <= lags; ++j) {
      double sum = 0.0;
      for (std::int32_t i = 0; i + j <= lags; ++i) sum += a[i] * a[i + j];
      iacf[j] = sum;
    }
    // H changes meaning here: from the remaining innovation variance to the lag 0 inverse
    // autocovariance, which scales iacf in the covariance form.
    H = iacf[0] / S;
    const double first = iacf[0];
    for (std::int32_t j = 0; j <= lags; ++j) iacf[j] /= first;
  }
  if (covariance) {
    for (std::int32_t k = 0; k <= lags; ++k) acf[k] *= w;
    if (iacf)
      for (std::int32_t k = 0; k <= lags; ++k) iacf[k] *= H;
  } else {
    acf[0] = w;
  }
  MemPopTemp();
  return H != 0.0 ? 1 : 0;
}

double LjungBoxQ(const double* r, std::int32_t k1, std::int32_t k2, std::int32_t n, std::int32_t dfc,
                 double* significance) {
  // A lag as far from 0 as n has no pairs (n - |k| would be 0 or less).
  if (k2 >= n || k1 <= -n) {
    if (significance) *significance = NAValue;
    return NAValue;
  }
  double sum = 0.0;
  // r must point at lag 0, since k may be negative. With n = 100 and r[1] = 0.2, r[2] = 0.1, the
  // sum is 0.04/99 + 0.01/98 and q is about 5.16.
  for (std::int32_t k = k1; k <= k2; ++k) sum += r[k] * r[k] / (n - std::abs(k));
  const double q = static_cast<double>(n) * (static_cast<double>(n) + 2.0) * sum;
  const std::int64_t h = static_cast<std::int64_t>(k2) - k1 + 1;
  double level;
  if (h <= dfc) {
    // No degrees of freedom remain after taking off dfc, so the level is set to 0 while q is still
    // returned.
    level = 0.0;
  } else {
    const double df = static_cast<double>(h - dfc);
    level = IsNA(q) || q < 0.0 ? NAValue : ChiSquaredTail(q, df);
  }
  if (significance) *significance = level;
  return q;
}
