// CLOSE and REWIND never cost a file what was written to it: the unit
// OUTPUT is sent to stays open and at its end (1805); other units close as
// before, and a write after CLOSE goes on after what the file holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;

// CLOSE would start the file anew at the next refresh of the units, REWIND
// would write over it from its start: both are refused, whichever unit
// leads to the file.
TEST(CloseUnit, TheUnitOutputIsSentToIsInUseAndKeepsWhatWasWrittenToIt) {
  struct Case {
    const char* program;  // @ stands for CLOSE or REWIND
    const char* file;     // where OUTPUT goes when the instruction comes
    bool rewindOnly;      // CLOSE of an alias closes the alias alone
  } cases[] = {
      // CHANGE sent OUTPUT to COPY.
      {"OPEN COPY o3.txt\nCHANGE OUTPUT COPY\nDISPLAY \"a\"\n@ COPY\nDISPLAY \"b\"\n", "o3.txt", false},
      // OUTPUT through a chain of two, the file's unit or the one between.
      {"OPEN COPY o4.txt\nCHANGE MID COPY\nCHANGE OUTPUT MID\nDISPLAY \"a\"\n@ COPY\nDISPLAY \"b\"\n", "o4.txt", false},
      {"OPEN COPY o5.txt\nCHANGE MID COPY\nCHANGE OUTPUT MID\nDISPLAY \"a\"\n@ MID\nDISPLAY \"b\"\n", "o5.txt", true},
      // OUTPUT itself: the program's own output file.
      {"DISPLAY \"a\"\n@ OUTPUT\nDISPLAY \"b\"\n", "program.out", false},
  };
  for (const std::string instruction : {"CLOSE", "REWIND"})
    for (const Case& c : cases) {
      if (c.rewindOnly && instruction == "CLOSE") continue;
      std::string program = c.program;
      program.replace(program.find('@'), 1, instruction);
      SCOPED_TRACE(program);
      ProgramFolder folder;
      const auto run = folder.Run(program);
      EXPECT_EQ(run.status, 1) << run.output;
      const std::string kept = folder.Read(c.file);
      // Whole from its first line: nothing written over.
      const std::string whole =
          c.file == std::string("program.out") ? "DISPLAY \"a\"\na\n" : "DISPLAY \"a\"\na\n" + instruction;
      EXPECT_EQ(kept.find(whole), 0u) << kept;
      EXPECT_NE(kept.find("## 1805 Unit "), std::string::npos) << kept;
      EXPECT_NE(kept.find(" is in use: no " + instruction + " now"), std::string::npos) << kept;
      EXPECT_EQ(kept.find("\nb\n"), std::string::npos) << kept;
    }
}

TEST(CloseUnit, AnotherUnitClosesAndItsFileReadsBack) {
  ProgramFolder folder;
  const auto run = folder.Run(
      "OPEN COPY c.txt\nCHANGE OUTPUT COPY\nDISPLAY \"to copy\"\n"
      "OPEN NOTES n.txt\nDISPLAY(UNIT=NOTES) \"note\"\nCLOSE NOTES\n");
  EXPECT_EQ(run.status, 0) << folder.Read("c.txt");
  EXPECT_EQ(folder.Read("n.txt"), "note\n");
}

// What a unit's file holds when a write follows CLOSE: every text and
// bare-number format adds after what was written; a format whose file is one
// document is written anew, whole.
TEST(CloseUnit, AWriteAfterCloseAddsToTheFile) {
  struct Case {
    const char* first;   // written, then CLOSE COPY
    const char* second;  // written after the CLOSE
    const char* kept;    // the file at the end
  } cases[] = {
      {"COPY(FORMAT=CDF,ORG=COL) / a", "COPY(FORMAT=CDF,ORG=COL) / b",
       "\"A\"\n1.000000\n2.000000\n\"B\"\n10.000000\n20.000000\n"},
      {"COPY(FORMAT=TSD,ORG=COL) / a", "COPY(FORMAT=TSD,ORG=COL) / b",
       "A\n1.000000\n2.000000\nB\n10.000000\n20.000000\n"},
      {"DISPLAY(UNIT=COPY) \"one\"", "DISPLAY(UNIT=COPY) \"two\"", "one\ntwo\n"},
      {"WRITE(UNIT=COPY) 1.5", "WRITE(UNIT=COPY) 2.5", "1.500000\n2.500000\n"},
      {"WRITE(FORMAT=CDF,UNIT=COPY) \"x y\"", "COPY(FORMAT=CDF,ORG=COL) / b", "\"x y\"\n\"B\"\n10.000000\n20.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    ProgramFolder folder;
    const auto run = folder.Run(std::string("SET a 1 2 = t\nSET b 1 2 = 10*t\nOPEN COPY f.txt\n") + c.first +
                                "\nCLOSE COPY\n" + c.second + "\nCLOSE COPY\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(folder.Read("f.txt"), c.kept);
  }
  // Binary: both values, one after the other.
  ProgramFolder folder;
  const auto run = folder.Run(
      "OPEN COPY f.bin\nWRITE(FORMAT=BIN,UNIT=COPY) 1.5\nCLOSE COPY\nWRITE(FORMAT=BIN,UNIT=COPY) 2.5\nCLOSE COPY\n"
      "DECLARE VECTOR v(2)\nOPEN DATA f.bin\nREAD(FORMAT=BIN) v\nDISPLAY \"v\" v(1) v(2)\n"
      // A workbook is one document: the second COPY makes it anew.
      "SET a 1 2 = t\nSET b 1 2 = 10*t\nOPEN BOOK f.xls\nCOPY(FORMAT=XLS,UNIT=BOOK,ORG=COL) / a\nCLOSE BOOK\n"
      "COPY(FORMAT=XLS,UNIT=BOOK,ORG=COL) / b\nCLOSE BOOK\nOPEN DATA f.xls\nDATA(FORMAT=XLS,ORG=COL) / b\n"
      "DISPLAY \"b\" b(1) b(2)\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "v"), (std::vector<double>{1.5, 2.5})) << run.output;
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "b"), (std::vector<double>{10, 20})) << run.output;
}

// The console names the file a stop's message went to.
TEST(CloseUnit, AStopNamesTheFileItsMessageWentTo) {
  ProgramFolder folder;
  const auto sent = folder.Run("OPEN COPY c.txt\nCHANGE OUTPUT COPY\nFROBNICATE\n");
  EXPECT_EQ(sent.status, 1);
  EXPECT_NE(sent.errors.find("stopped on an error (see " + folder.path() + "/c.txt)"), std::string::npos)
      << sent.errors;
  EXPECT_NE(folder.Read("c.txt").find("## 301 "), std::string::npos);
  const auto plain = folder.Run("FROBNICATE\n");
  EXPECT_NE(plain.errors.find("stopped on an error (see "), std::string::npos) << plain.errors;
  EXPECT_NE(plain.errors.find("program.out)"), std::string::npos) << plain.errors;
}

}  // namespace
