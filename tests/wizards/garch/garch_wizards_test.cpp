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
#include "wizards/garch/garch_templates.h"
#include "wizards/garch/garch_univariate_wizard.h"

namespace {

// Drives the two GARCH wizards through scripted dialog steps and compares the alerts and the text
// that reaches the input window. Next queues the steps, then Run opens the wizard, which plays
// them. Univariate and Multivariate share GarchOk, which adds the OK press and backs out with
// Cancel when OK is refused. Saved settings, the current series and the last variable list outlive
// a dialog, so SetUp clears them, while later openings inside one test rely on what an earlier OK
// stored.
class GarchWizardsTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    // Both wizards read these settings when they open, so leftovers would change the defaults that
    // the tests compare against.
    SavedGarchSettings() = {};
    // What earlier wizards in this process remembered is not this test's.
    WizardCurrentSeries() = nullptr;
    // The accessor hands out the stored pointer itself, so it must be nulled after the delete, or
    // the next wizard would read a freed list. Deleting a null pointer does nothing, so a first
    // run is fine too.
    delete LastVariableList();
    LastVariableList() = nullptr;
    // Listed in this order: Y 0, X 1, Z 2.
    RunLines("ALLOCATE 40\nDECLARE SERIES Y X Z\n");
  }
  // Opens a wizard, lets steps fill it and presses OK; a refused OK is
  // followed by Cancel. The alerts.
  std::vector<std::string> GarchOk(void (*creator)(WindowHost&), const std::function<void(WizardSteps&)>& steps) {
    // Empties the input window, so that what it holds afterwards comes from this opening alone.
    // The refusal tests depend on this when they expect an empty text.
    input_->SelectAllText();
    input_->DeleteSelection();
    // Reset on each call, so a focus noted by an earlier refusal can't satisfy a later check.
    garchFocus_ = 0;
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kOkId);
      // A dialog still open here means OK was refused. The focus has to be read before Cancel
      // closes the dialog. Steps that pressed Cancel themselves have already ended it, and this
      // block is skipped.
      if (!s.Ended()) {
        garchFocus_ = s.Focus();
        s.Press(platform::kCancelId);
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
  // Control that had the focus after a refused OK; 0 when the dialog closed.
  int garchFocus_ = 0;
};

TEST_F(GarchWizardsTest, TheInitialSettingsWritePAndQAloneWithTheConstantAsMeanModel) {
  const auto alerts = Univariate([](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "GARCH(Univariate) Wizard");
    // The trailing blank belongs to the text: the field lists names each followed by a space, as
    // the multivariate dependents field does with "Y X ".
    EXPECT_EQ(s.Text(kGARCHUVMeanModel), "Constant ");
    EXPECT_EQ(s.Text(kGARCHUVQ), "1");
    EXPECT_EQ(s.Text(kGARCHUVP), "1");
    EXPECT_EQ(s.Text(kGARCHUVShape), "");
    EXPECT_EQ(s.Text(kGARCHUVLags), "0");
    EXPECT_EQ(s.Text(kGARCHUVIterations), "200");
    EXPECT_EQ(s.Text(kGARCHUVPreliminaryIterations), "10");
    EXPECT_TRUE(s.Checked(kGARCHUVShowOutput));
    // Lags opens up only with the robust box, and the preliminary iterations only with a
    // preliminary method; the next tests switch both on.
    EXPECT_FALSE(s.Enabled(kGARCHUVLags));
    EXPECT_FALSE(s.Enabled(kGARCHUVPreliminaryIterations));
    // Row 0 is Y. Without a dependent series OK is refused, so even this test of the defaults has
    // to pick one.
    s.Choose(kGARCHUVDependent, 0);
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "GARCH(P=1,Q=1) / Y\n");
}

// NOMEAN stands for a blank mean model, nothing for the constant alone, and REGRESSORS for
// anything else. With both fields filled, XREGRESSORS precedes REGRESSORS among the options, yet
// the mean model's # line comes before the variance shift's. The last case shows it: "# X", then
// "# Z{0 1}".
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
      // Chosen anew for every case, because the dependent series doesn't come back when the wizard
      // reopens.
      s.Choose(kGARCHUVDependent, 0);
      s.SetText(kGARCHUVMeanModel, c.mean);
      s.SetText(kGARCHUVVarianceShift, c.shift);
    });
    EXPECT_TRUE(alerts.empty()) << c.mean;
    EXPECT_EQ(InsertedText(), c.text);
  }
  // Other regressors are not remembered: the constant alone comes back.
  Univariate([](WizardSteps& s) {
    // The last case pressed OK with X as mean model and Z{0 1} as shift, so these values show that
    // neither was carried over.
    EXPECT_EQ(s.Text(kGARCHUVMeanModel), "Constant ");
    EXPECT_EQ(s.Text(kGARCHUVVarianceShift), "");
    s.Press(platform::kCancelId);
  });
}

