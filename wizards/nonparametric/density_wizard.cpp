/*
 * Collects a series, a range, two output names and the kernel and grid choices, then writes a
 * DENSITY instruction and, when the graph box is checked, a SCATTER of the result. InitDialog
 * loads the remembered values, OnControl reacts to the controls, Validate checks the fields and
 * ApplyResults reads them again to store them and build the instruction. Window type, grid,
 * bandwidth and the graph flag live in settings shared with the regression wizard, while the
 * smoothing is kept here.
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

// The density's own relative smoothing.
double& SavedDensitySmoothing() {
  // Initialised once and kept for the rest of the run. It is handed out by reference so that
  // AddKernelOptions can store a new smoothing straight into it.
  static double smoothing = 1.0;
  return smoothing;
}

}  // namespace

DensityDialogClass::DensityDialogClass(WindowHost& host)
    : WizardDialogClass(host, DensityDialogTemplate(), kDensityControls) {}

void DensityDialogClass::InitDialog() {
  FillSeriesCombo(kDensitySeries);
  FillComboFromEnumerator(kDensityDensity, SeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kDensityGridSeries, SeriesNameEnumerator, nullptr);
  // These inherited members take the dialog's own control numbers, which differ from wizard to
  // wizard: the start spin is 8 here, 10 in the regression dialog and 20 in the moving-window one.
  startSpin_ = kDensityStartSpin;
  endSpin_ = kDensityEndSpin;
  seriesControl_ = kDensitySeries;
  ShowNonparametricSettings(*this, kDensityWindowType, kDensityGridSetup, kDensityBandwidth, kDensitySmoothing, kDensityGridPoints,
                            SavedDensitySmoothing());
  SetCheck(kDensityGraph, SharedNonparametricSettings().graph);
  FocusControl(kDensitySeries);
  // Must follow ShowNonparametricSettings, because it reads the grid setup selected there.
  UpdateControls();
}

void DensityDialogClass::UpdateControls() {
  // Item 1 takes the grid from values already in a series, so a number of points has no use. Any
  // other selection, including none, shows the field.
  const bool points = GetComboSelection(kDensityGridSetup) != 1;
  SetControlShown(kDensityGridPointsLabel, points);
  SetControlShown(kDensityGridPoints, points);
}

int DensityDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kDensityStartSpin || control == kDensityEndSpin))
    SpinDateField(control, control == kDensityStartSpin, kRangeSeries, nullptr, code);
  else if (control == kDensityGridSetup || control == kDensityWindowType)
    UpdateControls();
  else if (control == kDensityGraph)
    ToggleCheck(kDensityGraph);
  return 1;
}

// The checks stop at the first one that fails. The number of points is checked only when the grid
// is generated, so text left in the hidden field cannot make the result 0.
int DensityDialogClass::Validate() {
  return CheckDateFields(kDensityStartSpin, kDensityEndSpin) && RequireSelection(kDensitySeries) && GetNewNameField(kDensityDensity, 1) &&
         GetNewNameField(kDensityGridSeries, 1) && CheckOptionalNonNegative(*this, kDensitySmoothing) &&
         CheckOptionalNonNegative(*this, kDensityBandwidth) &&
         (GetComboSelection(kDensityGridSetup) == 1 || CheckOptionalNonNegative(*this, kDensityGridPoints));
}

// The order of the Add calls sets the order of the instruction's parameters: series, range, grid
// series, then density estimates.
void DensityDialogClass::ApplyResults() {
  NonparametricSettings& shared = SharedNonparametricSettings();
  StartWizardLists();
  AddSelectedSeries(kDensitySeries, 1);
  AddRangeFields();
  AddNameParameter(kDensityGridSeries);
  AddNameParameter(kDensityDensity);
  AddKernelOptions(*this, kDensityWindowType, kDensityBandwidth, kDensitySmoothing, SavedDensitySmoothing());
  AddGridOptions(*this, kDensityGridSetup, kDensityGridPoints);
  shared.graph = IsChecked(kDensityGraph);
  BeginInsertion();
  WriteInstructionLine("DENSITY", &WizardOptions(), &WizardParameters(), 0);
  if (shared.graph) {
    // Both lists still hold what was written for DENSITY. Without clearing them, its options would
    // be repeated in SCATTER and its parameters on the # line.
    WizardOptions().Clear();
    WizardParameters().Clear();
    WizardOptions().Add("STYLE=LINE");
    WizardOptions().Add("VMIN=0.0");
    WriteInstructionLine("SCATTER", &WizardOptions(), nullptr, 0);
    // The grid series comes first because it supplies the x values; the density estimates are the
    // y values plotted against it.
    AddNameParameter(kDensityGridSeries);
    AddNameParameter(kDensityDensity);
    WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
  }
  EndInsertion();
}

int DensityDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kDensityEstimationWizard, context, topic);
}

void RunDensityWizard(WindowHost& host) { RunWizardDialog<DensityDialogClass>(host); }
