#include "wizards/regression/ddv_wizard.h"

#include <string>

#include "core/text/string_helpers.h"
#include "gui/framework/help_contexts.h"
#include "language/values/type_key.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/regression/form_template.h"

namespace {

using D = DDVDialogClass;

enum Distribution { kNormal, kLogistic, kExtremeValue, kKeepDistribution = -1 };

// What each method does to the distribution list and the limit fields,
// and the options it writes first.
struct DdvMethod {
  int distribution;      // the list's choice it sets, or kKeepDistribution
  bool distributionFree;  // the list takes input
  bool limits;            // the limit fields are shown
  const char* lowerLabel;
  const char* upperLabel;
  const char* options;  // fixed options, separated by commas
};
const DdvMethod kMethods[] = {
    {kNormal, false, false, nullptr, nullptr, "DIST=PROBIT"},
    {kLogistic, false, false, nullptr, nullptr, "DIST=LOGIT"},
    {kKeepDistribution, true, false, nullptr, nullptr, ""},
    {kKeepDistribution, true, false, nullptr, nullptr, "TYPE=ORDERED"},
    {kLogistic, false, false, nullptr, nullptr, "TYPE=MULTINOMIAL"},
    {kLogistic, false, true, "Individual ID's", "Mode ID's", "TYPE=CONDITIONAL"},
    {kKeepDistribution, false, false, nullptr, nullptr, "TYPE=COUNT"},
    {kNormal, false, true, "Lower Limit", "Upper Limit", ""},
    {kNormal, false, true, "Lower Limit", "Upper Limit", ""},
};
constexpr int kMethodCount = static_cast<int>(sizeof kMethods / sizeof kMethods[0]);

struct DdvSettings {
  int method = D::kProbit;
  int distribution = kNormal;
  RobustSettings robust;
  int showOutput = 1;
  int showVcv = 0;
};
DdvSettings& SavedDdvSettings() {
  static DdvSettings settings;
  return settings;
}

const DdvMethod* MethodRow(int m) { return m >= 0 && m < kMethodCount ? &kMethods[m] : nullptr; }

}  // namespace

platform::DialogTemplate DDVDialogTemplate() {
  using namespace formtemplate;
  platform::DialogTemplate t;
  t.title = "Limited/Discrete Dependent Variables";
  t.rect = {0, 0, 490, 240};
  t.controls = {
      Button(1, "OK", 430, 8, 52), Button(2, "Cancel", 430, 26, 52), Button(3, "Clear Settings", 430, 44, 52),
      Label(4, "Dependent Variable", 8, 8, 70), DropList(5, 80, 8, 110),
      Label(6, "Method", 200, 8, 30), DropList(7, 232, 8, 140),
      Label(8, "Distribution", 200, 26, 42), DropList(9, 246, 26, 100),
      Label(10, "Lower Limit", 8, 44, 70), Combo(11, 80, 44, 110),
      Label(12, "Upper Limit", 200, 44, 44), Combo(13, 246, 44, 110),
      Label(14, "Sample Start and End", 8, 64, 100), Label(15, "(Leave Blank for Full Range)", 8, 74, 110),
      Edit(16, 120, 66, 60), Spin(17, 180, 66), Edit(18, 196, 66, 60), Spin(19, 256, 66),
      Label(20, "SMPL Series", 8, 88, 70), Combo(21, 80, 88, 110),
      Label(22, "Generalized Residuals To", 200, 88, 90), Combo(23, 292, 88, 110),
      Label(24, "Explanatory Variables", 8, 106, 100), TextBox(25, 8, 118, 300, 44), Button(26, "...", 310, 118, 16),
      Check(27, "Robust (HAC) Standard Errors", 8, 170, 150),
      Label(28, "Lags/Bandwidth", 8, 186, 70), Edit(29, 80, 186, 40),
      Label(30, "Lag Window Type", 130, 186, 64), DropList(31, 196, 186, 110),
      Check(32, "Show Standard Output", 8, 210, 120), Check(33, "Show VCV of Coefficients", 140, 210, 120),
  };
  return t;
}

DDVDialogClass::DDVDialogClass(WindowHost& host)
    : RegressionFormDialog(host, DDVDialogTemplate(), kControls,
                           {kDependent, kStartSpin, kEndSpin, kSmpl, kRegressors, kEditRegressors}),
      robust_(*this, {kRobust, kLagsLabel, kLags, kWindowLabel, kWindow}, SavedDdvSettings().robust) {}

void DDVDialogClass::InitDialog() {
  const DdvSettings& s = SavedDdvSettings();
  AddComboItems(kMethod,
                "Binary Probit\nBinary Logit\nBinary Choice\nOrdered Choice\nMultinomial Choice\n"
                "Conditional Logit\nCount Model (Poisson)\nCensored (Tobit)\nTruncated Regression");
  AddComboItems(kDistribution, "Normal\nLogistic\nExtreme Value");
  FillComboFromEnumerator(kLower, OptionalSeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kUpper, OptionalSeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kResiduals, SeriesNameEnumerator, nullptr);
  SetComboSelection(kMethod, s.method);
  SetComboSelection(kDistribution, s.distribution);
  robust_.Init();
  SetCheck(kShowOutput, s.showOutput);
  SetCheck(kShowVcv, s.showVcv);
  InitForm();
  UpdateControls();
}

