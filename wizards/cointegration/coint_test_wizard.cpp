// "Cointegration Test": one of the test procedures of the table, with its
// deterministic terms, lags, lag selection and (Gregory-Hansen) break.
#include <memory>
#include <vector>

#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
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

// The order of these items must match kLagMethodOptions, because the combo position is used as the
// index there. Position 2 gives METHOD=BIC, and position 0, the fixed choice, has no option.
constexpr const char* kLagMethodItems = "Fixed\nAIC (Akaike)\nBIC/SBC/Schwarz\nHannan-Quinn\nGeneral-to-Specific";
constexpr const char* kLagMethodOptions[] = {nullptr, "METHOD=AIC", "METHOD=BIC", "METHOD=HQ", "METHOD=GTOS"};
// The position of the last item in both lists above; it decides whether the significance level is
// used.
constexpr int kGeneralToSpecific = 4;
constexpr int kMaxBreaks = 3;

// Picks a test by its row in CointTestProcedureTable and writes that procedure's instruction.
// UpdateProcedureControls fits the fields to the row and to the lag method, Validate checks them,
// and ApplyResults writes the options and remembers the settings. allowed_ always has to be the
// list that the deterministic combo was last filled from.
class CointTestDialogClass : public WizardDialogClass {
 public:

  explicit CointTestDialogClass(WindowHost& host)
      : WizardDialogClass(host, CointTestDialogTemplate(), kCointTestControls) {}

  void InitDialog() override {
    const CointTestSettings& saved = SavedCointTestSettings();
    if (variables_.FillFromSeriesWindow()) WriteListField(kCointVariables, variables_);
    AddComboItems(kCointTestMethod, kLagMethodItems);
    // The method must be selected before UpdateProcedureControls runs at the end, since that
    // decides from it whether the significance field is enabled.
    SetComboSelection(kCointTestMethod, saved.lagMethod);
    std::vector<const char*> texts;
    // Table order is kept, so the selected row serves directly as the table index.
    for (const CointTestProcedure& row : CointTestProcedureTable) texts.push_back(row.text);
    procedures_ = std::make_unique<CointSelectList>(texts);
    AttachSelectList(kCointProcedures, procedures_.get());
    procedures_->SelectRow(saved.row);
    ListContentsChanged(kCointProcedures);
    allowed_ = CointTestProcedureTable[saved.row].allowed;
    FillDeterministicCombo(*this, kCointDeterministic, allowed_, saved.deterministic);
    AddComboItems(kCointTestBreak, "Intercept Only\nFull Break (all coefficients)");
    SetComboSelection(kCointTestBreak, saved.breakType);
    startSpin_ = kCointStartSpin;
    endSpin_ = kCointEndSpin;
    seriesControl_ = 0;
    // A remembered -1 stands for no number in the field, which then stays blank.
    if (saved.lags >= 0) SetFieldTextF(kCointLags, "%ld", saved.lags);
    SetFieldTextF(kCointTestBreaks, "%ld", 0);
    SetFieldTextF(kCointTestSignif, "%lg", saved.significance);
    FocusControl(kCointVariables);
    // Comes last because it reads the procedure list and both the method and deterministic combos
    // filled above.
    UpdateProcedureControls();
  }

  // Runs after a change of procedure or lag method. Without a selected row it changes nothing.
  void UpdateProcedureControls() {
    const int row = procedures_->SelectedRow();
    if (row < 0) return;
    const CointTestProcedure& procedure = CointTestProcedureTable[row];
    // Reads the term through the old allowed_ before the next line replaces it; the code then
    // carries the choice into the refilled combo.
    const int code = SelectedDeterministicCode(*this, kCointDeterministic, allowed_);
    allowed_ = procedure.allowed;
    FillDeterministicCombo(*this, kCointDeterministic, allowed_, code);
    const bool gregoryHansen = row == kGregoryHansenRow;
    // The number of breaks follows from the procedure, 1 for Gregory-Hansen and 0 otherwise, and
    // its controls are disabled in either case. Only the break type is left to choose.
    SetFieldTextF(kCointTestBreaks, "%ld", gregoryHansen ? 1 : 0);
    for (int n = kCointTestBreaksLabel; n <= kCointTestBreaksSpin; ++n) EnableControl(n, false);
    EnableControl(kCointTestBreakLabel, gregoryHansen);
    EnableControl(kCointTestBreak, gregoryHansen);
    // The lag field is shared by the procedures, so its label says what the number means for the
    // selected one.
    SetFieldText(kCointLagLabel, row == kPhillipsOuliarisRow ? "Number of (Window) Lags" : "Number of (Augmenting) Lags");
    EnableControl(kCointLagLabel, true);
    EnableControl(kCointLags, true);
    const bool method = procedure.lagMethod == 1;
    EnableControl(kCointTestMethodLabel, method);
    EnableControl(kCointTestMethod, method);
    // The level needs both a procedure that takes a lag method and General-to-Specific as the
    // method. Position 4 left in the combo is not enough when the procedure takes no method.
    const bool signif = method && GetComboSelection(kCointTestMethod) == kGeneralToSpecific;
    EnableControl(kCointTestSignifLabel, signif);
    EnableControl(kCointTestSignif, signif);
  }

