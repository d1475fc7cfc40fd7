// "VAR (Setup/Estimate)": SYSTEM, VARIABLES, LAGS, DET, an optional
// Bayesian SPECIFY and END(SYSTEM), then ESTIMATE over a range.
#include <cstdint>
#include <vector>

#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "language/values/list_numbers.h"
#include "language/values/type_key.h"
#include "wizards/framework/pickers.h"
#include "wizards/framework/regress_items.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/var/var_menu_commands.h"
#include "wizards/var/var_templates.h"
#include "wizards/var/var_wizards.h"
#include "wizards/wizard_commands.h"

namespace {

// The values of these three enums are combo positions and must match the order of the item texts
// added in InitDialog.
enum VARAction { kDefineAndEstimate = 0, kDefineOnly = 1 };
enum VARModelType { kStandardOLS = 0, kBayesian = 1 };
enum VARDecay { kNoDecay = 0, kHarmonic = 1, kGeometric = 2 };

// Formats one number into a list entry: "TIGHT=%lg" with 0.15 adds TIGHT=0.15. The format must
// hold exactly one conversion for a double, and the text has to fit 64 bytes.
void AddVARFormatted(StringArray& list, const char* format, double value) {
  char text[64];
  FormatToBuffer(text, sizeof text, format, value);
  list.Add(text);
}

// Validate parses the typed lists into the members, and ApplyResults writes the instructions from
// them, so the two must run in that order.
class VARDialogClass : public RegressionWizardDialogClass {
 public:
  explicit VARDialogClass(WindowHost& host) : RegressionWizardDialogClass(host, VARDialogTemplate(), kVARControls) {}

  void InitDialog() override {
    const VARSettings& saved = SavedVARSettings();
    startSpin_ = kVARStartSpin;
    endSpin_ = kVAREndSpin;
    seriesControl_ = 0;
    // The field is written only when the series window supplied variables; otherwise it starts
    // empty and the user types or picks them.
    if (variables_.FillFromSeriesWindow()) WriteListField(kVARVariables, variables_);
    AddComboItems(kVARAction, "Define and Estimate\nDefine Only");
    SetComboSelection(kVARAction, saved.action);
    AddComboItems(kVARModelType, "Standard OLS\nBayesian");
    SetComboSelection(kVARModelType, saved.modelType);
    AddComboItems(kVARDecayType, "None\nHarmonic (lag**-d)\nGeometric (d**(lag-1))");
    SetComboSelection(kVARDecayType, saved.decayType);
    SetFieldTextF(kVARTightness, "%lg", saved.tightness);
    SetFieldTextF(kVAROtherTightness, "%lg", saved.otherTightness);
    SetFieldTextF(kVARMean, "%lg", saved.mean);
    SetFieldTextF(kVARDecay, "%lg", saved.decay);
    FocusControl(kVARModelName);
    UpdateControls();
  }

  // The loops rely on the control numbers of each group being consecutive. The decay label and
  // field lie outside the Bayesian group because they need a decay type as well as the Bayesian
  // model.
  void UpdateControls() {
    const bool estimate = GetComboSelection(kVARAction) == kDefineAndEstimate;
    const bool bayesian = GetComboSelection(kVARModelType) == kBayesian;
    for (int n = kVARRangeFirst; n <= kVARRangeLast; ++n) SetControlShown(n, estimate);
    for (int n = kVARBayesFirst; n <= kVARBayesLast; ++n) SetControlShown(n, bayesian);
    const bool decay = bayesian && GetComboSelection(kVARDecayType) != kNoDecay;
    SetControlShown(kVARDecayLabel, decay);
    SetControlShown(kVARDecay, decay);
  }

  int OnControl(int control, int message, int code) override {
    if (message == kControlStep && (control == kVARStartSpin || control == kVAREndSpin))
      SpinDateField(control, control == kVARStartSpin, kRangeSample, nullptr, code);
    else if (control == kVAREditVariables)
      EditVariableList(kVARVariables, variables_);
    else if (control == kVAREditDeterministic)
      EditRegressors(kVARDeterministic, deterministic_);
    UpdateControls();
    return 1;
  }

  // Besides checking, this refreshes the variable and deterministic lists from the fields, so text
  // typed by hand counts as much as a choice made through the edit buttons.
  int Validate() override {
    if (!ReadVariableListField(kVARVariables, variables_)) return 0;
    if (variables_.Count() == 0) return RefuseField(kVARVariables, "You need at least one endogenous variable");
    if (!ReadLagListField(*this, kVARLags, lags_)) return 0;
    // A typed deterministic list that does not parse would be lost.
    if (!ReadRegressorField(kVARDeterministic, deterministic_)) return 0;
    if (!GetVariableNameField(kVARModelName, typeid_::kModel, 0)) return 0;
    // The remaining fields belong to the prior and are hidden for standard OLS, so their contents
    // don't matter there.
    if (GetComboSelection(kVARModelType) != kBayesian) return 1;
    double value = 0;
    if (GetRealField(kVARTightness, &value, kNoNumberBound, true, 0) != 0) return 0;
    // The relative tightness runs from 0 to 1, while the overall tightness above has no upper
    // bound and the mean below has no bound at all.
    if (GetRealField(kVAROtherTightness, &value, 1, true, 0) != 0) return 0;
    if (GetRealField(kVARMean, &value, kNoNumberBound, true, kNoNumberBound) != 0) return 0;
    const int decay = GetComboSelection(kVARDecayType);
    // Geometric decay raises d to a power of the lag, so d is capped at 1 to keep the weights from
    // growing; a harmonic decay may be larger. With no decay the field is not read.
    if (decay != kNoDecay && GetRealField(kVARDecay, &value, decay == kGeometric ? 1 : kNoNumberBound, true, 0) != 0)
      return 0;
    return 1;
  }

