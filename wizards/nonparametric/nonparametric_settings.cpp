/*
 * Moves the choices common to the regression and density wizards between the shared settings, the
 * dialog controls and the option list of the instruction being built. ShowNonparametricSettings
 * runs when a dialog opens; the two Add functions run when its results are applied, and update the
 * settings as they write the options. Callers pass their own control numbers, since the two
 * dialogs number the same fields differently.
 */
#include "wizards/nonparametric/nonparametric_settings.h"

#include "gui/framework/dialog_field_rules.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"

namespace {
// Window types 1 to 5; Epanechnikov, the default, writes nothing.
constexpr const char* kKernelWords[] = {nullptr, "TYPE=TRIANGULAR", "TYPE=GAUSSIAN", "TYPE=LOGISTIC", "TYPE=FLAT",
                                        "TYPE=PARZEN"};
}  // namespace

void ShowNonparametricSettings(WizardDialogClass& d, int kernelList, int gridList, int bandwidth, int smoothing,
                               int points, double smoothingValue) {
  const NonparametricSettings& s = SharedNonparametricSettings();
  d.AddComboItems(kernelList, kWindowTypeItems);
  d.SetComboSelection(kernelList, s.kernel);
  d.AddComboItems(gridList, kGridSetupItems);
  d.SetComboSelection(gridList, s.grid);
  if (IsNotNA(s.bandwidth)) d.SetFieldTextF(bandwidth, "%lg", s.bandwidth);
  if (IsNotNA(smoothingValue)) d.SetFieldTextF(smoothing, "%lg", smoothingValue);
  if (s.gridPoints > 0) d.SetFieldTextF(points, "%ld", s.gridPoints);
}

void AddKernelOptions(WizardDialogClass& d, int kernelList, int bandwidth, int smoothing, double& smoothingValue) {
  NonparametricSettings& s = SharedNonparametricSettings();
  s.kernel = d.GetComboSelection(kernelList);
  // The range test guards the table index and leaves out the default, entry 0. Selection 2 adds
  // TYPE=GAUSSIAN.
  if (s.kernel > 0 && s.kernel < 6) WizardOptions().Add(kKernelWords[s.kernel]);
  double value = 0;
  // A result of 0 means a number was read. A bandwidth takes precedence over smoothing, so the
  // early return leaves the smoothing field unread and its remembered value unchanged.
  if (d.GetRealField(bandwidth, &value, kNoNumberBound, false, 0) == 0) {
    s.bandwidth = value;
    AddFormatted(WizardOptions(), "BANDWIDTH=%lg", value);
    return;
  }
  // Forgets an earlier bandwidth, so the field opens blank next time.
  s.bandwidth = NAValue;
  if (d.GetRealField(smoothing, &value, kNoNumberBound, false, 0) != 0) return;
  smoothingValue = value;
  // A smoothing of 1 is the default and needs no option: 0.5 writes SMOOTHING=0.5, while 1 is
  // stored but writes nothing.
  if (value != 1.0) AddFormatted(WizardOptions(), "SMOOTHING=%lg", value);
}

void AddGridOptions(WizardDialogClass& d, int gridList, int points) {
  NonparametricSettings& s = SharedNonparametricSettings();
  s.grid = d.GetComboSelection(gridList) == 1 ? 1 : 0;
  if (s.grid == 1) {
    WizardOptions().Add("GRID=INPUT");
    return;
  }
  WizardOptions().Add("GRID=AUTOMATIC");
  if (d.IsFieldEmpty(points)) return;
  s.gridPoints = d.FieldInteger(points);
  AddFormatted(WizardOptions(), "MAXGRID=%ld", s.gridPoints);
}

int CheckOptionalNonNegative(WizardDialogClass& d, int n) {
  double value = 0;
  // A number read gives 0 and a blank field a positive result, so only a negative one is a
  // refusal.
  return d.GetRealField(n, &value, kNoNumberBound, false, 0) >= 0 ? 1 : 0;
}
