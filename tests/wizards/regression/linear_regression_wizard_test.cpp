// The linear regression wizard as a person fills it: the text of each
// method, its defaults from the last regression and the instruments, the
// blocks each method shows, "Clear Settings", and the faults OK refuses.
#include "wizards/regression/linear_regression_wizard.h"

#include <gtest/gtest.h>

#include "tests/wizards/regression/regression_wizard_fixture.h"

namespace {

using RegressionW = RegressionDialogClass;

class LinearRegressionWizardTest : public RegressionWizardTest {
 protected:
  // Y on X1 X2, robust off, output shown, no VCV: what each case starts from.
  static void LinregBasics(WizardSteps& s) {
    s.Choose(RegressionW::kDependent, At("Y"));
    s.SetText(RegressionW::kRegressors, "X1 X2");
    s.Check(RegressionW::kShowOutput, true);
    s.Check(RegressionW::kShowVcv, false);
  }
};

TEST_F(LinearRegressionWizardTest, EachMethodWritesItsInstructionAndOptions) {
  struct Case {
    const char* what;
    std::function<void(WizardSteps&)> steps;
    const char* text;
  };
  const Case cases[] = {
      {"the two-stage example",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kTwoStage);
         s.SetText(RegressionW::kInstruments, "Z1 Z2");
         s.Check(RegressionW::kRobust, true);
         s.SetText(RegressionW::kLags, "4");
         s.Choose(RegressionW::kWindow, 1);
         s.SetText(RegressionW::kResiduals, "RES");
       },
       "INSTRUMENTS Z1 Z2\nLINREG(INST,ROBUST,LAGS=4,LWINDOW=NEWEY) Y / RES\n# X1 X2\n"},
      {"least squares, robust with no lags and Parzen",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kLeastSquares);
         s.Check(RegressionW::kRobust, true);
         s.SetText(RegressionW::kLags, "0");
         s.Choose(RegressionW::kWindow, 2);
       },
       "LINREG(ROBUST) Y\n# X1 X2\n"},
      {"GMM: never ROBUST, its lags and window",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kGmm);
         s.SetText(RegressionW::kInstruments, "Z1 Z2");
         s.SetText(RegressionW::kLags, "3");
         s.Choose(RegressionW::kWindow, 3);
       },
       "INSTRUMENTS Z1 Z2\nLINREG(INST,OPTIMALWEIGHTS,LAGS=3,LWINDOW=QUADRATIC) Y\n# X1 X2\n"},
      {"AR(1) iterated, SMPL, no spread (AR1 refuses it), no output, VCV, an equation, a range",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kAr1);
         s.Choose(RegressionW::kAr1Method, 1);
         s.SetText(RegressionW::kSmpl, " D ");
         EXPECT_FALSE(s.Enabled(RegressionW::kSpread));
         s.Check(RegressionW::kShowOutput, false);
         s.Check(RegressionW::kShowVcv, true);
         s.SetText(RegressionW::kDefine, "eq1");
         s.SetText(RegressionW::kStart, "5");
         s.SetText(RegressionW::kEnd, "30");
       },
       "AR1(SMPL=D,METHOD=CORC,NOPRINT,VCV,DEFINE=EQ1) Y 5 30\n# X1 X2\n"},
      {"AR(1)-IV with a user rho",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kAr1Iv);
         s.SetText(RegressionW::kInstruments, "Z");
         s.Choose(RegressionW::kAr1Method, 5);
         s.SetText(RegressionW::kRho, "-0.25");
       },
       "INSTRUMENTS Z\nAR1(INST,RHO=-0.25) Y\n# X1 X2\n"},
      {"least absolute deviations",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kRobustRegression);
         s.Choose(RegressionW::kEstimator, 0);
       },
       "RREG Y\n# X1 X2\n"},
      {"a quantile regression",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kRobustRegression);
         s.Choose(RegressionW::kEstimator, 1);
         s.SetText(RegressionW::kQuantile, "0.9");
       },
       "RREG(METHOD=QUANTILE,QUANTILE=0.9) Y\n# X1 X2\n"},
      {"stepwise both ways: stay first",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kStepwise);
         s.Choose(RegressionW::kSelection, 0);
         s.SetText(RegressionW::kEnter, "0.1");
         s.SetText(RegressionW::kStay, "0.15");
       },
       "STWISE(METHOD=STEPWISE,SLSTAY=0.15,SLENTER=0.1) Y\n# X1 X2\n"},
      {"forward: the level to enter only",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kStepwise);
         s.Choose(RegressionW::kSelection, 1);
         s.SetText(RegressionW::kEnter, "0.2");
       },
       "STWISE(METHOD=FORWARD,SLENTER=0.2) Y\n# X1 X2\n"},
      {"backward: the level to stay only",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kStepwise);
         s.Choose(RegressionW::kSelection, 2);
         s.SetText(RegressionW::kStay, "0.05");
       },
       "STWISE(METHOD=BACKWARD,SLSTAY=0.05) Y\n# X1 X2\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf(RunLinearRegressionWizard,
                     [&](WizardSteps& s) {
                       LinregBasics(s);
                       c.steps(s);
                     }),
              c.text)
        << c.what;
  }
}

