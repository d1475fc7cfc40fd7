/*
 * Runs short programs that misuse compiled blocks and checks the message number, the location
 * printed with it and the state left behind. RunProgram returns the printed output; the run state
 * and the global variables then show how far the program got. Most programs fail while a block is
 * being compiled, one fails when its compiled block runs, and one ends with its block still open.
 */
#include <string>

#include "core/messages/errors.h"
#include "language/compiler/compiler_status.h"
#include "tests/language/executor/control_fixture.h"

namespace {

using CompileErrorsTest = ControlTest;

struct ErrorCase {
  const char* what;
  const char* program;
  int number;
};

// Every compile error abandons the whole compilation: nothing of the unit
// runs, and the batch run stops. RAN is made before the unit, since a
// compiled name is defined when it is compiled.
TEST_F(CompileErrorsTest, EachMisuseGivesItsNumberAndNothingOfTheUnitRuns) {
  // Where a case sets ran to 1 ahead of the mistake, it shows that good statements earlier in the
  // unit are dropped too. The two 1011 cases differ in order: in one the block is already closed
  // when BRANCH is read, in the other the label has not been seen yet.
  const ErrorCase cases[] = {
      {"ELSE outside a block", "ELSE\n", 1003},
      {"__NEXT outside a block", "__NEXT\n", 1003},
      {"END closing an IF without body", "BEGIN\nCOMPUTE ran = 1\nIF 1\nEND\n", 1001},
      {"ELSE without IF", "BEGIN\nCOMPUTE ran = 1\nELSE\nEND\n", 1004},
      {"CHOICE outside MENU", "BEGIN\nCOMPUTE ran = 1\nCHOICE \"a\"\nEND\n", 1005},
      {"a statement directly in a MENU", "MENU \"m\"\nCOMPUTE ran = 1\nEND\n", 1006},
      {"__BREAK outside loops", "BEGIN\nCOMPUTE ran = 1\n__BREAK\nEND\n", 1007},
      {"a label never defined", "BEGIN\nCOMPUTE ran = 1\nBRANCH nowhere\nEND\n", 1008},
      {"a label defined twice", "BEGIN\n:here\nCOMPUTE ran = 1\n:here\nEND\n", 1009},
      {"a label before a data line", "BEGIN\nCOMPUTE ran = 1\n:here 1 2 3\nEND\n", 1010},
      {"a jump into a closed block",
       "BEGIN\nCOMPUTE ran = 1\nDO i = 1,2\n:inner\nEND\nBRANCH inner\nEND\n", 1011},
      {"a forward jump into a block",
       "BEGIN\nCOMPUTE ran = 1\nBRANCH inner\nDO i = 1,2\n:inner\nEND\nEND\n", 1011},
      {"DO without operands", "DO\nCOMPUTE ran = 1\nEND\n", 303},
      {"DO without its end value", "DO i = 1\nCOMPUTE ran = 1\nEND\n", 303},
      {"a statement starting with !", "BEGIN\nCOMPUTE ran = 1\n!x\nEND\n", 302},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A stopped run and a RAN or AFTER left by the previous case would spoil the next one, so each
    // case gets a new session. Teardown comes first because the test framework has already called
    // SetUp; its own TearDown then matches the last SetUp.
    TearDown();
    SetUp();
    const std::string out = RunProgram("COMPUTE ran = 0\n" + std::string(c.program) + "COMPUTE after = 1\n");
    EXPECT_EQ(LastMessageNumber(), c.number) << out;
    EXPECT_TRUE(RunState().stoppedOnError);
    EXPECT_EQ(Integer("RAN"), 0);
    EXPECT_FALSE(Defined("AFTER"));
    // The abandoned unit must not stay on the source stack.
    EXPECT_EQ(SourceStack()->depth, 1);
  }
}

TEST_F(CompileErrorsTest, ACompileErrorNamesTheUnitAndTheLine) {
  const std::string out = RunProgram("COMPUTE a = 1\n\nBEGIN\n  COMPUTE b = 2\n  BRANCH x\n:x\n:x\nEND\n",
                                     sourceflag::kBase);
  EXPECT_EQ(LastMessageNumber(), 1009);
  EXPECT_NE(out.find("Compiling loop/block, line 5 (input line 7)\n"), std::string::npos) << out;
}

TEST_F(CompileErrorsTest, ARunTimeErrorNamesTheUnitLineOfTheStatement) {
  // The step b is 0 only once the block runs, so this DO compiles and then fails when it starts.
  const std::string out = RunProgram("COMPUTE a = 1\nBEGIN\nCOMPUTE b = 0\nDO i = 1,3,b\nEND\nEND\n",
                                     sourceflag::kBase);
  EXPECT_EQ(LastMessageNumber(), 1012);
  // The statement's line in the unit (from the BEGIN), then in the file.
  EXPECT_NE(out.find("The Error Occurred At Location "), std::string::npos) << out;
  EXPECT_NE(out.find(", Line 3 of loop/block\n"), std::string::npos) << out;
  EXPECT_NE(out.find("main.zpf Line 4\n"), std::string::npos) << out;
}

// In batch mode the unclosed block is an error naming it; nothing of it
// runs either way.
TEST_F(CompileErrorsTest, AProgramEndingInsideABlockIsAnErrorInBatchMode) {
  const std::string out = RunProgram("COMPUTE ran = 0\nDO i = 1,3\nCOMPUTE ran = 1\n");
  EXPECT_TRUE(RunState().stoppedOnError);
  EXPECT_EQ(LastMessageNumber(), 1028);
  EXPECT_NE(out.find("the DO block begun at line 2"), std::string::npos) << out;
  EXPECT_EQ(Integer("RAN"), 0);
  // The half-built compilation must be gone and the interpreter back in interactive mode, even
  // though END never came.
  EXPECT_EQ(CurrentCompiler(), nullptr);
  EXPECT_EQ(Symbols().mode, interpmode::kInteractive);
}

}  // namespace
