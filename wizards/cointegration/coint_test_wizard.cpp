// "Cointegration Test": one of the test procedures of the table, with its
// deterministic terms, lags, lag selection and (Gregory-Hansen) break.
#include <memory>
#include <vector>

#include "core/app/framework_hooks.h"
#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "wizards/cointegration/cointegration_tables.h"
#include "wizards/cointegration/cointegration_templates.h"
#include "wizards/cointegration/cointegration_wizards.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"

namespace {

constexpr int kCointTestControls = 27;
constexpr const char* kLagMethodItems = "Fixed\nAIC (Akaike)\nBIC/SBC/Schwarz\nHannan-Quinn\nGeneral-to-Specific";
constexpr const char* kLagMethodOptions[] = {nullptr, "METHOD=AIC", "METHOD=BIC", "METHOD=HQ", "METHOD=GTOS"};
constexpr int kGeneralToSpecific = 4;
constexpr int kMaxBreaks = 3;

class CointTestDialogClass : public WizardDialogClass {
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
    kMethodLabel = 19,
    kMethod = 20,
    kSignifLabel = 21,
    kSignif = 22,
    kBreakLabel = 23,
    kBreak = 24,
    kBreaksLabel = 25,
    kBreaks = 26,
    kBreaksSpin = 27
  };

  explicit CointTestDialogClass(WindowHost& host)
      : WizardDialogClass(host, CointTestDialogTemplate(), kCointTestControls) {}

  void InitDialog() override {
    const CointTestSettings& saved = SavedCointTestSettings();
    if (variables_.FillFromSeriesWindow()) WriteListField(kVariables, variables_);
    AddComboItems(kMethod, kLagMethodItems);
    SetComboSelection(kMethod, saved.lagMethod);
    std::vector<const char*> texts;
    for (const CointTestProcedure& row : CointTestProcedureTable) texts.push_back(row.text);
    procedures_ = std::make_unique<CointSelectList>(texts);
    AttachSelectList(kProcedures, procedures_.get());
    procedures_->SelectRow(saved.row);
    ListContentsChanged(kProcedures);
    allowed_ = CointTestProcedureTable[saved.row].allowed;
    FillDeterministicCombo(*this, kDeterministic, allowed_, saved.deterministic);
    AddComboItems(kBreak, "Intercept Only\nFull Break (all coefficients)");
    SetComboSelection(kBreak, saved.breakType);
    startSpin_ = kStartSpin;
    endSpin_ = kEndSpin;
    seriesControl_ = 0;
    if (saved.lags >= 0) SetFieldTextF(kLags, "%ld", saved.lags);
    SetFieldTextF(kBreaks, "%ld", 0);
    SetFieldTextF(kSignif, "%lg", saved.significance);
    FocusControl(kVariables);
    UpdateProcedureControls();
  }

  void UpdateProcedureControls() {
    const int row = procedures_->SelectedRow();
    if (row < 0) return;
    const CointTestProcedure& procedure = CointTestProcedureTable[row];
    const int code = SelectedDeterministicCode(*this, kDeterministic, allowed_);
    allowed_ = procedure.allowed;
    FillDeterministicCombo(*this, kDeterministic, allowed_, code);
    const bool gregoryHansen = row == kGregoryHansenRow;
    SetFieldTextF(kBreaks, "%ld", gregoryHansen ? 1 : 0);
    for (int n = kBreaksLabel; n <= kBreaksSpin; ++n) EnableControl(n, false);
    EnableControl(kBreakLabel, gregoryHansen);
    EnableControl(kBreak, gregoryHansen);
    SetFieldText(kLagLabel, row == kPhillipsOuliarisRow ? "Number of (Window) Lags" : "Number of (Augmenting) Lags");
    EnableControl(kLagLabel, true);
    EnableControl(kLags, true);
    const bool method = procedure.lagMethod == 1;
    EnableControl(kMethodLabel, method);
    EnableControl(kMethod, method);
    const bool signif = method && GetComboSelection(kMethod) == kGeneralToSpecific;
    EnableControl(kSignifLabel, signif);
    EnableControl(kSignif, signif);
  }

