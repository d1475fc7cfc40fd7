// The linear regression wizard as a person fills it: the text of each
// method, its defaults from the last regression and the instruments, the
// blocks each method shows, "Clear Settings", and the faults OK refuses.
#include "wizards/regression/linear_regression_wizard.h"

#include <gtest/gtest.h>

#include "tests/wizards/regression/regression_wizard_fixture.h"

namespace {

using R = RegressionDialogClass;

class LinearRegressionWizardTest : public RegressionWizardTest {
 protected:
  // Y on X1 X2, robust off, output shown, no VCV: what each case starts from.
  static void LinregBasics(WizardSteps& s) {
    s.Choose(R::kDependent, At("Y"));
    s.SetText(R::kRegressors, "X1 X2");
    s.Check(R::kShowOutput, true);
    s.Check(R::kShowVcv, false);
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
         s.Choose(R::kMethod, R::kTwoStage);
         s.SetText(R::kInstruments, "Z1 Z2");
         s.Check(R::kRobust, true);
         s.SetText(R::kLags, "4");
         s.Choose(R::kWindow, 1);
         s.SetText(R::kResiduals, "RES");
       },
       "INSTRUMENTS Z1 Z2\nLINREG(INST,ROBUST,LAGS=4,LWINDOW=NEWEY) Y / RES\n# X1 X2\n"},
      {"least squares, robust with no lags and Parzen",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kLeastSquares);
         s.Check(R::kRobust, true);
         s.SetText(R::kLags, "0");
         s.Choose(R::kWindow, 2);
       },
       "LINREG(ROBUST) Y\n# X1 X2\n"},
      {"GMM: never ROBUST, its lags and window",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kGmm);
         s.SetText(R::kInstruments, "Z1 Z2");
         s.SetText(R::kLags, "3");
         s.Choose(R::kWindow, 3);
       },
       "INSTRUMENTS Z1 Z2\nLINREG(INST,OPTIMALWEIGHTS,LAGS=3,LWINDOW=QUADRATIC) Y\n# X1 X2\n"},
      {"AR(1) iterated, SMPL and spread, no output, VCV, an equation, a range",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kAr1);
         s.Choose(R::kAr1Method, 1);
         s.SetText(R::kSmpl, " D ");
         s.SetText(R::kSpread, "Z");
         s.Check(R::kShowOutput, false);
         s.Check(R::kShowVcv, true);
         s.SetText(R::kDefine, "eq1");
         s.SetText(R::kStart, "5");
         s.SetText(R::kEnd, "30");
       },
       "AR1(SMPL=D,SPREAD=Z,METHOD=CORC,NOPRINT,VCV,DEFINE=EQ1) Y 5 30\n# X1 X2\n"},
      {"AR(1)-IV with a user rho",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kAr1Iv);
         s.SetText(R::kInstruments, "Z");
         s.Choose(R::kAr1Method, 5);
         s.SetText(R::kRho, "-0.25");
       },
       "INSTRUMENTS Z\nAR1(INST,RHO=-0.25) Y\n# X1 X2\n"},
      {"least absolute deviations",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kRobustRegression);
         s.Choose(R::kEstimator, 0);
       },
       "RREG Y\n# X1 X2\n"},
      {"a quantile regression",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kRobustRegression);
         s.Choose(R::kEstimator, 1);
         s.SetText(R::kQuantile, "0.9");
       },
       "RREG(METHOD=QUANTILE,QUANTILE=0.9) Y\n# X1 X2\n"},
      {"stepwise both ways: stay first",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kStepwise);
         s.Choose(R::kSelection, 0);
         s.SetText(R::kEnter, "0.1");
         s.SetText(R::kStay, "0.15");
       },
       "STWISE(METHOD=STEPWISE,SLSTAY=0.15,SLENTER=0.1) Y\n# X1 X2\n"},
      {"forward: the level to enter only",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kStepwise);
         s.Choose(R::kSelection, 1);
         s.SetText(R::kEnter, "0.2");
       },
       "STWISE(METHOD=FORWARD,SLENTER=0.2) Y\n# X1 X2\n"},
      {"backward: the level to stay only",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kStepwise);
         s.Choose(R::kSelection, 2);
         s.SetText(R::kStay, "0.05");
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
  Look(RunLinearRegressionWizard, [](WizardSteps& s) { EXPECT_EQ(s.Items(R::kWindow).size(), 4u); });
  PanelCalendar();
  const std::string text = TextOf(RunLinearRegressionWizard, [](WizardSteps& s) {
    LinregBasics(s);
    s.Choose(R::kMethod, R::kLeastSquares);
    EXPECT_EQ(s.Items(R::kWindow).back(), "Panel Clustered");
    s.Check(R::kRobust, true);
    s.SetText(R::kLags, "6");
    s.Choose(R::kWindow, 4);
  });
  EXPECT_EQ(text, "LINREG(ROBUST,LWINDOW=PANEL) Y\n# X1 X2\n");
}

