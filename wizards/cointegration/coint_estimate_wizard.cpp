// "Cointegration Estimation": one of the estimation procedures of the
// table, with its deterministic terms, lags, rank and error-correction
// equations.
#include <memory>
#include <vector>

#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "language/values/type_relations.h"
#include "wizards/cointegration/cointegration_menu_commands.h"
#include "wizards/cointegration/cointegration_tables.h"
#include "wizards/cointegration/cointegration_templates.h"
#include "wizards/cointegration/cointegration_wizards.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/wizard_commands.h"

namespace {

// VECTOR[EQUATION]: the kind, then the element's type id.
int VectorOfEquationsType() {
  const int key[] = {1, 6, -1};
  return BuildNestedType(key);
}

// Picks a procedure by its row in CointEstimateProcedureTable and writes that procedure's
// instruction. The row decides which deterministic terms are offered, how the lag field is
// labelled and whether the rank applies. Settings are remembered only in ApplyResults, which
// relies on Validate for a selected row and a variable list already read.
class CointEstimateDialogClass : public WizardDialogClass {
 public:

  explicit CointEstimateDialogClass(WindowHost& host)
      : WizardDialogClass(host, CointEstimateDialogTemplate(), kCointEstimateControls) {}

  void InitDialog() override {
    const CointEstimateSettings& saved = SavedCointEstimateSettings();
    // The field text is written only when the series window supplied variables, which keeps the
    // text and variables_ in step.
    if (variables_.FillFromSeriesWindow()) WriteListField(kCointVariables, variables_);
    std::vector<const char*> texts;
    // Texts go in table order, so a selected row number is also the index of its procedure in the
    // table.
    for (const CointEstimateProcedure& row : CointEstimateProcedureTable) texts.push_back(row.text);
    procedures_ = std::make_unique<CointSelectList>(texts);
    AttachSelectList(kCointProcedures, procedures_.get());
    procedures_->SelectRow(saved.row);
    ListContentsChanged(kCointProcedures);
    // allowed_ must be the list the combo is filled from, since UpdateProcedureControls below
    // reads the selection back through it.
    allowed_ = CointEstimateProcedureTable[saved.row].allowed;
    FillDeterministicCombo(*this, kCointDeterministic, allowed_, saved.deterministic);
    startSpin_ = kCointStartSpin;
    endSpin_ = kCointEndSpin;
    // The variables come from a list field, so no single series control is named.
    seriesControl_ = 0;
    // A remembered -1 means the lag field was left without a number, so it starts blank again.
    if (saved.lags >= 0) SetFieldTextF(kCointLags, "%ld", saved.lags);
    SetFieldTextF(kCointEstimateRank, "%ld", saved.rank);
    FocusControl(kCointVariables);
    UpdateProcedureControls();
  }

  // Adapts the dialog to the selected procedure; with no row selected it leaves everything as it
  // stands.
  void UpdateProcedureControls() {
    const int row = procedures_->SelectedRow();
    if (row < 0) return;
    const CointEstimateProcedure& procedure = CointEstimateProcedureTable[row];
    // The code must be read before allowed_ changes, because the selection belongs to the old
    // list. Passing it to the refill carries the chosen term over to the new procedure.
    const int code = SelectedDeterministicCode(*this, kCointDeterministic, allowed_);
    allowed_ = procedure.allowed;
    FillDeterministicCombo(*this, kCointDeterministic, allowed_, code);
    EnableControl(kCointLagLabel, true);
    EnableControl(kCointLags, true);
    SetFieldTextF(kCointLagLabel, "Number of %s", procedure.lagLabel);
    // Relies on the rank label, field and spin having consecutive control numbers.
    for (int n = kCointEstimateRankLabel; n <= kCointEstimateRankSpin; ++n) EnableControl(n, procedure.rank == 1);
  }

