// The Box-Jenkins wizard driven as a person fills it: the BOXJENK line
// with its options in their order, the regression and transfer-function
// lines, the refusals, and what it remembers between openings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/box_jenkins/box_jenkins_templates.h"
#include "wizards/framework/wizard_state.h"
#include "wizards/box_jenkins/box_jenkins_wizard.h"
#include "wizards/box_jenkins/lag_vector_text.h"

namespace {

class BoxJenkWizardTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    SavedBoxJenkSettings() = {};
    // What earlier wizards in this process remembered is not this test's.
    WizardCurrentSeries() = nullptr;
    delete LastVariableList();
    LastVariableList() = nullptr;
    // Listed in this order in the series combos: LOGY 0, X 1, Z 2.
    RunLines("ALLOCATE 40\nDECLARE SERIES LOGY X Z\n");
  }
  // Opens the wizard, lets steps fill it and presses OK; a refused OK is
  // followed by Cancel. The alerts.
  std::vector<std::string> BjOk(const std::function<void(WizardSteps&)>& steps) {
    input_->SelectAllText();
    input_->DeleteSelection();
    bjFocus_ = 0;
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kOkId);
      if (!s.Ended()) {
        bjFocus_ = s.Focus();
        s.Press(platform::kCancelId);
      }
    });
    return Run([&] { RunBoxJenkWizard(*workbench_); });
  }
  // Queues the transfer item dialog for the next "<< Add <<".
  void BjTransfer(int series, const char* s, const char* r, const char* b) {
    Next([=](WizardSteps& t) {
      EXPECT_EQ(t.Title(), "Transfer/Intervention Item");
      EXPECT_EQ(t.Text(kBJTransferNumerator), "0");
      t.Choose(kBJTransferSeries, series);
      t.SetText(kBJTransferNumerator, s);
      t.SetText(kBJTransferDenominator, r);
      t.SetText(kBJTransferDelay, b);
      t.Press(platform::kOkId);
    });
  }
  int bjFocus_ = 0;
};

