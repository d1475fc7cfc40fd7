// Initial ARMA estimates: the MA(1) fixed point, the Yule-Walker AR part
// against statsmodels, and the dropping of non-invertible MA terms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/correlation/arma_initial.h"
#include "estimation/correlation/autocorrelations.h"
#include "tests/support/oracle.h"

namespace {

// A lag list of the given lags, highest lag set.
LagList Terms(std::vector<std::int32_t> lags) {
  LagList list;
  list.lags = std::move(lags);
  RecordLagExtremes(list);
  return list;
}

class ArmaInitialTest : public ::testing::Test {
 protected:
  void SetUp() override { MemPushTemp(); }
  void TearDown() override { MemPopTemp(); }
};

TEST_F(ArmaInitialTest, OneMovingAverageLagReachesTheInvertibleRoot) {
  for (const double rho : {0.2, -0.35, 0.45}) {
    const double gamma[] = {2.0, 2.0 * rho, 0.0};
    LagList ar = Terms({});
    LagList ma = Terms({1});
    ma.weights = {99.0};
    EXPECT_EQ(ArmaInitialEstimates(ar, ma, gamma, 200), 1);
    ASSERT_EQ(ma.weights.size(), 1u);
    const double theta = ma.weights[0];
    EXPECT_NEAR(theta, (1.0 - std::sqrt(1.0 - 4.0 * rho * rho)) / (2.0 * rho), 1e-10) << rho;
  }
}

TEST_F(ArmaInitialTest, NonInvertibleMovingAverageTermsAreDropped) {
  // With Q = 1 the AR coefficient is gamma(2)/gamma(1) = 0.25, and the
  // filtered series has a lag-1 correlation of 0.55/0.6625, which no MA(1)
  // has: the sweeps run away and the term is dropped.
  const double gamma[] = {1.0, 0.8, 0.2, 0.1};
  LagList ar = Terms({1});
  LagList ma = Terms({1});
  ma.weights = {5.0};
  EXPECT_EQ(ArmaInitialEstimates(ar, ma, gamma, 50), 1);
  EXPECT_EQ(ma.weights[0], 0.0);
  // The AR part re-solved with Q = 0: phi = gamma(1)/gamma(0).
  EXPECT_NEAR(ar.weights[0], 0.8, 1e-14);
}

TEST_F(ArmaInitialTest, AutoregressivePartIsTheYuleWalkerSolution) {
  if (!testsupport::PythonHas({"numpy", "statsmodels"})) GTEST_SKIP() << "statsmodels missing";
  const int N = 300;
  std::vector<double> data(N + 1, 0.0);
  double a = 0.0, b = 0.0;
  std::uint64_t seed = 5;
  for (int i = 1; i <= N; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const double u = static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5;
    const double v = 0.5 * a + 0.2 * b + u;
    b = a;
    a = v;
    data[i] = v;
  }
  std::ostringstream text;
  text.precision(17);
  for (int i = 1; i <= N; ++i) text << data[i] << ' ';
  const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(R"(
import sys, numpy as np
from statsmodels.regression.linear_model import yule_walker
x = np.array([float(v) for v in sys.stdin.read().split()])
rho, _ = yule_walker(x, order=2, method='mle')
print(repr(rho[0]), repr(rho[1]))
)", text.str()));
  ASSERT_EQ(expected.size(), 2u);
  SampleRange range;
  range.first = 1;
  range.last = N;
  double gamma[4];
  std::int32_t n = 0;
  ASSERT_EQ(ComputeAutocorrelations(data.data(), range, 3, 1, gamma, nullptr, nullptr, 1, &n), 1);
  LagList ar = Terms({1, 2});
  LagList ma = Terms({});
  EXPECT_EQ(ArmaInitialEstimates(ar, ma, gamma, 50), 1);
  EXPECT_NEAR(ar.weights[0], expected[0], 1e-12);
  EXPECT_NEAR(ar.weights[1], expected[1], 1e-12);
}

}  // namespace