  // Steps are handled apart and return early; of the other events, only the edit button and the
  // procedure list need work.
  int OnControl(int control, int message, int code) override {
    if (message == kControlStep) {
      if (control == kCointStartSpin || control == kCointEndSpin)
        SpinDateField(control, control == kCointStartSpin, kRangeSeries, nullptr, code);
      if (control == kCointLagSpin) StepIntegerField(kCointLags, code, 0, kNoIntegerBound, 0);
      if (control == kCointEstimateRankSpin) StepIntegerField(kCointEstimateRank, code, 0, kNoIntegerBound, 0);
      return 1;
    }
    if (control == kCointEditVariables) EditVariableList(kCointVariables, variables_);
    if (control == kCointProcedures) UpdateProcedureControls();
    return 1;
  }

  // Reads the typed variables into variables_ first, so that the count and the later instruction
  // use the current text.
  int Validate() override {
    if (!ReadVariableListField(kCointVariables, variables_)) return 0;
    if (variables_.Count() == 0) return RefuseField(kCointVariables, "You need at least one endogenous variable");
    if (!CheckDateFields(kCointStartSpin, kCointEndSpin)) return 0;
    // ApplyResults uses the row as a table index, so a missing selection has to be refused here.
    if (procedures_->SelectedRow() < 0) {
      Requests().Alert("Please choose an estimation procedure");
      FocusControl(kCointProcedures);
      return 0;
    }
    double value = 0;
    if (GetRealField(kCointLags, &value, kNoNumberBound, false, 0) < 0) return 0;
    // The rank text is checked even when the procedure takes no rank.
    if (GetRealField(kCointEstimateRank, &value, kNoNumberBound, false, 0) < 0) return 0;
    return GetVariableNameField(kCointEstimateEquations, VectorOfEquationsType(), 0);
  }

  void ApplyResults() override {
    CointEstimateSettings& saved = SavedCointEstimateSettings();
    StartWizardLists();
    AddRangeFields();
    const int row = procedures_->SelectedRow();
    const CointEstimateProcedure& procedure = CointEstimateProcedureTable[row];
    saved.row = row;
    saved.deterministic = SelectedDeterministicCode(*this, kCointDeterministic, allowed_);
    // A term with a null option adds nothing to the instruction.
    if (const char* option = DeterministicTermTable[saved.deterministic].option) WizardOptions().Add(option);
    double value = 0;
    char option[64];
    // Only a result of 0 means a number was read: 4 gives LAGS=4 and is remembered. Otherwise no
    // option is written and -1 is kept as the mark of a blank field.
    if (GetRealField(kCointLags, &value, kNoNumberBound, false, 0) == 0) {
      saved.lags = static_cast<int>(value);
      FormatToBuffer(option, sizeof option, "LAGS=%d", saved.lags);
      WizardOptions().Add(option);
    } else {
      saved.lags = -1;
    }
    // For a procedure without a rank the remembered rank is kept, ready for the next one that uses
    // it.
    if (procedure.rank == 1 && GetRealField(kCointEstimateRank, &value, kNoNumberBound, false, 0) == 0) {
      saved.rank = static_cast<int>(value);
      FormatToBuffer(option, sizeof option, "RANK=%d", saved.rank);
      WizardOptions().Add(option);
    }
    char name[17] = {};
    if (GetNameField(kCointEstimateEquations, name, false) == 0) AddWizardOption(name, "ECT=");
    // The variable names travel in a list of their own, apart from the options and parameters.
    StringArray names;
    variables_.AppendNamesTo(names);
    variables_.Remember();
    WriteInstruction(procedure.procedure, &WizardOptions(), &WizardParameters(), &names);
  }

  int GetHelpTopic(int* context, const char** topic) override {
    return WizardCommands().HelpOf(command::kCointegrationEstimationWizard, context, topic);
  }

 private:
  DepvarList variables_;
  std::unique_ptr<CointSelectList> procedures_;
  // Points at the first row's list from the start, so it is never null before InitDialog sets it.
  const int* allowed_ = CointEstimateProcedureTable[0].allowed;
};

}  // namespace

// Builds the dialog without running it and hands ownership to the caller.
std::unique_ptr<WizardDialogClass> MakeCointEstimateDialog(WindowHost& host) {
  return std::make_unique<CointEstimateDialogClass>(host);
}

void RunCointEstimateWizard(WindowHost& host) { RunWizardDialog<CointEstimateDialogClass>(host); }
