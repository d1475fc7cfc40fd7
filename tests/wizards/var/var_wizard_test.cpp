// The VAR setup wizard, filled as a person fills it: the SYSTEM block with
// its lags, deterministic terms and Bayesian SPECIFY, the ESTIMATE line,
// and the fields it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/values/workspace_calendar.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/var/var_templates.h"
#include "wizards/var/var_wizards.h"

namespace {

// Fills the VAR setup wizard in scripted dialogs and checks the SYSTEM block it inserts, or the
// alert and focus of a refusal. FillAndOk queues the steps, presses OK, and cancels a dialog that
// stays open so that the run can end. Settings are cleared before each test but kept between runs
// inside one, so the loops type again the fields their cases depend on, and the last dialog reads
// the kept values back.
class VARWizardTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    SavedVARSettings() = {};
    SetWorkspaceCalendar(calendartest::Quarterly(1990, 1));
    // Y1 and Y2 serve as endogenous variables and TREND as a deterministic one. Y2 is also used as
    // a model name that is already taken.
    RunLines("ALLOCATE 80\nDECLARE SERIES Y1 Y2 TREND\n");
  }
  std::vector<std::string> FillAndOk(const std::function<void(WizardSteps&)>& steps) {
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kOkId);
      if (!s.Ended()) {
        focus_ = s.Focus();
        s.Press(platform::kCancelId);
      }
    });
    return Run([&] { RunVARWizard(*workbench_); });
  }
  // Set only by a refused OK, so it is put back to 0 before each refusal that is checked.
  int focus_ = 0;
};

TEST_F(VARWizardTest, BayesianVARWithHarmonicDecayWritesTheWholeBlock) {
  const auto alerts = FillAndOk([](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "VAR Wizard");
    EXPECT_EQ(s.Text(kVARTightness), "0.15");
    EXPECT_EQ(s.Text(kVAROtherTightness), "1");
    EXPECT_EQ(s.Text(kVARMean), "1");
    EXPECT_EQ(s.Text(kVARDecay), "0.5");
    // The prior's fields appear in two stages: the tightness with model type 1, the decay only
    // once a decay type is chosen as well.
    EXPECT_FALSE(s.Dialog().IsControlShown(kVARTightness));
    s.SetText(kVARModelName, "varmod");
    s.SetText(kVARVariables, "Y1 Y2");
    s.SetText(kVARLags, "4");
    s.SetText(kVARDeterministic, "TREND");
    s.Choose(kVARModelType, 1);
    EXPECT_TRUE(s.Dialog().IsControlShown(kVARTightness));
    EXPECT_FALSE(s.Dialog().IsControlShown(kVARDecay));
    s.Choose(kVARDecayType, 1);
    EXPECT_TRUE(s.Dialog().IsControlShown(kVARDecay));
  });
  EXPECT_TRUE(alerts.empty());
  // A single lag number above 1 stands for the whole range, so 4 becomes 1 TO 4, and the model
  // name is written in capitals. The mean still has its default of 1 and is left out, while the
  // tightness is written even at its default.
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
  // A single lag of 1 stays LAGS 1, lists are written as typed, and empty lags drop the LAGS line,
  // whereas DET is written even with nothing after it. Action 1 leaves out ESTIMATE. A start of
  // 1991:1 gives "1991:01 *", with the star in place of an end date. A mean of 0.9 is not the
  // default, so MEAN= appears.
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
      s.SetText(kVARVariables, "Y1 Y2");
      s.SetText(kVARLags, c.lags);
      s.SetText(kVARDeterministic, c.deterministic);
      s.Choose(kVARAction, c.action);
      // The start date belongs to ESTIMATE, so its field shows only for action 0.
      EXPECT_EQ(s.Dialog().IsControlShown(kVARStart), c.action == 0 ? 1 : 0);
      s.Choose(kVARModelType, c.type);
      if (c.type == 1) s.SetText(kVARMean, c.mean);
      if (*c.start) s.SetText(kVARStart, c.start);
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
  // The limit on the decay depends on its type: 1.2 is too large for type 2, but the harmonic type
  // 1 accepts it further down.
  const Case cases[] = {
      {"", "", "", 0, "0.5", "1", "You need at least one endogenous variable", kVARVariables},
      {"Y1", "1 TO", "", 0, "0.5", "1", "TO triple not finished", kVARLags},
      {"Y1", "", "Y2", 0, "0.5", "1", "Y2 is already in use as a SERIES[REAL]", kVARModelName},
      {"Y1", "", "", 2, "1.2", "1", "Value is too Large", kVARDecay},
      {"Y1", "", "", 0, "0.5", "1.5", "Value is too Large", kVAROtherTightness},
  };
  for (const Case& c : cases) {
    focus_ = 0;
    const auto alerts = FillAndOk([&](WizardSteps& s) {
      s.SetText(kVARVariables, c.variables);
      s.SetText(kVARLags, c.lags);
      s.SetText(kVARModelName, c.name);
      // Model type 1 is chosen in all the cases because the decay and tightness fields belong to
      // the Bayesian prior.
      s.Choose(kVARModelType, 1);
      s.Choose(kVARDecayType, c.decayType);
      // With decay type 0 the decay field is hidden, so it is left alone.
      if (c.decayType > 0) s.SetText(kVARDecay, c.decay);
      s.SetText(kVAROtherTightness, c.others);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(focus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
  // A typed deterministic list that does not parse is refused, not dropped.
  focus_ = 0;
  auto refused = FillAndOk([](WizardSteps& s) {
    s.SetText(kVARVariables, "Y1");
    // TREND is declared and Q9 is not. The whole list must be refused, since keeping just TREND
    // would quietly change the model.
    s.SetText(kVARDeterministic, "TREND Q9");
  });
  EXPECT_EQ(refused, std::vector<std::string>{"Identifier Q9 Isn't Recognizable"});
  EXPECT_EQ(focus_, kVARDeterministic);
  EXPECT_EQ(InputText(), "");
  // A harmonic decay above 1 is fine.
  const auto alerts = FillAndOk([](WizardSteps& s) {
    s.SetText(kVARVariables, "Y1");
    s.Choose(kVARModelType, 1);
    s.Choose(kVARDecayType, 1);
    s.SetText(kVARDecay, "1.2");
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(),
            "SYSTEM\nVARIABLES Y1\nDET\nSPECIFY(TIGHT=0.15,LAGTYPE=HARMONIC,DECAY=1.2) 1\nEND(SYSTEM)\nESTIMATE\n");
  // The Bayesian settings of that OK show again.
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kVARModelType), 1);
    EXPECT_EQ(s.Selection(kVARDecayType), 1);
    EXPECT_EQ(s.Text(kVARDecay), "1.2");
    // The variables come back with a space after the name, although "Y1" was typed without one.
    EXPECT_EQ(s.Text(kVARVariables), "Y1 ");
    s.Press(platform::kCancelId);
  });
  Run([&] { RunVARWizard(*workbench_); });
}

}  // namespace
