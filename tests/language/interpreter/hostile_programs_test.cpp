// Programs a new user may well write by mistake: files that end inside a
// block, sources that are folders, UTF-16 files, runaway recursion, and a
// run killed in the middle.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(HostilePrograms, AFileEndingInsideABlockNamesTheBlockAndItsFirstLine) {
  struct Case {
    const char* program;
    const char* block;
    int line;
  };
  const Case cases[] = {
      {"DISPLAY 0\n{\nDISPLAY 1\n", "{", 2},
      {"* c\nDO i = 1, 2\nDO j = 1, 2\nDISPLAY i j\nEND DO\n", "DO", 2},
      {"COMPUTE x = 1\nIF x > 0 {\nDISPLAY x\n", "IF", 2},
      {"COMPUTE x = 1\nWHILE x < 3 {\nCOMPUTE x = x + 1\n", "WHILE", 2},
      {"PROCEDURE show\nDISPLAY 1\n", "PROCEDURE SHOW", 1},
      {"* c\n* c\nFUNCTION twice y\nCOMPUTE twice = 2.0 * y\n", "FUNCTION TWICE", 3},
  };
  for (const Case& c : cases) {
    ProgramFolder folder;
    const ProgramResult r = folder.Run(c.program);
    EXPECT_EQ(r.status, 1) << c.program;
    const std::string wanted = "## 1028 The program ends inside the " + std::string(c.block) + " block begun at line " +
                               std::to_string(c.line) + ": its END is missing";
    EXPECT_NE(r.output.find(wanted), std::string::npos) << r.output;
  }
}

TEST(HostilePrograms, SourceOfAFolderOrAMissingFileWarnsOnceAndSetsStatusZero) {
  ProgramFolder folder;
  ASSERT_EQ(mkdir((folder.path() + "/lib.prg").c_str(), 0755), 0);
  folder.Write("ok.prg", "COMPUTE seen = 1\n");
  const ProgramResult r = folder.Run(
      "SOURCE(STATUS=a) lib.prg\nSOURCE(STATUS=b) nosuch.prg\nSOURCE(STATUS=c) ok.prg\n"
      "DISPLAY \"status\" a b c seen\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "status"), (std::vector<double>{0, 0, 1, 1})) << r.output;
  EXPECT_EQ(Count(r.output, "## 1803"), 2) << r.output;
  EXPECT_EQ(Count(r.output, "lib.prg could not be opened: Is a directory\n"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "nosuch.prg could not be opened\n"), 1) << r.output;
}

TEST(HostilePrograms, AUtf16ProgramIsNamedAsSuch) {
  ProgramFolder folder;
  std::string text = "\xFF\xFE";
  for (const char c : std::string("DISPLAY 1\n")) text += {c, '\0'};
  const ProgramResult r = folder.Run(text, "wide.zpf");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("wide.zpf is a UTF-16 text file"), std::string::npos) << r.output;
  EXPECT_EQ(Count(r.output, "## "), 1) << r.output;
}

TEST(HostilePrograms, DeepRecursionSaysWhichNestingLimitWasReached) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "PROCEDURE deep n\nTYPE INTEGER n\nIF n > 0\n  @deep n-1\nEND\n@deep 20\nDISPLAY \"fine\"\n@deep 500\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("\nfine\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("## 1563 Calls nest too deeply: all 100 levels of temporary storage are in use"),
            std::string::npos)
      << r.output.substr(0, 2000);
  EXPECT_EQ(r.output.find("1504"), std::string::npos);

  // A function and a procedure calling each other: P is defined again
  // once G exists. Each call keeps cells of the value stack.
  const ProgramResult f = folder.Run(
      "PROCEDURE p n\nTYPE INTEGER n\nCOMPUTE y = 0.0\nEND\n"
      "FUNCTION g m\nTYPE INTEGER m\nIF m > 0\n  @p m-1\nCOMPUTE g = 1.0\nEND\n"
      "PROCEDURE p n\nTYPE INTEGER n\nCOMPUTE y = g(n)\nEND\n"
      "DISPLAY \"shallow\" g(3)\nDISPLAY g(100)\n");
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(TaggedNumbers(f.output, "shallow"), std::vector<double>{1.0}) << f.output;
  EXPECT_NE(f.output.find("## 1564 Calls nest too deeply: all 100 cells of the value stack are in use"),
            std::string::npos)
      << f.output.substr(0, 2000);
  EXPECT_EQ(f.output.find("## 133"), std::string::npos);
}

// Requests sized far beyond the data, run with 4 GB of address space: each
// stops at once with its numbered error and exit status 1, where they
// used to abort the process (status 134) after minutes of work.
TEST(HostilePrograms, RequestsBeyondTheDataStopWithANumberedErrorUnderAMemoryCap) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer reserves far more address space than the cap allows.
  GTEST_SKIP() << "an address-space cap cannot be set under AddressSanitizer";
