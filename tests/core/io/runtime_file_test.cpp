// Run-time files are found beside the program, then in ../share/zolt,
// and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/io/runtime_file.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(RuntimeFile, ProgramFolderThenShareZolt) {
  testsupport::TempDir dir;
  for (const char* sub : {"/bin", "/share/zolt", "/other/bin", "/other/share/zolt", "/none/bin"})
    std::filesystem::create_directories(dir.path() + sub);
  dir.Write("bin/prolog.pst", "a");
  dir.Write("share/zolt/prolog.pst", "b");
  dir.Write("other/share/zolt/prolog.pst", "c");
  EXPECT_EQ(FindRuntimeFileBeside(dir.path() + "/bin/", "prolog.pst"), dir.path() + "/bin/prolog.pst");
  EXPECT_EQ(FindRuntimeFileBeside(dir.path() + "/other/bin/", "prolog.pst"),
            dir.path() + "/other/bin/../share/zolt/prolog.pst");
  EXPECT_EQ(FindRuntimeFileBeside(dir.path() + "/none/bin/", "prolog.pst"), "");
  // The build copies the shipped files beside the programs.
  EXPECT_NE(FindRuntimeFileBeside(testsupport::BuildDir() + "/", "postlog.pst"), "");
}

}  // namespace
