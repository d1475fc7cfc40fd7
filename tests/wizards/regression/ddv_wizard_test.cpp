// The DDV/LDV wizard: the options of each method, the distribution and
// limit fields each method sets, the robust block, and its faults.
#include "wizards/regression/ddv_wizard.h"

#include <gtest/gtest.h>

#include "tests/wizards/regression/regression_wizard_fixture.h"
#include "wizards/framework/wizard_state.h"

namespace {

using DDVW = DDVDialogClass;

class DdvWizardTest : public RegressionWizardTest {
 protected:
  static void DdvBasics(WizardSteps& s, int method) {
    s.Choose(DDVW::kDependent, At("Y"));
    s.SetText(DDVW::kRegressors, "X1 X2");
    s.Choose(DDVW::kMethod, method);
    s.Check(DDVW::kRobust, false);
    s.Check(DDVW::kShowOutput, true);
    s.Check(DDVW::kShowVcv, false);
  }
};

TEST_F(DdvWizardTest, EachMethodWritesItsOptions) {
  struct Case {
    int method;
    std::function<void(WizardSteps&)> steps;
    const char* text;
  };
  const auto limits = [](const char* lower, const char* upper) {
    return [=](WizardSteps& s) {
      s.SetText(DDVW::kLower, lower);
      s.SetText(DDVW::kUpper, upper);
    };
  };
  const auto none = [](WizardSteps&) {};
  const Case cases[] = {
      {DDVW::kCensored, limits("0", ""), "LDV(LOWER=0,CENSOR=LOWER) Y\n# X1 X2\n"},
      {DDVW::kCensored, limits("0", "10"), "LDV(LOWER=0,UPPER=10,CENSOR=BOTH) Y\n# X1 X2\n"},
      {DDVW::kCensored, limits("", ""), "LDV(CENSOR=NEITHER) Y\n# X1 X2\n"},
      {DDVW::kTruncated, limits("", "Z"), "LDV(UPPER=Z,TRUNCATE=UPPER) Y\n# X1 X2\n"},
      {DDVW::kProbit, none, "DDV(DIST=PROBIT) Y\n# X1 X2\n"},
      {DDVW::kLogit, none, "DDV(DIST=LOGIT) Y\n# X1 X2\n"},
      {DDVW::kBinary, [](WizardSteps& s) { s.Choose(DDVW::kDistribution, 2); }, "DDV(DIST=EXTREME) Y\n# X1 X2\n"},
      {DDVW::kOrdered, [](WizardSteps& s) { s.Choose(DDVW::kDistribution, 1); }, "DDV(TYPE=ORDERED,DIST=LOGIT) Y\n# X1 X2\n"},
      {DDVW::kMultinomial, none, "DDV(TYPE=MULTINOMIAL) Y\n# X1 X2\n"},
      {DDVW::kConditional, limits("Z1", ""), "DDV(TYPE=CONDITIONAL,INDIV=Z1) Y\n# X1 X2\n"},
      {DDVW::kConditional, limits("Z1", "Z2"), "DDV(TYPE=CONDITIONAL,INDIV=Z1,MODES=Z2) Y\n# X1 X2\n"},
      {DDVW::kCount,
       [](WizardSteps& s) {
         s.Check(DDVW::kShowOutput, false);
         s.Check(DDVW::kShowVcv, true);
         s.SetText(DDVW::kSmpl, "D");
         s.SetText(DDVW::kResiduals, "gr");
         s.SetText(DDVW::kEnd, "30");
       },
       "DDV(TYPE=COUNT,NOPRINT,SMPL=D,VCV,GRESIDS=GR) Y * 30\n# X1 X2\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf(RunDDVWizard,
                     [&](WizardSteps& s) {
                       DdvBasics(s, c.method);
                       c.steps(s);
                     }),
              c.text)
        << c.method;
  }
  // The dependent variable becomes the current series.
  EXPECT_EQ(WizardCurrentSeries(), Series("Y"));
}

TEST_F(DdvWizardTest, RobustWithPanelClustersWritesNoLags) {
  PanelCalendar();
  EXPECT_EQ(TextOf(RunDDVWizard,
                   [](WizardSteps& s) {
                     DdvBasics(s, DDVW::kProbit);
                     s.Check(DDVW::kRobust, true);
                     s.SetText(DDVW::kLags, "4");
                     s.Choose(DDVW::kWindow, 4);
                   }),
            "DDV(DIST=PROBIT,ROBUST,LWINDOW=PANEL) Y\n# X1 X2\n");
  EXPECT_EQ(TextOf(RunDDVWizard,
                   [](WizardSteps& s) {
                     DdvBasics(s, DDVW::kLogit);
                     s.Check(DDVW::kRobust, true);
                     s.SetText(DDVW::kLags, "2");
                     s.Choose(DDVW::kWindow, 1);
                   }),
            "DDV(DIST=LOGIT,ROBUST,LAGS=2,LWINDOW=NEWEY) Y\n# X1 X2\n");
}

