/*
 * Writes restrictions on the last regression as TEST or RESTRICT instructions followed by "#"
 * lines. RunRegressionTestsWizard makes sure there is a suitable regression, asks for the kind of
 * restriction, then opens the exclusion list or the restriction table; the table serves two kinds,
 * told apart by its general flag. In both of these dialogs InitDialog creates the object that
 * holds the user's choices, so Validate and ApplyResults may run only after it.
 */
#include "wizards/regression_tests/regression_test_wizards.h"

#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "estimation/output/last_regression.h"
#include "gui/framework/string_array.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_text.h"
#include "wizards/regression_tests/regression_test_templates.h"
#include "wizards/regression_tests/regression_tests_menu_commands.h"
#include "wizards/wizard_commands.h"

namespace {

// The capability of a regression on which restrictions can be tested.
constexpr int kTestableRegression = 2;

// "TITLE='...'" when the title field holds more than blanks; "TITLE=\"...\""
// when the title holds an apostrophe.
void AddTitleOption(WizardDialogClass& dialog, int n) {
  const std::string title = dialog.FieldText(n);
  if (IsBlankString(title.c_str())) return;
  WizardOptions().Add(("TITLE=" + QuotedText(title, '\'')).c_str());
}

// Coefficients count from 0 in the code and from 1 in the instruction, so index 0 is written as 1.
void AddCoefficientNumber(StringArray& list, int j) { AddFormatted(list, "%ld", j + 1); }

}  // namespace

RestrictionDialogClass::RestrictionDialogClass(WindowHost& host)
    : EDialog(host, RestrictionChooserTemplate(*host.System()), kChooserControls) {}

void RestrictionDialogClass::InitDialog() {
  kind_ = kExclusionRestrictions;
  SetRadioGroup(kChooserExclusion, 3, kind_);
}

int RestrictionDialogClass::OnControl(int control, int message, int code) {
  if (control >= kChooserExclusion && control <= kChooserGeneral) {
    // The radio buttons stand in the order of the kinds, so the distance from the first button is
    // the kind: control 6 gives 6 - 4 = 2, the general restrictions.
    kind_ = control - kChooserExclusion;
    SetRadioGroup(kChooserExclusion, 3, kind_);
  }
  return 1;
}

int RestrictionDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kRegressionTestsWizard, context, topic);
}

ExclusionDialogClass::ExclusionDialogClass(WindowHost& host)
    : WizardDialogClass(host, ExclusionDialogTemplate(), kRestrictionControls) {}

ExclusionDialogClass::~ExclusionDialogClass() = default;

void ExclusionDialogClass::InitDialog() {
  coefficients_ = std::make_unique<LastRegressList>();
  // The select list works on the coefficients through a raw pointer, so they must be created first
  // and stay alive while the list uses them.
  list_ = std::make_unique<LastRegressSelectList>(coefficients_.get());
  AttachSelectList(kRestrictionItems, list_.get());
  FocusControl(kRestrictionItems);
}

int ExclusionDialogClass::Validate() {
  if (!CheckTextOptionField(kRestrictionTitle)) return 0;
  // At least one selection is required, since the "#" line would otherwise name no coefficient.
  if (coefficients_->SelectedCount() > 0) return 1;
  Requests().Alert("No Regressors Selected");
  return 0;
}

void ExclusionDialogClass::ApplyResults() {
  StartWizardLists();
  WizardOptions().Add("ZEROS");
  AddTitleOption(*this, kRestrictionTitle);
  BeginInsertion();
  WriteInstructionLine("TEST", &WizardOptions(), nullptr, 0);
  // The number written comes from the entry's stored value, not from its place in the list. Stored
  // values 1 and 3 give the line "# 2 4".
  for (int j = 0; j < coefficients_->Count(); ++j)
    if (coefficients_->IsSelected(j)) AddCoefficientNumber(WizardParameters(), static_cast<int>(coefficients_->GetValue(j)));
  WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
  EndInsertion();
}

int ExclusionDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kRegressionTestsWizard, context, topic);
}

ConstantRestrictionDialogClass::ConstantRestrictionDialogClass(WindowHost& host, int general)
    : WizardDialogClass(host, ConstantDialogTemplate(), kRestrictionControls), general_(general) {}

ConstantRestrictionDialogClass::~ConstantRestrictionDialogClass() = default;

void ConstantRestrictionDialogClass::InitDialog() {
  table_ = std::make_unique<LastRegressRestrict>(general_);
  table_->AttachTo(*this, kRestrictionItems);
  table_->SetCurrentCell(0, 0, 1);
  FocusControl(kRestrictionItems);
}

