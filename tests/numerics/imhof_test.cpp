/*
 * Checks the distribution function of a quadratic form in standard normal variables, P(e'Ae <= x),
 * entered either through a packed symmetric matrix or through its eigenvalues as weights. Results
 * are compared with closed forms, scipy's chi-square distribution and a Monte Carlo run in numpy.
 * The integrand and the upper limit of the numerical integration are also tested by themselves.
 * Forms with one weight or none have exact answers, so they are held to much tighter bounds than
 * the integrated ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/memory/ememory.h"
#include "numerics/quadform/imhof.h"
#include "tests/numerics/number_text.h"
#include "tests/support/oracle.h"

namespace {

// Each test runs between one push and one pop of temporary memory.
class ImhofTest : public ::testing::Test {
 protected:
  void SetUp() override { MemPushTemp(); }
  void TearDown() override { MemPopTemp(); }
};

// The identity of order k, packed.
std::vector<double> PackedIdentity(std::int32_t k) {
  // Element (i, j) with j <= i sits at i(i + 1)/2 + j. For k = 3 the ones go to indices 0, 2 and 5
  // of 6.
  std::vector<double> a(k * (k + 1) / 2, 0.0);
  for (std::int32_t i = 0; i < k; ++i) a[i * (i + 1) / 2 + i] = 1.0;
  return a;
}

TEST_F(ImhofTest, IdentityFormsAreChiSquare) {
  const std::vector<double> a = PackedIdentity(2);
  EXPECT_NEAR(QFormCdf(a.data(), 2, 2.0), 1 - std::exp(-1.0), 1e-6);
  // The call must leave the caller's matrix as it was; the loop below uses it again.
  EXPECT_EQ(a, PackedIdentity(2));
  for (double x : {0.5, 1.0, 4.0, 9.0}) EXPECT_NEAR(QFormCdf(a.data(), 2, x), 1 - std::exp(-x / 2), 1e-4) << x;
  // Orders 3 and 5 against scipy's chi-square distribution.
  const std::vector<double> xs = {0.3, 1, 2.5, 6, 11};
  // The thresholds in the script repeat xs and must change with it. The output is flat: five
  // values for order 3, then five for order 5, hence t * 5 + i.
  const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(
      "import scipy.stats as s\n"
      "for k in (3, 5):\n"
      "    print(*[repr(s.chi2.cdf(x, k)) for x in (0.3, 1, 2.5, 6, 11)])\n"));
  ASSERT_EQ(expected.size(), 10u);
  for (std::int32_t t = 0; t < 2; ++t) {
    const std::int32_t k = t == 0 ? 3 : 5;
    const std::vector<double> identity = PackedIdentity(k);
    for (std::size_t i = 0; i < xs.size(); ++i)
      EXPECT_NEAR(QFormCdf(identity.data(), k, xs[i]), expected[t * 5 + i], 1e-4) << k << " " << xs[i];
  }
}

TEST_F(ImhofTest, EigenvalueCasesAndParts) {
  const double weights[] = {2, 1, 0.5};
  EXPECT_NEAR(QFormCdfFromEigenvalues(weights, 3, 1.0), 0.19105, 1e-4);
  const double twoOne[] = {1, 2};
  // With positive weights the true probability at 0 is 0; the bound leaves room for integration
  // error.
  EXPECT_LT(QFormCdfFromEigenvalues(twoOne, 2, 0.0), 1e-3);
  const double mixed[] = {1, -1};
  // The difference of two independent chi-squares is symmetric about 0. The two arctangents cancel
  // at x = 0, which is why an exact 0.5 can be asked for.
  EXPECT_EQ(QFormCdfFromEigenvalues(mixed, 2, 0.0), 0.5);

  const double ones[] = {1, 1};
  // For two unit weights Imhof's bound on the tail cut off at U is 1 / (pi U), which is 1e-4 at U
  // = 1e4 / pi; with the 5 added the limit is about 3188.1.
  EXPECT_NEAR(ImhofUpperLimit(ones, 2), 1e4 / M_PI + 5, 1e-9);
  // At u = 0 the formula sin(theta) / (u rho) is 0/0, so the limit is expected: half of the weight
  // sum minus x, here 1.25.
  EXPECT_EQ(ImhofIntegrand(weights, 3, 0.0, 1.0), (3.5 - 1.0) / 2);
  // Six weights, a group of four and a remainder of two, summing exactly to 7.
  const double six[] = {0.5, 1.25, -2, 3, 0.25, 4};
  EXPECT_EQ(ImhofIntegrand(six, 6, 0.0, 1.0), (7.0 - 1.0) / 2);
  const double u = 0.7;
  // The weights 2, 1 and 0.5 enter theta through atan(w u) and rho through 1 + w^2 u^2, hence the
  // factors 4, 1 and 0.25.
  const double theta = 0.5 * (std::atan(2 * u) + std::atan(u) + std::atan(0.5 * u) - u);
  const double rho = std::pow((1 + 4 * u * u) * (1 + u * u) * (1 + 0.25 * u * u), 0.25);
  EXPECT_NEAR(ImhofIntegrand(weights, 3, u, 1.0), std::sin(theta) / (u * rho), 1e-15);
}

// One weight (the J test with one over-identifying restriction): scaled
// chi-square(1) values from scipy, a negative weight mirrored.
TEST_F(ImhofTest, OneWeightIsAScaledChiSquare) {
  const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(
      "import scipy.stats as s\n"
      "print(*[repr(s.chi2.cdf(z, 1)) for z in (1.5, 0.01, 40.0)])\n"));
  ASSERT_EQ(expected.size(), 3u);
  // The weights 1e-6 and 0 must be dropped: keeping 1e-6 would shift the first result by about
  // 1e-7, far over the bound. What remains is chi-square(1) at x / 2, so 3 maps to 1.5, 0.02 to
  // 0.01 and 80 to 40.
  const double two[] = {2.0, 1e-6, 0.0};
  EXPECT_NEAR(QFormCdfFromEigenvalues(two, 3, 3.0), expected[0], 1e-14);
  EXPECT_NEAR(QFormCdfFromEigenvalues(two, 3, 0.02), expected[1], 1e-14);
  EXPECT_NEAR(QFormCdfFromEigenvalues(two, 3, 80.0), expected[2], 1e-14);
  EXPECT_EQ(QFormCdfFromEigenvalues(two, 3, -1.0), 0.0);
  const double negative[] = {-0.5};
  // -0.5 z^2 <= -0.75 means z^2 >= 1.5, the upper tail of the first scipy value.
  EXPECT_NEAR(QFormCdfFromEigenvalues(negative, 1, -0.75), 1.0 - expected[0], 1e-14);
  EXPECT_EQ(QFormCdfFromEigenvalues(negative, 1, 0.1), 1.0);
  // Through the matrix: one nonzero eigenvalue 3 of a rank-one form.
  const std::vector<double> rankOne = {1, 1, 1, 1, 1, 1};  // the all-ones 3 x 3, packed
  // 4.5 / 3 = 1.5 again. The other two eigenvalues are zero only up to rounding and must be
  // dropped as well.
  EXPECT_NEAR(QFormCdf(rankOne.data(), 3, 4.5), expected[0], 1e-12);
}

TEST_F(ImhofTest, FormsWithoutWeightsAreConcentratedAtZero) {
  EXPECT_EQ(QFormCdf(nullptr, 0, 1.0), 1.0);
  EXPECT_EQ(QFormCdf(nullptr, 0, -1.0), 0.0);
  // Both weights count as zero although one is twenty times the other, so the cut is not relative
  // to the largest weight. All the mass is then at 0, and x = 0 includes it.
  const double tiny[] = {1e-6, -2e-5};
  EXPECT_EQ(QFormCdfFromEigenvalues(tiny, 2, 0.0), 1.0);
  EXPECT_EQ(QFormCdfFromEigenvalues(tiny, 2, -0.1), 0.0);
  const std::vector<double> zero(6, 0.0);
  EXPECT_EQ(QFormCdf(zero.data(), 3, 0.5), 1.0);
}

TEST_F(ImhofTest, MissingValuesPropagate) {
  const double na = std::numeric_limits<double>::quiet_NaN();
  // The missing value is the off-diagonal element of a packed 2 x 2 matrix.
  const std::vector<double> a = {1, na, 2};
  EXPECT_TRUE(std::isnan(QFormCdf(a.data(), 2, 1.0)));
  const std::vector<double> identity = PackedIdentity(2);
  EXPECT_TRUE(std::isnan(QFormCdf(identity.data(), 2, na)));
}

TEST_F(ImhofTest, RandomFormAgreesWithMonteCarlo) {
  std::mt19937_64 rng(15);
  std::normal_distribution<double> normal;
  const std::int32_t n = 4;
  std::vector<double> packed(n * (n + 1) / 2), dense(n * n);
  for (auto& x : packed) x = normal(rng);
  // The script needs the full matrix. It is symmetric, so row or column order makes no difference
  // to reshape.
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) dense[j * n + i] = dense[i * n + j] = packed[i * (i + 1) / 2 + j];
  const std::vector<double> xs = {-2, 0, 1.5, 4};
  std::vector<double> ours;
  for (double x : xs) ours.push_back(QFormCdf(packed.data(), n, x));
  // 4e6 draws: the standard error is at most 2.5e-4.
  const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(
      "import sys, numpy as np\n"
      "l = sys.stdin.read().splitlines()\n"
      "a = np.array(l[0].split(), float).reshape(4, 4); xs = np.array(l[1].split(), float)\n"
      "rng = np.random.default_rng(12345); hits = np.zeros(len(xs)); total = 0\n"
      "for _ in range(20):\n"
      "    e = rng.standard_normal((200000, 4)); q = np.einsum('ij,jk,ik->i', e, a, e)\n"
      "    hits += (q[:, None] <= xs[None, :]).sum(axis=0); total += len(q)\n"
      "print(*map(repr, hits / total))\n",
      NumbersText(dense) + NumbersText(xs)));
  ASSERT_EQ(expected.size(), xs.size());
  // The bound is six standard errors. Both generators have fixed seeds, so a run can be repeated
  // with the same draws.
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(ours[i], expected[i], 1.5e-3) << xs[i];
}

}  // namespace
