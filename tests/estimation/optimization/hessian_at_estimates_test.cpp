// The Hessian taken at the estimates of a BFGS search: its inverse against
// closed forms whatever the approximation it starts from, and the troubles
// that keep the approximation, with the warning they report (its text is
// the message file's, which a program test shows).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/hessian_at_estimates.h"
#include "estimation/optimization/optimizer.h"
#include "numerics/matrix/sym_packed.h"
#include "tests/estimation/optimization/optimizer_fixture.h"

namespace {

class HessianAtEstimates : public OptimizerTest {
 protected:
  // A state at x whose inverse-Hessian approximation is `scale` times
  // the identity.
  OptimizerState& StateAt(const std::vector<double>& x, double scale) {
    const auto n = static_cast<std::int32_t>(x.size());
    InitOptimizerState(&state_, n);
    AllocOptimizerState(&state_, n, 0);
    for (std::int32_t i = 0; i < n; ++i) state_.x[i] = x[static_cast<std::size_t>(i)];
    for (std::ptrdiff_t k = 0; k < PackedSize(n); ++k) state_.invHessian[k] = 0.0;
    for (std::int32_t i = 0; i < n; ++i) state_.invHessian[PackedRow(i) + i] = scale;
    state_.method = kMethodBFGS;
    return state_;
  }
  OptimizerState state_;
};

// Minus a normal log likelihood in the mean and standard deviation, the
// sufficient statistics of 100 values with mean 2 and variance 2.25.
double NormalDeviance(const double* p, void*) {
  if (!(p[1] > 0.0)) return NAValue;
  const double n = 100.0, s1 = 200.0, s2 = 625.0;
  return n * std::log(p[1]) + (s2 - 2.0 * p[0] * s1 + n * p[0] * p[0]) / (2.0 * p[1] * p[1]);
}

double RosenbrockAtItsMinimum(const double* x, void*) {
  const double a = 1.0 - x[0];
  const double b = x[1] - x[0] * x[0];
  return a * a + 100.0 * b * b;
}

// At the optimum (2, 1.5) the inverse Hessian is diag(sigma^2/n,
// sigma^2/2n); at Rosenbrock's (1, 1) the Hessian is [[802, -400],
// [-400, 200]]. The approximation only scales the first steps, so one
// far too small or far too large gives the same.
TEST_F(HessianAtEstimates, InverseOfTheClosedFormFromAnyApproximation) {
  for (double scale : {1e-8, 1e-3, 1.0, 1e3}) {
    OptimizerState& s = StateAt({2.0, 1.5}, scale);
    ASSERT_EQ(InvertHessianAtEstimates(&s, NormalDeviance, nullptr), HessianTrouble::kNone) << scale;
    EXPECT_NEAR(s.invHessian[0], 2.25 / 100.0, 1e-5 * 2.25 / 100.0) << scale;
    EXPECT_NEAR(s.invHessian[1], 0.0, 1e-9) << scale;
    EXPECT_NEAR(s.invHessian[2], 2.25 / 200.0, 1e-5 * 2.25 / 200.0) << scale;
    OptimizerState& r = StateAt({1.0, 1.0}, scale);
    ASSERT_EQ(InvertHessianAtEstimates(&r, RosenbrockAtItsMinimum, nullptr), HessianTrouble::kNone) << scale;
    // The inverse of [[802, -400], [-400, 200]] is [[0.5, 1], [1, 2.005]].
    const double want[3] = {0.5, 1.0, 2.005};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.invHessian[k], want[k], 1e-5 * want[k]) << scale << " " << k;
  }
}

// The normal deviance with its exact gradient; and surfaces whose exact
// gradient shows a saddle, a valley and no value away from the point.
double NormalDevianceWithGradient(const double* p, double* g, double* uncertainty, void*) {
  if (!(p[1] > 0.0)) return NAValue;
  const double n = 100.0, s1 = 200.0, s2 = 625.0, q = s2 - 2.0 * p[0] * s1 + n * p[0] * p[0];
  g[0] = (n * p[0] - s1) / (p[1] * p[1]);
  g[1] = n / p[1] - q / (p[1] * p[1] * p[1]);
  uncertainty[0] = uncertainty[1] = 1e-13;
  return NormalDeviance(p, nullptr);
}
double SaddleGradient(const double* x, double* g, double* uncertainty, void*) {
  g[0] = 2.0 * x[0] + 3.0 * x[1];
  g[1] = 2.0 * x[1] + 3.0 * x[0];
  uncertainty[0] = uncertainty[1] = 0.0;
  return x[0] * x[0] + x[1] * x[1] + 3.0 * x[0] * x[1];
}
double ValleyGradient(const double* x, double* g, double* uncertainty, void*) {
  g[0] = 2.0 * (x[0] - x[1]);
  g[1] = -g[0];
  uncertainty[0] = uncertainty[1] = 0.0;
  return (x[0] - x[1]) * (x[0] - x[1]);
}
// The objective beside those gradients: the Hessian from a gradient never
// reads it.
double NoValueAnywhere(const double*, void*) { return NAValue; }
double GradientOnlyHere(const double* x, double* g, double* uncertainty, void*) {
  g[0] = 0.0;
  uncertainty[0] = 0.0;
  return x[0] == 1.0 ? 0.0 : NAValue;
}

