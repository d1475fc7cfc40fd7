/*
 * Reduces one series to weighted moments, weight sums or extremes, and turns moments into tests of
 * shape. The reductions share one walk over the range, so they agree on which positions count. The
 * tests take the buffer of ComputeMoments, filled about the mean and up to order 3 for skewness or
 * 4 for kurtosis, with a standard deviation from the caller.
 */
#include "estimation/statistics/moments.h"

#include <cmath>

#include "estimation/statistics/range_walk.h"
#include "numerics/special/normal_distribution.h"

namespace {

// Two-tailed normal level 2 P(Z > |z|).
double TwoTailedNormal(double z) {
  double cdf = 0.0, tail = 0.0;
  NormalCdfPair(z, &cdf, &tail);
  return 2.0 * tail;
}

}  // namespace

std::int64_t ComputeMoments(const EntryRange& range, const double* values, int K, int aboutMean,
                            double* buffer) {
  for (int k = 0; k <= K; ++k) buffer[k] = 0.0;
  double sum = 0.0, total = 0.0;
  const std::int64_t used = rangewalk::ForEachValue(range, values, [&](double x, double w, std::int64_t) {
    sum += w * x;
    total += w;
  });
  if (K < 0) return used;
  buffer[0] = total;
  // A zero total returns before any division, leaving the mean and the higher moments at 0.
  if (total == 0.0 || K < 1) return used;
  const double mean = sum / total;
  buffer[1] = mean;
  if (K < 2) return used;

  const double centre = aboutMean ? mean : 0.0;
  if (K <= 4) {
    // The usual orders in one fused pass with the powers kept in registers.
    double s2 = 0.0, s3 = 0.0, s4 = 0.0;
    // The three sums are formed whatever K is, and only orders up to K are stored. Values 1, 2, 6
    // have mean 3, giving s2 = 14 and s3 = 18, hence moments 14/3 and 6.
    rangewalk::ForEachValue(range, values, [&](double x, double w, std::int64_t) {
      const double g = x - centre;
      const double wg2 = w * g * g;
      s2 += wg2;
      s3 += wg2 * g;
      s4 += wg2 * g * g;
    });
    const double sums[3] = {s2, s3, s4};
    for (int k = 2; k <= K; ++k) buffer[k] = sums[k - 2] / total;
    return used;
  }
  rangewalk::ForEachValue(range, values, [&](double x, double w, std::int64_t) {
    const double g = x - centre;
    // Starting at w * g means the first multiplication, at k = 2, already gives w * g^2.
    double power = w * g;
    for (int k = 2; k <= K; ++k) {
      power *= g;
      buffer[k] += power;
    }
  });
  for (int k = 2; k <= K; ++k) buffer[k] /= total;
  return used;
}

std::int64_t SumSampleWeights(const double* values, const EntryRange& range, double out[3]) {
  double sum = 0.0, squares = 0.0;
  // The values serve only to leave out missing positions. Weights 1, 2, 3 give {0, 6, 14}.
  const std::int64_t used = rangewalk::ForEachValue(range, values, [&](double, double w, std::int64_t) {
    sum += w;
    squares += w * w;
  });
  out[0] = 0.0;
  out[1] = sum;
  out[2] = squares;
  return used;
}

int SeriesMinMax(const double* values, const EntryRange& range, double* minOut, double* maxOut) {
  double low = 0.0, high = 0.0;
  bool any = false;
  rangewalk::ForEachValue(range, values, [&](double x, double, std::int64_t) {
    if (!any) {
      low = high = x;
      any = true;
    } else if (x < low) {
      low = x;
    } else if (x > high) {
      high = x;
    }
  });
  if (!any) return 0;
  *minOut = low;
  *maxOut = high;
  return 1;
}

int SkewnessTest(const double* moments, double s, double* skewOut, double* zOut, double* levelOut) {
  const double n = moments[0];
  if (n < 3.0 || s == 0.0) return 0;
  // n is the total weight, not the number of positions. For 1, 2, 6 with s^2 = 7, g1 is about
  // 1.458 and z is a third of it, 0.486.
  const double g1 = n * n * moments[3] / ((n - 1.0) * (n - 2.0) * s * s * s);
  const double z = g1 * std::sqrt((n - 1.0) * (n - 2.0) / (6.0 * n));
  *skewOut = g1;
  *zOut = z;
  *levelOut = TwoTailedNormal(z);
  return 1;
}

int KurtosisTest(const double* moments, double s, double* kurtOut, double* zOut, double* levelOut) {
  const double n = moments[0];
  if (n < 4.0 || s == 0.0) return 0;
  // f contains 1 / (n - 3), which is why n below 4 is refused. It enters g2 directly and z again
  // under the root.
  const double f = n * n / ((n - 3.0) * (n - 2.0) * (n - 1.0));
  const double m2 = moments[2];
  const double s2 = s * s;
  const double g2 = ((n + 1.0) * moments[4] - 3.0 * (n - 1.0) * m2 * m2) * f / (s2 * s2);
  const double z = g2 * std::sqrt(n / (24.0 * (n + 1.0) * f));
  *kurtOut = g2;
  *zOut = z;
  *levelOut = TwoTailedNormal(z);
  return 1;
}
