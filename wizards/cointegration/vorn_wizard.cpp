// "VORN Cointegration": a call of the add-on procedure VORN, preceded by a
// SOURCE line for "vorn.src" while VORN is not yet a procedure.
#include <string>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/io/unit_settings.h"
#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "language/interpreter/procedure_files.h"
#include "language/values/symbols.h"
#include "wizards/cointegration/cointegration_menu_commands.h"
#include "wizards/cointegration/cointegration_templates.h"
#include "wizards/cointegration/cointegration_wizards.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_text.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/wizard_commands.h"

namespace {

// Runs the VORN dialog from prefilled fields to inserted instructions. InitDialog restores the
// last settings, Validate checks the fields and settles where the procedure comes from, and
// ApplyResults writes the lines. ApplyResults relies on variables_, state_ and path_ as Validate
// left them, so it must follow a successful Validate. These items are separated by line breaks,
// and their order fixes the index used for the options below and for the saved setting.
constexpr const char* kVORNDeterministicItems =
    "None\nRestricted Constant (CIMEAN)\nUnrestricted Constant (DRIFT)\nRestricted Trend";
// Parallel to the items above: choice 3, Restricted Trend, gives DETTREND=CIDRIFT. A new entry
// must go into both lists at the same position, and the bound of 4 in ApplyResults must grow with
// them.
constexpr const char* kVORNDeterministicOptions[] = {"DETTREND=NONE", "DETTREND=CIMEAN", "DETTREND=DRIFT",
                                                     "DETTREND=CIDRIFT"};

class VORNDialogClass : public WizardDialogClass {
 public:
  // Where VORN stands for this opening: not looked for, a procedure
  // already, or its file found (the SOURCE line loads it).
  enum ProcedureState { kNotLookedFor = 0, kLoaded = 1, kFileFound = 2 };

  explicit VORNDialogClass(WindowHost& host) : WizardDialogClass(host, VORNDialogTemplate(), kVORNControls) {}

  void InitDialog() override {
    const VORNSettings& saved = SavedVORNSettings();
    // Each opening looks for VORN afresh, since it may have been loaded since the last one.
    state_ = kNotLookedFor;
    startSpin_ = kVORNStartSpin;
    endSpin_ = kVORNEndSpin;
    seriesControl_ = 0;
    if (variables_.FillFromSeriesWindow()) WriteListField(kCointVariables, variables_);
    AddComboItems(kVORNDeterministic, kVORNDeterministicItems);
    SetComboSelection(kVORNDeterministic, saved.deterministic);
    SetFieldTextF(kVORNLags, "%d", saved.lags);
    FocusControl(kCointVariables);
  }

  int OnControl(int control, int message, int code) override {
    if (control == kCointEditVariables) EditVariableList(kCointVariables, variables_);
    // The spins act only on a step message; the second argument tells SpinDateField whether the
    // start or the end date is moving.
    if (message == kControlStep && (control == kVORNStartSpin || control == kVORNEndSpin))
      SpinDateField(control, control == kVORNStartSpin, kRangeSample, nullptr, code);
    return 1;
  }

  // Returns 1 to accept and 0 to refuse. The fields are checked first, so a bad entry returns
  // before any symbol lookup or file opening.
  int Validate() override {
    if (!ReadVariableListField(kCointVariables, variables_)) return 0;
    if (variables_.Count() == 0) return RefuseField(kCointVariables, "You need at least one endogenous variable");
    double lags = 0;
    // Only a result of 0 passes, so a blank field is refused too, unlike in
    // DegreesCorrectionValid, which takes any result of at least 0. ApplyResults can then count on
    // a number.
    if (GetRealField(kVORNLags, &lags, kNoNumberBound, true, 1) != 0) return 0;
    if (!CheckDateFields(kVORNStartSpin, kVORNEndSpin)) return 0;
    // Once the source of VORN is settled, a further call in the same opening checks the fields
    // again but keeps state_ and path_.
    if (state_ != kNotLookedFor) return 1;
    SymbolEntry entry;
    // An entry still marked kToLoad counts as absent and goes on to the file search. Any other
    // entry must be a procedure, or the name is taken and the call can't be written.
    if (LookupSymbol("VORN", &entry, symbolscope::kGlobal) && entry.code != symbolcode::kToLoad) {
      if (entry.code != symbolcode::kProcedure) {
        char text[300];
        FormatToBuffer(text, sizeof text, "Can't use. VORN is already in use as a %s",
                       DescribeSymbolType(entry.code, entry.typeId).c_str());
        Requests().Alert(text);
        return 0;
      }
      state_ = kLoaded;
      return 1;
    }
    const std::vector<std::string>& folders = CurrentUnitSettings().procedureFolders;
    // Only the first procedure folder is passed on, and an empty string when there is none,
    // because front() on an empty vector is undefined.
    UNIT* unit = OpenProcedureUnit("VORN", "vorn.src", folders.empty() ? std::string() : folders.front());
    if (!unit) {
      Requests().Alert("Can't find VORN procedure");
      return 0;
    }
    // Only the file name is needed, and it is taken before the unit is closed; the SOURCE line
    // does the loading later.
    path_ = unit->FileName();
    unit->Close();
    state_ = kFileFound;
    return 1;
  }

  void ApplyResults() override {
    VORNSettings& saved = SavedVORNSettings();
    StartWizardLists();
    BeginInsertion();
    if (state_ == kFileFound) {
      WizardParameters().Add(QuotedText(path_, '\'').c_str());
      WriteInstructionLine("SOURCE", nullptr, &WizardParameters(), 0);
      // The parameter list is shared with the @VORN call below; without this the quoted path would
      // turn up there as well.
      WizardParameters().Clear();
    }
    double lags = 0;
    GetRealField(kVORNLags, &lags, kNoNumberBound, true, 1);
    saved.lags = static_cast<int>(lags);
    char option[64];
    FormatToBuffer(option, sizeof option, "LAGS=%d", saved.lags);
    WizardOptions().Add(option);
    const int choice = GetComboSelection(kVORNDeterministic);
    // With nothing selected the index is out of range, so no DETTREND option is written and the
    // saved choice stays as it was.
    if (choice >= 0 && choice < 4) {
      saved.deterministic = choice;
      WizardOptions().Add(kVORNDeterministicOptions[choice]);
    }
    AddRangeFields();
    StringArray names;
    variables_.AppendNamesTo(names);
    variables_.Remember();
    FinishInstruction("@VORN", &WizardOptions(), &WizardParameters(), &names);
  }

  int GetHelpTopic(int* context, const char** topic) override {
    return WizardCommands().HelpOf(command::kVornCointegrationWizard, context, topic);
  }

 private:
  DepvarList variables_;
  int state_ = kNotLookedFor;
  std::string path_;
};

}  // namespace

std::unique_ptr<WizardDialogClass> MakeVORNDialog(WindowHost& host) {
  return std::make_unique<VORNDialogClass>(host);
}

void RunVORNWizard(WindowHost& host) { RunWizardDialog<VORNDialogClass>(host); }
