// The VAR forecast and single-equation forecast wizards, filled as a
// person fills them: the range as options (a start, then an end or a
// number of steps), covariance matrices, named results, where printed
// results go, and the fields they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "estimation/output/last_regression.h"
#include "language/values/equation_value.h"
#include "language/values/model_value.h"
#include "language/values/workspace_calendar.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/support/program_run.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/var/var_templates.h"
#include "wizards/var/var_wizards.h"

namespace {

// Runs the two forecast wizards against scripted dialogs and compares the instruction text they
// insert, or the alert and focused control when they refuse. FillAndOk queues the steps for one
// dialog and then runs the wizard that opens it, so queuing has to come before running. The
// fixture clears the saved settings before each test, but inside a test they carry over from run
// to run, and the closing dialogs of two tests read them back. The last test joins the inserted
// texts into one program, runs it and compares its fitted values with a least squares fit made in
// Python.
class ForecastWizardsTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    // These settings outlive a wizard run, so without the reset the choices made in one test would
    // show up in the next test's dialogs.
    SavedVARForecastSettings() = {};
    SavedUForecastSettings() = {};
    // The program installs them with the instructions that make them.
    InstallEquationValues();
    InstallModelValues();
    // The refusal test for single equations counts on starting with no last regression, whatever
    // an earlier test saved.
    ForgetLastRegression();
    SetWorkspaceCalendar(calendartest::Quarterly(1990, 1));
    // From 1990:1, 160 quarters reach 2029:4, so the dates typed in these tests lie inside the
    // workspace. Y also serves as a name already in use, and YHAT as an output series.
    RunLines("ALLOCATE 160\nDECLARE SERIES Y YHAT\n");
  }
  // Gives the alerts shown while the wizard ran, an empty list when OK was accepted. The steps run
  // inside the modal dialog, not at the call to Next.
  std::vector<std::string> FillAndOk(void (*run)(WindowHost&), const std::function<void(WizardSteps&)>& steps) {
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kOkId);
      // An accepted OK ends the dialog. A refused one leaves it open, so the focus is read first
      // and Cancel then closes it, which lets the modal call return.
      if (!s.Ended()) {
        focus_ = s.Focus();
        s.Press(platform::kCancelId);
      }
    });
    return Run([&] { run(*workbench_); });
  }
  // A last regression usable as an equation over entries 1 to 40.
  static void ForecastableRegression() {
    RegWork w;
    w.capabilities = 8;
    w.range.first = 1;
    w.range.last = 40;
    SaveLastRegression(w);
  }
  // The control number that had the focus after a refused OK. An accepted OK leaves it unchanged,
  // so the refusal loops set it back to 0 to keep an old value from passing the check.
  int focus_ = 0;
};

