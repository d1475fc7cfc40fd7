/*
 * Loads, shows, checks and writes the robust covariance fields of a dialog that it refers to but
 * does not own. The settings are held by reference too: Init reads them and AddOptions overwrites
 * them. Check should pass before AddOptions, which takes lags it cannot read as 0 without a
 * message.
 */
#include "wizards/regression/robust_block.h"

#include <algorithm>

#include "core/calendar/calendar_scheme.h"
#include "gui/framework/dialog_field_rules.h"
#include "language/values/workspace_calendar.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/regression/regression_form.h"

namespace {

// The lag windows by list index; the last only under a panel calendar.
enum LagWindow { kFlatWindow = 0, kNeweyWindow = 1, kParzenWindow = 2, kQuadraticWindow = 3, kPanelWindow = 4 };

bool PanelCalendar() { return WorkspaceCalendar().panelKind == kPanelIndividuals; }

}  // namespace

void RobustBlock::Init() {
  dialog_.AddComboItems(c_.window, "Truncated (Flat)\nNewey-West(Bartlett)\nParzen\nQuadratic Spectral");
  // Added last so that it lands on index 4, the value of kPanelWindow, and the other windows keep
  // their indexes.
  if (PanelCalendar()) dialog_.AddComboItems(c_.window, "Panel Clustered");
  // A panel choice saved under a panel calendar that is gone falls back
  // to the first window.
  const int window = saved_.window < dialog_.GetComboCount(c_.window) ? saved_.window : kFlatWindow;
  dialog_.SetComboSelection(c_.window, window);
  dialog_.SetCheck(c_.check, saved_.on);
  dialog_.SetFieldTextF(c_.lags, "%lg", saved_.lags);
}

void RobustBlock::Show(bool shown) {
  for (const int n : {c_.check, c_.lagsLabel, c_.lags, c_.windowLabel, c_.window}) {
    dialog_.SetControlShown(n, shown);
    // Showing the block enables the lags and window even when the box is off, so EnableByCheck has
    // to come afterwards.
    dialog_.EnableControl(n, shown);
  }
}

void RobustBlock::EnableByCheck() {
  const bool on = dialog_.IsChecked(c_.check) != 0;
  for (const int n : {c_.lagsLabel, c_.lags, c_.windowLabel, c_.window}) dialog_.EnableControl(n, on);
}

int RobustBlock::Check() {
  if (!dialog_.IsChecked(c_.check)) return 1;
  double lags = 0;
  return dialog_.GetRealField(c_.lags, &lags, kNoNumberBound, false, 0) >= 0;
}

void RobustBlock::AddOptions(bool robustWord) {
  saved_.on = dialog_.IsChecked(c_.check);
  // With the box off, the saved window and lags keep their earlier values.
  if (!saved_.on) return;
  if (robustWord) WizardOptions().Add("ROBUST");
  // A combo without a selection counts as the first window.
  saved_.window = std::max(dialog_.GetComboSelection(c_.window), 0);
  double lags = 0;
  if (dialog_.GetRealField(c_.lags, &lags, kNoNumberBound, false, 0) != 0) lags = 0;
  saved_.lags = lags;
  if (saved_.window == kPanelWindow) {
    WizardOptions().Add("LWINDOW=PANEL");
    return;
  }
  // Without lags no window is written either. Lags 4 with window 1 give LAGS=4 and LWINDOW=NEWEY;
  // with window 0 they give LAGS=4 alone.
  if (lags <= 0) return;
  AddNumberOption("LAGS=%lg", lags);
  static const char* const windows[] = {nullptr, "LWINDOW=NEWEY", "LWINDOW=PARZEN", "LWINDOW=QUADRATIC"};
  if (saved_.window >= kNeweyWindow && saved_.window <= kQuadraticWindow) WizardOptions().Add(windows[saved_.window]);
}
