#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/optimization/optimizer_state.h"
#include "estimation/quantile/quantile_simplex.h"
#include "tests/support/oracle.h"

namespace {

class QuantileSimplexTest : public ::testing::Test {
 protected:
  void SetUp() override { MemPushTemp(); }
  void TearDown() override { MemPopTemp(); }

  // Solves y on the columns (column-major, regressors then y); returns
  // the objective and leaves beta and the state.
  double Solve(const std::vector<double>& data, std::int64_t G, std::int32_t K, double tau,
               std::vector<double>& beta, std::int32_t limit = 100) {
    state_ = OptimizerState();
    state_.iterations = limit;
    double* T = nullptr;
    const double f = QuantileSimplexSolve(data.data(), G, K, &T, &state_, tau);
    beta.resize(static_cast<std::size_t>(K));
    for (std::int32_t k = 0; k < K; ++k) beta[static_cast<std::size_t>(k)] = -T[static_cast<std::size_t>(K) * (G + K) + G + k];
    residuals_.assign(T + static_cast<std::size_t>(K) * (G + K), T + static_cast<std::size_t>(K) * (G + K) + G);
    return f;
  }
  OptimizerState state_;
  std::vector<double> residuals_;
};

TEST_F(QuantileSimplexTest, CheckFunctionWeighsEachSide) {
  EXPECT_DOUBLE_EQ(QuantileCheck(2.0, 0.25), 0.5);
  EXPECT_DOUBLE_EQ(QuantileCheck(-2.0, 0.25), 1.5);
  EXPECT_DOUBLE_EQ(QuantileCheck(0.0, 0.9), 0.0);
}

TEST_F(QuantileSimplexTest, PivotOnZeroChangesNothingAndOtherwiseMakesTheUnitRow) {
  // 3 rows x 2 columns, column-major.
  std::vector<double> T = {2.0, 0.0, 4.0, 1.0, 3.0, 5.0};
  const std::vector<double> before = T;
  EXPECT_EQ(QuantilePivot(T.data(), 3, 2, 0, 1), 0);
  EXPECT_EQ(T, before);
  EXPECT_EQ(QuantilePivot(T.data(), 3, 2, 0, 0), 1);
  // Row 0 is the unit row; other rows: T(i,1) -= T(0,1) d/c, T(i,0) = d/c.
  const std::vector<double> want = {1.0, 0.0, 2.0, 0.0, 3.0, 5.0 - 1.0 * 4.0 / 2.0};
  for (std::size_t i = 0; i < T.size(); ++i) EXPECT_DOUBLE_EQ(T[i], want[i]) << i;
}

TEST_F(QuantileSimplexTest, ConstantOnlyGivesSampleQuantilesAsDataValues) {
  std::mt19937_64 engine(45);
  std::normal_distribution<double> normal(3.0, 2.0);
  const std::int64_t G = 41;
  std::vector<double> data(static_cast<std::size_t>(2 * G), 1.0);
  for (std::int64_t i = 0; i < G; ++i) data[static_cast<std::size_t>(G + i)] = normal(engine);
  std::vector<double> sorted(data.begin() + G, data.end());
  std::sort(sorted.begin(), sorted.end());
  for (const double tau : {0.5, 0.25, 0.9}) {
    std::vector<double> beta;
    const double f = Solve(data, G, 1, tau, beta);
    EXPECT_EQ(state_.status, 1) << tau;
    // Any minimiser of the check sum is an order statistic; recompute the
    // objective at the sorted values and compare with the best.
    double best = 1e300;
    for (const double m : sorted) {
      double sum = 0.0;
      for (const double y : sorted) sum += QuantileCheck(y - m, tau);
      best = std::min(best, sum);
    }
    EXPECT_NEAR(f, best, 1e-12 * best) << tau;
    EXPECT_TRUE(std::find(sorted.begin(), sorted.end(), beta[0]) != sorted.end()) << tau;
    if (tau == 0.5) {
      EXPECT_DOUBLE_EQ(beta[0], sorted[20]);
    }
  }
}

TEST_F(QuantileSimplexTest, AsManyObservationsAsRegressorsFitExactlyAtOnce) {
  // y = 1 + 2x through (1, 3) and (2, 5).
  const std::vector<double> data = {1.0, 1.0, 1.0, 2.0, 3.0, 5.0};
  std::vector<double> beta;
  EXPECT_EQ(Solve(data, 2, 2, 0.5, beta), 0.0);
  EXPECT_EQ(state_.status, 1);
  EXPECT_EQ(state_.iterationsDone, 1);
  EXPECT_NEAR(beta[0], 1.0, 1e-14);
  EXPECT_NEAR(beta[1], 2.0, 1e-14);
}

TEST_F(QuantileSimplexTest, IterationLimitReturnsTheCurrentVertexUnconverged) {
  std::vector<double> data(40, 1.0);
  for (int i = 0; i < 20; ++i) data[static_cast<std::size_t>(20 + i)] = (i * 7) % 20;
  std::vector<double> beta;
  const double f = Solve(data, 20, 1, 0.5, beta, 0);
  EXPECT_EQ(state_.status, 0);
  EXPECT_EQ(state_.iterationsDone, 1);
  // The first vertex: the first observation's value, 0.
  EXPECT_EQ(beta[0], 0.0);
  double sum = 0.0;
  for (int i = 0; i < 20; ++i) sum += 0.5 * ((i * 7) % 20);
  EXPECT_DOUBLE_EQ(f, sum);
}

// A design with a regressor twice another: the median's walk along one
// column stopped on the observation that column frees, and the exchange,
// which moves nowhere, was retried until the iteration limit. The search
// now goes on along the other columns and ends at the optimum, whose check
// sum statsmodels' QuantReg reaches too (its coefficients may differ: with
// the collinear pair, and at the median, the minimiser is not unique).
TEST_F(QuantileSimplexTest, AnExchangeThatMovesNowhereLeavesTheSearchGoingOn) {
  if (!testsupport::PythonHas({"numpy", "statsmodels"})) GTEST_SKIP() << "statsmodels missing";
  const std::int64_t G = 8;
  const double x[] = {1, 1, 2, 2, 4, 0, 4, 3}, z[] = {4, 1, 3, 0, 3, 1, 1, 1};
  const double y[] = {0.47, 0.58, 1.68, -0.02, -1.08, -0.75, 0.56, 0.18};
  std::vector<double> data;
  std::ostringstream text;
  text.precision(17);
  for (std::int64_t i = 0; i < G; ++i) data.push_back(1.0);
  for (const double scale : {1.0, 2.0})
    for (std::int64_t i = 0; i < G; ++i) data.push_back(scale * x[i]);
  data.insert(data.end(), z, z + G);
  data.insert(data.end(), y, y + G);
  for (std::int64_t i = 0; i < G; ++i) text << x[i] << ' ' << z[i] << ' ' << y[i] << '\n';
  const std::vector<double> oracle = testsupport::ParseNumbers(testsupport::RunPython(R"(
import sys, numpy as np
import statsmodels.api as sm
d = np.loadtxt(sys.stdin)
X = np.column_stack([np.ones(len(d)), d[:, 0], 2 * d[:, 0], d[:, 1]])
for tau in (0.5, 0.25, 0.75):
    b = sm.QuantReg(d[:, 2], X).fit(q=tau, max_iter=5000, p_tol=1e-12).params
    u = d[:, 2] - X @ b
    print(repr(np.sum(u * (tau - (u < 0)))))
)", text.str()));
  ASSERT_EQ(oracle.size(), 3u);
  const double taus[] = {0.5, 0.25, 0.75};
  for (int c = 0; c < 3; ++c) {
    std::vector<double> beta;
    const double f = Solve(data, G, 4, taus[c], beta);
    EXPECT_EQ(state_.status, 1) << taus[c];
    EXPECT_LT(state_.iterationsDone, 10) << taus[c];
    // A vertex: no other fit does better, and the oracle's iterations stop
    // within their tolerance of it.
    EXPECT_LE(f, oracle[static_cast<std::size_t>(c)] * (1 + 1e-13)) << taus[c];
    EXPECT_GE(f, oracle[static_cast<std::size_t>(c)] * (1 - 1e-6)) << taus[c];
    double sum = 0.0;
    for (std::int64_t i = 0; i < G; ++i) sum += QuantileCheck(residuals_[static_cast<std::size_t>(i)], taus[c]);
    EXPECT_NEAR(sum, f, 1e-14) << taus[c];
  }
}

// Integer data tie many observations to a vertex's fit: y a rounded
// linear function of five small integer regressors plus normal noise,
// clipped to 0..6. Edges that all climb prove nothing at such a vertex,
// and the search once stopped there above the minimum away from the
// median. At every quantile, size and seed of the table the solver must
// prove its vertex optimal and reach the optimal value of an independent
// LP solver (HiGHS through scipy, on the dual program); its coefficients
// are not compared, since ties can leave the minimiser not unique.
TEST_F(QuantileSimplexTest, TiedIntegerDataReachTheLinearProgramsMinimumAtEveryQuantile) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "scipy missing";
  struct Case {
    std::int64_t G;
    unsigned seed;
  };
  const Case cases[] = {{400, 3}, {1000, 1}, {1000, 2}, {5000, 4}, {10000, 5}};
  const double taus[] = {0.1, 0.25, 0.5, 0.75, 0.9};
  constexpr std::int32_t K = 6;
  std::ostringstream text;
  text.precision(17);
  std::vector<std::vector<double>> designs;
  for (const Case& c : cases) {
    std::mt19937_64 engine(c.seed);
    std::uniform_int_distribution<int> small(0, 3);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> data(static_cast<std::size_t>((K + 1) * c.G), 1.0);
    const auto at = [&](std::int32_t j, std::int64_t i) -> double& {
      return data[static_cast<std::size_t>(j * c.G + i)];
    };
    for (std::int64_t i = 0; i < c.G; ++i) {
      for (std::int32_t j = 1; j < K; ++j) at(j, i) = small(engine);
      const double mean = 1 + 0.5 * at(1, i) + at(2, i) - 0.3 * at(3, i) + 0.4 * at(4, i);
      at(K, i) = std::clamp(std::round(mean + noise(engine)), 0.0, 6.0);
    }
    text << c.G << '\n';
    for (std::int64_t i = 0; i < c.G; ++i) {
      for (std::int32_t j = 1; j <= K; ++j) text << at(j, i) << ' ';
      text << '\n';
    }
    designs.push_back(std::move(data));
  }
  const std::vector<double> oracle = testsupport::ParseNumbers(testsupport::RunPython(R"(
import sys, numpy as np
from scipy.optimize import linprog
lines = sys.stdin.read().split('\n')
at = 0
while at < len(lines) and lines[at].strip():
    n = int(lines[at]); at += 1
    d = np.array([[float(v) for v in l.split()] for l in lines[at:at + n]]); at += n
    X = np.column_stack([np.ones(n), d[:, :-1]]); y = d[:, -1]; k = X.shape[1]
    for tau in [)" + testsupport::PythonList(std::vector<double>(std::begin(taus), std::end(taus))) + R"(]:
        # The dual: max y'd over X'd = 0, tau - 1 <= d <= tau, whose value
        # is the least check sum.
        r = linprog(-y, A_eq=X.T, b_eq=np.zeros(k), bounds=(tau - 1, tau), method='highs')
        print(repr(-r.fun))
)", text.str()));
  ASSERT_EQ(oracle.size(), std::size(cases) * std::size(taus));
  std::size_t next = 0;
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    for (const double tau : taus) {
      const std::int64_t G = cases[c].G;
      std::vector<double> beta;
      const double f = Solve(designs[c], G, K, tau, beta, 1000);
      const double want = oracle[next++];
      const std::string what = "G " + std::to_string(G) + " tau " + std::to_string(tau);
      EXPECT_EQ(state_.status, 1) << what;
      // The oracle's point is a vertex up to its feasibility tolerance.
      EXPECT_NEAR(f, want, 1e-9 * want) << what;
      double sum = 0.0;
      for (std::int64_t i = 0; i < G; ++i) {
        double fit = 0.0;
        for (std::int32_t j = 0; j < K; ++j) fit += designs[c][static_cast<std::size_t>(j * G + i)] * beta[static_cast<std::size_t>(j)];
        const double u = designs[c][static_cast<std::size_t>(K * G + i)] - fit;
        EXPECT_NEAR(residuals_[static_cast<std::size_t>(i)], u, 1e-9) << what << " row " << i;
        sum += QuantileCheck(u, tau);
      }
      EXPECT_NEAR(sum, f, 1e-9 * f) << what;
    }
  }
}

}  // namespace
