// "VAR (Setup/Estimate)": SYSTEM, VARIABLES, LAGS, DET, an optional
// Bayesian SPECIFY and END(SYSTEM), then ESTIMATE over a range.
#include <cstdint>
#include <vector>

#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "language/values/list_numbers.h"
#include "language/values/type_key.h"
#include "wizards/framework/pickers.h"
#include "wizards/framework/regress_items.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/var/var_templates.h"
#include "wizards/var/var_wizards.h"

namespace {

constexpr int kVARControls = 32;
enum VARAction { kDefineAndEstimate = 0, kDefineOnly = 1 };
enum VARModelType { kStandardOLS = 0, kBayesian = 1 };
enum VARDecay { kNoDecay = 0, kHarmonic = 1, kGeometric = 2 };

void AddVARFormatted(StringArray& list, const char* format, double value) {
  char text[64];
  FormatToBuffer(text, sizeof text, format, value);
  list.Add(text);
}

class VARDialogClass : public RegressionWizardDialogClass {
 public:
  enum {
    kModelName = 4,
    kVariables = 6,
    kEditVariables = 7,
    kDeterministic = 9,
    kEditDeterministic = 10,
    kLags = 12,
    kAction = 14,
    kModelType = 16,
    kRangeFirst = 17,
    kStartSpin = 20,
    kEndSpin = 22,
    kRangeLast = 22,
    kBayesFirst = 23,
    kTightness = 24,
    kOtherTightness = 26,
    kMean = 28,
    kDecayType = 30,
    kBayesLast = 30,
    kDecayLabel = 31,
    kDecay = 32
  };

  explicit VARDialogClass(WindowHost& host) : RegressionWizardDialogClass(host, VARDialogTemplate(), kVARControls) {}

  void InitDialog() override {
    const VARSettings& saved = SavedVARSettings();
    startSpin_ = kStartSpin;
    endSpin_ = kEndSpin;
    seriesControl_ = 0;
    if (variables_.FillFromSeriesWindow()) WriteListField(kVariables, variables_);
    AddComboItems(kAction, "Define and Estimate\nDefine Only");
    SetComboSelection(kAction, saved.action);
    AddComboItems(kModelType, "Standard OLS\nBayesian");
    SetComboSelection(kModelType, saved.modelType);
    AddComboItems(kDecayType, "None\nHarmonic (lag**-d)\nGeometric (d**(lag-1))");
    SetComboSelection(kDecayType, saved.decayType);
    SetFieldTextF(kTightness, "%lg", saved.tightness);
    SetFieldTextF(kOtherTightness, "%lg", saved.otherTightness);
    SetFieldTextF(kMean, "%lg", saved.mean);
    SetFieldTextF(kDecay, "%lg", saved.decay);
    FocusControl(kModelName);
    UpdateControls();
  }

  void UpdateControls() {
    const bool estimate = GetComboSelection(kAction) == kDefineAndEstimate;
    const bool bayesian = GetComboSelection(kModelType) == kBayesian;
    for (int n = kRangeFirst; n <= kRangeLast; ++n) SetControlShown(n, estimate);
    for (int n = kBayesFirst; n <= kBayesLast; ++n) SetControlShown(n, bayesian);
    const bool decay = bayesian && GetComboSelection(kDecayType) != kNoDecay;
    SetControlShown(kDecayLabel, decay);
    SetControlShown(kDecay, decay);
  }

  int OnControl(int control, int message, int code) override {
    if (message == kControlStep && (control == kStartSpin || control == kEndSpin))
      SpinDateField(control, control == kStartSpin, kRangeSample, nullptr, code);
    else if (control == kEditVariables)
      EditVariableList(kVariables, variables_);
    else if (control == kEditDeterministic)
      EditRegressors(kDeterministic, deterministic_);
    UpdateControls();
    return 1;
  }