TEST_F(LinearRegressionWizardTest, PanelClusteredOnlyUnderAPanelCalendarAndWithoutLags) {
  Look(RunLinearRegressionWizard, [](WizardSteps& s) { EXPECT_EQ(s.Items(RegressionW::kWindow).size(), 4u); });
  PanelCalendar();
  const std::string text = TextOf(RunLinearRegressionWizard, [](WizardSteps& s) {
    LinregBasics(s);
    s.Choose(RegressionW::kMethod, RegressionW::kLeastSquares);
    EXPECT_EQ(s.Items(RegressionW::kWindow).back(), "Panel Clustered");
    s.Check(RegressionW::kRobust, true);
    s.SetText(RegressionW::kLags, "6");
    s.Choose(RegressionW::kWindow, 4);
  });
  EXPECT_EQ(text, "LINREG(ROBUST,LWINDOW=PANEL) Y\n# X1 X2\n");
}

TEST_F(LinearRegressionWizardTest, OpensOnTheLastRegressionAndTheCurrentInstruments) {
  // No last regression: an empty field; a single-series preselection
  // comes from the series combo's own rules.
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Text(RegressionW::kRegressors), "");
    EXPECT_EQ(s.Text(RegressionW::kInstruments), "");
  });
  // LINREG Y with # CONSTANT X{1 TO 2} Z, then INSTRUMENTS Z1 Z2{1}.
  SaveRegression("Y", {{"CONSTANT", 0}, {"X", 1}, {"X", 2}, {"Z", 0}}, 0x3f);
  SetInstruments({{"Z1", 0}, {"Z2", 1}});
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(RegressionW::kDependent), At("Y"));
    EXPECT_EQ(s.Text(RegressionW::kRegressors), "Constant X{1 2} Z ");
    EXPECT_EQ(s.Text(RegressionW::kInstruments), "Z1 Z2{1} ");
  });
  // OK at once writes that regression again.
  EXPECT_EQ(TextOf(RunLinearRegressionWizard,
                   [](WizardSteps& s) {
                     s.Choose(RegressionW::kMethod, RegressionW::kLeastSquares);
                     s.Check(RegressionW::kRobust, false);
                     s.Check(RegressionW::kShowOutput, true);
                     s.Check(RegressionW::kShowVcv, false);
                   }),
            "LINREG Y\n# Constant X{1 2} Z\n");
  // An estimate that cannot serve as an equation gives no defaults.
  SaveRegression("X", {{"Z", 0}}, 0x03);
  Look(RunLinearRegressionWizard, [](WizardSteps& s) { EXPECT_EQ(s.Text(RegressionW::kRegressors), ""); });
}

