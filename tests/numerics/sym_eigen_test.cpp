/*
 * Checks a symmetric eigensolver that works in two steps: SymTridiagonalize reduces the packed
 * matrix, then SymTridiagonalQL iterates on what the first step left in z, d and e. Decompose
 * makes both calls in that order and confirms the packed input is unchanged. The tests expect
 * eigenvalues in decreasing order with matching unit vectors, first on small worked matrices and
 * then on random ones against numpy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "numerics/linalg/sym_eigen.h"
#include "tests/numerics/number_text.h"
#include "tests/support/oracle.h"

namespace {

// code is the return value of SymTridiagonalQL, 0 on success. Eigenvector k is column k of z,
// starting at z[k * n], and belongs to d[k].
struct SymEigen {
  std::int32_t code;
  std::vector<double> d, z;
};

SymEigen Decompose(const std::vector<double>& packed, std::int32_t n) {
  SymEigen r{0, std::vector<double>(n), std::vector<double>(n * n)};
  std::vector<double> e(n);
  const std::vector<double> before = packed;
  SymTridiagonalize(packed.data(), n, r.z.data(), r.d.data(), e.data());
  r.code = SymTridiagonalQL(n, r.z.data(), r.d.data(), e.data());
  // Comparing bytes lets a NaN in the input count as unchanged, which a comparison of doubles
  // would not.
  EXPECT_EQ(std::memcmp(packed.data(), before.data(), packed.size() * sizeof(double)), 0) << "input changed";
  return r;
}

// Row i of the lower triangle starts at i(i + 1)/2, so (2, 1) and (1, 2) both read s[4].
double Packed(const std::vector<double>& s, std::int32_t i, std::int32_t j) {
  return i >= j ? s[i * (i + 1) / 2 + j] : s[j * (j + 1) / 2 + i];
}

TEST(SymEigen, SmallMatricesWithKnownDecompositions) {
  SymEigen r = Decompose({2, 1, 2}, 2);
  ASSERT_EQ(r.code, 0);
  EXPECT_NEAR(r.d[0], 3, 1e-15);
  EXPECT_NEAR(r.d[1], 1, 1e-15);
  EXPECT_NEAR(std::fabs(r.z[0]), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(r.z[0], r.z[1], 1e-15);   // (1, 1) direction
  EXPECT_NEAR(r.z[2], -r.z[3], 1e-15);  // (1, -1) direction

  // The larger value sits second on the diagonal, so ordering has to move its vector along with
  // it.
  r = Decompose({1, 0, 5}, 2);
  EXPECT_EQ(r.d[0], 5);
  EXPECT_EQ(r.d[1], 1);
  EXPECT_EQ(std::fabs(r.z[1]), 1);  // first vector along axis 2
  EXPECT_EQ(std::fabs(r.z[2]), 1);

  r = Decompose({7}, 1);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.d[0], 7);
  EXPECT_EQ(r.z[0], 1);

  // Equal eigenvalues of a diagonal matrix keep their order.
  r = Decompose({4, 0, 4, 0, 0, 1}, 3);
  EXPECT_EQ(r.d[0], 4);
  EXPECT_EQ(r.d[1], 4);
  EXPECT_EQ(std::fabs(r.z[0]), 1);
  EXPECT_EQ(std::fabs(r.z[4]), 1);
}

TEST(SymEigen, MissingValuesEndTheIterationWithItsIndex) {
  const SymEigen r = Decompose({1, std::nan(""), 2}, 2);
  EXPECT_EQ(r.code, 1);
}

TEST(SymEigen, RandomMatricesAgreeWithNumpy) {
  std::mt19937_64 rng(11);
  std::normal_distribution<double> normal;
  for (std::int32_t n : {3, 5, 9, 20}) {
    std::vector<double> packed(n * (n + 1) / 2), dense(n * n);
    for (auto& x : packed) x = normal(rng);
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j < n; ++j) dense[j * n + i] = Packed(packed, i, j);
    const SymEigen r = Decompose(packed, n);
    ASSERT_EQ(r.code, 0);
    // numpy's eigh orders increasingly: reverse to the decreasing order.
    const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(
        "import sys, numpy as np\n"
        "v = [np.array(l.split(), float) for l in sys.stdin]\n"
        "n = int(v[0][0]); a = v[1].reshape(n, n, order='F')\n"
        "w, z = np.linalg.eigh(a); w = w[::-1]; z = z[:, ::-1]\n"
        "print(*map(repr, w)); print(*map(repr, z.flatten(order='F')))\n",
        NumbersText(std::vector<double>{double(n)}) + NumbersText(dense)));
    ASSERT_EQ(expected.size(), std::size_t(n + n * n));
    for (std::int32_t k = 0; k < n; ++k) {
      EXPECT_NEAR(r.d[k], expected[k], 1e-12) << "n " << n << " value " << k;
      const double* ours = &r.z[k * n];
      const double* theirs = &expected[n + k * n];
      double dot = 0.0;
      // An eigenvector is fixed only up to sign; the dot product shows whether to flip numpy's
      // vector before comparing elements.
      for (std::int32_t i = 0; i < n; ++i) dot += ours[i] * theirs[i];
      const double sign = dot >= 0 ? 1.0 : -1.0;
      for (std::int32_t i = 0; i < n; ++i) EXPECT_NEAR(ours[i], sign * theirs[i], 1e-12) << k << " " << i;
    }
  }
}

}  // namespace