TEST_F(DdvWizardTest, MethodsSetTheDistributionAndShowTheLimitsTheyUse) {
  Look(RunDDVWizard, [](WizardSteps& s) {
    const auto shown = [&](int n) { return s.Dialog().IsControlShown(n) != 0; };
    s.Choose(DDVW::kMethod, DDVW::kBinary);
    s.Choose(DDVW::kDistribution, 2);
    s.Choose(DDVW::kMethod, DDVW::kProbit);
    EXPECT_EQ(s.Selection(DDVW::kDistribution), 0);
    EXPECT_FALSE(s.Enabled(DDVW::kDistribution));
    EXPECT_FALSE(shown(DDVW::kLower));
    // Binary choice takes input again and keeps what stands.
    s.Choose(DDVW::kMethod, DDVW::kBinary);
    EXPECT_TRUE(s.Enabled(DDVW::kDistribution));
    EXPECT_EQ(s.Selection(DDVW::kDistribution), 0);
    s.Choose(DDVW::kMethod, DDVW::kConditional);
    EXPECT_EQ(s.Selection(DDVW::kDistribution), 1);
    EXPECT_TRUE(shown(DDVW::kLower) && shown(DDVW::kUpper));
    EXPECT_EQ(s.Text(DDVW::kLowerLabel), "Individual ID's");
    EXPECT_EQ(s.Text(DDVW::kUpperLabel), "Mode ID's");
    s.Choose(DDVW::kMethod, DDVW::kCount);
    EXPECT_EQ(s.Selection(DDVW::kDistribution), 1);
    EXPECT_FALSE(s.Enabled(DDVW::kDistribution));
    s.Choose(DDVW::kMethod, DDVW::kTruncated);
    EXPECT_EQ(s.Text(DDVW::kLowerLabel), "Lower Limit");
    EXPECT_EQ(s.Selection(DDVW::kDistribution), 0);
    s.Check(DDVW::kRobust, false);
    EXPECT_FALSE(s.Enabled(DDVW::kLags) || s.Enabled(DDVW::kWindow));
  });
}

TEST_F(DdvWizardTest, ConditionalLogitNeedsItsIndividualsAndLimitsMustCompile) {
  struct Case {
    int method;
    const char* lower;
    const char* upper;
    const char* alert;
    int focus;
  };
  const Case cases[] = {
      {DDVW::kConditional, "  ", "Z2", "This field must not be empty", DDVW::kLower},
      {DDVW::kCensored, "0", "1+", nullptr, DDVW::kUpper},
  };
  for (const Case& c : cases) {
    const auto alerts = Ok(RunDDVWizard, [&](WizardSteps& s) {
      DdvBasics(s, c.method);
      s.SetText(DDVW::kLower, c.lower);
      s.SetText(DDVW::kUpper, c.upper);
    });
    ASSERT_EQ(alerts.size(), 1u) << c.method;
    if (c.alert) {
      EXPECT_EQ(alerts.front(), c.alert);
    }
    EXPECT_EQ(focusAfterOk_, c.focus) << c.method;
  }
  EXPECT_EQ(InputText(), "");
}

TEST_F(DdvWizardTest, ClearSettingsGoesBackToProbitWithAnEmptyForm) {
  SaveRegression("Y", {{"X", 0}}, 0x3f);
  Look(RunDDVWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Text(DDVW::kRegressors), "X ");
    s.Choose(DDVW::kMethod, DDVW::kCensored);
    s.Check(DDVW::kRobust, true);
    s.SetText(DDVW::kSmpl, "D");
    s.SetText(DDVW::kResiduals, "GR");
    s.Press(DDVW::kClear);
    EXPECT_EQ(s.Selection(DDVW::kMethod), DDVW::kProbit);
    EXPECT_FALSE(s.Checked(DDVW::kRobust));
    EXPECT_EQ(s.Selection(DDVW::kDependent), -1);
    EXPECT_EQ(s.Text(DDVW::kSmpl) + s.Text(DDVW::kResiduals) + s.Text(DDVW::kRegressors), "");
  });
}

}  // namespace