TEST_F(LinearRegressionWizardTest, CONSTANTIsARegressorAndOtherIntegerConstantsAreNoSeries) {
  EXPECT_EQ(TextOf(RunLinearRegressionWizard,
                   [](WizardSteps& s) {
                     LinregBasics(s);
                     s.Choose(RegressionW::kMethod, RegressionW::kLeastSquares);
                     s.Check(RegressionW::kRobust, false);
                     s.SetText(RegressionW::kRegressors, "constant X{1}");
                   }),
            "LINREG Y\n# Constant X{1}\n");
  for (const char* name : {"TO", "%MVGAVGE"}) {
    const auto alerts = Ok(RunLinearRegressionWizard, [&](WizardSteps& s) {
      LinregBasics(s);
      s.SetText(RegressionW::kRegressors, std::string("X ") + name);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{std::string(name) + " is a(n) CONSTANT[INTEGER], not a SERIES"});
  }
}

TEST_F(LinearRegressionWizardTest, TheMethodShowsItsBlockAndItsChoicesEnableTheirFields) {
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    const auto shown = [&](int n) { return s.Dialog().IsControlShown(n) != 0; };
    s.Choose(RegressionW::kMethod, RegressionW::kLeastSquares);
    EXPECT_TRUE(shown(RegressionW::kRobust));
    EXPECT_FALSE(shown(RegressionW::kAr1Method) || shown(RegressionW::kEstimator) || shown(RegressionW::kSelection));
    EXPECT_FALSE(s.Enabled(RegressionW::kInstruments));
    s.Check(RegressionW::kRobust, false);
    EXPECT_FALSE(s.Enabled(RegressionW::kLags) || s.Enabled(RegressionW::kWindow));
    s.Check(RegressionW::kRobust, true);
    EXPECT_TRUE(s.Enabled(RegressionW::kLags) && s.Enabled(RegressionW::kWindow));
    // GMM: the box on and fixed.
    s.Check(RegressionW::kRobust, false);
    s.Choose(RegressionW::kMethod, RegressionW::kGmm);
    EXPECT_TRUE(s.Checked(RegressionW::kRobust));
    EXPECT_FALSE(s.Enabled(RegressionW::kRobust));
    EXPECT_TRUE(s.Enabled(RegressionW::kInstruments));
    s.Choose(RegressionW::kMethod, RegressionW::kAr1Iv);
    EXPECT_TRUE(shown(RegressionW::kAr1Method) && s.Enabled(RegressionW::kInstruments));
    EXPECT_FALSE(shown(RegressionW::kRobust));
    s.Choose(RegressionW::kAr1Method, 0);
    EXPECT_FALSE(s.Enabled(RegressionW::kRho));
    s.Choose(RegressionW::kAr1Method, 5);
    EXPECT_TRUE(s.Enabled(RegressionW::kRho));
    s.Choose(RegressionW::kMethod, RegressionW::kRobustRegression);
    s.Choose(RegressionW::kEstimator, 0);
    EXPECT_TRUE(shown(RegressionW::kEstimator));
    EXPECT_FALSE(s.Enabled(RegressionW::kQuantile));
    s.Choose(RegressionW::kMethod, RegressionW::kStepwise);
    s.Choose(RegressionW::kSelection, 1);
    EXPECT_TRUE(s.Enabled(RegressionW::kEnter));
    EXPECT_FALSE(s.Enabled(RegressionW::kStay));
    s.Choose(RegressionW::kSelection, 2);
    EXPECT_FALSE(s.Enabled(RegressionW::kEnter));
    EXPECT_TRUE(s.Enabled(RegressionW::kStay));
  });
}

