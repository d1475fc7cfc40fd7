// The VORN, cointegration test and cointegration estimation wizards, filled
// as a person fills them: the procedure calls they write, the SOURCE line
// for vorn.src, the deterministic choices that follow the procedure, and
// the fields they refuse.
#include "wizards/cointegration/cointegration_wizards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/unit_settings.h"
#include "language/values/equation_value.h"
#include "language/values/workspace_calendar.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/support/program_run.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/cointegration/cointegration_templates.h"

namespace {

// Fixture for the three cointegration wizards. Their settings live outside the dialogs and survive
// from one run to the next, so SetUp clears them for each test, while inside a test every accepted
// OK shapes what the next dialog opens with. The order of runs within a test is therefore part of
// what it checks.
class CointegrationWizardsTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    // Without this reset a test would open with whatever an earlier test had accepted, and checks
    // on opening values, such as lags of "2" in the VORN wizard, would depend on the order of the
    // tests.
    SavedVORNSettings() = {};
    SavedCointTestSettings() = {};
    SavedCointEstimateSettings() = {};
    // A test declares an array of equations; the program
    // installs their kind with the instructions that make them.
    InstallEquationValues();
    // The quarterly calendar has to be in place for dates such as 1995:1 to be read. Starting in
    // 1990:1, the 80 entries allocated below run through 2009:4.
    SetWorkspaceCalendar(calendartest::Quarterly(1990, 1));
    // Only these three series exist, so a name such as Q9 in a variables field is unknown and gets
    // refused.
    RunLines("ALLOCATE 80\nDECLARE SERIES Y1 Y2 Y3\n");
  }
  // Opens a wizard, lets steps fill it and presses OK; when the dialog
  // stays open, the focused control is kept and it is cancelled.
  std::vector<std::string> FillAndOk(void (*run)(WindowHost&), const std::function<void(WizardSteps&)>& steps) {
    // Next only queues the script; it plays when Run opens the dialog below. The lambda holds
    // steps by reference, so it has to be played before this function returns.
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kOkId);
      // The dialog still being open after OK means the fields were refused. The focus must be read
      // before Cancel closes the dialog.
      if (!s.Ended()) {
        focus_ = s.Focus();
        s.Press(platform::kCancelId);
      }
    });
    // The result is the alerts shown during the whole run, so an accepted dialog gives an empty
    // list.
    return Run([&] { run(*workbench_); });
  }
  // A stand-in of the add-on procedure in the procedure folder.
  std::string WriteVORN() {
    // The wizard looks for vorn.src in this folder. The path returned is the one expected,
    // character for character, inside the SOURCE line.
    CurrentUnitSettings().procedureFolders = {dir.path() + "/procs"};
    return Write("procs/vorn.src", "PROCEDURE VORN\nEND\n");
  }
  // Control that had the focus at the latest refusal. An accepted OK leaves it untouched, so a
  // test that could mistake an old value for a new one sets it to 0 first.
  int focus_ = 0;
};

