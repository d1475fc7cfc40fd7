// Kernels checked against numpy on the same data.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/filters/fractional_difference.h"
#include "estimation/filters/state_space_trend.h"
#include "estimation/filters/seasonal_removal.h"
#include "tests/support/oracle.h"
#include "tests/support/test_application.h"

namespace {

// The reference values come from a Python process, so the check sits in SetUp: a skip there keeps
// the test bodies from running at all. The checks that need no Python, such as the copy at d = 0,
// are skipped along with the rest.
class FilterOracleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "numpy or scipy is not installed";
  }
};

// A seeded random walk over entries first..last of an array indexed by entry.
std::vector<double> RandomWalk(std::int32_t first, std::int32_t last, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> step;
  // Three more elements than last gives indexes 0 to last + 2, so tests can also look one entry
  // past the range: with last = 104 the size is 107 and x[105] exists. Entries outside first..last
  // stay NA.
  std::vector<double> x(static_cast<std::size_t>(last) + 3, NAValue);
  double level = 10.0;
  for (std::int32_t t = first; t <= last; ++t) x[t] = level += step(gen);
  return x;
}

// Text for the script's standard input. Seventeen significant digits bring a double back
// unchanged, so the comparison loses nothing on the way, and a missing value is spelled "nan"
// because Python's float parser accepts that word.
std::string Plain(const std::vector<double>& x, std::int32_t first, std::int32_t last) {
  std::ostringstream s;
  s.precision(17);
  for (std::int32_t t = first; t <= last; ++t) {
    if (IsNA(x[t])) s << "nan ";
    else s << x[t] << ' ';
  }
  return s.str();
}

SampleRange OracleRange(std::int32_t first, std::int32_t last) {
  SampleRange r;
  r.first = first;
  r.last = last;
  return r;
}

// (1-L)^d with its binomial weights (-1)^j C(d, j) cut at lag n-1, the
// fill value standing for the entries before the range: a causal filter.
TEST_F(FilterOracleTest, FractionalDifferenceIsTheTruncatedBinomialFilter) {
  const std::int32_t first = 5, last = 104;  // 100 entries: N = 256
  const std::vector<double> x = RandomWalk(first, last, 7);
  for (double d : {0.4, 0.75}) {
    for (double fill : {0.0, 2.5}) {
      // The fill of -9 marks entries the kernel must not write; the neighbours of the range, 4 and
      // 105, are compared with it below.
      std::vector<double> out(x.size(), -9.0);
      FractionalDifference(OracleRange(first, last), fill, x.data(), out.data(), d);
      std::ostringstream script;
      // The n - 1 fill values in front give the first output a full set of lags. With n = 100, z
      // has 199 elements and x starts at z[99], so y[99] is x[0] plus 99 weighted fills, and the
      // slice 99..198 holds one output per entry.
      script << "import numpy as np, sys\nfrom scipy.special import binom\n"
             << "x = np.array(sys.stdin.read().split(), float)\nn = len(x)\n"
             << "d = " << d << "\n"
             << "w = np.array([(-1) ** j * binom(d, j) for j in range(n)])\n"
             << "z = np.r_[np.full(n - 1, float(" << fill << ")), x]\n"
             << "y = np.convolve(z, w)[n - 1:2 * n - 1]\n"
             << "print(' '.join(repr(v) for v in y))\n";
      const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(script.str(), Plain(x, first, last)));
      ASSERT_EQ(want.size(), 100u);
      for (std::int32_t t = first; t <= last; ++t) EXPECT_NEAR(out[t], want[t - first], 1e-9) << d << " " << t;
      EXPECT_EQ(out[first - 1], -9.0);
      EXPECT_EQ(out[last + 1], -9.0);
    }
  }
  // A change at the last entry leaves every earlier one as it was (up to
  // the transforms' rounding).
  std::vector<double> changed = x, before(x.size()), after(x.size());
  // A circular convolution with too little padding would wrap this jump of 50 round to the early
  // entries, far beyond the 1e-10 allowed below.
  changed[last] += 50.0;
  FractionalDifference(OracleRange(first, last), 1.0, x.data(), before.data(), 0.3);
  FractionalDifference(OracleRange(first, last), 1.0, changed.data(), after.data(), 0.3);
  for (std::int32_t t = first; t < last; ++t) EXPECT_NEAR(after[t], before[t], 1e-10) << t;
  // d = 0 copies, in place too.
  std::vector<double> same = x;
  // Source and destination are the same buffer, and the comparison is exact, so even rounding
  // noise would fail here.
  FractionalDifference(OracleRange(first, last), 0.0, same.data(), same.data(), 0.0);
  for (std::int32_t t = first; t <= last; ++t) EXPECT_EQ(same[t], x[t]);
}

