#pragma once
// A small wizard built on the framework for the framework's tests: a
// series combo (3), start and end dates with spins (4/5, 6/7), a target
// name (8), a HEADER text (9), a variable list (10) with its "..." (11),
// a regressor field (12) with its "..." (13). OK writes
//   SAMPLE(HEADER=...) series start end target
//   # regressors
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "gui/framework/string_array.h"
#include "wizards/framework/regress_items.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"

inline platform::DialogTemplate SampleWizardTemplate() {
  using platform::ControlKind;
  platform::DialogTemplate t;
  t.title = "Sample Wizard";
  t.rect = {0, 0, 300, 200};
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {180, 180, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", 0, {240, 180, 50, 14}},
      {ControlKind::kDropDownList, 1003, "", 0, {8, 8, 100, 80}},
      {ControlKind::kEdit, 1004, "", 0, {8, 24, 60, 12}},
      {ControlKind::kUpDown, 1005, "", 0, {68, 24, 10, 12}},
      {ControlKind::kEdit, 1006, "", 0, {90, 24, 60, 12}},
      {ControlKind::kUpDown, 1007, "", 0, {150, 24, 10, 12}},
      {ControlKind::kEdit, 1008, "", 0, {8, 40, 60, 12}},
      {ControlKind::kEdit, 1009, "", 0, {8, 56, 200, 12}},
      {ControlKind::kEdit, 1010, "", platform::kStyleMultiLine, {8, 72, 200, 24}},
      {ControlKind::kPushButton, 1011, "...", 0, {210, 72, 16, 12}},
      {ControlKind::kEdit, 1012, "", platform::kStyleMultiLine, {8, 100, 200, 24}},
      {ControlKind::kPushButton, 1013, "...", 0, {210, 100, 16, 12}},
  };
  return t;
}

class SampleWizard : public RegressionWizardDialogClass {
 public:
  enum { kSeries = 3, kStart = 4, kStartSpin = 5, kEnd = 6, kEndSpin = 7, kTarget = 8, kHeader = 9,
         kVariables = 10, kEditVariables = 11, kRegressors = 12, kEditRegressors = 13 };
  // Saved settings: what OK stored last.
  static std::string& SavedHeader() {
    static std::string header;
    return header;
  }

  explicit SampleWizard(WindowHost& host, int spinMode = kRangeSample)
      : RegressionWizardDialogClass(host, SampleWizardTemplate(), 13), spinMode_(spinMode) {}
  void InitDialog() override {
    startSpin_ = kStartSpin;
    endSpin_ = kEndSpin;
    seriesControl_ = kSeries;
    FillSeriesCombo(kSeries);
    SetFieldText(kHeader, SavedHeader().c_str());
  }
  int OnControl(int control, int message, int code) override {
    if (message == kControlStep && (control == kStartSpin || control == kEndSpin)) {
      SpinDateField(control, control == kStartSpin, spinMode_, nullptr, code);
      return 1;
    }
    if (control == kEditVariables) EditVariableList(kVariables, variables_);
    if (control == kEditRegressors) EditRegressors(kRegressors, regressors_);
    return 1;
  }
  int Validate() override {
    return RequireSelection(kSeries) && CheckDateFields(kStartSpin, kEndSpin) && GetNewNameField(kTarget, 0) &&
           CheckTextOptionField(kHeader) && ReadVariableListField(kVariables, variables_) &&
           ReadRegressorField(kRegressors, regressors_);
  }
  void ApplyResults() override {
    StartWizardLists();
    SavedHeader() = FieldText(kHeader);
    AddTextOption(kHeader, "HEADER");
    AddSelectedSeries(kSeries, 1);
    AddRangeFields();
    char target[17] = {};
    if (GetNameField(kTarget, target, false) == 0) WizardParameters().Add(target);
    variables_.Remember();
    BeginInsertion();
    WriteInstructionLine("SAMPLE", &WizardOptions(), &WizardParameters(), 0);
    if (regressors_.Count() > 0) {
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
