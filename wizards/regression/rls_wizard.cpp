/*
 * Turns the fields of one dialog into an RLS instruction with its options, target series and
 * regressors. RunRLSWizard opens the dialog, InitDialog fills it, Validate refuses bad input and
 * ApplyResults writes the instruction. The base form handles the dependent variable, dates, SMPL
 * series and regressors, while the two check boxes are kept between runs in a saved settings
 * object. Validate must pass before ApplyResults, because its regressor check is what reads the
 * typed text into the list that gets written.
 */
#include "wizards/regression/rls_wizard.h"

#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/regression/form_template.h"
#include "wizards/regression/regression_menu_commands.h"
#include "wizards/wizard_commands.h"

namespace {

// The initial values serve the first run: output shown, covariance matrix not.
struct RlsSettings {
  int showOutput = 1;
  int showVcv = 0;
};
// This names a function, not the settings themselves, so it has to be called to reach the stored
// values.
constexpr auto& SavedRlsSettings = SavedWizardSettings<RlsSettings>;

// The target series written as options, in their order.
const struct {
  int control;
  // The keyword stands without its equals sign, which AddTargetOption adds.
  const char* key;
} kTargetOptions[] = {{kRLSStdErrors, "SIGHIST"}, {kRLSCusums, "CSUM"}, {kRLSCusumSquares, "CSQUARED"}};

}  // namespace

platform::DialogTemplate RLSDialogTemplate() {
  using namespace formtemplate;
  platform::DialogTemplate t;
  t.title = "Recursive Least Squares Wizard";
  t.rect = {0, 0, 480, 205};
  t.controls = {
      Button(platform::kOkId, "OK", 420, 8, 52), Button(platform::kCancelId, "Cancel", 420, 26, 52), Button(kRLSClear, "Clear Settings", 420, 44, 52),
      Label(kRLSDependentLabel, "Dependent Variable", 8, 8, 70), DropList(kRLSDependent, 80, 8, 110),
      Label(kRLSSampleLabel, "Sample Start and End", 8, 26, 100), Label(kRLSSampleNote, "(Leave Blank for Full Range)", 8, 36, 110),
      Edit(kRLSStart, 120, 28, 60), Spin(kRLSStartSpin, 180, 28), Edit(kRLSEnd, 196, 28, 60), Spin(kRLSEndSpin, 256, 28),
      Label(kRLSRegressorsLabel, "Explanatory Variables", 8, 50, 100), TextBox(kRLSRegressors, 8, 62, 300, 44), Button(kRLSEditRegressors, "...", 310, 62, 16),
      Label(kRLSSmplLabel, "SMPL Series", 8, 114, 70), Combo(kRLSSmpl, 80, 114, 110),
      Label(kRLSResidualsLabel, "Recursive Residuals", 8, 132, 70), Combo(kRLSResiduals, 80, 132, 110),
      Label(kRLSStdErrorsLabel, "Recursive Std Err", 200, 132, 64), Combo(kRLSStdErrors, 266, 132, 110),
      Label(kRLSCusumsLabel, "Cusums", 8, 150, 70), Combo(kRLSCusums, 80, 150, 110),
      Label(kRLSCusumSquaresLabel, "Cusum Squares", 200, 150, 64), Combo(kRLSCusumSquares, 266, 150, 110),
      Check(kRLSShowOutput, "Show Standard Output", 8, 176, 120), Check(kRLSShowVcv, "Show VCV of Coefficients", 140, 176, 120),
  };
  return t;
}

RLSDialogClass::RLSDialogClass(WindowHost& host)
    : RegressionFormDialog(host, RLSDialogTemplate(), kRLSControls,
                           {kRLSDependent, kRLSStartSpin, kRLSEndSpin, kRLSSmpl, kRLSRegressors, kRLSEditRegressors}) {}

void RLSDialogClass::InitDialog() {
  for (const int n : {kRLSResiduals, kRLSStdErrors, kRLSCusums, kRLSCusumSquares})
    FillComboFromEnumerator(n, SeriesNameEnumerator, nullptr);
  SetCheck(kRLSShowOutput, SavedRlsSettings().showOutput);
  SetCheck(kRLSShowVcv, SavedRlsSettings().showVcv);
  InitForm();
}

void RLSDialogClass::ClearSettings() {
  SetCheck(kRLSShowOutput, 1);
  ClearForm();
  for (const int n : {kRLSResiduals, kRLSStdErrors, kRLSCusums, kRLSCusumSquares}) ClearCombo(n);
}

int RLSDialogClass::OnControl(int control, int message, int code) {
  // The base form takes the spins and the regressor picker first; what it does not handle falls
  // through to the buttons and boxes below.
  if (FormControl(control, message, code)) return 1;
  if (control == kRLSClear) ClearSettings();
  if (control == kRLSShowOutput || control == kRLSShowVcv) ToggleCheck(control);
  return 1;
}

int RLSDialogClass::Validate() {
  if (!CheckDependent()) return 0;
  for (const int n : {kRLSResiduals, kRLSStdErrors, kRLSCusums, kRLSCusumSquares})
    if (!GetNewNameField(n, 0)) return 0;
  // The first failing check ends validation, so the regressors are read into the list only when
  // everything before them has passed.
  return CheckDates() && CheckSmpl() && CheckRegressors();
}

void RLSDialogClass::ApplyResults() {
  RlsSettings& s = SavedRlsSettings();
  StartWizardLists();
  // The boxes are stored only here, so changes in a dialog that never gets this far are not
  // remembered.
  s.showOutput = IsChecked(kRLSShowOutput);
  // An option is written only for a departure from the initial state: NOPRINT when output is
  // unwanted, VCV when the matrix is wanted.
  if (!s.showOutput) WizardOptions().Add("NOPRINT");
  AddFieldOption(kRLSSmpl, "SMPL=");
  s.showVcv = IsChecked(kRLSShowVcv);
  if (s.showVcv) WizardOptions().Add("VCV");
  for (const auto& target : kTargetOptions) AddTargetOption(target.control, target.key);
  WizardParameters().Clear();
  AddDependentAndRange(1);
  // The residuals have no keyword and are known by their position, so they must follow the
  // dependent variable and the range.
  AddTargetParameter(kRLSResiduals);
  // FinishRegression closes the insertion opened here, so the whole instruction has to be written
  // by that call.
  BeginInsertion();
  FinishRegression("RLS");
}

int RLSDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kRecursiveLeastSquaresWizard, context, topic);
}

void RunRLSWizard(WindowHost& host) { RunWizardDialog<RLSDialogClass>(host); }