  // Writes the block line by line in a fixed order: SYSTEM opens it, END(SYSTEM) closes it, and
  // ESTIMATE follows outside. The option and parameter lists are shared by all the lines, so each
  // is cleared after use to keep its entries out of the next instruction.
  void ApplyResults() override {
    VARSettings& saved = SavedVARSettings();
    StartWizardLists();
    // Paired with EndInsertion at the bottom; nothing in between returns early, and a new exit
    // would have to close the insertion too.
    BeginInsertion();
    char name[17] = {};
    if (GetNameField(kVARModelName, name, false) == 0) AddWizardOption(name, "MODEL=");
    WriteInstructionLine("SYSTEM", &WizardOptions(), nullptr, 0);
    WizardOptions().Clear();
    variables_.AppendNamesTo(WizardParameters());
    WriteInstructionLine("VARIABLES", nullptr, &WizardParameters(), 0);
    WizardParameters().Clear();
    ReadLagListField(*this, kVARLags, lags_);
    if (!lags_.empty()) {
      char text[32];
      // A single number above 1 is read as the highest lag: 4 becomes "1 TO 4". A lone 1 is
      // written as it is, and a longer list such as 1 3 keeps just those lags.
      if (lags_.size() == 1 && lags_[0] > 1) {
        FormatToBuffer(text, sizeof text, "1 TO %d", lags_[0]);
        WizardParameters().Add(text);
      } else {
        for (const std::int32_t lag : lags_) {
          // The list marks a range by a special value between its ends, so 1, marker, 4 is written
          // as 1, TO, 4.
          if (lag == kNumberListTo) {
            WizardParameters().Add("TO");
          } else {
            FormatToBuffer(text, sizeof text, "%d", lag);
            WizardParameters().Add(text);
          }
        }
      }
      WriteInstructionLine("LAGS", nullptr, &WizardParameters(), 0);
      WizardParameters().Clear();
    }
    deterministic_.AppendTextsTo(WizardParameters());
    WriteInstructionLine("DET", nullptr, &WizardParameters(), 0);
    WizardParameters().Clear();
    // A missing selection is saved as standard OLS, and likewise as Define and Estimate for the
    // action below.
    saved.modelType = GetComboSelection(kVARModelType) == kBayesian ? kBayesian : kStandardOLS;
    if (saved.modelType == kBayesian) WriteSpecify(saved);
    WriteInstructionLine("END(SYSTEM)", nullptr, nullptr, 0);
    saved.action = GetComboSelection(kVARAction) == kDefineOnly ? kDefineOnly : kDefineAndEstimate;
    if (saved.action == kDefineAndEstimate) {
      AddRangeFields();
      WriteInstructionLine("ESTIMATE", nullptr, &WizardParameters(), 0);
    }
    variables_.Remember();
    EndInsertion();
  }

  int GetHelpTopic(int* context, const char** topic) override {
    return WizardCommands().HelpOf(command::kVarSetupWizard, context, topic);
  }

 private:
  // Parses the prior's fields straight into the saved settings, with the same bounds Validate has
  // already enforced, so the results are not tested again. With the default values the line gets
  // the option TIGHT=0.15 and the parameter 1.
  void WriteSpecify(VARSettings& saved) {
    GetRealField(kVARTightness, &saved.tightness, kNoNumberBound, true, 0);
    AddVARFormatted(WizardOptions(), "TIGHT=%lg", saved.tightness);
    GetRealField(kVAROtherTightness, &saved.otherTightness, 1, true, 0);
    AddVARFormatted(WizardParameters(), "%lg", saved.otherTightness);
    GetRealField(kVARMean, &saved.mean, kNoNumberBound, true, kNoNumberBound);
    // Written only when it differs from 1, the setting's default.
    if (saved.mean != 1) AddVARFormatted(WizardOptions(), "MEAN=%lg", saved.mean);
    const int decay = GetComboSelection(kVARDecayType);
    saved.decayType = decay < 0 ? kNoDecay : decay;
    // Without a decay type neither option is written, and the decay parameter saved earlier stays
    // for the next time.
    if (saved.decayType != kNoDecay) {
      WizardOptions().Add(saved.decayType == kHarmonic ? "LAGTYPE=HARMONIC" : "LAGTYPE=GEOMETRIC");
      GetRealField(kVARDecay, &saved.decay, saved.decayType == kGeometric ? 1 : kNoNumberBound, true, 0);
      AddVARFormatted(WizardOptions(), "DECAY=%lg", saved.decay);
    }
    WriteInstructionLine("SPECIFY", &WizardOptions(), &WizardParameters(), 0);
    // Resets both lists, so that ESTIMATE's parameters start without the tightness just written.
    StartWizardLists();
  }

  DepvarList variables_;
  RegressItemList deterministic_;
  // Holds lag numbers and range markers mixed, so its size is not the number of lags.
  std::vector<std::int32_t> lags_;
};

}  // namespace

// Hands ownership to the caller, which opens the dialog itself; RunVARWizard is the route the menu
// takes.
std::unique_ptr<WizardDialogClass> MakeVARDialog(WindowHost& host) {
  return std::make_unique<VARDialogClass>(host);
}

void RunVARWizard(WindowHost& host) { RunWizardDialog<VARDialogClass>(host); }
