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

using U = GARCHUVDialogClass;
using M = GARCHMVDialogClass;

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
    EXPECT_EQ(s.Text(U::kMeanModel), "Constant ");
    EXPECT_EQ(s.Text(U::kQ), "1");
    EXPECT_EQ(s.Text(U::kP), "1");
    EXPECT_EQ(s.Text(U::kShape), "");
    EXPECT_EQ(s.Text(U::kLags), "0");
    EXPECT_EQ(s.Text(U::kIterations), "200");
    EXPECT_EQ(s.Text(U::kPreliminaryIterations), "10");
    EXPECT_TRUE(s.Checked(U::kShowOutput));
    EXPECT_FALSE(s.Enabled(U::kLags));
    EXPECT_FALSE(s.Enabled(U::kPreliminaryIterations));
    s.Choose(U::kDependent, 0);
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
      s.Choose(U::kDependent, 0);
      s.SetText(U::kMeanModel, c.mean);
      s.SetText(U::kVarianceShift, c.shift);
    });
    EXPECT_TRUE(alerts.empty()) << c.mean;
    EXPECT_EQ(InsertedText(), c.text);
  }
  // Other regressors are not remembered: the constant alone comes back.
  Univariate([](WizardSteps& s) {
    EXPECT_EQ(s.Text(U::kMeanModel), "Constant ");
    EXPECT_EQ(s.Text(U::kVarianceShift), "");
    s.Press(2);
  });
}

