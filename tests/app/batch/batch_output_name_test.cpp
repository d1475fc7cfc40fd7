/*
 * Checks how the output path of a batch run is made from the program's path and the batch setting.
 * MakeBatchOutputName also stores the program's folder in the process-wide settings, while
 * BatchOutputPath leaves them alone. Both tests change those settings and put the defaults back as
 * their last step.
 */
#include <gtest/gtest.h>

#include "app/batch/batch_run.h"
#include "app/batch/settings.h"

namespace {

TEST(BatchOutputName, ExtensionReplacedAndFolderBecomesThePathSetting) {
  struct Case {
    std::string program;
    std::string batchSetting;
    std::string output;
    std::string folder;
  };
  const Case cases[] = {
      {"/w/prog.zpf", "out", "/w/prog.out", "/w/"},
      {"prog", "out", "prog.out", ""},  // no folder, no extension
      {"/w/v1.2/prog", "out", "/w/v1.2/prog.out", "/w/v1.2/"},  // a dot of a folder is no extension
      {"/w/prog.tar.zpf", "out", "/w/prog.tar.out", "/w/"},
      {"/w/prog.zpf", ".lst", "/w/prog.lst", "/w/"},  // the setting's dot is not doubled
      {"/w/prog.out", "out", "/w/prog.out", "/w/"},
  };
  for (const Case& c : cases) {
    Settings().batch = c.batchSetting;
    EXPECT_EQ(MakeBatchOutputName(c.program), c.output) << c.program;
    EXPECT_EQ(Settings().path, c.folder) << c.program;
  }
  Settings() = ProgramSettings{};
}

// No batch setting is made here, so the expected .out is the default extension.
TEST(BatchOutputName, TheNameAloneLeavesThePathSetting) {
  Settings().path = "/kept/";
  EXPECT_EQ(BatchOutputPath("/w/prog.zpf"), "/w/prog.out");
  EXPECT_EQ(Settings().path, "/kept/");
  Settings() = ProgramSettings{};
}

}  // namespace
