// The linear regression wizard as a person fills it: the text of each
// method, its defaults from the last regression and the instruments, the
// blocks each method shows, "Clear Settings", and the faults OK refuses.
#include "wizards/regression/linear_regression_wizard.h"

#include <gtest/gtest.h>

#include "tests/wizards/regression/regression_wizard_fixture.h"

namespace {

using RegressionW = RegressionDialogClass;

// Runs the wizard dialog through scripted steps and compares what comes out: the exact text
// written to the input window, the alerts, the focused control or the state of the fields. TextOf
// presses OK on a valid form and returns the text, Ok returns the alerts of a form that may be
// refused, and Look cancels after its checks. An OK keeps its settings for the next opening within
// a test, so the steps set the choices their expectation depends on. A method is chosen before the
// fields of its block, because that choice decides which of them are shown and enabled.
class LinearRegressionWizardTest : public RegressionWizardTest {
 protected:
  // Y on X1 X2, robust off, output shown, no VCV: what each case starts from.
  static void LinregBasics(WizardSteps& s) {
    // At finds the list position by name, so the step holds wherever Y stands among the series.
    s.Choose(kRegressionDependent, At("Y"));
    s.SetText(kRegressionRegressors, "X1 X2");
    // Both boxes are set each time because settings outlive an OK: the AR(1) case below turns
    // output off and VCV on, and the case after it expects neither NOPRINT nor VCV.
    s.Check(kRegressionShowOutput, true);
    s.Check(kRegressionShowVcv, false);
  }
};

// Each case opens a new dialog and the whole text is compared, so an option too many fails as
// surely as a missing one. The expected order is an INSTRUMENTS line where the method uses
// instruments, the instruction with its options, the dependent variable with any range or residual
// target, then the regressors after "#".
TEST_F(LinearRegressionWizardTest, EachMethodWritesItsInstructionAndOptions) {
  struct Case {
    const char* what;
    // Runs after LinregBasics on the same open dialog, so it can override what the basics set.
    std::function<void(WizardSteps&)> steps;
    const char* text;
  };
  const Case cases[] = {
      {"the two-stage example",
       [](WizardSteps& s) {
         // This method brings two things into the text: the INST option and the INSTRUMENTS line
         // that must come before LINREG.
         s.Choose(kRegressionMethod, RegressionW::kTwoStage);
         s.SetText(kRegressionInstruments, "Z1 Z2");
         s.Check(kRegressionRobust, true);
         s.SetText(kRegressionLags, "4");
         // The window goes by list position: 1 is written as NEWEY, and the GMM case below gets
         // QUADRATIC from position 3.
         s.Choose(kRegressionWindow, 1);
         // The residual series follows a slash after the dependent variable; with no range given
         // the text is "Y / RES".
         s.SetText(kRegressionResiduals, "RES");
       },
       "INSTRUMENTS Z1 Z2\nLINREG(INST,ROBUST,LAGS=4,LWINDOW=NEWEY) Y / RES\n# X1 X2\n"},
      {"least squares, robust with no lags and Parzen",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kLeastSquares);
         s.Check(kRegressionRobust, true);
         // With 0 lags the window has no effect: LAGS and LWINDOW are both left out although
         // position 2 is chosen next, and ROBUST stands alone.
         s.SetText(kRegressionLags, "0");
         s.Choose(kRegressionWindow, 2);
       },
       "LINREG(ROBUST) Y\n# X1 X2\n"},
      {"GMM: never ROBUST, its lags and window",
       [](WizardSteps& s) {
         // GMM writes OPTIMALWEIGHTS where least squares writes ROBUST, while its lags and window
         // are still written.
         s.Choose(kRegressionMethod, RegressionW::kGmm);
         s.SetText(kRegressionInstruments, "Z1 Z2");
         s.SetText(kRegressionLags, "3");
         s.Choose(kRegressionWindow, 3);
       },
       "INSTRUMENTS Z1 Z2\nLINREG(INST,OPTIMALWEIGHTS,LAGS=3,LWINDOW=QUADRATIC) Y\n# X1 X2\n"},
      {"AR(1) iterated, SMPL, no spread (AR1 refuses it), no output, VCV, an equation, a range",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kAr1);
         s.Choose(kRegressionAr1Method, 1);
         // The blanks around the name are dropped: " D " gives SMPL=D.
         s.SetText(kRegressionSmpl, " D ");
         EXPECT_FALSE(s.Enabled(kRegressionSpread));
         // The two boxes work in opposite senses: output writes NOPRINT when it is off, VCV writes
         // its option when it is on.
         s.Check(kRegressionShowOutput, false);
         s.Check(kRegressionShowVcv, true);
         // Names typed in lower case are written in capitals, here DEFINE=EQ1.
         s.SetText(kRegressionDefine, "eq1");
         // Start and end are written as typed after the dependent variable, giving "Y 5 30".
         s.SetText(kRegressionStart, "5");
         s.SetText(kRegressionEnd, "30");
       },
       "AR1(SMPL=D,METHOD=CORC,NOPRINT,VCV,DEFINE=EQ1) Y 5 30\n# X1 X2\n"},
      {"AR(1)-IV with a user rho",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kAr1Iv);
         s.SetText(kRegressionInstruments, "Z");
         // Position 5 is the user's own rho: RHO=-0.25 takes the place of the METHOD option that
         // position 1 wrote as CORC.
         s.Choose(kRegressionAr1Method, 5);
         s.SetText(kRegressionRho, "-0.25");
       },
       "INSTRUMENTS Z\nAR1(INST,RHO=-0.25) Y\n# X1 X2\n"},
      {"least absolute deviations",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kRobustRegression);
         // Position 0 adds no METHOD option, so RREG is written without parentheses.
         s.Choose(kRegressionEstimator, 0);
       },
       "RREG Y\n# X1 X2\n"},
      {"a quantile regression",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kRobustRegression);
         s.Choose(kRegressionEstimator, 1);
         s.SetText(kRegressionQuantile, "0.9");
       },
       "RREG(METHOD=QUANTILE,QUANTILE=0.9) Y\n# X1 X2\n"},
      {"stepwise both ways: stay first",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kStepwise);
         s.Choose(kRegressionSelection, 0);
         // The levels are typed enter first but written stay first. 0.1 to enter and 0.15 to stay
         // also meet the rule that the stay level is not below the enter level.
         s.SetText(kRegressionEnter, "0.1");
         s.SetText(kRegressionStay, "0.15");
       },
       "STWISE(METHOD=STEPWISE,SLSTAY=0.15,SLENTER=0.1) Y\n# X1 X2\n"},
      {"forward: the level to enter only",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kStepwise);
         s.Choose(kRegressionSelection, 1);
         // Only the enter level is given and written; whatever the stay field holds must not reach
         // the text.
         s.SetText(kRegressionEnter, "0.2");
       },
       "STWISE(METHOD=FORWARD,SLENTER=0.2) Y\n# X1 X2\n"},
      {"backward: the level to stay only",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kStepwise);
         s.Choose(kRegressionSelection, 2);
         s.SetText(kRegressionStay, "0.05");
       },
       "STWISE(METHOD=BACKWARD,SLSTAY=0.05) Y\n# X1 X2\n"},
  };
  for (const Case& c : cases) {
    // TextOf empties the input window before each run, so the text compared belongs to this case
    // alone, and it also expects that no alert was shown.
    EXPECT_EQ(TextOf(RunLinearRegressionWizard,
                     [&](WizardSteps& s) {
                       // The basics go first; in the other order they would undo the AR(1) case's
                       // output and VCV choices.
                       LinregBasics(s);
                       c.steps(s);
                     }),
              c.text)
        << c.what;
  }
}

