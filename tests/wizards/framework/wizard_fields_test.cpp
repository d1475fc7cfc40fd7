// The shared field operations of wizards, driven as a person fills a
// small wizard: series combos, date fields, target names, text options,
// variable lists, and the text OK writes into the input window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/values/series_walk.h"
#include "language/values/workspace_calendar.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/wizards/framework/sample_wizard.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/framework/wizard_state.h"

namespace {

class WizardFieldsTest : public WizardDriverTest {
 protected:
  // The saved header is static and survives from test to test, so without clearing it one test's
  // HEADER would show up in the next one's generated line.
  void SetUp() override {
    WizardDriverTest::SetUp();
    SampleWizard::SavedHeader().clear();
  }
  // Quarterly from 1990:1, series X and Y with 12 entries.
  void QuarterlyData() {
    SetWorkspaceCalendar(calendartest::MakeCalendar(kSchemePeriodsPerYear, 4, 1990, 1, 0));
    RunLines("ALLOCATE 12\nDECLARE SERIES X Y\n");
  }
  // Opens the wizard, lets steps fill it, presses OK; the alerts.
  std::vector<std::string> FillAndOk(const std::function<void(WizardSteps&)>& steps) {
    // The steps have to be queued before Run, because RunSampleWizard does not return until the
    // dialog ends. If OK is refused the dialog stays open; the focus is then recorded and Cancel
    // pressed, so that the modal loop can finish.
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kOkId);
      if (!s.Ended()) {
        focusAfterOk_ = s.Focus();
        s.Press(platform::kCancelId);
      }
    });
    return Run([&] { RunSampleWizard(*workbench_); });
  }
  // Written only when OK is refused. After an accepted OK it keeps its earlier value, so a test
  // that checks it repeatedly must reset it to 0 itself.
  int focusAfterOk_ = 0;
};

TEST_F(WizardFieldsTest, BlankDatesNeedARangeUntilDataFixOneThenWriteNone) {
  RunLines("DECLARE SERIES X\n");
  // No steps are needed: X is the only series and is therefore preselected, which leaves the
  // missing range as the only thing to refuse.
  auto alerts = FillAndOk([](WizardSteps& s) {});
  EXPECT_EQ(alerts, std::vector<std::string>{"You need to include an entry range.\nNo previous instruction has set one"});
  EXPECT_EQ(focusAfterOk_, kSampleEnd);
  EXPECT_EQ(InputText(), "");

  // ALLOCATE supplies a default range, so the same blank dates now pass and no dates are written.
  RunLines("ALLOCATE 12\n");
  alerts = FillAndOk([](WizardSteps& s) {});
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InputText(), "SAMPLE X\n");
  EXPECT_EQ(InsertedText(), "SAMPLE X\n");
}

TEST_F(WizardFieldsTest, DatesBeforeEntryOneOrEndsBeforeTheStartAreTooSmall) {
  QuarterlyData();
  struct Case {
    const char* start;
    const char* end;
    std::vector<std::string> alerts;
    int focus;
    const char* text;
  };
  // Data start at 1990:1, so 1989:4 lies before entry 1. An end of 1990:4 is entry 4, before the
  // start 1991:1 at entry 5, and the focus goes to the end field. When just one date is given, the
  // blank one is written as "*", and periods get two digits, so 1990:2 becomes 1990:02.
  const Case cases[] = {
      {"1989:4", "", {"Date Too Small"}, kSampleStart, ""},
      {"1991:1", "1990:4", {"Date Too Small"}, kSampleEnd, ""},
      {"19x", "", {"Illegal Date"}, kSampleStart, ""},
      {"1990:2", "", {}, 0, "SAMPLE X 1990:02 *\n"},
      {"", "1991:4", {}, 0, "SAMPLE X * 1991:04\n"},
      {"1990:2", "1990:3", {}, 0, "SAMPLE X 1990:02 1990:03\n"},
  };
  for (const Case& c : cases) {
    // A 0 left here after the run shows that OK was accepted.
    focusAfterOk_ = 0;
    // Empties the input window, so that text from an earlier case cannot be taken for this one's.
    input_->SelectAllText();
    input_->DeleteSelection();
    const auto alerts = FillAndOk([&](WizardSteps& s) {
      s.Choose(kSampleSeries, 0);
      s.SetText(kSampleStart, c.start);
      s.SetText(kSampleEnd, c.end);
    });
    EXPECT_EQ(alerts, c.alerts) << c.start << " " << c.end;
    EXPECT_EQ(focusAfterOk_, c.focus) << c.start;
    EXPECT_EQ(InsertedText(), c.text);
  }
}