TEST_F(GarchWizardsTest, EveryChoiceWritesItsOptionInOrderAndAsymmetryOnlyOnce) {
  const auto alerts = Univariate([](WizardSteps& s) {
    s.Choose(U::kDependent, 1);
    s.SetText(U::kQ, "2");
    s.SetText(U::kP, "0");
    s.Choose(U::kIgarch, 1);
    s.Choose(U::kModelType, 1);  // E-GARCH with asymmetry
    s.Press(U::kAsymmetric);
    s.SetText(U::kResiduals, "U");
    s.SetText(U::kVariances, "H");
    s.Choose(U::kDistribution, 1);
    EXPECT_TRUE(s.Enabled(U::kShape));
    s.SetText(U::kShape, "5.5");
    s.Press(U::kShowOutput);
    s.Press(U::kShowVcv);
    s.Press(U::kRobust);
    EXPECT_TRUE(s.Enabled(U::kLags));
    s.SetText(U::kLags, "4");
    s.Choose(U::kLagWindow, 2);
    s.Choose(U::kMethod, 1);
    s.SetText(U::kIterations, "300");
    s.Choose(U::kPreliminaryMethod, 1);
    EXPECT_TRUE(s.Enabled(U::kPreliminaryIterations));
    s.SetText(U::kStart, "3");
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "GARCH(P=0,Q=2,I=DRIFT,EXP,ASYMMETRIC,RESIDS=U,HSERIES=H,DIST=T,SHAPE=5.5,NOPRINT,VCV,ROBUST,LAGS=4,"
            "LWINDOW=PARZEN,$\n METHOD=BHHH,ITERS=300,PMETHOD=SIMPLEX,PITERS=10) 3 * X\n");

  // Everything comes back; without the E-GARCH asymmetry the box writes
  // ASYMMETRIC; "Truncated" writes LAGS alone; ITERS=200 is not written.
  Univariate([](WizardSteps& s) {
    // The dependent series is not remembered as the current series.
    EXPECT_EQ(s.Selection(U::kDependent), -1);
    s.Choose(U::kDependent, 1);
    EXPECT_EQ(s.Selection(U::kModelType), 1);
    EXPECT_TRUE(s.Checked(U::kAsymmetric));
    EXPECT_EQ(s.Text(U::kShape), "5.5");
    EXPECT_EQ(s.Text(U::kLags), "4");
    EXPECT_EQ(s.Text(U::kQ), "2");
    s.Choose(U::kModelType, 2);
    s.Choose(U::kIgarch, 2);
    s.Choose(U::kDistribution, 2);
    s.SetText(U::kShape, "");
    s.Press(U::kShowOutput);
    s.Press(U::kShowVcv);
    s.Choose(U::kLagWindow, 0);
    s.Choose(U::kMethod, 3);
    s.SetText(U::kIterations, "200");
    s.Choose(U::kPreliminaryMethod, 4);
    s.SetText(U::kPreliminaryIterations, "7");
  });
  EXPECT_EQ(InsertedText(),
            "GARCH(P=0,Q=2,I=NODRIFT,EXP,DIST=GED,ASYMMETRIC,ROBUST,LAGS=4,METHOD=GENETIC,PMETHOD=BHHH,"
            "PITERS=7) / X\n");
  // A blank shape reopens blank; the normal distribution hides it.
  Univariate([](WizardSteps& s) {
    EXPECT_EQ(s.Text(U::kShape), "");
    s.Choose(U::kDistribution, 0);
    EXPECT_FALSE(s.Dialog().IsControlShown(U::kShape));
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
      {[](WizardSteps&) {}, "Please Select a Series", U::kDependent},
      {[](WizardSteps& s) { s.SetText(U::kQ, "0"); }, "Value is too Small", U::kQ},
      {[](WizardSteps& s) { s.SetText(U::kQ, ""); }, "Value must be provided", U::kQ},
      {[](WizardSteps& s) { s.SetText(U::kP, "x"); }, "Ill-Formatted Number", U::kP},
      {[](WizardSteps& s) { s.SetText(U::kVarianceShift, "Q"); }, "Identifier Q Isn't Recognizable",
       U::kVarianceShift},
      {[](WizardSteps& s) {
         s.Press(U::kRobust);
         s.SetText(U::kLags, "-2");
       },
       "Value is too Small", U::kLags},
      {[](WizardSteps& s) { s.SetText(U::kResiduals, "R"); }, "R is already in use as a RECTANGULAR[REAL]",
       U::kResiduals},
      {[](WizardSteps& s) {
         s.Choose(U::kDistribution, 2);
         s.SetText(U::kShape, "-1");
       },
       "Value is too Small", U::kShape},
      {[](WizardSteps& s) { s.SetText(U::kIterations, ""); }, "Value must be provided", U::kIterations},
      {[](WizardSteps& s) {
         s.Choose(U::kPreliminaryMethod, 2);
         s.SetText(U::kPreliminaryIterations, "");
       },
       "Value must be provided", U::kPreliminaryIterations},
  };
  for (const Case& c : cases) {
    SavedGarchSettings() = {};
    const auto alerts = Univariate([&](WizardSteps& s) {
      if (c.focus != U::kDependent) s.Choose(U::kDependent, 0);
      c.fill(s);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(garchFocus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
  // A name that is already a series is fine.
  EXPECT_TRUE(Univariate([](WizardSteps& s) {
                s.Choose(U::kDependent, 0);
                s.SetText(U::kResiduals, "Z");
              }).empty());
  EXPECT_EQ(InsertedText(), "GARCH(P=1,Q=1,RESIDS=Z) / Y\n");
}

TEST_F(GarchWizardsTest, TheOrderSpinsStopAtOneForQAndZeroForP) {
  Univariate([](WizardSteps& s) {
    s.Spin(U::kQSpin, -1);
    EXPECT_EQ(s.Text(U::kQ), "1");
    s.Spin(U::kQSpin, 1);
    EXPECT_EQ(s.Text(U::kQ), "2");
    s.Spin(U::kPSpin, -1);
    s.Spin(U::kPSpin, -1);
    EXPECT_EQ(s.Text(U::kP), "0");
    // A spin over a field that holds no number shows why and changes nothing.
    s.SetText(U::kP, "1x");
    s.Spin(U::kPSpin, 1);
    EXPECT_EQ(s.Text(U::kP), "1x");
    s.Press(2);
  });
}

TEST_F(GarchWizardsTest, MultivariateWritesTheModelItsUnivariateModelsAndTargets) {
  const auto alerts = Multivariate([](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Multivariate GARCH Wizard");
    EXPECT_EQ(s.Text(M::kDependents), "");
    s.SetText(M::kDependents, "Y X");
    s.Choose(M::kModelType, 3);  // DCC
    EXPECT_TRUE(s.Enabled(M::kIgarch));
    EXPECT_TRUE(s.Dialog().IsControlShown(M::kUnivariateModels));
    s.Choose(M::kUnivariateModels, 4);
    s.Choose(M::kIgarch, 1);
    s.Choose(M::kDistribution, 1);
    s.Press(M::kAsymmetric);
    s.SetText(M::kResiduals, "RV");
    s.SetText(M::kVariances, "HH");
    s.SetText(M::kStdResiduals, "SR");
    s.Choose(M::kStandardization, 1);
    s.SetText(M::kMeanModel, "");
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "GARCH(P=1,Q=1,I=DRIFT,MV=DCC,VARIANCES=KOUTMOS,DIST=T,ASYMMETRIC,RVECTORS=RV,HMATRICES=HH,STDRESIDS=SR,"
            "$\n FACTORBY=EIGEN,NOMEAN) / Y X\n");

  // The list comes back from the last variable list; BEKK hides the
  // univariate models and resets I-GARCH to "No"; the univariate wizard
  // shows the shared settings.
  Multivariate([](WizardSteps& s) {
    EXPECT_EQ(s.Text(M::kDependents), "Y X ");
    EXPECT_EQ(s.Selection(M::kIgarch), 1);
    s.Choose(M::kModelType, 1);
    EXPECT_FALSE(s.Dialog().IsControlShown(M::kUnivariateModels));
    EXPECT_EQ(s.Selection(M::kIgarch), 0);
    EXPECT_FALSE(s.Enabled(M::kIgarch));
    s.Choose(M::kDistribution, 0);
    s.Press(M::kAsymmetric);
  });
  EXPECT_EQ(InsertedText(), "GARCH(P=1,Q=1,MV=BEKK,NOMEAN) / Y X\n");
  Univariate([](WizardSteps& s) {
    EXPECT_EQ(s.Text(U::kMeanModel), "");
    EXPECT_EQ(s.Selection(U::kIgarch), 0);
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
      {[](WizardSteps&) {}, "You need at least one variable", M::kDependents},
      {[](WizardSteps& s) { s.SetText(M::kDependents, "Y, X"); }, "Identifier  Isn't Recognizable", M::kDependents},
      {[](WizardSteps& s) {
         s.SetText(M::kDependents, "Y");
         s.SetText(M::kVariances, "SV");
       },
       "SV is already in use as a SERIES[VECTOR[REAL]]", M::kVariances},
      {[](WizardSteps& s) {
         s.SetText(M::kDependents, "Y");
         s.SetText(M::kStdResiduals, "R");
       },
       "R is already in use as a RECTANGULAR[REAL]", M::kStdResiduals},
  };
  for (const Case& c : cases) {
    const auto alerts = Multivariate(c.fill);
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(garchFocus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
  EXPECT_TRUE(Multivariate([](WizardSteps& s) {
                s.SetText(M::kDependents, "Z;Y");
                s.SetText(M::kResiduals, "SV");
              }).empty());
  EXPECT_EQ(InsertedText(), "GARCH(P=1,Q=1,RVECTORS=SV) / Z Y\n");
}

// The texts run in a batch run of the program on data of a fixed seed:
// E-GARCH with asymmetry and "Asymmetric Effects" ticked writes ASYMMETRIC
// once (twice would stop the run with error 204).
TEST_F(GarchWizardsTest, TheTextsRunInTheProgram) {
  std::string program = "ALLOCATE 300\nSEED 1234\nSET X = %RAN(1.0)\nSET Z = %RAN(1.0)\nSET Y = 0.5*X+%RAN(1.0)\n";
  Univariate([](WizardSteps& s) {
    s.Choose(U::kDependent, 0);
    s.Choose(U::kModelType, 1);
    s.Press(U::kAsymmetric);
    s.Press(U::kShowOutput);
    s.SetText(U::kMeanModel, "Constant X{1}");
    s.SetText(U::kVarianceShift, "Z");
  });
  program += InsertedText();
  Multivariate([](WizardSteps& s) {
    s.SetText(M::kDependents, "Y X");
    s.Choose(M::kModelType, 3);
    s.Choose(M::kUnivariateModels, 4);
    s.SetText(M::kStdResiduals, "SR");
    s.Choose(M::kStandardization, 1);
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
