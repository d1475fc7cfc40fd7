// The univariate statistics and covariance matrix wizards: the lines
// each writes, the once-only warning about no chosen operation, the
// saved settings and the checks of their fields.
#include <gtest/gtest.h>

#include "tests/wizards/regression/regression_wizard_fixture.h"
#include "wizards/framework/wizard_state.h"
#include "wizards/statistics/stats_wizard.h"
#include "wizards/statistics/vcv_wizard.h"

namespace {

using StatsW = StatsDialogClass;
using VCVW = VCVDialogClass;

// Checks the lines and refusals of the statistics and covariance wizards through helpers inherited
// from the regression fixture: TextOf gives the text an accepted OK wrote, Ok the alerts and the
// focus left behind, and Look inspects a newly opened dialog. Settings are saved between openings,
// so the order of the calls within a test matters: later openings check what earlier ones left.
// StatsBoxes therefore sets every operation box explicitly.
class StatisticsWizardsTest : public RegressionWizardTest {
 protected:
  // Works on series Y; the three boxes are set whether on or off, since the last OK may have left
  // them checked.
  static void StatsBoxes(WizardSteps& s, bool basic, bool extremes, bool autocorrelations) {
    s.Choose(StatsW::kSeries, At("Y"));
    s.Check(StatsW::kBasic, basic);
    s.Check(StatsW::kExtremes, extremes);
    s.Check(StatsW::kAutocorrelations, autocorrelations);
  }
};

TEST_F(StatisticsWizardsTest, StatisticsWriteOneLineForEachBoxInOrder) {
  EXPECT_EQ(TextOf(RunStatsWizard,
                   [](WizardSteps& s) {
                     StatsBoxes(s, true, true, true);
                     // The sample series applies to STATS and EXTREMUM only; CORRELATE is written
                     // without it.
                     s.SetText(StatsW::kSmpl, "D");
                     s.SetText(StatsW::kNumber, "24");
                     // Burg writes no METHOD option, whereas Yule below does.
                     s.Choose(StatsW::kMethod, StatsW::kBurg);
                   }),
            "STATS(SMPL=D) Y\nEXTREMUM(SMPL=D) Y\nCORRELATE(NUMBER=24) Y\n");
  // Autocorrelations alone: no SMPL; Yule is written; an empty count is
  // not, and shows empty next time; the targets follow.
  EXPECT_EQ(TextOf(RunStatsWizard,
                   [](WizardSteps& s) {
                     StatsBoxes(s, false, false, true);
                     EXPECT_EQ(s.Text(StatsW::kNumber), "24");
                     s.SetText(StatsW::kSmpl, "D");
                     s.SetText(StatsW::kNumber, "");
                     s.SetText(StatsW::kCorrelations, "ac");
                     s.SetText(StatsW::kPartials, "pc");
                     // A start with no end is completed with "*", giving "3 *" after the series
                     // name.
                     s.SetText(StatsW::kStart, "3");
                     s.Choose(StatsW::kMethod, StatsW::kYule);
                   }),
            "CORRELATE(CORRS=ac,PARTIALS=pc,METHOD=YULE) Y 3 *\n");
  Look(RunStatsWizard, [](WizardSteps& s) {
    // The empty count was saved as empty and does not fall back to the earlier 24.
    EXPECT_EQ(s.Text(StatsW::kNumber), "");
    EXPECT_EQ(s.Selection(StatsW::kMethod), StatsW::kYule);
    EXPECT_TRUE(s.Checked(StatsW::kAutocorrelations));
    EXPECT_FALSE(s.Checked(StatsW::kBasic));
  });
}

TEST_F(StatisticsWizardsTest, NoOperationIsQueriedOnceThenOkWritesNothing) {
  // The first OK with no box checked is refused, and the focus goes to the first box.
  auto alerts = Ok(RunStatsWizard, [](WizardSteps& s) { StatsBoxes(s, false, false, false); });
  EXPECT_EQ(alerts, std::vector<std::string>{"You didn't select an operation"});
  EXPECT_EQ(focusAfterOk_, StatsW::kBasic);
  // Text put in ahead of the second try, to show that this OK neither adds to it nor replaces it.
  input_->InsertText("DISPLAY 1\n");
  alerts = Ok(RunStatsWizard, [](WizardSteps& s) { StatsBoxes(s, false, false, false); });
  EXPECT_TRUE(alerts.empty());
  // The focus of 0 tells that the dialog closed at OK: the warning is remembered across openings
  // and not given again.
  EXPECT_EQ(focusAfterOk_, 0);
  EXPECT_EQ(InputText(), "DISPLAY 1\n");
}

TEST_F(StatisticsWizardsTest, StatisticsRefuseACountBelowOneAndATargetThatIsNoSeries) {
  // An existing variable of another type, for the case where a target names something that can't
  // be a series.
  RunLines("DECLARE VECTOR V\n");
  struct Case {
    std::function<void(WizardSteps&)> steps;
    const char* alert;
    int focus;
  };
  const Case cases[] = {
      {[](WizardSteps& s) { s.SetText(StatsW::kNumber, "0"); }, "Value is too Small", StatsW::kNumber},
      {[](WizardSteps& s) { s.SetText(StatsW::kNumber, "x"); }, "Ill-Formatted Number", StatsW::kNumber},
      {[](WizardSteps& s) { s.SetText(StatsW::kPartials, "V"); }, "V is already in use as a VECTOR[REAL]", StatsW::kPartials},
  };
  for (const Case& c : cases) {
    const auto alerts = Ok(RunStatsWizard, [&](WizardSteps& s) {
      StatsBoxes(s, false, false, true);
      // The count and the partials are emptied before the case's own step, so the field it fills
      // is the only one that can be refused.
      s.SetText(StatsW::kNumber, "");
      s.SetText(StatsW::kPartials, "");
      c.steps(s);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(focusAfterOk_, c.focus);
  }
}

TEST_F(StatisticsWizardsTest, CovarianceMatrixOfAVariableList) {
  // Sets both boxes each time, as their last states are saved.
  const auto vcv = [](const char* variables, bool print, bool center) {
    return [=](WizardSteps& s) {
      s.SetText(VCVW::kVariables, variables);
      s.Check(VCVW::kPrint, print);
      s.Check(VCVW::kCenter, center);
    };
  };
  // Printing is the default, so the checked box writes nothing and the cleared one writes NOPRINT;
  // CENTER is written when its box is checked.
  EXPECT_EQ(TextOf(RunVCVWizard, vcv("X1 X2 X3", true, true)), "VCV(CENTER)\n# X1 X2 X3\n");
  EXPECT_EQ(TextOf(RunVCVWizard,
                   [&](WizardSteps& s) {
                     // Semicolons separate names as blanks do, and the names are written in
                     // capitals: "x1;x2" becomes "# X1 X2".
                     vcv("x1;x2", false, false)(s);
                     s.SetText(VCVW::kSmpl, "D");
                     s.SetText(VCVW::kSpread, "Z");
                     s.SetText(VCVW::kStart, "2");
                     s.SetText(VCVW::kEnd, "20");
                   }),
            "VCV(SMPL=D,SPREAD=Z,NOPRINT) 2 20\n# X1 X2\n");
  Look(RunVCVWizard, [](WizardSteps& s) {
    EXPECT_FALSE(s.Checked(VCVW::kPrint));
    EXPECT_FALSE(s.Checked(VCVW::kCenter));
  });
  // The list is not remembered for later variable pickers.
  EXPECT_EQ(LastVariableList(), nullptr);
  // A list of blanks counts as empty and is refused, with the focus on the list.
  const auto alerts = Ok(RunVCVWizard, vcv("  ", true, false));
  EXPECT_EQ(alerts, std::vector<std::string>{"You need at least one variable"});
  EXPECT_EQ(focusAfterOk_, VCVW::kVariables);
}

}  // namespace
