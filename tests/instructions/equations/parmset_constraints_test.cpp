// Constrained optimisation over a parameter set filled by NONLIN: the
// constraints are the set's compiled members, evaluated after each store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/parmset.h"
#include "instructions/equations/equation_instructions.h"
#include "language/statements/declare_instructions.h"
#include "language/values/matrix_value.h"
#include "language/values/value_kinds.h"
#include "numerics/matrix/sym_packed.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/data_families.h"

namespace {

// Lets a NONLIN program define parameters and a constraint, binds that set, and minimises a simple
// bowl over it with a hand-written BFGS loop. BindParmset supplies the start values and the
// binding, Minimise drives the constrained step until a status is set, and the cases compare the
// end point with known optima. SetUp installs matrix values, instructions and a clean language
// state before any program runs; TearDown empties the shared value hooks.
class ParmsetConstraints : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    InstallMatrixValues();
    RegisterDataFamilies();
    RegisterDeclarationInstructions();
    RegisterEquationInstructions();
    ResetLanguageState();
    MemPushTemp();
  }
  void TearDown() override {
    InterpreterTest::TearDown();
    InstallValueKind(ValueKind::Matrix, ValueKindHooks{});
    InstallValueKind(ValueKind::Parmset, ValueKindHooks{});
  }
};

// The free minimum is at (2, 1), where x+y is 3; a constraint matters at the end only if it
// excludes that point.
double Bowl(const double* x, void*) { return (x[0] - 2.0) * (x[0] - 2.0) + (x[1] - 1.0) * (x[1] - 1.0); }

// Runs "BFGS with inequalities" on the bowl over the default set.
void Minimise(BoundParmset* bound, const std::vector<double>& start, OptimizerState* s) {
  InitOptimizerState(s, 2);
  AllocOptimizerState(s, 2, 0);
  s->method = kMethodBFGSInequalities;
  s->x[0] = start[0];
  s->x[1] = start[1];
  ParmsetBinding* b = &bound->binding;
  double f = Bowl(s->x, nullptr);
  for (s->iteration = 1; s->iteration <= s->iterations; ++s->iteration) {
    s->gradient[0] = 2.0 * (s->x[0] - 2.0);
    s->gradient[1] = 2.0 * (s->x[1] - 1.0);
    // The update works from the previous point and gradient, which the first pass does not have,
    // so that pass starts from the identity. The matrix is packed: 0 and 2 are the diagonal, 1 the
    // off-diagonal element.
    if (s->iteration == 1) {
      s->invHessian[0] = s->invHessian[2] = 1.0;
      s->invHessian[1] = 0.0;
    } else {
      UpdateConstrainedBFGS(s, b);
    }
    // Saved before the step, which moves s->x; the next update needs the old point and its
    // gradient.
    for (int i = 0; i < 2; ++i) {
      s->xPrev[i] = s->x[i];
      s->gradientPrev[i] = s->gradient[i];
    }
    ConstrainedStep(&f, Bowl, s, b, nullptr);
    for (int i = 0; i < 2; ++i) s->xNew[i] = s->x[i];
    s->iterationsDone = s->iteration;
    if (s->status != 0) break;
  }
  // Hands the final point back to the program's own variables.
  ScatterParameters(bound->set, bound->targets, s->x);
}

struct Case {
  const char* program;
  double x, y;
  // Whether the constraint was active at any time, not whether it still is at the end.
  bool active;
};

// One program per fixture: each case starts from a fresh language state.
class ConstrainedCases : public ParmsetConstraints, public ::testing::WithParamInterface<Case> {};

TEST_P(ConstrainedCases, MembersConstrainTheOptimum) {
  const Case& c = GetParam();
  RunProgram(c.program);
  BoundParmset bound;
  std::vector<double> start;
  ASSERT_EQ(BindParmset(nullptr, &bound, &start), 2) << c.program;
  ASSERT_EQ(bound.binding.nConstraints, 1);
  OptimizerState s;
  Minimise(&bound, start, &s);
  EXPECT_EQ(s.status, 1) << c.program;
  EXPECT_NEAR(s.x[0], c.x, 1e-4) << c.program;
  EXPECT_NEAR(s.x[1], c.y, 1e-4) << c.program;
  EXPECT_EQ(bound.binding.everActive[0] != 0, c.active) << c.program;
  // A slack constraint ends inactive, with no multiplier.
  if (c.x == 2.0) {
    EXPECT_EQ(bound.binding.nActive, 0) << c.program;
  }
}

// The bowl is round, so a binding constraint shares its excess equally. For x+y<=2 the excess at
// (2, 1) is 1, half off each gives (1.5, 0.5); for x+y==1 it is 2, giving (1, 0).
INSTANTIATE_TEST_SUITE_P(Constraints, ConstrainedCases,
                         ::testing::Values(Case{"NONLIN x y x+y<=2\n", 1.5, 0.5, true},
                                           Case{"NONLIN x y x+y==1\n", 1.0, 0.0, true},
                                           // violated at the start (0, 0), released on the way
                                           Case{"NONLIN x y x+y>=1.0\n", 2.0, 1.0, true},
                                           Case{"NONLIN x y 5>=x+y\n", 2.0, 1.0, false}));

TEST_F(ParmsetConstraints, MissingStartsWarnAndStartAtZero) {
  // Only y is given a value, so x draws warning 906 and starts at 0, while y keeps its 4.
  RunProgram("NONLIN x y\nCOMPUTE y = 4.0\n");
  BoundParmset bound;
  std::vector<double> start;
  BindParmset(nullptr, &bound, &start);
  EXPECT_EQ(start, (std::vector<double>{0.0, 4.0}));
  EXPECT_NE(sink.All().find("906"), std::string::npos) << sink.All();
  EXPECT_EQ(bound.targets.labels, (std::vector<std::string>{"x", "y"}));
}

}  // namespace