TEST_F(LinearRegressionWizardTest, PanelClusteredOnlyUnderAPanelCalendarAndWithoutLags) {
  // Without a panel calendar the list ends at position 3, so position 4 used below does not exist
  // yet.
  Look(RunLinearRegressionWizard, [](WizardSteps& s) { EXPECT_EQ(s.Items(kRegressionWindow).size(), 4u); });
  // Set between two openings, so the second dialog is opened under the panel calendar. The
  // fixture's TearDown puts the saved calendar back.
  PanelCalendar();
  const std::string text = TextOf(RunLinearRegressionWizard, [](WizardSteps& s) {
    LinregBasics(s);
    s.Choose(kRegressionMethod, RegressionW::kLeastSquares);
    EXPECT_EQ(s.Items(kRegressionWindow).back(), "Panel Clustered");
    s.Check(kRegressionRobust, true);
    // A lag count is typed on purpose: the panel window must drop it, so the text has
    // LWINDOW=PANEL and no LAGS=6.
    s.SetText(kRegressionLags, "6");
    s.Choose(kRegressionWindow, 4);
  });
  EXPECT_EQ(text, "LINREG(ROBUST,LWINDOW=PANEL) Y\n# X1 X2\n");
}

TEST_F(LinearRegressionWizardTest, OpensOnTheLastRegressionAndTheCurrentInstruments) {
  // No last regression: an empty field; a single-series preselection
  // comes from the series combo's own rules.
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Text(kRegressionRegressors), "");
    EXPECT_EQ(s.Text(kRegressionInstruments), "");
  });
  // LINREG Y with # CONSTANT X{1 TO 2} Z, then INSTRUMENTS Z1 Z2{1}.
  SaveRegression("Y", {{"CONSTANT", 0}, {"X", 1}, {"X", 2}, {"Z", 0}}, 0x3f);
  SetInstruments({{"Z1", 0}, {"Z2", 1}});
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kRegressionDependent), At("Y"));
    // A lag of 0 shows as the bare name, the two lags of X are gathered into X{1 2}, and the list
    // ends in a blank.
    EXPECT_EQ(s.Text(kRegressionRegressors), "Constant X{1 2} Z ");
    EXPECT_EQ(s.Text(kRegressionInstruments), "Z1 Z2{1} ");
  });
  // OK at once writes that regression again.
  EXPECT_EQ(TextOf(RunLinearRegressionWizard,
                   [](WizardSteps& s) {
                     // Only the method and the boxes are set, so the dependent variable and the
                     // regressors in the text come from the defaults. The instruments are still
                     // filled in, but least squares writes no INSTRUMENTS line, and the blank at
                     // the end of the list is dropped.
                     s.Choose(kRegressionMethod, RegressionW::kLeastSquares);
                     s.Check(kRegressionRobust, false);
                     s.Check(kRegressionShowOutput, true);
                     s.Check(kRegressionShowVcv, false);
                   }),
            "LINREG Y\n# Constant X{1 2} Z\n");
  // An estimate that cannot serve as an equation gives no defaults.
  SaveRegression("X", {{"Z", 0}}, 0x03);
  // 0x3f holds the bit 8 that makes a regression usable as an equation; 0x03 is 1 + 2 and lacks
  // it. The field opens empty and does not fall back on the earlier regression of Y.
  Look(RunLinearRegressionWizard, [](WizardSteps& s) { EXPECT_EQ(s.Text(kRegressionRegressors), ""); });
}