TEST_F(WizardFieldsTest, ATargetNameInUseAsAnotherTypeIsRefusedASeriesNameIsFine) {
  QuarterlyData();
  RunLines("DECLARE RECTANGULAR R(2,2)\n");
  // The lower-case r still finds the matrix R, so names are compared without regard to case.
  auto alerts = FillAndOk([](WizardSteps& s) {
    s.Choose(kSampleSeries, 0);
    s.SetText(kSampleTarget, "r");
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"R is already in use as a RECTANGULAR[REAL]"});
  EXPECT_EQ(focusAfterOk_, kSampleTarget);
  alerts = FillAndOk([](WizardSteps& s) {
    s.Choose(kSampleSeries, 0);
    s.SetText(kSampleTarget, "y");
  });
  EXPECT_TRUE(alerts.empty());
  // The default range before another parameter stays: a slash.
  EXPECT_EQ(InsertedText(), "SAMPLE X / Y\n");
}

TEST_F(WizardFieldsTest, TextOptionsTakeTheQuoteTheyDoNotHoldAndBothAreRefused) {
  QuarterlyData();
  struct Case {
    const char* header;
    const char* text;
  };
  // A header with double quotes is wrapped in single ones, and one with an apostrophe in double
  // ones. Blanks alone write no option but are still saved as typed. The blank case has to stay
  // last, because the check after the loop expects its two blanks as the saved header.
  const Case cases[] = {
      {"He said \"hi\"", "SAMPLE(HEADER='He said \"hi\"') X\n"},
      {"it's", "SAMPLE(HEADER=\"it's\") X\n"},
      {"  ", "SAMPLE X\n"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(FillAndOk([&](WizardSteps& s) {
      s.Choose(kSampleSeries, 0);
      s.SetText(kSampleHeader, c.header);
    }).empty());
    EXPECT_EQ(InsertedText(), c.text);
  }
  // What OK stored shows at the next opening; Cancel keeps it.
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Text(kSampleHeader), "  ");
    s.SetText(kSampleHeader, "changed");
    s.Press(platform::kCancelId);
  });
  Run([&] { RunSampleWizard(*workbench_); });
  EXPECT_EQ(SampleWizard::SavedHeader(), "  ");

  // With both kinds of quote in the text neither can enclose it, so OK is refused and the focus
  // returns to the header.
  const auto alerts = FillAndOk([](WizardSteps& s) {
    s.Choose(kSampleSeries, 0);
    s.SetText(kSampleHeader, "it's \"both\"");
  });
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("1975"), std::string::npos) << alerts[0];
  EXPECT_EQ(focusAfterOk_, kSampleHeader);
}