TEST_F(LinearRegressionWizardTest, OkRefusesEachFaultOnItsControl) {
  struct Case {
    const char* what;
    std::function<void(WizardSteps&)> steps;
    const char* alert;
    int focus;
  };
  const Case cases[] = {
      {"no dependent variable", [](WizardSteps& s) { s.Choose(RegressionW::kMethod, RegressionW::kLeastSquares); s.Press(RegressionW::kClear); },
       "Please Select a Series", RegressionW::kDependent},
      {"an unclosed lag list", [](WizardSteps& s) { s.SetText(RegressionW::kRegressors, "X{1 2"); }, "{ is Never Closed",
       RegressionW::kRegressors},
      {"negative lags",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kLeastSquares);
         s.Check(RegressionW::kRobust, true);
         s.SetText(RegressionW::kLags, "-1");
       },
       "Value is too Small", RegressionW::kLags},
      {"a residual target that is no series",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kLeastSquares);
         s.Check(RegressionW::kRobust, false);
         s.SetText(RegressionW::kResiduals, "V");
       },
       "V is already in use as a VECTOR[REAL]", RegressionW::kResiduals},
      {"an equation name that is no equation",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kLeastSquares);
         s.Check(RegressionW::kRobust, false);
         s.SetText(RegressionW::kDefine, "V");
       },
       "V is already in use as a VECTOR[REAL]", RegressionW::kDefine},
      {"AR(1)-IV by maximum likelihood",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kAr1Iv);
         s.SetText(RegressionW::kInstruments, "Z");
         s.Choose(RegressionW::kAr1Method, 2);
       },
       "With IV, you can't use a maximum likelihood or Prais-Winsten AR1 method", RegressionW::kAr1Method},
      {"a user rho outside [-1, 1]",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kAr1);
         s.Choose(RegressionW::kAr1Method, 5);
         s.SetText(RegressionW::kRho, "1.5");
       },
       "Value is too Large", RegressionW::kRho},
      {"a quantile left empty",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kRobustRegression);
         s.Choose(RegressionW::kEstimator, 1);
         s.SetText(RegressionW::kQuantile, "");
       },
       "Value must be provided", RegressionW::kQuantile},
      {"entering more easily than staying",
       [](WizardSteps& s) {
         s.Choose(RegressionW::kMethod, RegressionW::kStepwise);
         s.Choose(RegressionW::kSelection, 0);
         s.SetText(RegressionW::kEnter, "0.3");
         s.SetText(RegressionW::kStay, "0.1");
       },
       "Sig Level to Stay must be >= Sig Level to Enter", RegressionW::kEnter},
  };
  RunLines("DECLARE VECTOR V\n");
  for (const Case& c : cases) {
    const auto alerts = Ok(RunLinearRegressionWizard, [&](WizardSteps& s) {
      s.Choose(RegressionW::kDependent, At("Y"));
      s.SetText(RegressionW::kRegressors, "X1");
      c.steps(s);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert}) << c.what;
    EXPECT_EQ(focusAfterOk_, c.focus) << c.what;
  }
  EXPECT_EQ(InputText(), "");
}

TEST_F(LinearRegressionWizardTest, ClearSettingsEmptiesTheFormAndKeepsTheMethodBlocks) {
  SaveRegression("Y", {{"X", 0}}, 0x3f);
  SetInstruments({{"Z", 0}});
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    s.SetText(RegressionW::kSpread, "Z");  // typed before AR1, which greys it
    s.Choose(RegressionW::kMethod, RegressionW::kAr1);
    s.Choose(RegressionW::kAr1Method, 3);
    s.SetText(RegressionW::kSmpl, "D");
    s.SetText(RegressionW::kStart, "3");
    s.Check(RegressionW::kShowOutput, false);
    s.Check(RegressionW::kShowVcv, true);
    s.Press(RegressionW::kClear);
    EXPECT_EQ(s.Selection(RegressionW::kMethod), RegressionW::kLeastSquares);
    EXPECT_FALSE(s.Checked(RegressionW::kRobust));
    EXPECT_TRUE(s.Checked(RegressionW::kShowOutput));
    EXPECT_TRUE(s.Checked(RegressionW::kShowVcv));
    EXPECT_EQ(s.Selection(RegressionW::kDependent), -1);
    EXPECT_EQ(s.Text(RegressionW::kSmpl) + s.Text(RegressionW::kSpread) + s.Text(RegressionW::kRegressors) + s.Text(RegressionW::kInstruments), "");
    EXPECT_EQ(s.Text(RegressionW::kStart), "3");
    EXPECT_EQ(s.Selection(RegressionW::kAr1Method), 3);
  });
}

TEST_F(LinearRegressionWizardTest, OkKeepsTheSettingsAndCancelLeavesThem) {
  TextOf(RunLinearRegressionWizard, [](WizardSteps& s) {
    LinregBasics(s);
    s.Choose(RegressionW::kMethod, RegressionW::kStepwise);
    s.Choose(RegressionW::kSelection, 0);
    s.SetText(RegressionW::kEnter, "0.05");
    s.SetText(RegressionW::kStay, "0.1");
  });
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    s.SetText(RegressionW::kEnter, "0.5");
    s.Choose(RegressionW::kMethod, RegressionW::kLeastSquares);
  });
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(RegressionW::kMethod), RegressionW::kStepwise);
    EXPECT_EQ(s.Text(RegressionW::kEnter), "0.05");
    EXPECT_EQ(s.Text(RegressionW::kStay), "0.1");
    // The dependent variable is not the current series of later wizards.
    EXPECT_EQ(s.Selection(RegressionW::kDependent), -1);
  });
}

}  // namespace