TEST_F(BoxJenkWizardTest, TheExampleOfTheMenuWritesItsLine) {
  const auto alerts = BjOk([](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Box-Jenkins");
    s.Choose(kBoxJenkSeries, 0);
    s.Press(kBoxJenkOneRegular);  // One Regular (1-L)
    s.Press(kBoxJenkMaximumLikelihood);
    s.SetText(kBoxJenkArCount, "1");
    s.SetText(kBoxJenkMaLags, "1 4");  // specific MA lags
    s.SetText(kBoxJenkResiduals, "RESIDS");
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "BOXJENK(DIFFS=1,MAXL,CONST,AR=1,MA=||1,4||) LOGY / RESIDS\n");
}

TEST_F(BoxJenkWizardTest, RegressorsWriteGlsOrMaxlAndRegressorsByTheApplyDifferencesBox) {
  struct Case {
    int estimation;
    bool apply;
    const char* text;
  };
  const Case cases[] = {
      {kBoxJenkMaximumLikelihood, true, "BOXJENK(DIFFS=1,GLS,CONST) LOGY\n# X Z{1 to 3}\n"},
      {kBoxJenkMaximumLikelihood, false, "BOXJENK(DIFFS=1,MAXL,REGRESSORS,CONST) LOGY\n# X Z{1 to 3}\n"},
      {kBoxJenkLeastSquares, true, "BOXJENK(DIFFS=1,APPLYDIFFS,REGRESSORS,CONST) LOGY\n# X Z{1 to 3}\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = BjOk([&](WizardSteps& s) {
      s.Choose(kBoxJenkSeries, 0);
      EXPECT_FALSE(s.Enabled(kBoxJenkApplyDifferences));  // no differencing, no inputs
      s.Press(kBoxJenkOneRegular);
      EXPECT_FALSE(s.Enabled(kBoxJenkApplyDifferences));  // differencing, no inputs
      s.SetText(kBoxJenkRegressors, "X Z{1 TO 3}");
      EXPECT_TRUE(s.Enabled(kBoxJenkApplyDifferences));
      s.Press(c.estimation);
      s.Check(kBoxJenkApplyDifferences, c.apply);
    });
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(InsertedText(), c.text);
  }
  // The box's state is kept only while there were other inputs: without
  // them the saved state stands and nothing of it is written.
  const auto alerts = BjOk([](WizardSteps& s) {
    EXPECT_TRUE(s.Checked(kBoxJenkApplyDifferences));
    s.Press(kBoxJenkGlsOptions);  // Maximum Likelihood, no constant, the box on
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "BOXJENK(DIFFS=1,MAXL) LOGY\n");
  BjOk([](WizardSteps& s) { s.SetText(kBoxJenkRegressors, "X"); });
  EXPECT_EQ(InsertedText(), "BOXJENK(DIFFS=1,GLS) LOGY\n# X\n");
}

TEST_F(BoxJenkWizardTest, TransferItemsWriteInputsAndOneLineEachInTheOrderAddedSkippingRemovedOnes) {
  const auto alerts = BjOk([this](WizardSteps& s) {
    s.Choose(kBoxJenkSeries, 0);
    s.Press(kBoxJenkRegularAndSeasonal);  // One Regular, One Seasonal
    BjTransfer(1, "1", "2", "3");
    s.Press(kBoxJenkAddTransfer);
    BjTransfer(2, "0", "1", "0");
    s.Press(kBoxJenkAddTransfer);
    // A cancelled item adds nothing.
    Next([](WizardSteps& t) { t.Press(platform::kCancelId); });
    s.Press(kBoxJenkAddTransfer);
    BjTransfer(1, "4", "", "2");
    s.Press(kBoxJenkAddTransfer);
    EXPECT_EQ(s.Rows(kBoxJenkTransferList), (std::vector<std::string>{"X\t1\t2\t3", "Z\t0\t1\t0", "X\t4\t0\t2"}));
    s.SelectRows(kBoxJenkTransferList, {1});
    s.Press(kBoxJenkRemoveTransfer);
    EXPECT_EQ(s.Rows(kBoxJenkTransferList), (std::vector<std::string>{"X\t1\t2\t3", "X\t4\t0\t2"}));
    EXPECT_TRUE(s.Enabled(kBoxJenkApplyDifferences));
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "BOXJENK(DIFFS=1,SDIFFS=1,INPUTS=2,APPLYDIFFS,CONST) LOGY\n# X 1 2 3\n# X 4 0 2\n");
}

TEST_F(BoxJenkWizardTest, TheTransferItemDialogStepsItsCountsAndRefusesFaults) {
  const auto alerts = BjOk([this](WizardSteps& s) {
    Next([](WizardSteps& t) {
      t.Press(platform::kOkId);  // no series
      EXPECT_FALSE(t.Ended());
      t.Choose(kBJTransferSeries, 2);
      t.SetText(kBJTransferDenominator, "-1");
      t.Press(platform::kOkId);
      EXPECT_FALSE(t.Ended());
      t.SetText(kBJTransferDenominator, "");
      t.Spin(kBJTransferDenominatorSpin, 1);  // blank becomes 0
      EXPECT_EQ(t.Text(kBJTransferDenominator), "0");
      t.Spin(kBJTransferDenominatorSpin, 1);
      t.Spin(kBJTransferNumeratorSpin, -1);  // never below 0
      t.Spin(kBJTransferDelaySpin, 1);
      t.Press(platform::kOkId);
    });
    s.Press(kBoxJenkAddTransfer);
    EXPECT_EQ(s.Rows(kBoxJenkTransferList), std::vector<std::string>{"Z\t0\t1\t1"});
    s.Choose(kBoxJenkSeries, 0);
    s.Press(kBoxJenkNoConstant);
  });
  EXPECT_EQ(alerts, (std::vector<std::string>{"Please Select a Series", "Value is too Small"}));
  EXPECT_EQ(InsertedText(), "BOXJENK(INPUTS=1) LOGY\n# Z 0 1 1\n");
}

TEST_F(BoxJenkWizardTest, FaultsAreRefusedOnTheirControlAndNothingIsWritten) {
  RunLines("DECLARE REAL LOGX\n");
  struct Case {
    std::function<void(WizardSteps&)> fill;
    std::string alert;
    int focus;
  };
  const Case cases[] = {
      {[](WizardSteps&) {}, "Please Select a Series", kBoxJenkSeries},
      {[](WizardSteps& s) { s.SetText(kBoxJenkStart, "50"); s.SetText(kBoxJenkEnd, "10"); }, "Date Too Small", kBoxJenkEnd},
      {[](WizardSteps& s) { s.SetText(kBoxJenkSarCount, "-1"); }, "Value is too Small", kBoxJenkSarCount},
      {[](WizardSteps& s) { s.SetText(kBoxJenkSarLags, "1 TO"); }, "TO triple not finished", kBoxJenkSarLags},
      {[](WizardSteps& s) { s.SetText(kBoxJenkArLags, "1 X"); },
       "Need numbers or 'TO' separated by spaces\nThis wizard will not accept variables or expressions", kBoxJenkArLags},
      {[](WizardSteps& s) { s.SetText(kBoxJenkResiduals, "LOGX"); }, "LOGX is already in use as a REAL", kBoxJenkResiduals},
      {[](WizardSteps& s) { s.SetText(kBoxJenkDefineEquation, "X"); }, "X is already in use as a SERIES[REAL]",
       kBoxJenkDefineEquation},
      {[](WizardSteps& s) { s.SetText(kBoxJenkRegressors, "X{1"); }, "{ is Never Closed", kBoxJenkRegressors},
      {[this](WizardSteps& s) {
         BjTransfer(1, "0", "0", "0");
         s.Press(kBoxJenkAddTransfer);
         s.SetText(kBoxJenkRegressors, "Z");
       },
       "You can't use both transfer terms and other regressors", kBoxJenkRegressors},
  };
  for (const Case& c : cases) {
    const auto alerts = BjOk([&](WizardSteps& s) {
      if (c.focus != kBoxJenkSeries) s.Choose(kBoxJenkSeries, 0);
      c.fill(s);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(bjFocus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
}

TEST_F(BoxJenkWizardTest, SpecificLagsOverrideCountsWhichAreKeptAndClearSettingsEmptiesBoth) {
  BjOk([](WizardSteps& s) {
    s.Choose(kBoxJenkSeries, 0);
    s.Press(kBoxJenkTwoRegular);  // Two Regular
    s.Press(kBoxJenkRemoveMean);  // Remove Mean
    s.SetText(kBoxJenkArCount, "2");
    s.SetText(kBoxJenkMaCount, "3");
    s.SetText(kBoxJenkSarCount, "1");
    s.SetText(kBoxJenkSmaCount, "0");
    s.SetText(kBoxJenkDefineEquation, "ARMAEQ");
  });
  EXPECT_EQ(InsertedText(), "BOXJENK(DIFFS=2,DEMEAN,AR=2,MA=3,SAR=1,DEFINE=ARMAEQ) LOGY\n");
  // The counts come back; specific lags override them, and the count of
  // an overridden part keeps its saved value.
  BjOk([](WizardSteps& s) {
    EXPECT_TRUE(s.Checked(kBoxJenkTwoRegular));
    EXPECT_TRUE(s.Checked(kBoxJenkRemoveMean));
    EXPECT_EQ(s.Text(kBoxJenkArCount), "2");
    EXPECT_EQ(s.Text(kBoxJenkSmaCount), "0");
    EXPECT_EQ(s.Text(kBoxJenkDefineEquation), "");
    s.SetText(kBoxJenkArLags, "1 TO 4 12");
    s.SetText(kBoxJenkArCount, "7");
    s.Press(kBoxJenkNoDifferencing);
    s.Press(kBoxJenkEstimatedConstant);
  });
  EXPECT_EQ(InsertedText(), "BOXJENK(CONST,AR=||1,2,3,4,12||,MA=3,SAR=1) LOGY\n");
  BjOk([](WizardSteps& s) {
    EXPECT_EQ(s.Text(kBoxJenkArCount), "2");
    EXPECT_EQ(s.Text(kBoxJenkArLags), "");
    s.SetText(kBoxJenkMaLags, "4");
    s.Spin(kBoxJenkArSpin, 1);
    s.Spin(kBoxJenkMaSpin, -5);  // never below 0
    EXPECT_EQ(s.Text(kBoxJenkArCount), "3");
    EXPECT_EQ(s.Text(kBoxJenkMaCount), "0");
    s.Press(kBoxJenkClearSettings);
    EXPECT_EQ(s.Text(kBoxJenkArCount), "0");
    EXPECT_EQ(s.Text(kBoxJenkMaLags), "");
    s.SetText(kBoxJenkStart, "5");
  });
  EXPECT_EQ(InsertedText(), "BOXJENK(CONST) LOGY 5 *\n");
  // Cancel keeps what the last OK stored.
  Next([](WizardSteps& s) {
    s.Press(kBoxJenkOneRegular);
    s.Press(platform::kCancelId);
  });
  Run([&] { RunBoxJenkWizard(*workbench_); });
  EXPECT_EQ(SavedBoxJenkSettings().differencing, 0);
  EXPECT_EQ(SavedBoxJenkSettings().counts[0], 0);
}

// The texts run in a batch run of the program on data of a fixed seed.
TEST_F(BoxJenkWizardTest, TheTextsRunInTheProgram) {
  std::string program =
      "ALLOCATE 300\nSEED 1234\nSET X = %RAN(1.0)\nSET Z = %RAN(1.0)\nSET LOGY = LOG(10+T+%RAN(1.0))\n";
  BjOk([](WizardSteps& s) {
    s.Choose(kBoxJenkSeries, 0);
    s.Press(kBoxJenkOneRegular);
    s.Press(kBoxJenkMaximumLikelihood);
    s.SetText(kBoxJenkArCount, "1");
    s.SetText(kBoxJenkMaLags, "1 4");
    s.SetText(kBoxJenkResiduals, "RESIDS");
  });
  program += InsertedText();
  BjOk([](WizardSteps& s) { s.SetText(kBoxJenkRegressors, "X{0 TO 2}"); });
  program += InsertedText();
  BjOk([this](WizardSteps& s) {
    s.Press(kBoxJenkLeastSquares);
    BjTransfer(1, "1", "2", "3");
    s.Press(kBoxJenkAddTransfer);
    BjTransfer(2, "0", "1", "0");
    s.Press(kBoxJenkAddTransfer);
  });
  program += InsertedText();
  EXPECT_NE(program.find("GLS"), std::string::npos) << program;
  EXPECT_NE(program.find("INPUTS=2"), std::string::npos) << program;
  program += "DISPLAY \"RAN\" 1\n";
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult result = folder.Run(program);
  EXPECT_EQ(result.status, 0) << result.output << result.errors;
  // GLS differences the inputs, the constant among them: its row is not
  // estimated, as warning 3321 says; nothing else is said.
  const std::string zeroRow = "## 3321 Standard error 0 for CONSTANT:";
  const std::size_t first = result.output.find("## ");
  ASSERT_NE(first, std::string::npos) << result.output;
  EXPECT_EQ(result.output.compare(first, zeroRow.size(), zeroRow), 0) << result.output;
  EXPECT_EQ(result.output.find("## ", first + 1), std::string::npos) << result.output;
  EXPECT_EQ(testsupport::TaggedNumbers(result.output, "RAN"), std::vector<double>{1});
}

TEST(BoxJenkLagVectorTest, ListsAndRangesBecomeOneVectorAndLongRangesStopAtTheOptionLimit) {
  std::string text = "unchanged";
  EXPECT_EQ(LagListToVectorText({}, text), 0);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(LagListToVectorText({1, -32766, 4, 12}, text), 1);
  EXPECT_EQ(text, "||1,2,3,4,12||");
  EXPECT_EQ(LagListToVectorText({3, -32766, 3, 6, -32766, 8}, text), 1);
  EXPECT_EQ(text, "||3,6,7,8||");
  // A range of two billion lags is not spelled out: the option would be
  // cut at 255 characters anyway.
  EXPECT_EQ(LagListToVectorText({1, -32766, 2000000000}, text), 1);
  EXPECT_LT(text.size(), 300u);
  EXPECT_EQ(text.substr(0, 10), "||1,2,3,4,");
  EXPECT_EQ(text.substr(text.size() - 2), "||");
}

}  // namespace
