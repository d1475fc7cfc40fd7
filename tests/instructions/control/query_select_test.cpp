// QUERY's reply parser, the pick list's items and MESSAGE's line breaks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/output/last_regression.h"
#include "instructions/control/control_instructions.h"
#include "instructions/control/select_items.h"
#include "language/dialogs/query_reply.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/scripted_requests.h"

namespace {

class QueryReplyTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    requests_.alert = [](const char* text) {
      alerts.emplace_back(text ? text : "");
      return 1;
    };
    alerts.clear();
    a_ = static_cast<double*>(FindOrCreateVariable("A", typeid_::kReal));
    n_ = static_cast<std::int32_t*>(FindOrCreateVariable("N", typeid_::kInteger));
    *a_ = -1;
    *n_ = -1;
    CurrentQuery() = QueryRequest{};
    CurrentQuery().targets = {{"A", typeid_::kReal, a_}, {"N", typeid_::kInteger, n_}};
  }
  void TearDown() override {
    CurrentQuery() = QueryRequest{};
    InterpreterTest::TearDown();
  }

  static inline std::vector<std::string> alerts;
  double* a_ = nullptr;
  std::int32_t* n_ = nullptr;

 private:
  testsupport::ScriptedRequests requests_;
};

TEST_F(QueryReplyTest, FillsTheVariablesInOrderWhateverTheSeparator) {
  for (const char* reply : {"1.5, 2", "1.5 2", " 1.5 ,2 ", "3.0/2 1+1"}) {
    SCOPED_TRACE(reply);
    *a_ = -1;
    *n_ = -1;
    EXPECT_EQ(ParseQueryReply(reply), 1);
    EXPECT_EQ(*a_, 1.5);
    EXPECT_EQ(*n_, 2);
  }
}

TEST_F(QueryReplyTest, CheckOfZeroRefusesAndKeepsTheOldValues) {
  CurrentQuery().verify = "A > 0";
  CurrentQuery().verifyError = "A must be positive";
  EXPECT_EQ(ParseQueryReply("-3 4"), 0);
  EXPECT_EQ(*a_, -1) << "a refused reply changes nothing";
  EXPECT_EQ(*n_, -1);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "A must be positive");

  CurrentQuery().verifyError.clear();
  EXPECT_EQ(ParseQueryReply("-3 4"), 0);
  EXPECT_EQ(alerts.back(), "Illegal Value");

  EXPECT_EQ(ParseQueryReply("3 4"), 1);
  EXPECT_EQ(*a_, 3);
}

TEST_F(QueryReplyTest, CheckOfMissingIsAccepted) {
  CurrentQuery().verify = "%NA";
  EXPECT_EQ(ParseQueryReply("7 8"), 1);
  EXPECT_EQ(*a_, 7);
  EXPECT_EQ(*n_, 8);
}

TEST_F(QueryReplyTest, ShortOrBadReplyIsRefusedWithItsMessage) {
  EXPECT_EQ(ParseQueryReply("7"), 0);
  EXPECT_EQ(*a_, -1);
  ASSERT_FALSE(alerts.empty());
  EXPECT_NE(alerts.back().find("1215"), std::string::npos);
  EXPECT_NE(alerts.back().find("N"), std::string::npos) << "names the variable without a value";

  EXPECT_EQ(ParseQueryReply("1 +"), 0);
  EXPECT_EQ(*a_, -1);
}

TEST_F(QueryReplyTest, InitialTextOffersTheFirstVariableOnly) {
  *a_ = 2.5;
  EXPECT_EQ(QueryInitialText(CurrentQuery(), true), "2.500000");
  EXPECT_EQ(QueryInitialText(CurrentQuery(), false), "");
}

// OK on the text QUERY(INITIAL) offers for a STRING stores the same text:
// a word is offered as it is, a text with blanks, commas, quotes, an
// opening & or nothing at all as a reply that reads back whole.
TEST_F(QueryReplyTest, OkOnTheOfferedStringNeverChangesIt) {
  auto* text = static_cast<char*>(FindOrCreateVariable("S", typeid_::kString));
  ASSERT_NE(text, nullptr);
  CurrentQuery().targets = {{"S", typeid_::kString, text}};
  struct Case {
    const char* value;
    bool asItIs;  // offered without quotes
  };
  const Case cases[] = {
      {"gamma", true},          {"A", true},  // a word naming a variable is still the word
      {"x+1", true},            {"gamma delta", false}, {" leading", false},     {"trailing ", false},
      {"a,b", false},           {"tab\there", false},   {"", false},             {"'quoted'", false},
      {"\"double\"", false},    {"it's", false},        {"say \"hi\", ok", false}, {"it's \"both\"", false},
      {"'\"'", false},          {"&frozen", false},     {"\xC3\xA9t\xC3\xA9 2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.value + "]");
    std::snprintf(text, 256, "%s", c.value);
    const std::string offered = QueryInitialText(CurrentQuery(), true);
    if (c.asItIs) {
      EXPECT_EQ(offered, c.value);
    }
    std::snprintf(text, 256, "%s", "changed");
    EXPECT_EQ(ParseQueryReply(offered.c_str()), 1) << offered;
    EXPECT_STREQ(text, c.value) << "offered " << offered;
  }
  EXPECT_TRUE(alerts.empty()) << alerts.front();
  // Typed over: the first word of an unquoted reply, as before.
  EXPECT_EQ(ParseQueryReply("gamma delta"), 1);
  EXPECT_STREQ(text, "gamma");
}

