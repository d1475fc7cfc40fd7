/*
 * Builds a DDV or LDV instruction from a form for models with a limited or discrete dependent
 * variable. The index chosen in the method list selects a row of kMethods; UpdateControls uses the
 * row to open, hide and label controls, and ApplyResults takes the first option from it. The base
 * class looks after the common regression fields and robust_ after the standard error controls,
 * while this class adds the distribution, the limits and the residuals. ApplyResults also stores
 * the choices that InitDialog shows at the next opening.
 */
#include "wizards/regression/ddv_wizard.h"

#include <string>

#include "core/text/string_helpers.h"
#include "language/values/type_key.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/regression/form_template.h"
#include "wizards/regression/regression_menu_commands.h"
#include "wizards/wizard_commands.h"

namespace {

using D = DDVDialogClass;

// The values from 0 up are also the indexes of the distribution list and of the option words in
// ApplyResults, so all three must keep one order.
enum Distribution { kNormal, kLogistic, kExtremeValue, kKeepDistribution = -1 };

// What each method does to the distribution list and the limit fields,
// and the options it writes first.
struct DdvMethod {
  int distribution;      // the list's choice it sets, or kKeepDistribution
  bool distributionFree;  // the list takes input
  bool limits;            // the limit fields are shown
  const char* lowerLabel;
  const char* upperLabel;
  // May be empty but not null, since ApplyResults looks at its first character.
  const char* options;  // fixed options, separated by commas
};
// The rows follow the items of the method list in InitDialog, and the method constants must have
// the same order: index 5 is Conditional Logit and its row writes TYPE=CONDITIONAL. A new method
// has to be put at the same place in each. The last two rows have no fixed option because
// AddLimitOptions writes theirs.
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
constexpr auto& SavedDdvSettings = SavedWizardSettings<DdvSettings>;

// Gives null for an index outside the table, such as the negative one of a list without a
// selection, so callers must test the result.
const DdvMethod* MethodRow(int m) { return m >= 0 && m < kMethodCount ? &kMethods[m] : nullptr; }

}  // namespace

platform::DialogTemplate DDVDialogTemplate() {
  using namespace formtemplate;
  platform::DialogTemplate t;
  t.title = "Limited/Discrete Dependent Variables";
  t.rect = {0, 0, 490, 240};
  t.controls = {
      Button(platform::kOkId, "OK", 430, 8, 52), Button(platform::kCancelId, "Cancel", 430, 26, 52), Button(kDDVClear, "Clear Settings", 430, 44, 52),
      Label(kDDVDependentLabel, "Dependent Variable", 8, 8, 70), DropList(kDDVDependent, 80, 8, 110),
      Label(kDDVMethodLabel, "Method", 200, 8, 30), DropList(kDDVMethod, 232, 8, 140),
      Label(kDDVDistributionLabel, "Distribution", 200, 26, 42), DropList(kDDVDistribution, 246, 26, 100),
      Label(kDDVLowerLabel, "Lower Limit", 8, 44, 70), Combo(kDDVLower, 80, 44, 110),
      Label(kDDVUpperLabel, "Upper Limit", 200, 44, 44), Combo(kDDVUpper, 246, 44, 110),
      Label(kDDVSampleLabel, "Sample Start and End", 8, 64, 100), Label(kDDVSampleNote, "(Leave Blank for Full Range)", 8, 74, 110),
      Edit(kDDVStart, 120, 66, 60), Spin(kDDVStartSpin, 180, 66), Edit(kDDVEnd, 196, 66, 60), Spin(kDDVEndSpin, 256, 66),
      Label(kDDVSmplLabel, "SMPL Series", 8, 88, 70), Combo(kDDVSmpl, 80, 88, 110),
      Label(kDDVResidualsLabel, "Generalized Residuals To", 200, 88, 90), Combo(kDDVResiduals, 292, 88, 110),
      Label(kDDVRegressorsLabel, "Explanatory Variables", 8, 106, 100), TextBox(kDDVRegressors, 8, 118, 300, 44), Button(kDDVEditRegressors, "...", 310, 118, 16),
      Check(kDDVRobust, "Robust (HAC) Standard Errors", 8, 170, 150),
      Label(kDDVLagsLabel, "Lags/Bandwidth", 8, 186, 70), Edit(kDDVLags, 80, 186, 40),
      Label(kDDVWindowLabel, "Lag Window Type", 130, 186, 64), DropList(kDDVWindow, 196, 186, 110),
      Check(kDDVShowOutput, "Show Standard Output", 8, 210, 120), Check(kDDVShowVcv, "Show VCV of Coefficients", 140, 210, 120),
  };
  return t;
}