TEST_F(LinearRegressionWizardTest, CONSTANTIsARegressorAndOtherIntegerConstantsAreNoSeries) {
  EXPECT_EQ(TextOf(RunLinearRegressionWizard,
                   [](WizardSteps& s) {
                     LinregBasics(s);
                     s.Choose(kRegressionMethod, RegressionW::kLeastSquares);
                     s.Check(kRegressionRobust, false);
                     // The lower-case name is recognised and written back as "Constant"; the lag
                     // on X stays as typed.
                     s.SetText(kRegressionRegressors, "constant X{1}");
                   }),
            "LINREG Y\n# Constant X{1}\n");
  for (const char* name : {"TO", "%MVGAVGE"}) {
    const auto alerts = Ok(RunLinearRegressionWizard, [&](WizardSteps& s) {
      LinregBasics(s);
      // X in front is a valid series, so the single alert expected must name the second word.
      s.SetText(kRegressionRegressors, std::string("X ") + name);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{std::string(name) + " is a(n) CONSTANT[INTEGER], not a SERIES"});
  }
}

TEST_F(LinearRegressionWizardTest, TheMethodShowsItsBlockAndItsChoicesEnableTheirFields) {
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    // Two separate states are tested: a control may be hidden with its block, or be enabled or
    // greyed by another choice.
    const auto shown = [&](int n) { return s.Dialog().IsControlShown(n) != 0; };
    s.Choose(kRegressionMethod, RegressionW::kLeastSquares);
    EXPECT_TRUE(shown(kRegressionRobust));
    // Passes only when all three controls are hidden, one from each of the other blocks.
    EXPECT_FALSE(shown(kRegressionAr1Method) || shown(kRegressionEstimator) || shown(kRegressionSelection));
    EXPECT_FALSE(s.Enabled(kRegressionInstruments));
    s.Check(kRegressionRobust, false);
    EXPECT_FALSE(s.Enabled(kRegressionLags) || s.Enabled(kRegressionWindow));
    s.Check(kRegressionRobust, true);
    EXPECT_TRUE(s.Enabled(kRegressionLags) && s.Enabled(kRegressionWindow));
    // GMM: the box on and fixed.
    s.Check(kRegressionRobust, false);
    // The box was unticked just before, so the tick found next can only come from choosing GMM.
    s.Choose(kRegressionMethod, RegressionW::kGmm);
    EXPECT_TRUE(s.Checked(kRegressionRobust));
    EXPECT_FALSE(s.Enabled(kRegressionRobust));
    EXPECT_TRUE(s.Enabled(kRegressionInstruments));
    // This method shows the AR1 block and enables the instruments as well, while the robust box
    // goes away.
    s.Choose(kRegressionMethod, RegressionW::kAr1Iv);
    EXPECT_TRUE(shown(kRegressionAr1Method) && s.Enabled(kRegressionInstruments));
    EXPECT_FALSE(shown(kRegressionRobust));
    // Rho is greyed at position 0 and enabled at position 5, the one that writes RHO=.
    s.Choose(kRegressionAr1Method, 0);
    EXPECT_FALSE(s.Enabled(kRegressionRho));
    s.Choose(kRegressionAr1Method, 5);
    EXPECT_TRUE(s.Enabled(kRegressionRho));
    s.Choose(kRegressionMethod, RegressionW::kRobustRegression);
    s.Choose(kRegressionEstimator, 0);
    EXPECT_TRUE(shown(kRegressionEstimator));
    EXPECT_FALSE(s.Enabled(kRegressionQuantile));
    s.Choose(kRegressionMethod, RegressionW::kStepwise);
    // Position 1 is forward and uses only the enter level; position 2 below is backward and swaps
    // the two fields.
    s.Choose(kRegressionSelection, 1);
    EXPECT_TRUE(s.Enabled(kRegressionEnter));
    EXPECT_FALSE(s.Enabled(kRegressionStay));
    s.Choose(kRegressionSelection, 2);
    EXPECT_FALSE(s.Enabled(kRegressionEnter));
    EXPECT_TRUE(s.Enabled(kRegressionStay));
  });
}

