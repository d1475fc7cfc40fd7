// What the application object's construction sets up for everything else.
#include <gtest/gtest.h>

#include <cmath>

#include "core/app/window_requests.h"
#include "core/precision/relative_precision.h"
#include "tests/support/test_application.h"

namespace {

// Checks what is in force once the test application exists: the measured precision, the answers of
// the windowless requests and the quit flag. The precision is 2 to the power -52, about 2.2e-16,
// so beside 1 a value of 1e-17 is negligible and 1e-15 is not.
TEST(ApplicationStartup, MeasuresTheMachinePrecision) {
  EXPECT_EQ(RelativePrecision, std::ldexp(1.0, -52));
  EXPECT_TRUE(IsNegligible(1e-17, 1.0));
  EXPECT_FALSE(IsNegligible(1e-15, 1.0));
}

TEST(ApplicationStartup, WindowlessHooksNeverWait) {
  // The buffer starts with text so that the empty string afterwards shows that AskFile cleared it.
  char path[16] = "unchanged";
  EXPECT_EQ(Requests().AskFile("OUTPUT", path, sizeof path, 0, 0), 0);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(Requests().AskYesNo("Overwrite?", 0), 0);
  EXPECT_EQ(Requests().AskYesNo("Continue?", 1), 1);
  EXPECT_EQ(Requests().AskOkCancel("Go on?"), 0);
  EXPECT_EQ(Requests().AskYesNoCancel("Save?"), -1);
  EXPECT_EQ(Requests().ProgressEnd(), 0);
}

// The first check holds only if nothing earlier in the process has asked to quit.
TEST(ApplicationStartup, QuitIsRecorded) {
  EXPECT_FALSE(TheTestApplication().QuitRequested());
  EXPECT_EQ(TheTestApplication().Quit(), 1);
  EXPECT_TRUE(TheTestApplication().QuitRequested());
}

}  // namespace
