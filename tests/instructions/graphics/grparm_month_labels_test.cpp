// GRPARM's month labels: twelve texts replace a table, another count warns
// and leaves it, and END(RESET) clears all three.
#include <gtest/gtest.h>

#include "graphics/settings/graph_settings.h"
#include "graphics/settings/month_labels.h"
#include "instructions/graphics/graphics_instructions.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/declare_instructions.h"
#include "tests/language/interpreter/interpreter_fixture.h"

namespace {

// Fixture for state that outlives a single test: the month label tables and the settings behind
// TheGraphSettings() are shared, so each test starts with no tables, and the settings it found are
// put back afterwards.
class GrparmMonthLabelsTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    RegisterInterpreterInstructions();
    RegisterDeclarationInstructions();
    RegisterGrparmInstruction();
    ClearMonthLabels();
    // A copy by value, so TearDown can undo what a program sets through GRPARM, such as the KEY
    // font 22 below.
    saved_ = TheGraphSettings();
  }
  void TearDown() override {
    TheGraphSettings() = saved_;
    ClearMonthLabels();
    InterpreterTest::TearDown();
  }

 private:
  GraphSettings saved_;
};

TEST_F(GrparmMonthLabelsTest, TwelveLabelsSetATableAndEndResetClearsThem) {
  RunProgram(
      "DECLARE VECTOR[STRING] FULL(12) SHORT(12) ELEVEN(11)\n"
      "COMPUTE FULL(1) = \"Januar\", FULL(12) = \"Dezember\"\n"
      "COMPUTE SHORT(3) = \"Mrz\"\n"
      "GRPARM(CML=FULL,SML=SHORT)\n"
      "GRPARM(LML=ELEVEN) KEY 22\n");
  // A null pointer means that no table is set; otherwise index 0 holds the program's element 1.
  const std::vector<std::string>* full = MonthLabels(MonthLabelKind::kFull);
  ASSERT_NE(full, nullptr) << sink.All();
  EXPECT_EQ((*full)[0], "Januar");
  // FULL(2) is never assigned, and its empty text still becomes part of the table.
  EXPECT_EQ((*full)[1], "");
  EXPECT_EQ((*full)[11], "Dezember");
  ASSERT_NE(MonthLabels(MonthLabelKind::kShort), nullptr);
  EXPECT_EQ((*MonthLabels(MonthLabelKind::kShort))[2], "Mrz");
  // Eleven labels: a warning, no table, and the role pair still applies.
  EXPECT_EQ(MonthLabels(MonthLabelKind::kLetter), nullptr);
  EXPECT_NE(sink.All().find("## 605 The array must be 12 by 1, but it is 11 by 1"), std::string::npos) << sink.All();
  EXPECT_EQ(TheGraphSettings()[GraphSettings::kKeyFont], 22);

  // Both tables were shown to be set above, so null afterwards is the work of the reset.
  ExecuteEndReset();
  EXPECT_EQ(MonthLabels(MonthLabelKind::kFull), nullptr);
  EXPECT_EQ(MonthLabels(MonthLabelKind::kShort), nullptr);
}

}  // namespace