TEST_F(ForecastWizardsTest, VARForecastWritesOneInstructionPerAction) {
  RunLines("DECLARE MODEL VARMOD\nDECLARE RECTANGULAR F(2,2)\nDECLARE SYMMETRIC V(2,2)\n");
  struct Case {
    // 0 writes FORECAST, 1 FORECAST with STATIC, 2 IMPULSE, 3 ERRORS, 4 SIMULATE and 5 HISTORY.
    int action;
    // Dates come back with a two-digit period: 2020:1 is written as 2020:01.
    const char* start;
    const char* end;
    const char* steps;
    // 0 writes no matrix option, 1 writes the matrix as CV= and 2 as FACTOR=.
    int covariance;
    const char* matrix;
    const char* result;
    // The second output's option depends on the action: STDERRS= for 0 and 3, ERRORS= for 1.
    const char* other;
    // 0 adds nothing, 1 adds PRINT, and 2 adds WINDOW= with the title.
    int show;
    // WINDOW= takes the first 32 characters, so the long title below ends at "thirt".
    const char* title;
    const char* text;
  };
  // The cases share one set of saved settings, so their order matters. The third expects no FROM
  // or TO although the second typed both and the third leaves those fields alone: dates of one run
  // must not leak into the next instruction.
  const Case cases[] = {
      {0, "2020:1", "", "8", 0, "", "FCST", "", 1, "",
       "FORECAST(MODEL=VARMOD,FROM=2020:01,STEPS=8,RESULT=FCST,PRINT)\n"},
      // With an end date no STEPS, even with a count.
      {0, "2020:1", "2021:4", "8", 0, "", "", "SE", 0, "",
       "FORECAST(MODEL=VARMOD,FROM=2020:01,TO=2021:04,STDERRS=SE)\n"},
      // Static forecasts may leave the range to the estimation.
      {1, "", "", "", 0, "", "", "ERR", 0, "", "FORECAST(MODEL=VARMOD,STATIC,ERRORS=ERR)\n"},
      // Impulse responses ignore the dates and always write STEPS.
      {2, "", "", "24", 2, "F", "", "", 0, "", "IMPULSE(MODEL=VARMOD,STEPS=24,FACTOR=F)\n"},
      {3, "", "", "12", 1, "V", "DEC", "SE", 0, "", "ERRORS(MODEL=VARMOD,STEPS=12,CV=V,RESULT=DEC,STDERRS=SE)\n"},
      {4, "2020:1", "", "4", 0, "", "SIMS", "", 2, "a window title longer than thirty-two characters",
       "SIMULATE(MODEL=VARMOD,FROM=2020:01,STEPS=4,RESULT=SIMS,WINDOW='a window title longer than thirt')\n"},
      {5, "", "", "", 0, "", "", "", 0, "", "HISTORY(MODEL=VARMOD)\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(RunVARForecastWizard, [&](WizardSteps& s) {
      EXPECT_EQ(s.Title(), "Linear Systems Forecasts");
      EXPECT_EQ(s.Items(kVARForecastModel), std::vector<std::string>{"VARMOD"});
      EXPECT_EQ(s.Selection(kVARForecastModel), 0);
      s.Choose(kVARForecastAction, c.action);
      if (*c.start) s.SetText(kVARForecastStart, c.start);
      if (*c.end) s.SetText(kVARForecastEnd, c.end);
      s.SetText(kVARForecastSteps, c.steps);
      s.Choose(kVARForecastCovariance, c.covariance);
      // The action and the covariance choice together decide whether the matrix field shows, so
      // both are chosen before it is typed. Action 3 with choice 1 shows it; action 0 with choice
      // 0 does not.
      EXPECT_EQ(s.Dialog().IsControlShown(kVARForecastMatrix), c.action >= 2 && c.covariance > 0 ? 1 : 0);
      // Actions 2 and 3 take a number of steps instead of dates, and their cases leave the start
      // empty so that nothing is typed into a disabled field.
      EXPECT_EQ(s.Enabled(kVARForecastStart), c.action != 2 && c.action != 3);
      if (*c.matrix) s.SetText(kVARForecastMatrix, c.matrix);
      s.SetText(kVARForecastResult, c.result);
      if (*c.other) s.SetText(kVARForecastOther, c.other);
      s.Choose(kVARForecastShow, c.show);
      if (*c.title) s.SetText(kVARForecastTitle, c.title);
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    // This compares the input window's selection, which is the text the wizard has just inserted,
    // not the window's whole content.
    EXPECT_EQ(InsertedText(), c.text);
  }
  // The choices of the last OK show again, with their labels.
  Next([](WizardSteps& s) {
    // Action 5 comes from the last case, HISTORY, which has no second output; hence the hidden
    // field checked below.
    EXPECT_EQ(s.Selection(kVARForecastAction), 5);
    EXPECT_EQ(s.Selection(kVARForecastCovariance), 0);
    EXPECT_EQ(s.Text(kVARForecastResultLabel), "Results to");
    EXPECT_FALSE(s.Dialog().IsControlShown(kVARForecastOther));
    s.Choose(kVARForecastAction, 1);
    EXPECT_EQ(s.Text(kVARForecastOtherLabel), "Errors to");
    // The last case left the steps empty, and one step up from there gives 1. Three steps down
    // then stay at 1 instead of reaching -2.
    s.Spin(kVARForecastStepsSpin, 1);
    EXPECT_EQ(s.Text(kVARForecastSteps), "1");
    s.Spin(kVARForecastStepsSpin, -3);
    EXPECT_EQ(s.Text(kVARForecastSteps), "1");
    s.Press(platform::kCancelId);
  });
  // The steps queued above, with their checks, run only when this call opens the dialog.
  Run([&] { RunVARForecastWizard(*workbench_); });
}

TEST_F(ForecastWizardsTest, VARForecastRefusesWhatCannotRun) {
  // No model is declared yet, so there is nothing to pick in the model field and a plain OK is
  // refused there.
  auto alerts = FillAndOk(RunVARForecastWizard, [](WizardSteps& s) {});
  EXPECT_EQ(alerts, std::vector<std::string>{"This field must not be empty"});
  EXPECT_EQ(focus_, kVARForecastModel);

  RunLines("DECLARE MODEL VARMOD\nDECLARE RECTANGULAR F(2,2)\n");
  struct Case {
    int action;
    const char* start;
    const char* steps;
    int covariance;
    const char* matrix;
    const char* result;
    int show;
    std::string alert;
    int focus;
  };
  // Each case fails on one thing. With neither start nor steps the focus goes to the steps; with a
  // start of 2020:1 but no end it goes to the end date. The last two use action 1, which needs no
  // range, so that the name in use and the missing title are what stops them.
  const Case cases[] = {
      {0, "", "", 0, "", "", 0, "You need to provide either a range or number of steps", kVARForecastSteps},
      {0, "2020:1", "", 0, "", "", 0, "You need to provide either a range or number of steps", kVARForecastEnd},
      {2, "", "", 0, "", "", 0, "Value must be provided", kVARForecastSteps},
      {0, "", "0", 0, "", "", 0, "Value is too Small", kVARForecastSteps},
      {3, "", "4", 1, "", "", 0, "This field must not be empty", kVARForecastMatrix},
      {1, "", "", 0, "", "Y", 0, "Y is already in use as a SERIES[REAL]", kVARForecastResult},
      {1, "", "", 0, "", "", 2, "Need window title", kVARForecastTitle},
  };
  for (const Case& c : cases) {
    focus_ = 0;
    alerts = FillAndOk(RunVARForecastWizard, [&](WizardSteps& s) {
      s.Choose(kVARForecastAction, c.action);
      if (*c.start) s.SetText(kVARForecastStart, c.start);
      s.SetText(kVARForecastSteps, c.steps);
      s.Choose(kVARForecastCovariance, c.covariance);
      if (*c.matrix) s.SetText(kVARForecastMatrix, c.matrix);
      s.SetText(kVARForecastResult, c.result);
      s.Choose(kVARForecastShow, c.show);
    });
    // Exactly one alert is expected, so checking has to stop at the first refused field.
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert}) << c.action;
    EXPECT_EQ(focus_, c.focus) << c.alert;
    // The whole window is read here, not the selection: neither the refused OK nor the Cancel
    // after it may write anything.
    EXPECT_EQ(InputText(), "");
  }
}

