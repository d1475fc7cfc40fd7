#include <regex>
#include <string>
#include <vector>

#include "language/compiler/compiler_status.h"
#include "language/executor/compiled_source.h"
#include "language/interpreter/interpreter_loop.h"
#include "tests/language/executor/control_fixture.h"

namespace {

class UnitLayoutTest : public ControlTest {
 protected:
  // Compiles the program's first unit without running it.
  const std::vector<std::int32_t>& Compile(const std::string& text) {
    path = Write("unit.prg", text);
    PushProgram("unit.prg", text, sourceflag::kBase);
    while (!CurrentCompiledSource()) InteractiveStep();
    return CurrentCompiledSource()->code;
  }
  // The line records up to the closing one.
  static std::vector<LineRecord> Lines(const std::vector<std::int32_t>& code) {
    std::vector<LineRecord> lines;
    for (std::size_t i = static_cast<std::size_t>(code[unitword::kLineTable]); code[i] != -1; i += 2)
      lines.push_back({code[i], code[i + 1]});
    return lines;
  }
  std::string path;
};

TEST_F(UnitLayoutTest, AnEmptyBlockStartsAtItsEndOpcode) {
  const std::vector<std::int32_t>& code = Compile("BEGIN\nEND\n");
  EXPECT_EQ(code[unitword::kIsProcedure], 0);
  EXPECT_EQ(code[code[unitword::kFirstStatement]], 5);
  EXPECT_EQ(code[unitword::kCodeEnd], code[unitword::kFirstStatement] + 1);
}

TEST_F(UnitLayoutTest, TheHeaderLocatesTheLineTableAndTheSourcePosition) {
  const std::vector<std::int32_t>& code = Compile("BEGIN\nCOMPUTE a = 1\n\n* note\nCOMPUTE b = 2\nEND\n");
  EXPECT_EQ(code[unitword::kFirstStatement], unitword::kHeaderWords);
  EXPECT_EQ(code[unitword::kHeaderWords], 1);  // the first COMPUTE evaluates its expression
  const std::vector<LineRecord> lines = Lines(code);
  ASSERT_EQ(lines.size(), 4U);
  // Lines count from 1 at the unit's first line (BEGIN, which emits
  // nothing); blank and comment lines have no record.
  const int expectedLines[] = {1, 2, 5, 6};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].line, expectedLines[i]);
  EXPECT_EQ(lines[0].position, unitword::kHeaderWords);
  EXPECT_EQ(lines[1].position, unitword::kHeaderWords);
  EXPECT_EQ(code[lines[2].position], 1);
  EXPECT_EQ(code[lines[3].position], 5);  // END adds nothing before the end opcode
  EXPECT_EQ(code[unitword::kCodeEnd], lines[3].position + 1);
  const int block = code[unitword::kSourcePosition];
  ASSERT_EQ(code.size(), static_cast<std::size_t>(block + kSourcePositionWords));
  EXPECT_EQ(code[block], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(&code[block + 1]), path.c_str());
}

TEST_F(UnitLayoutTest, AForwardJumpIsResolvedToItsLabel) {
  const std::vector<std::int32_t>& code =
      Compile("BEGIN\nBRANCH later\nCOMPUTE a = 1\n:later\nCOMPUTE b = 2\nEND\n");
  const std::vector<LineRecord> lines = Lines(code);
  // BEGIN, BRANCH, COMPUTE, the label's own line, COMPUTE, END.
  ASSERT_EQ(lines.size(), 6U);
  EXPECT_EQ(code[unitword::kHeaderWords], 2);
  EXPECT_EQ(lines[4].line, 5);
  EXPECT_EQ(code[unitword::kHeaderWords + 1], lines[4].position);  // the statement after the label
  EXPECT_EQ(code[lines[4].position], 1);
}

TEST_F(UnitLayoutTest, TheEndOfADoJumpsBackToItsStepAndItsExitFollows) {
  const std::vector<std::int32_t>& code = Compile("DO i = 1,3\nEND\n");
  ASSERT_EQ(code[unitword::kHeaderWords], 6);
  const int end = code[unitword::kCodeEnd] - 1;
  ASSERT_EQ(code[end], 5);
  ASSERT_EQ(code[end - 2], 2);
  const int step = code[end - 1];
  EXPECT_EQ(code[step], 7);
  EXPECT_EQ(code[step + 5], end);  // the exit target: the word after the jump back
}

TEST_F(UnitLayoutTest, TheEchoWhileCompilingShowsDepthAndPosition) {
  const std::string out = RunProgram("DO i = 1,2\n  DO j = 1,2\n  END\nEND\n");
  const std::regex inner(R"(\n\(01\.\d{4}\)   DO j = 1,2\n\(02\.\d{4}\)   END\n\(01\.\d{4}\) END\n)");
  EXPECT_TRUE(std::regex_search(out, inner)) << out;
}

}  // namespace
