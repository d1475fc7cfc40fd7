// The univariate statistics and covariance matrix wizards: the lines
// each writes, the once-only warning about no chosen operation, the
// saved settings and the checks of their fields.
#include <gtest/gtest.h>

#include "tests/wizards/regression/regression_wizard_fixture.h"
#include "wizards/framework/wizard_state.h"
#include "wizards/statistics/stats_wizard.h"
#include "wizards/statistics/vcv_wizard.h"

namespace {

using S = StatsDialogClass;
using V = VCVDialogClass;

class StatisticsWizardsTest : public RegressionWizardTest {
 protected:
  static void StatsBoxes(WizardSteps& s, bool basic, bool extremes, bool autocorrelations) {
    s.Choose(S::kSeries, At("Y"));
    s.Check(S::kBasic, basic);
    s.Check(S::kExtremes, extremes);
    s.Check(S::kAutocorrelations, autocorrelations);
  }
};

TEST_F(StatisticsWizardsTest, StatisticsWriteOneLineForEachBoxInOrder) {
  EXPECT_EQ(TextOf(RunStatsWizard,
                   [](WizardSteps& s) {
                     StatsBoxes(s, true, true, true);
                     s.SetText(S::kSmpl, "D");
                     s.SetText(S::kNumber, "24");
                     s.Choose(S::kMethod, S::kBurg);
                   }),
            "STATS(SMPL=D) Y\nEXTREMUM(SMPL=D) Y\nCORRELATE(NUMBER=24) Y\n");
  // Autocorrelations alone: no SMPL; Yule is written; an empty count is
  // not, and shows empty next time; the targets follow.
  EXPECT_EQ(TextOf(RunStatsWizard,
                   [](WizardSteps& s) {
                     StatsBoxes(s, false, false, true);
                     EXPECT_EQ(s.Text(S::kNumber), "24");
                     s.SetText(S::kSmpl, "D");
                     s.SetText(S::kNumber, "");
                     s.SetText(S::kCorrelations, "ac");
                     s.SetText(S::kPartials, "pc");
                     s.SetText(S::kStart, "3");
                     s.Choose(S::kMethod, S::kYule);
                   }),
            "CORRELATE(CORRS=ac,PARTIALS=pc,METHOD=YULE) Y 3 *\n");
  Look(RunStatsWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Text(S::kNumber), "");
    EXPECT_EQ(s.Selection(S::kMethod), S::kYule);
    EXPECT_TRUE(s.Checked(S::kAutocorrelations));
    EXPECT_FALSE(s.Checked(S::kBasic));
  });
}

TEST_F(StatisticsWizardsTest, NoOperationIsQueriedOnceThenOkWritesNothing) {
  auto alerts = Ok(RunStatsWizard, [](WizardSteps& s) { StatsBoxes(s, false, false, false); });
  EXPECT_EQ(alerts, std::vector<std::string>{"You didn't select an operation"});
  EXPECT_EQ(focusAfterOk_, S::kBasic);
  input_->InsertText("DISPLAY 1\n");
  alerts = Ok(RunStatsWizard, [](WizardSteps& s) { StatsBoxes(s, false, false, false); });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(focusAfterOk_, 0);
  EXPECT_EQ(InputText(), "DISPLAY 1\n");
}

TEST_F(StatisticsWizardsTest, StatisticsRefuseACountBelowOneAndATargetThatIsNoSeries) {
  RunLines("DECLARE VECTOR V\n");
  struct Case {
    std::function<void(WizardSteps&)> steps;
    const char* alert;
    int focus;
  };
  const Case cases[] = {
      {[](WizardSteps& s) { s.SetText(S::kNumber, "0"); }, "Value is too Small", S::kNumber},
      {[](WizardSteps& s) { s.SetText(S::kNumber, "x"); }, "Ill-Formatted Number", S::kNumber},
      {[](WizardSteps& s) { s.SetText(S::kPartials, "V"); }, "V is already in use as a VECTOR[REAL]", S::kPartials},
  };
  for (const Case& c : cases) {
    const auto alerts = Ok(RunStatsWizard, [&](WizardSteps& s) {
      StatsBoxes(s, false, false, true);
      s.SetText(S::kNumber, "");
      s.SetText(S::kPartials, "");
      c.steps(s);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(focusAfterOk_, c.focus);
  }
}

TEST_F(StatisticsWizardsTest, CovarianceMatrixOfAVariableList) {
  const auto vcv = [](const char* variables, bool print, bool center) {
    return [=](WizardSteps& s) {
      s.SetText(V::kVariables, variables);
      s.Check(V::kPrint, print);
      s.Check(V::kCenter, center);
    };
  };
  EXPECT_EQ(TextOf(RunVCVWizard, vcv("X1 X2 X3", true, true)), "VCV(CENTER)\n# X1 X2 X3\n");
  EXPECT_EQ(TextOf(RunVCVWizard,
                   [&](WizardSteps& s) {
                     vcv("x1;x2", false, false)(s);
                     s.SetText(V::kSmpl, "D");
                     s.SetText(V::kSpread, "Z");
                     s.SetText(V::kStart, "2");
                     s.SetText(V::kEnd, "20");
                   }),
            "VCV(SMPL=D,SPREAD=Z,NOPRINT) 2 20\n# X1 X2\n");
  Look(RunVCVWizard, [](WizardSteps& s) {
    EXPECT_FALSE(s.Checked(V::kPrint));
    EXPECT_FALSE(s.Checked(V::kCenter));
  });
  // The list is not remembered for later variable pickers.
  EXPECT_EQ(LastVariableList(), nullptr);
  const auto alerts = Ok(RunVCVWizard, vcv("  ", true, false));
  EXPECT_EQ(alerts, std::vector<std::string>{"You need at least one variable"});
  EXPECT_EQ(focusAfterOk_, V::kVariables);
}

}  // namespace