TEST_F(FilterOracleTest, HodrickPrescottSolvesTheNormalEquations) {
  const std::int32_t first = 2, last = 121;
  std::vector<double> x = RandomWalk(first, last, 11);
  for (double lambda : {1600.0, 14400.0, 1.0}) {
    for (bool gap : {false, true}) {
      std::vector<double> y = x;
      // Missing values inside the range get weight zero in the equations, yet the trend is still
      // expected there, carried across the gap by the penalty on second differences.
      if (gap) y[40] = y[41] = NAValue;
      std::vector<double> out(y.size(), -9.0);
      SmoothTrend(y.data(), out.data(), lambda, OracleRange(first, last));
      std::ostringstream script;
      // Each row of K takes a second difference, and g solves (W + lambda K'K) g = W y with W the
      // 0/1 diagonal of observed entries. The np.where is needed because nan times zero is still
      // nan and would spoil the right-hand side.
      script << "import numpy as np, sys\n"
             << "y = np.array(sys.stdin.read().split(), float)\nn = len(y)\n"
             << "K = np.zeros((n-2, n))\n"
             << "for r in range(n-2): K[r, r:r+3] = [1, -2, 1]\n"
             << "w = ~np.isnan(y)\n"
             << "g = np.linalg.solve(np.diag(w*1.0) + " << lambda << "*K.T@K, np.where(w, y, 0))\n"
             << "print(' '.join(repr(v) for v in g))\n";
      const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(script.str(), Plain(y, first, last)));
      ASSERT_EQ(want.size(), 120u);
      for (std::int32_t t = first; t <= last; ++t)
        EXPECT_NEAR(out[t], want[t - first], 1e-9 * std::fabs(want[t - first])) << lambda << " " << t;
      EXPECT_EQ(out[first - 1], -9.0);
    }
  }
  // One value cannot fix a line: no trend.
  std::vector<double> lone(10, NAValue);
  lone[4] = 3.0;
  // Second differences vanish on any straight line, so a single observation leaves the slope free
  // and the system singular. Starting from zeros proves that the NAs are written by the call.
  std::vector<double> out(10, 0.0);
  SmoothTrend(lone.data(), out.data(), 100.0, OracleRange(1, 8));
  for (int t = 1; t <= 8; ++t) EXPECT_TRUE(IsNA(out[t]));
}

TEST_F(FilterOracleTest, MeanAndTrendRemovalIsThePolyfitResidual) {
  const std::int32_t first = 3, last = 62;
  const std::vector<double> x = RandomWalk(first, last, 5);
  std::vector<double> out(x.size(), 0.0);
  // The script counts time from 0 while the range starts at entry 3. That makes no difference:
  // with an intercept in the fit, shifting the time origin leaves the residuals of a line
  // unchanged.
  RemoveMeanTrendSeasonal(x.data(), out.data(), OracleRange(first, last), 1, true);
  const std::string script =
      "import numpy as np, sys\n"
      "y = np.array(sys.stdin.read().split(), float)\n"
      "t = np.arange(len(y))\n"
      "print(' '.join(repr(v) for v in y - np.polyval(np.polyfit(t, y, 1), t)))\n";
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(script, Plain(x, first, last)));
  ASSERT_EQ(want.size(), 60u);
  for (std::int32_t t = first; t <= last; ++t) EXPECT_NEAR(out[t], want[t - first], 1e-10) << t;
}

}  // namespace