TEST_F(WizardFieldsTest, VariableListsTakeEachSeriesOnceAndStopAtACharacterNoNameHolds) {
  QuarterlyData();
  DepvarList list;
  // ParseNames is called here without a dialog or Run, so the alerts are collected by this object
  // instead.
  testsupport::AlertCapture alerts;
  // Semicolons, blanks and line ends separate names. The final x is X again and is not added
  // twice, so three names give two entries; the returned 1 means success, not a count.
  EXPECT_EQ(list.ParseNames("X; Y  x\n"), 1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_STREQ(list.SeriesAt(0)->DisplayName(), "X");
  EXPECT_STREQ(list.SeriesAt(1)->DisplayName(), "Y");
  // A comma does not separate names here, unlike in the weights field, so parsing fails at it.
  EXPECT_EQ(list.ParseNames("X,Y"), 0);
  EXPECT_EQ(testsupport::AlertCapture::Texts(), std::vector<std::string>{"Identifier  Isn't Recognizable"});
  RunLines("DECLARE RECTANGULAR M(1,1)\n");
  EXPECT_EQ(list.ParseNames("M"), 0);
  // The capture still holds the comma's alert, so only the newest one is compared.
  EXPECT_EQ(testsupport::AlertCapture::Texts().back(), "M is a(n) RECTANGULAR[REAL], not a SERIES");
}

TEST_F(WizardFieldsTest, ConstantNamesSeriesZeroSoThePickersConstantParsesBackAndMarkersAreNoSeries) {
  QuarterlyData();
  testsupport::AlertCapture alerts;
  RegressItemList regressors;
  int error = -1;
  EXPECT_EQ(regressors.ParseText("Constant X{1}", &error), 1);
  ASSERT_EQ(regressors.Count(), 2);
  EXPECT_EQ(regressors.FormatItemText(0), "Constant");
  DepvarList list;
  EXPECT_EQ(list.ParseNames("CONSTANT"), 1);
  ASSERT_EQ(list.Count(), 1);
  // Number 0 is a real list entry, so 0 cannot be used to mean that there is no series.
  EXPECT_EQ(list.SeriesAt(0)->number, 0);
  // A reserved marker holds no series (it is read, never followed).
  EXPECT_EQ(list.ParseNames("%MVGAVGE"), 0);
  EXPECT_EQ(testsupport::AlertCapture::Texts(),
            std::vector<std::string>{"%MVGAVGE is a(n) CONSTANT[INTEGER], not a SERIES"});
}

TEST_F(WizardFieldsTest, ALoneSeriesIsSelectedTheLastOneTakenIsPreselectedUntilClearMemory) {
  RunLines("ALLOCATE 12\nDECLARE SERIES ONLY\n");
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Items(kSampleSeries), std::vector<std::string>{"ONLY"});
    EXPECT_EQ(s.Selection(kSampleSeries), 0);
    s.Press(platform::kCancelId);
  });
  Run([&] { RunSampleWizard(*workbench_); });

  // The list now holds ONLY, A and B in the order of declaration, so row 2 is B. The opening
  // before was cancelled and took no series, and with three to choose from none is preselected.
  RunLines("DECLARE SERIES A B\n");
  FillAndOk([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kSampleSeries), -1);
    s.Choose(kSampleSeries, 2);
  });
  EXPECT_EQ(InsertedText(), "SAMPLE B\n");
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kSampleSeries), 2);
    s.Press(platform::kCancelId);
  });
  Run([&] { RunSampleWizard(*workbench_); });

  // The reset removes the series that the remembered pointer refers to, so the pointer must become
  // null. C and D then start with no preselection.
  RunLines("END(RESET)\n");
  EXPECT_EQ(WizardCurrentSeries(), nullptr);
  RunLines("ALLOCATE 12\nDECLARE SERIES C D\n");
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kSampleSeries), -1);
    s.Press(platform::kCancelId);
  });
  const auto alerts = Run([&] { RunSampleWizard(*workbench_); });
  EXPECT_TRUE(alerts.empty());
}

TEST_F(WizardFieldsTest, NoSeriesChosenAsksForOne) {
  QuarterlyData();
  const auto alerts = FillAndOk([](WizardSteps& s) {});
  EXPECT_EQ(alerts, std::vector<std::string>{"Please Select a Series"});
  EXPECT_EQ(focusAfterOk_, kSampleSeries);
}

}  // namespace

