// "BFGS with inequalities" on (x-2)^2 + (y-1)^2 under linear constraints,
// driven as an estimation instruction drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/optimizer.h"
#include "numerics/matrix/sym_packed.h"
#include "tests/estimation/optimization/optimizer_fixture.h"

namespace {

// The free minimum is 0 at (2, 1). The unused pointer is there to fit the objective signature that
// ConstrainedStep is given.
double Bowl(const double* x, void*) { return (x[0] - 2.0) * (x[0] - 2.0) + (x[1] - 1.0) * (x[1] - 1.0); }

void BowlGradient(OptimizerState* s) {
  s->gradient[0] = 2.0 * (s->x[0] - 2.0);
  s->gradient[1] = 2.0 * (s->x[1] - 1.0);
}

// Reaches the constraint function as its untyped user pointer, so it has to outlive every
// evaluation; the tests keep it on the stack beside the binding.
struct Limit {
  double bound;
};

// x + y - bound
void SumMinusBound(const double* x, double* values, void* user) {
  // Negative values are feasible for an at-most constraint: at (0, 0) with bound 2 the value is
  // -2.
  values[0] = x[0] + x[1] - static_cast<Limit*>(user)->bound;
}

// The order within a pass matters. The gradient is taken at the current point, and the BFGS update
// runs before the copies into xPrev and gradientPrev, which would otherwise overwrite the previous
// point and gradient with the current ones. Only then does the step move x. A nonzero status ends
// the loop.
void RunConstrained(OptimizerState* s, ParmsetBinding* b) {
  double f = Bowl(s->x, nullptr);
  for (s->iteration = 1; s->iteration <= s->iterations; ++s->iteration) {
    BowlGradient(s);
    if (s->iteration == 1) {
      for (std::ptrdiff_t k = 0; k < PackedSize(2); ++k) s->invHessian[k] = 0.0;
      // Packed storage holds (0,0), (1,0), (1,1), so elements 0 and 2 are the diagonal and the
      // first pass starts from the identity.
      s->invHessian[0] = s->invHessian[2] = 1.0;
    } else {
      UpdateConstrainedBFGS(s, b);
    }
    for (int i = 0; i < 2; ++i) {
      s->xPrev[i] = s->x[i];
      s->gradientPrev[i] = s->gradient[i];
    }
    ConstrainedStep(&f, Bowl, s, b, nullptr);
    for (int i = 0; i < 2; ++i) s->xNew[i] = s->x[i];
    s->iterationsDone = s->iteration;
    if (s->trace) PrintConstrainedIteration(b, s);
    if (s->status != 0) break;
  }
}

class Constrained : public OptimizerTest {
 protected:
  // Allocation comes before x is filled. The constraint kind is copied into a member because its
  // address is passed on, and a parameter's address would be dead after the return.
  void Start(OptimizerState* s, ParmsetBinding* b, Limit* limit, std::int32_t kind, double x, double y) {
    InitOptimizerState(s, 2);
    AllocOptimizerState(s, 2, 0);
    s->method = kMethodBFGSInequalities;
    s->x[0] = x;
    s->x[1] = y;
    kind_ = kind;
    BindConstraints(b, 2, 1, &kind_, SumMinusBound, limit);
  }

 private:
  std::int32_t kind_ = 0;
};

TEST_F(Constrained, BindingInequalityMovesTheOptimumOntoTheLine) {
  OptimizerState s;
  ParmsetBinding b;
  Limit limit{2.0};
  Start(&s, &b, &limit, kConstraintAtMost, 0.0, 0.0);
  RunConstrained(&s, &b);
  ASSERT_EQ(s.status, 1);
  // Closed form: the projection of (2, 1) on x + y = 2.
  EXPECT_NEAR(s.x[0], 1.5, 1e-4);
  // The point (2, 1) exceeds the bound by 1, and half of that comes off each coordinate.
  EXPECT_NEAR(s.x[1], 0.5, 1e-4);
  EXPECT_EQ(b.everActive[0], 1);
}

TEST_F(Constrained, CovarianceIsProjectedOffTheActiveConstraints) {
  OptimizerState s;
  ParmsetBinding b;
  Limit limit{1.0};
  Start(&s, &b, &limit, kConstraintEqual, 0.3, 0.7);
  const double H[3] = {2.0, 0.5, 1.0};
  std::copy(H, H + 3, s.invHessian);
  // No iterations run here: values and Jacobian are computed by hand at a point on the line, since
  // the adjustment needs to know which constraints are active.
  EvaluateConstraints(&b, s.x);
  ConstraintJacobian(&b, s.x);
  double v[3];
  AdjustCovarianceForConstraints(v, &b, &s);
  // H - H J' (J H J')^-1 J H with J = (1, 1): H J' = (2.5, 1.5), J H J' = 4.
  EXPECT_NEAR(v[0], 2.0 - 2.5 * 2.5 / 4.0, 1e-10);
  EXPECT_NEAR(v[1], 0.5 - 2.5 * 1.5 / 4.0, 1e-10);
  // The three results are 0.4375, -0.4375 and 0.4375, so each row sums to zero: no variance is
  // left in the direction (1, 1).
  EXPECT_NEAR(v[2], 1.0 - 1.5 * 1.5 / 4.0, 1e-10);
  // No active constraint: a copy.
  b.nActive = 0;
  AdjustCovarianceForConstraints(v, &b, &s);
  EXPECT_EQ(v[1], 0.5);
}

TEST_F(Constrained, EqualityIsActiveFromAFeasibleStart) {
  OptimizerState s;
  ParmsetBinding b;
  Limit limit{1.0};
  Start(&s, &b, &limit, kConstraintEqual, 0.5, 0.5);
  RunConstrained(&s, &b);
  ASSERT_EQ(s.status, 1);
  EXPECT_NEAR(s.x[0], 1.0, 1e-4);
  EXPECT_NEAR(s.x[1], 0.0, 1e-4);
  EXPECT_EQ(b.nActive, 1);
  // The gradient (-2, -2) of the objective at (1, 0) is lambda (1, 1).
  EXPECT_NEAR(b.multipliers[0], -2.0, 1e-3);
}

TEST_F(Constrained, SlackConstraintGivesThePlainOptimum) {
  OptimizerState s;
  ParmsetBinding b;
  // At the free optimum x + y - 5 is -2, so the limit never binds and its multiplier must be
  // exactly zero.
  Limit limit{5.0};
  Start(&s, &b, &limit, kConstraintAtMost, 0.0, 0.0);
  // Tracing makes the loop print each iteration, which the text checks at the end rely on.
  s.trace = 1;
  RunConstrained(&s, &b);
  ASSERT_EQ(s.status, 1);
  EXPECT_NEAR(s.x[0], 2.0, 1e-5);
  EXPECT_NEAR(s.x[1], 1.0, 1e-5);
  EXPECT_EQ(b.everActive[0], 0);
  EXPECT_EQ(b.multipliers[0], 0.0);
  EXPECT_EQ(b.normalizer, 0.1);
  const std::string out = Output();
  EXPECT_NE(out.find("\nRestricted Non-Linear Optimization, Iteration 1. Function Calls "), std::string::npos) << out;
  EXPECT_NE(out.find("  No active constraints\n"), std::string::npos) << out;
}

}  // namespace