  int OnControl(int control, int message, int code) override {
    if (message == kControlStep) {
      if (control == kStartSpin || control == kEndSpin)
        SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
      if (control == kLagSpin) StepIntegerField(kLags, code, 0, kNoIntegerBound, 0);
      if (control == kBreaksSpin) StepIntegerField(kBreaks, code, 0, kMaxBreaks, 0);
      return 1;
    }
    if (control == kEditVariables) EditVariableList(kVariables, variables_);
    if (control == kProcedures || control == kMethod) UpdateProcedureControls();
    return 1;
  }

  int Validate() override {
    if (!ReadVariableListField(kVariables, variables_)) return 0;
    if (variables_.Count() == 0) return RefuseField(kVariables, "You need at least one endogenous variable");
    if (!CheckDateFields(kStartSpin, kEndSpin)) return 0;
    const int row = procedures_->SelectedRow();
    if (row < 0) {
      AlertHook("Please choose a testing procedure");
      FocusControl(kProcedures);
      return 0;
    }
    double value = 0;
    if (GetRealField(kLags, &value, kNoNumberBound, false, 0) < 0) return 0;
    // The significance level is checked with the other fields, not found
    // wrong while the text is written.
    if (GeneralToSpecific(row) && GetRealField(kSignif, &value, 1, false, 0) < 0) return 0;
    return 1;
  }

  void ApplyResults() override {
    CointTestSettings& saved = SavedCointTestSettings();
    StartWizardLists();
    AddRangeFields();
    const int row = procedures_->SelectedRow();
    const CointTestProcedure& procedure = CointTestProcedureTable[row];
    saved.row = row;
    saved.deterministic = SelectedDeterministicCode(*this, kDeterministic, allowed_);
    if (const char* option = DeterministicTermTable[saved.deterministic].option) WizardOptions().Add(option);
    double value = 0;
    if (GetRealField(kLags, &value, kNoNumberBound, false, 0) == 0) {
      saved.lags = static_cast<int>(value);
      AddNumberOption("LAGS=%d", saved.lags);
    } else {
      saved.lags = -1;
    }
    if (procedure.lagMethod == 1) {
      const int method = GetComboSelection(kMethod);
      saved.lagMethod = method < 0 ? 0 : method;
      if (const char* option = kLagMethodOptions[saved.lagMethod]) WizardOptions().Add(option);
      if (saved.lagMethod == kGeneralToSpecific) {
        double signif = 0;
        if (GetRealField(kSignif, &signif, 1, false, 0) != 0) signif = 0;
        saved.significance = signif;
        char option[64];
        FormatToBuffer(option, sizeof option, "SIGNIF=%lg", signif);
        WizardOptions().Add(option);
      }
    }
    if (row == kGregoryHansenRow) {
      saved.breakType = GetComboSelection(kBreak) == 1 ? 1 : 0;
      WizardOptions().Add(saved.breakType == 1 ? "BREAK=ALL" : "BREAK=INTERCEPT");
    }
    StringArray names;
    variables_.AppendNamesTo(names);
    variables_.Remember();
    WriteInstruction(procedure.procedure, &WizardOptions(), &WizardParameters(), &names);
  }

  int GetHelpTopic(int* context, const char** topic) override {
    *context = kCointegrationTestHelpContext;
    *topic = "dialogwizcointegrationtestwizard";
    return 1;
  }

 private:
  bool GeneralToSpecific(int row) {
    return CointTestProcedureTable[row].lagMethod == 1 && GetComboSelection(kMethod) == kGeneralToSpecific;
  }
  static void AddNumberOption(const char* format, int value) {
    char option[64];
    FormatToBuffer(option, sizeof option, format, value);
    WizardOptions().Add(option);
  }

  DepvarList variables_;
  std::unique_ptr<CointSelectList> procedures_;
  const int* allowed_ = CointTestProcedureTable[0].allowed;
};

}  // namespace

CointTestSettings& SavedCointTestSettings() {
  static CointTestSettings settings;
  return settings;
}

std::unique_ptr<WizardDialogClass> MakeCointTestDialog(WindowHost& host) {
  return std::make_unique<CointTestDialogClass>(host);
}

void RunCointTestWizard(WindowHost& host) { MakeCointTestDialog(host)->RunModal(); }