// The last column holds the restriction's right-hand value and is left out. A row of 0, 0 and 5
// therefore has no weights, although its value is not zero.
bool ConstantRestrictionDialogClass::RowHasWeights(int row) const {
  for (int j = 0; j + 1 < table_->Columns(); ++j)
    if (table_->Value(row, j) != 0.0) return true;
  return false;
}

int ConstantRestrictionDialogClass::Validate() {
  // A value typed but not committed counts; a refused one keeps the dialog.
  LastRegressRestrict& t = *table_;
  if (!CheckTextOptionField(kRestrictionTitle)) return 0;
  // The commit has to come before the scan below, which reads the table's values and not the open
  // editor.
  if (t.EditOpen() && t.Editor() && t.Editor()->IsModified() && !t.CommitEditText()) return 0;
  bool any = false;
  for (int row = 0; row < t.Rows() && !any; ++row) {
    // An unused weight is 0 in the general table, but an unused cell is NA in the constant one,
    // where 0 is a real value to test against.
    if (general_) any = RowHasWeights(row);
    else
      for (int j = 0; j < t.Columns() && !any; ++j) any = IsNotNA(t.Value(row, j)) != 0;
  }
  if (any) return 1;
  Requests().Alert("No Test Values Provided");
  FocusControl(kRestrictionItems);
  return 0;
}

void ConstantRestrictionDialogClass::ApplyResults() {
  const LastRegressRestrict& t = *table_;
  StartWizardLists();
  StringArray values;
  BeginInsertion();
  // One row holds a test value for each coefficient. The cells NA, 1.5 and 0 give "# 2 3" and then
  // "# 1.5 0"; the two lists grow together, so numbers and values stay paired.
  if (!general_) {
    for (int j = 0; j < t.Columns(); ++j) {
      if (IsNA(t.Value(0, j))) continue;
      AddCoefficientNumber(WizardParameters(), j);
      AddFormatted(values, "%lg", t.Value(0, j));
    }
    WizardOptions().Add("NOZEROS");
    AddTitleOption(*this, kRestrictionTitle);
    WriteInstructionLine("TEST", &WizardOptions(), nullptr, 0);
    WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
    WriteInstructionLine("#", nullptr, &values, 0);
  } else {
    // Every row that weighs some coefficient is a restriction, wherever
    // all-zero rows stand between them.
    int count = 0;
    // The count goes on the RESTRICT line, ahead of the rows, so it needs a pass of its own. Both
    // passes use RowHasWeights, which keeps the count equal to the number of line pairs that
    // follow.
    for (int row = 0; row < t.Rows(); ++row) count += RowHasWeights(row) ? 1 : 0;
    AddFormatted(WizardParameters(), "%ld", count);
    AddTitleOption(*this, kRestrictionTitle);
    WriteInstructionLine("RESTRICT", &WizardOptions(), &WizardParameters(), 0);
    const int n = t.Columns() - 1;
    for (int row = 0; row < t.Rows(); ++row) {
      if (!RowHasWeights(row)) continue;
      // The parameters still hold the restriction count, or the previous row's numbers, and these
      // would otherwise run into this row's line.
      WizardParameters().Clear();
      values.Clear();
      for (int j = 0; j < n; ++j) {
        if (t.Value(row, j) == 0.0) continue;
        AddCoefficientNumber(WizardParameters(), j);
        AddFormatted(values, "%lg", t.Value(row, j));
      }
      // The right-hand value is written even when it is 0, so the second line has one entry more
      // than the first. Weights 1, 0 and -1 with value 0 give "# 1 3" and "# 1 -1 0".
      AddFormatted(values, "%lg", t.Value(row, n));
      WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
      WriteInstructionLine("#", nullptr, &values, 0);
    }
  }
  EndInsertion();
}

int ConstantRestrictionDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kRegressionTestsWizard, context, topic);
}

void RunRegressionTestsWizard(WindowHost& host) {
  // The regression's image is looked at only once one is known to exist. The capability is tested
  // as a bit, so other bits may be set beside it.
  if (!LastRegressionExists() || !(LastRegressionImage().capabilities & kTestableRegression)) {
    Requests().Alert("No Regression to Use or Regression Isn't Correct Form");
    return;
  }
  // The chooser's constructor dereferences the window system to build its template, so a null one
  // must be caught here.
  if (!host.System()) return;
  RestrictionDialogClass chooser(host);
  // A result of 0 from the chooser ends the wizard before a second dialog opens or anything is
  // written.
  if (!chooser.RunModal()) return;
  if (chooser.Kind() == kExclusionRestrictions) {
    ExclusionDialogClass dialog(host);
    dialog.RunModal();
  } else {
    ConstantRestrictionDialogClass dialog(host, chooser.Kind() == kGeneralRestrictions ? 1 : 0);
    dialog.RunModal();
  }
}