TEST_F(GarchWizardsTest, EveryChoiceWritesItsOptionInOrderAndAsymmetryOnlyOnce) {
  const auto alerts = Univariate([](WizardSteps& s) {
    s.Choose(kGARCHUVDependent, 1);
    s.SetText(kGARCHUVQ, "2");
    s.SetText(kGARCHUVP, "0");
    s.Choose(kGARCHUVIgarch, 1);
    s.Choose(kGARCHUVModelType, 1);  // E-GARCH with asymmetry
    // Choice 1 of the model type already implies asymmetry. Ticking the box as well must still
    // leave a single ASYMMETRIC in the line.
    s.Press(kGARCHUVAsymmetric);
    s.SetText(kGARCHUVResiduals, "U");
    s.SetText(kGARCHUVVariances, "H");
    s.Choose(kGARCHUVDistribution, 1);
    EXPECT_TRUE(s.Enabled(kGARCHUVShape));
    s.SetText(kGARCHUVShape, "5.5");
    // Press toggles. Show output starts ticked, so this clears it and yields NOPRINT, while the
    // same press on the VCV box, which starts clear, yields VCV.
    s.Press(kGARCHUVShowOutput);
    s.Press(kGARCHUVShowVcv);
    s.Press(kGARCHUVRobust);
    EXPECT_TRUE(s.Enabled(kGARCHUVLags));
    s.SetText(kGARCHUVLags, "4");
    s.Choose(kGARCHUVLagWindow, 2);
    s.Choose(kGARCHUVMethod, 1);
    s.SetText(kGARCHUVIterations, "300");
    // The iterations field beside it holds 10 and is left alone, so the line gets PITERS=10 along
    // with PMETHOD=SIMPLEX.
    s.Choose(kGARCHUVPreliminaryMethod, 1);
    EXPECT_TRUE(s.Enabled(kGARCHUVPreliminaryIterations));
    // A start without an end is written as "3 *"; with neither, the range is a single slash.
    s.SetText(kGARCHUVStart, "3");
  });
  EXPECT_TRUE(alerts.empty());
  // The line breaks after the option that takes it past about 100 characters: up to LAGS=4 and its
  // comma it has 99, and LWINDOW=PARZEN brings it to 114, so "$" and a new line follow there.
  EXPECT_EQ(InsertedText(),
            "GARCH(P=0,Q=2,I=DRIFT,EXP,ASYMMETRIC,RESIDS=U,HSERIES=H,DIST=T,SHAPE=5.5,NOPRINT,VCV,ROBUST,LAGS=4,"
            "LWINDOW=PARZEN,$\n METHOD=BHHH,ITERS=300,PMETHOD=SIMPLEX,PITERS=10) 3 * X\n");

  // Everything comes back; without the E-GARCH asymmetry the box writes
  // ASYMMETRIC; "Truncated" writes LAGS alone; ITERS=200 is not written.
  Univariate([](WizardSteps& s) {
    // The dependent series is not remembered as the current series.
    EXPECT_EQ(s.Selection(kGARCHUVDependent), -1);
    s.Choose(kGARCHUVDependent, 1);
    EXPECT_EQ(s.Selection(kGARCHUVModelType), 1);
    EXPECT_TRUE(s.Checked(kGARCHUVAsymmetric));
    EXPECT_EQ(s.Text(kGARCHUVShape), "5.5");
    EXPECT_EQ(s.Text(kGARCHUVLags), "4");
    EXPECT_EQ(s.Text(kGARCHUVQ), "2");
    // Model type 2 still writes EXP but doesn't bring asymmetry with it, so the box, still ticked
    // from the first opening, now decides.
    s.Choose(kGARCHUVModelType, 2);
    s.Choose(kGARCHUVIgarch, 2);
    s.Choose(kGARCHUVDistribution, 2);
    s.SetText(kGARCHUVShape, "");
    // These two presses undo the toggles remembered from the first OK, which is why NOPRINT and
    // VCV are gone from the line below.
    s.Press(kGARCHUVShowOutput);
    s.Press(kGARCHUVShowVcv);
    s.Choose(kGARCHUVLagWindow, 0);
    s.Choose(kGARCHUVMethod, 3);
    s.SetText(kGARCHUVIterations, "200");
    s.Choose(kGARCHUVPreliminaryMethod, 4);
    s.SetText(kGARCHUVPreliminaryIterations, "7");
  });
  // ASYMMETRIC now stands after DIST, the place where the box writes it, instead of directly after
  // EXP. RESIDS, HSERIES and the start entry are missing although the first OK wrote them: those
  // fields aren't remembered.
  EXPECT_EQ(InsertedText(),
            "GARCH(P=0,Q=2,I=NODRIFT,EXP,DIST=GED,ASYMMETRIC,ROBUST,LAGS=4,METHOD=GENETIC,PMETHOD=BHHH,"
            "PITERS=7) / X\n");
  // A blank shape reopens blank; the normal distribution hides it.
  Univariate([](WizardSteps& s) {
    EXPECT_EQ(s.Text(kGARCHUVShape), "");
    s.Choose(kGARCHUVDistribution, 0);
    EXPECT_FALSE(s.Dialog().IsControlShown(kGARCHUVShape));
    s.Press(platform::kCancelId);
  });
}

