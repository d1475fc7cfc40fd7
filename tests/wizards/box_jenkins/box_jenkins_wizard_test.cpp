// The Box-Jenkins wizard driven as a person fills it: the BOXJENK line
// with its options in their order, the regression and transfer-function
// lines, the refusals, and what it remembers between openings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/framework/wizard_state.h"
#include "wizards/box_jenkins/box_jenkins_wizard.h"
#include "wizards/box_jenkins/lag_vector_text.h"

namespace {

using BoxJenkW = BoxJenkDialogClass;
using BJTransferW = BJTransferDialogClass;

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
      s.Press(1);
      if (!s.Ended()) {
        bjFocus_ = s.Focus();
        s.Press(2);
      }
    });
    return Run([&] { RunBoxJenkWizard(*workbench_); });
  }
  // Queues the transfer item dialog for the next "<< Add <<".
  void BjTransfer(int series, const char* s, const char* r, const char* b) {
    Next([=](WizardSteps& t) {
      EXPECT_EQ(t.Title(), "Transfer/Intervention Item");
      EXPECT_EQ(t.Text(BJTransferW::kNumerator), "0");
      t.Choose(BJTransferW::kSeries, series);
      t.SetText(BJTransferW::kNumerator, s);
      t.SetText(BJTransferW::kDenominator, r);
      t.SetText(BJTransferW::kDelay, b);
      t.Press(1);
    });
  }
  int bjFocus_ = 0;
};

