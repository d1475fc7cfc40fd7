// The derivatives that end Gauss-Newton iterations on a plain sum of
// squares, taken from differences of the residual series: the gradient
// and the inverse Hessian of c sum e_t^2 against their closed forms for a
// model non-linear in both parameters, away from its optimum (where the
// residuals' own curvature counts), and the troubles that keep the
// approximation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "estimation/optimization/gauss_newton_kernel.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/sum_of_squares_end.h"
#include "numerics/matrix/sym_packed.h"
#include "tests/estimation/optimization/optimizer_fixture.h"

namespace {

// e_t = y_t - a exp(b x_t) over entries 1..8; `flat` adds a third
// parameter the residuals ignore, `undefined` gives no residuals for b > 1.
struct ExpModel {
  std::vector<double> x{0.1, 0.4, 0.5, 0.9, 1.3, 1.6, 2.0, 2.2};
  std::vector<double> y{1.2, 1.9, 1.7, 2.8, 3.1, 4.4, 5.3, 6.9};
  bool undefined = false;
  bool nanAbove = false;  // a residual NaN (the model "succeeding") for b > 1
};

int ExpResiduals(const double* p, double* e, const EntryRange* r, void* user) {
  const auto& m = *static_cast<ExpModel*>(user);
  if (m.undefined && p[1] > 1.0) return 0;
  for (std::int32_t t = r->first; t <= r->last; ++t) {
    const auto i = static_cast<std::size_t>(t - r->first);
    e[t] = m.y[i] - p[0] * std::exp(p[1] * m.x[i]);
    if (m.nanAbove && p[1] > 1.0 && i == 3) e[t] = std::nan("");
  }
  return 1;
}

void NoDerivative(const double*, double*, std::int32_t, const double*, const EntryRange*, void*) {}

class SumOfSquaresEnd : public OptimizerTest {
 protected:
  // A state at p whose approximation is the inverse cross products (in
  // the objective's units); the closed forms of the gradient and the
  // Hessian of c sum e^2 there into want*.
  SumOfSquaresObjective At(const std::vector<double>& p, ExpModel& m, double c) {
    const auto n = static_cast<std::int32_t>(p.size());
    InitOptimizerState(&state_, n);
    AllocOptimizerState(&state_, n, 0);
    for (std::int32_t i = 0; i < n; ++i) state_.x[i] = p[static_cast<std::size_t>(i)];
    EntryRange range;
    range.first = 1;
    range.last = static_cast<std::int32_t>(m.x.size());
    AllocResidualBuffers(&state_, n, range, 1);
    UseGaussNewtonKernel(&state_, ExpResiduals, NoDerivative);
    const double a = p[0], b = p[1];
    double g[2] = {}, h[3] = {};
    for (std::size_t t = 0; t < m.x.size(); ++t) {
      const double ex = std::exp(b * m.x[t]), e = m.y[t] - a * ex;
      const double J[2] = {-ex, -a * m.x[t] * ex};
      // Second derivatives of e: d2/da2 0, d2/dadb -x ex, d2/db2 -a x^2 ex.
      const double E[3] = {0.0, -m.x[t] * ex, -a * m.x[t] * m.x[t] * ex};
      g[0] += 2.0 * c * e * J[0];
      g[1] += 2.0 * c * e * J[1];
      h[0] += 2.0 * c * (J[0] * J[0] + e * E[0]);
      h[1] += 2.0 * c * (J[1] * J[0] + e * E[1]);
      h[2] += 2.0 * c * (J[1] * J[1] + e * E[2]);
    }
    wantGradient_ = {g[0], g[1]};
    const double det = h[0] * h[2] - h[1] * h[1];
    wantInverse_ = {h[2] / det, -h[1] / det, h[0] / det};
    // The approximation: the inverse of the cross products alone.
    double jj[3] = {};
    for (std::size_t t = 0; t < m.x.size(); ++t) {
      const double ex = std::exp(b * m.x[t]);
      const double J[2] = {-ex, -a * m.x[t] * ex};
      jj[0] += 2.0 * c * J[0] * J[0];
      jj[1] += 2.0 * c * J[1] * J[0];
      jj[2] += 2.0 * c * J[1] * J[1];
    }
    const double d = jj[0] * jj[2] - jj[1] * jj[1];
    state_.invHessian[0] = jj[2] / d;
    state_.invHessian[1] = -jj[1] / d;
    state_.invHessian[2] = jj[0] / d;
    return SumOfSquaresObjective{&state_, &m, c};
  }
  OptimizerState state_;
  std::vector<double> wantGradient_, wantInverse_;
};

// Away from the optimum the residuals are large and their curvature moves
// the Hessian well away from the cross products; at both scales of the
// objective the gradient holds the closed form's eleven digits, and the
// inverse Hessian, which only sizes Newton steps, five.
TEST_F(SumOfSquaresEnd, GradientAndInverseHessianOfTheClosedForms) {
  ExpModel m;
  for (const double c : {1.0, 37.5}) {
    SumOfSquaresObjective o = At({0.9, 0.75}, m, c);
    ASSERT_TRUE(PlainSumOfSquares(&state_));
    GradientAtEstimates g;
    ASSERT_EQ(ResidualHessian(o, &g), HessianTrouble::kNone) << c;
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(state_.invHessian[k], wantInverse_[static_cast<std::size_t>(k)],
                  1e-5 * std::fabs(wantInverse_[static_cast<std::size_t>(k)]))
          << c << " " << k;
    ASSERT_EQ(g.gradient.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(g.gradient[i], wantGradient_[i], 1e-11 * std::fabs(wantGradient_[i])) << c << " " << i;
      EXPECT_GT(g.uncertainty[i], 0.0);
      EXPECT_LT(g.uncertainty[i], 1e-7 * std::fabs(wantGradient_[i]));
    }
    GradientAtEstimates alone;
    ASSERT_TRUE(ResidualGradient(o, alone));
    // (Its steps come from the Hessian just formed.)
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_NEAR(alone.gradient[i], wantGradient_[i], 1e-11 * std::fabs(wantGradient_[i])) << c << " " << i;
  }
}

// A model with no residuals at the points the differences need (failing,
// or giving residuals without a value) leaves the approximation as it
// was; so does a Hessian that curves down.
TEST_F(SumOfSquaresEnd, TroubleKeepsTheApproximation) {
  ExpModel m;
  m.undefined = true;
  SumOfSquaresObjective o = At({0.9, 1.0}, m, 1.0);
  const std::vector<double> before(state_.invHessian, state_.invHessian + 3);
  GradientAtEstimates g;
  EXPECT_EQ(ResidualHessian(o, &g), HessianTrouble::kNotEvaluable);
  EXPECT_FALSE(ResidualGradient(o, g));
  EXPECT_EQ(std::vector<double>(state_.invHessian, state_.invHessian + 3), before);
  // Likewise residuals that come back without a value.
  ExpModel holes;
  holes.nanAbove = true;
  SumOfSquaresObjective o2 = At({0.9, 1.0}, holes, 1.0);
  const std::vector<double> before2(state_.invHessian, state_.invHessian + 3);
  EXPECT_EQ(ResidualHessian(o2, &g), HessianTrouble::kNotEvaluable);
  EXPECT_FALSE(ResidualGradient(o2, g));
  EXPECT_EQ(std::vector<double>(state_.invHessian, state_.invHessian + 3), before2);
  // Far from the data with a negative scale the residuals' curvature
  // outweighs the cross products along b.
  ExpModel far;
  SumOfSquaresObjective down = At({-3.0, 1.5}, far, 1.0);
  // (numpy: eigenvalues -2733 and 215289 there.)
  ASSERT_LT(wantInverse_[0] * wantInverse_[2] - wantInverse_[1] * wantInverse_[1], 0.0)
      << "the closed form must be indefinite here";
  const std::vector<double> kept(state_.invHessian, state_.invHessian + 3);
  EXPECT_EQ(ResidualHessian(down, &g), HessianTrouble::kIndefinite);
  EXPECT_EQ(std::vector<double>(state_.invHessian, state_.invHessian + 3), kept);
}

}  // namespace
