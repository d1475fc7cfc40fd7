#pragma once
// A language fixture (Base) with series values, the interpreter's own
// instructions and the series statements (ALLOCATE, SCRATCH ...) installed over a fresh language state, and all of
// it taken down again after each test.
#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/values/series_table.h"
#include "language/values/value_kinds.h"

template <class Base>
class WithSeriesLanguage : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    InstallSeriesValueKind();
    ResetLanguageState();
    RegisterInterpreterInstructions();
    RegisterSeriesInstructions();
  }
  void TearDown() override {
    ClearSeriesState();
    InstallValueKind(ValueKind::Series, ValueKindHooks{});
    Base::TearDown();
  }
};
