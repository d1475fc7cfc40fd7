#include "wizards/regression/preg_wizard.h"

#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/regression/form_template.h"

namespace {

using P = PRegDialogClass;

// The ways of estimating the variance components.
struct VarianceComponents {
  const char* item;
  const char* vcomp;  // the VCOMP value; null: none written
  bool inputValues;   // the three variances are typed in
  bool corrections;   // a correction may be chosen
};
const VarianceComponents kComponentRows[] = {
    {"Input", nullptr, true, false},
    {"Wansbeek-Kapteyn", nullptr, false, true},
    {"Swamy-Arora", "SA", false, true},
    {"Wallace-Hussain", "WH", false, true},
    {"Maximum Likelihood", "ML", false, false},
    {"Greene(textbook)", "GREENE", false, false},
    {"Wooldridge(textbook)", "WOOLDRIDGE", false, false},
};
constexpr int kComponentCount = static_cast<int>(sizeof kComponentRows / sizeof kComponentRows[0]);
constexpr int kWansbeekKapteyn = 1;

const char* const kMethodOptions[] = {"METHOD=FIXED", "METHOD=RANDOM", "METHOD=FD",
                                      "METHOD=SUR",   "METHOD=BETWEEN", "METHOD=POOLED"};
const char* const kEffectOptions[] = {"EFFECTS=INDIV", "EFFECTS=TIME", "EFFECTS=BOTH"};
// The CORRECT value by corrections choice; null: none written.
const char* const kCorrectionValues[] = {nullptr, "DEGREES", "NONE"};

struct PregSettings {
  int method = P::kFixed;
  int effects = P::kIndividualEffects;
  int components = kWansbeekKapteyn;
  int corrections = 0;
  int showOutput = 1;
  int showVcv = 0;
};
PregSettings& SavedPregSettings() {
  static PregSettings settings;
  return settings;
}

const VarianceComponents* ComponentsRow(int v) { return v >= 0 && v < kComponentCount ? &kComponentRows[v] : nullptr; }

}  // namespace

platform::DialogTemplate PRegDialogTemplate() {
  using namespace formtemplate;
  platform::DialogTemplate t;
  t.title = "Panel Regression Wizard";
  t.rect = {0, 0, 480, 210};
  t.controls = {
      Button(1, "OK", 420, 8, 52), Button(2, "Cancel", 420, 26, 52), Button(3, "Clear Settings", 420, 44, 52),
      Label(4, "Dependent Variable", 8, 8, 70), DropList(5, 80, 8, 110),
      Label(6, "Method", 200, 8, 30), DropList(7, 232, 8, 110),
      Label(8, "Effects", 200, 26, 30), DropList(9, 232, 26, 110),
      Label(10, "Sample Start and End", 8, 44, 100), Label(11, "(Leave Blank for Full Range)", 8, 54, 110),
      Edit(12, 120, 46, 60), Spin(13, 180, 46), Edit(14, 196, 46, 60), Spin(15, 256, 46),
      Label(16, "Explanatory Variables", 8, 68, 100), TextBox(17, 8, 80, 250, 44), Button(18, "...", 260, 80, 16),
      Label(19, "SMPL Series", 8, 130, 70), Combo(20, 80, 130, 110),
      Label(21, "Residuals To", 200, 130, 50), Combo(22, 252, 130, 110),
      Label(23, "Variance Components by", 286, 68, 90), DropList(24, 376, 68, 96),
      Label(25, "Corrections", 286, 86, 90), DropList(26, 376, 86, 96),
      Label(27, "Random", 286, 104, 90), Edit(28, 376, 104, 50),
      Label(29, "Individual", 8, 150, 40), Edit(30, 50, 150, 50),
      Label(31, "Time", 110, 150, 30), Edit(32, 142, 150, 50),
      Check(33, "Show Standard Output", 8, 176, 120), Check(34, "Show VCV of Coefficients", 140, 176, 120),
  };
  return t;
}

PRegDialogClass::PRegDialogClass(WindowHost& host)
    : RegressionFormDialog(host, PRegDialogTemplate(), kControls,
                           {kDependent, kStartSpin, kEndSpin, kSmpl, kRegressors, kEditRegressors}) {}

void PRegDialogClass::InitDialog() {
  const PregSettings& s = SavedPregSettings();
  AddComboItems(kMethod, "Fixed Effects\nRandom Effects\nFirst Differences\nSUR\nBetween\nPooled");
  AddComboItems(kEffects, "Individual\nTime\nBoth Indiv & Time");
  AddComboItems(kCorrections, "Full regressors\nDegrees only\nNone");
  for (const VarianceComponents& row : kComponentRows) AddComboItems(kComponents, row.item);
  FillComboFromEnumerator(kResiduals, SeriesNameEnumerator, nullptr);
  SetComboSelection(kMethod, s.method);
  SetComboSelection(kEffects, s.effects);
  SetComboSelection(kComponents, s.components);
  SetComboSelection(kCorrections, s.corrections);
  SetCheck(kShowOutput, s.showOutput);
  SetCheck(kShowVcv, s.showVcv);
  InitForm();
  UpdateControls();
}

