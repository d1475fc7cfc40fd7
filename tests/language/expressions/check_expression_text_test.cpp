// The quiet check shows an error in an alert box and returns 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/expressions/check_expression_text.h"
#include "tests/language/expressions/expression_fixture.h"
#include "tests/support/scripted_requests.h"

namespace {

std::vector<std::string>& Alerts() {
  static std::vector<std::string> alerts;
  return alerts;
}
int RecordAlert(const char* text) {
  Alerts().emplace_back(text);
  return 1;
}

class CheckTextTest : public ExpressionTest {
 protected:
  void SetUp() override {
    ExpressionTest::SetUp();
    requests_.alert = RecordAlert;
    Alerts().clear();
  }
  void TearDown() override {
    ExpressionTest::TearDown();
  }
  testsupport::ScriptedRequests requests_;
};

TEST_F(CheckTextTest, GoodTextPassesAndBadTextIsShownInAnAlert) {
  Variable("TOTAL", typeid_::kInteger);
  EXPECT_EQ(CheckExpressionText("TOTAL + 1", typeid_::kAny), 1);
  EXPECT_TRUE(Alerts().empty());
  struct Case {
    const char* text;
    int error;
  };
  const Case cases[] = {{"(1+2", 120}, {"TOTL + 1", 111}, {"\"a\" * 2", 127}, {"TOTAL = \"a\"", 122}};
  for (const Case& c : cases) {
    Alerts().clear();
    sink.lines.clear();
    EXPECT_EQ(CheckExpressionText(c.text, typeid_::kAny), 0) << c.text;
    EXPECT_EQ(LastMessageNumber(), c.error) << c.text;
    ASSERT_EQ(Alerts().size(), 1u) << c.text;
    // No marker and no nearest-name hints on the output.
    EXPECT_EQ(sink.All().find("<<<<"), std::string::npos) << c.text;
    EXPECT_EQ(sink.All().find("Is it possible"), std::string::npos) << c.text;
  }
  // The message mode is back to normal afterwards.
  EXPECT_EQ(MessageMode(), kMessageNormal);
}

}  // namespace
