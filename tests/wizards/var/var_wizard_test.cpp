// The VAR setup wizard, filled as a person fills it: the SYSTEM block with
// its lags, deterministic terms and Bayesian SPECIFY, the ESTIMATE line,
// and the fields it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/values/workspace_calendar.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/var/var_wizards.h"

namespace {

enum {
  kVsName = 4,
  kVsVariables = 6,
  kVsDeterministic = 9,
  kVsLags = 12,
  kVsAction = 14,
  kVsType = 16,
  kVsStart = 19,
  kVsTight = 24,
  kVsOthers = 26,
  kVsMean = 28,
  kVsDecayType = 30,
  kVsDecay = 32
};

class VARWizardTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    SavedVARSettings() = {};
    SetWorkspaceCalendar(calendartest::Quarterly(1990, 1));
    RunLines("ALLOCATE 80\nDECLARE SERIES Y1 Y2 TREND\n");
  }
  std::vector<std::string> FillAndOk(const std::function<void(WizardSteps&)>& steps) {
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(1);
      if (!s.Ended()) {
        focus_ = s.Focus();
        s.Press(2);
      }
    });
    return Run([&] { RunVARWizard(*workbench_); });
  }
  int focus_ = 0;
};

TEST_F(VARWizardTest, BayesianVARWithHarmonicDecayWritesTheWholeBlock) {
  const auto alerts = FillAndOk([](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "VAR Wizard");
    EXPECT_EQ(s.Text(kVsTight), "0.15");
    EXPECT_EQ(s.Text(kVsOthers), "1");
    EXPECT_EQ(s.Text(kVsMean), "1");
    EXPECT_EQ(s.Text(kVsDecay), "0.5");
    EXPECT_FALSE(s.Dialog().IsControlShown(kVsTight));
    s.SetText(kVsName, "varmod");
    s.SetText(kVsVariables, "Y1 Y2");
    s.SetText(kVsLags, "4");
    s.SetText(kVsDeterministic, "TREND");
    s.Choose(kVsType, 1);
    EXPECT_TRUE(s.Dialog().IsControlShown(kVsTight));
    EXPECT_FALSE(s.Dialog().IsControlShown(kVsDecay));
    s.Choose(kVsDecayType, 1);
    EXPECT_TRUE(s.Dialog().IsControlShown(kVsDecay));
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "SYSTEM(MODEL=VARMOD)\nVARIABLES Y1 Y2\nLAGS 1 TO 4\nDET TREND\n"
            "SPECIFY(TIGHT=0.15,LAGTYPE=HARMONIC,DECAY=0.5) 1\nEND(SYSTEM)\nESTIMATE\n");
}

TEST_F(VARWizardTest, LagsDeterministicTermsActionAndMeanShapeTheLines) {
  struct Case {
    const char* lags;
    const char* deterministic;
    int action;
    int type;
    const char* mean;
    const char* start;
    const char* text;
  };
  const Case cases[] = {
      {"1", "", 0, 0, "1", "", "SYSTEM\nVARIABLES Y1 Y2\nLAGS 1\nDET\nEND(SYSTEM)\nESTIMATE\n"},
      {"1 2 4", "Constant", 0, 0, "1", "1991:1",
       "SYSTEM\nVARIABLES Y1 Y2\nLAGS 1 2 4\nDET Constant\nEND(SYSTEM)\nESTIMATE 1991:01 *\n"},
      {"1 TO 4 12", "", 1, 0, "1", "", "SYSTEM\nVARIABLES Y1 Y2\nLAGS 1 TO 4 12\nDET\nEND(SYSTEM)\n"},
      {"", "TREND{0 1}", 1, 1, "0.9", "",
       "SYSTEM\nVARIABLES Y1 Y2\nDET TREND{0 1}\nSPECIFY(TIGHT=0.15,MEAN=0.9) 1\nEND(SYSTEM)\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk([&](WizardSteps& s) {
      s.SetText(kVsVariables, "Y1 Y2");
      s.SetText(kVsLags, c.lags);
      s.SetText(kVsDeterministic, c.deterministic);
      s.Choose(kVsAction, c.action);
      EXPECT_EQ(s.Dialog().IsControlShown(kVsStart), c.action == 0 ? 1 : 0);
      s.Choose(kVsType, c.type);
      if (c.type == 1) s.SetText(kVsMean, c.mean);
      if (*c.start) s.SetText(kVsStart, c.start);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{}) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }
}

TEST_F(VARWizardTest, RefusesMissingVariablesBadLagsNamesInUseAndDecaysOutOfRange) {
  struct Case {
    const char* variables;
    const char* lags;
    const char* name;
    int decayType;
    const char* decay;
    const char* others;
    std::string alert;
    int focus;
  };
  const Case cases[] = {
      {"", "", "", 0, "0.5", "1", "You need at least one endogenous variable", kVsVariables},
      {"Y1", "1 TO", "", 0, "0.5", "1", "TO triple not finished", kVsLags},
      {"Y1", "", "Y2", 0, "0.5", "1", "Y2 is already in use as a SERIES[REAL]", kVsName},
      {"Y1", "", "", 2, "1.2", "1", "Value is too Large", kVsDecay},
      {"Y1", "", "", 0, "0.5", "1.5", "Value is too Large", kVsOthers},
  };
  for (const Case& c : cases) {
    focus_ = 0;
    const auto alerts = FillAndOk([&](WizardSteps& s) {
      s.SetText(kVsVariables, c.variables);
      s.SetText(kVsLags, c.lags);
      s.SetText(kVsName, c.name);
      s.Choose(kVsType, 1);
      s.Choose(kVsDecayType, c.decayType);
      if (c.decayType > 0) s.SetText(kVsDecay, c.decay);
      s.SetText(kVsOthers, c.others);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(focus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
  // A typed deterministic list that does not parse is refused, not dropped.
  focus_ = 0;
  auto refused = FillAndOk([](WizardSteps& s) {
    s.SetText(kVsVariables, "Y1");
    s.SetText(kVsDeterministic, "TREND Q9");
  });
  EXPECT_EQ(refused, std::vector<std::string>{"Identifier Q9 Isn't Recognizable"});
  EXPECT_EQ(focus_, kVsDeterministic);
  EXPECT_EQ(InputText(), "");
  // A harmonic decay above 1 is fine.
  const auto alerts = FillAndOk([](WizardSteps& s) {
    s.SetText(kVsVariables, "Y1");
    s.Choose(kVsType, 1);
    s.Choose(kVsDecayType, 1);
    s.SetText(kVsDecay, "1.2");
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "SYSTEM\nVARIABLES Y1\nDET\nSPECIFY(TIGHT=0.15,LAGTYPE=HARMONIC,DECAY=1.2) 1\nEND(SYSTEM)\nESTIMATE\n");
  // The Bayesian settings of that OK show again.
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kVsType), 1);
    EXPECT_EQ(s.Selection(kVsDecayType), 1);
    EXPECT_EQ(s.Text(kVsDecay), "1.2");
    EXPECT_EQ(s.Text(kVsVariables), "Y1 ");
    s.Press(2);
  });
  Run([&] { RunVARWizard(*workbench_); });
}

}  // namespace
