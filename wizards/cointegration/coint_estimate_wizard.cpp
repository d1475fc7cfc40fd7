// "Cointegration Estimation": one of the estimation procedures of the
// table, with its deterministic terms, lags, rank and error-correction
// equations.
#include <memory>
#include <vector>

#include "core/app/framework_hooks.h"
#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "language/values/type_relations.h"
#include "wizards/cointegration/cointegration_tables.h"
#include "wizards/cointegration/cointegration_templates.h"
#include "wizards/cointegration/cointegration_wizards.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"

namespace {

constexpr int kCointEstimateControls = 23;

// VECTOR[EQUATION]: the kind, then the element's type id.
int VectorOfEquationsType() {
  const int key[] = {1, 6, -1};
  return BuildNestedType(key);
}

class CointEstimateDialogClass : public WizardDialogClass {
 public:
  enum {
    kVariables = 4,
    kEditVariables = 5,
    kProcedures = 7,
    kStartSpin = 11,
    kEndSpin = 13,
    kDeterministic = 15,
    kLagLabel = 16,
    kLags = 17,
    kLagSpin = 18,
    kRankLabel = 19,
    kRank = 20,
    kRankSpin = 21,
    kEquations = 23
  };

  explicit CointEstimateDialogClass(WindowHost& host)
      : WizardDialogClass(host, CointEstimateDialogTemplate(), kCointEstimateControls) {}

  void InitDialog() override {
    const CointEstimateSettings& saved = SavedCointEstimateSettings();
    if (variables_.FillFromSeriesWindow()) WriteListField(kVariables, variables_);
    std::vector<const char*> texts;
    for (const CointEstimateProcedure& row : CointEstimateProcedureTable) texts.push_back(row.text);
    procedures_ = std::make_unique<CointSelectList>(texts);
    AttachSelectList(kProcedures, procedures_.get());
    procedures_->SelectRow(saved.row);
    ListContentsChanged(kProcedures);
    allowed_ = CointEstimateProcedureTable[saved.row].allowed;
    FillDeterministicCombo(*this, kDeterministic, allowed_, saved.deterministic);
    startSpin_ = kStartSpin;
    endSpin_ = kEndSpin;
    seriesControl_ = 0;
    if (saved.lags >= 0) SetFieldTextF(kLags, "%ld", saved.lags);
    SetFieldTextF(kRank, "%ld", saved.rank);
    FocusControl(kVariables);
    UpdateProcedureControls();
  }

  void UpdateProcedureControls() {
    const int row = procedures_->SelectedRow();
    if (row < 0) return;
    const CointEstimateProcedure& procedure = CointEstimateProcedureTable[row];
    const int code = SelectedDeterministicCode(*this, kDeterministic, allowed_);
    allowed_ = procedure.allowed;
    FillDeterministicCombo(*this, kDeterministic, allowed_, code);
    EnableControl(kLagLabel, true);
    EnableControl(kLags, true);
    SetFieldTextF(kLagLabel, "Number of %s", procedure.lagLabel);
    for (int n = kRankLabel; n <= kRankSpin; ++n) EnableControl(n, procedure.rank == 1);
  }

  int OnControl(int control, int message, int code) override {
    if (message == kControlStep) {
      if (control == kStartSpin || control == kEndSpin)
        SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
      if (control == kLagSpin) StepIntegerField(kLags, code, 0, kNoIntegerBound, 0);
      if (control == kRankSpin) StepIntegerField(kRank, code, 0, kNoIntegerBound, 0);
      return 1;
    }
    if (control == kEditVariables) EditVariableList(kVariables, variables_);
    if (control == kProcedures) UpdateProcedureControls();
    return 1;
  }

  int Validate() override {
    if (!ReadVariableListField(kVariables, variables_)) return 0;
    if (variables_.Count() == 0) return RefuseField(kVariables, "You need at least one endogenous variable");
    if (!CheckDateFields(kStartSpin, kEndSpin)) return 0;
    if (procedures_->SelectedRow() < 0) {
      AlertHook("Please choose an estimation procedure");
      FocusControl(kProcedures);
      return 0;
    }
    double value = 0;
    if (GetRealField(kLags, &value, kNoNumberBound, false, 0) < 0) return 0;
    if (GetRealField(kRank, &value, kNoNumberBound, false, 0) < 0) return 0;
    return GetVariableNameField(kEquations, VectorOfEquationsType(), 0);
  }

  void ApplyResults() override {
    CointEstimateSettings& saved = SavedCointEstimateSettings();
    StartWizardLists();
    AddRangeFields();
    const int row = procedures_->SelectedRow();
    const CointEstimateProcedure& procedure = CointEstimateProcedureTable[row];
    saved.row = row;
    saved.deterministic = SelectedDeterministicCode(*this, kDeterministic, allowed_);
    if (const char* option = DeterministicTermTable[saved.deterministic].option) WizardOptions().Add(option);
    double value = 0;
    char option[64];
    if (GetRealField(kLags, &value, kNoNumberBound, false, 0) == 0) {
      saved.lags = static_cast<int>(value);
      FormatToBuffer(option, sizeof option, "LAGS=%d", saved.lags);
      WizardOptions().Add(option);
    } else {
      saved.lags = -1;
    }
    if (procedure.rank == 1 && GetRealField(kRank, &value, kNoNumberBound, false, 0) == 0) {
      saved.rank = static_cast<int>(value);
      FormatToBuffer(option, sizeof option, "RANK=%d", saved.rank);
      WizardOptions().Add(option);
    }
    char name[17] = {};
    if (GetNameField(kEquations, name, false) == 0) AddWizardOption(name, "ECT=");
    StringArray names;
    variables_.AppendNamesTo(names);
    variables_.Remember();
    WriteInstruction(procedure.procedure, &WizardOptions(), &WizardParameters(), &names);
  }

  int GetHelpTopic(int* context, const char** topic) override {
    *context = kCointegrationEstimateHelpContext;
    *topic = "dialogcointegrationestimationwizard";
    return 1;
  }

 private:
  DepvarList variables_;
  std::unique_ptr<CointSelectList> procedures_;
  const int* allowed_ = CointEstimateProcedureTable[0].allowed;
};

}  // namespace

CointEstimateSettings& SavedCointEstimateSettings() {
  static CointEstimateSettings settings;
  return settings;
}

std::unique_ptr<WizardDialogClass> MakeCointEstimateDialog(WindowHost& host) {
  return std::make_unique<CointEstimateDialogClass>(host);
}

void RunCointEstimateWizard(WindowHost& host) { MakeCointEstimateDialog(host)->RunModal(); }
