// The Monte Carlo/Gibbs and rolling-analysis skeletons: the text for each
// loop type, what is remembered, and the refusals of their fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/values/workspace_calendar.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/pseudo_code/monte_carlo_wizard.h"
#include "wizards/pseudo_code/rolling_wizard.h"

namespace {

using MCWizardW = MCWizardDialogClass;
using RollingWizardW = RollingWizardDialogClass;

// The tests fill the Monte Carlo and rolling wizards through FillAndOk and compare the generated
// skeleton, whole or in parts, with the expected text. A refusal is seen by its alert, by the
// control in focusAfterOk_ and by an input that stays empty. Tests of remembered values open the
// same wizard a second time through Next and Run and close it without OK.
class PseudoCodeWizardTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    // Both settings objects outlive a dialog. Without this reset a loop type or draw count
    // remembered in one test would become the starting value of the next, and the results would
    // depend on the order of the tests.
    SavedMCWizardSettings() = {};
    SavedRollingWizardSettings() = {};
  }
  // Empties the input, runs the steps and presses OK, and hands back the alerts that Run
  // collected. Since the input starts empty, InputText afterwards holds this one skeleton and
  // nothing from an earlier call.
  std::vector<std::string> FillAndOk(void (*run)(WindowHost&), const std::function<void(WizardSteps&)>& steps) {
    input_->SelectAllText();
    input_->DeleteSelection();
    focusAfterOk_ = 0;
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(1);
      // The form stays open when OK is refused. The focus is read first, because the press that
      // follows closes the dialog.
      if (!s.Ended()) {
        focusAfterOk_ = s.Focus();
        s.Press(2);
      }
    });
    return Run([&] { run(*workbench_); });
  }
  int focusAfterOk_ = 0;
};

TEST_F(PseudoCodeWizardTest, RandomWalkMetropolisWithProgressBox) {
  const auto alerts = FillAndOk(&RunMCWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Monte Carlo/Gibbs Pseudo-code Generator");
    s.Choose(MCWizardW::kLoopType, MCWizardW::kRandomWalk);
    s.SetText(MCWizardW::kTitle, "Sampling");
  });
  EXPECT_TRUE(alerts.empty());
  // Burn-in draws are numbered from -NBURN to 0 and skipped by the NEXT. With both counts at 100
  // the loop makes 201 passes, of which 1 to 100 are kept. The progress line divides by
  // DRAW+NBURN+1, the passes so far: 1 at DRAW=-100 and 201 at DRAW=100, so it never divides by
  // zero.
  EXPECT_EQ(InputText(),
            "COMPUTE NDRAWS=100\n"
            "COMPUTE NBURN=100\n"
            "* \n"
            "* Do any calculations that aren't specific to a draw.\n"
            "* Initialize anything needed for holding results of draws\n"
            "* Create and save the initial values for the parameters\n"
            "* Compute and save the log likelihood/posterior at the initial values\n"
            "*\n"
            "COMPUTE ACCEPT=0\n"
            "*\n"
            "INFOBOX(ACTION=DEFINE,PROGRESS,LOWER=-NBURN,UPPER=NDRAWS) \"Sampling\"\n"
            "DO DRAW=-NBURN,NDRAWS\n"
            "   *\n"
            "   * Draw increment for candidate and add to current draw\n"
            "   * Compute log likelihood/log posterior at candidate\n"
            "   * Compute P(acceptance) from log likelihoods/posteriors\n"
            "   * Do Metropolis Test (see if %ranflip(P(acceptance)) is 1)\n"
            "   * If accept candidate\n"
            "   * 1. Add one to the number of acceptances(jumps)\n"
            "   * 2. Save the candidate as the new draw\n"
            "   * 3. Save the log likelihood/log posterior\n"
            "   * \n"
            "   INFOBOX(CURRENT=DRAW) %strval(100.0*ACCEPT/(DRAW+NBURN+1),\"##.##\")\n"
            "   * \n"
            "   IF DRAW<=0\n"
            "      NEXT\n"
            "   *\n"
            "   * Do bookkeeping here. Save results for entry DRAW\n"
            "   *\n"
            "END DO\n"
            "INFOBOX(ACTION=REMOVE)\n");
  EXPECT_EQ(InsertedText(), InputText());
}

