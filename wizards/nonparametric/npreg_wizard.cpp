/*
 * Collects two series, a range, two output names and a smoothing method, then writes an NPREG
 * instruction and, on request, a SCATTER of the data with the fit over it. The method decides
 * which fields count: Nadaraya-Watson uses the window type, smoothing and bandwidth, while LOWESS
 * and nearest neighbour use a fraction. UpdateControls, Validate and ApplyResults each make that
 * same split and must stay in agreement. Method, fraction and smoothing are remembered here; the
 * other remembered choices are shared with the density wizard.
 */
#include "core/text/na_value.h"
#include "gui/framework/dialog_field_rules.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/nonparametric/nonparametric_menu_commands.h"
#include "wizards/nonparametric/nonparametric_settings.h"
#include "wizards/nonparametric/nonparametric_templates.h"
#include "wizards/nonparametric/nonparametric_wizards.h"
#include "wizards/wizard_commands.h"

namespace {

struct NPRegSettings {
  // An int because it holds the list selection as it was read.
  int method = NPRegDialogClass::kNadarayaWatson;
  double fraction = 0.5;  // field blank while missing
  double smoothing = 1.0;
};
constexpr auto& SavedNPReg = SavedWizardSettings<NPRegSettings>;

}  // namespace

NPRegDialogClass::NPRegDialogClass(WindowHost& host) : WizardDialogClass(host, NPRegDialogTemplate(), kNPRegControls) {}

void NPRegDialogClass::InitDialog() {
  const NPRegSettings& s = SavedNPReg();
  FillSeriesCombo(kNPRegDependent);
  FillSeriesCombo(kNPRegExplanatory);
  FillComboFromEnumerator(kNPRegFitted, SeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kNPRegGridSeries, SeriesNameEnumerator, nullptr);
  AddComboItems(kNPRegMethod, "Nadaraya-Watson\nLOWESS\nNearest Neighbor");
  SetComboSelection(kNPRegMethod, s.method);
  startSpin_ = kNPRegStartSpin;
  endSpin_ = kNPRegEndSpin;
  seriesControl_ = kNPRegDependent;
  ShowNonparametricSettings(*this, kNPRegWindowType, kNPRegGridSetup, kNPRegBandwidth, kNPRegSmoothing, kNPRegGridPoints, s.smoothing);
  if (IsNotNA(s.fraction)) SetFieldTextF(kNPRegFraction, "%lg", s.fraction);
  SetCheck(kNPRegGraph, SharedNonparametricSettings().graph);
  FocusControl(kNPRegDependent);
  // Has to come last, since it reads the method and the grid setup selected above.
  UpdateControls();
}

void NPRegDialogClass::UpdateControls() {
  const bool kernel = GetComboSelection(kNPRegMethod) == kNadarayaWatson;
  // Walks controls 24 to 31 by number, so the enum must keep the window, fraction, smoothing and
  // bandwidth controls together, and a control added among them would be switched as well.
  for (int n = kNPRegWindowLabel; n <= kNPRegBandwidth; ++n) {
    const bool fraction = n == kNPRegFractionLabel || n == kNPRegFraction;
    // Shows the fraction pair when the method is not the kernel one, and the other six controls
    // when it is. For LOWESS, kernel is false: the fraction field gives true != false and is
    // shown, while the window type gives false != false and is hidden.
    SetControlShown(n, fraction != kernel);
    EnableControl(n, fraction != kernel);
  }
  const bool points = GetComboSelection(kNPRegGridSetup) != 1;
  SetControlShown(kNPRegGridPointsLabel, points);
  SetControlShown(kNPRegGridPoints, points);
}

int NPRegDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kNPRegStartSpin || control == kNPRegEndSpin))
    SpinDateField(control, control == kNPRegStartSpin, kRangeSeries, nullptr, code);
  else if (control == kNPRegGridSetup || control == kNPRegMethod || control == kNPRegWindowType)
    UpdateControls();
  else if (control == kNPRegGraph)
    ToggleCheck(kNPRegGraph);
  return 1;
}

