// The autocorrelation kernels against hand-worked cases, a second method
// (Levinson-Durbin, direct lag products) and statsmodels run as an oracle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/correlation/autocorrelations.h"
#include "estimation/correlation/lag_products.h"
#include "tests/support/oracle.h"

namespace {

// A reproducible AR(2)-like series (a fixed linear congruential stream).
std::vector<double> Ar2Series(int n, std::uint64_t seed) {
  // The shift by 11 leaves 53 bits, which a double holds exactly, so u lies in [-0.5, 0.5). The
  // same seed gives the same series on each run, which keeps the tolerances below meaningful.
  std::vector<double> x(static_cast<std::size_t>(n));
  double a = 0.0, b = 0.0;
  for (int i = 0; i < n; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const double u = static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5;
    const double v = 0.6 * a - 0.3 * b + u;
    b = a;
    a = v;
    // The recursion carries a and b without the 2.0, so only the stored series has a level near 2;
    // a kernel that failed to subtract the mean would miss the expected values.
    x[static_cast<std::size_t>(i)] = v + 2.0;
  }
  return x;
}

// Data indexed by entry: element 0 unused.
std::vector<double> ByEntry(const std::vector<double>& x) {
  std::vector<double> d(1, 0.0);
  d.insert(d.end(), x.begin(), x.end());
  return d;
}

// Both ends are inclusive, so Range(1, 5) covers five entries, data[1] to data[5].
SampleRange Range(std::int32_t first, std::int32_t last) {
  SampleRange r;
  r.first = first;
  r.last = last;
  return r;
}

// Seventeen significant digits bring each double back unchanged when the script parses it, so
// rounding in the text cannot use up the 1e-12 tolerance.
std::string Joined(const std::vector<double>& x) {
  std::ostringstream out;
  out.precision(17);
  for (double v : x) out << v << ' ';
  return out.str();
}

// Partial autocorrelations by the Durbin-Levinson recursion.
std::vector<double> DurbinLevinson(const std::vector<double>& r, int K) {
  // r needs K + 1 elements, and element k of the result belongs to lag k, with 1 at lag 0.
  std::vector<double> pacf(static_cast<std::size_t>(K) + 1, 0.0), phi(static_cast<std::size_t>(K) + 1, 0.0),
      prev(phi);
  pacf[0] = 1.0;
  // v is the prediction error variance relative to that of the series. Starting it at 1 is right
  // only when r holds correlations, not covariances.
  double v = 1.0;
  for (int k = 1; k <= K; ++k) {
    double num = r[static_cast<std::size_t>(k)];
    // Takes out what the k - 1 shorter lags already explain. At k = 1 the loop is empty and the
    // partial is simply r[1].
    for (int j = 1; j < k; ++j) num -= prev[static_cast<std::size_t>(j)] * r[static_cast<std::size_t>(k - j)];
    const double a = num / v;
    phi[static_cast<std::size_t>(k)] = a;
    // The update reads prev, not phi, because coefficient j needs the old coefficient k - j, which
    // an update in place would already have overwritten for the later j.
    for (int j = 1; j < k; ++j)
      phi[static_cast<std::size_t>(j)] = prev[static_cast<std::size_t>(j)] - a * prev[static_cast<std::size_t>(k - j)];
    v *= 1.0 - a * a;
    pacf[static_cast<std::size_t>(k)] = a;
    prev = phi;
  }
  return pacf;
}

class AutocorrelationTest : public ::testing::Test {
 protected:
  void SetUp() override { MemPushTemp(); }
  void TearDown() override { MemPopTemp(); }
};

// The products stay in place around the gap: lag 1 is 2.75*1.75 + 0.25*4.25 = 5.875, lag 2 is
// -1.75*0.25 = -0.4375, and the squares sum to 28.75.
TEST_F(AutocorrelationTest, MissingEntryIsAZeroDeviationButNotCounted) {
  // x = 1, 2, NA, 4, 8: mean 3.75, e = -2.75, -1.75, 0, 0.25, 4.25.
  const std::vector<double> data = {0.0, 1.0, 2.0, NAValue, 4.0, 8.0};
  double acf[3];
  std::int32_t n = 0;
  ASSERT_EQ(ComputeAutocorrelations(data.data(), Range(1, 5), 2, 1, acf, nullptr, nullptr, 0, &n), 1);
  EXPECT_EQ(n, 4);
  EXPECT_DOUBLE_EQ(acf[0], 28.75 / 4);  // c0 replaces the 1 of lag 0
  EXPECT_DOUBLE_EQ(acf[1], 5.875 / 28.75);
  EXPECT_DOUBLE_EQ(acf[2], -0.4375 / 28.75);
  // With the flag at 1 the results are covariances, divided by the 4 counted entries and not by
  // the 5 in the range.
  ASSERT_EQ(ComputeAutocorrelations(data.data(), Range(1, 5), 2, 1, acf, nullptr, nullptr, 1, &n), 1);
  EXPECT_DOUBLE_EQ(acf[0], 28.75 / 4);
  EXPECT_DOUBLE_EQ(acf[1], 5.875 / 4);
  EXPECT_DOUBLE_EQ(acf[2], -0.4375 / 4);
}

TEST_F(AutocorrelationTest, MaskedEntryEntersAsZeroDeviation) {
  // The 100 would move the mean away from 3.75 if it were counted, so the expected values are
  // those of the NA case.
  const std::vector<double> data = {0.0, 1.0, 2.0, 100.0, 4.0, 8.0};
  std::int32_t mask[5] = {1, 1, 0, 1, 1};
  SampleRange range = Range(1, 5);
  range.mask = mask;
  // The base ties mask[0] to entry 1, so the zero at mask[2] excludes entry 3.
  range.maskBase = 1;
  double acf[3];
  std::int32_t n = 0;
  ASSERT_EQ(ComputeAutocorrelations(data.data(), range, 2, 1, acf, nullptr, nullptr, 0, &n), 1);
  EXPECT_EQ(n, 4);
  EXPECT_DOUBLE_EQ(acf[1], 5.875 / 28.75);
}

TEST_F(AutocorrelationTest, ConstantSeriesHasNoCorrelations) {
  const std::vector<double> data(11, 3.0);
  // The nines mark elements that a kernel leaves alone.
  double acf[4], pacf[4] = {9, 9, 9, 9};
  std::int32_t n = 0;
  // The return value 0 reports the zero variance, yet acf is still filled, with 1 at lag 0 and 0
  // after it.
  EXPECT_EQ(ComputeAutocorrelations(data.data(), Range(1, 10), 3, 1, acf, pacf, nullptr, 0, &n), 0);
  EXPECT_EQ(acf[0], 1.0);
  EXPECT_EQ(acf[3], 0.0);
  EXPECT_EQ(pacf[1], 9.0);  // untouched
  double iacf[4];
  // Unlike the call above, this one writes the partials even though it returns 0, so the 9 in
  // pacf[0] becomes 1.
  EXPECT_EQ(BurgAutocorrelations(data.data(), Range(1, 10), 3, 1, acf, pacf, iacf, 1, &n), 0);
  EXPECT_EQ(acf[0], 0.0);  // w = 0 about the mean
  EXPECT_EQ(acf[2], 0.0);
  EXPECT_EQ(iacf[0], 0.0);
  EXPECT_EQ(pacf[0], 1.0);
}

// The tolerance scales with the lag 0 sum of squares, which no lag product can exceed in size.
TEST_F(AutocorrelationTest, TransformedLagProductsEqualDirectOnes) {
  for (const int n : {5000, 30011}) {
    const std::vector<double> x = Ar2Series(n, 7);
    for (const int lags : {40, 300}) {
      std::vector<double> direct(lags + 1), transformed(lags + 1);
      LagProductsDirect(x.data(), n, lags, direct.data());
      LagProducts(x.data(), n, lags, transformed.data());
      for (int k = 0; k <= lags; ++k)
        ASSERT_NEAR(transformed[k], direct[k], 1e-12 * direct[0]) << "n " << n << " lag " << k;
    }
  }
  // More lags than values: the sums past the end are 0.
  const std::vector<double> x = {1.0, 2.0, 3.0};
  double sums[6];
  LagProducts(x.data(), 3, 5, sums);
  EXPECT_DOUBLE_EQ(sums[0], 14.0);
  EXPECT_DOUBLE_EQ(sums[2], 3.0);
  EXPECT_EQ(sums[3], 0.0);
  EXPECT_EQ(sums[5], 0.0);
}

TEST_F(AutocorrelationTest, PartialsEqualTheDurbinLevinsonRecursion) {
  const std::vector<double> data = ByEntry(Ar2Series(400, 3));
  const int K = 12;
  std::vector<double> acf(K + 1), pacf(K + 1);
  std::int32_t n = 0;
  ASSERT_EQ(ComputeAutocorrelations(data.data(), Range(1, 400), K, 1, acf.data(), pacf.data(), nullptr, 0, &n), 1);
  acf[0] = 1.0;
  const std::vector<double> expected = DurbinLevinson(acf, K);
  // Lag 0 is compared too, so the kernel must store 1 there.
  for (int k = 0; k <= K; ++k) EXPECT_NEAR(pacf[k], expected[k], 1e-13) << k;
}

TEST(LjungBoxTest, StatisticSignificanceAndLimits) {
  const double r[] = {1.0, 0.3, -0.2, 0.1};
  double sig = 0.0;
  // n = 50, lags 1..2: 50*52*(0.09/49 + 0.04/48); chi-squared(2) tail exp(-q/2).
  const double q = LjungBoxQ(r, 1, 2, 50, 0, &sig);
  const double expected = 50.0 * 52.0 * (0.09 / 49.0 + 0.04 / 48.0);
  EXPECT_NEAR(q, expected, 1e-12);
  EXPECT_NEAR(sig, std::exp(-expected / 2), 1e-12);
  // The fifth argument lowers the degrees of freedom, here 3 lags less 3, and leaves the statistic
  // itself unchanged. The significance pointer may be null.
  EXPECT_EQ(LjungBoxQ(r, 1, 3, 50, 3, &sig), LjungBoxQ(r, 1, 3, 50, 0, nullptr));
  EXPECT_EQ(sig, 0.0);  // no degrees of freedom left
  // At lag 3 with n = 3 the divisor n - k is zero, so both results are NA.
  EXPECT_TRUE(IsNA(LjungBoxQ(r, 1, 3, 3, 0, &sig)));
  EXPECT_TRUE(IsNA(sig));
  // Negative lags divide by n + k.
  const double* mid = r + 1;  // lags -1, 0, 1, 2
  // mid[-1] is r[0] = 1, which gives 10*12*1/9.
  EXPECT_NEAR(LjungBoxQ(mid, -1, -1, 10, 0, nullptr), 10.0 * 12.0 * 1.0 / 9.0, 1e-12);
}

// statsmodels on the same values: acf, pacf(ywm), the Yule-Walker (mle)
// inverse autocorrelations, pacf_burg and the ACF its AR fit implies.
TEST_F(AutocorrelationTest, AgreeWithStatsmodels) {
  if (!testsupport::PythonHas({"numpy", "statsmodels"})) GTEST_SKIP() << "statsmodels missing";
  const int N = 150, K = 10;
  const std::vector<double> x = Ar2Series(N, 11);
  // K in the script must equal K above. It prints six blocks of K + 1 values, and block b starts
  // at o[b * (K + 1)]. The inverse autocorrelations come from using the fitted AR polynomial as an
  // MA polynomial.
  const std::string script = R"(
import sys, numpy as np
from statsmodels.tsa.stattools import acf, pacf, pacf_burg, levinson_durbin_pacf
from statsmodels.regression.linear_model import yule_walker
from statsmodels.tsa.arima_process import arma_acf
x = np.array([float(v) for v in sys.stdin.read().split()])
K = 10
out = list(acf(x, nlags=K, fft=False)) + list(pacf(x, nlags=K, method='ywm'))
rho, _ = yule_walker(x, order=K, method='mle')
out += list(arma_acf(np.r_[1.0], np.r_[1.0, -rho], lags=K + 1))
p, _ = pacf_burg(x, nlags=K)
ar, _ = levinson_durbin_pacf(p)
out += list(p) + list(arma_acf(np.r_[1.0, -ar], np.r_[1.0], lags=K + 1))
out += list(arma_acf(np.r_[1.0], np.r_[1.0, -ar], lags=K + 1))
print(' '.join(repr(v) for v in out))
)";
  const std::vector<double> o = testsupport::ParseNumbers(testsupport::RunPython(script, Joined(x)));
  ASSERT_EQ(o.size(), 6u * (K + 1));
  const std::vector<double> data = ByEntry(x);
  std::vector<double> acf(K + 1), pacf(K + 1), iacf(K + 1);
  std::int32_t n = 0;
  ASSERT_EQ(ComputeAutocorrelations(data.data(), Range(1, N), K, 1, acf.data(), pacf.data(), iacf.data(), 0, &n), 1);
  // Lag 0 is left out because acf[0] holds the variance, while the script prints 1 there.
  for (int k = 1; k <= K; ++k) {
    EXPECT_NEAR(acf[k], o[k], 1e-12) << "acf " << k;
    EXPECT_NEAR(pacf[k], o[(K + 1) + k], 1e-12) << "pacf " << k;
  }
  for (int k = 0; k <= K; ++k) EXPECT_NEAR(iacf[k], o[2 * (K + 1) + k], 1e-12) << "iacf " << k;

  // The arrays are reused, so the first kernel's results must be checked before this call.
  ASSERT_EQ(BurgAutocorrelations(data.data(), Range(1, N), K, 1, acf.data(), pacf.data(), iacf.data(), 0, &n), 1);
  for (int k = 1; k <= K; ++k) {
    EXPECT_NEAR(pacf[k], o[3 * (K + 1) + k], 1e-12) << "burg pacf " << k;
    EXPECT_NEAR(acf[k], o[4 * (K + 1) + k], 1e-12) << "burg acf " << k;
  }
  for (int k = 0; k <= K; ++k) EXPECT_NEAR(iacf[k], o[5 * (K + 1) + k], 1e-12) << "burg iacf " << k;
}

}  // namespace
