// The unit-root test wizard driven as a person fills it: the procedure
// call of each test with its options, the filters of the procedure list,
// the dependent controls, the refusals; and the calls it writes run with
// stand-in procedures of the library in a batch run of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/framework/wizard_state.h"
#include "wizards/unit_root/unit_root_wizard.h"

namespace {

using UnitRootW = UnitRootDialogClass;

class UnitRootWizardTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    SavedUnitRootSettings() = {};
    // What earlier wizards in this process remembered is not this test's.
    WizardCurrentSeries() = nullptr;
    delete LastVariableList();
    LastVariableList() = nullptr;
    RunLines("ALLOCATE 40\nDECLARE SERIES Y X\n");
  }
  std::vector<std::string> UnitRootOk(const std::function<void(WizardSteps&)>& steps) {
    input_->SelectAllText();
    input_->DeleteSelection();
    unitRootFocus_ = 0;
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(1);
      if (!s.Ended()) {
        unitRootFocus_ = s.Focus();
        s.Press(2);
      }
    });
    return Run([&] { RunUnitRootWizard(*workbench_); });
  }
  int unitRootFocus_ = 0;
};

// Picks the procedure at list position k, as a click does.
void PickProcedure(WizardSteps& s, int k) {
  s.SelectRows(UnitRootW::kProcedures, {k});
  s.Press(UnitRootW::kProcedures);
}

