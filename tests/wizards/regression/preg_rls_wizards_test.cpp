// The panel data and recursive least squares wizards: their options, the
// fields PREG's choices show, their checks and "Clear Settings".
#include <gtest/gtest.h>

#include "tests/wizards/regression/regression_wizard_fixture.h"
#include "wizards/regression/preg_wizard.h"
#include "wizards/regression/rls_wizard.h"

namespace {

using PRegW = PRegDialogClass;
using RLSW = RLSDialogClass;

class PregRlsWizardsTest : public RegressionWizardTest {
 protected:
  static void PregBasics(WizardSteps& s, int method, int effects) {
    s.Choose(PRegW::kDependent, At("Y"));
    s.SetText(PRegW::kRegressors, "X1 X2");
    s.Choose(PRegW::kMethod, method);
    s.Choose(PRegW::kEffects, effects);
    s.Check(PRegW::kShowOutput, true);
    s.Check(PRegW::kShowVcv, false);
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
      s.Choose(PRegW::kComponents, v);
      s.Choose(PRegW::kCorrections, corrections);
    };
  };
  const Case cases[] = {
      {PRegW::kRandomEffects, PRegW::kBothEffects, components(2, 1),
       "PREG(METHOD=RANDOM,VCOMP=SA,CORRECT=DEGREES,EFFECTS=BOTH) Y\n# X1 X2\n"},
      {PRegW::kRandomEffects, PRegW::kIndividualEffects, components(4, 2),
       "PREG(METHOD=RANDOM,VCOMP=ML,EFFECTS=INDIV) Y\n# X1 X2\n"},
      {PRegW::kRandomEffects, PRegW::kTimeEffects, components(1, 0), "PREG(METHOD=RANDOM,EFFECTS=TIME) Y\n# X1 X2\n"},
      {PRegW::kRandomEffects, PRegW::kTimeEffects,
       [](WizardSteps& s) {
         s.Choose(PRegW::kComponents, 0);
         s.SetText(PRegW::kRandom, "1.5");
         s.SetText(PRegW::kTime, "0.25");
       },
       "PREG(METHOD=RANDOM,VRANDOM=1.5,VTIME=0.25,EFFECTS=TIME) Y\n# X1 X2\n"},
      {PRegW::kFixed, PRegW::kIndividualEffects,
       [](WizardSteps& s) {
         s.SetText(PRegW::kSmpl, "D");
         s.SetText(PRegW::kResiduals, "u");
         s.Check(PRegW::kShowVcv, true);
       },
       "PREG(METHOD=FIXED,EFFECTS=INDIV,SMPL=D,VCV) Y / U\n# X1 X2\n"},
      {PRegW::kFirstDifferences, PRegW::kBothEffects, [](WizardSteps&) {}, "PREG(METHOD=FD) Y\n# X1 X2\n"},
      {PRegW::kPooled, PRegW::kTimeEffects, [](WizardSteps& s) { s.Check(PRegW::kShowOutput, false); },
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
    s.Choose(PRegW::kMethod, PRegW::kRandomEffects);
    s.Choose(PRegW::kComponents, 0);
    s.Choose(PRegW::kEffects, PRegW::kIndividualEffects);
    EXPECT_TRUE(shown(PRegW::kRandom) && shown(PRegW::kIndividual));
    EXPECT_FALSE(shown(PRegW::kTime) || shown(PRegW::kCorrections));
    s.Choose(PRegW::kEffects, PRegW::kBothEffects);
    EXPECT_TRUE(shown(PRegW::kIndividual) && shown(PRegW::kTime));
    s.Choose(PRegW::kComponents, 2);
    EXPECT_TRUE(shown(PRegW::kCorrections));
    EXPECT_FALSE(shown(PRegW::kRandom));
    s.Choose(PRegW::kMethod, PRegW::kSur);
    EXPECT_FALSE(shown(PRegW::kEffects) || shown(PRegW::kComponents) || shown(PRegW::kCorrections));
  });
  const auto alerts = Ok(RunPRegWizard, [](WizardSteps& s) {
    PregBasics(s, PRegW::kRandomEffects, PRegW::kBothEffects);
    s.Choose(PRegW::kComponents, 0);
    s.SetText(PRegW::kRandom, "1");
    s.SetText(PRegW::kIndividual, "2");
    s.SetText(PRegW::kTime, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focusAfterOk_, PRegW::kTime);
}

TEST_F(PregRlsWizardsTest, PanelClearSettingsKeepsTheMethodAndEffectsOfTheLastOk) {
  TextOf(RunPRegWizard, [](WizardSteps& s) { PregBasics(s, PRegW::kBetween, PRegW::kTimeEffects); });
  Look(RunPRegWizard, [](WizardSteps& s) {
    s.Choose(PRegW::kMethod, PRegW::kFixed);
    s.Choose(PRegW::kEffects, PRegW::kBothEffects);
    s.Check(PRegW::kShowOutput, false);
    s.Press(PRegW::kClear);
    EXPECT_EQ(s.Selection(PRegW::kMethod), PRegW::kBetween);
    EXPECT_EQ(s.Selection(PRegW::kEffects), PRegW::kTimeEffects);
    EXPECT_TRUE(s.Checked(PRegW::kShowOutput));
    EXPECT_EQ(s.Selection(PRegW::kDependent), -1);
    EXPECT_EQ(s.Text(PRegW::kRegressors), "");
  });
}

TEST_F(PregRlsWizardsTest, RlsWritesItsTargets) {
  const auto rls = [](const char* residuals, const char* stdErrors, const char* cusums, const char* squares) {
    return [=](WizardSteps& s) {
      s.Choose(RLSW::kDependent, At("Y"));
      s.SetText(RLSW::kRegressors, "X1 X2");
      s.Check(RLSW::kShowOutput, true);
      s.Check(RLSW::kShowVcv, false);
      s.SetText(RLSW::kResiduals, residuals);
      s.SetText(RLSW::kStdErrors, stdErrors);
      s.SetText(RLSW::kCusums, cusums);
      s.SetText(RLSW::kCusumSquares, squares);
    };
  };
  EXPECT_EQ(TextOf(RunRLSWizard, rls("", "", "CS", "")), "RLS(CSUM=CS) Y\n# X1 X2\n");
  EXPECT_EQ(TextOf(RunRLSWizard, rls("", "", "", "")), "RLS Y\n# X1 X2\n");
  EXPECT_EQ(TextOf(RunRLSWizard, rls("rr", "se", "cs", "cq")),
            "RLS(SIGHIST=SE,CSUM=CS,CSQUARED=CQ) Y / RR\n# X1 X2\n");
  RunLines("DECLARE VECTOR V\n");
  const auto alerts = Ok(RunRLSWizard, rls("", "", "", "V"));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(focusAfterOk_, RLSW::kCusumSquares);
}

TEST_F(PregRlsWizardsTest, RlsStartsFromTheLastRegressionAndClears) {
  SaveRegression("Y", {{"CONSTANT", 0}, {"X", 0}}, 0x3f);
  Look(RunRLSWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(RLSW::kDependent), At("Y"));
    EXPECT_EQ(s.Text(RLSW::kRegressors), "Constant X ");
    s.SetText(RLSW::kCusums, "CS");
    s.Press(RLSW::kClear);
    EXPECT_EQ(s.Selection(RLSW::kDependent), -1);
    EXPECT_EQ(s.Text(RLSW::kRegressors) + s.Text(RLSW::kCusums), "");
  });
}

}  // namespace
