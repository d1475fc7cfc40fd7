// The univariate and multivariate GARCH wizards driven as a person fills
// them: the GARCH line with its options in their order, the mean-model and
// variance-shift lines, the dependent controls, the refusals, and the
// settings the two wizards share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/framework/wizard_state.h"
#include "wizards/garch/garch_multivariate_wizard.h"
#include "wizards/garch/garch_univariate_wizard.h"

namespace {

using GARCHUVW = GARCHUVDialogClass;
using GARCHMVW = GARCHMVDialogClass;

class GarchWizardsTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    SavedGarchSettings() = {};
    // What earlier wizards in this process remembered is not this test's.
    WizardCurrentSeries() = nullptr;
    delete LastVariableList();
    LastVariableList() = nullptr;
    // Listed in this order: Y 0, X 1, Z 2.
    RunLines("ALLOCATE 40\nDECLARE SERIES Y X Z\n");
  }
  // Opens a wizard, lets steps fill it and presses OK; a refused OK is
  // followed by Cancel. The alerts.
  std::vector<std::string> GarchOk(void (*creator)(WindowHost&), const std::function<void(WizardSteps&)>& steps) {
    input_->SelectAllText();
    input_->DeleteSelection();
    garchFocus_ = 0;
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(1);
      if (!s.Ended()) {
        garchFocus_ = s.Focus();
        s.Press(2);
      }
    });
    return Run([&] { creator(*workbench_); });
  }
  std::vector<std::string> Univariate(const std::function<void(WizardSteps&)>& steps) {
    return GarchOk(RunGarchUnivariateWizard, steps);
  }
  std::vector<std::string> Multivariate(const std::function<void(WizardSteps&)>& steps) {
    return GarchOk(RunGarchMultivariateWizard, steps);
  }
  int garchFocus_ = 0;
};

TEST_F(GarchWizardsTest, TheInitialSettingsWritePAndQAloneWithTheConstantAsMeanModel) {
  const auto alerts = Univariate([](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "GARCH(Univariate) Wizard");
    EXPECT_EQ(s.Text(GARCHUVW::kMeanModel), "Constant ");
    EXPECT_EQ(s.Text(GARCHUVW::kQ), "1");
    EXPECT_EQ(s.Text(GARCHUVW::kP), "1");
    EXPECT_EQ(s.Text(GARCHUVW::kShape), "");
    EXPECT_EQ(s.Text(GARCHUVW::kLags), "0");
    EXPECT_EQ(s.Text(GARCHUVW::kIterations), "200");
    EXPECT_EQ(s.Text(GARCHUVW::kPreliminaryIterations), "10");
    EXPECT_TRUE(s.Checked(GARCHUVW::kShowOutput));
    EXPECT_FALSE(s.Enabled(GARCHUVW::kLags));
    EXPECT_FALSE(s.Enabled(GARCHUVW::kPreliminaryIterations));
    s.Choose(GARCHUVW::kDependent, 0);
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "GARCH(P=1,Q=1) / Y\n");
}

TEST_F(GarchWizardsTest, TheMeanModelWritesNomeanNothingOrRegressorsWithItsLine) {
  struct Case {
    const char* mean;
    const char* shift;
    const char* text;
  };
  const Case cases[] = {
      {"", "", "GARCH(P=1,Q=1,NOMEAN) / Y\n"},
      {"Constant", "", "GARCH(P=1,Q=1) / Y\n"},
      {"Constant X{1}", "", "GARCH(P=1,Q=1,REGRESSORS) / Y\n# Constant X{1}\n"},
      {"Constant", "Z", "GARCH(P=1,Q=1,XREGRESSORS) / Y\n# Z\n"},
      {"X", "Z{0 1}", "GARCH(P=1,Q=1,XREGRESSORS,REGRESSORS) / Y\n# X\n# Z{0 1}\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = Univariate([&](WizardSteps& s) {
      s.Choose(GARCHUVW::kDependent, 0);
      s.SetText(GARCHUVW::kMeanModel, c.mean);
      s.SetText(GARCHUVW::kVarianceShift, c.shift);
    });
    EXPECT_TRUE(alerts.empty()) << c.mean;
    EXPECT_EQ(InsertedText(), c.text);
  }
  // Other regressors are not remembered: the constant alone comes back.
  Univariate([](WizardSteps& s) {
    EXPECT_EQ(s.Text(GARCHUVW::kMeanModel), "Constant ");
    EXPECT_EQ(s.Text(GARCHUVW::kVarianceShift), "");
    s.Press(2);
  });
}

