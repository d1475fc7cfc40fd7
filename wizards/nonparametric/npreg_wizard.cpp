#include "core/text/na_value.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/nonparametric/nonparametric_settings.h"
#include "wizards/nonparametric/nonparametric_templates.h"
#include "wizards/nonparametric/nonparametric_wizards.h"

namespace {

constexpr int kNPRegControls = 31;

struct NPRegSettings {
  int method = NPRegDialogClass::kNadarayaWatson;
  double fraction = 0.5;  // field blank while missing
  double smoothing = 1.0;
};
NPRegSettings& SavedNPReg() {
  static NPRegSettings settings;
  return settings;
}

}  // namespace

NPRegDialogClass::NPRegDialogClass(WindowHost& host) : WizardDialogClass(host, NPRegDialogTemplate(), kNPRegControls) {}

void NPRegDialogClass::InitDialog() {
  const NPRegSettings& s = SavedNPReg();
  FillSeriesCombo(kDependent);
  FillSeriesCombo(kExplanatory);
  FillComboFromEnumerator(kFitted, SeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kGridSeries, SeriesNameEnumerator, nullptr);
  AddComboItems(kMethod, "Nadaraya-Watson\nLOWESS\nNearest Neighbor");
  SetComboSelection(kMethod, s.method);
  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  seriesControl_ = kDependent;
  ShowNonparametricSettings(*this, kWindowType, kGridSetup, kBandwidth, kSmoothing, kGridPoints, s.smoothing);
  if (IsNotNA(s.fraction)) SetFieldTextF(kFraction, "%lg", s.fraction);
  SetCheck(kGraph, SharedNonparametricSettings().graph);
  FocusControl(kDependent);
  UpdateControls();
}

void NPRegDialogClass::UpdateControls() {
  const bool kernel = GetComboSelection(kMethod) == kNadarayaWatson;
  for (int n = kWindowLabel; n <= kBandwidth; ++n) {
    const bool fraction = n == kFractionLabel || n == kFraction;
    SetControlShown(n, fraction != kernel);
    EnableControl(n, fraction != kernel);
  }
  const bool points = GetComboSelection(kGridSetup) != 1;
  SetControlShown(kGridPointsLabel, points);
  SetControlShown(kGridPoints, points);
}

int NPRegDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kStartSpin || control == kEndSpin))
    SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
  else if (control == kGridSetup || control == kMethod || control == kWindowType)
    UpdateControls();
  else if (control == kGraph)
    ToggleCheck(kGraph);
  return 1;
}

int NPRegDialogClass::Validate() {
  if (!CheckDateFields(kStartSpin, kEndSpin) || !RequireSelection(kDependent) || !RequireSelection(kExplanatory) ||
      !GetNewNameField(kFitted, 1) || !GetNewNameField(kGridSeries, 1))
    return 0;
  double value = 0;
  if (GetComboSelection(kMethod) != kNadarayaWatson) {
    if (GetRealField(kFraction, &value, 1, false, 0) < 0) return 0;
  } else if (!CheckOptionalNonNegative(*this, kSmoothing) || !CheckOptionalNonNegative(*this, kBandwidth)) {
    return 0;
  }
  return GetComboSelection(kGridSetup) == 1 || CheckOptionalNonNegative(*this, kGridPoints);
}

void NPRegDialogClass::ApplyResults() {
  NPRegSettings& s = SavedNPReg();
  NonparametricSettings& shared = SharedNonparametricSettings();
  StartWizardLists();
  AddSelectedSeries(kDependent, 1);
  AddSelectedSeries(kExplanatory, 0);
  AddRangeFields();
  AddNameParameter(kGridSeries);
  AddNameParameter(kFitted);
  s.method = GetComboSelection(kMethod);
  if (s.method != kNadarayaWatson) {
    WizardOptions().Add(s.method == kLowess ? "METHOD=LOWESS" : "METHOD=NN");
    double fraction = 0;
    if (GetRealField(kFraction, &fraction, 1, false, 0) == 0) {
      s.fraction = fraction;
      AddFormatted(WizardOptions(), "FRACTION=%lg", fraction);
    } else {
      s.fraction = NAValue;
    }
  } else {
    AddKernelOptions(*this, kWindowType, kBandwidth, kSmoothing, s.smoothing);
  }
  AddGridOptions(*this, kGridSetup, kGridPoints);
  shared.graph = IsChecked(kGraph);
  BeginInsertion();
  WriteInstructionLine("NPREG", &WizardOptions(), &WizardParameters(), 0);
  if (shared.graph) {
    // The data as points, the fit as a line over them.
    WizardOptions().Clear();
    WizardParameters().Clear();
    WizardOptions().Add("OVERLAY=LINE");
    WizardOptions().Add("OVSAME");
    WizardParameters().Add("2");
    WriteInstructionLine("SCATTER", &WizardOptions(), &WizardParameters(), 0);
    WizardParameters().Clear();
    AddSelectedSeries(kExplanatory, 0);
    AddSelectedSeries(kDependent, 0);
    WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
    WizardParameters().Clear();
    AddNameParameter(kGridSeries);
    AddNameParameter(kFitted);
    WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
  }
  EndInsertion();
}

int NPRegDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kNonparametricRegressionHelpContext;
  *topic = "dialognpregwizard";
  return 1;
}

void RunNPRegWizard(WindowHost& host) {
  NPRegDialogClass wizard(host);
  wizard.RunModal();
}
