// The graph wizard as a person fills it: series moved into the base and
// overlay lists, styles, labels, key, axes, and the GRAPH text OK writes;
// the checks that keep it open, the greyed controls and what it remembers.
// That the text runs: tests/programs/wizards/graph_wizard_lines.zpf.
#include "wizards/graph/graph_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/wizards/wizard_driver.h"
#include "wizards/graph/graph_dialog_template.h"

namespace {

// Fills the graph wizard through scripted steps and checks the GRAPH text, the alerts, the focus
// and the greyed controls. FillAndOk queues the steps with Next, then opens the dialog through
// Run, and a refused OK ends in Cancel after the focus is noted. Settings stored by an OK outlive
// the dialog, so SetUp clears them, and tests that open the wizard repeatedly either reset them or
// check what came back.
class GraphWizardTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    SavedGraphWizardSettings() = {};
    // The wizard lists the series in this order, so row numbers in the steps mean A, B and C.
    RunLines("ALLOCATE 12\nDECLARE SERIES A B C\nSET A = T\nSET B = 2*T\nSET C = 3*T\n");
  }
  // Opens the wizard, lets steps fill it and presses OK; when the dialog
  // stays open, the focus is noted and it is cancelled. The alerts.
  std::vector<std::string> FillAndOk(const std::function<void(WizardSteps&)>& steps) {
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kOkId);
      if (!s.Ended()) {
        // Read before Cancel, while the dialog is still open on the refused control.
        focusAfterOk_ = s.Focus();
        s.Press(platform::kCancelId);
      }
    });
    return Run([&] { RunGraphWizard(*workbench_); });
  }
  // Available series by row (A 0, B 1, C 2) to the base or overlay list.
  static void Add(WizardSteps& s, const std::vector<int>& rows, int button) {
    // The button acts on the selected rows, so the selection has to come first.
    s.SelectRows(kGraphWizardAvailable, rows);
    s.Press(button);
  }
  void ClearInput() {
    input_->SelectAllText();
    input_->ReplaceSelection("");
  }
  // Shows a page as a click on its tab does: 0 labels, 1 key, 2 time
  // axis, 3 value axis.
  static void OnPage(WizardSteps& s, int page) { s.Dialog().SelectTabPage(kGraphWizardPages, page); }
  // Written only when OK is refused, so a test that reads it sets it to 0 beforehand.
  int focusAfterOk_ = 0;
};

