/*
 * Collects a list of variables, a range and two optional series, and writes them as one VCV
 * instruction. The list lives in variables_, which is filled from the series window, the edit
 * button or the typed field. Validate reads the field into variables_ again, and ApplyResults
 * takes the names from there and not from the field, so it relies on Validate having run.
 */
#include "wizards/statistics/vcv_wizard.h"

#include "core/app/window_requests.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/regression/form_template.h"
#include "wizards/statistics/statistics_menu_commands.h"
#include "wizards/wizard_commands.h"

namespace {

// With these starting values no option is written: print is on, and only switching it off adds
// NOPRINT, while center adds CENTER when it is switched on.
struct VcvSettings {
  int print = 1;
  int center = 0;
};
constexpr auto& SavedVcvSettings = SavedWizardSettings<VcvSettings>;

}  // namespace

platform::DialogTemplate VCVDialogTemplate() {
  using namespace formtemplate;
  using V = VCVDialogClass;
  platform::DialogTemplate t;
  t.title = "VCV Wizard";
  t.rect = {0, 0, 330, 130};
  // The variables box ends at x 238 and y 56, just left of its edit button at 240 and above the
  // sample label at 62.
  t.controls = {
      Button(platform::kOkId, "OK", 270, 8, 52), Button(platform::kCancelId, "Cancel", 270, 26, 52),
      Label(V::kVariablesLabel, "Variables", 8, 8, 60),
      TextBox(V::kVariables, 8, 20, 230, 36),
      Button(V::kEditVariables, "...", 240, 20, 16),
      Label(V::kSampleLabel, "Sample Start and End", 8, 62, 100),
      Label(V::kSampleNote, "(Leave Blank for Full Range)", 8, 72, 110),
      Edit(V::kStart, 120, 64, 60),
      Spin(V::kStartSpin, 180, 64),
      Edit(V::kEnd, 196, 64, 60),
      Spin(V::kEndSpin, 256, 64),
      Label(V::kSmplLabel, "SMPL Series", 8, 88, 50), Combo(V::kSmpl, 60, 88, 100),
      Label(V::kSpreadLabel, "Spread Series", 170, 88, 50), Combo(V::kSpread, 222, 88, 100),
      Check(V::kPrint, "Show Matrix (PRINT)", 8, 110, 110), Check(V::kCenter, "Center Data (De-mean)", 130, 110, 110),
  };
  return t;
}

VCVDialogClass::VCVDialogClass(WindowHost& host) : RegressionWizardDialogClass(host, VCVDialogTemplate(), kControls) {}

void VCVDialogClass::InitDialog() {
  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  // No single series sets the range here, so no control is named; the spins accordingly step with
  // kRangeSample.
  seriesControl_ = 0;
  // The field is written only if the series window supplied names; otherwise it starts out blank.
  if (variables_.FillFromSeriesWindow()) WriteListField(kVariables, variables_);
  FocusControl(kVariables);
  FillComboFromEnumerator(kSmpl, OptionalSeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kSpread, OptionalSeriesNameEnumerator, nullptr);
  SetCheck(kPrint, SavedVcvSettings().print);
  SetCheck(kCenter, SavedVcvSettings().center);
}

int VCVDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kStartSpin || control == kEndSpin)) {
    SpinDateField(control, control == kStartSpin, kRangeSample, nullptr, code);
    return 1;
  }
  if (control == kEditVariables) EditVariableList(kVariables, variables_);
  if (control == kPrint || control == kCenter) ToggleCheck(control);
  return 1;
}

int VCVDialogClass::Validate() {
  if (!ReadVariableListField(kVariables, variables_)) return 0;
  // A field that reads without error is not enough, since the instruction needs a name to work on.
  if (variables_.Count() == 0) {
    Requests().Alert("You need at least one variable");
    FocusControl(kVariables);
    return 0;
  }
  // The checks run from left to right and stop at the first failure, which makes the result 0.
  return CheckDateFields(kStartSpin, kEndSpin) && CheckExpressionField(kSmpl) && CheckExpressionField(kSpread);
}

void VCVDialogClass::ApplyResults() {
  VcvSettings& s = SavedVcvSettings();
  StartWizardLists();
  BeginInsertion();
  AddRangeFields();
  AddWizardOption(FieldText(kSmpl).c_str(), "SMPL=");
  AddWizardOption(FieldText(kSpread).c_str(), "SPREAD=");
  // Stored while it is read, so the next dialog opens with the same tick. With print off and
  // center on, NOPRINT and CENTER follow any SMPL and SPREAD options.
  s.print = IsChecked(kPrint);
  if (!s.print) WizardOptions().Add("NOPRINT");
  s.center = IsChecked(kCenter);
  if (s.center) WizardOptions().Add("CENTER");
  StringArray names;
  variables_.AppendNamesTo(names);
  // The names go in as a separate list because they do not belong among the parameters, which
  // carry the range.
  FinishInstruction("VCV", &WizardOptions(), &WizardParameters(), &names);
}

int VCVDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kCovarianceMatrixWizard, context, topic);
}

void RunVCVWizard(WindowHost& host) { RunWizardDialog<VCVDialogClass>(host); }
