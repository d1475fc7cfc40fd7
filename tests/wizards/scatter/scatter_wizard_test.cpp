// The scatter wizard: pairs built through the X-Y chooser, the options OK
// writes from the tab pages, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wizards/wizard_driver.h"
#include "wizards/scatter/scatter_wizard.h"

namespace {

using ScatterW = ScatterDialogClass;

// Runs the scatter wizard from queued steps and compares the text and alerts it leaves. RunScatter
// queues one step that fills the dialog, presses OK (1) and, if the dialog is still open, notes
// the focus and presses Cancel (2), so a refused OK can't leave the run waiting. AddPair queues a
// further step for the X-Y chooser that opens on top of the wizard. SetUp empties the saved
// settings and declares the four series that the row numbers in the tests refer to.
class ScatterWizardTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    // The saved settings outlive a single run, so without this reset a test would start from the
    // styles and options of the one before.
    SavedScatterWizardSettings() = {};
    RunLines("ALLOCATE 10\nDECLARE SERIES X Y1 Y2 Z\n");  // available rows 0-3
  }
  // Adds the pair of the two rows through button add; the chooser's radio
  // (3: first is X, 4: second is X) is queued after what is queued already.
  void AddPair(WizardSteps& s, int add, std::vector<int> rows, int radio) {
    // Queued before the add button is pressed, because the chooser opens from inside that press
    // and takes its step then.
    Next([radio](WizardSteps& c) {
      EXPECT_EQ(c.Title(), "Choose X-Y");
      // Radio 3 is never pressed: the chooser is expected to open with the first row as X.
      if (radio == 4) c.Press(4);
      c.Press(1);
    });
    // The add button works on the current selection, so the rows are picked first; any number
    // other than two brings an alert instead of the chooser.
    s.SelectRows(ScatterW::kAvailable, rows);
    s.Press(add);
  }
  std::vector<std::string> RunScatter(const std::function<void(WizardSteps&)>& steps) {
    Next([this, steps](WizardSteps& s) {
      steps(s);
      s.Press(1);
      // An accepted OK has ended the dialog; only a refused one gets here, and its focus must be
      // read before Cancel closes the dialog.
      if (!s.Ended()) {
        focusAfterOk_ = s.Focus();
        s.Press(2);
      }
    });
    return Run([&] { RunScatterWizard(*workbench_); });
  }
  // The tab of the page clicked (0 Labels, 1 Key/Legend, 2 Y Axis, 3 X Axis).
  static void ShowPage(WizardSteps& s, int page) { s.Dialog().SelectTabPage(ScatterW::kTabs, page); }
  // Stays 0 while each OK is accepted, and otherwise names the control the refusal went to.
  int focusAfterOk_ = 0;
};

TEST_F(ScatterWizardTest, TheWorkedExample) {
  const auto alerts = RunScatter([this](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Scatter Graph Wizard");
    s.Choose(ScatterW::kBaseStyle, 1);
    // Rows 0 and 1 are X and Y1, and radio 3 keeps that order, so the list shows "X v. Y1".
    AddPair(s, ScatterW::kAddBase, {0, 1}, 3);
    AddPair(s, ScatterW::kAddBase, {0, 2}, 3);
    s.Choose(ScatterW::kOverlayStyle, 2);
    AddPair(s, ScatterW::kAddOverlay, {0, 3}, 3);
    EXPECT_EQ(s.Rows(ScatterW::kBasePairs), (std::vector<std::string>{"X v. Y1", "X v. Y2"}));
    EXPECT_EQ(s.Rows(ScatterW::kOverlayPairs), std::vector<std::string>{"X v. Z"});
    s.Choose(ScatterW::kKey, 1);
    s.Choose(ScatterW::kVerticalPosition, 2);
    // The ticks of one axis extend along the other: horizontal ticks write EXTEND=VERTICAL,
    // vertical ticks EXTEND=HORIZONTAL, and both together EXTEND=BOTH.
    s.Choose(ScatterW::kHorizontalTicks, 1);
  });
  EXPECT_TRUE(alerts.empty());
  // The number after the options counts base and overlay pairs together, 2 + 1 = 3, with the base
  // pairs' lines first. A single overlay writes no OVCOUNT.
  EXPECT_EQ(InputText(),
            "SCATTER(STYLE=SYMBOLS,OVERLAY=LINES,KEY=UPLEFT,VSCALE=BOTH,EXTEND=VERTICAL) 3\n"
            "# X Y1\n# X Y2\n# X Z\n");
}

TEST_F(ScatterWizardTest, TheSecondChoiceSwapsXAndY) {
  RunScatter([this](WizardSteps& s) {
    // Rows 1 and 3 are Y1 and Z; radio 4 makes the second of them X, hence "Z v. Y1" and the line
    // "# Z Y1".
    AddPair(s, ScatterW::kAddBase, {1, 3}, 4);
    EXPECT_EQ(s.Rows(ScatterW::kBasePairs), std::vector<std::string>{"Z v. Y1"});
  });
  EXPECT_EQ(InputText(), "SCATTER(STYLE=DOTS) 1\n# Z Y1\n");
}