// The first OK comes while VORN is not yet a procedure in the workspace, so a SOURCE line precedes
// the call. The test then runs that SOURCE line itself, and the second OK must write the call
// alone.
TEST_F(CointegrationWizardsTest, VORNSourcesItsFileUntilItIsAProcedureThenCallsItAlone) {
  const std::string path = WriteVORN();
  auto alerts = FillAndOk(RunVORNWizard, [](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "VORN Wizard");
    // With cleared settings the dialog opens on position 3, which is written as DETTREND=CIDRIFT;
    // position 1, chosen in the second run, is CIMEAN.
    EXPECT_EQ(s.Selection(kVORNDeterministic), 3);
    EXPECT_EQ(s.Text(kVORNLags), "2");
    s.SetText(kCointVariables, "Y1 Y2");
  });
  EXPECT_TRUE(alerts.empty());
  const std::string text = InsertedText();
  EXPECT_EQ(text, "SOURCE '" + path + "'\n@VORN(LAGS=2,DETTREND=CIDRIFT)\n# Y1 Y2\n");
  // Once the file has been read, VORN is a procedure.
  RunLines("SOURCE '" + path + "'\n");

  // The variables are remembered; VORN is a procedure now.
  alerts = FillAndOk(RunVORNWizard, [](WizardSteps& s) {
    // The remembered list comes back with a blank after each name, the last one included, hence
    // the trailing space.
    EXPECT_EQ(s.Text(kCointVariables), "Y1 Y2 ");
    s.Choose(kVORNDeterministic, 1);
    s.SetText(kVORNLags, "4");
    s.SetText(kVORNStart, "1995:1");
  });
  EXPECT_TRUE(alerts.empty());
  // Dates are written in the program's own form: 1995:1 becomes 1995:01, and the end left blank
  // becomes an asterisk because a start was given.
  EXPECT_EQ(InsertedText(), "@VORN(LAGS=4,DETTREND=CIMEAN) 1995:01 *\n# Y1 Y2\n");
}

// No procedure file exists while the table runs, yet the rows with a bad field report the field.
// So the fields are checked before the file is looked for, and only the first row, with good
// fields, gets as far as the missing file.
TEST_F(CointegrationWizardsTest, VORNRefusesWithoutItsFileANameInUseAndBadFields) {
  struct Case {
    const char* variables;
    const char* lags;
    const char* start;
    std::string alert;
    // Control expected to hold the focus after the refusal; 0 means the row makes no claim about
    // it.
    int focus;
  };
  const Case cases[] = {
      {"Y1 Y2", "2", "", "Can't find VORN procedure", 0},
      {"", "2", "", "You need at least one endogenous variable", kCointVariables},
      {"Y1 Q9", "2", "", "Identifier Q9 Isn't Recognizable", kCointVariables},
      {"Y1", "0", "", "Value is too Small", kVORNLags},
      {"Y1", "", "", "Value must be provided", kVORNLags},
      // The sample fields are checked at OK, not dropped from the text.
      {"Y1", "2", "1995:x", "Illegal Date", kVORNStart},
  };
  for (const Case& c : cases) {
    // FillAndOk stores a focus only on refusal, so clearing it keeps an earlier row's control from
    // satisfying this row.
    focus_ = 0;
    const auto alerts = FillAndOk(RunVORNWizard, [&](WizardSteps& s) {
      s.SetText(kCointVariables, c.variables);
      s.SetText(kVORNLags, c.lags);
      s.SetText(kVORNStart, c.start);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert}) << c.variables << "|" << c.lags;
    if (c.focus) {
      EXPECT_EQ(focus_, c.focus) << c.alert;
    }
    EXPECT_EQ(InputText(), "");
  }
  // With the file now in place, the name is the only obstacle left: VORN is declared as a REAL, so
  // it can't become a procedure.
  WriteVORN();
  RunLines("DECLARE REAL VORN\n");
  const auto alerts = FillAndOk(RunVORNWizard, [](WizardSteps& s) { s.SetText(kCointVariables, "Y1"); });
  EXPECT_EQ(alerts, std::vector<std::string>{"Can't use. VORN is already in use as a REAL"});
  EXPECT_EQ(InputText(), "");
}

