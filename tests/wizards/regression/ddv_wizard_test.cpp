// The DDV/LDV wizard: the options of each method, the distribution and
// limit fields each method sets, the robust block, and its faults.
#include "wizards/regression/ddv_wizard.h"

#include <gtest/gtest.h>

#include "tests/wizards/regression/regression_wizard_fixture.h"
#include "wizards/framework/wizard_state.h"

namespace {

using DDVW = DDVDialogClass;

// The tests run the wizard through helpers of the regression fixture: TextOf for the text written,
// Ok for the alerts of a refused form, and Look for checks made while the form is open. DdvBasics
// gives a form the same dependent variable, regressors and print options before a test adds its
// own choices.
class DdvWizardTest : public RegressionWizardTest {
 protected:
  // The robust, output and covariance boxes are set outright, so a box left by an earlier case
  // can't add an option to the next text. The sample, residuals and range fields are not touched
  // here.
  static void DdvBasics(WizardSteps& s, int method) {
    s.Choose(kDDVDependent, At("Y"));
    s.SetText(kDDVRegressors, "X1 X2");
    s.Choose(kDDVMethod, method);
    s.Check(kDDVRobust, false);
    s.Check(kDDVShowOutput, true);
    s.Check(kDDVShowVcv, false);
  }
};

TEST_F(DdvWizardTest, EachMethodWritesItsOptions) {
  struct Case {
    int method;
    std::function<void(WizardSteps&)> steps;
    const char* text;
  };
  const auto limits = [](const char* lower, const char* upper) {
    // The inner function runs after limits has returned, so it must capture by value: references
    // to the two parameters would dangle. The copied pointers stay valid because they point to
    // string literals.
    return [=](WizardSteps& s) {
      s.SetText(kDDVLower, lower);
      s.SetText(kDDVUpper, upper);
    };
  };
  const auto none = [](WizardSteps&) {};
  // The limits that are filled decide the word after CENSOR or TRUNCATE: lower alone gives LOWER,
  // both give BOTH, none gives NEITHER. For kConditional the same two fields hold the individual
  // and mode series, and a blank second one leaves out MODES.
  const Case cases[] = {
      {DDVW::kCensored, limits("0", ""), "LDV(LOWER=0,CENSOR=LOWER) Y\n# X1 X2\n"},
      {DDVW::kCensored, limits("0", "10"), "LDV(LOWER=0,UPPER=10,CENSOR=BOTH) Y\n# X1 X2\n"},
      {DDVW::kCensored, limits("", ""), "LDV(CENSOR=NEITHER) Y\n# X1 X2\n"},
      {DDVW::kTruncated, limits("", "Z"), "LDV(UPPER=Z,TRUNCATE=UPPER) Y\n# X1 X2\n"},
      {DDVW::kProbit, none, "DDV(DIST=PROBIT) Y\n# X1 X2\n"},
      {DDVW::kLogit, none, "DDV(DIST=LOGIT) Y\n# X1 X2\n"},
      {DDVW::kBinary, [](WizardSteps& s) { s.Choose(kDDVDistribution, 2); }, "DDV(DIST=EXTREME) Y\n# X1 X2\n"},
      {DDVW::kOrdered, [](WizardSteps& s) { s.Choose(kDDVDistribution, 1); }, "DDV(TYPE=ORDERED,DIST=LOGIT) Y\n# X1 X2\n"},
      {DDVW::kMultinomial, none, "DDV(TYPE=MULTINOMIAL) Y\n# X1 X2\n"},
      {DDVW::kConditional, limits("Z1", ""), "DDV(TYPE=CONDITIONAL,INDIV=Z1) Y\n# X1 X2\n"},
      {DDVW::kConditional, limits("Z1", "Z2"), "DDV(TYPE=CONDITIONAL,INDIV=Z1,MODES=Z2) Y\n# X1 X2\n"},
      {DDVW::kCount,
       [](WizardSteps& s) {
         // Switching the output off writes NOPRINT, and an end without a start gives "* 30". This
         // case is last and alone in filling the sample, residuals and end fields, which DdvBasics
         // would not clear for a case after it.
         s.Check(kDDVShowOutput, false);
         s.Check(kDDVShowVcv, true);
         s.SetText(kDDVSmpl, "D");
         s.SetText(kDDVResiduals, "gr");
         s.SetText(kDDVEnd, "30");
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
  // The panel window chosen below is tried under a panel calendar, which therefore has to be set
  // before the wizard opens.
  PanelCalendar();
  EXPECT_EQ(TextOf(RunDDVWizard,
                   [](WizardSteps& s) {
                     DdvBasics(s, DDVW::kProbit);
                     s.Check(kDDVRobust, true);
                     // The lags are typed but must not reach the text, because window row 4,
                     // PANEL, has no use for them. The second form, with row 1, NEWEY, does write
                     // its LAGS=2.
                     s.SetText(kDDVLags, "4");
                     s.Choose(kDDVWindow, 4);
                   }),
            "DDV(DIST=PROBIT,ROBUST,LWINDOW=PANEL) Y\n# X1 X2\n");
  EXPECT_EQ(TextOf(RunDDVWizard,
                   [](WizardSteps& s) {
                     DdvBasics(s, DDVW::kLogit);
                     s.Check(kDDVRobust, true);
                     s.SetText(kDDVLags, "2");
                     s.Choose(kDDVWindow, 1);
                   }),
            "DDV(DIST=LOGIT,ROBUST,LAGS=2,LWINDOW=NEWEY) Y\n# X1 X2\n");
}

TEST_F(DdvWizardTest, MethodsSetTheDistributionAndShowTheLimitsTheyUse) {
  Look(RunDDVWizard, [](WizardSteps& s) {
    const auto shown = [&](int n) { return s.Dialog().IsControlShown(n) != 0; };
    s.Choose(kDDVMethod, DDVW::kBinary);
    // Row 2 is set first so that the switch to kProbit has something to overwrite. The method then
    // forces row 0 and locks the list.
    s.Choose(kDDVDistribution, 2);
    s.Choose(kDDVMethod, DDVW::kProbit);
    EXPECT_EQ(s.Selection(kDDVDistribution), 0);
    EXPECT_FALSE(s.Enabled(kDDVDistribution));
    EXPECT_FALSE(shown(kDDVLower));
    // Binary choice takes input again and keeps what stands.
    s.Choose(kDDVMethod, DDVW::kBinary);
    EXPECT_TRUE(s.Enabled(kDDVDistribution));
    // The forced row 0 stays. The earlier choice of row 2 is not brought back when the list opens
    // up again.
    EXPECT_EQ(s.Selection(kDDVDistribution), 0);
    s.Choose(kDDVMethod, DDVW::kConditional);
    EXPECT_EQ(s.Selection(kDDVDistribution), 1);
    EXPECT_TRUE(shown(kDDVLower) && shown(kDDVUpper));
    EXPECT_EQ(s.Text(kDDVLowerLabel), "Individual ID's");
    EXPECT_EQ(s.Text(kDDVUpperLabel), "Mode ID's");
    s.Choose(kDDVMethod, DDVW::kCount);
    // Row 1 is what kConditional had set, and it still stands here although the list is now
    // locked.
    EXPECT_EQ(s.Selection(kDDVDistribution), 1);
    EXPECT_FALSE(s.Enabled(kDDVDistribution));
    s.Choose(kDDVMethod, DDVW::kTruncated);
    // The two fields were labelled for individuals and modes before, so the limit methods have to
    // put their own labels back.
    EXPECT_EQ(s.Text(kDDVLowerLabel), "Lower Limit");
    EXPECT_EQ(s.Selection(kDDVDistribution), 0);
    s.Check(kDDVRobust, false);
    // Passes just when both fields are disabled, since either one enabled would make the condition
    // true.
    EXPECT_FALSE(s.Enabled(kDDVLags) || s.Enabled(kDDVWindow));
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
  // A field of two blanks counts as empty. "1+" is an unfinished expression, and its null alert
  // means that the message is not compared: one alert and the focus on the upper limit are enough.
  const Case cases[] = {
      {DDVW::kConditional, "  ", "Z2", "This field must not be empty", kDDVLower},
      {DDVW::kCensored, "0", "1+", nullptr, kDDVUpper},
  };
  for (const Case& c : cases) {
    const auto alerts = Ok(RunDDVWizard, [&](WizardSteps& s) {
      DdvBasics(s, c.method);
      s.SetText(kDDVLower, c.lower);
      s.SetText(kDDVUpper, c.upper);
    });
    ASSERT_EQ(alerts.size(), 1u) << c.method;
    if (c.alert) {
      EXPECT_EQ(alerts.front(), c.alert);
    }
    EXPECT_EQ(focusAfterOk_, c.focus) << c.method;
  }
  // Checked after both cases, so neither refusal may have written a line.
  EXPECT_EQ(InputText(), "");
}

TEST_F(DdvWizardTest, ClearSettingsGoesBackToProbitWithAnEmptyForm) {
  // Gives the wizard a saved regression to start from, so the form opens with "X " as its
  // regressors and Clear has something to remove beyond what is typed here.
  SaveRegression("Y", {{"X", 0}}, 0x3f);
  Look(RunDDVWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Text(kDDVRegressors), "X ");
    s.Choose(kDDVMethod, DDVW::kCensored);
    s.Check(kDDVRobust, true);
    s.SetText(kDDVSmpl, "D");
    s.SetText(kDDVResiduals, "GR");
    s.Press(kDDVClear);
    EXPECT_EQ(s.Selection(kDDVMethod), DDVW::kProbit);
    EXPECT_FALSE(s.Checked(kDDVRobust));
    EXPECT_EQ(s.Selection(kDDVDependent), -1);
    // The joined text is empty only if all three fields are, so one comparison covers them.
    EXPECT_EQ(s.Text(kDDVSmpl) + s.Text(kDDVResiduals) + s.Text(kDDVRegressors), "");
  });
}

}  // namespace