TEST_F(LinearRegressionWizardTest, OkRefusesEachFaultOnItsControl) {
  struct Case {
    const char* what;
    std::function<void(WizardSteps&)> steps;
    const char* alert;
    // The control that must have the focus once OK has refused.
    int focus;
  };
  const Case cases[] = {
      {"no dependent variable", [](WizardSteps& s) { s.Choose(kRegressionMethod, RegressionW::kLeastSquares); s.Press(kRegressionClear); },
       "Please Select a Series", kRegressionDependent},
      {"an unclosed lag list", [](WizardSteps& s) { s.SetText(kRegressionRegressors, "X{1 2"); }, "{ is Never Closed",
       kRegressionRegressors},
      {"negative lags",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kLeastSquares);
         s.Check(kRegressionRobust, true);
         // The robust box is ticked first because the lags field is greyed without it.
         s.SetText(kRegressionLags, "-1");
       },
       "Value is too Small", kRegressionLags},
      {"a residual target that is no series",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kLeastSquares);
         s.Check(kRegressionRobust, false);
         // V is declared as a vector before the loop, so the name exists but with the wrong type
         // for residuals.
         s.SetText(kRegressionResiduals, "V");
       },
       "V is already in use as a VECTOR[REAL]", kRegressionResiduals},
      {"an equation name that is no equation",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kLeastSquares);
         s.Check(kRegressionRobust, false);
         s.SetText(kRegressionDefine, "V");
       },
       "V is already in use as a VECTOR[REAL]", kRegressionDefine},
      {"AR(1)-IV by maximum likelihood",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kAr1Iv);
         // An instrument is given so that the AR1 method is the only fault left to report.
         s.SetText(kRegressionInstruments, "Z");
         s.Choose(kRegressionAr1Method, 2);
       },
       "With IV, you can't use a maximum likelihood or Prais-Winsten AR1 method", kRegressionAr1Method},
      {"a user rho outside [-1, 1]",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kAr1);
         s.Choose(kRegressionAr1Method, 5);
         s.SetText(kRegressionRho, "1.5");
       },
       "Value is too Large", kRegressionRho},
      {"a quantile left empty",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kRobustRegression);
         s.Choose(kRegressionEstimator, 1);
         s.SetText(kRegressionQuantile, "");
       },
       "Value must be provided", kRegressionQuantile},
      {"entering more easily than staying",
       [](WizardSteps& s) {
         s.Choose(kRegressionMethod, RegressionW::kStepwise);
         s.Choose(kRegressionSelection, 0);
         // 0.3 to enter is above 0.1 to stay, which breaks the rule; the focus goes to the enter
         // field, not to stay.
         s.SetText(kRegressionEnter, "0.3");
         s.SetText(kRegressionStay, "0.1");
       },
       "Sig Level to Stay must be >= Sig Level to Enter", kRegressionEnter},
  };
  // Must run before the loop: the two cases that type V expect it to be in use already.
  RunLines("DECLARE VECTOR V\n");
  for (const Case& c : cases) {
    const auto alerts = Ok(RunLinearRegressionWizard, [&](WizardSteps& s) {
      // A valid dependent variable and regressor come first, so each case adds its own fault. The
      // first case undoes them with "Clear Settings", which empties the regressors too, yet the
      // alert asks for the series: that check comes first.
      s.Choose(kRegressionDependent, At("Y"));
      s.SetText(kRegressionRegressors, "X1");
      c.steps(s);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert}) << c.what;
    // The fixture resets this to 0 before each run and fills it only if the dialog stayed open, so
    // a match also shows that OK did not close it.
    EXPECT_EQ(focusAfterOk_, c.focus) << c.what;
  }
  // Checked once after the loop: none of the refused forms may have written anything.
  EXPECT_EQ(InputText(), "");
}

