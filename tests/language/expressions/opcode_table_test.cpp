// The opcode table against the evaluators: one row per opcode with a
// unique name, the shared scalar operations exactly where the derivative
// column says so, and error 910 for every opcode it marks refused. That
// each switch has a case or a table label for every row is checked when
// the evaluators compile.
#include <set>
#include <string>

#include "core/messages/errors.h"
#include "language/expressions/opcode_table.h"
#include "language/expressions/scalar_opcodes.h"
#include "tests/language/expressions/derivative_fixture.h"

namespace {

using opcode_table::Derivative;
using opcode_table::kRows;

TEST(OpcodeTable, HasOneRowPerOpcodeWithUniqueNames) {
  std::set<int> codes;
  std::set<std::string> names;
  for (const auto& row : kRows) {
    EXPECT_TRUE(codes.insert(row.code).second) << row.name;
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
  }
  for (int code = op::kEnd; code <= op::kLastOpcode; ++code) {
    const bool builtin = code >= op::kFirstBuiltin && code <= op::kLastBuiltin;
    const bool ownRow = !builtin || (code >= op::kBuiltinIf && code <= op::kBuiltinLastOf) ||
                        code == op::kBuiltinSeriesEntry;
    EXPECT_EQ(codes.count(code), ownRow ? 1u : 0u) << code;
  }
}

TEST(OpcodeTable, ScalarColumnIsWhatTheSharedScalarOperationsRun) {
  for (const auto& row : kRows) {
    ValueCell cells[2] = {};
    for (ValueCell& c : cells) {
      c.typeId = typeid_::kInteger;
      c.value.integer = 1;
    }
    int sp = 1;
    const std::int32_t next[1] = {op::kEnd};
    const std::int32_t* pc = next;
    EXPECT_EQ(RunScalarOpcode(row.code, cells, sp, pc), row.derivative == Derivative::scalar) << row.name;
  }
}

TEST_F(DerivativeTest, EveryRefusedOpcodeRaises910) {
  int refused = 0;
  for (const auto& row : kRows) {
    if (row.derivative != Derivative::refused) continue;
    ++refused;
    const auto words = BlockBuilder().Op(row.code).Words();
    EXPECT_EQ(RaisedNumber([&] { Differentiate(words, {}); }), 910) << row.name;
    EXPECT_TRUE(TheValueStack().Empty()) << row.name;
  }
  EXPECT_GT(refused, 100);
}

}  // namespace