  int OnControl(int control, int message, int code) override {
    if (message == kControlStep) {
      if (control == kCointStartSpin || control == kCointEndSpin)
        SpinDateField(control, control == kCointStartSpin, kRangeSeries, nullptr, code);
      // The spin steps the lag field from a lower bound of 0, with no upper bound.
      if (control == kCointLagSpin) StepIntegerField(kCointLags, code, 0, kNoIntegerBound, 0);
      if (control == kCointTestBreaksSpin) StepIntegerField(kCointTestBreaks, code, 0, kMaxBreaks, 0);
      return 1;
    }
    if (control == kCointEditVariables) EditVariableList(kCointVariables, variables_);
    // The method combo is included because the significance field depends on it as well as on the
    // procedure.
    if (control == kCointProcedures || control == kCointTestMethod) UpdateProcedureControls();
    return 1;
  }

  // Checks in turn the variables, dates, procedure and numbers, and returns 0 at the first that
  // fails. The variable list is read into variables_ here, and ApplyResults uses it from there.
  int Validate() override {
    if (!ReadVariableListField(kCointVariables, variables_)) return 0;
    if (variables_.Count() == 0) return RefuseField(kCointVariables, "You need at least one endogenous variable");
    if (!CheckDateFields(kCointStartSpin, kCointEndSpin)) return 0;
    const int row = procedures_->SelectedRow();
    // Must come before GeneralToSpecific and ApplyResults, which both index the procedure table
    // with this row.
    if (row < 0) {
      Requests().Alert("Please choose a testing procedure");
      FocusControl(kCointProcedures);
      return 0;
    }
    double value = 0;
    if (GetRealField(kCointLags, &value, kNoNumberBound, false, 0) < 0) return 0;
    // The significance level is checked with the other fields, not found
    // wrong while the text is written.
    if (GeneralToSpecific(row) && GetRealField(kCointTestSignif, &value, 1, false, 0) < 0) return 0;
    return 1;
  }

  // Writes the options in a fixed order: deterministic term, lags, lag method with its level, then
  // break. Settings that the chosen procedure does not use keep their remembered values.
  void ApplyResults() override {
    CointTestSettings& saved = SavedCointTestSettings();
    StartWizardLists();
    AddRangeFields();
    const int row = procedures_->SelectedRow();
    const CointTestProcedure& procedure = CointTestProcedureTable[row];
    saved.row = row;
    saved.deterministic = SelectedDeterministicCode(*this, kCointDeterministic, allowed_);
    if (const char* option = DeterministicTermTable[saved.deterministic].option) WizardOptions().Add(option);
    double value = 0;
    // A result of 0 means a number was read, so 2 gives LAGS=2. Anything else writes no option and
    // remembers -1.
    if (GetRealField(kCointLags, &value, kNoNumberBound, false, 0) == 0) {
      saved.lags = static_cast<int>(value);
      AddNumberOption("LAGS=%d", saved.lags);
    } else {
      saved.lags = -1;
    }
    if (procedure.lagMethod == 1) {
      const int method = GetComboSelection(kCointTestMethod);
      // With nothing selected the combo gives a negative position, which is turned into 0 so that
      // it can index the option table.
      saved.lagMethod = method < 0 ? 0 : method;
      if (const char* option = kLagMethodOptions[saved.lagMethod]) WizardOptions().Add(option);
      if (saved.lagMethod == kGeneralToSpecific) {
        double signif = 0;
        // A field without a number gives 0, so the option is still written. A level of 0.05 gives
        // SIGNIF=0.05.
        if (GetRealField(kCointTestSignif, &signif, 1, false, 0) != 0) signif = 0;
        saved.significance = signif;
        char option[64];
        FormatToBuffer(option, sizeof option, "SIGNIF=%lg", signif);
        WizardOptions().Add(option);
      }
    }
    if (row == kGregoryHansenRow) {
      // Only position 1 means a full break; position 0 and no selection both give BREAK=INTERCEPT.
      saved.breakType = GetComboSelection(kCointTestBreak) == 1 ? 1 : 0;
      WizardOptions().Add(saved.breakType == 1 ? "BREAK=ALL" : "BREAK=INTERCEPT");
    }
    StringArray names;
    variables_.AppendNamesTo(names);
    // Done on OK only, after the names were collected for the instruction.
    variables_.Remember();
    WriteInstruction(procedure.procedure, &WizardOptions(), &WizardParameters(), &names);
  }

  int GetHelpTopic(int* context, const char** topic) override {
    return WizardCommands().HelpOf(command::kCointegrationTestWizard, context, topic);
  }

 private:
  // The row must be a valid table index. The table is tested first, so the combo counts only for
  // procedures that take a lag method.
  bool GeneralToSpecific(int row) {
    return CointTestProcedureTable[row].lagMethod == 1 && GetComboSelection(kCointTestMethod) == kGeneralToSpecific;
  }
  // The format must take exactly one int, and the finished option has to fit in 64 characters with
  // its terminator.
  static void AddNumberOption(const char* format, int value) {
    char option[64];
    FormatToBuffer(option, sizeof option, format, value);
    WizardOptions().Add(option);
  }

  DepvarList variables_;
  std::unique_ptr<CointSelectList> procedures_;
  // Starts on the first row's list so that it points at a real list before InitDialog runs.
  const int* allowed_ = CointTestProcedureTable[0].allowed;
};

}  // namespace

// The caller receives a dialog that has not been run yet and owns it.
std::unique_ptr<WizardDialogClass> MakeCointTestDialog(WindowHost& host) {
  return std::make_unique<CointTestDialogClass>(host);
}

void RunCointTestWizard(WindowHost& host) { RunWizardDialog<CointTestDialogClass>(host); }