TEST_F(LinearRegressionWizardTest, ClearSettingsEmptiesTheFormAndKeepsTheMethodBlocks) {
  // The saved regression and the instruments fill the fields at opening, so finding them empty
  // later is the work of the button.
  SaveRegression("Y", {{"X", 0}}, 0x3f);
  SetInstruments({{"Z", 0}});
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    s.SetText(kRegressionSpread, "Z");  // typed before AR1, which greys it
    s.Choose(kRegressionMethod, RegressionW::kAr1);
    s.Choose(kRegressionAr1Method, 3);
    s.SetText(kRegressionSmpl, "D");
    s.SetText(kRegressionStart, "3");
    s.Check(kRegressionShowOutput, false);
    s.Check(kRegressionShowVcv, true);
    s.Press(kRegressionClear);
    EXPECT_EQ(s.Selection(kRegressionMethod), RegressionW::kLeastSquares);
    EXPECT_FALSE(s.Checked(kRegressionRobust));
    EXPECT_TRUE(s.Checked(kRegressionShowOutput));
    // The VCV box keeps its tick, unlike the output box, which was turned off above and comes back
    // on.
    EXPECT_TRUE(s.Checked(kRegressionShowVcv));
    EXPECT_EQ(s.Selection(kRegressionDependent), -1);
    // The joined text is empty only if each of the four fields is.
    EXPECT_EQ(s.Text(kRegressionSmpl) + s.Text(kRegressionSpread) + s.Text(kRegressionRegressors) + s.Text(kRegressionInstruments), "");
    // The range and the AR1 choice are outside what the button resets, so both still hold what was
    // set above.
    EXPECT_EQ(s.Text(kRegressionStart), "3");
    EXPECT_EQ(s.Selection(kRegressionAr1Method), 3);
  });
}

TEST_F(LinearRegressionWizardTest, OkKeepsTheSettingsAndCancelLeavesThem) {
  // The text returned is not used; the run is there for its OK, which stores the settings.
  TextOf(RunLinearRegressionWizard, [](WizardSteps& s) {
    LinregBasics(s);
    s.Choose(kRegressionMethod, RegressionW::kStepwise);
    s.Choose(kRegressionSelection, 0);
    s.SetText(kRegressionEnter, "0.05");
    s.SetText(kRegressionStay, "0.1");
  });
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    // Changed while the stepwise block is still in use, then the method is switched too; Look
    // cancels, so neither change may survive.
    s.SetText(kRegressionEnter, "0.5");
    s.Choose(kRegressionMethod, RegressionW::kLeastSquares);
  });
  // A third opening shows the values of the OK and not those of the cancelled dialog between.
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kRegressionMethod), RegressionW::kStepwise);
    EXPECT_EQ(s.Text(kRegressionEnter), "0.05");
    EXPECT_EQ(s.Text(kRegressionStay), "0.1");
    // The dependent variable is not the current series of later wizards.
    EXPECT_EQ(s.Selection(kRegressionDependent), -1);
  });
}

}  // namespace
