// Statistics > Regression Tests over a last regression with the
// coefficients CONSTANT, X1, X2 and X3: the chooser, the exclusion test,
// the other constant restrictions and the general linear restrictions,
// with what a person types into their cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <string>
#include <vector>

#include "estimation/output/last_regression.h"
#include "platform/key_codes.h"
#include "platform/recording_window_system.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/regression_tests/regression_test_templates.h"
#include "wizards/regression_tests/regression_test_wizards.h"

namespace {

using RtConstant = ConstantRestrictionDialogClass;

// The saved image of a regression on the labelled coefficients.
void RestrictionsSaveRegression(const std::vector<std::string>& labels, int capabilities) {
  RegWork w;
  InitRegWork(w);
  w.regressorCount = static_cast<std::int32_t>(labels.size());
  AllocRegArraysPermanent(w);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    std::memset(LabelAt(w, static_cast<std::int32_t>(i)), 0, kLabelBytes);
    std::strncpy(LabelAt(w, static_cast<std::int32_t>(i)), labels[i].c_str(), kLabelBytes - 1);
  }
  w.capabilities = capabilities;
  SaveLastRegression(w);
}

class RegressionTestWizardsTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    ForgetLastRegression();
    RestrictionsSaveRegression({"Constant", "X1", "X2", "X3"}, 0xFF);
  }
  void TearDown() override {
    ForgetLastRegression();
    WizardDriverTest::TearDown();
  }
  void Clear() {
    input_->SelectAllText();
    input_->DeleteSelection();
  }
  // The chooser takes the kind; then steps fill its dialog and press OK
  // (a refused OK is followed by Cancel). The alerts.
  std::vector<std::string> Restrict(int kind, const std::function<void(WizardSteps&)>& steps) {
    Clear();
    Next([kind](WizardSteps& s) {
      EXPECT_EQ(s.Title(), "Regression Restrictions");
      s.Press(kChooserExclusion + kind);
      s.Press(platform::kOkId);
    });
    Next([&steps](WizardSteps& s) {
      steps(s);
      if (s.Ended()) return;
      s.Press(platform::kOkId);
      if (!s.Ended()) s.Press(platform::kCancelId);
    });
    return Run([&] { RunRegressionTestsWizard(*workbench_); });
  }
  // Types the cells' texts, by (row, column), into the table of the
  // restriction dialog, as a person moves from cell to cell.
  void RestrictionsType(WizardSteps& s, const std::vector<std::tuple<int, int, std::string>>& cells) {
    auto& dialog = dynamic_cast<RtConstant&>(s.Dialog());
    LastRegressRestrict& table = *dialog.Table();
    for (const auto& [row, column, text] : cells) {
      table.SetCurrentCell(row, column, 1);
      system_.EditControls().Type(table.CellEditor()->Box(), text);
    }
  }
};

TEST_F(RegressionTestWizardsTest, NoUsableRegressionShowsWhyAndOpensNothing) {
  for (const bool exists : {false, true}) {
    ForgetLastRegression();
    if (exists) RestrictionsSaveRegression({"Constant", "X1"}, 1);  // not testable
    EXPECT_EQ(Run([&] { RunRegressionTestsWizard(*workbench_); }),
              std::vector<std::string>{"No Regression to Use or Regression Isn't Correct Form"});
  }
  EXPECT_EQ(InputText(), "");
}

