// The panel data and recursive least squares wizards: their options, the
// fields PREG's choices show, their checks and "Clear Settings".
#include <gtest/gtest.h>

#include "tests/wizards/regression/regression_wizard_fixture.h"
#include "wizards/regression/preg_wizard.h"
#include "wizards/regression/rls_wizard.h"

namespace {

using P = PRegDialogClass;
using L = RLSDialogClass;

class PregRlsWizardsTest : public RegressionWizardTest {
 protected:
  static void PregBasics(WizardSteps& s, int method, int effects) {
    s.Choose(P::kDependent, At("Y"));
    s.SetText(P::kRegressors, "X1 X2");
    s.Choose(P::kMethod, method);
    s.Choose(P::kEffects, effects);
    s.Check(P::kShowOutput, true);
    s.Check(P::kShowVcv, false);
  }
};

TEST_F(PregRlsWizardsTest, PanelMethodsWriteTheirOptions) {
  struct Case {
    int method, effects;
    std::function<void(WizardSteps&)> steps;
    const char* text;
  };
  const auto components = [](int v, int corrections) {
    return [=](WizardSteps& s) {
      s.Choose(P::kComponents, v);
      s.Choose(P::kCorrections, corrections);
    };
  };
  const Case cases[] = {
      {P::kRandomEffects, P::kBothEffects, components(2, 1),
       "PREG(METHOD=RANDOM,VCOMP=SA,CORRECT=DEGREES,EFFECTS=BOTH) Y\n# X1 X2\n"},
      {P::kRandomEffects, P::kIndividualEffects, components(4, 2),
       "PREG(METHOD=RANDOM,VCOMP=ML,EFFECTS=INDIV) Y\n# X1 X2\n"},
      {P::kRandomEffects, P::kTimeEffects, components(1, 0), "PREG(METHOD=RANDOM,EFFECTS=TIME) Y\n# X1 X2\n"},
      {P::kRandomEffects, P::kTimeEffects,
       [](WizardSteps& s) {
         s.Choose(P::kComponents, 0);
         s.SetText(P::kRandom, "1.5");
         s.SetText(P::kTime, "0.25");
       },
       "PREG(METHOD=RANDOM,VRANDOM=1.5,VTIME=0.25,EFFECTS=TIME) Y\n# X1 X2\n"},
      {P::kFixed, P::kIndividualEffects,
       [](WizardSteps& s) {
         s.SetText(P::kSmpl, "D");
         s.SetText(P::kResiduals, "u");
         s.Check(P::kShowVcv, true);
       },
       "PREG(METHOD=FIXED,EFFECTS=INDIV,SMPL=D,VCV) Y / U\n# X1 X2\n"},
      {P::kFirstDifferences, P::kBothEffects, [](WizardSteps&) {}, "PREG(METHOD=FD) Y\n# X1 X2\n"},
      {P::kPooled, P::kTimeEffects, [](WizardSteps& s) { s.Check(P::kShowOutput, false); },
       "PREG(METHOD=POOLED,NOPRINT) Y\n# X1 X2\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf(RunPRegWizard,
                     [&](WizardSteps& s) {
                       PregBasics(s, c.method, c.effects);
                       c.steps(s);
                     }),
              c.text)
        << c.method << " " << c.effects;
  }
}

TEST_F(PregRlsWizardsTest, PanelInputVariancesFollowTheEffectsAndAreRequired) {
  Look(RunPRegWizard, [](WizardSteps& s) {
    const auto shown = [&](int n) { return s.Dialog().IsControlShown(n) != 0; };
    s.Choose(P::kMethod, P::kRandomEffects);
    s.Choose(P::kComponents, 0);
    s.Choose(P::kEffects, P::kIndividualEffects);
    EXPECT_TRUE(shown(P::kRandom) && shown(P::kIndividual));
    EXPECT_FALSE(shown(P::kTime) || shown(P::kCorrections));
    s.Choose(P::kEffects, P::kBothEffects);
    EXPECT_TRUE(shown(P::kIndividual) && shown(P::kTime));
    s.Choose(P::kComponents, 2);
    EXPECT_TRUE(shown(P::kCorrections));
    EXPECT_FALSE(shown(P::kRandom));
    s.Choose(P::kMethod, P::kSur);
    EXPECT_FALSE(shown(P::kEffects) || shown(P::kComponents) || shown(P::kCorrections));
  });
  const auto alerts = Ok(RunPRegWizard, [](WizardSteps& s) {
    PregBasics(s, P::kRandomEffects, P::kBothEffects);
    s.Choose(P::kComponents, 0);
    s.SetText(P::kRandom, "1");
    s.SetText(P::kIndividual, "2");
    s.SetText(P::kTime, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focusAfterOk_, P::kTime);
}

TEST_F(PregRlsWizardsTest, PanelClearSettingsKeepsTheMethodAndEffectsOfTheLastOk) {
  TextOf(RunPRegWizard, [](WizardSteps& s) { PregBasics(s, P::kBetween, P::kTimeEffects); });
  Look(RunPRegWizard, [](WizardSteps& s) {
    s.Choose(P::kMethod, P::kFixed);
    s.Choose(P::kEffects, P::kBothEffects);
    s.Check(P::kShowOutput, false);
    s.Press(P::kClear);
    EXPECT_EQ(s.Selection(P::kMethod), P::kBetween);
    EXPECT_EQ(s.Selection(P::kEffects), P::kTimeEffects);
    EXPECT_TRUE(s.Checked(P::kShowOutput));
    EXPECT_EQ(s.Selection(P::kDependent), -1);
    EXPECT_EQ(s.Text(P::kRegressors), "");
  });
}

TEST_F(PregRlsWizardsTest, RlsWritesItsTargets) {
  const auto rls = [](const char* residuals, const char* stdErrors, const char* cusums, const char* squares) {
    return [=](WizardSteps& s) {
      s.Choose(L::kDependent, At("Y"));
      s.SetText(L::kRegressors, "X1 X2");
      s.Check(L::kShowOutput, true);
      s.Check(L::kShowVcv, false);
      s.SetText(L::kResiduals, residuals);
      s.SetText(L::kStdErrors, stdErrors);
      s.SetText(L::kCusums, cusums);
      s.SetText(L::kCusumSquares, squares);
    };
  };
  EXPECT_EQ(TextOf(RunRLSWizard, rls("", "", "CS", "")), "RLS(CSUM=CS) Y\n# X1 X2\n");
  EXPECT_EQ(TextOf(RunRLSWizard, rls("", "", "", "")), "RLS Y\n# X1 X2\n");
  EXPECT_EQ(TextOf(RunRLSWizard, rls("rr", "se", "cs", "cq")),
            "RLS(SIGHIST=SE,CSUM=CS,CSQUARED=CQ) Y / RR\n# X1 X2\n");
  RunLines("DECLARE VECTOR V\n");
  const auto alerts = Ok(RunRLSWizard, rls("", "", "", "V"));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(focusAfterOk_, L::kCusumSquares);
}

TEST_F(PregRlsWizardsTest, RlsStartsFromTheLastRegressionAndClears) {
  SaveRegression("Y", {{"CONSTANT", 0}, {"X", 0}}, 0x3f);
  Look(RunRLSWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(L::kDependent), At("Y"));
    EXPECT_EQ(s.Text(L::kRegressors), "Constant X ");
    s.SetText(L::kCusums, "CS");
    s.Press(L::kClear);
    EXPECT_EQ(s.Selection(L::kDependent), -1);
    EXPECT_EQ(s.Text(L::kRegressors) + s.Text(L::kCusums), "");
  });
}

}  // namespace