int NPRegDialogClass::Validate() {
  if (!CheckDateFields(kNPRegStartSpin, kNPRegEndSpin) || !RequireSelection(kNPRegDependent) || !RequireSelection(kNPRegExplanatory) ||
      !GetNewNameField(kNPRegFitted, 1) || !GetNewNameField(kNPRegGridSeries, 1))
    return 0;
  double value = 0;
  // Only the fields of the chosen method are checked, so a bad value left in a hidden one does not
  // get in the way.
  if (GetComboSelection(kNPRegMethod) != kNadarayaWatson) {
    // Bounds the fraction by 0 and 1. A blank field passes, because only a negative result is a
    // refusal: 0.5 is accepted and 1.5 is not.
    if (GetRealField(kNPRegFraction, &value, 1, false, 0) < 0) return 0;
  } else if (!CheckOptionalNonNegative(*this, kNPRegSmoothing) || !CheckOptionalNonNegative(*this, kNPRegBandwidth)) {
    return 0;
  }
  return GetComboSelection(kNPRegGridSetup) == 1 || CheckOptionalNonNegative(*this, kNPRegGridPoints);
}

void NPRegDialogClass::ApplyResults() {
  NPRegSettings& s = SavedNPReg();
  NonparametricSettings& shared = SharedNonparametricSettings();
  StartWizardLists();
  AddSelectedSeries(kNPRegDependent, 1);
  AddSelectedSeries(kNPRegExplanatory, 0);
  AddRangeFields();
  AddNameParameter(kNPRegGridSeries);
  AddNameParameter(kNPRegFitted);
  s.method = GetComboSelection(kNPRegMethod);
  if (s.method != kNadarayaWatson) {
    // Nadaraya-Watson writes no METHOD option, and any choice here other than LOWESS is written as
    // NN.
    WizardOptions().Add(s.method == kLowess ? "METHOD=LOWESS" : "METHOD=NN");
    double fraction = 0;
    if (GetRealField(kNPRegFraction, &fraction, 1, false, 0) == 0) {
      s.fraction = fraction;
      AddFormatted(WizardOptions(), "FRACTION=%lg", fraction);
    } else {
      // A blank fraction is remembered as missing, so InitDialog leaves the field blank next time.
      s.fraction = NAValue;
    }
  } else {
    // Passes the smoothing by reference, so a number read from the field is remembered for this
    // wizard alone.
    AddKernelOptions(*this, kNPRegWindowType, kNPRegBandwidth, kNPRegSmoothing, s.smoothing);
  }
  AddGridOptions(*this, kNPRegGridSetup, kNPRegGridPoints);
  shared.graph = IsChecked(kNPRegGraph);
  BeginInsertion();
  WriteInstructionLine("NPREG", &WizardOptions(), &WizardParameters(), 0);
  if (shared.graph) {
    // The data as points, the fit as a line over them.
    WizardOptions().Clear();
    WizardParameters().Clear();
    WizardOptions().Add("OVERLAY=LINE");
    WizardOptions().Add("OVSAME");
    // The count of # lines that follow, one for the data and one for the fit.
    WizardParameters().Add("2");
    WriteInstructionLine("SCATTER", &WizardOptions(), &WizardParameters(), 0);
    WizardParameters().Clear();
    // On a # line the x series comes first, so the explanatory variable precedes the dependent
    // one, the reverse of their order in NPREG.
    AddSelectedSeries(kNPRegExplanatory, 0);
    AddSelectedSeries(kNPRegDependent, 0);
    WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
    // Without this the second # line would begin with the two data series again.
    WizardParameters().Clear();
    // The second pair is the fitted curve, with the grid series as its x values.
    AddNameParameter(kNPRegGridSeries);
    AddNameParameter(kNPRegFitted);
    WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
  }
  EndInsertion();
}

int NPRegDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kNonparametricRegressionWizard, context, topic);
}

void RunNPRegWizard(WindowHost& host) { RunWizardDialog<NPRegDialogClass>(host); }