TEST_F(ScatterWizardTest, OptionsFromThePages) {
  struct Case {
    std::function<void(WizardSteps&)> fill;
    const char* first;
  };
  const Case cases[] = {
      {[](WizardSteps& s) {}, "SCATTER(STYLE=DOTS) 0\n"},
      {[](WizardSteps& s) {
         s.SetText(ScatterW::kHeader, "Prices");
         // Text that holds double quotes is written between single quotes; the plain header gets
         // double ones.
         s.SetText(ScatterW::kFooter, "say \"hi\"");
         ShowPage(s, 1);
         s.Choose(ScatterW::kKey, 0);
         s.Check(ScatterW::kKeyBox, false);
         // Neither this nor the cleared key box reaches the line: OVSAME needs an overlay and
         // NOKBOX a key, and this case has neither.
         s.Check(ScatterW::kSameScale, true);
       },
       "SCATTER(STYLE=DOTS,HEADER=\"Prices\",FOOTER='say \"hi\"') 0\n"},
      {[](WizardSteps& s) {
         ShowPage(s, 1);
         s.Choose(ScatterW::kKey, 8);
         s.Check(ScatterW::kKeyBox, false);
         ShowPage(s, 2);
         s.Choose(ScatterW::kVerticalTicks, 1);
         s.SetText(ScatterW::kVerticalMax, "10");
         // Zero is accepted and written as VLOG=0, while -1 is refused in a later test.
         s.SetText(ScatterW::kVerticalLog, "0");
         ShowPage(s, 3);
         s.Choose(ScatterW::kHorizontalPosition, 1);
         s.SetText(ScatterW::kHorizontalMin, "-2.5");
       },
       "SCATTER(STYLE=DOTS,KEY=RIGHT,NOKBOX,VMAX=10,VLOG=0,HSCALE=UPPER,HMIN=-2.5,EXTEND=HORIZONTAL) 0\n"},
      {[](WizardSteps& s) {
         s.Choose(ScatterW::kVerticalTicks, 1);
         s.Choose(ScatterW::kHorizontalTicks, 1);
       },
       "SCATTER(STYLE=DOTS,EXTEND=BOTH) 0\n"},
  };
  for (const Case& c : cases) {
    // Each case expects its own options only, so both the saved settings and the text of the
    // previous case are removed first.
    SavedScatterWizardSettings() = {};
    input_->SelectAllText();
    input_->DeleteSelection();
    EXPECT_TRUE(RunScatter(c.fill).empty()) << c.first;
    EXPECT_EQ(InputText(), c.first);
  }
}

TEST_F(ScatterWizardTest, TwoOverlaysAreCountedAndSameScaleWritten) {
  RunScatter([this](WizardSteps& s) {
    AddPair(s, ScatterW::kAddOverlay, {0, 1}, 3);
    AddPair(s, ScatterW::kAddOverlay, {0, 2}, 3);
    s.Check(ScatterW::kSameScale, true);
  });
  // OVCOUNT appears from the second overlay on. The total is 2 although there is no base pair, and
  // STYLE is still written.
  EXPECT_EQ(InputText(), "SCATTER(STYLE=DOTS,OVERLAY=DOTS,OVCOUNT=2,OVSAME) 2\n# X Y1\n# X Y2\n");
}

TEST_F(ScatterWizardTest, PairsNeedTwoSeriesAndRemovalASelection) {
  std::vector<std::string> seen;
  const auto alerts = RunScatter([&](WizardSteps& s) {
    // One row here and three below are refused alike. No chooser step is queued for either press,
    // since no chooser opens.
    s.SelectRows(ScatterW::kAvailable, {0});
    s.Press(ScatterW::kAddBase);
    EXPECT_EQ(s.Focus(), ScatterW::kAvailable);
    s.SelectRows(ScatterW::kAvailable, {0, 1, 2});
    s.Press(ScatterW::kAddOverlay);
    s.Press(ScatterW::kRemoveBase);
    EXPECT_EQ(s.Focus(), ScatterW::kBasePairs);
    AddPair(s, ScatterW::kAddBase, {0, 1}, 3);
    AddPair(s, ScatterW::kAddBase, {0, 2}, 3);
    // Dropping row 0 of the two pairs leaves "X v. Y2", which shows that the right one went.
    s.SelectRows(ScatterW::kBasePairs, {0});
    s.Press(ScatterW::kRemoveBase);
    seen = s.Rows(ScatterW::kBasePairs);
    ShowPage(s, 3);
    // Checked only at OK, which puts the focus on this field; the wizard is then cancelled and
    // writes nothing, although a pair is still listed.
    s.SetText(ScatterW::kHorizontalLog, "-1");
  });
  EXPECT_EQ(alerts, (std::vector<std::string>{"Select two series first", "Select two series first",
                                              "Select variable to drop", "Value is too Small"}));
  EXPECT_EQ(seen, std::vector<std::string>{"X v. Y2"});
  EXPECT_EQ(focusAfterOk_, ScatterW::kHorizontalLog);
  EXPECT_EQ(InputText(), "");
}

TEST_F(ScatterWizardTest, ACancelledChooserAddsNothing) {
  RunScatter([this](WizardSteps& s) {
    Next([](WizardSteps& c) { c.Press(2); });
    s.SelectRows(ScatterW::kAvailable, {0, 1});
    s.Press(ScatterW::kAddBase);
    EXPECT_TRUE(s.Rows(ScatterW::kBasePairs).empty());
  });
  // OK with no pairs is no refusal: the line is written with a count of 0.
  EXPECT_EQ(InputText(), "SCATTER(STYLE=DOTS) 0\n");
}

}  // namespace
