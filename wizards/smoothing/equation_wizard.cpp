/*
 * Builds an EQUATION or FRML instruction from one dialog whose fields change meaning with the
 * chosen kind. The list field holds regressors for the two linear kinds and the formula text for
 * the general one; the parameters field holds either a VECTOR name or a list of free parameters.
 * UpdateKindControls relabels and hides controls to match, and Validate applies the checks of the
 * current kind. ApplyResults may write two instructions, with NONLIN ahead of the FRML that uses
 * its parameters.
 */
#include <sstream>

#include "core/text/string_helpers.h"
#include "gui/framework/dialog_field_rules.h"
#include "language/expressions/check_expression_text.h"
#include "language/values/type_key.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/smoothing/smoothing_menu_commands.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/smoothing/smoothing_wizards.h"
#include "wizards/wizard_commands.h"

namespace {

// What a free parameter may be: a REAL variable (made on first use, as
// NONLIN makes it), an element of a REAL array, or a constraint on one.
constexpr int kParameterReferenceType = 61;
// The longest free-parameter and formula texts read.
constexpr std::size_t kEquationTextLimit = 256;

// Only the kind and the identity flag are remembered; InitDialog restores no names, variance,
// regressors or formula.
struct EquationSettings {
  int kind = EquationDialogClass::kLinearEquation;
  int identity = 0;
};
constexpr auto& SavedEquation = SavedWizardSettings<EquationSettings>;

}  // namespace

EquationDialogClass::EquationDialogClass(WindowHost& host)
    : RegressionWizardDialogClass(host, EquationDialogTemplate(), kEquationControls) {}

void EquationDialogClass::InitDialog() {
  const EquationSettings& s = SavedEquation();
  // The regressor list is a member that outlives single events, so it is emptied before the user
  // starts to fill it.
  regressors_.Clear();
  FillSeriesCombo(kEquationDependent);
  AddComboItems(kEquationKind, "Linear Equation\nFRML (General)\nFRML (from Linear Specification)");
  SetComboSelection(kEquationKind, s.kind);
  SetCheck(kEquationIdentity, s.identity);
  UpdateKindControls();
}

void EquationDialogClass::UpdateKindControls() {
  const int kind = GetComboSelection(kEquationKind);
  // An identity has no residual variance to give, so its field goes away while the box is checked.
  const bool variance = !IsChecked(kEquationIdentity);
  SetControlShown(kEquationVarianceLabel, variance);
  SetControlShown(kEquationVariance, variance);
  SetFieldText(kEquationListLabel, kind == kGeneralFormula ? "Formula" : "Explanatory Variables");
  SetControlShown(kEquationPick, kind != kGeneralFormula);
  SetFieldText(kEquationParametersLabel,
               kind == kLinearFormula ? "VECTOR for Free Parameters" : "Free Parameters (separated by blanks)");
  SetControlShown(kEquationParametersLabel, kind != kLinearEquation);
  SetControlShown(kEquationParameters, kind != kLinearEquation);
}

int EquationDialogClass::OnControl(int control, int message, int code) {
  if (control == kEquationPick) EditRegressors(kEquationList, regressors_);
  else if (control == kEquationIdentity) ToggleCheck(kEquationIdentity);
  // Runs after each event, since both the kind list and the Identity box decide what is shown.
  UpdateKindControls();
  return 1;
}

// Checks the blank-separated words one at a time and stops at the first bad one, putting the focus
// back on the field. "B0 B1 B2" takes three checks; an empty field takes none and passes, so free
// parameters are optional.
int EquationDialogClass::CheckFreeParameters() {
  std::istringstream words(FieldText(kEquationParameters).substr(0, kEquationTextLimit));
  std::string word;
  while (words >> word) {
    if (!CheckExpressionText(word.c_str(), kParameterReferenceType)) {
      FocusControl(kEquationParameters);
      return 0;
    }
  }
  return 1;
}

int EquationDialogClass::Validate() {
  const int kind = GetComboSelection(kEquationKind);
  // The two FRML kinds may go without a dependent variable.
  if (kind == kLinearEquation && !RequireSelection(kEquationDependent)) return 0;
  if (!GetVariableNameField(kEquationName, kind == kLinearEquation ? typeid_::kEquation : typeid_::kFrmlReal, 1)) return 0;
  // ApplyResults takes the terms from regressors_ and not from the field, so this step has to come
  // first.
  if (kind != kGeneralFormula && !ReadRegressorField(kEquationList, regressors_)) return 0;
  if (kind == kLinearFormula && !GetVariableNameField(kEquationParameters, typeid_::kVectorReal, 1)) return 0;
  if (kind == kGeneralFormula && (!CheckFreeParameters() || !GetRequiredTextField(kEquationList, typeid_::kFormulaReal)))
    return 0;
  double variance = 0;
  // A blank variance passes here, as any result from 0 up is accepted, but ApplyResults writes
  // VARIANCE only when the result is exactly 0.
  return IsChecked(kEquationIdentity) || GetRealField(kEquationVariance, &variance, kNoNumberBound, false, 0) >= 0;
}

void EquationDialogClass::ApplyResults() {
  EquationSettings& s = SavedEquation();
  StartWizardLists();
  BeginInsertion();
  s.kind = GetComboSelection(kEquationKind);
  if (s.kind == kGeneralFormula) {
    // Cut at the same limit as in CheckFreeParameters, so the text written is the text that was
    // checked.
    const std::string parameters = FieldText(kEquationParameters).substr(0, kEquationTextLimit);
    if (!IsBlankString(parameters.c_str())) {
      WizardParameters().Add(parameters.c_str());
      WriteInstructionLine("NONLIN", nullptr, &WizardParameters(), 0);
      // NONLIN and FRML share one parameter list. Without this the free parameters would be
      // repeated on the FRML instruction.
      WizardParameters().Clear();
    }
  }
  s.identity = IsChecked(kEquationIdentity);
  if (s.identity) WizardOptions().Add("IDENTITY");
  AddNameParameter(kEquationName);
  // The FRML kinds may have no dependent variable: then none is written.
  AddSelectedSeries(kEquationDependent, 1);
  double variance = 0;
  if (!s.identity && GetRealField(kEquationVariance, &variance, kNoNumberBound, false, 0) == 0)
    AddFormatted(WizardOptions(), "VARIANCE=%lg", variance);
  if (s.kind == kGeneralFormula) {
    // The formula stays on its instruction's line.
    std::string formula = FieldText(kEquationList).substr(0, kEquationTextLimit);
    // The field is multi-line, so a typed line break would otherwise split the instruction. Each
    // break character becomes one blank.
    for (char& c : formula)
      if (c == '\n' || c == '\r') c = ' ';
    // The parameters go in the order they are written: name F, dependent Y and formula A+B*X give
    // F, Y, =, A+B*X.
    WizardParameters().Add("=");
    WizardParameters().Add(formula.c_str());
  } else if (s.kind == kLinearFormula) {
    WizardOptions().Add("REGRESSORS");
    AddNameOption(kEquationParameters, "VECTOR");
  }
  StringArray regressors;
  regressors_.AppendTextsTo(regressors);
  // The general formula passes no regressors, because regressors_ may still hold terms picked
  // while another kind was selected.
  FinishInstruction(s.kind == kLinearEquation ? "EQUATION" : "FRML", &WizardOptions(), &WizardParameters(),
                    s.kind != kGeneralFormula ? &regressors : nullptr);
}

int EquationDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kEquationDefinitionWizard, context, topic);
}

void RunEquationWizard(WindowHost& host) { RunWizardDialog<EquationDialogClass>(host); }
