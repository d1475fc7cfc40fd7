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
