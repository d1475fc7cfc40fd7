// The autocorrelation, cross-correlation and series-creation wizards,
// filled as a person fills them: the lines they write (graph procedure
// lines in the same insertion), the saved settings they show again, and
// the fields they refuse.
#include "wizards/correlation/correlation_wizards.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "language/values/workspace_calendar.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/support/program_run.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/correlation/correlation_templates.h"

namespace {

// Fixture for the autocorrelation, cross-correlation and series-creation wizards. Each keeps its
// accepted settings outside the dialog, so SetUp clears them for every test. Within a test they
// carry over from one OK to the next, and several checks rely on which case ran last.
class CorrelationWizardsTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    SavedCorrsSettings() = {};
    SavedCrossSettings() = {};
    SavedCreateSettings() = {};
    // The calendar starts in 1990:1, so the 40 entries allocated below end in 1999:4. A date
    // before 1990:1 lies outside the workspace.
    SetWorkspaceCalendar(calendartest::Quarterly(1990, 1));
    // X and Y are the only series at the start, so the series lists hold X at position 0 and Y at
    // position 1.
    RunLines("ALLOCATE 40\nDECLARE SERIES X Y\n");
  }
  std::vector<std::string> FillAndOk(void (*run)(WindowHost&), const std::function<void(WizardSteps&)>& steps) {
    // Queues the script that plays when Run opens the dialog. If OK is refused the dialog stays
    // open, so its focus is kept and Cancel closes it.
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kOkId);
      if (!s.Ended()) {
        focus_ = s.Focus();
        s.Press(platform::kCancelId);
      }
    });
    return Run([&] { run(*workbench_); });
  }
  // Focus at the latest refusal; an accepted OK does not change it.
  int focus_ = 0;
};

