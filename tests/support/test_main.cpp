#include <gtest/gtest.h>

#include "tests/support/test_application.h"

namespace {
TestApplication* application = nullptr;
}

TestApplication& TheTestApplication() { return *application; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  application = new TestApplication;
  return RUN_ALL_TESTS();
}

#if defined(__SANITIZE_ADDRESS__)
// Tests ask for impossible sizes on purpose: the allocator must say no, not
// abort the process.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
// The font configuration that Qt loads keeps its caches for the life of the
// process: leaks of a library outside this project.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