#endif
  const std::string data = "ALLOCATE 100\nSET x = t\nSET y = 2*x + %RAN(1.0)\n";
  const std::string tooManyLags = "## 1501 The number of lags 100000000 is out of range: it must lie in 1 to 1000\n";
  struct Case {
    std::string program;
    std::string error;
  };
  const Case cases[] = {
      {data + "LINREG y\n# constant x{1 to 100000000}\n", tooManyLags},
      {data + "EQUATION e y\n# constant x{1 to 100000000}\n", tooManyLags},
      {data + "INSTRUMENTS constant x{1 to 100000000}\n", tooManyLags},
      // Before any data a list may still name 1,000 lags; more data allow more.
      {"DECLARE SERIES x\nINSTRUMENTS constant x{100000000 to 1}\n", tooManyLags},
      {"DECLARE SERIES x\nINSTRUMENTS x{1 TO 1000}\nALLOCATE 5000\nSET x = t\nINSTRUMENTS x{1 TO 5000}\n"
       "INSTRUMENTS x{0 TO 5000}\n",
       "## 1501 The number of lags 5001 is out of range: it must lie in 1 to 5000\n"},
      {data + "SYSTEM\nVARIABLES x y\nLAGS 1 TO 2000000000\nEND(SYSTEM)\n",
       "## 1501 The number of lags 2000000000 is out of range: it must lie in 1 to 1000\n"},
      {data + "BOOT ix 1 2000000000\n", "## 1504 Out of memory: a request for 8000000"},
      {data + "FILTER(TYPE=FLAT,SPAN=2000000001) x / f\n",
       "## 1501 The WIDTH 2000000001 is out of range: it must lie in 1 to 100\n"},
      {data + "FILTER(TYPE=HENDERSON,WIDTH=101) x / f\n",
       "## 1501 The WIDTH 101 is out of range: it must lie in 1 to 100\n"},
      {data + "FILTER(REMOVE=SEASONAL,WIDTH=2000000001) x / f\n",
       "## 1501 The WIDTH 2000000001 is out of range: it must lie in 1 to 100\n"},
      {data + "GARCH(P=2000000000) / y\n", "## 1501 The P 2000000000 is out of range: it must lie in 0 to 1000000\n"},
      {data + "GARCH(P=500) / y\n",
       "## 1421 GARCH: the lags of the model reach back 500 entries, more than the 100 entries of the range\n"},
  };
  ProgramFolder folder;
  folder.LimitMemory(4L << 20);
  for (const Case& c : cases) {
    const ProgramResult r = folder.Run(c.program);
    EXPECT_EQ(r.status, 1) << c.program << r.errors;
    EXPECT_NE(r.output.find(c.error), std::string::npos) << r.output;
    EXPECT_EQ(Count(r.output, "## "), 1) << r.output;
  }
}

// A DOFOR over a TO range walks it: with 1 GB of address space a range of
// two thousand million values (8 GB made whole) breaks on its third pass
// and the program goes on.
TEST(HostilePrograms, ADoforRangeIsWalkedUnderAMemoryCap) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space cap cannot be set under AddressSanitizer";
#endif
  ProgramFolder folder;
  folder.LimitMemory(1L << 20);
  const ProgramResult r = folder.Run(
      "COMPUTE passes = 0\n"
      "DOFOR k = 1 TO 2000000000\n  COMPUTE passes = passes + 1\n  IF k==3 ; BREAK\nEND DOFOR\n"
      "DISPLAY \"passes\" passes\n"
      "DOFOR k = -2000000000 TO 2000000000\n  IF k>-2000000000 ; BREAK\nEND DOFOR\n"
      "DISPLAY \"left at\" k %DOFORPASS\n");
  EXPECT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(TaggedNumbers(r.output, {"passes", "left at"}), (std::vector<double>{3, 0, 2}));
}

// The output file holds every statement that ran, also when the run is
// killed: here in an endless loop after the first statement.
TEST(HostilePrograms, AKilledRunLeavesTheOutputOfTheStatementsThatRan) {
  ProgramFolder folder;
  folder.Write("endless.zpf", "DISPLAY \"first line\"\nCOMPUTE z = 0\nLOOP\n  COMPUTE z = z + 1\nEND LOOP\n");
  const std::string exe = testsupport::BuildDir() + "/zoltv9_pro";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(folder.path().c_str()) == 0) execl(exe.c_str(), exe.c_str(), "-RUN", "endless.zpf", nullptr);
    _exit(127);
  }
  std::string output;
  for (int tries = 0; tries < 200 && output.find("first line\n") == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    output = folder.Read("endless.out");
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_NE(folder.Read("endless.out").find("DISPLAY \"first line\"\nfirst line\n"), std::string::npos)
      << folder.Read("endless.out");
}

}  // namespace
