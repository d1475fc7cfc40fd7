/*
 * Defines and calls PROCEDURE and FUNCTION units in small programs, then checks the last message
 * number and the variables the program made. A batch run ends at its first error, so tests that
 * need the statements after an error set the interactive flag first. Procedures not defined in the
 * program are looked for in .src files, whose own statements run as they are read; counters in
 * those statements show how often a file was read. Variables are looked up by upper-case names
 * although the programs write them in lower case.
 */
#include <cmath>
#include <string>

#include "core/messages/errors.h"
#include "language/interpreter/handlers.h"
#include "language/interpreter/run_state.h"
#include "language/statements/declare_instructions.h"
#include "tests/language/executor/control_fixture.h"

namespace {

class ProcedureCallTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    RegisterDeclarationInstructions();
    RegisterProcedureInstructions();
  }
};

// One misuse and the message number it ends with. The program text has to end in a newline,
// because the test appends another statement to it.
struct ErrorCase {
  const char* what;
  const char* program;
  int number;
};

// Each misuse stops the batch run with its number before AFTER is made.
TEST_F(ProcedureCallTest, EachMisuseGivesItsNumber) {
  // Some misuses are caught while a block is compiled, others only at the call that follows it. In
  // the case of FIX values running into a statement, v(3) has received 1 and 2, and the appended
  // COMPUTE line stands where the third number should be, giving 114.
  const ErrorCase cases[] = {
      {"PROCEDURE inside a block", "BEGIN\nPROCEDURE p\nEND\nEND\n", 1017},
      {"FUNCTION inside a block", "DO i = 1,2\nFUNCTION f x\nEND\nEND\n", 1017},
      {"PROCEDURE without a name", "PROCEDURE\nEND\n", 303},
      {"OPTION in a FUNCTION", "FUNCTION f x\nOPTION SWITCH s\nEND\n", 1020},
      {"OPTION in a loop", "DO i = 1,2\nOPTION SWITCH s\nEND\n", 1020},
      {"OPTION after a statement", "PROCEDURE p\nCOMPUTE y = 1\nOPTION SWITCH s\nEND\n", 1002},
      {"a CHOICE without keywords", "PROCEDURE p\nOPTION CHOICE m 1\nEND\n", 303},
      {"TYPE of a name that is no parameter", "PROCEDURE p a\nTYPE REAL b\nEND\n", 1019},
      {"TYPE with subscripts", "PROCEDURE p a\nTYPE VECTOR a(3)\nEND\n", 1014},
      {"TYPE outside a block", "TYPE REAL x\n", 1003},
      {"LOCAL outside a block", "LOCAL REAL x\n", 1003},
      {"LOCAL of a name declared otherwise", "PROCEDURE p\nLOCAL REAL x\nLOCAL VECTOR x\nEND\n", 101},
      {"a procedure name used by a variable", "COMPUTE q = 1\nPROCEDURE q\nEND\n", 101},
      {"EXECUTE without a name", "EXECUTE\n", 303},
      {"a variable called as a procedure", "COMPUTE v = 1\n@v\n", 1018},
      {"an unknown option", "PROCEDURE p\nOPTION SWITCH loud\nEND\n@p(soft)\n", 203},
      {"an option given twice", "PROCEDURE p\nOPTION SWITCH loud\nEND\n@p(loud,loud)\n", 204},
      {"NO before a typed option", "PROCEDURE p\nOPTION REAL x\nEND\n@p(nox)\n", 205},
      {"a typed option without a value", "PROCEDURE p\nOPTION REAL x\nEND\n@p(x)\n", 208},
      {"options not separated by commas", "PROCEDURE p\nOPTION SWITCH a\nOPTION SWITCH b\nEND\n@p(a b)\n", 202},
      {"a procedure whose compilation failed", "PROCEDURE p\nBRANCH nowhere\nEND\n", 1008},
      {"FIX without its parenthesis", "PROCEDURE p\nFIX VECTOR v 3\nEND\n", 124},
      {"FIX with a dimension that is no number", "PROCEDURE p\nFIX VECTOR v(n)\nEND\n", 119},
      {"FIX without the second dimension", "PROCEDURE p\nFIX RECTANGULAR m(2)\nEND\n", 120},
      {"FIX values running into a statement", "PROCEDURE p\nFIX VECTOR v(3)\n1 2\n", 114},
      {"FIX of a local of another type", "PROCEDURE p\nLOCAL REAL v\nFIX VECTOR v(1)\n1\nEND\n", 101},
      {"FIX outside a block", "FIX VECTOR v(1)\n1\n", 1003},
      {"OPTION outside a block", "OPTION SWITCH s\n", 1020},
      {"a function value never set", "DECLARE FUNCTION[REAL](REAL) f\nCOMPUTE y = f(1)\n", 1025},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh language state; otherwise the P defined by one case would
    // still exist in the next and could change its error. The framework's own TearDown then
    // matches the last SetUp.
    TearDown();
    SetUp();
    const std::string out = RunProgram(std::string(c.program) + "COMPUTE after = 1\n");
    EXPECT_EQ(LastMessageNumber(), c.number) << out;
    EXPECT_FALSE(Defined("AFTER"));
  }
}

// A procedure whose compilation failed keeps its name without code.
TEST_F(ProcedureCallTest, AProcedureWithoutCodeIsError1024) {
  // Interactive, so the failed definition does not end the run. It raises 1008 first, and the
  // later call of P raises the 1024 that is checked as the last message.
  RunState().interactiveFlag = 1;
  const std::string out = RunProgram("PROCEDURE p\nBRANCH nowhere\nEND\n@p\nCOMPUTE after = 1\n");
  EXPECT_EQ(LastMessageNumber(), 1024) << out;
  EXPECT_EQ(Integer("AFTER"), 1);
}

