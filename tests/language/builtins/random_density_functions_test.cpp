// Random draws, posterior draws, cross-product and multivariate density
// functions: densities against scipy, draws against the properties their
// distributions must have, and the argument errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "language/builtins/builtin_table.h"
#include "numerics/random/rng.h"
#include "tests/language/builtins/array_fixture.h"
#include "tests/support/oracle.h"

namespace {

// A positive definite covariance, a point, a residual moment matrix.
const Rows kS = {{2.0, 0.6, -0.3}, {0.6, 1.5, 0.4}, {-0.3, 0.4, 1.2}};
const std::vector<double> kU = {0.7, -1.1, 0.4};
const Rows kQ = {{1.8, 0.2, 0.1}, {0.2, 1.1, -0.3}, {0.1, -0.3, 0.9}};

// Regression data (x1, x2, y1, y2), fixed rows, for the cross-product matrix.
const Rows kData = {{1.0, 0.5, 2.1, -0.3}, {1.0, -1.2, 0.4, 1.1}, {1.0, 2.0, 3.9, -1.4},
                    {1.0, 0.3, 1.2, 0.2},  {1.0, -0.7, 0.1, 0.8}, {1.0, 1.4, 3.3, -0.6}};

// Seventeen significant digits let a double pass through text and back unchanged, so Python
// computes on exactly the inputs the built-ins get. The comma after the last number is legal in a
// Python list, and an empty vector gives []. Values must be finite, since nan or inf would print
// as a bare name Python does not define.
std::string PythonList(const std::vector<double>& x) {
  std::ostringstream s;
  s.precision(17);
  s << "[";
  for (double v : x) s << v << ",";
  s << "]";
  return s.str();
}
// The nested list becomes a two-dimensional array in np.array only while the rows have equal
// lengths.
std::string PythonRows(const Rows& r) {
  std::string s = "[";
  for (const auto& row : r) s += PythonList(row) + ",";
  return s + "]";
}

// [X Y]'[X Y] over the first `columns` columns of the data.
Rows CrossProducts(int columns) {
  // Regressors come first in a row, so the leading 2 x 2 block is X'X whatever the count: 3
  // columns add y1, 4 add y1 and y2. With x1 always 1, c[0][0] is 6, the number of rows, and
  // c[0][1] is the sum of x2, 2.3. A count above 4 would read past the end of a row.
  Rows c(columns, std::vector<double>(columns, 0.0));
  for (const auto& row : kData)
    for (int i = 0; i < columns; ++i)
      for (int j = 0; j < columns; ++j) c[i][j] += row[i] * row[j];
  return c;
}

class RandomDensityTest : public ArrayTest {
 protected:
  // Reads the real member without looking at the type of the result, so it suits only built-ins
  // that return a real. Where a name has several table entries, nth picks one.
  double RealOf(const char* name, std::vector<ValueCell> args, int nth = 1) {
    return CallCode(BuiltinCodeNamed(name, nth), std::move(args)).value.real;
  }
};

// One Python run gives all the reference values. The order of the list it prints is the order of
// want[0] to want[7] below, so a new density must be added at the same place in both.
TEST_F(RandomDensityTest, MultivariateDensitiesAgreeWithScipy) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "scipy missing";
  const std::vector<double> v = {2.0, 0.5, 1.3}, x = {0.2, 0.3, 0.5}, alpha = {1.5, 2.0, 3.5};
  std::ostringstream program;
  program.precision(17);
  // A t with 5 degrees has covariance 5/3 times its shape, so shape S*3/5 means S is the
  // covariance, and shape S means S is the shape itself; the sign of the degrees passed below
  // selects between them. For n residuals with moment matrix Q the quadratic forms sum to n
  // tr(S^-1 Q), and with Q = S that trace is k. The last entry uses that 2 e'e <= 5 is the same
  // event as chi-square(3) <= 2.5.
  program << "import numpy as np\nfrom scipy import stats\n"
          << "S = np.array(" << PythonRows(kS) << ")\nQ = np.array(" << PythonRows(kQ) << ")\n"
          << "u = np.array(" << PythonList(kU) << ")\nv = np.array(" << PythonList(v) << ")\n"
          << "n, k = 40.0, 3\nld = np.linalg.slogdet(S)[1]\n"
          << "out = [stats.multivariate_normal(mean=np.zeros(3), cov=S).logpdf(u),\n"
          << "  stats.multivariate_t(loc=np.zeros(3), shape=S*3/5, df=5).logpdf(u),\n"
          << "  stats.multivariate_t(loc=np.zeros(3), shape=S, df=5).logpdf(u),\n"
          << "  stats.norm.logpdf(u, scale=np.sqrt(v)).sum(),\n"
          << "  n*k*(-0.5*np.log(2*np.pi)) - n/2*(ld + np.trace(np.linalg.solve(S, Q))),\n"
          << "  n*k*(-0.5*np.log(2*np.pi)) - n/2*(k + ld),\n"
          << "  stats.dirichlet.logpdf(" << PythonList(x) << ", " << PythonList(alpha) << "),\n"
          << "  stats.chi2.cdf(5.0/2, 3)]\n"
          << "print(' '.join(repr(float(z)) for z in out))\n";
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(program.str()));
  // Stops the test here if Python printed too little, before want is indexed out of range.
  ASSERT_EQ(want.size(), 8u);
  const ValueCell s = Array(kSymmetricReal, kS), u = Vector(kU);
  EXPECT_NEAR(RealOf("%LOGDENSITY", {s, u}), want[0], 1e-12);
  EXPECT_NEAR(RealOf("%LOGTDENSITY", {s, u, Real(5)}), want[1], 1e-12);
  // Matches the same reference as %LOGTDENSITY with positive degrees, so this form too takes S as
  // the covariance.
  EXPECT_NEAR(RealOf("%LOGTDENSITYSTD", {s, u, Real(5)}), want[1], 1e-12);
  // Negative degrees: S is now the shape matrix, which gives another density at the same point.
  EXPECT_NEAR(RealOf("%LOGTDENSITY", {s, u, Real(-5)}), want[2], 1e-12);
  EXPECT_NEAR(RealOf("%LOGDENSITYDIAG", {Vector(v), u}), want[3], 1e-12);
  // Log densities of 40 observations are large (want[5] is about -189), so the absolute tolerance
  // is wider here than for a single point.
  EXPECT_NEAR(RealOf("%LOGDENSITYCV", {s, Array(kSymmetricReal, kQ), Real(40)}), want[4], 1e-10);
  EXPECT_NEAR(RealOf("%LOGCONCDENSITY", {s, Real(40)}), want[5], 1e-10);
  EXPECT_NEAR(RealOf("%LOGDIRICHLET", {Vector(x), Vector(alpha)}), want[6], 1e-12);
  // 2 e'e with three terms: the weights as a vector.
  EXPECT_NEAR(RealOf("%QFORMDPDF", {Vector({2, 2, 2}), Real(5)}), want[7], 1e-4);
  // The argument was factored on a copy.
  ExpectNear(Full(s), kS, 0.0, "S unchanged");
}

