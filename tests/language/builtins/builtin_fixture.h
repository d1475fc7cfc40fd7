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
#include "tests/language/values/values_fixture.h"

class BuiltinTest : public ValuesTest {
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

  static ValueCell Int(std::int32_t v) {
    ValueCell c{};
    c.typeId = typeid_::kInteger;
    c.value.integer = v;
    return c;
  }
  static ValueCell Real(double v) {
    ValueCell c{};
    c.typeId = typeid_::kReal;
    c.value.real = v;
    return c;
  }
  static ValueCell Cx(double re, double im) {
    ValueCell c{};
    c.typeId = typeid_::kComplex;
    c.value.complex[0] = re;
    c.value.complex[1] = im;
    return c;
  }
  static ValueCell Text(const char* s) {
    ValueCell c{};
    c.typeId = typeid_::kString;
    c.value.string = s;
    return c;
  }
  static ValueCell Label(const char* s) {
    ValueCell c{};
    c.typeId = typeid_::kLabel;
    std::memset(c.value.label, ' ', sizeof c.value.label);
    std::memcpy(c.value.label, s, std::min<std::size_t>(std::strlen(s), sizeof c.value.label));
    return c;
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