TEST_F(ForecastWizardsTest, SingleEquationForecastsForTheLastRegressionOrAnEquation) {
  // The "Last Regression" item can be accepted only while a usable regression is saved; the
  // refusal test below shows the alert given without one.
  ForecastableRegression();
  RunLines("DECLARE EQUATION EQ1\n");
  struct Case {
    // The row in the equation list: 0 is the last regression and writes no EQUATION option, 1 is
    // EQ1 and writes EQUATION=EQ1.
    int equation;
    // 0 is a plain forecast, 1 adds STATIC, 2 SIMULATE and 3 BOOTSTRAP.
    int action;
    const char* start;
    const char* end;
    const char* steps;
    const char* output;
    const char* other;
    int show;
    const char* text;
  };
  // In the third case an end date and a count of 8 are both given: TO is written and STEPS
  // dropped, even with no start.
  const Case cases[] = {
      {0, 1, "", "", "", "YHAT", "ERR", 0, "UFORECAST(STATIC,ERRORS=ERR) YHAT\n"},
      {0, 0, "2000:1", "", "8", "YHAT", "SE", 1, "UFORECAST(FROM=2000:01,STEPS=8,STDERRS=SE,PRINT) YHAT\n"},
      {1, 2, "", "2001:4", "8", "", "", 0, "UFORECAST(TO=2001:04,EQUATION=EQ1,SIMULATE)\n"},
      {0, 3, "", "", "", "SIMS", "", 2, "UFORECAST(BOOTSTRAP,WINDOW='Draws') SIMS\n"},
  };
  for (const Case& c : cases) {
    const auto alerts = FillAndOk(RunUForecastWizard, [&](WizardSteps& s) {
      EXPECT_EQ(s.Title(), "Univariate Forecasting/Simulation");
      EXPECT_EQ(s.Items(kUForecastEquation), (std::vector<std::string>{"Last Regression", "EQ1"}));
      s.Choose(kUForecastEquation, c.equation);
      s.Choose(kUForecastAction, c.action);
      // Simulation and bootstrapping have no second output, so their cases leave it empty and the
      // field is not typed into while hidden.
      EXPECT_EQ(s.Dialog().IsControlShown(kUForecastOther), c.action < 2 ? 1 : 0);
      s.SetText(kUForecastStart, c.start);
      s.SetText(kUForecastEnd, c.end);
      s.SetText(kUForecastSteps, c.steps);
      s.SetText(kUForecastOutput, c.output);
      if (*c.other) s.SetText(kUForecastOther, c.other);
      s.Choose(kUForecastShow, c.show);
      if (c.show == 2) s.SetText(kUForecastTitle, "Draws");
    });
    EXPECT_TRUE(alerts.empty()) << c.text;
    EXPECT_EQ(InsertedText(), c.text);
  }
  Next([](WizardSteps& s) {
    EXPECT_EQ(s.Selection(kUForecastAction), 3);
    EXPECT_EQ(s.Selection(kUForecastShow), 2);
    s.Choose(kUForecastAction, 1);
    EXPECT_EQ(s.Text(kUForecastOtherLabel), "Forecast errors");
    s.Press(platform::kCancelId);
  });
  Run([&] { RunUForecastWizard(*workbench_); });
}