TEST_F(RandomDensityTest, QuadraticFormsAndMissingValues) {
  // e'e for two standard normals is chi-square(2): P(<= 2) = 1 - exp(-1).
  EXPECT_NEAR(RealOf("%QFORMPDF", {Array(kSymmetricReal, {{1, 0}, {0, 1}}), Real(2)}), 1 - std::exp(-1.0), 1e-4);
  // A missing bound, a zero variance on the diagonal and one missing element of the point each
  // make the whole result missing; none of them raises an error.
  EXPECT_TRUE(IsNA(RealOf("%QFORMPDF", {Array(kSymmetricReal, {{1, 0}, {0, 1}}), Real(NAValue)})));
  EXPECT_TRUE(IsNA(RealOf("%LOGDENSITYDIAG", {Vector({1, 0}), Vector({0.5, 0.5})})));
  EXPECT_TRUE(IsNA(RealOf("%LOGDENSITY", {Array(kSymmetricReal, kS), Vector({0.1, NAValue, 0.2})})));
  // A 1 x 1 covariance of 0 has no density.
  EXPECT_TRUE(IsNA(RealOf("%LOGDENSITYCV", {Array(kSymmetricReal, {{0}}), Array(kSymmetricReal, {{1}}), Real(3)})));
}

// The built-ins see only cross products, from which e'e follows as y'y - 2 b'X'y + b'X'X b. Python
// takes the other route and squares the residuals of the raw rows, so an error in picking blocks
// out of the moment matrix shows up as a difference.
TEST_F(RandomDensityTest, ResidualMomentsFromCrossProductsAgreeWithNumpy) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  // Rows are regressors and columns equations. The first column is the vector given to %RSSCMOM,
  // so want[0] and want[1] are the same sum of squares.
  const Rows b = {{0.9, 0.1}, {1.3, -0.8}};
  std::ostringstream program;
  program.precision(17);
  program << "import numpy as np\nD = np.array(" << PythonRows(kData) << ")\n"
          << "X, Y = D[:, :2], D[:, 2:]\nB = np.array(" << PythonRows(b) << ")\n"
          << "E = Y - X @ B\nr = E[:, 0]\n"
          << "print(' '.join(repr(float(z)) for z in [r @ r] + list((E.T @ E).ravel())))\n";
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(program.str()));
  ASSERT_EQ(want.size(), 5u);
  // The order of the moment matrix must be the number of coefficients plus the dependent
  // variables: 2 + 1 here, 2 + 2 for the system below.
  EXPECT_NEAR(RealOf("%RSSCMOM", {Array(kSymmetricReal, CrossProducts(3)), Vector({0.9, 1.3})}), want[0], 1e-12);
  const ValueCell sigma =
      CallCode(BuiltinCodeNamed("%SIGMACMOM"), {Array(kSymmetricReal, CrossProducts(4)), Array(kRectangularReal, b)});
  EXPECT_EQ(KindOf(sigma), 3);
  ExpectNear(Full(sigma), {{want[1], want[2]}, {want[3], want[4]}}, 1e-12, "sigma");
}

