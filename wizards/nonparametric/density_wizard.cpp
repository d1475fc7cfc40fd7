#include "core/text/na_value.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/nonparametric/nonparametric_settings.h"
#include "wizards/nonparametric/nonparametric_templates.h"
#include "wizards/nonparametric/nonparametric_wizards.h"

namespace {

constexpr int kDensityControls = 25;

// The density's own relative smoothing.
double& SavedDensitySmoothing() {
  static double smoothing = 1.0;
  return smoothing;
}

}  // namespace

DensityDialogClass::DensityDialogClass(WindowHost& host)
    : WizardDialogClass(host, DensityDialogTemplate(), kDensityControls) {}

void DensityDialogClass::InitDialog() {
  FillSeriesCombo(kSeries);
  FillComboFromEnumerator(kDensity, SeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kGridSeries, SeriesNameEnumerator, nullptr);
  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  seriesControl_ = kSeries;
  ShowNonparametricSettings(*this, kWindowType, kGridSetup, kBandwidth, kSmoothing, kGridPoints,
                            SavedDensitySmoothing());
  SetCheck(kGraph, SharedNonparametricSettings().graph);
  FocusControl(kSeries);
  UpdateControls();
}

void DensityDialogClass::UpdateControls() {
  const bool points = GetComboSelection(kGridSetup) != 1;
  SetControlShown(kGridPointsLabel, points);
  SetControlShown(kGridPoints, points);
}

int DensityDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kStartSpin || control == kEndSpin))
    SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
  else if (control == kGridSetup || control == kWindowType)
    UpdateControls();
  else if (control == kGraph)
    ToggleCheck(kGraph);
  return 1;
}

int DensityDialogClass::Validate() {
  return CheckDateFields(kStartSpin, kEndSpin) && RequireSelection(kSeries) && GetNewNameField(kDensity, 1) &&
         GetNewNameField(kGridSeries, 1) && CheckOptionalNonNegative(*this, kSmoothing) &&
         CheckOptionalNonNegative(*this, kBandwidth) &&
         (GetComboSelection(kGridSetup) == 1 || CheckOptionalNonNegative(*this, kGridPoints));
}

void DensityDialogClass::ApplyResults() {
  NonparametricSettings& shared = SharedNonparametricSettings();
  StartWizardLists();
  AddSelectedSeries(kSeries, 1);
  AddRangeFields();
  AddNameParameter(kGridSeries);
  AddNameParameter(kDensity);
  AddKernelOptions(*this, kWindowType, kBandwidth, kSmoothing, SavedDensitySmoothing());
  AddGridOptions(*this, kGridSetup, kGridPoints);
  shared.graph = IsChecked(kGraph);
  BeginInsertion();
  WriteInstructionLine("DENSITY", &WizardOptions(), &WizardParameters(), 0);
  if (shared.graph) {
    WizardOptions().Clear();
    WizardParameters().Clear();
    WizardOptions().Add("STYLE=LINE");
    WizardOptions().Add("VMIN=0.0");
    WriteInstructionLine("SCATTER", &WizardOptions(), nullptr, 0);
    AddNameParameter(kGridSeries);
    AddNameParameter(kDensity);
    WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
  }
  EndInsertion();
}

int DensityDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kDensityHelpContext;
  *topic = "dialogdensitywizard";
  return 1;
}

void RunDensityWizard(WindowHost& host) {
  DensityDialogClass wizard(host);
  wizard.RunModal();
}