// Each row picks a procedure, fills the fields and compares the whole inserted text. The runs
// share the saved settings, so each row sets all the fields its text depends on.
TEST_F(CointegrationWizardsTest, TestWizardWritesTheChosenProcedureWithItsOptions) {
  struct Case {
    int row;
    int deterministic;  // combo position
    const char* lags;
    int method;
    const char* signif;
    int breakType;
    const char* text;
  };
  // Columns that don't apply to the procedure must leave no trace: row {2, 3, "2", 3} gives DET=RC
  // and LAGS=2, but its method 3 is not written. A blank lag field writes no LAGS, while "0"
  // writes LAGS=0. Method position 0 is also left out, and position 4 is GTOS.
  const Case cases[] = {
      // Engle-Granger: Constant, Trend (Linear).
      {0, 1, "4", 1, "", 0, "@EGTEST(DET=TREND,LAGS=4,METHOD=AIC)\n# Y1 Y2\n"},
      {0, 0, "", 0, "", 0, "@EGTEST\n# Y1 Y2\n"},
      {0, 0, "0", 4, "0.05", 0, "@EGTEST(LAGS=0,METHOD=GTOS,SIGNIF=0.05)\n# Y1 Y2\n"},
      // No lag method for Phillips-Ouliaris and Johansen.
      {1, 0, "3", 2, "", 0, "@POTEST(LAGS=3)\n# Y1 Y2\n"},
      {2, 3, "2", 3, "", 0, "@JOHMLE(DET=RC,LAGS=2)\n# Y1 Y2\n"},
      {2, 0, "", 0, "", 0, "@JOHMLE(DET=NONE)\n# Y1 Y2\n"},
      {3, 1, "", 3, "", 1, "@GREGORYHANSEN(DET=TREND,METHOD=HQ,BREAK=ALL)\n# Y1 Y2\n"},
      {3, 0, "", 0, "", 0, "@GREGORYHANSEN(BREAK=INTERCEPT)\n# Y1 Y2\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(RunCointTestWizard, [&](WizardSteps& s) {
      s.SetText(kCointVariables, "Y1 Y2");
      // The procedure goes first because it decides which deterministic choices the combo holds.
      // Position 1 is the trend for Engle-Granger, whereas position 0 is None for Johansen and
      // Constant for Engle-Granger.
      s.SelectRows(kCointProcedures, {c.row});
      s.Press(kCointProcedures);
      s.Choose(kCointDeterministic, c.deterministic);
      s.SetText(kCointLags, c.lags);
      s.Choose(kCointTestMethod, c.method);
      // The significance field is enabled only with method position 4, so it is typed only in the
      // row that uses it.
      if (*c.signif) s.SetText(kCointTestSignif, c.signif);
      s.Choose(kCointTestBreak, c.breakType);
      // The number of breaks is shown but never editable: 1 for Gregory-Hansen, 0 for the other
      // procedures.
      EXPECT_EQ(s.Text(kCointTestBreaks), c.row == 3 ? "1" : "0");
      EXPECT_FALSE(s.Enabled(kCointTestBreaks));
      EXPECT_EQ(s.Enabled(kCointTestMethod), c.row == 0 || c.row == 3);
      EXPECT_EQ(s.Enabled(kCointTestSignif), (c.row == 0 || c.row == 3) && c.method == 4);
      EXPECT_EQ(s.Enabled(kCointTestBreak), c.row == 3);
      EXPECT_EQ(s.Text(kCointLagLabel), c.row == 1 ? "Number of (Window) Lags" : "Number of (Augmenting) Lags");
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }
  // A blank lag field opens blank again; the last procedure is chosen.
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Text(kCointLags), "");
    EXPECT_EQ(s.Rows(kCointProcedures), (std::vector<std::string>{"Engle-Granger", "Phillips-Ouliaris",
                                                               "Johansen Likelihood", "Gregory-Hansen"}));
    s.Press(platform::kCancelId);
  });
  Run([&] { RunCointTestWizard(*workbench_); });
}

