#include <sstream>

#include "core/text/string_helpers.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "language/expressions/check_expression_text.h"
#include "language/values/type_key.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/smoothing/smoothing_wizards.h"

namespace {

constexpr int kEquationControls = 16;
// What a free parameter may be: a REAL variable (made on first use, as
// NONLIN makes it), an element of a REAL array, or a constraint on one.
constexpr int kParameterReferenceType = 61;
// The longest free-parameter and formula texts read.
constexpr std::size_t kEquationTextLimit = 256;

struct EquationSettings {
  int kind = EquationDialogClass::kLinearEquation;
  int identity = 0;
};
EquationSettings& SavedEquation() {
  static EquationSettings settings;
  return settings;
}

}  // namespace

EquationDialogClass::EquationDialogClass(WindowHost& host)
    : RegressionWizardDialogClass(host, EquationDialogTemplate(), kEquationControls) {}

void EquationDialogClass::InitDialog() {
  const EquationSettings& s = SavedEquation();
  regressors_.Clear();
  FillSeriesCombo(kDependent);
  AddComboItems(kKind, "Linear Equation\nFRML (General)\nFRML (from Linear Specification)");
  SetComboSelection(kKind, s.kind);
  SetCheck(kIdentity, s.identity);
  UpdateKindControls();
}

void EquationDialogClass::UpdateKindControls() {
  const int kind = GetComboSelection(kKind);
  const bool variance = !IsChecked(kIdentity);
  SetControlShown(kVarianceLabel, variance);
  SetControlShown(kVariance, variance);
  SetFieldText(kListLabel, kind == kGeneralFormula ? "Formula" : "Explanatory Variables");
  SetControlShown(kPick, kind != kGeneralFormula);
  SetFieldText(kParametersLabel,
               kind == kLinearFormula ? "VECTOR for Free Parameters" : "Free Parameters (separated by blanks)");
  SetControlShown(kParametersLabel, kind != kLinearEquation);
  SetControlShown(kParameters, kind != kLinearEquation);
}

int EquationDialogClass::OnControl(int control, int message, int code) {
  if (control == kPick) EditRegressors(kList, regressors_);
  else if (control == kIdentity) ToggleCheck(kIdentity);
  UpdateKindControls();
  return 1;
}

int EquationDialogClass::CheckFreeParameters() {
  std::istringstream words(FieldText(kParameters).substr(0, kEquationTextLimit));
  std::string word;
  while (words >> word) {
    if (!CheckExpressionText(word.c_str(), kParameterReferenceType)) {
      FocusControl(kParameters);
      return 0;
    }
  }
  return 1;
}

int EquationDialogClass::Validate() {
  const int kind = GetComboSelection(kKind);
  if (kind == kLinearEquation && !RequireSelection(kDependent)) return 0;
  if (!GetVariableNameField(kName, kind == kLinearEquation ? typeid_::kEquation : typeid_::kFrmlReal, 1)) return 0;
  if (kind != kGeneralFormula && !ReadRegressorField(kList, regressors_)) return 0;
  if (kind == kLinearFormula && !GetVariableNameField(kParameters, typeid_::kVectorReal, 1)) return 0;
  if (kind == kGeneralFormula && (!CheckFreeParameters() || !GetRequiredTextField(kList, typeid_::kFormulaReal)))
    return 0;
  double variance = 0;
  return IsChecked(kIdentity) || GetRealField(kVariance, &variance, kNoNumberBound, false, 0) >= 0;
}

void EquationDialogClass::ApplyResults() {
  EquationSettings& s = SavedEquation();
  StartWizardLists();
  BeginInsertion();
  s.kind = GetComboSelection(kKind);
  if (s.kind == kGeneralFormula) {
    const std::string parameters = FieldText(kParameters).substr(0, kEquationTextLimit);
    if (!IsBlankString(parameters.c_str())) {
      WizardParameters().Add(parameters.c_str());
      WriteInstructionLine("NONLIN", nullptr, &WizardParameters(), 0);
      WizardParameters().Clear();
    }
  }
  s.identity = IsChecked(kIdentity);
  if (s.identity) WizardOptions().Add("IDENTITY");
  AddNameParameter(kName);
  // The FRML kinds may have no dependent variable: then none is written.
  AddSelectedSeries(kDependent, 1);
  double variance = 0;
  if (!s.identity && GetRealField(kVariance, &variance, kNoNumberBound, false, 0) == 0)
    AddFormatted(WizardOptions(), "VARIANCE=%lg", variance);
  if (s.kind == kGeneralFormula) {
    // The formula stays on its instruction's line.
    std::string formula = FieldText(kList).substr(0, kEquationTextLimit);
    for (char& c : formula)
      if (c == '\n' || c == '\r') c = ' ';
    WizardParameters().Add("=");
    WizardParameters().Add(formula.c_str());
  } else if (s.kind == kLinearFormula) {
    WizardOptions().Add("REGRESSORS");
    AddNameOption(kParameters, "VECTOR");
  }
  StringArray regressors;
  regressors_.AppendTextsTo(regressors);
  FinishInstruction(s.kind == kLinearEquation ? "EQUATION" : "FRML", &WizardOptions(), &WizardParameters(),
                    s.kind != kGeneralFormula ? &regressors : nullptr);
}

int EquationDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kEquationHelpContext;
  *topic = "dialogequationfrmlwizard";
  return 1;
}

void RunEquationWizard(WindowHost& host) {
  EquationDialogClass wizard(host);
  wizard.RunModal();
}