// A missing file is tried again at the next call: the file written in
// between is read then, and once only.
TEST_F(ProcedureCallTest, AMissingProcedureFileIsTriedAgainAtTheNextCall) {
  // The first statement of later.src lies outside the procedure and runs when the file is read, so
  // READS counts readings. GOT reaches 5 + 6 = 11 while READS stays 1: the second call used the
  // procedure already compiled.
  RunState().interactiveFlag = 1;
  Write("later.src",
        "COMPUTE reads = reads + 1\nPROCEDURE later n\nCOMPUTE got = got + n\nEND\n");
  const std::string out = RunProgram(
      "COMPUTE reads = 0, got = 0\n@nofile 1\n@nofile 2\nCOMPUTE after = 1\n@later 5\n@later 6\n");
  EXPECT_NE(out.find("## 1018 NOFILE"), std::string::npos) << out;
  EXPECT_EQ(Integer("AFTER"), 1);
  EXPECT_EQ(Integer("READS"), 1);
  EXPECT_EQ(Integer("GOT"), 11);
}

// The file is found and its statement runs, but no EMPTY procedure results. That failure is not
// remembered, so the second call reads the file again and READS becomes 2.
TEST_F(ProcedureCallTest, AFileThatDoesNotDefineTheProcedureIsError1018AndIsReadAgainNextTime) {
  RunState().interactiveFlag = 1;
  Write("empty.src", "COMPUTE reads = reads + 1\n");
  const std::string out = RunProgram("COMPUTE reads = 0\n@empty\n@empty\n");
  EXPECT_EQ(LastMessageNumber(), 1018) << out;
  EXPECT_EQ(Integer("READS"), 2);
}

// An error inside a function called from an expression unwinds the call;
// the statements after it and later calls work as before.
TEST_F(ProcedureCallTest, AnErrorInsideAFunctionLeavesLaterCallsWorking) {
  // The DO step of 0 in BAD raises 1012 when the function runs, not when it is compiled, so the
  // error comes in the middle of evaluating 2*bad(1).
  RunState().interactiveFlag = 1;
  const std::string out = RunProgram(
      "FUNCTION bad x\nDO i = 1,2,0\nEND\nCOMPUTE bad = x\nEND\n"
      "FUNCTION good x\nCOMPUTE good = x+1\nEND\n"
      "COMPUTE y = 2*bad(1)\n"
      "COMPUTE z = good(good(1))+good(2)\n");
  EXPECT_EQ(LastMessageNumber(), 1012) << out;
  EXPECT_NE(out.find("Line 2 of BAD\n"), std::string::npos) << out;
  EXPECT_TRUE(std::isnan(Real("Y")));  // made when compiled, never stored
  // good(1) is 2, good(2) is 3, and adding the second good(2) gives 3 + 3 = 6.
  EXPECT_DOUBLE_EQ(Real("Z"), 6.0);
  EXPECT_EQ(SourceStack()->depth, 1);
}

// Not beside the program: the procedure folders are searched in turn.
TEST_F(ProcedureCallTest, ProcedureFilesAreFoundAlongTheProcedureFolders) {
  Write("lib/libproc.src", "PROCEDURE libproc\nCOMPUTE found = 1\nEND\n");
  // Nothing is written to the first folder, so the search has to pass over it and go on to lib.
  // The call's mixed-case LibProc still has to find the lower-case file name.
  CurrentUnitSettings().procedureFolders = {dir.path() + "/empty", dir.path() + "/lib"};
  const std::string out = RunProgram("@LibProc\n");
  EXPECT_FALSE(RunState().stoppedOnError) << out;
  EXPECT_EQ(Integer("FOUND"), 1);
}

// Procedures call each other and themselves: each call runs on a copy of
// the unit's data cells, so a by-address argument reaches the caller.
TEST_F(ProcedureCallTest, ARecursiveProcedureReturnsThroughAddresses) {
  // The innermost call, with n at 1, sets the result to 1; the returning calls then multiply it by
  // 2, 3, 4, 5 and 6, giving 720. This works only if each call keeps its own n across the inner
  // call, while result refers to the caller's variable all the way up to R.
  const std::string out = RunProgram(
      "PROCEDURE fact n result\n"
      "TYPE INTEGER *result\n"
      "IF n<=1 { ; COMPUTE result = 1 ; RETURN ; }\n"
      "@fact n-1 result\n"
      "COMPUTE result = result*n\n"
      "END\n"
      "@fact 6 r\n");
  EXPECT_FALSE(RunState().stoppedOnError) << out;
  EXPECT_EQ(Integer("R"), 720);
}

// A FUNCTION's result and parameters take the types TYPE gives them.
TEST_F(ProcedureCallTest, TypedFunctionResultsAndParameters) {
  const std::string out = RunProgram(
      "FUNCTION twice k\n"
      "TYPE INTEGER twice k\n"
      "COMPUTE twice = 2*k\n"
      "END\n"
      "FUNCTION label s\n"
      "TYPE STRING label s\n"
      "COMPUTE label = s+\"!\"\n"
      "END\n"
      "COMPUTE i = twice(21)\n"
      "COMPUTE txt = label(\"hi\")\n"
      "COMPUTE n = %STRLEN(txt)\n");
  EXPECT_FALSE(RunState().stoppedOnError) << out;
  EXPECT_EQ(Integer("I"), 42);
  EXPECT_EQ(Integer("N"), 3);
}

}  // namespace