// The braced lists tell the base class and robust_ by position which controls of this dialog play
// the common roles; their order matters.
DDVDialogClass::DDVDialogClass(WindowHost& host)
    : RegressionFormDialog(host, DDVDialogTemplate(), kDDVControls,
                           {kDDVDependent, kDDVStartSpin, kDDVEndSpin, kDDVSmpl, kDDVRegressors, kDDVEditRegressors}),
      robust_(*this, {kDDVRobust, kDDVLagsLabel, kDDVLags, kDDVWindowLabel, kDDVWindow}, SavedDdvSettings().robust) {}

void DDVDialogClass::InitDialog() {
  const DdvSettings& s = SavedDdvSettings();
  AddComboItems(kDDVMethod,
                "Binary Probit\nBinary Logit\nBinary Choice\nOrdered Choice\nMultinomial Choice\n"
                "Conditional Logit\nCount Model (Poisson)\nCensored (Tobit)\nTruncated Regression");
  AddComboItems(kDDVDistribution, "Normal\nLogistic\nExtreme Value");
  FillComboFromEnumerator(kDDVLower, OptionalSeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kDDVUpper, OptionalSeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kDDVResiduals, SeriesNameEnumerator, nullptr);
  SetComboSelection(kDDVMethod, s.method);
  SetComboSelection(kDDVDistribution, s.distribution);
  robust_.Init();
  SetCheck(kDDVShowOutput, s.showOutput);
  SetCheck(kDDVShowVcv, s.showVcv);
  InitForm();
  // Has to come after the selections, because it reads the method and may replace the saved
  // distribution. With Binary Probit and a saved Extreme Value, the list ends up showing Normal.
  UpdateControls();
}

void DDVDialogClass::UpdateControls() {
  const DdvMethod* row = MethodRow(GetComboSelection(kDDVMethod));
  if (!row) {
    EnableControl(kDDVDistributionLabel, false);
    EnableControl(kDDVDistribution, false);
  } else {
    // A method with a distribution of its own forces the list to it; the others leave the last
    // choice standing. Going from Binary Logit to Binary Choice therefore keeps Logistic and opens
    // the list for input.
    if (row->distribution != kKeepDistribution) SetComboSelection(kDDVDistribution, row->distribution);
    EnableControl(kDDVDistributionLabel, row->distributionFree);
    EnableControl(kDDVDistribution, row->distributionFree);
    for (const int n : {kDDVLowerLabel, kDDVLower, kDDVUpperLabel, kDDVUpper}) {
      SetControlShown(n, row->limits);
      EnableControl(n, row->limits);
    }
    // The label texts are null in rows without limits, so they may be set only under this test.
    if (row->limits) {
      SetFieldText(kDDVLowerLabel, row->lowerLabel);
      SetFieldText(kDDVUpperLabel, row->upperLabel);
    }
  }
  robust_.EnableByCheck();
}

// The method is put back first and UpdateControls called last, so that the row for Binary Probit
// also returns the distribution to Normal and hides the limit fields.
void DDVDialogClass::ClearSettings() {
  SetComboSelection(kDDVMethod, kProbit);
  SetCheck(kDDVRobust, 0);
  SetCheck(kDDVShowOutput, 1);
  ClearForm();
  ClearCombo(kDDVResiduals);
  UpdateControls();
}

int DDVDialogClass::OnControl(int control, int message, int code) {
  // The base class gets the first chance at the fields it was given in the constructor; a nonzero
  // result means the message has been dealt with.
  if (FormControl(control, message, code)) return 1;
  switch (control) {
    case kDDVClear: ClearSettings(); break;
    case kDDVMethod: UpdateControls(); break;
    case kDDVRobust:
      // The check boxes are flipped by hand here. This one also needs UpdateControls, because the
      // lag and window fields depend on it.
      ToggleCheck(kDDVRobust);
      UpdateControls();
      break;
    case kDDVShowOutput:
    case kDDVShowVcv: ToggleCheck(control); break;
    default: break;
  }
  return 1;
}