TEST_F(PseudoCodeWizardTest, SimpleMonteCarloHasNoBurnInAcceptanceOrNext) {
  FillAndOk(&RunMCWizard, [](WizardSteps& s) {
    // No loop type is chosen here, so these checks also show that cleared settings start with the
    // simple one, which uses neither name.
    EXPECT_FALSE(s.Enabled(MCWizardW::kBurnName));
    EXPECT_FALSE(s.Enabled(MCWizardW::kAcceptName));
    s.Check(MCWizardW::kProgress, false);
    // The title belongs to the progress box, so it can't be filled in once the box is switched
    // off.
    EXPECT_FALSE(s.Enabled(MCWizardW::kTitle));
    s.SetText(MCWizardW::kDraws, "500");
  });
  // Without burn-in the loop starts at 1 and each draw is kept, which is why the IF and NEXT lines
  // are missing.
  EXPECT_EQ(InputText(),
            "COMPUTE NDRAWS=500\n"
            "* \n"
            "* Do any calculations that aren't specific to a draw.\n"
            "* Initialize anything needed for holding results of draws\n"
            "*\n"
            "DO DRAW=1,NDRAWS\n"
            "   *\n"
            "   * Do new draw from distribution\n"
            "   * \n"
            "   * Do bookkeeping here. Save results for entry DRAW\n"
            "   *\n"
            "END DO\n");
}

TEST_F(PseudoCodeWizardTest, GibbsAndIndependenceChainLines) {
  FillAndOk(&RunMCWizard, [](WizardSteps& s) {
    s.Choose(MCWizardW::kLoopType, MCWizardW::kGibbs);
    s.SetText(MCWizardW::kBurn, "50");
  });
  const std::string gibbs = InputText();
  EXPECT_NE(gibbs.find("COMPUTE NBURN=50\n"), std::string::npos);
  // The two comment lines are followed directly by INFOBOX, so no COMPUTE ACCEPT=0 stands between
  // them. The progress box is on without being chosen, and a blank title is written as an empty
  // pair of quotes.
  EXPECT_NE(gibbs.find("* Create and save the initial values for the parameters\n*\n"
                       "INFOBOX(ACTION=DEFINE,PROGRESS,LOWER=-NBURN,UPPER=NDRAWS) \"\"\n"),
            std::string::npos);
  // The progress line has no percentage after it, because this loop type counts no acceptances.
  EXPECT_NE(gibbs.find("   * Draw each subset of parameters conditional on the others\n   * \n"
                       "   INFOBOX(CURRENT=DRAW)\n"),
            std::string::npos);
  EXPECT_EQ(gibbs.find("ACCEPT"), std::string::npos);

  // This loop type adds the log kernel of the draw density to the Metropolis steps: it is saved at
  // the start, used in the acceptance probability and stored as a fourth step after an acceptance.
  FillAndOk(&RunMCWizard, [](WizardSteps& s) { s.Choose(MCWizardW::kLoopType, MCWizardW::kIndependence); });
  const std::string chain = InputText();
  for (const char* line : {"* Compute and save the log kernel for the draw density at the initial values\n",
                           "   * Draw candidate and save log kernel of draw density\n",
                           "   * Compute P(acceptance) from log likelihoods/posteriors and log kernels\n",
                           "   * 4. Save the log kernel of the draw for the candidate\n"})
    EXPECT_NE(chain.find(line), std::string::npos) << line;
}