TEST_F(ForecastWizardsTest, SingleEquationForecastsRefuseWhatCannotRun) {
  struct Case {
    int action;
    const char* start;
    int show;
    std::string alert;
    int focus;
  };
  // No regression is saved during this loop, so the first three cases also fix the order of the
  // checks: a missing range or title is reported before the missing regression.
  const Case cases[] = {
      {0, "", 0, "You need to provide either a range or number of steps", kUForecastSteps},
      {0, "2000:1", 0, "You need to provide either a range or number of steps", kUForecastEnd},
      {1, "", 2, "Need window title", kUForecastTitle},
      {1, "", 0, "No Preceding Regression or Last Regression\nIsn't in a Form Usable by UFORECAST", kUForecastEquation},
  };
  for (const Case& c : cases) {
    focus_ = 0;
    const auto alerts = FillAndOk(RunUForecastWizard, [&](WizardSteps& s) {
      s.Choose(kUForecastAction, c.action);
      s.SetText(kUForecastStart, c.start);
      s.Choose(kUForecastShow, c.show);
    });
    EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(focus_, c.focus) << c.alert;
  }
  ForecastableRegression();
  // The same choice as in the last case now passes, because a regression has been saved. With no
  // output names the instruction ends after its options.
  const auto alerts = FillAndOk(RunUForecastWizard, [](WizardSteps& s) { s.Choose(kUForecastAction, 1); });
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(InsertedText(), "UFORECAST(STATIC)\n");
}

}  // namespace

