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
#include "wizards/unit_root/unit_root_template.h"
#include "wizards/unit_root/unit_root_wizard.h"

namespace {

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
      s.Press(platform::kOkId);
      if (!s.Ended()) {
        unitRootFocus_ = s.Focus();
        s.Press(platform::kCancelId);
      }
    });
    return Run([&] { RunUnitRootWizard(*workbench_); });
  }
  int unitRootFocus_ = 0;
};

// Picks the procedure at list position k, as a click does.
void PickProcedure(WizardSteps& s, int k) {
  s.SelectRows(kUnitRootProcedures, {k});
  s.Press(kUnitRootProcedures);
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
      s.Choose(kUnitRootSeries, 0);
      PickProcedure(s, c.row);
      s.Choose(kUnitRootDeterministic, c.deterministic);
      if (c.row != 4) s.SetText(kUnitRootLags, c.lags);
      if (c.method >= 0) s.Choose(kUnitRootLagMethod, c.method);
      if (c.breakType >= 0) s.Choose(kUnitRootBreakType, c.breakType);
      if (*c.breaks) s.SetText(kUnitRootBreaks, c.breaks);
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
      EXPECT_EQ(s.Rows(kUnitRootProcedures).size(), 8u);
      s.Choose(kUnitRootNullFilter, c.null);
      s.Choose(kUnitRootTypeFilter, c.type);
      s.Choose(kUnitRootBreaksFilter, c.breaks);
      EXPECT_EQ(s.Rows(kUnitRootProcedures), c.rows);
      EXPECT_EQ(s.Focus(), kUnitRootProcedures);
      s.Press(platform::kCancelId);
    });
  }
  // Dickey-Fuller survives "Unit Root"; "Stationarity" drops it and OK asks
  // for a procedure; the dependent controls keep their last state.
  const auto alerts = UnitRootOk([](WizardSteps& s) {
    s.Choose(kUnitRootSeries, 1);
    s.Choose(kUnitRootNullFilter, 1);
    EXPECT_EQ(s.Dialog().AttachedList(kUnitRootProcedures)->List()->IsSelected(0), 1);
    s.Choose(kUnitRootNullFilter, 2);
    EXPECT_EQ(s.Dialog().AttachedList(kUnitRootProcedures)->List()->SelectedCount(), 0);
    EXPECT_TRUE(s.Enabled(kUnitRootLagMethod));
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Please choose a testing procedure"});
  EXPECT_EQ(unitRootFocus_, kUnitRootProcedures);
}

TEST_F(UnitRootWizardTest, SwitchingProceduresKeepsTheNearestDeterministicCodeAndSetsTheControls) {
  UnitRootOk([](WizardSteps& s) {
    EXPECT_EQ(s.Items(kUnitRootDeterministic), (std::vector<std::string>{"None", "Constant", "Trend (Linear)"}));
    EXPECT_EQ(s.Selection(kUnitRootDeterministic), 2);
    s.Choose(kUnitRootDeterministic, 0);
    PickProcedure(s, 1);  // Phillips-Perron offers no "None"
    EXPECT_EQ(s.Items(kUnitRootDeterministic), (std::vector<std::string>{"Constant", "Trend (Linear)"}));
    EXPECT_EQ(s.Selection(kUnitRootDeterministic), 0);
    EXPECT_EQ(s.Text(kUnitRootLagsLabel), "Number of (Window) Lags");
    EXPECT_FALSE(s.Enabled(kUnitRootLagMethod));
    PickProcedure(s, 4);
    EXPECT_FALSE(s.Enabled(kUnitRootLags));
    s.Choose(kUnitRootDeterministic, 4);  // 4th Degree Poly
    PickProcedure(s, 0);
    EXPECT_EQ(s.Selection(kUnitRootDeterministic), 2);
    EXPECT_EQ(s.Text(kUnitRootLagsLabel), "Number of (Augmenting) Lags");
    EXPECT_TRUE(s.Enabled(kUnitRootLags));
    EXPECT_FALSE(s.Enabled(kUnitRootBreakType));
    EXPECT_FALSE(s.Enabled(kUnitRootSignificance));
    s.Choose(kUnitRootLagMethod, 4);
    EXPECT_TRUE(s.Enabled(kUnitRootSignificance));
    PickProcedure(s, 5);
    EXPECT_EQ(s.Items(kUnitRootBreakType), (std::vector<std::string>{"Intercept", "Trend", "Both Intercept & Trend"}));
    EXPECT_FALSE(s.Enabled(kUnitRootBreaks));
    PickProcedure(s, 7);  // Lumsdaine-Papell takes a number of breaks
    EXPECT_TRUE(s.Enabled(kUnitRootBreaks));
    PickProcedure(s, 6);
    EXPECT_EQ(s.Items(kUnitRootBreakType),
              (std::vector<std::string>{"Crash (Intercept Only)", "Break (Intercept & Trend)"}));
    EXPECT_EQ(s.Selection(kUnitRootBreakType), 1);
    s.Press(platform::kCancelId);
  });
}

TEST_F(UnitRootWizardTest, TheSpinsStepLagsAndBreaksWithinTheirBounds) {
  UnitRootOk([](WizardSteps& s) {
    PickProcedure(s, 6);
    s.SetText(kUnitRootBreaks, "");
    s.Spin(kUnitRootBreaksSpin, 1);  // empty gives 1
    EXPECT_EQ(s.Text(kUnitRootBreaks), "1");
    for (int i = 0; i < 4; ++i) s.Spin(kUnitRootBreaksSpin, 1);
    EXPECT_EQ(s.Text(kUnitRootBreaks), "3");
    for (int i = 0; i < 5; ++i) s.Spin(kUnitRootBreaksSpin, -1);
    EXPECT_EQ(s.Text(kUnitRootBreaks), "0");
    s.Spin(kUnitRootLagsSpin, -1);
    EXPECT_EQ(s.Text(kUnitRootLags), "0");
    s.Spin(kUnitRootLagsSpin, 2);
    EXPECT_EQ(s.Text(kUnitRootLags), "2");
    s.Press(platform::kCancelId);
  });
}

TEST_F(UnitRootWizardTest, FaultsAreRefusedAtOkTheSignificanceLevelToo) {
  struct Case {
    std::function<void(WizardSteps&)> fill;
    std::string alert;
    int focus;
  };
  const Case cases[] = {
      {[](WizardSteps& s) { s.SetText(kUnitRootStart, "x"); }, "Illegal Date", kUnitRootStart},
      {[](WizardSteps&) {}, "Please Select a Series", kUnitRootSeries},
      {[](WizardSteps& s) { s.SetText(kUnitRootLags, "-1"); }, "Value is too Small", kUnitRootLags},
      {[](WizardSteps& s) {
         PickProcedure(s, 6);
         s.SetText(kUnitRootBreaks, "2.x");
       },
       "Ill-Formatted Number", kUnitRootBreaks},
      {[](WizardSteps& s) {
         s.Choose(kUnitRootLagMethod, 4);
         s.SetText(kUnitRootSignificance, "0,05");
       },
       "Ill-Formatted Number", kUnitRootSignificance},
  };
  for (const Case& c : cases) {
    const auto alerts = UnitRootOk([&](WizardSteps& s) {
      if (c.focus != kUnitRootSeries) s.Choose(kUnitRootSeries, 0);
      c.fill(s);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(unitRootFocus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
}

TEST_F(UnitRootWizardTest, SettingsComeBackAfterOkAndCancelKeepsThem) {
  UnitRootOk([](WizardSteps& s) {
    s.Choose(kUnitRootSeries, 1);
    PickProcedure(s, 6);
    s.SetText(kUnitRootLags, "3");
    s.Choose(kUnitRootBreakType, 0);
    s.SetText(kUnitRootBreaks, "2");
    s.Choose(kUnitRootLagMethod, 4);
    s.SetText(kUnitRootSignificance, "0.05");
  });
  EXPECT_EQ(InsertedText(), "@LSUNIT(LAGS=3,MODEL=CRASH,BREAKS=2,METHOD=GTOS,SIGNIF=0.05) X\n");
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kUnitRootSeries), 1);
    EXPECT_EQ(s.Dialog().AttachedList(kUnitRootProcedures)->List()->IsSelected(6), 1);
    EXPECT_EQ(s.Selection(kUnitRootBreakType), 0);
    EXPECT_EQ(s.Text(kUnitRootLags), "3");
    EXPECT_EQ(s.Text(kUnitRootBreaks), "2");
    EXPECT_EQ(s.Text(kUnitRootSignificance), "0.05");
    PickProcedure(s, 0);
    s.Press(platform::kCancelId);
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
      s.Choose(kUnitRootSeries, 0);
      PickProcedure(s, c.row);
      s.Choose(kUnitRootDeterministic, c.deterministic);
      if (*c.lags) s.SetText(kUnitRootLags, c.lags);
      if (c.method >= 0) s.Choose(kUnitRootLagMethod, c.method);
      if (c.row == 6) {
        s.Choose(kUnitRootBreakType, 0);
        s.SetText(kUnitRootBreaks, "2");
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