// The position in the combo can't simply be carried over, because each procedure has its own list.
// The test moves from Johansen's five choices to Engle-Granger's two from both ends of the longer
// list.
TEST_F(CointegrationWizardsTest, DeterministicChoiceFollowsWhatTheNewProcedureAllows) {
  Next([](WizardSteps& s) {
    s.SelectRows(kCointProcedures, {2});
    s.Press(kCointProcedures);
    EXPECT_EQ(s.Items(kCointDeterministic), (std::vector<std::string>{"None", "Constant", "Trend (Linear)",
                                                                   "Restricted Constant", "Restricted Trend"}));
    // Restricted Trend, then Engle-Granger: the last allowed, Trend (Linear).
    s.Choose(kCointDeterministic, 4);
    s.SelectRows(kCointProcedures, {0});
    s.Press(kCointProcedures);
    EXPECT_EQ(s.Items(kCointDeterministic), (std::vector<std::string>{"Constant", "Trend (Linear)"}));
    EXPECT_EQ(s.Selection(kCointDeterministic), 1);
    // None, then Engle-Granger: Constant.
    s.SelectRows(kCointProcedures, {2});
    s.Press(kCointProcedures);
    s.Choose(kCointDeterministic, 0);
    s.SelectRows(kCointProcedures, {0});
    s.Press(kCointProcedures);
    // Position 0 was None under Johansen and is Constant here, so the number is the same but the
    // choice is not.
    EXPECT_EQ(s.Selection(kCointDeterministic), 0);
    s.Press(platform::kCancelId);
  });
  Run([&] { RunCointTestWizard(*workbench_); });
}

