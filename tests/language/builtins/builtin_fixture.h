#pragma once
// A fresh session with the built-in names registered, a temporary level
// for text results, and calls of built-in bodies on value cells.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/values/type_key.h"
#include "tests/language/builtins/scalar_cells.h"
#include "tests/language/values/values_fixture.h"

class BuiltinTest : public ValuesTest, protected ScalarCells {
 protected:
  void SetUp() override {
    ValuesTest::SetUp();
    RegisterBuiltinNames();
    MemPushTemp();
  }
  void TearDown() override {
    MemPopTemp();
    ValuesTest::TearDown();
  }

  // Runs the body of the code on the arguments, as the evaluator does: the
  // cells lie on a stack with a cell below them; the result is the first
  // argument's cell, and the top must end there.
  ValueCell Call(int code, std::vector<ValueCell> args) {
    std::vector<ValueCell> cells(args.size() + 2);
    std::copy(args.begin(), args.end(), cells.begin() + 1);
    const int top = static_cast<int>(args.size());
    const int after = CallBuiltin(code, cells.data(), top);
    EXPECT_EQ(after, 1) << "code " << code;
    return cells[1];
  }
};
