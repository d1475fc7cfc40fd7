/*
 * Checks a complex eigenvalue solver, first on matrices whose eigenvalues are known, then on
 * random ones compared with numpy. Matrices travel as separate real and imaginary arrays stored by
 * columns. Eigen chains the Hessenberg reduction and the QR iteration on its own copies, so the
 * tests can still use the untouched input to measure residuals in ExpectEigenpairs. Eigenvalue
 * order and eigenvector phase are mathematically free, which is why several checks compare moduli,
 * sums or matched pairs instead of fixed positions. The last test covers the scalar helpers for
 * modulus, square root and division.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "numerics/complex/complex_eigen.h"
#include "tests/numerics/number_text.h"
#include "tests/support/oracle.h"

namespace {

using cd = std::complex<double>;

struct EigenResult {
  std::int32_t code;
  std::vector<double> wr, wi, zr, zi;
};

// The matrix comes in by value because both routines work on it through mutable pointers. The
// reduction must run first: its ortr and orti, together with the reduced ar and ai, are the input
// of the QR step.
EigenResult Eigen(std::int32_t n, std::vector<double> ar, std::vector<double> ai) {
  EigenResult r{0, std::vector<double>(n), std::vector<double>(n), std::vector<double>(n * n),
                std::vector<double>(n * n)};
  std::vector<double> ortr(n), orti(n);
  ComplexHessenbergReduce(n, ar.data(), ai.data(), ortr.data(), orti.data());
  r.code = ComplexHessenbergQR(n, ortr.data(), orti.data(), ar.data(), ai.data(), r.wr.data(), r.wi.data(),
                               r.zr.data(), r.zi.data());
  return r;
}

// Largest |A v - lambda v| over the eigenpairs, and largest | |v| - 1 |.
void ExpectEigenpairs(std::int32_t n, const std::vector<double>& ar, const std::vector<double>& ai,
                      const EigenResult& r, double tol) {
  double scale = 0.0;
  // The residual bound grows with the largest entry, but the later fmax with 1 keeps it above zero
  // for a zero matrix.
  for (std::int32_t i = 0; i < n * n; ++i) scale = std::fmax(scale, std::abs(cd(ar[i], ai[i])));
  for (std::int32_t k = 0; k < n; ++k) {
    const cd lambda(r.wr[k], r.wi[k]);
    double length = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
      cd sum = 0.0;
      // Entry (i, j) sits at j * n + i, and eigenvector k is column k, starting at k * n.
      for (std::int32_t j = 0; j < n; ++j) sum += cd(ar[j * n + i], ai[j * n + i]) * cd(r.zr[k * n + j], r.zi[k * n + j]);
      const cd v(r.zr[k * n + i], r.zi[k * n + i]);
      EXPECT_LT(std::abs(sum - lambda * v), tol * std::fmax(scale, 1.0)) << "eigenpair " << k << " row " << i;
      length += std::norm(v);
    }
    EXPECT_NEAR(std::sqrt(length), 1.0, 1e-14);
  }
}

TEST(ComplexEigen, SmallMatricesWithKnownEigenvalues) {
  // The rotation [[0, -1], [1, 0]]: eigenvalues i and -i.
  std::vector<double> ar = {0, 1, -1, 0}, ai(4, 0.0);
  EigenResult r = Eigen(2, ar, ai);
  ASSERT_EQ(r.code, 0);
  // Either of i and -i may come first, so only the modulus of one and the sum of both are tested.
  EXPECT_NEAR(std::fabs(r.wi[0]), 1.0, 1e-15);
  EXPECT_NEAR(r.wi[0] + r.wi[1], 0.0, 1e-15);
  EXPECT_NEAR(r.wr[0], 0.0, 1e-15);
  ExpectEigenpairs(2, ar, ai, r, 1e-14);

  // Diagonal: its diagonal, with unit vectors.
  std::vector<double> dr = {2, 0, 0, 0, -1, 0, 0, 0, 5}, di = {0, 0, 0, 0, 3, 0, 0, 0, 0};
  r = Eigen(3, dr, di);
  ASSERT_EQ(r.code, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(r.wr[k], dr[k * 4]);
    EXPECT_EQ(r.wi[k], di[k * 4]);
    // An eigenvector may be multiplied by any unit complex number, so the modulus is compared.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::abs(cd(r.zr[k * 3 + i], r.zi[k * 3 + i])), i == k ? 1.0 : 0.0, 1e-15);
  }

  // 1 x 1 and the zero matrix.
  r = Eigen(1, {4}, {-2});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.wr[0], 4);
  EXPECT_EQ(r.wi[0], -2);
  EXPECT_EQ(r.zr[0], 1);
  r = Eigen(3, std::vector<double>(9, 0.0), std::vector<double>(9, 0.0));
  EXPECT_EQ(r.code, 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(r.zr[k * 3 + k], 1.0);
}

TEST(ComplexEigen, NonConvergenceReportsTheFailingEigenvalue) {
  // A NaN never passes the splitting test: the bottom eigenvalue fails.
  std::vector<double> ar = {1, 2, 3, 4, std::nan(""), 6, 7, 8, 9}, ai(9, 0.0);
  // The index is one-based: 3 is the last eigenvalue of a 3 x 3 matrix.
  EXPECT_EQ(Eigen(3, ar, ai).code, 3);
}

TEST(ComplexEigen, RandomMatricesAgreeWithNumpy) {
  std::mt19937_64 rng(20261212);
  std::normal_distribution<double> normal;
  for (std::int32_t n : {2, 3, 5, 8, 13}) {
    std::vector<double> ar(n * n), ai(n * n);
    for (auto& v : ar) v = normal(rng);
    for (auto& v : ai) v = normal(rng);
    const EigenResult r = Eigen(n, ar, ai);
    ASSERT_EQ(r.code, 0);
    ExpectEigenpairs(n, ar, ai, r, 1e-13);
    const std::string out = testsupport::RunPython(
        "import sys, numpy as np\n"
        "v = [np.array(l.split(), float) for l in sys.stdin]\n"
        "n = int(v[0][0]); a = (v[1] + 1j * v[2]).reshape(n, n, order='F')\n"
        "for w in np.linalg.eigvals(a): print(repr(w.real), repr(w.imag))\n",
        NumbersText(std::vector<double>{static_cast<double>(n)}) + NumbersText(ar) + NumbersText(ai));
    const std::vector<double> expected = testsupport::ParseNumbers(out);
    ASSERT_EQ(expected.size(), 2u * n);
    // Every eigenvalue of ours matches one of numpy's, one to one.
    std::vector<bool> used(n, false);
    // numpy may list the eigenvalues in another order, so each of ours takes the nearest one not
    // yet used; a double match would hide a missing eigenvalue.
    for (std::int32_t k = 0; k < n; ++k) {
      int best = -1;
      double distance = 1e300;
      for (std::int32_t j = 0; j < n; ++j) {
        const double d = std::abs(cd(r.wr[k], r.wi[k]) - cd(expected[2 * j], expected[2 * j + 1]));
        if (!used[j] && d < distance) {
          distance = d;
          best = j;
        }
      }
      // best stays -1 if the distances are NaN, and would then index outside used.
      ASSERT_GE(best, 0);
      used[best] = true;
      EXPECT_LT(distance, 1e-12 * n) << "n " << n << " eigenvalue " << k;
    }
  }
}

TEST(ComplexEigen, HelperRoutines) {
  EXPECT_DOUBLE_EQ(Pythag2(3, 4), 5);
  EXPECT_EQ(Pythag2(0, -7), 7);
  // Squaring 1e200 directly would overflow to infinity, though the result itself, about 1.414e200,
  // is representable.
  EXPECT_NEAR(Pythag2(1e200, 1e200) / 1.414213562373095e200, 1.0, 1e-15);
  EXPECT_TRUE(std::isnan(Pythag2(std::nan(""), 1)));
  struct Case {
    double xr, xi, yr, yi;
  } const roots[] = {{3, 4, 2, 1}, {-3, 4, 1, 2}, {-3, -4, 1, -2}, {0, 2, 1, 1}, {0, -2, 1, -1}, {-4, 0, 0, 2}};
  // These are principal roots: the real part is not negative and the imaginary part takes the sign
  // of xi. For example (1 - 2i)^2 = 1 - 4 - 4i = -3 - 4i.
  for (const Case& c : roots) {
    double yr = 0, yi = 0;
    ComplexSquareRootEISPACK(c.xr, c.xi, &yr, &yi);
    EXPECT_NEAR(yr, c.yr, 1e-15) << c.xr << " " << c.xi;
    EXPECT_NEAR(yi, c.yi, 1e-15) << c.xr << " " << c.xi;
  }
  double cr = 7, ci = 7;
  ComplexDivideScaled(1, 2, 3, 4, &cr, &ci);
  // (1 + 2i)(3 - 4i) / 25 = (11 + 2i) / 25.
  EXPECT_NEAR(cr, 0.44, 1e-15);
  EXPECT_NEAR(ci, 0.08, 1e-15);
  cr = ci = 7;
  // A zero divisor must leave the outputs as they were, which the preset 7 reveals.
  ComplexDivideScaled(1, 2, 0, 0, &cr, &ci);
  EXPECT_EQ(cr, 7);
  EXPECT_EQ(ci, 7);
}

}  // namespace