namespace {

TEST_F(WizardFieldsTest, DateSpinsStepFromTheSampleOrTheSelectedSeriesDataClampedToThem) {
  QuarterlyData();
  // Z joins X and Y as the third series and has data in entries 3 to 8 only, which is 1990:3 to
  // 1991:4, while the sample runs over entries 1 to 12, 1990:1 to 1992:4.
  SERIES* z = SeriesVariableByName("Z");
  z->PrepareForWrite({3, 8});
  z->definedFirst = 3;
  z->definedLast = 8;
  // In sample mode the start steps from 1990:01 to 1990:02, but a step down stays at 1990:01 and a
  // step up from the end stays at 1992:04. Series mode uses Z's limits instead: 1990:03 steps up
  // to 1990:04, and the end stays at 1991:04. Open-ended mode lets the end pass entry 12 to entry
  // 13, 1993:01.
  struct Case {
    int mode;
    int spin;
    int step;
    const char* field;
  };
  // Z is the third listed series (X, Y, Z).
  const Case cases[] = {
      {kRangeSample, kSampleStartSpin, 1, "1990:02"},  {kRangeSample, kSampleStartSpin, -1, "1990:01"},
      {kRangeSample, kSampleEndSpin, 1, "1992:04"},    {kRangeSeries, kSampleStartSpin, 1, "1990:04"},
      {kRangeSeries, kSampleStartSpin, -1, "1990:03"}, {kRangeSeries, kSampleEndSpin, 1, "1991:04"},
      {kRangeOpenEnded, kSampleEndSpin, 1, "1993:01"},
  };
  for (const Case& c : cases) {
    Next([&](WizardSteps& s) {
      s.Choose(kSampleSeries, 2);
      s.Spin(c.spin, c.step);
      // The date field's number is one below its spin's.
      EXPECT_EQ(s.Text(c.spin - 1), c.field) << c.mode << " " << c.spin << " " << c.step;
      s.Press(platform::kCancelId);
    });
    EXPECT_TRUE(Run([&] { RunSampleWizard(*workbench_, c.mode); }).empty());
  }
}

TEST_F(WizardFieldsTest, WeightsAreNumbersBetweenBlanksCommasAndSemicolonsNeverExpressions) {
  std::vector<double> weights;
  Next([&](WizardSteps& s) {
    // The sample wizard has no weights field, so the test calls GetWeightsField on the open dialog
    // and borrows the header control as a text box.
    auto& wizard = dynamic_cast<SampleWizard&>(s.Dialog());
    s.SetText(kSampleHeader, "1, 2;3\n");
    EXPECT_EQ(wizard.GetWeightsField(kSampleHeader, weights), 1);
    EXPECT_EQ(weights, (std::vector<double>{1, 2, 3}));
    s.SetText(kSampleHeader, "0.5 1+2");
    EXPECT_EQ(wizard.GetWeightsField(kSampleHeader, weights), 0);
    // In "0.5 1+2" the first number takes positions 0 to 2 and the blank position 3. The caret is
    // put at 4, the start of the item that fails, with nothing selected.
    EXPECT_EQ(s.TextSelection(kSampleHeader), std::make_pair(4, 4));
    EXPECT_EQ(s.Focus(), kSampleHeader);
    s.Press(platform::kCancelId);
  });
  EXPECT_EQ(Run([&] { RunSampleWizard(*workbench_); }),
            std::vector<std::string>{"Ill-Formatted Number. Note: you can't use expressions here"});
}

TEST_F(WizardFieldsTest, TheLastVariableListFillsPickersUntilClearMemory) {
  QuarterlyData();
  // An accepted OK is what stores the list, through Remember in ApplyResults.
  FillAndOk([](WizardSteps& s) {
    s.Choose(kSampleSeries, 0);
    s.SetText(kSampleVariables, "Y X");
  });
  ASSERT_NE(LastVariableList(), nullptr);
  DepvarList list;
  // With no selection coming from the series window, the list is filled from the last one stored,
  // in its typed order: Y before X.
  EXPECT_EQ(list.FillFromSeriesWindow(), 1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_STREQ(list.SeriesAt(0)->DisplayName(), "Y");
  // The stored list refers to series that the reset removes, so it has to be forgotten too, and a
  // new list then finds nothing to fill from.
  RunLines("END(RESET)\n");
  EXPECT_EQ(LastVariableList(), nullptr);
  DepvarList after;
  EXPECT_EQ(after.FillFromSeriesWindow(), 0);
}

}  // namespace

namespace {

std::vector<std::int32_t> SelectedInSeriesWindow() { return {CheckSeriesIdentifier("Y")->number}; }

TEST_F(WizardFieldsTest, TheSeriesWindowsSelectionIsPreselectedBeforeTheLastSeriesTaken) {
  QuarterlyData();
  // X is row 0 and Y is row 1, so the selected row tells which source won: 1 for the window's
  // selection, 0 for the last series taken.
  WizardCurrentSeries() = CheckSeriesIdentifier("X");
  SetSeriesWindowSelection(SelectedInSeriesWindow);
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kSampleSeries), 1);
    s.Press(platform::kCancelId);
  });
  Run([&] { RunSampleWizard(*workbench_); });
  // The hook is global state. It must be removed for the second opening to fall back on X, and so
  // that it does not reach later tests.
  SetSeriesWindowSelection(nullptr);
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kSampleSeries), 0);
    s.Press(platform::kCancelId);
  });
  Run([&] { RunSampleWizard(*workbench_); });
}

}  // namespace