TEST_F(GraphWizardTest, OkWritesGraphWithItsOptionsAndOneLinePerSeries) {
  struct Case {
    const char* what;
    std::function<void(WizardSteps&)> steps;
    const char* text;
  };
  const Case cases[] = {
      {"two base series", [](WizardSteps& s) { Add(s, {0, 1}, kGraphWizardAddBase); }, "GRAPH(STYLE=LINE) 2\n# A\n# B\n"},
      {"no series", [](WizardSteps&) {}, "GRAPH(STYLE=LINE) 0\n"},
      {"one overlay",
       [](WizardSteps& s) {
         // A single overlay writes OVERLAY but no OVCOUNT; the case after it, with two, gets
         // OVCOUNT=2. The number after the options counts base and overlay series together.
         Add(s, {0}, kGraphWizardAddBase);
         Add(s, {2}, kGraphWizardAddOverlay);
       },
       "GRAPH(STYLE=LINE,OVERLAY=LINE) 2\n# A\n# C\n"},
      {"two overlays on the same scale",
       [](WizardSteps& s) {
         s.Choose(kGraphWizardBaseStyle, 2);
         Add(s, {0}, kGraphWizardAddBase);
         Add(s, {1, 2}, kGraphWizardAddOverlay);
         s.Choose(kGraphWizardOverlayStyle, 7);
         s.Check(kGraphWizardSameScale, true);
       },
       "GRAPH(STYLE=BAR,OVERLAY=SYMBOLS,OVCOUNT=2,OVSAME) 3\n# A\n# B\n# C\n"},
      {"labels, key, axes",
       [](WizardSteps& s) {
         Add(s, {0}, kGraphWizardAddBase);
         OnPage(s, 0);
         // The header contains double quotes, so the line wraps it in single ones; the footer has
         // none and gets double quotes.
         s.SetText(kGraphWizardHeader, "Output \"gap\"");
         OnPage(s, 0);
         s.SetText(kGraphWizardFooter, "Source: survey");
         OnPage(s, 1);
         s.Choose(kGraphWizardKeyPosition, 1);
         OnPage(s, 1);
         s.Check(kGraphWizardKeyBox, false);
         OnPage(s, 2);
         s.Choose(kGraphWizardTimeLabels, 1);
         OnPage(s, 2);
         // The fraction is cut off, not rounded: 1990.7 gives NUMBER=1990, where rounding would
         // give 1991.
         s.SetText(kGraphWizardFirstNumber, "1990.7");
         OnPage(s, 2);
         s.SetText(kGraphWizardGrid, "A>10");
         OnPage(s, 2);
         // A field with nothing but blanks counts as empty, so no shading option appears in the
         // line.
         s.SetText(kGraphWizardShade, "   ");
         OnPage(s, 3);
         s.Choose(kGraphWizardValueLabels, 2);
         OnPage(s, 3);
         s.Choose(kGraphWizardValueTicks, 1);
         OnPage(s, 3);
         s.SetText(kGraphWizardMaximum, "40");
         OnPage(s, 3);
         s.SetText(kGraphWizardMinimum, "-2.5");
         OnPage(s, 3);
         s.SetText(kGraphWizardLogBase, "10");
       },
       // Past 100 characters the options go on after a dollar sign.
       "GRAPH(STYLE=LINE,HEADER='Output \"gap\"',FOOTER=\"Source: survey\",KEY=UPLEFT,NOKBOX,NODATES,NUMBER=1990,"
       "GRID=A>10,$\n SCALE=BOTH,EXTEND,MAX=40,MIN=-2.5,LOG=10) 1\n# A\n"},
      {"no time labels ignore the number",
       [](WizardSteps& s) {
         OnPage(s, 2);
         s.Choose(kGraphWizardTimeLabels, 1);
         s.Press(kGraphWizardTimeLabels);
         // The 5 is typed while numbers are the chosen labels. Switching to choice 2 afterwards
         // must drop it, and the line has NOTICKS without NUMBER.
         s.SetText(kGraphWizardFirstNumber, "5");
         s.Choose(kGraphWizardTimeLabels, 2);
         s.Press(kGraphWizardTimeLabels);
         OnPage(s, 3);
         s.Choose(kGraphWizardValueLabels, 3);
       },
       "GRAPH(STYLE=LINE,NOTICKS,SCALE=NONE) 0\n"},
      {"numbers without a first number", [](WizardSteps& s) { s.Choose(kGraphWizardTimeLabels, 1); }, "GRAPH(STYLE=LINE,NODATES) 0\n"},
      {"a series twice, one removed from the middle",
       [](WizardSteps& s) {
         Add(s, {0, 1, 2}, kGraphWizardAddBase);
         // Adding leaves the available list as it was, so A can go in twice and the base list
         // becomes A, B, C, A. Removing row 1 takes out B alone and keeps the order: A, C, A.
         Add(s, {0}, kGraphWizardAddBase);
         s.SelectRows(kGraphWizardBase, {1});
         s.Press(kGraphWizardRemoveBase);
       },
       "GRAPH(STYLE=LINE) 3\n# A\n# C\n# A\n"},
  };
  for (const Case& c : cases) {
    // Without this, a style stored by one case, such as BAR, would appear in the next case's line.
    SavedGraphWizardSettings() = {};
    ClearInput();
    EXPECT_TRUE(FillAndOk(c.steps).empty()) << c.what;
    EXPECT_EQ(InputText(), c.text) << c.what;
    EXPECT_EQ(InsertedText(), c.text) << c.what;
  }
}