TEST_F(LinearRegressionWizardTest, OpensOnTheLastRegressionAndTheCurrentInstruments) {
  // No last regression: an empty field; a single-series preselection
  // comes from the series combo's own rules.
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Text(R::kRegressors), "");
    EXPECT_EQ(s.Text(R::kInstruments), "");
  });
  // LINREG Y with # CONSTANT X{1 TO 2} Z, then INSTRUMENTS Z1 Z2{1}.
  SaveRegression("Y", {{"CONSTANT", 0}, {"X", 1}, {"X", 2}, {"Z", 0}}, 0x3f);
  SetInstruments({{"Z1", 0}, {"Z2", 1}});
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(R::kDependent), At("Y"));
    EXPECT_EQ(s.Text(R::kRegressors), "Constant X{1 2} Z ");
    EXPECT_EQ(s.Text(R::kInstruments), "Z1 Z2{1} ");
  });
  // OK at once writes that regression again.
  EXPECT_EQ(TextOf(RunLinearRegressionWizard,
                   [](WizardSteps& s) {
                     s.Choose(R::kMethod, R::kLeastSquares);
                     s.Check(R::kRobust, false);
                     s.Check(R::kShowOutput, true);
                     s.Check(R::kShowVcv, false);
                   }),
            "LINREG Y\n# Constant X{1 2} Z\n");
  // An estimate that cannot serve as an equation gives no defaults.
  SaveRegression("X", {{"Z", 0}}, 0x03);
  Look(RunLinearRegressionWizard, [](WizardSteps& s) { EXPECT_EQ(s.Text(R::kRegressors), ""); });
}

