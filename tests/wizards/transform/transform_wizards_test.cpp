// The transformation and X11 wizards driven as a person fills them: the
// line OK writes for each choice, the refusals, and what X11 remembers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/values/workspace_calendar.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/wizards/wizard_driver.h"
#include "estimation/seasonal/x11_state.h"
#include "wizards/framework/wizard_state.h"
#include "wizards/transform/transform_wizard.h"
#include "wizards/transform/x11_wizard.h"

namespace {

using TransformW = TransformDialogClass;
using X11W = X11DialogClass;

class TransformWizardTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    SavedX11WizardSettings() = {0, 0, NAValue};
    X11Global() = X11State{};
    SetWorkspaceCalendar(calendartest::MakeCalendar(kSchemePeriodsPerYear, 12, 1990, 1, 0));
    // X and Y (listed 0 and 1) on 1990:1-1993:12.
    RunLines("ALLOCATE 48\nDECLARE SERIES X Y\n");
  }
  void TearDown() override {
    X11Global() = X11State{};
    WizardDriverTest::TearDown();
  }
  void ClearInput() {
    input_->SelectAllText();
    input_->DeleteSelection();
  }
  // Fills the wizard, presses OK (then Cancel when OK was refused); alerts.
  std::vector<std::string> FillAndOk(void (*run)(WindowHost&), const std::function<void(WizardSteps&)>& steps) {
    ClearInput();
    focusAfterOk_ = 0;
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(1);
      if (!s.Ended()) {
        focusAfterOk_ = s.Focus();
        s.Press(2);
      }
    });
    return Run([&] { run(*workbench_); });
  }
  int focusAfterOk_ = 0;
};

TEST_F(TransformWizardTest, EachTransformationWritesItsLine) {
  struct Case {
    int item;
    int source;
    const char* target;
    const char* text;
  };
  const Case cases[] = {
      {TransformW::kLog, 1, "LY", "SET LY = LOG(Y)\n"},
      {TransformW::kSquareRoot, 1, "RY", "SET RY = SQRT(Y)\n"},
      {TransformW::kDifference, 0, "DX", "SET DX = X-X{1}\n"},
      {TransformW::kGrowthRate, 1, "GY", "SET GY = (Y/Y{1}-1)\n"},
      {TransformW::kRemovedMean, 1, "YC", "DIFF(CENTER) Y / YC\n"},
      {TransformW::kPartialSums, 0, "SX", "ACCUM X / SX\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(&RunTransformWizard, [&](WizardSteps& s) {
      s.SetText(TransformW::kTarget, c.target);
      s.Choose(TransformW::kTransformation, c.item);
      s.Choose(TransformW::kSource, c.source);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InputText(), c.text);
  }
  // A range is written between the names.
  FillAndOk(&RunTransformWizard, [](WizardSteps& s) {
    s.SetText(TransformW::kTarget, "GY");
    s.Choose(TransformW::kTransformation, TransformW::kGrowthRate);
    s.Choose(TransformW::kSource, 1);
    s.SetText(TransformW::kStart, "1990:2");
    s.SetText(TransformW::kEnd, "1993:12");
  });
  EXPECT_EQ(InputText(), "SET GY 1990:02 1993:12 = (Y/Y{1}-1)\n");
}

TEST_F(TransformWizardTest, OpensOnTheFormulaWhichMustCompile) {
  ClearInput();
  std::vector<std::string> alerts;
  Next([&](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Basic Transformations");
    EXPECT_EQ(s.Selection(TransformW::kTransformation), TransformW::kGeneralFormula);
    EXPECT_TRUE(s.Dialog().IsControlShown(TransformW::kFormula));
    s.SetText(TransformW::kTarget, "Z");
    s.SetText(TransformW::kFormula, "X+*");
    s.Press(1);
    EXPECT_FALSE(s.Ended());
    EXPECT_EQ(s.Focus(), TransformW::kFormula);
    s.Choose(TransformW::kTransformation, TransformW::kLog);
    EXPECT_FALSE(s.Dialog().IsControlShown(TransformW::kFormula));
    s.Choose(TransformW::kTransformation, TransformW::kGeneralFormula);
    s.SetText(TransformW::kFormula, "X+1");
    s.Press(1);
  });
  alerts = Run([&] { RunTransformWizard(*workbench_); });
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(InputText(), "SET Z = X+1\n");
}

TEST_F(TransformWizardTest, RefusesMissingAndTakenNames) {
  RunLines("DECLARE INTEGER K\n");
  WizardCurrentSeries() = nullptr;  // nothing preselected
  struct Case {
    const char* target;
    int item;
    bool chooseSource;
    std::string alert;
    int focus;
  };
  const Case cases[] = {
      {"", TransformW::kLog, true, "Name must be provided", TransformW::kTarget},
      {"K", TransformW::kLog, true, "K is already in use as a ", TransformW::kTarget},
      {"Z", TransformW::kLog, false, "Please Select a Series", TransformW::kSource},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(&RunTransformWizard, [&](WizardSteps& s) {
      s.SetText(TransformW::kTarget, c.target);
      s.Choose(TransformW::kTransformation, c.item);
      if (c.chooseSource) s.Choose(TransformW::kSource, 0);
    });
    ASSERT_EQ(alerts.size(), 1u) << c.target;
    EXPECT_EQ(alerts[0].substr(0, c.alert.size()), c.alert);
    EXPECT_EQ(focusAfterOk_, c.focus);
    EXPECT_EQ(InputText(), "");
  }
}