TEST_F(CorrelationWizardsTest, AutocorrelationsRepeatTheirSettingsOnTheGraphLine) {
  struct Case {
    const char* number;
    int method;
    bool qstats;
    const char* dfc;
    const char* partials;
    bool graph;
    const char* text;
  };
  // The @ACF line repeats NUMBER, METHOD, QSTATS and DFC but not PARTIALS, which belongs to
  // CORRELATE alone. In the third row both switches are off and the method is Burg, so NUMBER=8 is
  // the only option left and there is no second line.
  const Case cases[] = {
      {"24", 0, true, "2", "PX", true,
       "CORRELATE(NUMBER=24,QSTATS,DFC=2,PARTIALS=PX,METHOD=YULE) X\n@ACF(NUMBER=24,METHOD=YULE,QSTATS,DFC=2) X\n"},
      // Burg writes no METHOD; a blank correction no DFC on either line.
      {"", 1, true, "", "", true, "CORRELATE(QSTATS) X\n@ACF(QSTATS) X\n"},
      {"8", 1, false, "", "", false, "CORRELATE(NUMBER=8) X\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(RunCorrsWizard, [&](WizardSteps& s) {
      EXPECT_EQ(s.Title(), "Autocorrelations Wizard");
      s.Choose(kCorrsSeries, 0);
      s.SetText(kCorrsNumber, c.number);
      s.Choose(kCorrsMethod, c.method);
      s.Check(kCorrsQStats, c.qstats);
      // The correction field is shown only while the Q statistics are checked, so it is typed into
      // only then.
      EXPECT_EQ(s.Dialog().IsControlShown(kCorrsDfc), c.qstats ? 1 : 0);
      if (c.qstats) s.SetText(kCorrsDfc, c.dfc);
      s.SetText(kCorrsPartials, c.partials);
      s.Check(kCorrsGraph, c.graph);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }
  // What OK stored shows again.
  Next([](WizardSteps& s) {
    // These values are those of the table's last row: eight lags, Burg and no Q statistics.
    // Reordering the rows would change what has to be expected here.
    EXPECT_EQ(s.Selection(kCorrsSeries), 0);
    EXPECT_EQ(s.Text(kCorrsNumber), "8");
    EXPECT_EQ(s.Selection(kCorrsMethod), 1);
    EXPECT_FALSE(s.Checked(kCorrsQStats));
    EXPECT_FALSE(s.Dialog().IsControlShown(kCorrsDfc));
    s.Press(platform::kCancelId);
  });
  Run([&] { RunCorrsWizard(*workbench_); });
}

// Covers a missing series, a number below the minimum, a result name already taken by another
// type, and a date before the workspace. Each row expects a different control, so a focus left
// from the row before can't pass for the new one.
TEST_F(CorrelationWizardsTest, AutocorrelationsRefuseBadFields) {
  RunLines("DECLARE RECTANGULAR M(2,2)\n");
  struct Case {
    int series;
    const char* number;
    const char* corrs;
    const char* start;
    std::string alert;
    int focus;
  };
  const Case cases[] = {
      {-1, "", "", "", "Please Select a Series", kCorrsSeries},
      {0, "0", "", "", "Value is too Small", kCorrsNumber},
      {0, "", "M", "", "M is already in use as a RECTANGULAR[REAL]", kCorrsCorrelations},
      {0, "", "", "1989:4", "Date Too Small", kCorrsStart},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(RunCorrsWizard, [&](WizardSteps& s) {
      // A series of -1 leaves the list as it opened, with nothing selected.
      if (c.series >= 0) s.Choose(kCorrsSeries, c.series);
      s.SetText(kCorrsNumber, c.number);
      s.SetText(kCorrsCorrelations, c.corrs);
      s.SetText(kCorrsStart, c.start);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(focus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
}

// The CROSS line takes the lags as typed, while the graph line gets a single NUMBER built from the
// To Lag.
TEST_F(CorrelationWizardsTest, CrossCorrelationsWriteLagsChecksAndTheGraphLineInOneInsertion) {
  struct Case {
    const char* from;
    const char* to;
    bool qstats, graph, centred, covariances;
    const char* results;
    const char* text;
  };
  // NUMBER is the size of the To Lag without its sign: 4 gives NUMBER=4 and -6 gives NUMBER=6.
  // With a blank To Lag the graph line has no NUMBER. Centring works the other way round from the
  // other boxes: clearing it is what writes NOCENTER.
  const Case cases[] = {
      {"-4", "4", true, true, true, false, "", "CROSS(FROM=-4,TO=4,QSTATS) X Y\n@CROSSCORR(NUMBER=4) X Y\n"},
      {"", "", false, true, true, false, "", "CROSS X Y\n@CROSSCORR X Y\n"},
      {"", "-6", false, true, true, false, "", "CROSS(TO=-6) X Y\n@CROSSCORR(NUMBER=6) X Y\n"},
      {"2", "", false, false, false, true, "CC", "CROSS(FROM=2,RESULTS=CC,NOCENTER,COVARIANCES) X Y\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(RunCrossWizard, [&](WizardSteps& s) {
      s.Choose(kCrossSeries1, 0);
      s.Choose(kCrossSeries2, 1);
      s.SetText(kCrossFrom, c.from);
      s.SetText(kCrossTo, c.to);
      // All four boxes are set in every row, because the dialog opens with the state the previous
      // row saved.
      s.Check(kCrossQStats, c.qstats);
      s.Check(kCrossGraph, c.graph);
      s.Check(kCrossCentred, c.centred);
      s.Check(kCrossCovariances, c.covariances);
      s.SetText(kCrossResults, c.results);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    // Both lines are one insertion: all of it is left selected.
    EXPECT_EQ(InsertedText(), c.text);
  }
  // A saved from lag with a blank to lag opens with a blank To Lag.
  Next([](WizardSteps& s) {
    // The last row saved a from lag of 2, uncentred, with covariances.
    EXPECT_EQ(s.Text(kCrossFrom), "2");
    EXPECT_EQ(s.Text(kCrossTo), "");
    EXPECT_FALSE(s.Checked(kCrossCentred));
    EXPECT_TRUE(s.Checked(kCrossCovariances));
    s.Press(platform::kCancelId);
  });
  Run([&] { RunCrossWizard(*workbench_); });
}

TEST_F(CorrelationWizardsTest, CrossCorrelationsNeedTwoSeriesAndNumbers) {
  struct Case {
    int series2;
    const char* from;
    std::string alert;
    int focus;
  };
  // The first row leaves the second series unselected; the second has both series but a lag that
  // isn't a number.
  const Case cases[] = {
      {-1, "", "Please Select a Series", kCrossSeries2},
      {1, "x", "Ill-Formatted Number", kCrossFrom},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(RunCrossWizard, [&](WizardSteps& s) {
      s.Choose(kCrossSeries1, 0);
      if (c.series2 >= 0) s.Choose(kCrossSeries2, c.series2);
      s.SetText(kCrossFrom, c.from);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(focus_, c.focus);
  }
}

// The four kinds by position are trend, seasonal, dummy and random. Only the seasonal is written
// as an instruction of its own; the others become SET lines. Names are written in capitals and
// dates with a two-digit period.
TEST_F(CorrelationWizardsTest, SeriesCreationWritesSetExpressionsOrSeasonal) {
  struct Case {
    const char* name;
    int as;
    const char* dummyStart;
    const char* dummyEnd;
    const char* text;
  };
  // The seasonal row has to stay last, because the check after the loop expects the dialog to open
  // on position 1.
  const Case cases[] = {
      {"trend", 0, "", "", "SET TREND = T\n"},
      {"d", 2, "1990:1", "1995:4", "SET D = T>=1990:01.AND.T<=1995:04\n"},
      {"d", 2, "1990:1", "", "SET D = T>=1990:01\n"},
      {"d", 2, "", "1995:4", "SET D = T<=1995:04\n"},
      // Open on both sides: 1 everywhere, never a line without expression.
      {"d", 2, "", "", "SET D = 1\n"},
      {"r", 3, "", "", "SET R = %RAN(1.0)\n"},
      {"s", 1, "", "", "SEASONAL S\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(RunCreateWizard, [&](WizardSteps& s) {
      EXPECT_EQ(s.Title(), "Data Creation");
      s.SetText(kCreateName, c.name);
      s.Choose(kCreateAs, c.as);
      EXPECT_EQ(s.Dialog().IsControlShown(kCreateDummyStart), c.as == 2 ? 1 : 0);
      // Blank dates are not typed, as the fields are hidden unless a dummy is chosen. The third
      // row follows one that ended in 1995:4 and still expects no end, so the dummy dates open
      // blank every time.
      if (*c.dummyStart) s.SetText(kCreateDummyStart, c.dummyStart);
      if (*c.dummyEnd) s.SetText(kCreateDummyEnd, c.dummyEnd);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }
  // A range before the name; the dummy spin starts from the sample.
  const auto alerts = FillAndOk(RunCreateWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kCreateAs), 1);
    s.SetText(kCreateName, "D2");
    s.Choose(kCreateAs, 2);
    s.SetText(kCreateStart, "1991:1");
    // The field is blank, so the spin counts from the workspace's first quarter: one step from
    // 1990:1 gives 1990:02. The 1991:1 just typed as the start of the range plays no part.
    s.Spin(kCreateDummyStartSpin, 1);
    EXPECT_EQ(s.Text(kCreateDummyStart), "1990:02");
  });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "SET D2 1991:01 * = T>=1990:02\n");
}

// The name is checked first with an ordinary trend; then the calendar is replaced to reach the
// refusal that depends on it.
TEST_F(CorrelationWizardsTest, SeriesCreationRefusesNoNameANameInUseAndSeasonalsWhenUndated) {
  RunLines("DECLARE RECTANGULAR M(2,2)\n");
  struct Case {
    const char* name;
    int as;
    std::string alert;
    int focus;
  };
  const Case cases[] = {
      {"", 0, "Name must be provided", kCreateName},
      {"m", 0, "M is already in use as a RECTANGULAR[REAL]", kCreateName},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(RunCreateWizard, [&](WizardSteps& s) {
      s.SetText(kCreateName, c.name);
      s.Choose(kCreateAs, c.as);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(focus_, c.focus);
  }
  // An undated workspace has no periods within a year, so a seasonal dummy has no meaning there.
  // The name S is free, which leaves the calendar as the only reason to refuse.
  SetWorkspaceCalendar(calendartest::Undated());
  const auto alerts = FillAndOk(RunCreateWizard, [](WizardSteps& s) {
    s.SetText(kCreateName, "S");
    s.Choose(kCreateAs, 1);
  });
  EXPECT_EQ(alerts, std::vector<std::string>{
                        "Wizard can't create a seasonal dummy unless the work space\nis set for a 'years per period' "
                        "seasonal. If you haven't done so yet,\nrun the Calendar wizard to set this"});
  // The focus goes to the kind of series, not to the name, since that is the choice the workspace
  // can't support.
  EXPECT_EQ(focus_, kCreateAs);
  EXPECT_EQ(InputText(), "");
}

}  // namespace

namespace {

// Stand-ins of the graph procedures: each prints the options it was given.
constexpr const char* kCorrAcfStandIn =
    "PROCEDURE ACF SERIES START END\nTYPE SERIES SERIES\nTYPE INTEGER START END\nOPTION INTEGER NUMBER 0\n"
    "OPTION CHOICE METHOD 2 YULE BURG\nOPTION SWITCH QSTATS 0\nOPTION INTEGER DFC 0\n"
    "DISPLAY \"ACF\" NUMBER METHOD QSTATS DFC\nEND\n";
// The graph procedure reports only NUMBER, the single option the wizard passes to it.
constexpr const char* kCorrCrossStandIn =
    "PROCEDURE CROSSCORR X Y START END\nTYPE SERIES X Y\nTYPE INTEGER START END\nOPTION INTEGER NUMBER 0\n"
    "DISPLAY \"CROSSCORR\" NUMBER\nEND\n";

}  // namespace

// Joins the insertions of five runs, checks them as text and then runs them as one program, so
// that a line the program can't execute is caught even when its text is as expected.
TEST_F(CorrelationWizardsTest, TheTextsRunInTheProgramWithStandInProcedures) {
  std::string texts;
  FillAndOk(RunCorrsWizard, [](WizardSteps& s) {
    s.Choose(kCorrsSeries, 0);
    s.SetText(kCorrsNumber, "24");
    // The method is not chosen, so METHOD=YULE in the text shows the choice a dialog with cleared
    // settings opens with.
    s.Check(kCorrsQStats, true);
    s.SetText(kCorrsDfc, "2");
    s.SetText(kCorrsPartials, "PX");
    s.Check(kCorrsGraph, true);
  });
  texts += InsertedText();
  FillAndOk(RunCrossWizard, [](WizardSteps& s) {
    s.Choose(kCrossSeries1, 0);
    s.Choose(kCrossSeries2, 1);
    s.SetText(kCrossFrom, "-4");
    s.SetText(kCrossTo, "4");
    s.Check(kCrossQStats, true);
    // Centring is left alone; no NOCENTER in the expected text means that the box opens checked.
    s.Check(kCrossGraph, true);
  });
  texts += InsertedText();
  for (const auto& [name, as] : {std::pair{"TREND", 0}, std::pair{"S", 1}}) {
    FillAndOk(RunCreateWizard, [&](WizardSteps& s) {
      s.SetText(kCreateName, name);
      s.Choose(kCreateAs, as);
    });
    texts += InsertedText();
  }
  FillAndOk(RunCreateWizard, [](WizardSteps& s) {
    s.SetText(kCreateName, "D");
    s.Choose(kCreateAs, 2);
    s.SetText(kCreateDummyStart, "1990:1");
    s.SetText(kCreateDummyEnd, "1995:4");
  });
  texts += InsertedText();
  ASSERT_EQ(texts,
            "CORRELATE(NUMBER=24,QSTATS,DFC=2,PARTIALS=PX,METHOD=YULE) X\n@ACF(NUMBER=24,METHOD=YULE,QSTATS,DFC=2) X\n"
            "CROSS(FROM=-4,TO=4,QSTATS) X Y\n@CROSSCORR(NUMBER=4) X Y\n"
            "SET TREND = T\nSEASONAL S\nSET D = T>=1990:01.AND.T<=1995:04\n");
  testsupport::ProgramFolder folder;
  // The texts call @ACF and @CROSSCORR without a SOURCE line, so the program has to find these
  // files by the procedure names.
  folder.Write("acf.src", kCorrAcfStandIn);
  folder.Write("crosscorr.src", kCorrCrossStandIn);
  // The seed makes the random series repeatable. Entry 24 is 1995:4, the last of six years of four
  // quarters, so D(24) is inside the dummy and D(25) just past it. Entries 4 and 8 are the fourth
  // quarters of 1990 and 1991, so their seasonal values add up to 2.
  const testsupport::ProgramResult run = folder.Run(
      "CALENDAR(Q) 1990:1\nALLOCATE 1999:4\nSEED 7\nSET X = %RAN(1.0)\nSET Y = %RAN(1.0)+X{1}\n" + texts +
      "DISPLAY \"MADE\" TREND(5) D(1) D(24) D(25) S(4)+S(8)\n");
  ASSERT_EQ(run.status, 0) << run.output;
  // NUMBER=24, YULE as the first choice, QSTATS switched on as 1, and DFC=2.
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "ACF"), (std::vector<double>{24, 1, 1, 2}));
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "CROSSCORR"), (std::vector<double>{4}));
  // The trend counts entries; the dummy is 1 over its 24 quarters only; a
  // seasonal is 1 once a year.
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "MADE"), (std::vector<double>{5, 1, 1, 0, 2}));
  // A zero status is not taken as enough: the output must also have no line that begins with the
  // ## of an error message.
  EXPECT_EQ(run.output.find("\n## "), std::string::npos) << run.output;
}