TEST_F(ForecastWizardsTest, TheTextsRunInTheProgramAndStaticForecastsAreTheFittedValues) {
  RunLines("DECLARE SERIES X Y1 Y2\nDECLARE MODEL VARMOD\nDECLARE RECTANGULAR F(2,2)\n");
  // This only lets the wizard accept "Last Regression" in the test session. The regression that is
  // really forecast comes from the LINREG in the program below.
  ForecastableRegression();
  std::string texts;
  Next([](WizardSteps& s) {
    s.SetText(kVARModelName, "VARMOD");
    s.SetText(kVARVariables, "Y1 Y2");
    s.SetText(kVARLags, "2");
    s.SetText(kVARDeterministic, "Constant");
    s.Press(platform::kOkId);
  });
  Run([&] { RunVARWizard(*workbench_); });
  texts += InsertedText();
  FillAndOk(RunVARForecastWizard, [](WizardSteps& s) {
    s.SetText(kVARForecastStart, "2020:1");
    s.SetText(kVARForecastSteps, "8");
    s.SetText(kVARForecastResult, "FCST");
  });
  texts += InsertedText();
  FillAndOk(RunVARForecastWizard, [](WizardSteps& s) {
    s.Choose(kVARForecastAction, 2);
    s.SetText(kVARForecastSteps, "12");
    s.Choose(kVARForecastCovariance, 2);
    s.SetText(kVARForecastMatrix, "F");
  });
  texts += InsertedText();
  FillAndOk(RunUForecastWizard, [](WizardSteps& s) {
    s.Choose(kUForecastAction, 1);
    s.SetText(kUForecastOutput, "YHAT");
    s.SetText(kUForecastOther, "ERR");
  });
  texts += InsertedText();
  // The program below is cut at IMPULSE and UFORECAST, so the test stops here if the texts differ.
  ASSERT_EQ(texts,
            "SYSTEM(MODEL=VARMOD)\nVARIABLES Y1 Y2\nLAGS 1 TO 2\nDET Constant\nEND(SYSTEM)\nESTIMATE\n"
            "FORECAST(MODEL=VARMOD,FROM=2020:01,STEPS=8,RESULT=FCST)\n"
            "IMPULSE(MODEL=VARMOD,STEPS=12,FACTOR=F)\n"
            "UFORECAST(STATIC,ERRORS=ERR) YHAT\n");
  testsupport::ProgramFolder folder;
  // The wizard texts are spliced with what they depend on. F is computed from %SIGMA after
  // ESTIMATE and before IMPULSE uses it, and LINREG comes right before UFORECAST so that it is the
  // last regression. The sample from 1990:1 to 2019:4 has 120 entries, so YHAT(120) is its last
  // fitted value and the forecasts from 2020:01 lie just beyond it.
  const testsupport::ProgramResult run = folder.Run(
      "CALENDAR(Q) 1990:1\nALLOCATE 2019:4\nSEED 11\nSET X = %RAN(1.0)\nSET Y1 = %RAN(1.0)\nSET Y2 = %RAN(1.0)\n"
      "SET Y = 0.5+2*X+%RAN(1.0)\nOPEN COPY xy.txt\nCOPY(FORMAT=\"(2F24.16)\",ORG=COL) / X Y\nCLOSE COPY\n" +
      texts.substr(0, texts.find("IMPULSE")) + "COMPUTE F = %DECOMP(%SIGMA)\n" +
      texts.substr(texts.find("IMPULSE"), texts.find("UFORECAST") - texts.find("IMPULSE")) +
      "LINREG(NOPRINT) Y\n# CONSTANT X\n" + texts.substr(texts.find("UFORECAST")) +
      "DISPLAY \"FITTED\" *.############ YHAT(1) YHAT(57) YHAT(120) Y(57)-ERR(57)\n"
      "DISPLAY \"FORECASTS\" %ROWS(FCST)\n");
  ASSERT_EQ(run.status, 0) << run.output;
  // A zero status is not taken as enough: no output line may start with "## " either.
  EXPECT_EQ(run.output.find("\n## "), std::string::npos) << run.output;
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "FORECASTS"), std::vector<double>{2});
  // A static forecast of the last regression is its fitted value.
  const std::vector<double> fitted = testsupport::TaggedNumbers(run.output, "FITTED");
  // Entries 1, 57 and 120 are indices 0, 56 and 119 in Python. The value at 56 is printed twice
  // because Y(57)-ERR(57), the actual value less the forecast error, must give the fitted value
  // again.
  const std::vector<double> expected = testsupport::PythonInFolder(
      folder,
      "d = np.loadtxt('xy.txt')\nA = np.column_stack([np.ones(len(d)), d[:, 0]])\n"
      "b = np.linalg.lstsq(A, d[:, 1], rcond=None)[0]\nf = A @ b\nprint(f[0], f[56], f[119], f[56])\n");
  // Both lengths are asserted before the loop indexes four values in each.
  ASSERT_EQ(fitted.size(), 4u) << run.output;
  ASSERT_EQ(expected.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(fitted[i], expected[i], 1e-9) << i;
}
