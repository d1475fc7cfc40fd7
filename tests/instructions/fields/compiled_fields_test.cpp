// Options and parameters of instructions inside compiled blocks: compiled
// with the block, only evaluated on each pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ehandle.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/expression_compiler.h"
#include "language/interpreter/handlers.h"
#include "language/statements/declare_instructions.h"
#include "language/statements/instruction_recognizer.h"
#include "language/statements/option_field.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/parameter_field.h"
#include "tests/language/executor/control_fixture.h"
#include "tests/support/data_families.h"
#include "tests/support/series_language_fixture.h"

namespace {

class CompiledFieldsTest : public WithSeriesLanguage<ControlTest> {
 protected:
  void SetUp() override {
    WithSeriesLanguage<ControlTest>::SetUp();
    RegisterDeclarationInstructions();
    RegisterProcedureInstructions();
    RegisterDataFamilies();
  }

  // Expressions compiled while the program runs in a fresh session.
  long CompilationsOf(const std::string& program) {
    TearDown();
    SetUp();
    const long before = ExpressionCompilations();
    RunProgram(program);
    return ExpressionCompilations() - before;
  }
};

TEST_F(CompiledFieldsTest, ALoopCompilesItsFieldsOnceWhateverItsPassCount) {
  auto loop = [](int passes) {
    return "DECLARE VECTOR v(3)\nDECLARE SERIES z\nCOMPUTE j = 0, k = 0, calls = 0\nALLOCATE 10\nSET x = t\nSET y = 0.0\n"
           "PROCEDURE tally k\nTYPE INTEGER k\nOPTION INTEGER by 1\nCOMPUTE calls = calls + k*by\nEND\n"
           "COMPUTE s = 0.0, w = 20\nDO i=1," + std::to_string(passes) +
           "\n  SET(FIRST=1.0) y 1 10 = x*i + 1.0\n  COMPUTE s = s + y(10)\n  DISPLAY(WIDTH=w) @3 s\n"
           "  EWISE v(j) = j*i\n  GSET z = x*i\n  @tally(by=2) i\n  LIST k = 1 i\nEND DO\nCOMPUTE c = v(3) + z(3)\n";
  };
  const long few = CompilationsOf(loop(3));
  EXPECT_EQ(Real("S"), 11.0 + 21.0 + 31.0);
  const long many = CompilationsOf(loop(300));
  EXPECT_GT(few, 0);
  EXPECT_EQ(few, many);
  // s = the sum over i of 10 i + 1; the other instructions ran each pass.
  EXPECT_EQ(Real("S"), 10.0 * 300 * 301 / 2 + 300);
  EXPECT_EQ(Real("C"), 300.0 * 3 + 300.0 * 3);
  EXPECT_EQ(Integer("CALLS"), 2 * 300 * 301 / 2);
}

TEST_F(CompiledFieldsTest, ADefaultSetAgainReleasesTheValueItReplaces) {
  // A label value is kept in a block of its own, which the next DEFAULT of
  // the same option frees.
  auto blocksAfter = [&](int passes) {
    TearDown();
    SetUp();
    RunProgram("DO i=1," + std::to_string(passes) + "\n  DEFAULT DISPLAY(UNIT=OUTPUT)\nEND DO\n");
    return MemPermBlockCount();
  };
  // A fresh session each time: what every session keeps is the same
  // whatever the pass count.
  const int first = blocksAfter(1);
  const int second = blocksAfter(1);
  EXPECT_EQ(blocksAfter(200) - second, second - first);
}

TEST_F(CompiledFieldsTest, ParameterWordsCarryListMarksTextAndBlock) {
  RunProgram("ALLOCATE 10\nSET a = t\n");
  ETempHandle code(4);
  Interpreter().compiledCode = &code;
  Symbols().mode = interpmode::kCompiling;
  StringSource source("PRINT / a *\n");
  Interpreter().currentSource = &source;
  OptionValue values[kOptionValueCount] = {};
  Interpreter().optionValues = values;
  const InstructionDef row = ReadInstructionName();
  ParseOptionField(row.optionCount, OptionDescriptorStream() + row.firstOption, kOptionsCompile);
  int rest = 0;
  ParseParameterField(row.paramCount, ParameterTypeTable() + row.firstParam, rest);
  Symbols().mode = interpmode::kInteractive;
  Interpreter().currentSource = nullptr;

  // No options; four parameters: two omitted, a list item (-1) with its
  // record (type 424, mode 0, one character, block length), then an
  // omitted item.
  const std::vector<std::int32_t> head = {0, 4, 0, 0, -1, 424, 0, 1};
  ASSERT_GT(code.Count(), 11);
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(*code.WordAddress(static_cast<long>(i)), head[i]) << i;
  const std::int32_t blockWords = *code.WordAddress(8);
  EXPECT_STREQ(reinterpret_cast<const char*>(code.WordAddress(9)), "a");
  EXPECT_EQ(ExpressionBlock{code.WordAddress(10)}.TotalLength(), blockWords);
  ASSERT_EQ(code.Count(), 10 + blockWords + 1);
  EXPECT_EQ(*code.WordAddress(10 + blockWords), 0);
}

}  // namespace