// A random draw can be compared with a fixed number here because the precisions are made so large
// that the spread almost vanishes. At a precision of 1e8 the standard deviation is 1e-4, so the
// tolerance of 1e-3 is ten of them.
TEST_F(RandomDensityTest, PosteriorMeansFollowTheDataOrThePrior) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  std::ostringstream program;
  program.precision(17);
  program << "import numpy as np\nD = np.array(" << PythonRows(kData) << ")\n"
          << "X, Y = D[:, :2], D[:, 2:]\nB = np.linalg.solve(X.T @ X, X.T @ Y)\n"
          << "print(' '.join(repr(float(z)) for z in B.T.ravel()))\n";
  // The least-squares coefficients of each equation.
  const std::vector<double> ols = testsupport::ParseNumbers(testsupport::RunPython(program.str()));
  ASSERT_EQ(ols.size(), 4u);
  // The fixed seed makes each run repeat the same draws. Adding or moving a draw changes the
  // values that come after it.
  RngSeed(5);
  // An empty vector is accepted where a mean would go.
  const ValueCell empty = Vector({});
  // A data precision 1e8 times the prior's: the draw is the least-squares
  // fit to within its standard deviation of about 1e-4.
  const ValueCell single = CallCode(BuiltinCodeNamed("%RANMVPOSTCMOM"),
                                    {Array(kSymmetricReal, CrossProducts(3)), Real(1e8),
                                     Array(kSymmetricReal, {{1, 0}, {0, 1}}), empty});
  ExpectNear(Full(single), {{ols[0]}, {ols[1]}}, 1e-3, "single equation");
  // Two equations with correlated errors: the mean is still equation by
  // equation least squares, whatever the error precision.
  const Rows s = {{2e8, 0.5e8}, {0.5e8, 1e8}};
  // The prior precision covers the stacked coefficients of the system, 2 regressors times 2
  // equations, hence order 4, while the prior mean is laid out as a 2 x 2 matrix like the result.
  const Rows small = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  const ValueCell zeros = Array(kRectangularReal, {{0, 0}, {0, 0}});
  const ValueCell cmom = Array(kSymmetricReal, CrossProducts(4));
  const ValueCell system = CallCode(BuiltinCodeNamed("%RANMVKRONCMOM"),
                                    {cmom, Array(kSymmetricReal, s), Array(kSymmetricReal, small), zeros});
  // Python printed B transposed, one equation after the other, so ols[0] and ols[1] belong to the
  // first equation. The result has equations across, which is why the indices run 0, 2 and then 1,
  // 3.
  ExpectNear(Full(system), {{ols[0], ols[2]}, {ols[1], ols[3]}}, 1e-3, "system");
  // A prior 1e8 times as precise as the data: the draw is the prior mean.
  Rows strong = small;
  // The entries of X'X are at most 8.23 against 1e8 here, so the data move the mean by only about
  // 1e-7 and the difference left is the noise of the draw.
  for (auto& row : strong)
    for (double& x : row) x *= 1e8;
  const ValueCell prior = CallCode(BuiltinCodeNamed("%RANMVKRONCMOM"),
                                   {Array(kSymmetricReal, CrossProducts(4)), Array(kSymmetricReal, {{1, 0}, {0, 1}}),
                                    Array(kSymmetricReal, strong), Array(kRectangularReal, {{3, -1}, {0.5, 2}})});
  ExpectNear(Full(prior), {{3, -1}, {0.5, 2}}, 1e-3, "prior");
  // The second argument is the precision times the mean, not the mean: 8e8 / 4e8 = 2 and -3e8 /
  // 1e8 = -3.
  const ValueCell hb =
      CallCode(BuiltinCodeNamed("%RANMVPOSTHB"), {Array(kSymmetricReal, {{4e8, 0}, {0, 1e8}}), Vector({8e8, -3e8})});
  ExpectNear(Full(hb), {{2}, {-3}}, 1e-3, "precision-weighted mean");
}

