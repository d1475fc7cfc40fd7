// CLOSE never costs a file what was written to it: the unit OUTPUT is sent
// to stays open (1805); other units close as before.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;

TEST(CloseUnit, TheUnitOutputIsSentToIsInUseAndKeepsWhatWasWrittenToIt) {
  struct Case {
    const char* program;
    const char* file;  // where OUTPUT goes when CLOSE comes
  } cases[] = {
      // CHANGE sent OUTPUT to COPY: closing COPY would start o3.txt anew at
      // the next refresh of the units.
      {"OPEN COPY o3.txt\nCHANGE OUTPUT COPY\nDISPLAY \"a\"\nCLOSE COPY\nDISPLAY \"b\"\n", "o3.txt"},
      // OUTPUT through a chain of two.
      {"OPEN COPY o4.txt\nCHANGE MID COPY\nCHANGE OUTPUT MID\nDISPLAY \"a\"\nCLOSE COPY\nDISPLAY \"b\"\n", "o4.txt"},
      // OUTPUT itself: the program's own output file.
      {"DISPLAY \"a\"\nCLOSE OUTPUT\nDISPLAY \"b\"\n", "program.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ProgramFolder folder;
    const auto run = folder.Run(c.program);
    EXPECT_NE(run.status, 0) << run.output;
    const std::string kept = folder.Read(c.file);
    EXPECT_NE(kept.find("DISPLAY \"a\"\na\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("## 1805 Unit "), std::string::npos) << kept;
    EXPECT_NE(kept.find(" is in use: no CLOSE now"), std::string::npos) << kept;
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

}  // namespace
