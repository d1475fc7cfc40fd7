// Overrides of the window requests: what they override, what they pass on
// to the requests in force before them, and what is in force once they go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/requests_override.h"

namespace {

std::vector<std::string> heard;

class LoudAlerts : public RequestsOverride {
 public:
  int Alert(const char* text) override {
    heard.push_back(std::string("alert ") + text);
    return 7;
  }
};

class AlwaysYes : public RequestsOverride {
 public:
  int AskYesNo(const char* text, int) override {
    heard.push_back(std::string("asked ") + text);
    return 1;
  }
};

// The batch requests answer a question with its default and an alert with 1.
TEST(RequestsOverride, OverridesItsOwnCallsAndPassesTheRestOnNestedAndUndone) {
  heard.clear();
  {
    LoudAlerts outer;
    EXPECT_EQ(Requests().Alert("a"), 7);
    EXPECT_EQ(Requests().AskYesNo("q", 0), 0);  // the batch default
    {
      AlwaysYes inner;
      EXPECT_EQ(&Requests(), &inner);
      EXPECT_EQ(Requests().AskYesNo("q", 0), 1);
      EXPECT_EQ(Requests().Alert("b"), 7);  // passed on to the outer one
    }
    EXPECT_EQ(&Requests(), &outer);
    EXPECT_EQ(Requests().AskYesNo("r", 0), 0);
    EXPECT_EQ(Requests().Alert("c"), 7);
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(Requests().Alert("d"), 1);  // the batch requests: to standard error
  EXPECT_NE(testing::internal::GetCapturedStderr().find("d"), std::string::npos);
  EXPECT_EQ(heard, (std::vector<std::string>{"alert a", "asked q", "alert b", "alert c"}));
}

}  // namespace
