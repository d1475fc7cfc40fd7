// The DDV/LDV wizard: the options of each method, the distribution and
// limit fields each method sets, the robust block, and its faults.
#include "wizards/regression/ddv_wizard.h"

#include <gtest/gtest.h>

#include "tests/wizards/regression/regression_wizard_fixture.h"
#include "wizards/framework/wizard_state.h"

namespace {

using D = DDVDialogClass;

class DdvWizardTest : public RegressionWizardTest {
 protected:
  static void DdvBasics(WizardSteps& s, int method) {
    s.Choose(D::kDependent, At("Y"));
    s.SetText(D::kRegressors, "X1 X2");
    s.Choose(D::kMethod, method);
    s.Check(D::kRobust, false);
    s.Check(D::kShowOutput, true);
    s.Check(D::kShowVcv, false);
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
      s.SetText(D::kLower, lower);
      s.SetText(D::kUpper, upper);
    };
  };
  const auto none = [](WizardSteps&) {};
  const Case cases[] = {
      {D::kCensored, limits("0", ""), "LDV(LOWER=0,CENSOR=LOWER) Y\n# X1 X2\n"},
      {D::kCensored, limits("0", "10"), "LDV(LOWER=0,UPPER=10,CENSOR=BOTH) Y\n# X1 X2\n"},
      {D::kCensored, limits("", ""), "LDV(CENSOR=NEITHER) Y\n# X1 X2\n"},
      {D::kTruncated, limits("", "Z"), "LDV(UPPER=Z,TRUNCATE=UPPER) Y\n# X1 X2\n"},
      {D::kProbit, none, "DDV(DIST=PROBIT) Y\n# X1 X2\n"},
      {D::kLogit, none, "DDV(DIST=LOGIT) Y\n# X1 X2\n"},
      {D::kBinary, [](WizardSteps& s) { s.Choose(D::kDistribution, 2); }, "DDV(DIST=EXTREME) Y\n# X1 X2\n"},
      {D::kOrdered, [](WizardSteps& s) { s.Choose(D::kDistribution, 1); }, "DDV(TYPE=ORDERED,DIST=LOGIT) Y\n# X1 X2\n"},
      {D::kMultinomial, none, "DDV(TYPE=MULTINOMIAL) Y\n# X1 X2\n"},
      {D::kConditional, limits("Z1", ""), "DDV(TYPE=CONDITIONAL,INDIV=Z1) Y\n# X1 X2\n"},
      {D::kConditional, limits("Z1", "Z2"), "DDV(TYPE=CONDITIONAL,INDIV=Z1,MODES=Z2) Y\n# X1 X2\n"},
      {D::kCount,
       [](WizardSteps& s) {
         s.Check(D::kShowOutput, false);
         s.Check(D::kShowVcv, true);
         s.SetText(D::kSmpl, "D");
         s.SetText(D::kResiduals, "gr");
         s.SetText(D::kEnd, "30");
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
                     DdvBasics(s, D::kProbit);
                     s.Check(D::kRobust, true);
                     s.SetText(D::kLags, "4");
                     s.Choose(D::kWindow, 4);
                   }),
            "DDV(DIST=PROBIT,ROBUST,LWINDOW=PANEL) Y\n# X1 X2\n");
  EXPECT_EQ(TextOf(RunDDVWizard,
                   [](WizardSteps& s) {
                     DdvBasics(s, D::kLogit);
                     s.Check(D::kRobust, true);
                     s.SetText(D::kLags, "2");
                     s.Choose(D::kWindow, 1);
                   }),
            "DDV(DIST=LOGIT,ROBUST,LAGS=2,LWINDOW=NEWEY) Y\n# X1 X2\n");
}

TEST_F(DdvWizardTest, MethodsSetTheDistributionAndShowTheLimitsTheyUse) {
  Look(RunDDVWizard, [](WizardSteps& s) {
    const auto shown = [&](int n) { return s.Dialog().IsControlShown(n) != 0; };
    s.Choose(D::kMethod, D::kBinary);
    s.Choose(D::kDistribution, 2);
    s.Choose(D::kMethod, D::kProbit);
    EXPECT_EQ(s.Selection(D::kDistribution), 0);
    EXPECT_FALSE(s.Enabled(D::kDistribution));
    EXPECT_FALSE(shown(D::kLower));
    // Binary choice takes input again and keeps what stands.
    s.Choose(D::kMethod, D::kBinary);
    EXPECT_TRUE(s.Enabled(D::kDistribution));
    EXPECT_EQ(s.Selection(D::kDistribution), 0);
    s.Choose(D::kMethod, D::kConditional);
    EXPECT_EQ(s.Selection(D::kDistribution), 1);
    EXPECT_TRUE(shown(D::kLower) && shown(D::kUpper));
    EXPECT_EQ(s.Text(D::kLowerLabel), "Individual ID's");
    EXPECT_EQ(s.Text(D::kUpperLabel), "Mode ID's");
    s.Choose(D::kMethod, D::kCount);
    EXPECT_EQ(s.Selection(D::kDistribution), 1);
    EXPECT_FALSE(s.Enabled(D::kDistribution));
    s.Choose(D::kMethod, D::kTruncated);
    EXPECT_EQ(s.Text(D::kLowerLabel), "Lower Limit");
    EXPECT_EQ(s.Selection(D::kDistribution), 0);
    s.Check(D::kRobust, false);
    EXPECT_FALSE(s.Enabled(D::kLags) || s.Enabled(D::kWindow));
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
      {D::kConditional, "  ", "Z2", "This field must not be empty", D::kLower},
      {D::kCensored, "0", "1+", nullptr, D::kUpper},
  };
  for (const Case& c : cases) {
    const auto alerts = Ok(RunDDVWizard, [&](WizardSteps& s) {
      DdvBasics(s, c.method);
      s.SetText(D::kLower, c.lower);
      s.SetText(D::kUpper, c.upper);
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
    EXPECT_EQ(s.Text(D::kRegressors), "X ");
    s.Choose(D::kMethod, D::kCensored);
    s.Check(D::kRobust, true);
    s.SetText(D::kSmpl, "D");
    s.SetText(D::kResiduals, "GR");
    s.Press(D::kClear);
    EXPECT_EQ(s.Selection(D::kMethod), D::kProbit);
    EXPECT_FALSE(s.Checked(D::kRobust));
    EXPECT_EQ(s.Selection(D::kDependent), -1);
    EXPECT_EQ(s.Text(D::kSmpl) + s.Text(D::kResiduals) + s.Text(D::kRegressors), "");
  });
}

}  // namespace