TEST_F(QueryReplyTest, MissingValueIsOfferedAsNAAndTheReplyNAStoresIt) {
  *a_ = NAValue;
  const std::string initial = QueryInitialText(CurrentQuery(), true);
  EXPECT_EQ(initial, "NA");
  // OK on the offered text, with the integer after it, in any case and
  // either separator.
  for (const std::string& reply : {initial + " 4", std::string("na,4"), std::string(" Na , 4")}) {
    SCOPED_TRACE(reply);
    *a_ = 1;
    *n_ = -1;
    EXPECT_EQ(ParseQueryReply(reply.c_str()), 1);
    EXPECT_TRUE(IsNA(*a_));
    EXPECT_EQ(*n_, 4);
  }
  EXPECT_TRUE(alerts.empty());
  // A word that only begins with NA is an expression as before: NAB is no
  // variable, and the reply is refused with the value kept.
  *a_ = 1;
  EXPECT_EQ(ParseQueryReply("NAB 4"), 0);
  EXPECT_EQ(*a_, 1);
  // NA for an integer is no integer.
  EXPECT_EQ(ParseQueryReply("2 NA"), 0);
  EXPECT_EQ(*n_, 4);
}

TEST_F(QueryReplyTest, PickListItemsFromStringsIntegersAndLimit) {
  std::vector<std::string> strings;
  for (int i = 1; i <= 25; ++i) strings.push_back("item " + std::to_string(i) + "  \t\xA0");
  std::vector<SelectItem> items;
  EXPECT_EQ(BuildSelectItems(&strings, nullptr, false, false, 0, items), 7);
  ASSERT_EQ(items.size(), 25u);
  EXPECT_STREQ(items[24].text, "item 25");
  EXPECT_EQ(items[24].value, 25);
  BuildSelectItems(&strings, nullptr, false, false, 5, items);
  EXPECT_EQ(items.size(), 5u);

  int raised = 0;
  try {
    BuildSelectItems(nullptr, nullptr, false, false, 0, items);
  } catch (const InterruptException&) {
    raised = LastMessageNumber();
  }
  EXPECT_EQ(raised, 1221);
}

TEST_F(QueryReplyTest, PickListItemsFromTheLastRegressionsRegressors) {
  std::vector<SelectItem> items;
  ForgetLastRegression();
  int raised = 0;
  try {
    BuildSelectItems(nullptr, nullptr, false, true, 0, items);
  } catch (const InterruptException&) {
    raised = LastMessageNumber();
  }
  EXPECT_EQ(raised, 1401);

  // A regression on two regressors, as an estimation saves it.
  RegWork w;
  InitRegWork(w);
  w.regressorCount = 2;
  w.capabilities = 0x3f;
  AllocRegArraysPermanent(w);
  std::snprintf(LabelAt(w, 0), kLabelBytes, "%s", "Constant");
  std::snprintf(LabelAt(w, 1), kLabelBytes, "%s", "X{1}");
  SaveLastRegression(w);
  EXPECT_EQ(BuildSelectItems(nullptr, nullptr, false, true, 0, items), 8);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_STREQ(items[0].text, "Constant");
  EXPECT_STREQ(items[1].text, "X{1}");
  EXPECT_EQ(items[1].value, 2);
  ForgetLastRegression();
}

TEST(MessageLines, BreaksAtBackslashPairsOrTheBlankNearestEighty) {
  EXPECT_EQ(BreakMessageLines("one\\\\two"), "one \ntwo");
  // 100 characters: words of 9 letters and a blank; 80 is a blank's
  // neighbour, so the blank at 79 becomes the break.
  std::string text;
  for (int i = 0; i < 10; ++i) text += std::string(9, static_cast<char>('a' + i)) + " ";
  const std::string broken = BreakMessageLines(text);
  ASSERT_EQ(broken.size(), text.size());
  EXPECT_EQ(broken.find('\n'), 79u);
  EXPECT_EQ(std::count(broken.begin(), broken.end(), '\n'), 1);
}

}  // namespace