// With an exact gradient the Hessian comes from its differences: the
// closed form from approximations many times off, the gradient there the
// exact one, and the troubles told apart as from the function's values.
TEST_F(HessianAtEstimates, FromAnExactGradientItsDifferencesGiveTheClosedForm) {
  for (double scale : {1e-6, 1e-3, 1.0, 1e2}) {
    OptimizerState& s = StateAt({2.1, 1.4}, scale);
    s.exactGradient = NormalDevianceWithGradient;
    GradientAtEstimates g;
    ASSERT_EQ(InvertHessianAtEstimates(&s, NormalDeviance, nullptr, &g), HessianTrouble::kNone) << scale;
    // At (m, s): d2/dm2 = n/s^2, d2/dmds = -2(n m - s1)/s^3, d2/ds2 = -n/s^2 + 3q/s^4.
    const double m = 2.1, sd = 1.4, n = 100.0, q = 625.0 - 2.0 * m * 200.0 + n * m * m;
    const double a = n / (sd * sd), b = -2.0 * (n * m - 200.0) / (sd * sd * sd), c = -n / (sd * sd) + 3.0 * q / std::pow(sd, 4);
    const double det = a * c - b * b;
    const double want[3] = {c / det, -b / det, a / det};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.invHessian[k], want[k], 1e-9 * std::fabs(want[k])) << scale << " " << k;
    ASSERT_EQ(g.gradient.size(), 2u);
    EXPECT_EQ(g.gradient[0], (n * m - 200.0) / (sd * sd)) << scale;
  }
  struct TroubleCase {
    ExactGradientFn gradient;
    std::vector<double> at;
    HessianTrouble want;
  };
  const TroubleCase cases[] = {{SaddleGradient, {0.0, 0.0}, HessianTrouble::kIndefinite},
                               {ValleyGradient, {1.0, 1.0}, HessianTrouble::kNotPositiveDefinite},
                               {GradientOnlyHere, {1.0}, HessianTrouble::kNotEvaluable}};
  for (const TroubleCase& c : cases) {
    OptimizerState& s = StateAt(c.at, 1.0);
    s.exactGradient = c.gradient;
    std::vector<double> before(s.invHessian, s.invHessian + PackedSize(s.nParams));
    EXPECT_EQ(InvertHessianAtEstimates(&s, NoValueAnywhere, nullptr), c.want) << static_cast<int>(c.want);
    EXPECT_EQ(std::vector<double>(s.invHessian, s.invHessian + PackedSize(s.nParams)), before);
  }
}

double SaddleSurface(const double* x, void*) { return x[0] * x[0] - x[1] * x[1]; }
// Upward along each axis, downward along x = y.
double SaddleAcrossTheAxes(const double* x, void*) { return x[0] * x[0] + x[1] * x[1] - 3.0 * x[0] * x[1]; }
// A valley along x = y: flat, not curving down.
double Valley(const double* x, void*) { return (x[0] - x[1]) * (x[0] - x[1]); }
double OneParameterBowl(const double* x, void*) { return x[0] * x[0]; }
double NowhereButHere(const double* x, void*) { return x[0] == 1.0 ? 0.0 : NAValue; }
// A bowl under noise far larger than rounding, a tenth of the bowl's rise
// over its own scale: no step makes its second differences agree.
double NoisyBowl(const double* x, void*) {
  const double noise = 0.1 * std::cos(1e9 * x[0]);
  return x[0] * x[0] + noise;
}

// A parameter the objective never moves with has no variance to give: its
// row is zero and the others' come from the Hessian of the ones that enter.
TEST_F(HessianAtEstimates, AParameterLeftOutGetsAZeroRowAndTheOthersTheirOwnHessian) {
  OptimizerState& s = StateAt({0.0, 5.0}, 0.25);
  ASSERT_EQ(InvertHessianAtEstimates(&s, OneParameterBowl, nullptr), HessianTrouble::kNone);
  EXPECT_NEAR(s.invHessian[0], 0.5, 1e-6);
  EXPECT_EQ(s.invHessian[1], 0.0);
  EXPECT_EQ(s.invHessian[2], 0.0);
}