// No single draw has a known value, so the checks use identities that hold for whatever is drawn.
// Where two functions are compared, the seed is set again before each, so that both work from the
// same random numbers.
TEST_F(RandomDensityTest, DrawsHaveTheirDistributionsProperties) {
  RngSeed(123);
  // Wishart: the kernel left is 0.5 (nu - n - 1) log det W - 0.5 tr W.
  const Rows w = Full(CallCode(BuiltinCodeNamed("%RANWISHART"), {Int(2), Real(6.0)}));
  const double det = w[0][0] * w[1][1] - w[0][1] * w[1][0];
  // DrawLogKernel is state left by the latest draw and must be read before another one is made.
  // With nu = 6 and n = 2 it is 1.5 log det W - 0.5 tr W.
  EXPECT_NEAR(DrawLogKernel, 0.5 * (6.0 - 2 - 1) * std::log(det) - 0.5 * (w[0][0] + w[1][1]), 1e-12);
  // F W F' with F = I is the plain draw; its inverse form inverts it.
  const Rows identity = {{1, 0}, {0, 1}};
  // The seed is set again before the scaled and the inverse form as well; without that the three
  // matrices would be unrelated draws and the comparisons would fail.
  RngSeed(9);
  const Rows plain = Full(CallCode(BuiltinCodeNamed("%RANWISHART"), {Int(2), Real(6.0)}));
  RngSeed(9);
  ExpectNear(Full(CallCode(BuiltinCodeNamed("%RANWISHARTF"), {Array(kRectangularReal, identity), Real(6.0)})), plain,
             1e-15, "F = I");
  RngSeed(9);
  const Rows inv = Full(CallCode(BuiltinCodeNamed("%RANWISHARTI"), {Array(kRectangularReal, identity), Real(6.0)}));
  // The expected inverse is written out by the 2 x 2 rule: swap the diagonal, negate the rest,
  // divide by the determinant.
  const double pdet = plain[0][0] * plain[1][1] - plain[0][1] * plain[1][0];
  ExpectNear(inv, {{plain[1][1] / pdet, -plain[0][1] / pdet}, {-plain[1][0] / pdet, plain[0][0] / pdet}}, 1e-12,
             "inverse");
  // F z: the same normals as a draw of a column of them.
  const Rows f = {{1, 2}, {3, 4}, {5, 6}};
  RngSeed(4);
  const Rows z = Full(CallCode(BuiltinCodeNamed("%RANMAT"), {Int(2), Int(1)}));
  RngSeed(4);
  const Rows fz = Full(CallCode(BuiltinCodeNamed("%RANMVNORMAL"), {Array(kRectangularReal, f)}));
  // F is 3 x 2, so two normals make three results, the first being z0 + 2 z1. F need not be square
  // here.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(fz[i][0], f[i][0] * z[0][0] + f[i][1] * z[1][0], 1e-14);
  // Unit length, unit sum, permutations and an index with a single weight.
  double length = 0;
  for (const auto& row : Full(CallCode(BuiltinCodeNamed("%RANSPHERE"), {Int(5)}))) length += row[0] * row[0];
  EXPECT_NEAR(length, 1.0, 1e-14);
  double total = 0;
  for (const auto& row : Full(CallCode(BuiltinCodeNamed("%RANDIRICHLET"), {Vector({0.5, 2, 3})}))) total += row[0];
  EXPECT_NEAR(total, 1.0, 1e-14);
  const ValueCell permutation = CallCode(BuiltinCodeNamed("%RANPERMUTE"), {Int(10)});
  const auto* p = static_cast<const std::int32_t*>(static_cast<MATRIX*>(permutation.value.object)->Data());
  // Sorting a copy and comparing it with 1 to 10 catches a repeated value and a left-out one
  // alike, whatever order was drawn.
  std::vector<std::int32_t> sorted(p, p + 10);
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::int32_t> one_to_ten(10);
  std::iota(one_to_ten.begin(), one_to_ten.end(), 1);
  EXPECT_EQ(sorted, one_to_ten);
  // Weights need not sum to one and the index counts from 1. With a single positive weight the
  // answer does not depend on the seed.
  EXPECT_EQ(CallCode(BuiltinCodeNamed("%RANBRANCH"), {Vector({0, 0, 5})}).value.integer, 3);
}

