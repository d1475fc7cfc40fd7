#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/test_application.h"

namespace {
TestApplication* application = nullptr;
}

TestApplication& TheTestApplication() { return *application; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Settings a test writes (an exit saves them) go to a folder of the run's
  // own, never into the person's configuration.
  std::string config = (std::filesystem::temp_directory_path() / "zolt-test-config-XXXXXX").string();
  if (!mkdtemp(config.data())) return 2;
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  application = new TestApplication;
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(config, ignored);
  return status;
}

#if defined(__SANITIZE_ADDRESS__)
// Tests ask for impossible sizes on purpose: the allocator must say no, not
// abort the process.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
// The font configuration that Qt loads keeps its caches for the life of the
// process: leaks of a library outside this project.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
