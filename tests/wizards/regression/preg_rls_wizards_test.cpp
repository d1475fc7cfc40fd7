// The panel data and recursive least squares wizards: their options, the
// fields PREG's choices show, their checks and "Clear Settings".
#include <gtest/gtest.h>

#include "tests/wizards/regression/regression_wizard_fixture.h"
#include "wizards/regression/preg_wizard.h"
#include "wizards/regression/rls_wizard.h"

namespace {

using PRegW = PRegDialogClass;

// Fills the two dialogs by scripted steps and compares the instruction text, the alerts or the
// state of the fields. PregBasics and the rls lambda bring a form to a known start, and the
// fixture's TextOf, Ok and Look then finish the dialog. For PREG the order of steps matters:
// switching the method can change the regressor list, so a list typed before the switch and one
// typed after it give different text. Some tests run an OK only to store settings that the next
// opening must show.
class PregRlsWizardsTest : public RegressionWizardTest {
 protected:
  // The method first, then the regressors typed: the list as typed.
  static void PregBasics(WizardSteps& s, int method, int effects) {
    s.Choose(kPRegDependent, At("Y"));
    s.Choose(kPRegMethod, method);
    s.SetText(kPRegRegressors, "X1 X2");
    // Chosen for every method, even those that write no EFFECTS option; the expected text shows
    // which ones use it.
    s.Choose(kPRegEffects, effects);
    s.Check(kPRegShowOutput, true);
    s.Check(kPRegShowVcv, false);
  }
};

TEST_F(PregRlsWizardsTest, PanelMethodsWriteTheirOptions) {
  struct Case {
    int method, effects;
    std::function<void(WizardSteps&)> steps;
    const char* text;
  };
  // The inner lambda copies both numbers because it runs after this call has returned, when
  // references to them would dangle.
  const auto components = [](int v, int corrections) {
    return [=](WizardSteps& s) {
      s.Choose(kPRegComponents, v);
      s.Choose(kPRegCorrections, corrections);
    };
  };
  // By position, components 2 is written as VCOMP=SA, 4 as ML, and 1 adds no option. Correction 1
  // adds CORRECT=DEGREES, while 0 and the 2 chosen with ML add nothing. First differences and
  // pooled leave EFFECTS out although effects were chosen.
  const Case cases[] = {
      {PRegW::kRandomEffects, PRegW::kBothEffects, components(2, 1),
       "PREG(METHOD=RANDOM,VCOMP=SA,CORRECT=DEGREES,EFFECTS=BOTH) Y\n# X1 X2\n"},
      {PRegW::kRandomEffects, PRegW::kIndividualEffects, components(4, 2),
       "PREG(METHOD=RANDOM,VCOMP=ML,EFFECTS=INDIV) Y\n# X1 X2\n"},
      {PRegW::kRandomEffects, PRegW::kTimeEffects, components(1, 0), "PREG(METHOD=RANDOM,EFFECTS=TIME) Y\n# X1 X2\n"},
      {PRegW::kRandomEffects, PRegW::kTimeEffects,
       [](WizardSteps& s) {
         // Position 0 takes the variances from the user. With time effects only VRANDOM and VTIME
         // are written, with no value for the individual part.
         s.Choose(kPRegComponents, 0);
         s.SetText(kPRegRandom, "1.5");
         s.SetText(kPRegTime, "0.25");
       },
       "PREG(METHOD=RANDOM,VRANDOM=1.5,VTIME=0.25,EFFECTS=TIME) Y\n# X1 X2\n"},
      {PRegW::kFixed, PRegW::kIndividualEffects,
       [](WizardSteps& s) {
         s.SetText(kPRegSmpl, "D");
         s.SetText(kPRegResiduals, "u");
         s.Check(kPRegShowVcv, true);
       },
       "PREG(METHOD=FIXED,EFFECTS=INDIV,SMPL=D,VCV) Y / U\n# X1 X2\n"},
      {PRegW::kFirstDifferences, PRegW::kBothEffects, [](WizardSteps&) {}, "PREG(METHOD=FD) Y\n# X1 X2\n"},
      {PRegW::kPooled, PRegW::kTimeEffects, [](WizardSteps& s) { s.Check(kPRegShowOutput, false); },
       "PREG(METHOD=POOLED,NOPRINT) Y\n# X1 X2\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf(RunPRegWizard,
                     [&](WizardSteps& s) {
                       // The list is typed after the method is chosen, which replaces any constant
                       // the choice put there; that is why the random effects lines read "# X1
                       // X2".
                       PregBasics(s, c.method, c.effects);
                       c.steps(s);
                     }),
              c.text)
        << c.method << " " << c.effects;
  }
}

