// "VAR (Forecast/Analyze)": FORECAST (dynamic or static), IMPULSE, ERRORS,
// SIMULATE or HISTORY for a defined model, its range given as options.
#include <string>

#include "core/app/framework_hooks.h"
#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "language/values/model_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/workspace_calendar.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/var/forecast_fields.h"
#include "wizards/var/var_templates.h"
#include "wizards/var/var_wizards.h"

namespace {

constexpr int kVARForecastControls = 27;
// The longest window title the instruction takes here.
constexpr std::size_t kVARWindowTitleLimit = 32;

// One action: its item, instruction and what it uses.
struct VARForecastAction {
  const char* item;
  const char* instruction;
  int rangeFields;  // else steps are required
  int covariance;
  const char* resultLabel;
  const char* otherLabel;   // null: fields 22, 23 hidden
  const char* otherOption;  // from control 23
  bool rectangularResult;   // RECTANGULAR[SERIES], else VECTOR[SERIES]
};
constexpr VARForecastAction kVARForecastActions[] = {
    {"Forecast (dynamic)", "FORECAST", 1, 0, "Forecasts to", "Std Errors", "STDERRS", false},
    {"Forecast (static)", "FORECAST", 1, 0, "Forecasts to", "Errors to", "ERRORS", false},
    {"Impulse responses", "IMPULSE", 0, 1, "Results to", nullptr, nullptr, true},
    {"Error decomposition", "ERRORS", 0, 1, "Results to", "Std Errors", "STDERRS", true},
    {"Random (normal) simulations", "SIMULATE", 1, 1, "Simulations to", nullptr, nullptr, false},
    {"Historical decomposition", "HISTORY", 1, 1, "Results to", nullptr, nullptr, true},
};
enum { kDynamic = 0, kStatic = 1, kImpulse = 2, kDecomposition = 3, kSimulate = 4, kHistory = 5 };

// SERIES[REAL] inside a VECTOR or a RECTANGULAR.
int SeriesArrayType(bool rectangular) {
  const int key[] = {rectangular ? 2 : 1, 6, 2, -1};
  return BuildNestedType(key);
}

class VARForecastDialogClass : public WizardDialogClass {
 public:
  enum {
    kModel = 4,
    kAction = 6,
    kRangeLabel = 7,
    kRangeNote = 8,
    kStart = 9,
    kStartSpin = 10,
    kEnd = 11,
    kEndSpin = 12,
    kSteps = 14,
    kStepsSpin = 15,
    kCovarianceLabel = 16,
    kCovariance = 17,
    kMatrixLabel = 18,
    kMatrix = 19,
    kResultLabel = 20,
    kResult = 21,
    kOtherLabel = 22,
    kOther = 23,
    kShow = 25,
    kTitleLabel = 26,
    kTitle = 27
  };

  explicit VARForecastDialogClass(WindowHost& host)
      : WizardDialogClass(host, VARForecastDialogTemplate(), kVARForecastControls) {}

  void InitDialog() override {
    const VARForecastSettings& saved = SavedVARForecastSettings();
    FillComboFromEnumerator(kModel, ModelNameEnumerator, nullptr);
    if (GetComboCount(kModel) > 0) SetComboSelection(kModel, 0);
    for (const VARForecastAction& action : kVARForecastActions) AddComboItems(kAction, action.item);
    SetComboSelection(kAction, saved.action);
    AddComboItems(kShow, kForecastShowItems);
    SetComboSelection(kShow, saved.show);
    AddComboItems(kCovariance, "Matrix from Model\nInput Covariance Matrix\nInput Factor Matrix");
    SetComboSelection(kCovariance, saved.covariance);
    startSpin_ = kStartSpin;
    endSpin_ = kEndSpin;
    seriesControl_ = 0;
    FocusControl(kModel);
    UpdateControls();
  }

  void UpdateControls() {
    const int a = Action();
    const int c = GetComboSelection(kCovariance);
    const VARForecastAction& action = kVARForecastActions[a];
    SetControlShown(kCovarianceLabel, action.covariance);
    SetControlShown(kCovariance, action.covariance);
    SetControlShown(kMatrixLabel, action.covariance && c > 0);
    SetControlShown(kMatrix, action.covariance && c > 0);
    for (const int n : {kRangeLabel, kStart, kStartSpin, kEnd, kEndSpin}) EnableControl(n, action.rangeFields);
    SetControlShown(kRangeNote, a == kStatic || a == kSimulate || a == kHistory);
    SetFieldText(kResultLabel, action.resultLabel);
    if (action.otherLabel) SetFieldText(kOtherLabel, action.otherLabel);
    SetControlShown(kOtherLabel, action.otherLabel != nullptr);
    SetControlShown(kOther, action.otherLabel != nullptr);
    const bool window = GetComboSelection(kShow) == kShowWindow;
    SetControlShown(kTitleLabel, window);
    SetControlShown(kTitle, window);
  }

