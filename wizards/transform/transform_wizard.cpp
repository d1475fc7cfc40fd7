/*
 * Builds one instruction that creates a target series, either from a ready-made operation on a
 * source series or from a typed formula. The chosen list item steers everything: whether the
 * formula field is visible, how the date spins are bounded, which fields Validate insists on, and
 * which instruction ApplyResults writes. ApplyResults reads the controls afresh and depends on
 * Validate having refused an empty selection.
 */
#include "wizards/transform/transform_wizard.h"

#include <string>

#include "core/app/window_requests.h"
#include "gui/framework/string_array.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/transform/transform_menu_commands.h"
#include "wizards/wizard_commands.h"

using platform::ControlKind;
using platform::kStyleNone;

namespace {

// The position of an item is its Item value, Log being 0 and General-Input Formula 6, so the two
// lists must change together.
constexpr const char* kTransformationItems =
    "Log\nSquare Root\nDifference\nGrowth Rate\nRemoved Mean\nPartial Sums (Accumulation)\nGeneral-Input Formula";

// The SET formula of a ready-made item over the source series.
std::string ReadyFormula(int item, const std::string& s) {
  // For a source X, the difference gives X-X{1} and the growth rate (X/X{1}-1), so 105 after 100
  // yields 0.05. The default branch stands for the growth rate; ApplyResults deals with the
  // remaining items before calling this.
  switch (item) {
    case TransformDialogClass::kLog: return "LOG(" + s + ")";
    case TransformDialogClass::kSquareRoot: return "SQRT(" + s + ")";
    case TransformDialogClass::kDifference: return s + "-" + s + "{1}";
    default: return "(" + s + "/" + s + "{1}-1)";
  }
}

}  // namespace

// Static because the constructor needs the result for its base class, before there is an object to
// call a member on.
platform::DialogTemplate TransformDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Basic Transformations";
  t.rect = {0, 0, 400, 120};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {340, 8, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {340, 26, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kTargetLabel), "Create", kStyleNone, {8, 10, 40, 8}},
      {ControlKind::kComboBox, platform::DialogControlId(kTarget), "", kStyleNone, {50, 8, 80, 100}},
      {ControlKind::kStaticText, platform::DialogControlId(kTransformationLabel), "By/As", kStyleNone, {138, 10, 30, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kTransformation), "", kStyleNone, {170, 8, 110, 100}},
      {ControlKind::kStaticText, platform::DialogControlId(kSourceLabel), "From", kStyleNone, {8, 28, 40, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kSource), "", kStyleNone, {50, 26, 80, 100}},
      {ControlKind::kStaticText, platform::DialogControlId(kSampleLabel), "Sample Start and End", kStyleNone, {8, 48, 90, 8}},
      {ControlKind::kStaticText, platform::DialogControlId(kSampleNote), "(Leave Blank for Full Range)", kStyleNone, {100, 48, 120, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kStart), "", kStyleNone, {8, 60, 60, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kStartSpin), "", kStyleNone, {68, 60, 10, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kEnd), "", kStyleNone, {90, 60, 60, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kEndSpin), "", kStyleNone, {150, 60, 10, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kFormulaLabel), "Formula for Transformation", kStyleNone, {8, 82, 120, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kFormula), "", kStyleNone, {8, 94, 380, 12}},
  };
  return t;
}

TransformDialogClass::TransformDialogClass(WindowHost& host) : WizardDialogClass(host, Template(), kControls) {}

void TransformDialogClass::InitDialog() {
  FillSeriesCombo(kSource);
  FillComboFromEnumerator(kTarget, SeriesNameEnumerator, nullptr);
  AddComboItems(kTransformation, kTransformationItems);
  // Selected before ShowFormula runs below, so the dialog opens with the formula field visible.
  SetComboSelection(kTransformation, kGeneralFormula);
  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  seriesControl_ = kSource;
  FocusControl(kTarget);
  ShowFormula();
}

// Label and field are shown or hidden together. This runs at the start and on each message from
// the transformation list, which keeps them in step with the selection.
void TransformDialogClass::ShowFormula() {
  const bool formula = GetComboSelection(kTransformation) == kGeneralFormula;
  SetControlShown(kFormulaLabel, formula);
  SetControlShown(kFormula, formula);
}

int TransformDialogClass::OnControl(int control, int message, int code) {
  if (control == kTransformation) {
    ShowFormula();
  } else if (message == kControlStep && (control == kStartSpin || control == kEndSpin)) {
    // A typed formula need not have a source series, so its dates are stepped open-ended; the
    // ready-made items use the range of the series.
    const int mode = GetComboSelection(kTransformation) == kGeneralFormula ? kRangeOpenEnded : kRangeSeries;
    SpinDateField(control, control == kStartSpin, mode, nullptr, code);
  }
  return 1;
}

int TransformDialogClass::Validate() {
  const int item = GetComboSelection(kTransformation);
  // A negative index means that nothing is selected. It must be caught first, because the checks
  // below compare the item with kGeneralFormula.
  if (item < 0) {
    Requests().Alert("Please Select a Transformation");
    FocusControl(kTransformation);
    return 0;
  }
  if (!CheckDateFields(kStartSpin, kEndSpin)) return 0;
  // The source matters only to the ready-made items and the formula only to the general one, so
  // each is demanded just in its own case.
  if (item != kGeneralFormula && !RequireSelection(kSource)) return 0;
  if (!GetNewNameField(kTarget, 1)) return 0;
  if (item == kGeneralFormula && !GetRequiredTextField(kFormula, typeid_::kFormulaReal)) return 0;
  return 1;
}

void TransformDialogClass::ApplyResults() {
  const int item = GetComboSelection(kTransformation);
  // Room for 16 characters and the closing zero.
  char target[17] = {};
  GetNameField(kTarget, target, true);
  // With a typed formula there may be no source. The name is then empty, which does no harm
  // because that path never uses it.
  SERIES* source = SelectedSeries(kSource);
  const std::string sourceName = source ? source->DisplayName() : std::string();
  // Points into sourceName, which therefore has to stay alive and unchanged until the parameter
  // has been added.
  const char* from = sourceName.c_str();

  StartWizardLists();
  StringArray& parameters = WizardParameters();
  const bool fromSource = item == kRemovedMean || item == kPartialSums;
  // The order of parameters depends on the instruction: DIFF and ACCUM take source, range, target,
  // while SET takes target, range, an equals sign and the formula. A log of X into Y thus ends in
  // = LOG(X), and a removed mean becomes DIFF(CENTER) with X first and Y last.
  parameters.Add(fromSource ? from : target);
  AddRangeFields();
  const char* name = "SET";
  if (item == kRemovedMean) {
    name = "DIFF";
    WizardOptions().Add("CENTER");
    parameters.Add(target);
  } else if (item == kPartialSums) {
    name = "ACCUM";
    parameters.Add(target);
  } else {
    parameters.Add("=");
    if (item == kGeneralFormula) parameters.Add(FieldText(kFormula).c_str());
    else parameters.Add(ReadyFormula(item, sourceName).c_str());
  }
  WriteInstruction(name, &WizardOptions(), &parameters);
}

int TransformDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kTransformationsWizard, context, topic);
}

void RunTransformWizard(WindowHost& host) { RunWizardDialog<TransformDialogClass>(host); }
