/*
 * Runs a modal dialog that the field tests fill, accept or cancel. RunSampleWizard builds the
 * wizard on the stack; InitDialog fills its controls, and OnControl serves the spins and the two
 * "..." buttons. On OK, Validate reads the fields into variables_ and regressors_, and
 * ApplyResults then writes instruction lines from those lists and the remaining fields, so the
 * lists must be read first. The saved header outlives each dialog, and the option and parameter
 * lists are shared through the framework.
 */
#pragma once
// A small wizard built on the framework for the framework's tests: a
// series combo, start and end dates with spins, a target name, a HEADER
// text, a variable list with its "...", a regressor field with its "...".
// OK writes
//   SAMPLE(HEADER=...) series start end target
//   # regressors
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "gui/framework/string_array.h"
#include "wizards/framework/regress_items.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"

// The sample wizard's controls by dialog number.
enum SampleWizardControl : int {
  // Each spin's number is its date field's number plus one, and the spin test relies on it: it
  // reads the field of spin 5 as 5 - 1 = 4. Keep each pair adjacent when adding controls.
  kSampleSeries = 3,
  kSampleStart = 4,
  kSampleStartSpin = 5,
  kSampleEnd = 6,
  kSampleEndSpin = 7,
  kSampleTarget = 8,
  kSampleHeader = 9,
  kSampleVariables = 10,
  kSampleEditVariables = 11,
  kSampleRegressors = 12,
  kSampleEditRegressors = 13,
  // Must name the highest control number, because the constructor passes it to the base class.
  kSampleControls = kSampleEditRegressors,
};

inline platform::DialogTemplate SampleWizardTemplate() {
  using platform::ControlKind;
  platform::DialogTemplate t;
  t.title = "Sample Wizard";
  t.rect = {0, 0, 300, 200};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {180, 180, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", 0, {240, 180, 50, 14}},
      {ControlKind::kDropDownList, platform::DialogControlId(kSampleSeries), "", 0, {8, 8, 100, 80}},
      {ControlKind::kEdit, platform::DialogControlId(kSampleStart), "", 0, {8, 24, 60, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kSampleStartSpin), "", 0, {68, 24, 10, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kSampleEnd), "", 0, {90, 24, 60, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kSampleEndSpin), "", 0, {150, 24, 10, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kSampleTarget), "", 0, {8, 40, 60, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kSampleHeader), "", 0, {8, 56, 200, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kSampleVariables), "", platform::kStyleMultiLine, {8, 72, 200, 24}},
      {ControlKind::kPushButton, platform::DialogControlId(kSampleEditVariables), "...", 0, {210, 72, 16, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kSampleRegressors), "", platform::kStyleMultiLine, {8, 100, 200, 24}},
      {ControlKind::kPushButton, platform::DialogControlId(kSampleEditRegressors), "...", 0, {210, 100, 16, 12}},
  };
  return t;
}

class SampleWizard : public RegressionWizardDialogClass {
 public:
  // Saved settings: what OK stored last.
  static std::string& SavedHeader() {
    static std::string header;
    return header;
  }

  explicit SampleWizard(WindowHost& host, int spinMode = kRangeSample)
      : RegressionWizardDialogClass(host, SampleWizardTemplate(), kSampleControls), spinMode_(spinMode) {}
  void InitDialog() override {
    // These members belong to the base class. They tell it which controls hold the range and the
    // series, so AddRangeFields can later be called without control numbers.
    startSpin_ = kSampleStartSpin;
    endSpin_ = kSampleEndSpin;
    seriesControl_ = kSampleSeries;
    FillSeriesCombo(kSampleSeries);
    SetFieldText(kSampleHeader, SavedHeader().c_str());
  }
  int OnControl(int control, int message, int code) override {
    if (message == kControlStep && (control == kSampleStartSpin || control == kSampleEndSpin)) {
      SpinDateField(control, control == kSampleStartSpin, spinMode_, nullptr, code);
      return 1;
    }
    if (control == kSampleEditVariables) EditVariableList(kSampleVariables, variables_);
    if (control == kSampleEditRegressors) EditRegressors(kSampleRegressors, regressors_);
    return 1;
  }
  int Validate() override {
    // The && chain stops at the first refusal, so one press of OK gives one alert, with the focus
    // on the field at fault.
    return RequireSelection(kSampleSeries) && CheckDateFields(kSampleStartSpin, kSampleEndSpin) && GetNewNameField(kSampleTarget, 0) &&
           CheckTextOptionField(kSampleHeader) && ReadVariableListField(kSampleVariables, variables_) &&
           ReadRegressorField(kSampleRegressors, regressors_);
  }
  void ApplyResults() override {
    // Empties the shared lists, which would otherwise still hold what an earlier wizard put there.
    StartWizardLists();
    SavedHeader() = FieldText(kSampleHeader);
    AddTextOption(kSampleHeader, "HEADER");
    AddSelectedSeries(kSampleSeries, 1);
    // The order of these calls is the order on the line: series, range, target. With blank dates
    // and target y the line reads "SAMPLE X / Y"; without a target the trailing slash is dropped.
    AddRangeFields();
    // Holds 16 characters and the terminator. Here 0 means the name can be added, whereas in
    // Validate a 0 stops OK.
    char target[17] = {};
    if (GetNameField(kSampleTarget, target, false) == 0) WizardParameters().Add(target);
    variables_.Remember();
    BeginInsertion();
    WriteInstructionLine("SAMPLE", &WizardOptions(), &WizardParameters(), 0);
    if (regressors_.Count() > 0) {
      // The parameter list is reused for the regressor line, so the series, range and target must
      // go first or they would be repeated after the "#".
      WizardParameters().Clear();
      regressors_.AppendTextsTo(WizardParameters());
      WriteInstructionLine("#", nullptr, &WizardParameters(), 0);
    }
    EndInsertion();
  }

  DepvarList variables_;
  RegressItemList regressors_;

 private:
  int spinMode_;
};

inline int RunSampleWizard(WindowHost& host, int spinMode = kRangeSample) {
  SampleWizard wizard(host, spinMode);
  return wizard.RunModal();
}