TEST_F(HessianAtEstimates, TroublesKeepTheApproximationAndWarn) {
  struct Case {
    ObjectiveFn objective;
    std::vector<double> x;
    HessianTrouble trouble;
    const char* words;
  };
  const Case cases[] = {
      {SaddleSurface, {0.0, 0.0}, HessianTrouble::kIndefinite, "saddle"},
      {SaddleAcrossTheAxes, {0.0, 0.0}, HessianTrouble::kIndefinite, "saddle across the axes"},
      {Valley, {1.0, 1.0}, HessianTrouble::kNotPositiveDefinite, "valley"},
      {NowhereButHere, {1.0}, HessianTrouble::kNotEvaluable, "one point"},
      {NoisyBowl, {0.0}, HessianTrouble::kInaccurate, "noise"},
  };
  for (const Case& c : cases) {
    OptimizerState& s = StateAt(c.x, 0.25);
    EXPECT_EQ(InvertHessianAtEstimates(&s, c.objective, nullptr), c.trouble) << c.words;
    EXPECT_EQ(s.invHessian[0], 0.25) << c.words;
    // A search that met its criterion: only at a saddle has it not converged.
    s.status = 1;
    SettleVariableMetricCovariance(&s, c.objective, nullptr, CovarianceAdvice::kCheckOptimum);
    EXPECT_EQ(s.hessianAtEstimates, 0) << c.words;
    EXPECT_EQ(s.status, c.trouble == HessianTrouble::kIndefinite ? 2 : 1) << c.words;
    EXPECT_NE(Output().find("3210"), std::string::npos) << c.words;
  }
}

// With x0 held at a bound that holds (the function falls across it) the
// covariance is the inverse of the Hessian in x1 and x2, with a row and
// column of 0 for x0. Where x1 and x2 curve up along each axis but down
// along x1 = x2, the inverse, [[1, 2], [2, 1]] / 3, has a positive
// diagonal and still no covariance: the approximation stays.
double BoundBowl(const double* x, void*) { return -x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[1] * x[2]; }
double BoundSaddle(const double* x, void*) { return -x[0] * x[0] - 0.5 * (x[1] * x[1] + x[2] * x[2]) + 2.0 * x[1] * x[2]; }

TEST_F(HessianAtEstimates, AtABoundTheInverseAlongTheConstraintsMustBeACovariance) {
  double jacobian[3] = {1.0, 0.0, 0.0};
  ParmsetBinding binding;
  binding.nParams = 3;
  binding.nActive = 1;
  binding.jacobian = jacobian;
  OptimizerState& s = StateAt({0.0, 0.0, 0.0}, 0.25);
  s.method = kMethodBFGSInequalities;
  s.status = 1;
  SettleVariableMetricCovariance(&s, BoundBowl, nullptr, CovarianceAdvice::kCheckOptimum, &binding);
  EXPECT_EQ(s.hessianAtEstimates, 1);
  EXPECT_EQ(s.status, 1);
  // The inverse of [[2, 1], [1, 2]] is [[2, -1], [-1, 2]] / 3.
  const double want[6] = {0.0, 0.0, 2.0 / 3.0, 0.0, -1.0 / 3.0, 2.0 / 3.0};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(s.invHessian[k], want[k], 1e-7) << k;
  EXPECT_EQ(Output(), "");

  OptimizerState& t = StateAt({0.0, 0.0, 0.0}, 0.25);
  t.method = kMethodBFGSInequalities;
  SettleVariableMetricCovariance(&t, BoundSaddle, nullptr, CovarianceAdvice::kCheckOptimum, &binding);
  EXPECT_EQ(t.hessianAtEstimates, 0);
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(t.invHessian[PackedRow(i) + i], 0.25) << i;
  EXPECT_NE(Output().find("3210"), std::string::npos);
}

// Only the BFGS methods have an approximation to replace; after it is
// replaced the report's warning on a low iteration count, which is about
// that approximation, is left out.
TEST_F(HessianAtEstimates, OnlyBfgsIsSettledAndItsLowCountWarningGoes) {
  for (int method : {kMethodBHHH, kMethodGaussNewton, kMethodSimplex}) {
    OptimizerState& s = StateAt({0.5, 0.5}, 0.25);
    s.method = method;
    SettleVariableMetricCovariance(&s, RosenbrockAtItsMinimum, nullptr, CovarianceAdvice::kCheckOptimum);
    EXPECT_EQ(s.invHessian[0], 0.25) << method;
    EXPECT_EQ(s.hessianAtEstimates, 0) << method;
  }
  for (int method : {kMethodBFGS, kMethodBFGSInequalities}) {
    OptimizerState& s = StateAt({1.0, 1.0}, 0.25);
    s.method = method;
    s.status = 1;
    s.iterationsDone = 1;
    char report[512];
    FormatConvergenceReport(&s, report, sizeof report);
    EXPECT_NE(std::string(report).find("LOW ITERATION COUNT"), std::string::npos) << method;
    SettleVariableMetricCovariance(&s, RosenbrockAtItsMinimum, nullptr, CovarianceAdvice::kCheckOptimum);
    EXPECT_EQ(s.hessianAtEstimates, 1) << method;
    EXPECT_NEAR(s.invHessian[0], 0.5, 1e-6) << method;
    FormatConvergenceReport(&s, report, sizeof report);
    EXPECT_EQ(std::string(report).find("LOW ITERATION COUNT"), std::string::npos) << method << report;
  }
  EXPECT_EQ(Output(), "");
}

}  // namespace
