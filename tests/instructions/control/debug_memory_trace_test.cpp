// DEBUG(MEMORY) writes every allocation to "zoltmem.deb" in the current
// folder; when that file cannot be created it says so, and the program
// goes on untraced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_run.h"

namespace {

const char* kProgram = "DEBUG(MEMORY)\nCOMPUTE x = 1\nDEBUG(NOMEMORY)\nDISPLAY \"after\" x\n";

TEST(DebugMemoryTrace, TheTraceFileIsWrittenInTheCurrentFolder) {
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult run = folder.Run(kProgram);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("## "), std::string::npos) << run.output;
  EXPECT_NE(folder.Read("zoltmem.deb").find("MemAlloc"), std::string::npos);
}

TEST(DebugMemoryTrace, ATraceFileThatCannotBeCreatedIsTold) {
  testsupport::ProgramFolder folder;
  // A folder in the file's place.
  std::filesystem::create_directory(folder.path() + "/zoltmem.deb");
  const testsupport::ProgramResult run = folder.Run(kProgram);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string told = "## 3370 DEBUG(MEMORY) traces nothing: the allocation trace file " +
                           std::filesystem::canonical(folder.path()).string() +
                           "/zoltmem.deb cannot be created (Is a directory); start the program in a folder where that file "
                           "can be written\n";
  EXPECT_NE(run.output.find(told), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("after 1\n"), std::string::npos) << run.output;
}

}  // namespace