int DDVDialogClass::Validate() {
  // The checks stop at the first one that fails, and the fields of a particular method come after
  // the common ones.
  if (!CheckDependent() || !GetNewNameField(kDDVResiduals, 0) || !CheckDates() || !CheckSmpl() || !CheckRegressors() ||
      !robust_.Check())
    return 0;
  const int m = GetComboSelection(kDDVMethod);
  // Conditional logit cannot run without its individuals: refused here
  // rather than written as an empty INDIV=.
  if (m == kConditional) return GetRequiredTextField(kDDVLower, typeid_::kFormulaReal) && CheckExpressionField(kDDVUpper);
  // The limits are checked only for methods that show them, so text left in the hidden fields
  // cannot hold up another method.
  if (m == kCensored || m == kTruncated) return CheckExpressionField(kDDVLower) && CheckExpressionField(kDDVUpper);
  return 1;
}

// Writes the limits that are given, then one option under the key saying which they are. With key
// CENSOR, a lower limit of 0 and no upper one, the result is LOWER=0 and CENSOR=LOWER; two limits
// give BOTH, none gives NEITHER.
void DDVDialogClass::AddLimitOptions(const char* key) {
  const int lower = AddWizardOption(FieldText(kDDVLower).c_str(), "LOWER=");
  const int upper = AddWizardOption(FieldText(kDDVUpper).c_str(), "UPPER=");
  const char* word = lower && upper ? "BOTH" : upper ? "UPPER" : lower ? "LOWER" : "NEITHER";
  std::string option = key;
  option += '=';
  option += word;
  WizardOptions().Add(option.c_str());
}

void DDVDialogClass::ApplyResults() {
  DdvSettings& s = SavedDdvSettings();
  StartWizardLists();
  const int m = GetComboSelection(kDDVMethod);
  s.method = m;
  const DdvMethod* row = MethodRow(m);
  if (row && *row->options) WizardOptions().Add(row->options);
  // These two methods alone leave the distribution to the user, so only they write it from the
  // list and save it. The value that a method such as Binary Probit forces on the list thus does
  // not replace the user's own saved choice. Without a valid selection no DIST option is written.
  if (m == kBinary || m == kOrdered) {
    static const char* const distributions[] = {"DIST=PROBIT", "DIST=LOGIT", "DIST=EXTREME"};
    const int d = GetComboSelection(kDDVDistribution);
    if (d >= kNormal && d <= kExtremeValue) {
      s.distribution = d;
      WizardOptions().Add(distributions[d]);
    }
  }
  // Conditional logit uses the two limit fields for its individuals and modes, under the labels
  // that UpdateControls gave them.
  if (m == kConditional) {
    AddWizardOption(FieldText(kDDVLower).c_str(), "INDIV=");
    AddWizardOption(FieldText(kDDVUpper).c_str(), "MODES=");
  }
  if (m == kCensored) AddLimitOptions("CENSOR");
  if (m == kTruncated) AddLimitOptions("TRUNCATE");
  s.showOutput = IsChecked(kDDVShowOutput);
  if (!s.showOutput) WizardOptions().Add("NOPRINT");
  AddFieldOption(kDDVSmpl, "SMPL=");
  robust_.AddOptions(true);
  s.showVcv = IsChecked(kDDVShowVcv);
  if (s.showVcv) WizardOptions().Add("VCV");
  AddTargetOption(kDDVResiduals, "GRESIDS");
  WizardParameters().Clear();
  AddDependentAndRange(1);
  BeginInsertion();
  // The two methods with limits, censored and truncated, belong to the LDV instruction; the rest
  // are types or distributions of DDV.
  FinishRegression(m == kCensored || m == kTruncated ? "LDV" : "DDV");
}

int DDVDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kLimitedDependentWizard, context, topic);
}

void RunDDVWizard(WindowHost& host) { RunWizardDialog<DDVDialogClass>(host); }
