// The reserved variables an optimisation publishes, read back by a program.
#include <gtest/gtest.h>

#include <string>

#include "core/memory/ememory.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/optimizer_state.h"
#include "language/values/matrix_value.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "language/values/value_kinds.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/data_families.h"

namespace {

// Fills an optimiser state and a constraint binding by hand, publishes them, and looks the results
// up by name among the global symbols. No optimisation runs, so the expected values are just those
// put in. The matrix hooks are installed for %LAGRANGE and replaced by empty ones in TearDown,
// because the table of value kinds is shared between tests.
class OptimizerResults : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    InstallMatrixValues();
    ResetLanguageState();
    RegisterDataFamilies();
  }
  void TearDown() override {
    InterpreterTest::TearDown();
    InstallValueKind(ValueKind::Matrix, ValueKindHooks{});
  }
};

void* Object(const char* name) {
  SymbolEntry entry{};
  return LookupSymbol(name, &entry, symbolscope::kGlobal) ? entry.object : nullptr;
}
// The cast must match the type the variable is stored with, and the name must exist, as the
// pointer is followed unchecked.
std::int32_t Integer(const char* name) { return *static_cast<std::int32_t*>(Object(name)); }
double Real(const char* name) { return *static_cast<double*>(Object(name)); }

void TwoValues(const double*, double* values, void*) { values[0] = values[1] = 0.0; }

TEST_F(OptimizerResults, ConvergenceResultsAndMultipliersArePublished) {
  MemPushTemp();
  OptimizerState s;
  s.status = 1;
  s.iterationsDone = 7;
  s.criterionValue = 0.25;
  const std::int32_t kinds[2] = {kConstraintEqual, kConstraintAtMost};
  ParmsetBinding b;
  // Binding comes first: the multipliers below are written through the binding it sets up for two
  // constraints.
  BindConstraints(&b, 1, 2, kinds, TwoValues, nullptr);
  b.multipliers[0] = -2.5;
  b.multipliers[1] = 0.0;
  PublishOptimizerResults(&s, &b);
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  EXPECT_EQ(Integer("%ITERS"), 7);
  EXPECT_EQ(Real("%CVCRIT"), 0.25);
  EXPECT_EQ(Real("%CONVCRIT"), 0.25);
  auto* lagrange = static_cast<MATRIX*>(Object("%LAGRANGE"));
  ASSERT_NE(lagrange, nullptr);
  // One row per constraint, in binding order; a zero multiplier keeps its row.
  ASSERT_EQ(lagrange->Rows(), 2);
  EXPECT_EQ(static_cast<double*>(lagrange->Data())[0], -2.5);
  EXPECT_EQ(static_cast<double*>(lagrange->Data())[1], 0.0);

  // Stalled is not converged.
  s.status = 2;
  // Publishing also works without a binding. Status 2 must give 0, so %CONVERGED is a yes or no
  // and not a copy of the status.
  PublishOptimizerResults(&s, nullptr);
  EXPECT_EQ(Integer("%CONVERGED"), 0);
}

}  // namespace