TEST_F(LinearRegressionWizardTest, CONSTANTIsARegressorAndOtherIntegerConstantsAreNoSeries) {
  EXPECT_EQ(TextOf(RunLinearRegressionWizard,
                   [](WizardSteps& s) {
                     LinregBasics(s);
                     s.Choose(R::kMethod, R::kLeastSquares);
                     s.Check(R::kRobust, false);
                     s.SetText(R::kRegressors, "constant X{1}");
                   }),
            "LINREG Y\n# Constant X{1}\n");
  for (const char* name : {"TO", "%MVGAVGE"}) {
    const auto alerts = Ok(RunLinearRegressionWizard, [&](WizardSteps& s) {
      LinregBasics(s);
      s.SetText(R::kRegressors, std::string("X ") + name);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{std::string(name) + " is a(n) CONSTANT[INTEGER], not a SERIES"});
  }
}

TEST_F(LinearRegressionWizardTest, TheMethodShowsItsBlockAndItsChoicesEnableTheirFields) {
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    const auto shown = [&](int n) { return s.Dialog().IsControlShown(n) != 0; };
    s.Choose(R::kMethod, R::kLeastSquares);
    EXPECT_TRUE(shown(R::kRobust));
    EXPECT_FALSE(shown(R::kAr1Method) || shown(R::kEstimator) || shown(R::kSelection));
    EXPECT_FALSE(s.Enabled(R::kInstruments));
    s.Check(R::kRobust, false);
    EXPECT_FALSE(s.Enabled(R::kLags) || s.Enabled(R::kWindow));
    s.Check(R::kRobust, true);
    EXPECT_TRUE(s.Enabled(R::kLags) && s.Enabled(R::kWindow));
    // GMM: the box on and fixed.
    s.Check(R::kRobust, false);
    s.Choose(R::kMethod, R::kGmm);
    EXPECT_TRUE(s.Checked(R::kRobust));
    EXPECT_FALSE(s.Enabled(R::kRobust));
    EXPECT_TRUE(s.Enabled(R::kInstruments));
    s.Choose(R::kMethod, R::kAr1Iv);
    EXPECT_TRUE(shown(R::kAr1Method) && s.Enabled(R::kInstruments));
    EXPECT_FALSE(shown(R::kRobust));
    s.Choose(R::kAr1Method, 0);
    EXPECT_FALSE(s.Enabled(R::kRho));
    s.Choose(R::kAr1Method, 5);
    EXPECT_TRUE(s.Enabled(R::kRho));
    s.Choose(R::kMethod, R::kRobustRegression);
    s.Choose(R::kEstimator, 0);
    EXPECT_TRUE(shown(R::kEstimator));
    EXPECT_FALSE(s.Enabled(R::kQuantile));
    s.Choose(R::kMethod, R::kStepwise);
    s.Choose(R::kSelection, 1);
    EXPECT_TRUE(s.Enabled(R::kEnter));
    EXPECT_FALSE(s.Enabled(R::kStay));
    s.Choose(R::kSelection, 2);
    EXPECT_FALSE(s.Enabled(R::kEnter));
    EXPECT_TRUE(s.Enabled(R::kStay));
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
      {"no dependent variable", [](WizardSteps& s) { s.Choose(R::kMethod, R::kLeastSquares); s.Press(R::kClear); },
       "Please Select a Series", R::kDependent},
      {"an unclosed lag list", [](WizardSteps& s) { s.SetText(R::kRegressors, "X{1 2"); }, "{ is Never Closed",
       R::kRegressors},
      {"negative lags",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kLeastSquares);
         s.Check(R::kRobust, true);
         s.SetText(R::kLags, "-1");
       },
       "Value is too Small", R::kLags},
      {"a residual target that is no series",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kLeastSquares);
         s.Check(R::kRobust, false);
         s.SetText(R::kResiduals, "V");
       },
       "V is already in use as a VECTOR[REAL]", R::kResiduals},
      {"an equation name that is no equation",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kLeastSquares);
         s.Check(R::kRobust, false);
         s.SetText(R::kDefine, "V");
       },
       "V is already in use as a VECTOR[REAL]", R::kDefine},
      {"AR(1)-IV by maximum likelihood",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kAr1Iv);
         s.SetText(R::kInstruments, "Z");
         s.Choose(R::kAr1Method, 2);
       },
       "With IV, you can't use a maximum likelihood or Prais-Winsten AR1 method", R::kAr1Method},
      {"a user rho outside [-1, 1]",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kAr1);
         s.Choose(R::kAr1Method, 5);
         s.SetText(R::kRho, "1.5");
       },
       "Value is too Large", R::kRho},
      {"a quantile left empty",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kRobustRegression);
         s.Choose(R::kEstimator, 1);
         s.SetText(R::kQuantile, "");
       },
       "Value must be provided", R::kQuantile},
      {"entering more easily than staying",
       [](WizardSteps& s) {
         s.Choose(R::kMethod, R::kStepwise);
         s.Choose(R::kSelection, 0);
         s.SetText(R::kEnter, "0.3");
         s.SetText(R::kStay, "0.1");
       },
       "Sig Level to Stay must be >= Sig Level to Enter", R::kEnter},
  };
  RunLines("DECLARE VECTOR V\n");
  for (const Case& c : cases) {
    const auto alerts = Ok(RunLinearRegressionWizard, [&](WizardSteps& s) {
      s.Choose(R::kDependent, At("Y"));
      s.SetText(R::kRegressors, "X1");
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
    s.Choose(R::kMethod, R::kAr1);
    s.Choose(R::kAr1Method, 3);
    s.SetText(R::kSmpl, "D");
    s.SetText(R::kSpread, "Z");
    s.SetText(R::kStart, "3");
    s.Check(R::kShowOutput, false);
    s.Check(R::kShowVcv, true);
    s.Press(R::kClear);
    EXPECT_EQ(s.Selection(R::kMethod), R::kLeastSquares);
    EXPECT_FALSE(s.Checked(R::kRobust));
    EXPECT_TRUE(s.Checked(R::kShowOutput));
    EXPECT_TRUE(s.Checked(R::kShowVcv));
    EXPECT_EQ(s.Selection(R::kDependent), -1);
    EXPECT_EQ(s.Text(R::kSmpl) + s.Text(R::kSpread) + s.Text(R::kRegressors) + s.Text(R::kInstruments), "");
    EXPECT_EQ(s.Text(R::kStart), "3");
    EXPECT_EQ(s.Selection(R::kAr1Method), 3);
  });
}

TEST_F(LinearRegressionWizardTest, OkKeepsTheSettingsAndCancelLeavesThem) {
  TextOf(RunLinearRegressionWizard, [](WizardSteps& s) {
    LinregBasics(s);
    s.Choose(R::kMethod, R::kStepwise);
    s.Choose(R::kSelection, 0);
    s.SetText(R::kEnter, "0.05");
    s.SetText(R::kStay, "0.1");
  });
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    s.SetText(R::kEnter, "0.5");
    s.Choose(R::kMethod, R::kLeastSquares);
  });
  Look(RunLinearRegressionWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(R::kMethod), R::kStepwise);
    EXPECT_EQ(s.Text(R::kEnter), "0.05");
    EXPECT_EQ(s.Text(R::kStay), "0.1");
    // The dependent variable is not the current series of later wizards.
    EXPECT_EQ(s.Selection(R::kDependent), -1);
  });
}

}  // namespace