TEST_F(GarchWizardsTest, UnivariateFaultsAreRefusedOnTheirControl) {
  // A name in use for something other than a series, needed by the residuals case below.
  RunLines("DECLARE RECTANGULAR R(2,2)\n");
  struct Case {
    std::function<void(WizardSteps&)> fill;
    std::string alert;
    int focus;
  };
  const Case cases[] = {
      {[](WizardSteps&) {}, "Please Select a Series", kGARCHUVDependent},
      {[](WizardSteps& s) { s.SetText(kGARCHUVQ, "0"); }, "Value is too Small", kGARCHUVQ},
      {[](WizardSteps& s) { s.SetText(kGARCHUVQ, ""); }, "Value must be provided", kGARCHUVQ},
      {[](WizardSteps& s) { s.SetText(kGARCHUVP, "x"); }, "Ill-Formatted Number", kGARCHUVP},
      {[](WizardSteps& s) { s.SetText(kGARCHUVVarianceShift, "Q"); }, "Identifier Q Isn't Recognizable",
       kGARCHUVVarianceShift},
      {[](WizardSteps& s) {
         // The robust box comes first because it is what enables the lags field. The shape and
         // preliminary iterations cases likewise make their choice before filling the field.
         s.Press(kGARCHUVRobust);
         s.SetText(kGARCHUVLags, "-2");
       },
       "Value is too Small", kGARCHUVLags},
      {[](WizardSteps& s) { s.SetText(kGARCHUVResiduals, "R"); }, "R is already in use as a RECTANGULAR[REAL]",
       kGARCHUVResiduals},
      {[](WizardSteps& s) {
         s.Choose(kGARCHUVDistribution, 2);
         s.SetText(kGARCHUVShape, "-1");
       },
       "Value is too Small", kGARCHUVShape},
      {[](WizardSteps& s) { s.SetText(kGARCHUVIterations, ""); }, "Value must be provided", kGARCHUVIterations},
      {[](WizardSteps& s) {
         s.Choose(kGARCHUVPreliminaryMethod, 2);
         s.SetText(kGARCHUVPreliminaryIterations, "");
       },
       "Value must be provided", kGARCHUVPreliminaryIterations},
  };
  for (const Case& c : cases) {
    // Each case starts from the initial settings, so the fault it plants is the only one in the
    // dialog.
    SavedGarchSettings() = {};
    const auto alerts = Univariate([&](WizardSteps& s) {
      // The first case is about the missing dependent series itself, so there it stays unselected.
      if (c.focus != kGARCHUVDependent) s.Choose(kGARCHUVDependent, 0);
      c.fill(s);
    });
    // The whole list is compared, so a second alert after the first would fail as well.
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(garchFocus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
  // A name that is already a series is fine.
  EXPECT_TRUE(Univariate([](WizardSteps& s) {
                s.Choose(kGARCHUVDependent, 0);
                s.SetText(kGARCHUVResiduals, "Z");
              }).empty());
  EXPECT_EQ(InsertedText(), "GARCH(P=1,Q=1,RESIDS=Z) / Y\n");
}

TEST_F(GarchWizardsTest, TheOrderSpinsStopAtOneForQAndZeroForP) {
  Univariate([](WizardSteps& s) {
    // Q starts at 1, its lower limit, so a step down leaves it there.
    s.Spin(kGARCHUVQSpin, -1);
    EXPECT_EQ(s.Text(kGARCHUVQ), "1");
    s.Spin(kGARCHUVQSpin, 1);
    EXPECT_EQ(s.Text(kGARCHUVQ), "2");
    // P starts at 1: the first step down gives 0 and the second has to stay at 0.
    s.Spin(kGARCHUVPSpin, -1);
    s.Spin(kGARCHUVPSpin, -1);
    EXPECT_EQ(s.Text(kGARCHUVP), "0");
    // A spin over a field that holds no number shows why and changes nothing.
    s.SetText(kGARCHUVP, "1x");
    s.Spin(kGARCHUVPSpin, 1);
    EXPECT_EQ(s.Text(kGARCHUVP), "1x");
    s.Press(platform::kCancelId);
  });
}

TEST_F(GarchWizardsTest, MultivariateWritesTheModelItsUnivariateModelsAndTargets) {
  const auto alerts = Multivariate([](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Multivariate GARCH Wizard");
    EXPECT_EQ(s.Text(kGARCHMVDependents), "");
    s.SetText(kGARCHMVDependents, "Y X");
    s.Choose(kGARCHMVModelType, 3);  // DCC
    EXPECT_TRUE(s.Enabled(kGARCHMVIgarch));
    EXPECT_TRUE(s.Dialog().IsControlShown(kGARCHMVUnivariateModels));
    s.Choose(kGARCHMVUnivariateModels, 4);
    s.Choose(kGARCHMVIgarch, 1);
    s.Choose(kGARCHMVDistribution, 1);
    s.Press(kGARCHMVAsymmetric);
    s.SetText(kGARCHMVResiduals, "RV");
    s.SetText(kGARCHMVVariances, "HH");
    s.SetText(kGARCHMVStdResiduals, "SR");
    s.Choose(kGARCHMVStandardization, 1);
    // A blank mean model writes NOMEAN here too, and unlike other regressors it is remembered; the
    // next two openings depend on that.
    s.SetText(kGARCHMVMeanModel, "");
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "GARCH(P=1,Q=1,I=DRIFT,MV=DCC,VARIANCES=KOUTMOS,DIST=T,ASYMMETRIC,RVECTORS=RV,HMATRICES=HH,STDRESIDS=SR,"
            "$\n FACTORBY=EIGEN,NOMEAN) / Y X\n");

  // The list comes back from the last variable list; BEKK hides the
  // univariate models and resets I-GARCH to "No"; the univariate wizard
  // shows the shared settings.
  Multivariate([](WizardSteps& s) {
    // Typed as "Y X", the list returns with a blank after each name, since it is rebuilt from the
    // variables rather than kept as text.
    EXPECT_EQ(s.Text(kGARCHMVDependents), "Y X ");
    EXPECT_EQ(s.Selection(kGARCHMVIgarch), 1);
    s.Choose(kGARCHMVModelType, 1);
    EXPECT_FALSE(s.Dialog().IsControlShown(kGARCHMVUnivariateModels));
    EXPECT_EQ(s.Selection(kGARCHMVIgarch), 0);
    EXPECT_FALSE(s.Enabled(kGARCHMVIgarch));
    s.Choose(kGARCHMVDistribution, 0);
    // The asymmetry box came back ticked, so this press clears it.
    s.Press(kGARCHMVAsymmetric);
  });
  // RVECTORS, HMATRICES and STDRESIDS are gone because their names aren't kept between openings.
  // NOMEAN stays, since the blank mean model was.
  EXPECT_EQ(InsertedText(), "GARCH(P=1,Q=1,MV=BEKK,NOMEAN) / Y X\n");
  Univariate([](WizardSteps& s) {
    EXPECT_EQ(s.Text(kGARCHUVMeanModel), "");
    // The 0 comes from the reset that BEKK forced, which the second OK stored over the earlier
    // choice 1.
    EXPECT_EQ(s.Selection(kGARCHUVIgarch), 0);
    s.Press(platform::kCancelId);
  });
}

TEST_F(GarchWizardsTest, MultivariateFaultsAreRefusedOnTheirControl) {
  // SV fits one output field and not another: it is refused for the variances below but accepted
  // for the residuals at the end of the test. R fits neither kind.
  RunLines("DECLARE SERIES[VECTOR] SV\nDECLARE RECTANGULAR R(2,2)\n");
  struct Case {
    std::function<void(WizardSteps&)> fill;
    std::string alert;
    int focus;
  };
  const Case cases[] = {
      {[](WizardSteps&) {}, "You need at least one variable", kGARCHMVDependents},
      {[](WizardSteps& s) { s.SetText(kGARCHMVDependents, "Y, X"); }, "Identifier  Isn't Recognizable", kGARCHMVDependents},
      {[](WizardSteps& s) {
         s.SetText(kGARCHMVDependents, "Y");
         s.SetText(kGARCHMVVariances, "SV");
       },
       "SV is already in use as a SERIES[VECTOR[REAL]]", kGARCHMVVariances},
      {[](WizardSteps& s) {
         s.SetText(kGARCHMVDependents, "Y");
         s.SetText(kGARCHMVStdResiduals, "R");
       },
       "R is already in use as a RECTANGULAR[REAL]", kGARCHMVStdResiduals},
  };
  for (const Case& c : cases) {
    // The settings aren't reset between these cases. Each one is refused and cancelled, so nothing
    // is stored that the next could pick up.
    const auto alerts = Multivariate(c.fill);
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(garchFocus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
  EXPECT_TRUE(Multivariate([](WizardSteps& s) {
                // A semicolon separates names and is written back as a blank, whereas the comma
                // and blank in "Y, X" above leave an empty name that is refused.
                s.SetText(kGARCHMVDependents, "Z;Y");
                s.SetText(kGARCHMVResiduals, "SV");
              }).empty());
  EXPECT_EQ(InsertedText(), "GARCH(P=1,Q=1,RVECTORS=SV) / Z Y\n");
}

// The texts run in a batch run of the program on data of a fixed seed:
// E-GARCH with asymmetry and "Asymmetric Effects" ticked writes ASYMMETRIC
// once (twice would stop the run with error 204).
TEST_F(GarchWizardsTest, TheTextsRunInTheProgram) {
  // The program must create every series the wizard texts name, as it runs apart from this
  // process's workbench. The fixed seed makes the data, and with it the messages, repeatable.
  std::string program = "ALLOCATE 300\nSEED 1234\nSET X = %RAN(1.0)\nSET Z = %RAN(1.0)\nSET Y = 0.5*X+%RAN(1.0)\n";
  Univariate([](WizardSteps& s) {
    s.Choose(kGARCHUVDependent, 0);
    s.Choose(kGARCHUVModelType, 1);
    s.Press(kGARCHUVAsymmetric);
    s.Press(kGARCHUVShowOutput);
    s.SetText(kGARCHUVMeanModel, "Constant X{1}");
    s.SetText(kGARCHUVVarianceShift, "Z");
  });
  program += InsertedText();
  Multivariate([](WizardSteps& s) {
    s.SetText(kGARCHMVDependents, "Y X");
    s.Choose(kGARCHMVModelType, 3);
    s.Choose(kGARCHMVUnivariateModels, 4);
    s.SetText(kGARCHMVStdResiduals, "SR");
    s.Choose(kGARCHMVStandardization, 1);
  });
  program += InsertedText();
  // Checks that the case in question really is in the program; without it a clean run would prove
  // nothing about ASYMMETRIC.
  EXPECT_NE(program.find("EXP,ASYMMETRIC"), std::string::npos) << program;
  // Placed last, so that its tagged number shows up only if the run got through both GARCH
  // instructions.
  program += "DISPLAY \"RAN\" 1\n";
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult result = folder.Run(program);
  EXPECT_EQ(result.status, 0) << result.output << result.errors;
  // No message but 3210: neither search settles on this white noise, so
  // each warns that its standard errors are unreliable.
  for (std::size_t at = result.output.find("## "); at != std::string::npos; at = result.output.find("## ", at + 1))
    EXPECT_EQ(result.output.compare(at, 8, "## 3210 "), 0) << result.output;
  EXPECT_EQ(testsupport::TaggedNumbers(result.output, "RAN"), std::vector<double>{1});
}

}  // namespace