  int OnControl(int control, int message, int code) override {
    if (message == kControlStep) {
      if (control == kStartSpin || control == kEndSpin) {
        SampleRange given{};
        const int mode = ForecastRangeMode(given);
        SpinDateField(control, control == kStartSpin, mode, &given, code);
      }
      if (control == kStepsSpin) StepIntegerField(kSteps, code, 1, kNoIntegerBound, 1);
    }
    UpdateControls();
    return 1;
  }

  int Validate() override {
    const int a = Action();
    const VARForecastAction& action = kVARForecastActions[a];
    if (!GetRequiredTextField(kModel, typeid_::kModel)) return 0;
    if (action.rangeFields && !CheckDateFields(kStartSpin, kEndSpin)) return 0;
    double value = 0;
    if (GetRealField(kSteps, &value, kNoNumberBound, !action.rangeFields, 1) < 0) return 0;
    if (a == kDynamic && !CheckRangeOrSteps(*this, kStart, kEnd, kSteps)) return 0;
    if (action.covariance) {
      const int c = GetComboSelection(kCovariance);
      if (c == 1 && !GetRequiredTextField(kMatrix, typeid_::kSymmetricReal)) return 0;
      if (c == 2 && !GetRequiredTextField(kMatrix, typeid_::kRectangularReal)) return 0;
    }
    if (!GetVariableNameField(kResult, SeriesArrayType(action.rectangularResult), 0)) return 0;
    if (action.otherLabel && !GetVariableNameField(kOther, SeriesArrayType(false), 0)) return 0;
    if (GetComboSelection(kShow) == kShowWindow && IsFieldEmpty(kTitle))
      return RefuseField(kTitle, "Need window title");
    return 1;
  }

  void ApplyResults() override {
    VARForecastSettings& saved = SavedVARForecastSettings();
    StartWizardLists();
    saved.action = Action();
    const VARForecastAction& action = kVARForecastActions[saved.action];
    AddWizardOption(FieldText(kModel).c_str(), "MODEL=");
    if (action.rangeFields)
      AddForecastRangeOptions(*this, kStart, kEnd, kSteps);
    else
      AddForecastStepsOption(*this, kSteps);
    saved.covariance = GetComboSelection(kCovariance) < 0 ? 0 : GetComboSelection(kCovariance);
    if (action.covariance && saved.covariance == 1) AddWizardOption(FieldText(kMatrix).c_str(), "CV=");
    if (action.covariance && saved.covariance == 2) AddWizardOption(FieldText(kMatrix).c_str(), "FACTOR=");
    AddNamedOption(*this, kResult, "RESULT");
    if (saved.action == kStatic) WizardOptions().Add("STATIC");
    if (action.otherOption) AddNamedOption(*this, kOther, action.otherOption);
    saved.show = AddShowOptions(*this, kShow, kTitle, kVARWindowTitleLimit);
    WriteInstruction(action.instruction, &WizardOptions(), nullptr);
  }

  int GetHelpTopic(int* context, const char** topic) override {
    *context = kVarForecastHelpContext;
    *topic = "dialogvarforecastwizard";
    return 1;
  }

 private:
  int Action() {
    const int a = GetComboSelection(kAction);
    return a < 0 || a > kHistory ? kDynamic : a;
  }

  // The spins' range mode, with the chosen model's estimation range.
  int ForecastRangeMode(SampleRange& given) {
    const int position = GetComboSelection(kModel);
    MODEL* model = position >= 0 && position < ModelCount() ? ModelByNumber(position + 1) : nullptr;
    if (!model || model->start == kNoIntegerBound) return kRangeOpenEnded;
    given.first = model->start;
    given.last = model->end;
    const int a = Action();
    return a == kDynamic || a == kSimulate ? kRangeAfterGiven : kRangeGiven;
  }
};

}  // namespace

VARForecastSettings& SavedVARForecastSettings() {
  static VARForecastSettings settings;
  return settings;
}

std::unique_ptr<WizardDialogClass> MakeVARForecastDialog(WindowHost& host) {
  return std::make_unique<VARForecastDialogClass>(host);
}

void RunVARForecastWizard(WindowHost& host) { MakeVARForecastDialog(host)->RunModal(); }