TEST_F(PseudoCodeWizardTest, MonteCarloRemembersChoicesButNotNames) {
  FillAndOk(&RunMCWizard, [](WizardSteps& s) {
    s.Choose(MCWizardW::kLoopType, MCWizardW::kGibbs);
    // The one changed value that must not come back: the second opening shows DRAW again, while
    // the loop type, both counts and the progress choice return as they were left.
    s.SetText(MCWizardW::kLoopVariable, "I");
    s.SetText(MCWizardW::kDraws, "250");
    s.SetText(MCWizardW::kBurn, "25");
    s.Check(MCWizardW::kProgress, false);
  });
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(MCWizardW::kLoopType), MCWizardW::kGibbs);
    EXPECT_EQ(s.Text(MCWizardW::kLoopVariable), "DRAW");
    EXPECT_EQ(s.Text(MCWizardW::kDraws), "250");
    EXPECT_EQ(s.Text(MCWizardW::kBurn), "25");
    EXPECT_FALSE(s.Checked(MCWizardW::kProgress));
    // The burn-in name is enabled because the remembered loop type is applied to the fields at
    // opening, not just shown in the list.
    EXPECT_TRUE(s.Enabled(MCWizardW::kBurnName));
    s.Press(2);
  });
  Run([&] { RunMCWizard(*workbench_); });
}

TEST_F(PseudoCodeWizardTest, MonteCarloRefusesBadFields) {
  // NDRAWS is the name the wizard proposes for the number of draws. Declaring it as a series makes
  // that name unusable in this test.
  RunLines("DECLARE SERIES NDRAWS\n");
  struct Case {
    int type;
    int control;
    const char* text;
    const char* alert;
  };
  // The loop type goes with the field under test. The burn-in count is tried with kGibbs and the
  // acceptance name with kRandomWalk, because the simple loop has no use for either.
  const Case cases[] = {
      {MCWizardW::kSimple, MCWizardW::kLoopVariable, "", "Name must be provided"},
      {MCWizardW::kSimple, MCWizardW::kDrawName, "NDRAWS", "NDRAWS is already in use as a "},
      {MCWizardW::kSimple, MCWizardW::kDraws, "0", "Value is too Small"},
      {MCWizardW::kGibbs, MCWizardW::kBurn, "-1", "Value is too Small"},
      {MCWizardW::kRandomWalk, MCWizardW::kAcceptName, "", "Name must be provided"},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(&RunMCWizard, [&](WizardSteps& s) {
      s.Choose(MCWizardW::kLoopType, c.type);
      // The proposed NDRAWS is taken, so the other cases need a free name. Otherwise they would
      // meet the "already in use" refusal as well as their own fault.
      if (c.control != MCWizardW::kDrawName) s.SetText(MCWizardW::kDrawName, "N");
      s.SetText(c.control, c.text);
    });
    ASSERT_EQ(alerts.size(), 1u) << c.text;
    // Compares just the beginning, since the message for a name in use goes on after "as a " with
    // words the table doesn't hold.
    EXPECT_EQ(alerts[0].substr(0, std::string(c.alert).size()), c.alert);
    EXPECT_EQ(focusAfterOk_, c.control);
    EXPECT_EQ(InputText(), "");
  }
}

// Adds a monthly calendar and a data range to the cleared settings, so that the rolling wizard can
// take dates such as 1960:1 for its start and end.
class RollingWizardTest : public PseudoCodeWizardTest {
 protected:
  void SetUp() override {
    PseudoCodeWizardTest::SetUp();
    // The calendar must be in place before ALLOCATE, because 2010:4 is a date and has an entry
    // number only under a calendar. Counted monthly from 1960:1, it is entry 604.
    SetWorkspaceCalendar(calendartest::Monthly(1960, 1));
    RunLines("ALLOCATE 2010:4\n");
  }
};