// Random effects, between and pooled regressions estimate an intercept: a
// switch to one of them puts the constant at the head of the list shown,
// once, whatever its spelling; fixed effects and first differences keep
// the list as typed.
TEST_F(PregRlsWizardsTest, PanelMethodsWithAnInterceptShowTheConstantInTheirList) {
  struct Case {
    int from, to;
    const char* typed;
    const char* shown;
  };
  // The constant is matched as a whole name: CONSTANT{0} counts as present, CONSTANTS does not. A
  // leading blank is dropped when the constant goes in, and an empty list becomes "Constant" with
  // no blank after it.
  const Case cases[] = {
      {PRegW::kFixed, PRegW::kRandomEffects, "X1 X2", "Constant X1 X2"},
      {PRegW::kFixed, PRegW::kPooled, " X1{1 TO 2}", "Constant X1{1 TO 2}"},
      {PRegW::kFirstDifferences, PRegW::kBetween, "X1", "Constant X1"},
      {PRegW::kFixed, PRegW::kRandomEffects, "", "Constant"},
      {PRegW::kFixed, PRegW::kRandomEffects, "X1 constant", "X1 constant"},
      {PRegW::kFixed, PRegW::kPooled, "X1 CONSTANT{0} X2", "X1 CONSTANT{0} X2"},
      {PRegW::kFixed, PRegW::kRandomEffects, "X1 CONSTANTS", "Constant X1 CONSTANTS"},
      {PRegW::kRandomEffects, PRegW::kFixed, "X1 X2", "X1 X2"},
      {PRegW::kRandomEffects, PRegW::kFirstDifferences, "X1 X2", "X1 X2"},
      {PRegW::kFixed, PRegW::kSur, "X1 X2", "X1 X2"},
  };
  for (const Case& c : cases)
    Look(RunPRegWizard, [&](WizardSteps& s) {
      // The starting method comes before the typing, so that the second choice is the only switch
      // that acts on the typed list.
      s.Choose(kPRegMethod, c.from);
      s.SetText(kPRegRegressors, c.typed);
      s.Choose(kPRegMethod, c.to);
      EXPECT_EQ(s.Text(kPRegRegressors), c.shown) << c.from << " to " << c.to << " " << c.typed;
    });
  // Fixed effects, then Random Effects: the line written carries the
  // constant the list shows.
  EXPECT_EQ(TextOf(RunPRegWizard,
                   [](WizardSteps& s) {
                     PregBasics(s, PRegW::kFixed, PRegW::kIndividualEffects);
                     // The switch comes after PregBasics has typed the list, so the constant is
                     // added here and reaches the text.
                     s.Choose(kPRegMethod, PRegW::kRandomEffects);
                     s.Choose(kPRegComponents, 2);
                   }),
            "PREG(METHOD=RANDOM,VCOMP=SA,EFFECTS=INDIV) Y\n# Constant X1 X2\n");
  // Opened with Random Effects saved: the list starts with the constant.
  Look(RunPRegWizard, [](WizardSteps& s) {
    // Random effects was stored by the OK just above; this opening makes no choice of its own.
    EXPECT_EQ(s.Selection(kPRegMethod), PRegW::kRandomEffects);
    // A search from the end limited to position 0 finds the word only at the very start, so this
    // is a prefix test.
    EXPECT_EQ(s.Text(kPRegRegressors).rfind("Constant", 0), 0u) << s.Text(kPRegRegressors);
  });
}

