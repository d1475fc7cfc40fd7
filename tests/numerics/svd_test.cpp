#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/memory/ememory.h"
#include "numerics/linalg/svd.h"
#include "tests/numerics/number_text.h"
#include "tests/support/oracle.h"

namespace {

struct Svd {
  std::vector<double> u, w, v;
};

// Decomposes a copy of the m x n matrix a (by columns); the copy is sized
// exactly m x n with guard cells after it.
Svd Decompose(const std::vector<double>& a, std::int32_t m, std::int32_t n) {
  constexpr double kGuard = -12345.0;
  std::vector<double> copy(a);
  copy.resize(a.size() + 16, kGuard);
  Svd r{{}, std::vector<double>(n), std::vector<double>(n * n)};
  std::vector<double> work(n);
  MemPushTemp();
  SVDDecompose(copy.data(), m, n, r.w.data(), r.v.data(), work.data());
  MemPopTemp();
  for (std::size_t i = a.size(); i < copy.size(); ++i) EXPECT_EQ(copy[i], kGuard) << "written past the matrix";
  copy.resize(a.size());
  r.u = copy;
  return r;
}

// max |A - U diag(w) V'| and the orthonormality of V (and of U's columns
// when m >= n).
void ExpectFactorisation(const std::vector<double>& a, std::int32_t m, std::int32_t n, const Svd& r, double tol) {
  for (std::int32_t i = 0; i < m; ++i)
    for (std::int32_t j = 0; j < n; ++j) {
      double sum = 0.0;
      for (std::int32_t k = 0; k < n; ++k) sum += r.u[k * m + i] * r.w[k] * r.v[k * n + j];
      EXPECT_NEAR(sum, a[j * m + i], tol) << i << "," << j;
    }
  for (std::int32_t p = 0; p < n; ++p)
    for (std::int32_t q = 0; q < n; ++q) {
      double vv = 0.0, uu = 0.0;
      for (std::int32_t k = 0; k < n; ++k) vv += r.v[p * n + k] * r.v[q * n + k];
      EXPECT_NEAR(vv, p == q ? 1.0 : 0.0, 1e-14);
      if (m < n) continue;
      for (std::int32_t k = 0; k < m; ++k) uu += r.u[p * m + k] * r.u[q * m + k];
      EXPECT_NEAR(uu, p == q ? 1.0 : 0.0, 1e-14);
    }
  for (std::int32_t k = 0; k + 1 < n; ++k) EXPECT_GE(r.w[k], r.w[k + 1]);
  for (double x : r.w) EXPECT_GE(x, 0.0);
}

TEST(Svd, SmallMatricesWithKnownValues) {
  // diag(3, -4): 4 then 3, the sign of -4 moved into V.
  std::vector<double> a = {3, 0, 0, -4};
  Svd r = Decompose(a, 2, 2);
  EXPECT_DOUBLE_EQ(r.w[0], 4);
  EXPECT_DOUBLE_EQ(r.w[1], 3);
  ExpectFactorisation(a, 2, 2, r, 1e-15);
  EXPECT_DOUBLE_EQ(std::fabs(r.v[0 * 2 + 1]), 1.0);  // first right vector along axis 2

  // 1 x 3 [1, 2, 2]: padded with zero rows; w = 3, 0, 0 and A keeps 1 x 3.
  a = {1, 2, 2};
  r = Decompose(a, 1, 3);
  EXPECT_NEAR(r.w[0], 3, 1e-15);
  EXPECT_NEAR(r.w[1], 0, 1e-15);
  EXPECT_NEAR(r.w[2], 0, 1e-15);
  EXPECT_NEAR(std::fabs(r.u[0]), 1, 1e-15);
  ExpectFactorisation(a, 1, 3, r, 1e-15);

  // The zero matrix: all values 0, V the identity.
  a.assign(6, 0.0);
  r = Decompose(a, 3, 2);
  EXPECT_EQ(r.w[0], 0);
  EXPECT_EQ(r.w[1], 0);
  EXPECT_EQ(r.v[0], 1);
  EXPECT_EQ(r.v[1], 0);
  EXPECT_EQ(r.v[3], 1);

  // Repeated values keep their order: for diag(2, 2) the first right
  // vector stays on axis 1.
  a = {2, 0, 0, 2};
  r = Decompose(a, 2, 2);
  EXPECT_EQ(r.w[0], 2);
  EXPECT_EQ(r.w[1], 2);
  EXPECT_EQ(std::fabs(r.v[0]), 1);
  EXPECT_EQ(std::fabs(r.v[3]), 1);
}

TEST(Svd, MissingValuesPropagateAndTheSweepsEnd) {
  const Svd r = Decompose({1, std::nan(""), 2, 3}, 2, 2);
  EXPECT_TRUE(std::isnan(r.w[0]) || std::isnan(r.w[1]));
}

TEST(Svd, PythagAvoidsOverflow) {
  EXPECT_EQ(Pythag(3, 4), 5);
  EXPECT_EQ(Pythag(0, 0), 0);
  EXPECT_NEAR(Pythag(1e200, 1e200) / 1.414213562373095e200, 1.0, 1e-15);
  EXPECT_NEAR(Pythag(-1e-200, 1e-200) / 1.414213562373095e-200, 1.0, 1e-15);
}

TEST(Svd, RandomMatricesAgreeWithNumpy) {
  std::mt19937_64 rng(5);
  std::normal_distribution<double> normal;
  struct Shape {
    std::int32_t m, n;
  } const shapes[] = {{3, 2}, {6, 6}, {10, 4}, {4, 7}, {25, 12}};
  for (const Shape s : shapes) {
    std::vector<double> a(s.m * s.n);
    for (auto& x : a) x = normal(rng);
    const Svd r = Decompose(a, s.m, s.n);
    ExpectFactorisation(a, s.m, s.n, r, 1e-13);
    // numpy's values, padded with zeros to n, and its right vectors; each
    // column of V may differ by sign, and U follows V.
    const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(
        "import sys, numpy as np\n"
        "v = [np.array(l.split(), float) for l in sys.stdin]\n"
        "m, n = int(v[0][0]), int(v[0][1]); a = v[1].reshape(m, n, order='F')\n"
        "u, w, vt = np.linalg.svd(a)\n"
        "w = np.concatenate([w, np.zeros(n - len(w))])\n"
        "print(*map(repr, w)); print(*map(repr, vt.T.flatten(order='F')))\n",
        NumbersText(std::vector<double>{double(s.m), double(s.n)}) + NumbersText(a)));
    ASSERT_EQ(expected.size(), std::size_t(s.n + s.n * s.n));
    const std::int32_t rank = std::min(s.m, s.n);
    for (std::int32_t k = 0; k < s.n; ++k) EXPECT_NEAR(r.w[k], expected[k], 1e-12 * expected[0]);
    for (std::int32_t k = 0; k < rank; ++k) {
      const double* ours = &r.v[k * s.n];
      const double* theirs = &expected[s.n + k * s.n];
      const double sign = ours[0] * theirs[0] + ours[1] * theirs[1] >= 0 ? 1.0 : -1.0;
      for (std::int32_t i = 0; i < s.n; ++i) EXPECT_NEAR(ours[i], sign * theirs[i], 1e-12) << k << " " << i;
    }
  }
}

}  // namespace