TEST_F(RandomDensityTest, GridDrawFollowsALinearDensity) {
  // f(x) = 2x on [0, 1]: the draws have mean 2/3 and variance 1/18, and
  // each leaves the log of its own density.
  RngSeed(77);
  const int n = 20000;
  double sum = 0;
  for (int k = 0; k < n; ++k) {
    // The straight lines between the grid values 0, 1, 2 are 2x itself, and their area is 0.25 +
    // 0.75 = 1, so log 2x needs no normalizing constant.
    const double x = RealOf("%RANGRID", {Vector({0, 0.5, 1}), Vector({0, 1, 2})});
    ASSERT_GE(x, 0.0);
    ASSERT_LE(x, 1.0);
    ASSERT_NEAR(DrawLogKernel, std::log(2 * x), 1e-9);
    sum += x;
  }
  // The standard error of the mean is sqrt(1 / 18 / 20000), about 0.0017, so four of them allow a
  // deviation of about 0.0067.
  EXPECT_NEAR(sum / n, 2.0 / 3, 4 * std::sqrt(1.0 / 18 / n));
}

TEST_F(RandomDensityTest, ArgumentErrors) {
  const ValueCell s2 = Array(kSymmetricReal, {{1, 0}, {0, 1}}), s1 = Array(kSymmetricReal, {{1}});
  // Order 3 stands for two coefficients and one dependent variable. Three coefficients, or a 2 x 2
  // coefficient matrix, would need order 4, which is what the two cases with cmom rely on.
  const ValueCell cmom = Array(kSymmetricReal, CrossProducts(3));
  struct Case {
    const char* what;
    const char* name;
    std::vector<ValueCell> args;
    int error;
  };
  // Several cases sit on the edge of what is allowed: a shape or degrees of exactly 0, and Wishart
  // degrees equal to the order. The covariance case passes an identity matrix stored as
  // rectangular, so it is the kind of the array that is refused and not its values.
  const Case cases[] = {
      {"gamma shape 0", "%RANGAMMA", {Real(0)}, 608},
      {"chi-square degrees", "%RANCHISQR", {Real(-1)}, 608},
      {"beta shape", "%RANBETA", {Real(1), Real(0)}, 608},
      {"t degrees", "%RANT", {Real(0)}, 608},
      {"log-normal mean", "%RANLOGNORMAL", {Real(0), Real(1)}, 608},
      {"Wishart degrees", "%RANWISHART", {Int(3), Real(3)}, 1505},
      {"Wishart order", "%RANWISHART", {Int(0), Real(3)}, 608},
      {"scaled Wishart not square", "%RANWISHARTF", {Array(kRectangularReal, {{1, 2, 3}}), Real(9)}, 603},
      {"combination beyond the range", "%RANCOMBO", {Int(3), Int(5)}, 608},
      {"integer from an empty range", "%RANINTEGER", {Int(5), Int(1)}, 608},
      {"negative size", "%RANMAT", {Int(-1), Int(2)}, 608},
      {"multivariate t degrees", "%RANMVT", {Array(kRectangularReal, {{1}}), Real(0)}, 608},
      {"precisions of two shapes", "%RANMVPOST", {s2, Vector({}), s1, Vector({})}, 602},
      {"mean of the wrong length", "%RANMVPOST", {s2, Vector({1, 2, 3}), s2, Vector({})}, 602},
      {"prior of the wrong order", "%RANMVPOSTCMOM", {s2, Real(1), s2, Vector({})}, 603},
      {"prior mean against prior", "%RANMVKRONCMOM", {s2, s1, s2, Array(kRectangularReal, {{1}})}, 602},
      {"coefficients against CMOM", "%RSSCMOM", {cmom, Vector({1, 2, 3})}, 603},
      {"coefficients against CMOM", "%SIGMACMOM", {cmom, Array(kRectangularReal, {{1, 2}, {3, 4}})}, 603},
      {"density of the wrong length", "%LOGDENSITY", {s2, Vector({1, 2, 3})}, 602},
      {"covariance not SYMMETRIC", "%LOGDENSITY", {Array(kRectangularReal, {{1, 0}, {0, 1}}), Vector({1, 2})}, 607},
      {"diagonal of another shape", "%LOGDENSITYDIAG", {Vector({1, 2}), Vector({1, 2, 3})}, 602},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaisedNumber([&] { CallCode(BuiltinCodeNamed(c.name), c.args); }), c.error) << c.what;
  }
}

}  // namespace