TEST_F(GraphWizardTest, EmptySelectionsAndBadFieldsAreRefusedOnTheirControl) {
  // Holds notes on where the focus went, not alerts; the alerts are what Run returns in shown. The
  // checks come after the dialog has ended.
  std::vector<std::string> alerts;
  Next([&](WizardSteps& s) {
    // Nothing is selected yet. The wizard answers with an alert and moves the focus to the list
    // that needs a selection: the available list for adding, the overlay list for removing.
    s.Press(kGraphWizardAddBase);
    alerts.push_back(s.Focus() == kGraphWizardAvailable ? "focus on available" : "focus elsewhere");
    s.Press(kGraphWizardRemoveOverlay);
    alerts.push_back(s.Focus() == kGraphWizardOverlay ? "focus on overlay" : "focus elsewhere");
    s.Press(platform::kCancelId);
  });
  const auto shown = Run([&] { RunGraphWizard(*workbench_); });
  EXPECT_EQ(shown, (std::vector<std::string>{"Select a series first", "Select variable to drop"}));
  EXPECT_EQ(alerts, (std::vector<std::string>{"focus on available", "focus on overlay"}));

  struct Case {
    int control;
    int page;
    const char* text;
  };
  // An unfinished expression, an unknown name, a text that is no number, an unfinished exponent
  // and a negative log base: one kind of bad entry for each field.
  const Case bad[] = {{kGraphWizardGrid, 2, "A+"}, {kGraphWizardShade, 2, "NOSUCHNAME>0"}, {kGraphWizardFirstNumber, 2, "x"},
                      {kGraphWizardMaximum, 3, "1e"}, {kGraphWizardLogBase, 3, "-1"}};
  for (const Case& c : bad) {
    ClearInput();
    focusAfterOk_ = 0;
    const auto refused = FillAndOk([&](WizardSteps& s) {
      // Brings up the page that holds the control before it is filled.
      OnPage(s, c.page);
      s.SetText(c.control, c.text);
    });
    // One alert exactly: checking stops at the first bad field. The Cancel that follows keeps the
    // bad text from reaching the next case.
    EXPECT_EQ(refused.size(), 1u) << c.text;
    EXPECT_EQ(focusAfterOk_, c.control) << c.text;
    EXPECT_EQ(InputText(), "") << c.text;
  }
}

TEST_F(GraphWizardTest, OverlayAndNumberControlsAreGreyedUntilTheyApply) {
  Next([&](WizardSteps& s) {
    EXPECT_FALSE(s.Enabled(kGraphWizardOverlayStyle));
    EXPECT_FALSE(s.Enabled(kGraphWizardSameScale));
    EXPECT_FALSE(s.Enabled(kGraphWizardFirstNumber));
    // The first overlay series is what makes an overlay style and a shared scale meaningful, so
    // both controls wake up here.
    Add(s, {1}, kGraphWizardAddOverlay);
    EXPECT_TRUE(s.Enabled(kGraphWizardOverlayStyle));
    EXPECT_TRUE(s.Enabled(kGraphWizardSameScale));
    OnPage(s, 2);
    s.Choose(kGraphWizardTimeLabels, 1);
    OnPage(s, 2);
    s.Press(kGraphWizardTimeLabels);
    EXPECT_TRUE(s.Enabled(kGraphWizardFirstNumber));
    s.SelectRows(kGraphWizardOverlay, {0});
    // This empties the overlay list again, and the style goes back to grey, so the state follows
    // the list's content and not just the first add.
    s.Press(kGraphWizardRemoveOverlay);
    EXPECT_FALSE(s.Enabled(kGraphWizardOverlayStyle));
    // B was added and removed in between, yet the available list has each series once and in the
    // old order.
    EXPECT_EQ(s.Rows(kGraphWizardAvailable), (std::vector<std::string>{"A", "B", "C"}));
    // The grid and shading combos offer the series once their page shows.
    for (const int page : {2, 0, 2}) OnPage(s, page);
    // The blank first item lets a person go back to having no grid.
    EXPECT_EQ(s.Items(kGraphWizardGrid), (std::vector<std::string>{"", "A", "B", "C"}));
    EXPECT_EQ(s.Items(kGraphWizardShade), (std::vector<std::string>{"", "A", "B", "C"}));
    s.Press(platform::kCancelId);
  });
  Run([&] { RunGraphWizard(*workbench_); });
}

TEST_F(GraphWizardTest, ChoicesPersistFromOkButNotFromCancelAndTheBoxOnlyWithAKey) {
  FillAndOk([](WizardSteps& s) {
    s.Choose(kGraphWizardBaseStyle, 6);
    OnPage(s, 3);
    s.Choose(kGraphWizardValueTicks, 1);
    OnPage(s, 1);
    s.Check(kGraphWizardKeyBox, false);  // no key chosen: not remembered
  });
  Next([&](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kGraphWizardBaseStyle), 6);
    EXPECT_EQ(s.Selection(kGraphWizardValueTicks), 1);
    // The box was cleared under a key setting of none, so it opens ticked again.
    EXPECT_TRUE(s.Checked(kGraphWizardKeyBox));
    // Only choices are remembered; the series lists start empty at each opening.
    EXPECT_TRUE(s.Rows(kGraphWizardBase).empty());
    // Style 3 is chosen and then cancelled, so the stored style must still be the 6 from the
    // earlier OK.
    s.Choose(kGraphWizardBaseStyle, 3);
    s.Press(platform::kCancelId);
  });
  Run([&] { RunGraphWizard(*workbench_); });
  EXPECT_EQ(SavedGraphWizardSettings().baseStyle, 6);
}

}  // namespace
