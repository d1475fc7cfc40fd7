// The first lines a gretl or R user types before reading anything, each
// run as a program of its own in batch mode: every one ends at once with
// a few lines of output, and its message names what to write here.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/program_run.h"

namespace {

constexpr unsigned long long kOutputLimit = 64 * 1024;

struct Outcome {
  int status = -2;  // the exit status; -1 ended by a signal (the file limit), -2 killed for time
  std::string output;
};

// Runs the program with its output limited, and kills it after 20 s.
Outcome RunBounded(const std::string& program) {
  testsupport::ProgramFolder folder;
  folder.Write("first.zpf", program);
  const pid_t child = testsupport::StartProgram(folder, "first.zpf", kOutputLimit);
  Outcome outcome;
  if (child < 0) return outcome;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      outcome.output = folder.Read("first.out");
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.output = folder.Read("first.out");
  return outcome;
}

TEST(FirstLines, EachOtherPackagesLineStopsAtOnceNamingTheZoltForm) {
  struct Case {
    const char* program;
    const char* message;  // the start of the message
    const char* form;     // what the message must name
  };
  const Case cases[] = {
      // gretl's loop: LOOP given a count would repeat without end.
      {"loop i=1..3\nDISPLAY i\nendloop\n", "## 2120 LOOP takes nothing after its word", "DO i = 1,3 ... END DO"},
      {"LOOP 3\nDISPLAY 1\nEND LOOP\n", "## 2120 LOOP takes nothing after its word", "until a BREAK"},
      {"# a comment\nDISPLAY 1\n", "## 302 A statement must begin with an instruction word",
       "a comment line begins with *"},
      {"x <- 1\n", "## 3393 X followed by = or <- is read as an instruction word", "COMPUTE X = "},
      {"k = 1\n", "## 3393 K followed by = or <- is read as an instruction word", "COMPUTE K = "},
      {"scalar k = 1\n", "## 3290 SCALAR is read as SCATTER", "COMPUTE k = 1"},
      {"ALLOCATE 5\nSET y = t\ngenr z = log(y)\n", "## 301 Unknown instruction GENR", "SET z = log(y)"},
      {"ALLOCATE 5\nSET y = t\nseries z = log(y)\n", "## 301 Unknown instruction SERIES", "SET z = log(y)"},
      {"ALLOCATE 5\nSET y = t\nSET x = t*t\nlm(y ~ x)\n", "## 301 Unknown instruction LM", "LINREG y"},
      // An assignment to a name whose letters make an instruction.
      {"ALLOCATE 5\nSET y = t\nlogy = log(y)\n", "## 3393 LOGY followed by = or <- is read as the instruction LOG",
       "COMPUTE LOGY = "},
      {"for i=1,3\nDISPLAY i\nendfor\n", "## 3290 FOR is read as FORECAST", "DO i = 1,3 ... END DO"},
      {"for (i in 1:3) {\nDISPLAY i\n}\n", "## 3290 FOR is read as FORECAST", "DO i = 1,3 ... END DO"},
      {"quit\n", "## 3391 QUIT is not what other packages mean by it", "HALT"},
      {"COMPUTE x = 3.0\nDISPLAY x != 3.0\n", "## 116 An operand is expected here", "x<>3.0"},
      {"COMPUTE x = 3.0\nDISPLAY x == 3.0\n", "## 116 An operand is expected here", "as x==3.0, not x == 3.0"},
      {"ALLOCATE 5\nSET y = t\nDISPLAY mean(y)\n", "MEAN of other packages is not defined here", "%AVG(y)"},
      {"ALLOCATE 5\nSET y = t\nDISPLAY mean(y)\n", "MEAN of other packages is not defined here", "STATISTICS y"},
      {"endif\n", "## 3290 ENDIF is read as END", "IF k > 1 { ... } then END"},
  };
  for (const Case& c : cases) {
    const Outcome r = RunBounded(c.program);
    EXPECT_EQ(r.status, 1) << c.program << r.output;
    EXPECT_LT(r.output.size(), 4096u) << c.program;
    const std::size_t at = r.output.find(c.message);
    ASSERT_NE(at, std::string::npos) << c.program << r.output;
    const std::size_t end = r.output.find('\n', at + 1);
    EXPECT_NE(r.output.substr(at, end - at).find(c.form), std::string::npos) << c.program << r.output;
  }
}

// The words of other packages that end a block are read as END: each says
// so when read, also where the program goes on without an error.
TEST(FirstLines, EndWordsOfOtherPackagesAreToldAtOnce) {
  struct Case {
    const char* program;
    const char* message;
  };
  const Case cases[] = {
      {"COMPUTE k = 0\nWHILE k < 3\nCOMPUTE k = k+1\nendwhile\nDISPLAY \"k\" k\n", "## 3290 ENDWHILE is read as END"},
      {"COMPUTE k = 0\nLOOP\nCOMPUTE k = k+1\nIF k>=3 ; BREAK\nendloop\nDISPLAY \"k\" k\n",
       "## 3290 ENDLOOP is read as END"},
      {"COMPUTE k = 0\nDO i = 1,3\nCOMPUTE k = k+1\nendfor\nDISPLAY \"k\" k\n", "## 3290 ENDFOR is read as END"},
  };
  for (const Case& c : cases) {
    const Outcome r = RunBounded(c.program);
    EXPECT_EQ(r.status, 0) << c.program << r.output;
    EXPECT_NE(r.output.find(std::string("\n") + c.message), std::string::npos) << c.program << r.output;
    EXPECT_EQ(testsupport::TaggedNumbers(r.output, "k"), std::vector<double>{3.0}) << c.program << r.output;
  }
}

// The look for = after an unknown word goes back onto the input: a line
// of more blanks than its push-back stack holds is told as unknown, with
// no push-back error.
TEST(FirstLines, AnUnknownWordBeforeAThousandBlanksIsToldAlone) {
  const Outcome r = RunBounded("k" + std::string(1000, ' ') + "= 1\n");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("## 301 Unknown instruction K"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("## 1521"), std::string::npos) << r.output;
}

// LOOP refuses a count, but a brace on its line stays its body's.
TEST(FirstLines, LoopWithItsBraceOnTheLineStillRuns) {
  const Outcome r = RunBounded("COMPUTE k = 0\nLOOP {\nCOMPUTE k = k+1\nIF k>=3 ; BREAK\n}\nDISPLAY \"k\" k\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("## "), std::string::npos) << r.output;
  EXPECT_EQ(testsupport::TaggedNumbers(r.output, "k"), std::vector<double>{3.0}) << r.output;
}

}  // namespace