TEST_F(TransformWizardTest, X11WritesTheChosenOptions) {
  RunLines("DECLARE SERIES SALES\n");  // listed third
  struct Case {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  const Case cases[] = {
      {[](WizardSteps& s) {
         s.SetText(X11W::kAdjusted, "SALESSA");
         s.Choose(X11W::kOutput, 2);
         s.Check(X11W::kEaster, true);
       },
       "X11(MODE=MULT,PRINT=STANDARD,ADJUSTED=SALESSA,EASTER=21) SALES\n"},
      {[](WizardSteps& s) { s.SetText(X11W::kCritical, "3.5"); }, "X11(MODE=MULT,PRINT=NONE,CRITICAL=3.5) SALES\n"},
      {[](WizardSteps& s) {
         s.Choose(X11W::kMode, 2);
         s.Choose(X11W::kOutput, 4);
         s.SetText(X11W::kFactors, "SF");
         s.SetText(X11W::kPrefactors, "X");
         s.Check(X11W::kGraduate, false);
         s.Check(X11W::kTradingDay, true);
         s.Check(X11W::kLaborDay, true);
         s.Check(X11W::kThanksgiving, true);
       },
       // Past 100 characters the line continues.
       "X11(MODE=LOGADD,PRINT=FULL,PREFACTOR=X,FACTORS=SF,NOGRADUATE,TRADEDAY=APPLY,LABORDAY=8,THANKSGIVING=-1) $\n"
       " SALES\n"},
      {[](WizardSteps& s) {
         s.SetText(X11W::kLower, "1");
         s.SetText(X11W::kUpper, "3");
       },
       "X11(MODE=MULT,PRINT=NONE,LOWER=1,UPPER=3) SALES\n"},
  };
  for (const Case& c : cases) {
    SavedX11WizardSettings() = {0, 0, NAValue};
    const auto alerts = FillAndOk(&RunX11Wizard, [&](WizardSteps& s) {
      s.Choose(X11W::kSeries, 2);
      c.fill(s);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InputText(), c.text);
  }
}

TEST_F(TransformWizardTest, X11RemembersModeOutputAndCriticalValue) {
  FillAndOk(&RunX11Wizard, [](WizardSteps& s) {
    s.Choose(X11W::kSeries, 0);
    s.Choose(X11W::kMode, 1);
    s.Choose(X11W::kOutput, 3);
    s.SetText(X11W::kCritical, "3.5");
  });
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(X11W::kMode), 1);
    EXPECT_EQ(s.Selection(X11W::kOutput), 3);
    EXPECT_EQ(s.Text(X11W::kCritical), " 3.5");
    s.SetText(X11W::kCritical, "");
    s.Press(1);
  });
  Run([&] { RunX11Wizard(*workbench_); });
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Text(X11W::kCritical), "");
    s.Press(2);
  });
  Run([&] { RunX11Wizard(*workbench_); });
}

TEST_F(TransformWizardTest, X11StartsFromTheLastRun) {
  Next([](WizardSteps& s) {
    EXPECT_TRUE(s.Checked(X11W::kGraduate));
    EXPECT_EQ(s.Text(X11W::kLower), " 1.5");
    EXPECT_EQ(s.Text(X11W::kUpper), " 2.5");
    EXPECT_FALSE(s.Checked(X11W::kEaster));
    s.Press(2);
  });
  Run([&] { RunX11Wizard(*workbench_); });
  // As X11(NOGRADUATE,LOWER=1.2,EASTER=8) leaves its settings.
  X11Global().graduate = 0;
  X11Global().lowerLimit = 1.2;
  X11Global().easterWindow = 8;
  Next([](WizardSteps& s) {
    EXPECT_FALSE(s.Checked(X11W::kGraduate));
    EXPECT_EQ(s.Text(X11W::kLower), " 1.2");
    EXPECT_TRUE(s.Checked(X11W::kEaster));
    EXPECT_FALSE(s.Checked(X11W::kLaborDay));
    s.Press(2);
  });
  Run([&] { RunX11Wizard(*workbench_); });
}

TEST_F(TransformWizardTest, X11RefusesBadLimitsCriticalValuesAndOutputNames) {
  struct Case {
    int control;
    const char* text;
    int focus;
  };
  const Case cases[] = {
      {X11W::kUpper, "1.0", X11W::kUpper},
      {X11W::kLower, "", X11W::kLower},
      {X11W::kCritical, "-1", X11W::kCritical},
      {X11W::kAdjusted, "1SA", X11W::kAdjusted},
      {X11W::kFactors, "A B", X11W::kFactors},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(&RunX11Wizard, [&](WizardSteps& s) {
      s.Choose(X11W::kSeries, 0);
      s.SetText(c.control, c.text);
    });
    EXPECT_EQ(alerts.size(), 1u) << c.text;
    EXPECT_EQ(focusAfterOk_, c.focus) << c.text;
    EXPECT_EQ(InputText(), "");
  }
}

}  // namespace