TEST_F(CointegrationWizardsTest, TestWizardRefusesMissingPiecesAndABadSignificanceLevel) {
  struct Case {
    const char* variables;
    int row;
    const char* lags;
    int method;
    const char* signif;
    std::string alert;
    int focus;
  };
  // Each row has a single fault, so the alert and the focus can be tied to one field. The last two
  // rows use method 4, since the significance level counts only there; 1.5 is refused as above the
  // largest level allowed.
  const Case cases[] = {
      {"", 0, "", 0, "", "You need at least one endogenous variable", kCointVariables},
      {"Y1", -1, "", 0, "", "Please choose a testing procedure", kCointProcedures},
      {"Y1", 0, "-1", 0, "", "Value is too Small", kCointLags},
      {"Y1", 0, "", 4, "x", "Ill-Formatted Number", kCointTestSignif},
      {"Y1", 0, "", 4, "1.5", "Value is too Large", kCointTestSignif},
  };
  for (const Case& c : cases) {
    focus_ = 0;
    const auto alerts = FillAndOk(RunCointTestWizard, [&](WizardSteps& s) {
      s.SetText(kCointVariables, c.variables);
      // The empty list clears the selection. Leaving the rows alone would not do, since a dialog
      // with cleared settings opens with Engle-Granger already chosen.
      s.SelectRows(kCointProcedures, c.row < 0 ? std::vector<int>{} : std::vector<int>{c.row});
      s.SetText(kCointLags, c.lags);
      s.Choose(kCointTestMethod, c.method);
      if (*c.signif) s.SetText(kCointTestSignif, c.signif);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(focus_, c.focus) << c.alert;
    EXPECT_EQ(InputText(), "");
  }
}

// The first step up turns a blank field into 0, not 1. From 1, a step of -5 would give -4 and is
// held at 0. Text that isn't a number stays as typed.
TEST_F(CointegrationWizardsTest, SpinsStepTheLagAndNeverGoBelowZero) {
  Next([](WizardSteps& s) {
    s.Spin(kCointLagSpin, 1);
    EXPECT_EQ(s.Text(kCointLags), "0");
    s.Spin(kCointLagSpin, 1);
    EXPECT_EQ(s.Text(kCointLags), "1");
    s.Spin(kCointLagSpin, -5);
    EXPECT_EQ(s.Text(kCointLags), "0");
    s.SetText(kCointLags, "2x");
    s.Spin(kCointLagSpin, 1);
    EXPECT_EQ(s.Text(kCointLags), "2x");
    s.Press(platform::kCancelId);
  });
  const auto alerts = Run([&] { RunCointTestWizard(*workbench_); });
  // The dialog ends with Cancel, so this alert can only come from the spin on "2x".
  EXPECT_EQ(alerts, std::vector<std::string>{"Ill-Formatted Number"});
}

// The rows are Johansen, fully modified and dynamic least squares. The lag label changes with
// each, and rank is not available for the second.
TEST_F(CointegrationWizardsTest, EstimationWizardWritesRankAndErrorCorrectionWhereTheProcedureTakesThem) {
  struct Case {
    int row;
    int deterministic;
    const char* lags;
    const char* rank;
    const char* equations;
    const char* label;
    const char* text;
  };
  const Case cases[] = {
      {0, 3, "2", "1", "ECTEQ", "Number of Lags on dY", "@JOHMLE(DET=RC,LAGS=2,RANK=1,ECT=ECTEQ)\n# Y1 Y2 Y3\n"},
      {1, 2, "3", "", "", "Number of Window Lags", "@FM(DET=TREND,LAGS=3)\n# Y1 Y2 Y3\n"},
      {2, 0, "", "", "", "Number of Leads/Lags on dY", "@SWDOLS\n# Y1 Y2 Y3\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(RunCointEstimateWizard, [&](WizardSteps& s) {
      EXPECT_EQ(s.Title(), "Cointegration Estimation Wizard");
      s.SetText(kCointVariables, "Y1 Y2 Y3");
      s.SelectRows(kCointProcedures, {c.row});
      s.Press(kCointProcedures);
      s.Choose(kCointDeterministic, c.deterministic);
      s.SetText(kCointLags, c.lags);
      // The rank field is disabled for @FM, so nothing is typed into it there.
      if (c.row != 1) s.SetText(kCointEstimateRank, c.rank);
      s.SetText(kCointEstimateEquations, c.equations);
      EXPECT_EQ(s.Text(kCointLagLabel), c.label);
      EXPECT_EQ(s.Enabled(kCointEstimateRank), c.row != 1);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }
  // R has the wrong type for the error correction equations and EQS the right one. Declaring EQS
  // works only because SetUp installed the equation values.
  RunLines("DECLARE RECTANGULAR R(2,2)\nDECLARE VECTOR[EQUATION] EQS(2)\n");
  auto alerts = FillAndOk(RunCointEstimateWizard, [](WizardSteps& s) { s.SetText(kCointEstimateEquations, "R"); });
  EXPECT_EQ(alerts, std::vector<std::string>{"R is already in use as a RECTANGULAR[REAL]"});
  EXPECT_EQ(focus_, kCointEstimateEquations);
  // Only the equations field is filled. The procedure and the three variables come from the loop's
  // last OK, which the refused R did not disturb, and the name is written in capitals.
  alerts = FillAndOk(RunCointEstimateWizard, [](WizardSteps& s) { s.SetText(kCointEstimateEquations, "eqs"); });
  EXPECT_TRUE(alerts.empty());
  // The rank of the last OK shows again and Dynamic OLS takes it.
  EXPECT_EQ(InsertedText(), "@SWDOLS(RANK=1,ECT=EQS)\n# Y1 Y2 Y3\n");
}

}  // namespace

namespace {

// Stand-ins of the procedures the wizards call: each prints its options
// and the number of variables on its supplementary line.
constexpr const char* kCoVornStandIn =
    "PROCEDURE VORN START END\nTYPE INTEGER START END\nOPTION INTEGER LAGS 1\n"
    "OPTION CHOICE DETTREND 1 NONE CIMEAN DRIFT CIDRIFT\nDECLARE VECTOR[INTEGER] ENDOG\nENTER(VARYING) ENDOG\n"
    "DISPLAY \"VORN\" LAGS DETTREND %ROWS(ENDOG)\nEND\n";
// A choice option prints as its position counted from 1, so DET=TREND shows as 3 and METHOD=AIC as
// 2.
constexpr const char* kCoEgtestStandIn =
    "PROCEDURE EGTEST START END\nTYPE INTEGER START END\nOPTION CHOICE DET 2 NONE CONSTANT TREND\n"
    "OPTION INTEGER LAGS 0\nOPTION CHOICE METHOD 1 FIXED AIC BIC HQ GTOS\nDECLARE VECTOR[INTEGER] ENDOG\n"
    "ENTER(VARYING) ENDOG\nDISPLAY \"EGTEST\" DET LAGS METHOD %ROWS(ENDOG)\nEND\n";
// ECT is accepted but not displayed, so the run shows that the option can be passed, not what it
// holds.
constexpr const char* kCoJohmleStandIn =
    "PROCEDURE JOHMLE START END\nTYPE INTEGER START END\nOPTION CHOICE DET 2 NONE CONSTANT TREND RC RTREND\n"
    "OPTION INTEGER LAGS 1\nOPTION INTEGER RANK 0\nOPTION VECTOR[EQUATION] *ECT\nDECLARE VECTOR[INTEGER] ENDOG\n"
    "ENTER(VARYING) ENDOG\nDISPLAY \"JOHMLE\" DET LAGS RANK %ROWS(ENDOG)\nEND\n";

}  // namespace

TEST_F(CointegrationWizardsTest, TheTextsRunInTheProgramWithStandInProcedures) {
  testsupport::ProgramFolder folder;
  CurrentUnitSettings().procedureFolders = {folder.path()};
  folder.Write("vorn.src", kCoVornStandIn);
  // Only VORN gets a SOURCE line in the texts. The other two are called by name alone, so their
  // files must carry the procedure names for the program to find them.
  folder.Write("egtest.src", kCoEgtestStandIn);
  folder.Write("johmle.src", kCoJohmleStandIn);
  std::string texts;
  FillAndOk(RunVORNWizard, [](WizardSteps& s) { s.SetText(kCointVariables, "Y1 Y2"); });
  texts += InsertedText();
  // No variables are typed, yet the expected text has Y1 Y2: the list accepted in the VORN wizard
  // opens in this one too. No procedure is chosen either, which leaves Engle-Granger.
  FillAndOk(RunCointTestWizard, [](WizardSteps& s) {
    s.Choose(kCointDeterministic, 1);
    s.SetText(kCointLags, "4");
    s.Choose(kCointTestMethod, 1);
  });
  texts += InsertedText();
  // Johansen and a rank of 1 are what this wizard opens with, so RANK=1 appears in the text
  // without being typed.
  FillAndOk(RunCointEstimateWizard, [](WizardSteps& s) {
    s.SetText(kCointVariables, "Y1 Y2 Y3");
    s.Choose(kCointDeterministic, 3);
    s.SetText(kCointLags, "2");
    s.SetText(kCointEstimateEquations, "ECTEQ");
  });
  texts += InsertedText();
  ASSERT_EQ(texts, "SOURCE '" + folder.path() + "/vorn.src'\n@VORN(LAGS=2,DETTREND=CIDRIFT)\n# Y1 Y2\n" +
                       "@EGTEST(DET=TREND,LAGS=4,METHOD=AIC)\n# Y1 Y2\n" +
                       "@JOHMLE(DET=RC,LAGS=2,RANK=1,ECT=ECTEQ)\n# Y1 Y2 Y3\n");
  // The program starts with its own workspace, so the calendar, the range and the three series are
  // set up again; 1990:1 to 2009:4 is the fixture's 80 quarters.
  const testsupport::ProgramResult run =
      folder.Run("CALENDAR(Q) 1990:1\nALLOCATE 2009:4\nSET Y1 = T\nSET Y2 = 2*T\nSET Y3 = T*T\n" + texts);
  ASSERT_EQ(run.status, 0) << run.output;
  // LAGS=2, CIDRIFT as the fourth choice, and two variables on the supplementary line.
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "VORN"), (std::vector<double>{2, 4, 2}));
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "EGTEST"), (std::vector<double>{3, 4, 2, 2}));
  // RC is the fourth DET choice, followed by LAGS=2, RANK=1 and three variables.
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "JOHMLE"), (std::vector<double>{4, 2, 1, 3}));
}
