#pragma once
// The regression and statistics wizards through the wizard driver: a
// session with series Y, X, X1 to X3, Z, Z1, Z2 and D over 40 entries, a
// last regression made as an estimate leaves it, and OK pressed after a
// person's steps.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "estimation/output/last_regression.h"
#include "language/values/instrument_list.h"
#include "language/values/workspace_calendar.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_state.h"

class RegressionWizardTest : public WizardDriverTest {
 protected:
  using Runner = void (*)(WindowHost&);

  void SetUp() override {
    WizardDriverTest::SetUp();
    savedCalendar_ = WorkspaceCalendar();
    // What a session reset forgets.
    ForgetLastRegression();
    InstrumentList().clear();
    WizardCurrentSeries() = nullptr;
    RunLines("ALLOCATE 40\nDECLARE SERIES Y X X1 X2 X3 Z Z1 Z2 D\n");
  }
  void TearDown() override {
    SetWorkspaceCalendar(savedCalendar_);
    WizardDriverTest::TearDown();
  }

  // Opens the wizard, lets the steps act and presses OK; when OK leaves
  // the dialog open the focused control is kept and Cancel closes it.
  // The alerts shown.
  std::vector<std::string> Ok(Runner run, const std::function<void(WizardSteps&)>& steps) {
    focusAfterOk_ = 0;
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kOkId);
      if (!s.Ended()) {
        focusAfterOk_ = s.Focus();
        s.Press(platform::kCancelId);
      }
    });
    return Run([&] { run(*workbench_); });
  }
  // Opens the wizard, lets the steps look, and cancels.
  void Look(Runner run, const std::function<void(WizardSteps&)>& steps) {
    Next([&](WizardSteps& s) {
      steps(s);
      s.Press(platform::kCancelId);
    });
    Run([&] { run(*workbench_); });
  }
  // The text of one OK: the input window is emptied first.
  std::string TextOf(Runner run, const std::function<void(WizardSteps&)>& steps) {
    input_->SelectAllText();
    input_->ReplaceSelection("");
    const std::vector<std::string> alerts = Ok(run, steps);
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    return InputText();
  }

  static SERIES* Series(const char* name) { return CheckSeriesIdentifier(name); }
  // The list position of a series in the series combos.
  static int At(const char* name) { return ListedSeriesPosition(Series(name)); }

  // A last regression of dependent on terms, saved as an estimate saves
  // it; capabilities 8 make it usable as an equation.
  void SaveRegression(const char* dependent, const std::vector<std::pair<const char*, int>>& terms,
                      std::int32_t capabilities) {
    RegWork w;
    InitRegWork(w);
    w.capabilities = capabilities;
    w.regressorCount = static_cast<std::int32_t>(terms.size());
    AllocRegWork(w, 0);
    for (std::size_t i = 0; i < terms.size(); ++i) w.terms[i] = {Series(terms[i].first), terms[i].second};
    w.dependent = Series(dependent);
    SaveLastRegression(w);
  }
  void SetInstruments(const std::vector<std::pair<const char*, int>>& terms) {
    InstrumentList().clear();
    for (const auto& [name, lag] : terms) InstrumentList().push_back({Series(name), lag});
  }
  // A panel calendar of 4 periods per individual.
  static void PanelCalendar() {
    CalendarScheme panel = WorkspaceCalendar();
    panel.panelKind = kPanelIndividuals;
    panel.panelSize = 4;
    SetWorkspaceCalendar(panel);
  }

  int focusAfterOk_ = 0;

 private:
  CalendarScheme savedCalendar_;
};