TEST_F(RegressionTestWizardsTest, ExclusionWritesTheTickedCoefficientNumbersAndTheQuotedTitle) {
  auto alerts = Restrict(kExclusionRestrictions, [](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Exclusion Test");
    EXPECT_EQ(s.Rows(kRestrictionItems), (std::vector<std::string>{"Constant", "X1", "X2", "X3"}));
    s.SetText(kRestrictionTitle, "joint");
    s.SelectRows(kRestrictionItems, {2, 3});
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "TEST(ZEROS,TITLE='joint')\n# 3 4\n");

  alerts = Restrict(kExclusionRestrictions, [](WizardSteps& s) { s.SetText(kRestrictionTitle, "  "); });
  EXPECT_EQ(alerts, std::vector<std::string>{"No Regressors Selected"});
  EXPECT_EQ(InputText(), "");
  alerts = Restrict(kExclusionRestrictions, [](WizardSteps& s) { s.SelectRows(kRestrictionItems, {1}); });
  EXPECT_EQ(InsertedText(), "TEST(ZEROS)\n# 2\n");
}

// A title is written between single quotes, or between double ones when
// it holds an apostrophe, so that TEST reads it back whole; one holding
// both kinds is refused where it is typed, in every restriction dialog.
TEST_F(RegressionTestWizardsTest, TitlesAreQuotedSoThatTheyReadBackWhole) {
  struct TitleCase {
    const char* title;
    const char* written;  // null: refused
  };
  const TitleCase cases[] = {
      {"it's joint", "TEST(ZEROS,TITLE=\"it's joint\")\n# 3\n"},
      {"the \"joint\" test", "TEST(ZEROS,TITLE='the \"joint\" test')\n# 3\n"},
      {"it's \"joint\"", nullptr},
  };
  for (const TitleCase& c : cases) {
    const auto alerts = Restrict(kExclusionRestrictions, [&](WizardSteps& s) {
      s.SetText(kRestrictionTitle, c.title);
      s.SelectRows(kRestrictionItems, {2});
    });
    if (c.written) {
      EXPECT_TRUE(alerts.empty()) << c.title;
      EXPECT_EQ(InsertedText(), c.written);
    } else {
      ASSERT_EQ(alerts.size(), 1u) << c.title;
      EXPECT_NE(alerts[0].find("1975"), std::string::npos) << alerts[0];
      EXPECT_EQ(InputText(), "");
    }
  }
  for (const int kind : {kConstantRestrictions, kGeneralRestrictions}) {
    const auto alerts = Restrict(kind, [this](WizardSteps& s) {
      RestrictionsType(s, {{0, 0, "1"}});
      s.SetText(kRestrictionTitle, "it's \"joint\"");
    });
    ASSERT_EQ(alerts.size(), 1u) << kind;
    EXPECT_NE(alerts[0].find("1975"), std::string::npos) << alerts[0];
  }
  const auto alerts = Restrict(kGeneralRestrictions, [this](WizardSteps& s) {
    RestrictionsType(s, {{0, 0, "1"}});
    s.SetText(kRestrictionTitle, "it's");
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText().substr(0, 25), "RESTRICT(TITLE=\"it's\") 1\n");
}

TEST_F(RegressionTestWizardsTest, OtherConstantsLeaveMissingCellsOutAndStoreTheLastTypedValue) {
  auto alerts = Restrict(kConstantRestrictions, [this](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "General Restrictions");
    // The second value is typed and OK pressed at once.
    RestrictionsType(s, {{0, 1, "1"}, {0, 2, "NA"}, {0, 3, "0.5"}});
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "TEST(NOZEROS)\n# 2 4\n# 1 0.5\n");

  // "NA", "na", "." and a blank are missing: no test value at all.
  alerts = Restrict(kConstantRestrictions, [this](WizardSteps& s) {
    RestrictionsType(s, {{0, 0, "na"}, {0, 1, "."}, {0, 2, ""}, {0, 3, "NA"}});
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"No Test Values Provided"});
  EXPECT_EQ(InputText(), "");

  // Digits that make no number are refused where they are typed.
  alerts = Restrict(kConstantRestrictions, [this](WizardSteps& s) {
    RestrictionsType(s, {{0, 0, "1x2"}});
    auto& table = *dynamic_cast<RtConstant&>(s.Dialog()).Table();
    EXPECT_EQ(table.SetCurrentCell(0, 1, 0), 0);
    EXPECT_TRUE(std::isnan(table.Value(0, 0)));
  });
  EXPECT_EQ(alerts, (std::vector<std::string>{"Bad number", "Bad number"}));
  EXPECT_EQ(InputText(), "");
}

// Escape in a cell is the dialog's Cancel, typed or untouched; Enter
// stores the typed value and OK writes it.
TEST_F(RegressionTestWizardsTest, EscapeInACellCancelsTheTableDialogs) {
  for (const int kind : {kConstantRestrictions, kGeneralRestrictions}) {
    for (const char* typed : {"", "2.5"}) {
      bool ended = false;
      Restrict(kind, [&](WizardSteps& s) {
        auto& table = *dynamic_cast<RtConstant&>(s.Dialog()).Table();
        if (*typed) system_.EditControls().Type(table.CellEditor()->Box(), typed);
        system_.EditControls().PressKey(table.CellEditor()->Box(), platform::kVkEscape);
        ended = s.Ended();
      });
      EXPECT_TRUE(ended) << kind << " '" << typed << "'";
      EXPECT_EQ(InputText(), "") << kind << " '" << typed << "'";
    }
  }
  const auto alerts = Restrict(kConstantRestrictions, [this](WizardSteps& s) {
    auto& table = *dynamic_cast<RtConstant&>(s.Dialog()).Table();
    table.SetCurrentCell(0, 2, 1);
    system_.EditControls().Type(table.CellEditor()->Box(), "9");
    system_.EditControls().PressKey(table.CellEditor()->Box(), platform::kVkReturn);
    EXPECT_FALSE(s.Ended());
    EXPECT_EQ(table.Value(0, 2), 9.0);
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "TEST(NOZEROS)\n# 3\n# 9\n");
}

TEST_F(RegressionTestWizardsTest, GeneralRestrictionsWriteEveryWeightedRowWhereverZeroRowsStand) {
  struct Case {
    std::vector<std::tuple<int, int, std::string>> cells;
    const char* text;
  };
  const Case cases[] = {
      // Rows 1 and 2, row 3 all 0.
      {{{0, 1, "1"}, {0, 2, "-1"}, {1, 1, "1"}, {1, 2, "1"}, {1, 3, "1"}, {1, 4, "1"}},
       "RESTRICT 2\n# 2 3\n# 1 -1 0\n# 2 3 4\n# 1 1 1 1\n"},
      // The same rows as rows 1 and 3, with a blank weight (0) between.
      {{{0, 1, "1"}, {0, 2, "-1"}, {2, 1, "1"}, {2, 2, "1"}, {2, 3, "1"}, {2, 4, "1"}, {1, 2, ""}},
       "RESTRICT 2\n# 2 3\n# 1 -1 0\n# 2 3 4\n# 1 1 1 1\n"},
      // A right-hand side alone weighs nothing.
      {{{3, 0, "2"}, {0, 4, "5"}}, "RESTRICT 1\n# 1\n# 2 0\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = Restrict(kGeneralRestrictions, [&](WizardSteps& s) {
      const auto& table = *dynamic_cast<RtConstant&>(s.Dialog()).Table();
      EXPECT_EQ(table.Rows(), 4);
      EXPECT_EQ(table.Columns(), 5);
      RestrictionsType(s, c.cells);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }
  const auto alerts = Restrict(kGeneralRestrictions, [this](WizardSteps& s) { RestrictionsType(s, {{0, 4, "3"}}); });
  EXPECT_EQ(alerts, std::vector<std::string>{"No Test Values Provided"});
  EXPECT_EQ(InputText(), "");
}

TEST_F(RegressionTestWizardsTest, TheTablesShowLabelsTitlesAndFormattedValues) {
  Restrict(kGeneralRestrictions, [this](WizardSteps& s) {
    auto& table = *dynamic_cast<RtConstant&>(s.Dialog()).Table();
    std::string text;
    int alignment = 0;
    table.GetColumnTitle(2, text, &alignment);
    EXPECT_EQ(text, "X2");
    table.GetColumnTitle(4, text, &alignment);
    EXPECT_EQ(text, "=");
    table.GetRowTitle(1, text, &alignment);
    EXPECT_EQ(text, "Restr 2");
    RestrictionsType(s, {{0, 1, "0.25"}, {1, 1, "1"}});
    CellInfo info;
    table.GetCellText(0, 1, text, &info);
    EXPECT_EQ(text, "       0.250000");
    s.Press(platform::kCancelId);
  });
  Restrict(kConstantRestrictions, [](WizardSteps& s) {
    auto& table = *dynamic_cast<RtConstant&>(s.Dialog()).Table();
    std::string text;
    int alignment = 0;
    table.GetRowTitle(0, text, &alignment);
    EXPECT_EQ(text, "Test Value");
    EXPECT_EQ(table.Rows(), 1);
    EXPECT_EQ(table.Columns(), 4);
    s.Press(platform::kCancelId);
  });
  EXPECT_EQ(InputText(), "");
}

}  // namespace
