#include "wizards/regression/rls_wizard.h"

#include "gui/framework/help_contexts.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/regression/form_template.h"

namespace {

using L = RLSDialogClass;

struct RlsSettings {
  int showOutput = 1;
  int showVcv = 0;
};
RlsSettings& SavedRlsSettings() {
  static RlsSettings settings;
  return settings;
}

// The target series written as options, in their order.
const struct {
  int control;
  const char* key;
} kTargetOptions[] = {{L::kStdErrors, "SIGHIST"}, {L::kCusums, "CSUM"}, {L::kCusumSquares, "CSQUARED"}};

}  // namespace

platform::DialogTemplate RLSDialogTemplate() {
  using namespace formtemplate;
  platform::DialogTemplate t;
  t.title = "Recursive Least Squares Wizard";
  t.rect = {0, 0, 480, 205};
  t.controls = {
      Button(1, "OK", 420, 8, 52), Button(2, "Cancel", 420, 26, 52), Button(3, "Clear Settings", 420, 44, 52),
      Label(4, "Dependent Variable", 8, 8, 70), DropList(5, 80, 8, 110),
      Label(6, "Sample Start and End", 8, 26, 100), Label(7, "(Leave Blank for Full Range)", 8, 36, 110),
      Edit(8, 120, 28, 60), Spin(9, 180, 28), Edit(10, 196, 28, 60), Spin(11, 256, 28),
      Label(12, "Explanatory Variables", 8, 50, 100), TextBox(13, 8, 62, 300, 44), Button(14, "...", 310, 62, 16),
      Label(15, "SMPL Series", 8, 114, 70), Combo(16, 80, 114, 110),
      Label(17, "Recursive Residuals", 8, 132, 70), Combo(18, 80, 132, 110),
      Label(19, "Recursive Std Err", 200, 132, 64), Combo(20, 266, 132, 110),
      Label(21, "Cusums", 8, 150, 70), Combo(22, 80, 150, 110),
      Label(23, "Cusum Squares", 200, 150, 64), Combo(24, 266, 150, 110),
      Check(25, "Show Standard Output", 8, 176, 120), Check(26, "Show VCV of Coefficients", 140, 176, 120),
  };
  return t;
}

RLSDialogClass::RLSDialogClass(WindowHost& host)
    : RegressionFormDialog(host, RLSDialogTemplate(), kControls,
                           {kDependent, kStartSpin, kEndSpin, kSmpl, kRegressors, kEditRegressors}) {}

void RLSDialogClass::InitDialog() {
  for (const int n : {kResiduals, kStdErrors, kCusums, kCusumSquares})
    FillComboFromEnumerator(n, SeriesNameEnumerator, nullptr);
  SetCheck(kShowOutput, SavedRlsSettings().showOutput);
  SetCheck(kShowVcv, SavedRlsSettings().showVcv);
  InitForm();
}

void RLSDialogClass::ClearSettings() {
  SetCheck(kShowOutput, 1);
  ClearForm();
  for (const int n : {kResiduals, kStdErrors, kCusums, kCusumSquares}) ClearCombo(n);
}

int RLSDialogClass::OnControl(int control, int message, int code) {
  if (FormControl(control, message, code)) return 1;
  if (control == kClear) ClearSettings();
  if (control == kShowOutput || control == kShowVcv) ToggleCheck(control);
  return 1;
}

int RLSDialogClass::Validate() {
  if (!CheckDependent()) return 0;
  for (const int n : {kResiduals, kStdErrors, kCusums, kCusumSquares})
    if (!GetNewNameField(n, 0)) return 0;
  return CheckDates() && CheckSmpl() && CheckRegressors();
}

void RLSDialogClass::ApplyResults() {
  RlsSettings& s = SavedRlsSettings();
  StartWizardLists();
  s.showOutput = IsChecked(kShowOutput);
  if (!s.showOutput) WizardOptions().Add("NOPRINT");
  AddFieldOption(kSmpl, "SMPL=");
  s.showVcv = IsChecked(kShowVcv);
  if (s.showVcv) WizardOptions().Add("VCV");
  for (const auto& target : kTargetOptions) AddTargetOption(target.control, target.key);
  WizardParameters().Clear();
  AddDependentAndRange(1);
  AddTargetParameter(kResiduals);
  BeginInsertion();
  FinishRegression("RLS");
}

int RLSDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kRecursiveLeastSquaresHelpContext;
  *topic = "dialogrecursivelswizard";
  return 1;
}

void RunRLSWizard(WindowHost& host) {
  RLSDialogClass wizard(host);
  wizard.RunModal();
}
