/*
 * Checks in-place inversion of complex matrices stored by columns, using exact small inverses,
 * singular inputs and numpy as the reference for random matrices. Invert supplies the scratch
 * arrays and passes on the return code, where 0 means success and a positive value is the
 * one-based elimination step that found no pivot.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "numerics/linalg/complex_inverse.h"
#include "tests/numerics/number_text.h"
#include "tests/support/oracle.h"

namespace {

// Overwrites a with its inverse, so a caller that needs the original must save it first. The
// workspace is n indices and 2n complex values.
std::int32_t Invert(std::vector<Complex>& a, std::int32_t n) {
  std::vector<std::int32_t> permutation(n);
  std::vector<Complex> work(2 * n);
  return ComplexMatrixInverse(a.data(), n, permutation.data(), work.data());
}

TEST(ComplexMatrixInverse, SmallCasesWithExactInverses) {
  std::vector<Complex> a = {{0, 2}};
  ASSERT_EQ(Invert(a, 1), 0);
  EXPECT_EQ(a[0].re, 0);
  EXPECT_EQ(a[0].im, -0.5);

  a = {{1, 0}, {0, 0}, {0, 0}, {0, 1}};
  ASSERT_EQ(Invert(a, 2), 0);
  EXPECT_EQ(a[0].re, 1);
  // The matrix is diag(1, i), and 1 / i = -i.
  EXPECT_EQ(a[3].im, -1);
  EXPECT_EQ(a[1].re, 0);

  // [[0, 2], [i, 1]] needs a column interchange; its inverse is
  // (1 / -2i) [[1, -2], [-i, 0]] = [[i/2, -i], [1/2, 0]].
  a = {{0, 0}, {0, 1}, {2, 0}, {1, 0}};
  ASSERT_EQ(Invert(a, 2), 0);
  const Complex want[] = {{0, 0.5}, {0.5, 0}, {0, -1}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(a[i].re, want[i].re, 1e-15) << i;
    EXPECT_NEAR(a[i].im, want[i].im, 1e-15) << i;
  }
}

TEST(ComplexMatrixInverse, SingularMatricesReportTheStep) {
  std::vector<Complex> a = {{0, 0}, {1, 1}, {0, 0}, {2, 0}};  // first row zero
  // Step 1 fails although column 0 holds 1 + i, because the first row offers no pivot.
  EXPECT_EQ(Invert(a, 2), 1);
  a = {{1, 0}, {2, 0}, {2, 0}, {4, 0}};  // rank one
  // Here the first step succeeds, and eliminating with it leaves 4 - 2 * 2 = 0 for the second.
  EXPECT_EQ(Invert(a, 2), 2);
}

TEST(ComplexMatrixInverse, RandomMatricesAgreeWithNumpy) {
  std::mt19937_64 rng(77);
  std::normal_distribution<double> normal;
  for (std::int32_t n : {3, 6, 10}) {
    std::vector<Complex> a(n * n);
    std::vector<double> re, im;
    for (auto& z : a) {
      z = {normal(rng), normal(rng)};
      re.push_back(z.re);
      im.push_back(z.im);
    }
    ASSERT_EQ(Invert(a, n), 0);
    const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(
        "import sys, numpy as np\n"
        "v = [np.array(l.split(), float) for l in sys.stdin]\n"
        "n = int(v[0][0]); a = (v[1] + 1j * v[2]).reshape(n, n, order='F')\n"
        "for z in np.linalg.inv(a).flatten(order='F'): print(repr(z.real), repr(z.imag))\n",
        NumbersText(std::vector<double>{static_cast<double>(n)}) + NumbersText(re) + NumbersText(im)));
    ASSERT_EQ(expected.size(), 2u * n * n);
    double scale = 0.0;
    // The tolerance follows the largest entry of the inverse, since a poorly conditioned draw
    // gives large entries with larger absolute errors.
    for (double v : expected) scale = std::max(scale, std::fabs(v));
    for (std::int32_t i = 0; i < n * n; ++i) {
      EXPECT_NEAR(a[i].re, expected[2 * i], 1e-12 * scale) << "n " << n << " element " << i;
      EXPECT_NEAR(a[i].im, expected[2 * i + 1], 1e-12 * scale) << "n " << n << " element " << i;
    }
  }
}

}  // namespace