void DDVDialogClass::UpdateControls() {
  const DdvMethod* row = MethodRow(GetComboSelection(kMethod));
  if (!row) {
    EnableControl(kDistributionLabel, false);
    EnableControl(kDistribution, false);
  } else {
    if (row->distribution != kKeepDistribution) SetComboSelection(kDistribution, row->distribution);
    EnableControl(kDistributionLabel, row->distributionFree);
    EnableControl(kDistribution, row->distributionFree);
    for (const int n : {kLowerLabel, kLower, kUpperLabel, kUpper}) {
      SetControlShown(n, row->limits);
      EnableControl(n, row->limits);
    }
    if (row->limits) {
      SetFieldText(kLowerLabel, row->lowerLabel);
      SetFieldText(kUpperLabel, row->upperLabel);
    }
  }
  robust_.EnableByCheck();
}

void DDVDialogClass::ClearSettings() {
  SetComboSelection(kMethod, kProbit);
  SetCheck(kRobust, 0);
  SetCheck(kShowOutput, 1);
  ClearForm();
  ClearCombo(kResiduals);
  UpdateControls();
}

int DDVDialogClass::OnControl(int control, int message, int code) {
  if (FormControl(control, message, code)) return 1;
  switch (control) {
    case kClear: ClearSettings(); break;
    case kMethod: UpdateControls(); break;
    case kRobust:
      ToggleCheck(kRobust);
      UpdateControls();
      break;
    case kShowOutput:
    case kShowVcv: ToggleCheck(control); break;
    default: break;
  }
  return 1;
}

int DDVDialogClass::Validate() {
  if (!CheckDependent() || !GetNewNameField(kResiduals, 0) || !CheckDates() || !CheckSmpl() || !CheckRegressors() ||
      !robust_.Check())
    return 0;
  const int m = GetComboSelection(kMethod);
  // Conditional logit cannot run without its individuals: refused here
  // rather than written as an empty INDIV=.
  if (m == kConditional) return GetRequiredTextField(kLower, typeid_::kFormulaReal) && CheckExpressionField(kUpper);
  if (m == kCensored || m == kTruncated) return CheckExpressionField(kLower) && CheckExpressionField(kUpper);
  return 1;
}

void DDVDialogClass::AddLimitOptions(const char* key) {
  const int lower = AddWizardOption(FieldText(kLower).c_str(), "LOWER=");
  const int upper = AddWizardOption(FieldText(kUpper).c_str(), "UPPER=");
  const char* word = lower && upper ? "BOTH" : upper ? "UPPER" : lower ? "LOWER" : "NEITHER";
  std::string option = key;
  option += '=';
  option += word;
  WizardOptions().Add(option.c_str());
}

void DDVDialogClass::ApplyResults() {
  DdvSettings& s = SavedDdvSettings();
  StartWizardLists();
  const int m = GetComboSelection(kMethod);
  s.method = m;
  const DdvMethod* row = MethodRow(m);
  if (row && *row->options) WizardOptions().Add(row->options);
  if (m == kBinary || m == kOrdered) {
    static const char* const distributions[] = {"DIST=PROBIT", "DIST=LOGIT", "DIST=EXTREME"};
    const int d = GetComboSelection(kDistribution);
    if (d >= kNormal && d <= kExtremeValue) {
      s.distribution = d;
      WizardOptions().Add(distributions[d]);
    }
  }
  if (m == kConditional) {
    AddWizardOption(FieldText(kLower).c_str(), "INDIV=");
    AddWizardOption(FieldText(kUpper).c_str(), "MODES=");
  }
  if (m == kCensored) AddLimitOptions("CENSOR");
  if (m == kTruncated) AddLimitOptions("TRUNCATE");
  s.showOutput = IsChecked(kShowOutput);
  if (!s.showOutput) WizardOptions().Add("NOPRINT");
  AddFieldOption(kSmpl, "SMPL=");
  robust_.AddOptions(true);
  s.showVcv = IsChecked(kShowVcv);
  if (s.showVcv) WizardOptions().Add("VCV");
  AddTargetOption(kResiduals, "GRESIDS");
  WizardParameters().Clear();
  AddDependentAndRange(1);
  BeginInsertion();
  FinishRegression(m == kCensored || m == kTruncated ? "LDV" : "DDV");
}

int DDVDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kDiscreteDependentHelpContext;
  *topic = "dialogldvddvwizard";
  return 1;
}

void RunDDVWizard(WindowHost& host) {
  DDVDialogClass wizard(host);
  wizard.RunModal();
}