TEST_F(BoxJenkWizardTest, TheExampleOfTheMenuWritesItsLine) {
  const auto alerts = BjOk([](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Box-Jenkins");
    s.Choose(BoxJenkW::kSeries, 0);
    s.Press(13);  // One Regular (1-L)
    s.Press(BoxJenkW::kMaximumLikelihood);
    s.SetText(BoxJenkW::kArCount, "1");
    s.SetText(31, "1 4");  // specific MA lags
    s.SetText(BoxJenkW::kResiduals, "RESIDS");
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
      {BoxJenkW::kMaximumLikelihood, true, "BOXJENK(DIFFS=1,GLS,CONST) LOGY\n# X Z{1 to 3}\n"},
      {BoxJenkW::kMaximumLikelihood, false, "BOXJENK(DIFFS=1,MAXL,REGRESSORS,CONST) LOGY\n# X Z{1 to 3}\n"},
      {BoxJenkW::kLeastSquares, true, "BOXJENK(DIFFS=1,APPLYDIFFS,REGRESSORS,CONST) LOGY\n# X Z{1 to 3}\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = BjOk([&](WizardSteps& s) {
      s.Choose(BoxJenkW::kSeries, 0);
      EXPECT_FALSE(s.Enabled(BoxJenkW::kApplyDifferences));  // no differencing, no inputs
      s.Press(13);
      EXPECT_FALSE(s.Enabled(BoxJenkW::kApplyDifferences));  // differencing, no inputs
      s.SetText(BoxJenkW::kRegressors, "X Z{1 TO 3}");
      EXPECT_TRUE(s.Enabled(BoxJenkW::kApplyDifferences));
      s.Press(c.estimation);
      s.Check(BoxJenkW::kApplyDifferences, c.apply);
    });
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(InsertedText(), c.text);
  }
  // The box's state is kept only while there were other inputs: without
  // them the saved state stands and nothing of it is written.
  const auto alerts = BjOk([](WizardSteps& s) {
    EXPECT_TRUE(s.Checked(BoxJenkW::kApplyDifferences));
    s.Press(BoxJenkW::kGlsOptions);  // Maximum Likelihood, no constant, the box on
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "BOXJENK(DIFFS=1,MAXL) LOGY\n");
  BjOk([](WizardSteps& s) { s.SetText(BoxJenkW::kRegressors, "X"); });
  EXPECT_EQ(InsertedText(), "BOXJENK(DIFFS=1,GLS) LOGY\n# X\n");
}

TEST_F(BoxJenkWizardTest, TransferItemsWriteInputsAndOneLineEachInTheOrderAddedSkippingRemovedOnes) {
  const auto alerts = BjOk([this](WizardSteps& s) {
    s.Choose(BoxJenkW::kSeries, 0);
    s.Press(16);  // One Regular, One Seasonal
    BjTransfer(1, "1", "2", "3");
    s.Press(BoxJenkW::kAddTransfer);
    BjTransfer(2, "0", "1", "0");
    s.Press(BoxJenkW::kAddTransfer);
    // A cancelled item adds nothing.
    Next([](WizardSteps& t) { t.Press(2); });
    s.Press(BoxJenkW::kAddTransfer);
    BjTransfer(1, "4", "", "2");
    s.Press(BoxJenkW::kAddTransfer);
    EXPECT_EQ(s.Rows(BoxJenkW::kTransferList), (std::vector<std::string>{"X\t1\t2\t3", "Z\t0\t1\t0", "X\t4\t0\t2"}));
    s.SelectRows(BoxJenkW::kTransferList, {1});
    s.Press(BoxJenkW::kRemoveTransfer);
    EXPECT_EQ(s.Rows(BoxJenkW::kTransferList), (std::vector<std::string>{"X\t1\t2\t3", "X\t4\t0\t2"}));
    EXPECT_TRUE(s.Enabled(BoxJenkW::kApplyDifferences));
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "BOXJENK(DIFFS=1,SDIFFS=1,INPUTS=2,APPLYDIFFS,CONST) LOGY\n# X 1 2 3\n# X 4 0 2\n");
}

TEST_F(BoxJenkWizardTest, TheTransferItemDialogStepsItsCountsAndRefusesFaults) {
  const auto alerts = BjOk([this](WizardSteps& s) {
    Next([](WizardSteps& t) {
      t.Press(1);  // no series
      EXPECT_FALSE(t.Ended());
      t.Choose(BJTransferW::kSeries, 2);
      t.SetText(BJTransferW::kDenominator, "-1");
      t.Press(1);
      EXPECT_FALSE(t.Ended());
      t.SetText(BJTransferW::kDenominator, "");
      t.Spin(BJTransferW::kDenominatorSpin, 1);  // blank becomes 0
      EXPECT_EQ(t.Text(BJTransferW::kDenominator), "0");
      t.Spin(BJTransferW::kDenominatorSpin, 1);
      t.Spin(BJTransferW::kNumeratorSpin, -1);  // never below 0
      t.Spin(BJTransferW::kDelaySpin, 1);
      t.Press(1);
    });
    s.Press(BoxJenkW::kAddTransfer);
    EXPECT_EQ(s.Rows(BoxJenkW::kTransferList), std::vector<std::string>{"Z\t0\t1\t1"});
    s.Choose(BoxJenkW::kSeries, 0);
    s.Press(BoxJenkW::kNoConstant);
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
      {[](WizardSteps&) {}, "Please Select a Series", BoxJenkW::kSeries},
      {[](WizardSteps& s) { s.SetText(BoxJenkW::kStart, "50"); s.SetText(BoxJenkW::kEnd, "10"); }, "Date Too Small", BoxJenkW::kEnd},
      {[](WizardSteps& s) { s.SetText(32, "-1"); }, "Value is too Small", 32},
      {[](WizardSteps& s) { s.SetText(35, "1 TO"); }, "TO triple not finished", 35},
      {[](WizardSteps& s) { s.SetText(BoxJenkW::kArLags, "1 X"); },
       "Need numbers or 'TO' separated by spaces\nThis wizard will not accept variables or expressions", BoxJenkW::kArLags},
      {[](WizardSteps& s) { s.SetText(BoxJenkW::kResiduals, "LOGX"); }, "LOGX is already in use as a REAL", BoxJenkW::kResiduals},
      {[](WizardSteps& s) { s.SetText(BoxJenkW::kDefineEquation, "X"); }, "X is already in use as a SERIES[REAL]",
       BoxJenkW::kDefineEquation},
      {[](WizardSteps& s) { s.SetText(BoxJenkW::kRegressors, "X{1"); }, "{ is Never Closed", BoxJenkW::kRegressors},
      {[this](WizardSteps& s) {
         BjTransfer(1, "0", "0", "0");
         s.Press(BoxJenkW::kAddTransfer);
         s.SetText(BoxJenkW::kRegressors, "Z");
       },
       "You can't use both transfer terms and other regressors", BoxJenkW::kRegressors},
  };
  for (const Case& c : cases) {
    const auto alerts = BjOk([&](WizardSteps& s) {
      if (c.focus != BoxJenkW::kSeries) s.Choose(BoxJenkW::kSeries, 0);
      c.fill(s);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(bjFocus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
}

TEST_F(BoxJenkWizardTest, SpecificLagsOverrideCountsWhichAreKeptAndClearSettingsEmptiesBoth) {
  BjOk([](WizardSteps& s) {
    s.Choose(BoxJenkW::kSeries, 0);
    s.Press(14);  // Two Regular
    s.Press(19);  // Remove Mean
    s.SetText(BoxJenkW::kArCount, "2");
    s.SetText(28, "3");
    s.SetText(32, "1");
    s.SetText(36, "0");
    s.SetText(BoxJenkW::kDefineEquation, "ARMAEQ");
  });
  EXPECT_EQ(InsertedText(), "BOXJENK(DIFFS=2,DEMEAN,AR=2,MA=3,SAR=1,DEFINE=ARMAEQ) LOGY\n");
  // The counts come back; specific lags override them, and the count of
  // an overridden part keeps its saved value.
  BjOk([](WizardSteps& s) {
    EXPECT_TRUE(s.Checked(14));
    EXPECT_TRUE(s.Checked(19));
    EXPECT_EQ(s.Text(BoxJenkW::kArCount), "2");
    EXPECT_EQ(s.Text(36), "0");
    EXPECT_EQ(s.Text(BoxJenkW::kDefineEquation), "");
    s.SetText(BoxJenkW::kArLags, "1 TO 4 12");
    s.SetText(BoxJenkW::kArCount, "7");
    s.Press(12);
    s.Press(18);
  });
  EXPECT_EQ(InsertedText(), "BOXJENK(CONST,AR=||1,2,3,4,12||,MA=3,SAR=1) LOGY\n");
  BjOk([](WizardSteps& s) {
    EXPECT_EQ(s.Text(BoxJenkW::kArCount), "2");
    EXPECT_EQ(s.Text(BoxJenkW::kArLags), "");
    s.SetText(31, "4");
    s.Spin(25, 1);
    s.Spin(29, -5);  // never below 0
    EXPECT_EQ(s.Text(BoxJenkW::kArCount), "3");
    EXPECT_EQ(s.Text(28), "0");
    s.Press(BoxJenkW::kClearSettings);
    EXPECT_EQ(s.Text(BoxJenkW::kArCount), "0");
    EXPECT_EQ(s.Text(31), "");
    s.SetText(BoxJenkW::kStart, "5");
  });
  EXPECT_EQ(InsertedText(), "BOXJENK(CONST) LOGY 5 *\n");
  // Cancel keeps what the last OK stored.
  Next([](WizardSteps& s) {
    s.Press(13);
    s.Press(2);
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
    s.Choose(BoxJenkW::kSeries, 0);
    s.Press(13);
    s.Press(BoxJenkW::kMaximumLikelihood);
    s.SetText(BoxJenkW::kArCount, "1");
    s.SetText(31, "1 4");
    s.SetText(BoxJenkW::kResiduals, "RESIDS");
  });
  program += InsertedText();
  BjOk([](WizardSteps& s) { s.SetText(BoxJenkW::kRegressors, "X{0 TO 2}"); });
  program += InsertedText();
  BjOk([this](WizardSteps& s) {
    s.Press(BoxJenkW::kLeastSquares);
    BjTransfer(1, "1", "2", "3");
    s.Press(BoxJenkW::kAddTransfer);
    BjTransfer(2, "0", "1", "0");
    s.Press(BoxJenkW::kAddTransfer);
  });
  program += InsertedText();
  EXPECT_NE(program.find("GLS"), std::string::npos) << program;
  EXPECT_NE(program.find("INPUTS=2"), std::string::npos) << program;
  program += "DISPLAY \"RAN\" 1\n";
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult result = folder.Run(program);
  EXPECT_EQ(result.status, 0) << result.output << result.errors;
  EXPECT_EQ(result.output.find("## "), std::string::npos) << result.output;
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