TEST_F(PregRlsWizardsTest, PanelInputVariancesFollowTheEffectsAndAreRequired) {
  Look(RunPRegWizard, [](WizardSteps& s) {
    const auto shown = [&](int n) { return s.Dialog().IsControlShown(n) != 0; };
    s.Choose(kPRegMethod, PRegW::kRandomEffects);
    s.Choose(kPRegComponents, 0);
    // Individual effects need the random and individual variances, so the time field stays hidden
    // until both effects are chosen.
    s.Choose(kPRegEffects, PRegW::kIndividualEffects);
    EXPECT_TRUE(shown(kPRegRandom) && shown(kPRegIndividual));
    EXPECT_FALSE(shown(kPRegTime) || shown(kPRegCorrections));
    s.Choose(kPRegEffects, PRegW::kBothEffects);
    EXPECT_TRUE(shown(kPRegIndividual) && shown(kPRegTime));
    // Variances that are not typed in swap the fields round: the corrections appear and the typed
    // variances go.
    s.Choose(kPRegComponents, 2);
    EXPECT_TRUE(shown(kPRegCorrections));
    EXPECT_FALSE(shown(kPRegRandom));
    s.Choose(kPRegMethod, PRegW::kSur);
    EXPECT_FALSE(shown(kPRegEffects) || shown(kPRegComponents) || shown(kPRegCorrections));
  });
  const auto alerts = Ok(RunPRegWizard, [](WizardSteps& s) {
    PregBasics(s, PRegW::kRandomEffects, PRegW::kBothEffects);
    s.Choose(kPRegComponents, 0);
    s.SetText(kPRegRandom, "1");
    s.SetText(kPRegIndividual, "2");
    // The other two variances are filled, so the time variance, needed because both effects are
    // chosen, is the only value missing.
    s.SetText(kPRegTime, "");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value must be provided"});
  EXPECT_EQ(focusAfterOk_, kPRegTime);
}

TEST_F(PregRlsWizardsTest, PanelClearSettingsKeepsTheMethodAndEffectsOfTheLastOk) {
  // Run for its OK, which stores the between method and time effects as the settings to go back
  // to.
  TextOf(RunPRegWizard, [](WizardSteps& s) { PregBasics(s, PRegW::kBetween, PRegW::kTimeEffects); });
  Look(RunPRegWizard, [](WizardSteps& s) {
    s.Choose(kPRegMethod, PRegW::kFixed);
    s.Choose(kPRegEffects, PRegW::kBothEffects);
    s.Check(kPRegShowOutput, false);
    s.Press(kPRegClear);
    // Back to the stored method, neither the one chosen a moment ago nor a fixed default.
    EXPECT_EQ(s.Selection(kPRegMethod), PRegW::kBetween);
    EXPECT_EQ(s.Selection(kPRegEffects), PRegW::kTimeEffects);
    EXPECT_TRUE(s.Checked(kPRegShowOutput));
    EXPECT_EQ(s.Selection(kPRegDependent), -1);
    EXPECT_EQ(s.Text(kPRegRegressors), "");
  });
}

TEST_F(PregRlsWizardsTest, RlsWritesItsTargets) {
  // The inner lambda copies the pointers; they point to string literals, which last for the whole
  // program.
  const auto rls = [](const char* residuals, const char* stdErrors, const char* cusums, const char* squares) {
    return [=](WizardSteps& s) {
      s.Choose(kRLSDependent, At("Y"));
      s.SetText(kRLSRegressors, "X1 X2");
      s.Check(kRLSShowOutput, true);
      s.Check(kRLSShowVcv, false);
      s.SetText(kRLSResiduals, residuals);
      s.SetText(kRLSStdErrors, stdErrors);
      s.SetText(kRLSCusums, cusums);
      s.SetText(kRLSCusumSquares, squares);
    };
  };
  // Only the filled target is written; with all four empty, as in the next check, the parentheses
  // go too.
  EXPECT_EQ(TextOf(RunRLSWizard, rls("", "", "CS", "")), "RLS(CSUM=CS) Y\n# X1 X2\n");
  EXPECT_EQ(TextOf(RunRLSWizard, rls("", "", "", "")), "RLS Y\n# X1 X2\n");
  // Lower-case names come out in capitals. Three targets become options, while the residuals
  // follow the slash after Y.
  EXPECT_EQ(TextOf(RunRLSWizard, rls("rr", "se", "cs", "cq")),
            "RLS(SIGHIST=SE,CSUM=CS,CSQUARED=CQ) Y / RR\n# X1 X2\n");
  RunLines("DECLARE VECTOR V\n");
  const auto alerts = Ok(RunRLSWizard, rls("", "", "", "V"));
  // Stops the test unless there is exactly one alert; its wording is not compared, only the
  // control it leaves focused.
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(focusAfterOk_, kRLSCusumSquares);
}

TEST_F(PregRlsWizardsTest, RlsStartsFromTheLastRegressionAndClears) {
  SaveRegression("Y", {{"CONSTANT", 0}, {"X", 0}}, 0x3f);
  Look(RunRLSWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kRLSDependent), At("Y"));
    EXPECT_EQ(s.Text(kRLSRegressors), "Constant X ");
    // Neither the last regression nor its terms fill this field, so it is typed to give the button
    // something to empty.
    s.SetText(kRLSCusums, "CS");
    s.Press(kRLSClear);
    EXPECT_EQ(s.Selection(kRLSDependent), -1);
    EXPECT_EQ(s.Text(kRLSRegressors) + s.Text(kRLSCusums), "");
  });
}

}  // namespace