void PRegDialogClass::UpdateControls() {
  const int m = GetComboSelection(kMethod);
  const int e = GetComboSelection(kEffects);
  const VarianceComponents* row = ComponentsRow(GetComboSelection(kComponents));
  const bool random = m == kRandomEffects;
  const bool input = random && row && row->inputValues;
  const struct {
    int label;
    bool on;
  } pairs[] = {
      {kEffectsLabel, m == kFixed || random},
      {kComponentsLabel, random},
      {kCorrectionsLabel, random && row && row->corrections},
      {kRandomLabel, input},
      {kIndividualLabel, input && e != kTimeEffects},
      {kTimeLabel, input && e != kIndividualEffects},
  };
  for (const auto& pair : pairs)
    for (const int n : {pair.label, pair.label + 1}) {
      SetControlShown(n, pair.on);
      EnableControl(n, pair.on);
    }
}

void PRegDialogClass::ClearSettings() {
  SetComboSelection(kMethod, SavedPregSettings().method);
  SetComboSelection(kEffects, SavedPregSettings().effects);
  SetCheck(kShowOutput, 1);
  ClearForm();
  ClearCombo(kResiduals);
  UpdateControls();
}

int PRegDialogClass::OnControl(int control, int message, int code) {
  if (!FormControl(control, message, code)) {
    if (control == kClear) ClearSettings();
    if (control == kShowOutput || control == kShowVcv) ToggleCheck(control);
  }
  UpdateControls();
  return 1;
}

int PRegDialogClass::Validate() {
  if (!CheckDependent() || !GetNewNameField(kResiduals, 0) || !CheckDates() || !CheckSmpl() || !CheckRegressors())
    return 0;
  const VarianceComponents* row = ComponentsRow(GetComboSelection(kComponents));
  if (GetComboSelection(kMethod) != kRandomEffects || !row || !row->inputValues) return 1;
  const int e = GetComboSelection(kEffects);
  double value = 0;
  if (GetRealField(kRandom, &value, kNoNumberBound, true, 0) < 0) return 0;
  if (e != kTimeEffects && GetRealField(kIndividual, &value, kNoNumberBound, true, 0) < 0) return 0;
  if (e != kIndividualEffects && GetRealField(kTime, &value, kNoNumberBound, true, 0) < 0) return 0;
  return 1;
}

void PRegDialogClass::ApplyResults() {
  PregSettings& s = SavedPregSettings();
  StartWizardLists();
  s.method = GetComboSelection(kMethod);
  s.effects = GetComboSelection(kEffects);
  s.components = GetComboSelection(kComponents);
  s.corrections = GetComboSelection(kCorrections);
  if (s.method >= kFixed && s.method <= kPooled) WizardOptions().Add(kMethodOptions[s.method]);
  const char* effects = s.effects >= kIndividualEffects && s.effects <= kBothEffects ? kEffectOptions[s.effects] : nullptr;
  if (s.method == kRandomEffects) {
    const VarianceComponents* row = ComponentsRow(s.components);
    if (row && row->inputValues) {
      double value = 0;
      GetRealField(kRandom, &value, kNoNumberBound, true, 0);
      AddNumberOption("VRANDOM=%lg", value);
      if (s.effects != kTimeEffects) {
        GetRealField(kIndividual, &value, kNoNumberBound, true, 0);
        AddNumberOption("VINDIV=%lg", value);
      }
      if (s.effects != kIndividualEffects) {
        GetRealField(kTime, &value, kNoNumberBound, true, 0);
        AddNumberOption("VTIME=%lg", value);
      }
    } else if (row) {
      AddWizardOption(row->vcomp, "VCOMP=");
      if (row->corrections && s.corrections >= 0 && s.corrections < 3)
        AddWizardOption(kCorrectionValues[s.corrections], "CORRECT=");
    }
  }
  if ((s.method == kFixed || s.method == kRandomEffects) && effects) WizardOptions().Add(effects);
  s.showOutput = IsChecked(kShowOutput);
  if (!s.showOutput) WizardOptions().Add("NOPRINT");
  AddFieldOption(kSmpl, "SMPL=");
  s.showVcv = IsChecked(kShowVcv);
  if (s.showVcv) WizardOptions().Add("VCV");
  WizardParameters().Clear();
  AddDependentAndRange(1);
  AddTargetParameter(kResiduals);
  BeginInsertion();
  FinishRegression("PREG");
}

int PRegDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kPanelRegressionHelpContext;
  *topic = "dialogpaneldataregressionswizard";
  return 1;
}

void RunPRegWizard(WindowHost& host) {
  PRegDialogClass wizard(host);
  wizard.RunModal();
}