  int Validate() override {
    if (!ReadVariableListField(kVariables, variables_)) return 0;
    if (variables_.Count() == 0) return RefuseField(kVariables, "You need at least one endogenous variable");
    if (!ReadLagListField(*this, kLags, lags_)) return 0;
    // A typed deterministic list that does not parse would be lost.
    if (!ReadRegressorField(kDeterministic, deterministic_)) return 0;
    if (!GetVariableNameField(kModelName, typeid_::kModel, 0)) return 0;
    if (GetComboSelection(kModelType) != kBayesian) return 1;
    double value = 0;
    if (GetRealField(kTightness, &value, kNoNumberBound, true, 0) != 0) return 0;
    if (GetRealField(kOtherTightness, &value, 1, true, 0) != 0) return 0;
    if (GetRealField(kMean, &value, kNoNumberBound, true, kNoNumberBound) != 0) return 0;
    const int decay = GetComboSelection(kDecayType);
    if (decay != kNoDecay && GetRealField(kDecay, &value, decay == kGeometric ? 1 : kNoNumberBound, true, 0) != 0)
      return 0;
    return 1;
  }

  void ApplyResults() override {
    VARSettings& saved = SavedVARSettings();
    StartWizardLists();
    BeginInsertion();
    char name[17] = {};
    if (GetNameField(kModelName, name, false) == 0) AddWizardOption(name, "MODEL=");
    WriteInstructionLine("SYSTEM", &WizardOptions(), nullptr, 0);
    WizardOptions().Clear();
    variables_.AppendNamesTo(WizardParameters());
    WriteInstructionLine("VARIABLES", nullptr, &WizardParameters(), 0);
    WizardParameters().Clear();
    ReadLagListField(*this, kLags, lags_);
    if (!lags_.empty()) {
      char text[32];
      if (lags_.size() == 1 && lags_[0] > 1) {
        FormatToBuffer(text, sizeof text, "1 TO %d", lags_[0]);
        WizardParameters().Add(text);
      } else {
        for (const std::int32_t lag : lags_) {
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
    saved.modelType = GetComboSelection(kModelType) == kBayesian ? kBayesian : kStandardOLS;
    if (saved.modelType == kBayesian) WriteSpecify(saved);
    WriteInstructionLine("END(SYSTEM)", nullptr, nullptr, 0);
    saved.action = GetComboSelection(kAction) == kDefineOnly ? kDefineOnly : kDefineAndEstimate;
    if (saved.action == kDefineAndEstimate) {
      AddRangeFields();
      WriteInstructionLine("ESTIMATE", nullptr, &WizardParameters(), 0);
    }
    variables_.Remember();
    EndInsertion();
  }

  int GetHelpTopic(int* context, const char** topic) override {
    *context = kVarHelpContext;
    *topic = "dialogvarsetupwizard";
    return 1;
  }

 private:
  void WriteSpecify(VARSettings& saved) {
    GetRealField(kTightness, &saved.tightness, kNoNumberBound, true, 0);
    AddVARFormatted(WizardOptions(), "TIGHT=%lg", saved.tightness);
    GetRealField(kOtherTightness, &saved.otherTightness, 1, true, 0);
    AddVARFormatted(WizardParameters(), "%lg", saved.otherTightness);
    GetRealField(kMean, &saved.mean, kNoNumberBound, true, kNoNumberBound);
    if (saved.mean != 1) AddVARFormatted(WizardOptions(), "MEAN=%lg", saved.mean);
    const int decay = GetComboSelection(kDecayType);
    saved.decayType = decay < 0 ? kNoDecay : decay;
    if (saved.decayType != kNoDecay) {
      WizardOptions().Add(saved.decayType == kHarmonic ? "LAGTYPE=HARMONIC" : "LAGTYPE=GEOMETRIC");
      GetRealField(kDecay, &saved.decay, saved.decayType == kGeometric ? 1 : kNoNumberBound, true, 0);
      AddVARFormatted(WizardOptions(), "DECAY=%lg", saved.decay);
    }
    WriteInstructionLine("SPECIFY", &WizardOptions(), &WizardParameters(), 0);
    StartWizardLists();
  }

  DepvarList variables_;
  RegressItemList deterministic_;
  std::vector<std::int32_t> lags_;
};

}  // namespace

VARSettings& SavedVARSettings() {
  static VARSettings settings;
  return settings;
}

std::unique_ptr<WizardDialogClass> MakeVARDialog(WindowHost& host) { return std::make_unique<VARDialogClass>(host); }

void RunVARWizard(WindowHost& host) { MakeVARDialog(host)->RunModal(); }
