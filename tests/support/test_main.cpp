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