TEST_F(GarchWizardsTest, EveryChoiceWritesItsOptionInOrderAndAsymmetryOnlyOnce) {
  const auto alerts = Univariate([](WizardSteps& s) {
    s.Choose(GARCHUVW::kDependent, 1);
    s.SetText(GARCHUVW::kQ, "2");
    s.SetText(GARCHUVW::kP, "0");
    s.Choose(GARCHUVW::kIgarch, 1);
    s.Choose(GARCHUVW::kModelType, 1);  // E-GARCH with asymmetry
    s.Press(GARCHUVW::kAsymmetric);
    s.SetText(GARCHUVW::kResiduals, "U");
    s.SetText(GARCHUVW::kVariances, "H");
    s.Choose(GARCHUVW::kDistribution, 1);
    EXPECT_TRUE(s.Enabled(GARCHUVW::kShape));
    s.SetText(GARCHUVW::kShape, "5.5");
    s.Press(GARCHUVW::kShowOutput);
    s.Press(GARCHUVW::kShowVcv);
    s.Press(GARCHUVW::kRobust);
    EXPECT_TRUE(s.Enabled(GARCHUVW::kLags));
    s.SetText(GARCHUVW::kLags, "4");
    s.Choose(GARCHUVW::kLagWindow, 2);
    s.Choose(GARCHUVW::kMethod, 1);
    s.SetText(GARCHUVW::kIterations, "300");
    s.Choose(GARCHUVW::kPreliminaryMethod, 1);
    EXPECT_TRUE(s.Enabled(GARCHUVW::kPreliminaryIterations));
    s.SetText(GARCHUVW::kStart, "3");
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "GARCH(P=0,Q=2,I=DRIFT,EXP,ASYMMETRIC,RESIDS=U,HSERIES=H,DIST=T,SHAPE=5.5,NOPRINT,VCV,ROBUST,LAGS=4,"
            "LWINDOW=PARZEN,$\n METHOD=BHHH,ITERS=300,PMETHOD=SIMPLEX,PITERS=10) 3 * X\n");

  // Everything comes back; without the E-GARCH asymmetry the box writes
  // ASYMMETRIC; "Truncated" writes LAGS alone; ITERS=200 is not written.
  Univariate([](WizardSteps& s) {
    // The dependent series is not remembered as the current series.
    EXPECT_EQ(s.Selection(GARCHUVW::kDependent), -1);
    s.Choose(GARCHUVW::kDependent, 1);
    EXPECT_EQ(s.Selection(GARCHUVW::kModelType), 1);
    EXPECT_TRUE(s.Checked(GARCHUVW::kAsymmetric));
    EXPECT_EQ(s.Text(GARCHUVW::kShape), "5.5");
    EXPECT_EQ(s.Text(GARCHUVW::kLags), "4");
    EXPECT_EQ(s.Text(GARCHUVW::kQ), "2");
    s.Choose(GARCHUVW::kModelType, 2);
    s.Choose(GARCHUVW::kIgarch, 2);
    s.Choose(GARCHUVW::kDistribution, 2);
    s.SetText(GARCHUVW::kShape, "");
    s.Press(GARCHUVW::kShowOutput);
    s.Press(GARCHUVW::kShowVcv);
    s.Choose(GARCHUVW::kLagWindow, 0);
    s.Choose(GARCHUVW::kMethod, 3);
    s.SetText(GARCHUVW::kIterations, "200");
    s.Choose(GARCHUVW::kPreliminaryMethod, 4);
    s.SetText(GARCHUVW::kPreliminaryIterations, "7");
  });
  EXPECT_EQ(InsertedText(),
            "GARCH(P=0,Q=2,I=NODRIFT,EXP,DIST=GED,ASYMMETRIC,ROBUST,LAGS=4,METHOD=GENETIC,PMETHOD=BHHH,"
            "PITERS=7) / X\n");
  // A blank shape reopens blank; the normal distribution hides it.
  Univariate([](WizardSteps& s) {
    EXPECT_EQ(s.Text(GARCHUVW::kShape), "");
    s.Choose(GARCHUVW::kDistribution, 0);
    EXPECT_FALSE(s.Dialog().IsControlShown(GARCHUVW::kShape));
    s.Press(2);
  });
}

TEST_F(GarchWizardsTest, UnivariateFaultsAreRefusedOnTheirControl) {
  RunLines("DECLARE RECTANGULAR R(2,2)\n");
  struct Case {
    std::function<void(WizardSteps&)> fill;
    std::string alert;
    int focus;
  };
  const Case cases[] = {
      {[](WizardSteps&) {}, "Please Select a Series", GARCHUVW::kDependent},
      {[](WizardSteps& s) { s.SetText(GARCHUVW::kQ, "0"); }, "Value is too Small", GARCHUVW::kQ},
      {[](WizardSteps& s) { s.SetText(GARCHUVW::kQ, ""); }, "Value must be provided", GARCHUVW::kQ},
      {[](WizardSteps& s) { s.SetText(GARCHUVW::kP, "x"); }, "Ill-Formatted Number", GARCHUVW::kP},
      {[](WizardSteps& s) { s.SetText(GARCHUVW::kVarianceShift, "Q"); }, "Identifier Q Isn't Recognizable",
       GARCHUVW::kVarianceShift},
      {[](WizardSteps& s) {
         s.Press(GARCHUVW::kRobust);
         s.SetText(GARCHUVW::kLags, "-2");
       },
       "Value is too Small", GARCHUVW::kLags},
      {[](WizardSteps& s) { s.SetText(GARCHUVW::kResiduals, "R"); }, "R is already in use as a RECTANGULAR[REAL]",
       GARCHUVW::kResiduals},
      {[](WizardSteps& s) {
         s.Choose(GARCHUVW::kDistribution, 2);
         s.SetText(GARCHUVW::kShape, "-1");
       },
       "Value is too Small", GARCHUVW::kShape},
      {[](WizardSteps& s) { s.SetText(GARCHUVW::kIterations, ""); }, "Value must be provided", GARCHUVW::kIterations},
      {[](WizardSteps& s) {
         s.Choose(GARCHUVW::kPreliminaryMethod, 2);
         s.SetText(GARCHUVW::kPreliminaryIterations, "");
       },
       "Value must be provided", GARCHUVW::kPreliminaryIterations},
  };
  for (const Case& c : cases) {
    SavedGarchSettings() = {};
    const auto alerts = Univariate([&](WizardSteps& s) {
      if (c.focus != GARCHUVW::kDependent) s.Choose(GARCHUVW::kDependent, 0);
      c.fill(s);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(garchFocus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
  // A name that is already a series is fine.
  EXPECT_TRUE(Univariate([](WizardSteps& s) {
                s.Choose(GARCHUVW::kDependent, 0);
                s.SetText(GARCHUVW::kResiduals, "Z");
              }).empty());
  EXPECT_EQ(InsertedText(), "GARCH(P=1,Q=1,RESIDS=Z) / Y\n");
}

TEST_F(GarchWizardsTest, TheOrderSpinsStopAtOneForQAndZeroForP) {
  Univariate([](WizardSteps& s) {
    s.Spin(GARCHUVW::kQSpin, -1);
    EXPECT_EQ(s.Text(GARCHUVW::kQ), "1");
    s.Spin(GARCHUVW::kQSpin, 1);
    EXPECT_EQ(s.Text(GARCHUVW::kQ), "2");
    s.Spin(GARCHUVW::kPSpin, -1);
    s.Spin(GARCHUVW::kPSpin, -1);
    EXPECT_EQ(s.Text(GARCHUVW::kP), "0");
    // A spin over a field that holds no number shows why and changes nothing.
    s.SetText(GARCHUVW::kP, "1x");
    s.Spin(GARCHUVW::kPSpin, 1);
    EXPECT_EQ(s.Text(GARCHUVW::kP), "1x");
    s.Press(2);
  });
}

TEST_F(GarchWizardsTest, MultivariateWritesTheModelItsUnivariateModelsAndTargets) {
  const auto alerts = Multivariate([](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Multivariate GARCH Wizard");
    EXPECT_EQ(s.Text(GARCHMVW::kDependents), "");
    s.SetText(GARCHMVW::kDependents, "Y X");
    s.Choose(GARCHMVW::kModelType, 3);  // DCC
    EXPECT_TRUE(s.Enabled(GARCHMVW::kIgarch));
    EXPECT_TRUE(s.Dialog().IsControlShown(GARCHMVW::kUnivariateModels));
    s.Choose(GARCHMVW::kUnivariateModels, 4);
    s.Choose(GARCHMVW::kIgarch, 1);
    s.Choose(GARCHMVW::kDistribution, 1);
    s.Press(GARCHMVW::kAsymmetric);
    s.SetText(GARCHMVW::kResiduals, "RV");
    s.SetText(GARCHMVW::kVariances, "HH");
    s.SetText(GARCHMVW::kStdResiduals, "SR");
    s.Choose(GARCHMVW::kStandardization, 1);
    s.SetText(GARCHMVW::kMeanModel, "");
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "GARCH(P=1,Q=1,I=DRIFT,MV=DCC,VARIANCES=KOUTMOS,DIST=T,ASYMMETRIC,RVECTORS=RV,HMATRICES=HH,STDRESIDS=SR,"
            "$\n FACTORBY=EIGEN,NOMEAN) / Y X\n");

  // The list comes back from the last variable list; BEKK hides the
  // univariate models and resets I-GARCH to "No"; the univariate wizard
  // shows the shared settings.
  Multivariate([](WizardSteps& s) {
    EXPECT_EQ(s.Text(GARCHMVW::kDependents), "Y X ");
    EXPECT_EQ(s.Selection(GARCHMVW::kIgarch), 1);
    s.Choose(GARCHMVW::kModelType, 1);
    EXPECT_FALSE(s.Dialog().IsControlShown(GARCHMVW::kUnivariateModels));
    EXPECT_EQ(s.Selection(GARCHMVW::kIgarch), 0);
    EXPECT_FALSE(s.Enabled(GARCHMVW::kIgarch));
    s.Choose(GARCHMVW::kDistribution, 0);
    s.Press(GARCHMVW::kAsymmetric);
  });
  EXPECT_EQ(InsertedText(), "GARCH(P=1,Q=1,MV=BEKK,NOMEAN) / Y X\n");
  Univariate([](WizardSteps& s) {
    EXPECT_EQ(s.Text(GARCHUVW::kMeanModel), "");
    EXPECT_EQ(s.Selection(GARCHUVW::kIgarch), 0);
    s.Press(2);
  });
}

TEST_F(GarchWizardsTest, MultivariateFaultsAreRefusedOnTheirControl) {
  RunLines("DECLARE SERIES[VECTOR] SV\nDECLARE RECTANGULAR R(2,2)\n");
  struct Case {
    std::function<void(WizardSteps&)> fill;
    std::string alert;
    int focus;
  };
  const Case cases[] = {
      {[](WizardSteps&) {}, "You need at least one variable", GARCHMVW::kDependents},
      {[](WizardSteps& s) { s.SetText(GARCHMVW::kDependents, "Y, X"); }, "Identifier  Isn't Recognizable", GARCHMVW::kDependents},
      {[](WizardSteps& s) {
         s.SetText(GARCHMVW::kDependents, "Y");
         s.SetText(GARCHMVW::kVariances, "SV");
       },
       "SV is already in use as a SERIES[VECTOR[REAL]]", GARCHMVW::kVariances},
      {[](WizardSteps& s) {
         s.SetText(GARCHMVW::kDependents, "Y");
         s.SetText(GARCHMVW::kStdResiduals, "R");
       },
       "R is already in use as a RECTANGULAR[REAL]", GARCHMVW::kStdResiduals},
  };
  for (const Case& c : cases) {
    const auto alerts = Multivariate(c.fill);
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(garchFocus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
  EXPECT_TRUE(Multivariate([](WizardSteps& s) {
                s.SetText(GARCHMVW::kDependents, "Z;Y");
                s.SetText(GARCHMVW::kResiduals, "SV");
              }).empty());
  EXPECT_EQ(InsertedText(), "GARCH(P=1,Q=1,RVECTORS=SV) / Z Y\n");
}

// The texts run in a batch run of the program on data of a fixed seed:
// E-GARCH with asymmetry and "Asymmetric Effects" ticked writes ASYMMETRIC
// once (twice would stop the run with error 204).
TEST_F(GarchWizardsTest, TheTextsRunInTheProgram) {
  std::string program = "ALLOCATE 300\nSEED 1234\nSET X = %RAN(1.0)\nSET Z = %RAN(1.0)\nSET Y = 0.5*X+%RAN(1.0)\n";
  Univariate([](WizardSteps& s) {
    s.Choose(GARCHUVW::kDependent, 0);
    s.Choose(GARCHUVW::kModelType, 1);
    s.Press(GARCHUVW::kAsymmetric);
    s.Press(GARCHUVW::kShowOutput);
    s.SetText(GARCHUVW::kMeanModel, "Constant X{1}");
    s.SetText(GARCHUVW::kVarianceShift, "Z");
  });
  program += InsertedText();
  Multivariate([](WizardSteps& s) {
    s.SetText(GARCHMVW::kDependents, "Y X");
    s.Choose(GARCHMVW::kModelType, 3);
    s.Choose(GARCHMVW::kUnivariateModels, 4);
    s.SetText(GARCHMVW::kStdResiduals, "SR");
    s.Choose(GARCHMVW::kStandardization, 1);
  });
  program += InsertedText();
  EXPECT_NE(program.find("EXP,ASYMMETRIC"), std::string::npos) << program;
  program += "DISPLAY \"RAN\" 1\n";
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult result = folder.Run(program);
  EXPECT_EQ(result.status, 0) << result.output << result.errors;
  EXPECT_EQ(result.output.find("## "), std::string::npos) << result.output;
  EXPECT_EQ(testsupport::TaggedNumbers(result.output, "RAN"), std::vector<double>{1});
}

}  // namespace
