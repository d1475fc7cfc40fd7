/*
 * Handles the events and the degrees correction common to the correlation dialogs, working through
 * the control numbers each dialog passes in.
 */
#include "wizards/correlation/correlation_dialog.h"

#include <algorithm>
#include <utility>

#include "gui/framework/dialog_field_rules.h"

CorrelationDialogClass::CorrelationDialogClass(WindowHost& host, platform::DialogTemplate dialog, int n,
                                               Controls controls)
    : WizardDialogClass(host, std::move(dialog), n), controls_(std::move(controls)) {}

int CorrelationDialogClass::OnControl(int control, int message, int code) {
  const Controls& c = controls_;
  if (message == kControlStep && (control == c.startSpin || control == c.endSpin))
    SpinDateField(control, control == c.startSpin, kRangeSeries, nullptr, code);
  else if (std::find(c.checks.begin(), c.checks.end(), control) != c.checks.end())
    ToggleCheck(control);
  // Runs after every event, and after the toggle above, so it sees the new state of the
  // Q-statistic box.
  ShowDegreesCorrection();
  return 1;
}

void CorrelationDialogClass::ShowDegreesCorrection() {
  const bool on = IsChecked(controls_.qstats);
  for (const int n : {controls_.dfcLabel, controls_.dfc}) {
    SetControlShown(n, on);
    EnableControl(n, on);
  }
}

int CorrelationDialogClass::DegreesCorrectionValid() {
  double value = 0;
  // With Q-statistics off the hidden field isn't read, so leftover text there can't block OK.
  return !IsChecked(controls_.qstats) || GetRealField(controls_.dfc, &value, kNoNumberBound, false, 0) >= 0;
}

int CorrelationDialogClass::ReadDegreesCorrection(double& value) {
  // A blank or unusable field gives 0 here, so validity must be checked separately.
  return GetRealField(controls_.dfc, &value, kNoNumberBound, false, 0) == 0;
}