TEST_F(RollingWizardTest, FixedStartMovingEnd) {
  FillAndOk(&RunRollingWizard, [](WizardSteps& s) {
    // The same field serves both loop types under different labels. Here it is the number of
    // entries held back, in the moving window the length of the window.
    EXPECT_EQ(s.Text(RollingWizardW::kSpanLabel), "Hold Back Span Name");
    s.SetText(RollingWizardW::kStart, "1960:1");
    s.SetText(RollingWizardW::kEnd, "2010:4");
    // Both names are typed in because, unlike the span name, they have no proposed value.
    s.SetText(RollingWizardW::kStartName, "RSTART");
    s.SetText(RollingWizardW::kEndName, "REND");
  });
  // The start stays fixed and the end moves. With the proposed span of 100, TIME runs from entry
  // 504 to entry 604, which makes 101 passes. The dates are written with a two-digit month, so
  // 1960:1 becomes 1960:01.
  EXPECT_EQ(InputText(),
            "COMPUTE SPAN=100\n"
            "COMPUTE RSTART=1960:01\n"
            "COMPUTE REND=2010:04\n"
            "* \n"
            "* Initialize anything needed for holding results\n"
            "* \n"
            "DO TIME=REND-SPAN,REND\n"
            "   * \n"
            "   * Do calculation over range RSTART to TIME\n"
            "   * \n"
            "   * Do bookkeeping here. Save results for entry TIME\n"
            "   * \n"
            "END DO TIME\n");
}

TEST_F(RollingWizardTest, MovingWindowWithProgressBox) {
  FillAndOk(&RunRollingWizard, [](WizardSteps& s) {
    s.Choose(RollingWizardW::kLoopType, RollingWizardW::kMovingWindow);
    EXPECT_EQ(s.Text(RollingWizardW::kSpanLabel), "Span Variable Name");
    s.SetText(RollingWizardW::kSpan, "24");
    s.SetText(RollingWizardW::kStart, "1970:1");
    s.SetText(RollingWizardW::kEnd, "1979:12");
    s.SetText(RollingWizardW::kStartName, "RS");
    s.SetText(RollingWizardW::kEndName, "RE");
    s.Check(RollingWizardW::kProgress, true);
  });
  // The loop starts at the first entry with a full window behind it. With a span of 24 from 1970:1
  // that is 1971:12, and TIME-(SPAN-1) leads back to 1970:1. The 120 months to 1979:12 give 97
  // windows. The progress box takes the same bounds as the loop, so the two must change together.
  EXPECT_EQ(InputText(),
            "COMPUTE SPAN=24\n"
            "COMPUTE RS=1970:01\n"
            "COMPUTE RE=1979:12\n"
            "* \n"
            "* Initialize anything needed for holding results\n"
            "* \n"
            "INFOBOX(ACTION=DEFINE,PROGRESS,LOWER=RS+SPAN-1,UPPER=RE)\n"
            "DO TIME=RS+SPAN-1,RE\n"
            "   * \n"
            "   * Do calculation over range TIME-(SPAN-1) to TIME\n"
            "   * \n"
            "   * Do bookkeeping here. Save results for entry TIME\n"
            "   * \n"
            "   INFOBOX(CURRENT=TIME)\n"
            "   * \n"
            "END DO TIME\n"
            "INFOBOX(ACTION=REMOVE)\n");
  // The second opening shows the loop type, span and progress choice from the last OK. The start
  // name RS is gone and its field is blank again.
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(RollingWizardW::kLoopType), RollingWizardW::kMovingWindow);
    EXPECT_EQ(s.Text(RollingWizardW::kSpan), "24");
    EXPECT_TRUE(s.Checked(RollingWizardW::kProgress));
    EXPECT_EQ(s.Text(RollingWizardW::kSpanName), "SPAN");
    EXPECT_EQ(s.Text(RollingWizardW::kStartName), "");
    s.Press(2);
  });
  Run([&] { RunRollingWizard(*workbench_); });
}

TEST_F(RollingWizardTest, ASpanLongerThanTheRangeIsRefused) {
  const auto alerts = FillAndOk(&RunRollingWizard, [](WizardSteps& s) {
    s.SetText(RollingWizardW::kStart, "2000:1");
    s.SetText(RollingWizardW::kEnd, "2000:12");
    // The range from 2000:1 to 2000:12 has 12 entries, so 13 is the smallest span that goes beyond
    // it.
    s.SetText(RollingWizardW::kSpan, "13");
    s.SetText(RollingWizardW::kStartName, "RS");
    s.SetText(RollingWizardW::kEndName, "RE");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"Value is too Large"});
  EXPECT_EQ(focusAfterOk_, RollingWizardW::kSpan);
  EXPECT_EQ(InputText(), "");
}

}  // namespace