TEST_F(UnitRootWizardTest, EachTestWritesItsProcedureWithItsOptions) {
  struct Case {
    int row;
    int deterministic;  // position in control 21
    const char* lags;
    int method;
    int breakType;
    const char* breaks;
    const char* text;
  };
  const Case cases[] = {
      {0, 2, "4", 1, -1, "", "@DFUNIT(DET=TREND,LAGS=4,METHOD=AIC) Y\n"},
      {3, 0, "8", -1, -1, "", "@KPSS(LAGS=8) Y\n"},
      {4, 2, "5", -1, -1, "", "@SPUNIT(P=2) Y\n"},
      {6, 0, "3", 4, 0, "2", "@LSUNIT(LAGS=3,MODEL=CRASH,BREAKS=2,METHOD=GTOS,SIGNIF=0.1) Y\n"},
      {0, 0, "0", 0, -1, "", "@DFUNIT(DET=NONE) Y\n"},
      {1, 1, "2", -1, -1, "", "@PPUNIT(DET=TREND,LAGS=2) Y\n"},
      {2, 1, "", -1, -1, "", "@ERSTEST Y\n"},
      {5, 0, "1", 2, 2, "", "@ZIVOT(LAGS=1,BREAK=BOTH,METHOD=BIC) Y\n"},
      {7, 0, "", 3, 1, "3", "@LPUNIT(BREAK=TREND,METHOD=HQ) Y\n"},
  };
  for (const Case& c : cases) {
    SavedUnitRootSettings() = {};
    const auto alerts = UnitRootOk([&](WizardSteps& s) {
      s.Choose(UnitRootW::kSeries, 0);
      PickProcedure(s, c.row);
      s.Choose(UnitRootW::kDeterministic, c.deterministic);
      if (c.row != 4) s.SetText(UnitRootW::kLags, c.lags);
      if (c.method >= 0) s.Choose(UnitRootW::kLagMethod, c.method);
      if (c.breakType >= 0) s.Choose(UnitRootW::kBreakType, c.breakType);
      if (*c.breaks) s.SetText(UnitRootW::kBreaks, c.breaks);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }
}

TEST_F(UnitRootWizardTest, FiltersKeepTheRowsOfTheirCharacteristicsAndASelectionThatSurvives) {
  struct Case {
    int null, type, breaks;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {2, 0, 0, {"KPSS (Kwiatkowski, etc.)"}},
      {0, 0, 2, {"Zivot-Andrews", "Lee-Strazicich", "Lumsdaine-Papell"}},
      {0, 2, 1, {"Schmidt-Phillips"}},
      {2, 0, 2, {}},
  };
  for (const Case& c : cases) {
    UnitRootOk([&](WizardSteps& s) {
      EXPECT_EQ(s.Rows(UnitRootW::kProcedures).size(), 8u);
      s.Choose(UnitRootW::kNullFilter, c.null);
      s.Choose(UnitRootW::kTypeFilter, c.type);
      s.Choose(UnitRootW::kBreaksFilter, c.breaks);
      EXPECT_EQ(s.Rows(UnitRootW::kProcedures), c.rows);
      EXPECT_EQ(s.Focus(), UnitRootW::kProcedures);
      s.Press(2);
    });
  }
  // Dickey-Fuller survives "Unit Root"; "Stationarity" drops it and OK asks
  // for a procedure; the dependent controls keep their last state.
  const auto alerts = UnitRootOk([](WizardSteps& s) {
    s.Choose(UnitRootW::kSeries, 1);
    s.Choose(UnitRootW::kNullFilter, 1);
    EXPECT_EQ(s.Dialog().AttachedList(UnitRootW::kProcedures)->List()->IsSelected(0), 1);
    s.Choose(UnitRootW::kNullFilter, 2);
    EXPECT_EQ(s.Dialog().AttachedList(UnitRootW::kProcedures)->List()->SelectedCount(), 0);
    EXPECT_TRUE(s.Enabled(UnitRootW::kLagMethod));
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Please choose a testing procedure"});
  EXPECT_EQ(unitRootFocus_, UnitRootW::kProcedures);
}

TEST_F(UnitRootWizardTest, SwitchingProceduresKeepsTheNearestDeterministicCodeAndSetsTheControls) {
  UnitRootOk([](WizardSteps& s) {
    EXPECT_EQ(s.Items(UnitRootW::kDeterministic), (std::vector<std::string>{"None", "Constant", "Trend (Linear)"}));
    EXPECT_EQ(s.Selection(UnitRootW::kDeterministic), 2);
    s.Choose(UnitRootW::kDeterministic, 0);
    PickProcedure(s, 1);  // Phillips-Perron offers no "None"
    EXPECT_EQ(s.Items(UnitRootW::kDeterministic), (std::vector<std::string>{"Constant", "Trend (Linear)"}));
    EXPECT_EQ(s.Selection(UnitRootW::kDeterministic), 0);
    EXPECT_EQ(s.Text(UnitRootW::kLagsLabel), "Number of (Window) Lags");
    EXPECT_FALSE(s.Enabled(UnitRootW::kLagMethod));
    PickProcedure(s, 4);
    EXPECT_FALSE(s.Enabled(UnitRootW::kLags));
    s.Choose(UnitRootW::kDeterministic, 4);  // 4th Degree Poly
    PickProcedure(s, 0);
    EXPECT_EQ(s.Selection(UnitRootW::kDeterministic), 2);
    EXPECT_EQ(s.Text(UnitRootW::kLagsLabel), "Number of (Augmenting) Lags");
    EXPECT_TRUE(s.Enabled(UnitRootW::kLags));
    EXPECT_FALSE(s.Enabled(UnitRootW::kBreakType));
    EXPECT_FALSE(s.Enabled(UnitRootW::kSignificance));
    s.Choose(UnitRootW::kLagMethod, 4);
    EXPECT_TRUE(s.Enabled(UnitRootW::kSignificance));
    PickProcedure(s, 5);
    EXPECT_EQ(s.Items(UnitRootW::kBreakType), (std::vector<std::string>{"Intercept", "Trend", "Both Intercept & Trend"}));
    EXPECT_FALSE(s.Enabled(UnitRootW::kBreaks));
    PickProcedure(s, 7);  // Lumsdaine-Papell takes a number of breaks
    EXPECT_TRUE(s.Enabled(UnitRootW::kBreaks));
    PickProcedure(s, 6);
    EXPECT_EQ(s.Items(UnitRootW::kBreakType),
              (std::vector<std::string>{"Crash (Intercept Only)", "Break (Intercept & Trend)"}));
    EXPECT_EQ(s.Selection(UnitRootW::kBreakType), 1);
    s.Press(2);
  });
}

TEST_F(UnitRootWizardTest, TheSpinsStepLagsAndBreaksWithinTheirBounds) {
  UnitRootOk([](WizardSteps& s) {
    PickProcedure(s, 6);
    s.SetText(UnitRootW::kBreaks, "");
    s.Spin(UnitRootW::kBreaksSpin, 1);  // empty gives 1
    EXPECT_EQ(s.Text(UnitRootW::kBreaks), "1");
    for (int i = 0; i < 4; ++i) s.Spin(UnitRootW::kBreaksSpin, 1);
    EXPECT_EQ(s.Text(UnitRootW::kBreaks), "3");
    for (int i = 0; i < 5; ++i) s.Spin(UnitRootW::kBreaksSpin, -1);
    EXPECT_EQ(s.Text(UnitRootW::kBreaks), "0");
    s.Spin(UnitRootW::kLagsSpin, -1);
    EXPECT_EQ(s.Text(UnitRootW::kLags), "0");
    s.Spin(UnitRootW::kLagsSpin, 2);
    EXPECT_EQ(s.Text(UnitRootW::kLags), "2");
    s.Press(2);
  });
}

TEST_F(UnitRootWizardTest, FaultsAreRefusedAtOkTheSignificanceLevelToo) {
  struct Case {
    std::function<void(WizardSteps&)> fill;
    std::string alert;
    int focus;
  };
  const Case cases[] = {
      {[](WizardSteps& s) { s.SetText(7, "x"); }, "Illegal Date", 7},
      {[](WizardSteps&) {}, "Please Select a Series", UnitRootW::kSeries},
      {[](WizardSteps& s) { s.SetText(UnitRootW::kLags, "-1"); }, "Value is too Small", UnitRootW::kLags},
      {[](WizardSteps& s) {
         PickProcedure(s, 6);
         s.SetText(UnitRootW::kBreaks, "2.x");
       },
       "Ill-Formatted Number", UnitRootW::kBreaks},
      {[](WizardSteps& s) {
         s.Choose(UnitRootW::kLagMethod, 4);
         s.SetText(UnitRootW::kSignificance, "0,05");
       },
       "Ill-Formatted Number", UnitRootW::kSignificance},
  };
  for (const Case& c : cases) {
    const auto alerts = UnitRootOk([&](WizardSteps& s) {
      if (c.focus != UnitRootW::kSeries) s.Choose(UnitRootW::kSeries, 0);
      c.fill(s);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(unitRootFocus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
}

TEST_F(UnitRootWizardTest, SettingsComeBackAfterOkAndCancelKeepsThem) {
  UnitRootOk([](WizardSteps& s) {
    s.Choose(UnitRootW::kSeries, 1);
    PickProcedure(s, 6);
    s.SetText(UnitRootW::kLags, "3");
    s.Choose(UnitRootW::kBreakType, 0);
    s.SetText(UnitRootW::kBreaks, "2");
    s.Choose(UnitRootW::kLagMethod, 4);
    s.SetText(UnitRootW::kSignificance, "0.05");
  });
  EXPECT_EQ(InsertedText(), "@LSUNIT(LAGS=3,MODEL=CRASH,BREAKS=2,METHOD=GTOS,SIGNIF=0.05) X\n");
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(UnitRootW::kSeries), 1);
    EXPECT_EQ(s.Dialog().AttachedList(UnitRootW::kProcedures)->List()->IsSelected(6), 1);
    EXPECT_EQ(s.Selection(UnitRootW::kBreakType), 0);
    EXPECT_EQ(s.Text(UnitRootW::kLags), "3");
    EXPECT_EQ(s.Text(UnitRootW::kBreaks), "2");
    EXPECT_EQ(s.Text(UnitRootW::kSignificance), "0.05");
    PickProcedure(s, 0);
    s.Press(2);
  });
  Run([&] { RunUnitRootWizard(*workbench_); });
  EXPECT_EQ(SavedUnitRootSettings().row, 6);
}

// Stand-ins for the library's procedures: each prints the options it was
// called with, so a run shows that the wizard's text is a call they take.
constexpr const char* kStandInDfunit = R"(PROCEDURE DFUNIT y
TYPE SERIES y
OPTION CHOICE DET 2 NONE CONSTANT TREND
OPTION INTEGER LAGS 0
OPTION CHOICE METHOD 1 FIXED AIC BIC HQ GTOS
OPTION REAL SIGNIF 0.1
DISPLAY "DFUNIT" DET LAGS METHOD SIGNIF
END
)";
constexpr const char* kStandInLsunit = R"(PROCEDURE LSUNIT y
TYPE SERIES y
OPTION INTEGER LAGS 0
OPTION CHOICE MODEL 1 CRASH BREAK
OPTION INTEGER BREAKS 1
OPTION CHOICE METHOD 1 FIXED AIC BIC HQ GTOS
OPTION REAL SIGNIF 0.1
DISPLAY "LSUNIT" LAGS MODEL BREAKS METHOD SIGNIF
END
)";
constexpr const char* kStandInSpunit = R"(PROCEDURE SPUNIT y
TYPE SERIES y
OPTION INTEGER P 1
DISPLAY "SPUNIT" P
END
)";

TEST_F(UnitRootWizardTest, TheCallsRunWithStandInProceduresOfTheLibrary) {
  std::string program = "ALLOCATE 40\nSET Y = T\n";
  const struct {
    int row, deterministic;
    const char* lags;
    int method;
  } calls[] = {{0, 2, "4", 1}, {6, 0, "3", 4}, {4, 2, "", -1}};
  for (const auto& c : calls) {
    UnitRootOk([&](WizardSteps& s) {
      s.Choose(UnitRootW::kSeries, 0);
      PickProcedure(s, c.row);
      s.Choose(UnitRootW::kDeterministic, c.deterministic);
      if (*c.lags) s.SetText(UnitRootW::kLags, c.lags);
      if (c.method >= 0) s.Choose(UnitRootW::kLagMethod, c.method);
      if (c.row == 6) {
        s.Choose(UnitRootW::kBreakType, 0);
        s.SetText(UnitRootW::kBreaks, "2");
      }
    });
    program += InsertedText();
  }
  testsupport::ProgramFolder folder;
  folder.Write("dfunit.src", kStandInDfunit);
  folder.Write("lsunit.src", kStandInLsunit);
  folder.Write("spunit.src", kStandInSpunit);
  const testsupport::ProgramResult result = folder.Run(program);
  EXPECT_EQ(result.status, 0) << result.output << result.errors;
  EXPECT_EQ(testsupport::TaggedNumbers(result.output, "DFUNIT"), (std::vector<double>{3, 4, 2, 0.1}));
  EXPECT_EQ(testsupport::TaggedNumbers(result.output, "LSUNIT"), (std::vector<double>{3, 1, 2, 5, 0.1}));
  EXPECT_EQ(testsupport::TaggedNumbers(result.output, "SPUNIT"), std::vector<double>{2});
}

}  // namespace
