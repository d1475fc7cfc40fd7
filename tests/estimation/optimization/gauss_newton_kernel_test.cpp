// The shared least-squares members of the Gauss-Newton iteration: cross
// products, inverse, direction and sum of squares over a range that does
// not start at entry 1, against numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "estimation/optimization/gauss_newton_kernel.h"
#include "estimation/optimization/optimizer.h"
#include "numerics/matrix/sym_packed.h"
#include "tests/estimation/optimization/optimizer_fixture.h"
#include "tests/support/oracle.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::PythonHas;
using testsupport::RunPython;

class GaussNewtonKernel : public OptimizerTest {};

// One step from b = 0 for e = y - J b with J = -X lands on the OLS
// solution: direction = -(X'X)^-1 X'y, so x - direction = b_ols.
TEST_F(GaussNewtonKernel, CrossProductsDirectionAndSquaresMatchNumpy) {
  if (!PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  constexpr std::int32_t n = 3, rows = 25, first = 11;
  std::mt19937_64 engine(11);
  std::normal_distribution<double> z(0.0, 1.0);
  std::vector<std::vector<double>> X(n, std::vector<double>(rows));
  std::vector<double> y(rows);
  for (std::int32_t t = 0; t < rows; ++t) {
    X[0][t] = 1.0;
    X[1][t] = z(engine);
    X[2][t] = z(engine) + 0.5 * X[1][t];
    y[t] = 0.7 + 1.3 * X[1][t] - 0.4 * X[2][t] + 0.3 * z(engine);
  }
  std::ostringstream text;
  text.precision(17);
  for (std::int32_t t = 0; t < rows; ++t) text << y[t] << ' ' << X[1][t] << ' ' << X[2][t] << '\n';
  const std::vector<double> numpy = ParseNumbers(RunPython(
      "import sys, numpy as np\n"
      "a = np.loadtxt(sys.stdin)\n"
      "X = np.column_stack([np.ones(len(a)), a[:, 1], a[:, 2]]); y = a[:, 0]\n"
      "J = -X\n"
      "inv = np.linalg.inv(J.T @ J)\n"
      "out = [inv[i, j] for i in range(3) for j in range(i + 1)] + list(J.T @ y) + list(inv @ (J.T @ y))\n"
      "out += list(np.diag(J.T @ J)) + [float(y @ y)] + list(np.linalg.lstsq(X, y, rcond=None)[0])\n"
      "print(' '.join(repr(float(v)) for v in out))\n",
      text.str()));
  ASSERT_EQ(numpy.size(), 6u + 3 * n + 1 + n);

  OptimizerState s;
  InitOptimizerState(&s, n);
  AllocOptimizerState(&s, n, 0);
  EntryRange range;
  range.first = first;
  range.last = first + rows - 1;
  AllocResidualBuffers(&s, n, range, 1);
  UseGaussNewtonKernel(&s, nullptr, nullptr);
  EXPECT_EQ(s.sumSquaresContext, &s);
  for (std::int32_t t = 0; t < rows; ++t) {
    s.residuals[first + t] = y[t];  // residuals at b = 0
    for (std::int32_t i = 0; i < n; ++i) s.derivativeBuffers[i][first + t] = -X[i][t];
  }
  ASSERT_EQ(s.crossProductFn(s.invHessian, s.gradient, s.direction, s.work2, s.rowSource, s.residuals, n, s.work1,
                             &s.range, s.sumSquaresContext),
            1);
  auto near = [](double got, double want) { EXPECT_NEAR(got, want, 1e-11 * (1.0 + std::fabs(want))); };
  for (std::int32_t k = 0; k < 6; ++k) near(s.invHessian[k], numpy[k]);
  for (std::int32_t i = 0; i < n; ++i) {
    near(s.gradient[i], numpy[6 + i]);
    near(s.direction[i], numpy[9 + i]);
    near(s.work2[i], numpy[12 + i]);
    near(-s.direction[i], numpy[16 + i]);  // the step from b = 0 lands on OLS
  }
  near(s.sumSquaresFn(s.residuals, &s.range, s.sumSquaresContext), numpy[15]);
  EXPECT_EQ(SumOfProducts(s.residuals, s.residuals, range), s.sumSquaresFn(s.residuals, &s.range, nullptr));
}

}  // namespace
