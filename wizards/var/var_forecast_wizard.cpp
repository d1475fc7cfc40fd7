// "VAR (Forecast/Analyze)": FORECAST (dynamic or static), IMPULSE, ERRORS,
// SIMULATE or HISTORY for a defined model, its range given as options.
#include <string>

#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "language/values/model_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/workspace_calendar.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/var/forecast_fields.h"
#include "wizards/var/var_menu_commands.h"
#include "wizards/var/var_templates.h"
#include "wizards/var/var_wizards.h"
#include "wizards/wizard_commands.h"

namespace {

// The longest window title the instruction takes here.
constexpr std::size_t kVARWindowTitleLimit = 32;

// One action: its item, instruction and what it uses.
struct VARForecastAction {
  const char* item;
  const char* instruction;
  // Also decides what the step count means to Validate: optional when this is set, required and at
  // least 1 when it is 0.
  int rangeFields;  // else steps are required
  int covariance;
  const char* resultLabel;
  const char* otherLabel;   // null: fields 22, 23 hidden
  // Set or null together with otherLabel: Validate and UpdateControls test the label, while
  // ApplyResults tests this one, so a row with just one of them would be checked but not written,
  // or the reverse.
  const char* otherOption;  // from control 23
  bool rectangularResult;   // RECTANGULAR[SERIES], else VECTOR[SERIES]
};
// The row order is the order of the Action list, so a row's index is both the combo position and
// the saved setting.
constexpr VARForecastAction kVARForecastActions[] = {
    {"Forecast (dynamic)", "FORECAST", 1, 0, "Forecasts to", "Std Errors", "STDERRS", false},
    {"Forecast (static)", "FORECAST", 1, 0, "Forecasts to", "Errors to", "ERRORS", false},
    {"Impulse responses", "IMPULSE", 0, 1, "Results to", nullptr, nullptr, true},
    {"Error decomposition", "ERRORS", 0, 1, "Results to", "Std Errors", "STDERRS", true},
    {"Random (normal) simulations", "SIMULATE", 1, 1, "Simulations to", nullptr, nullptr, false},
    {"Historical decomposition", "HISTORY", 1, 1, "Results to", nullptr, nullptr, true},
};
// These values index the table above and must follow its row order. Action() takes kHistory as the
// last valid row, so an action added after it needs that bound moved as well.
enum { kDynamic = 0, kStatic = 1, kImpulse = 2, kDecomposition = 3, kSimulate = 4, kHistory = 5 };

// SERIES[REAL] inside a VECTOR or a RECTANGULAR.
int SeriesArrayType(bool rectangular) {
  // Just the outermost code, which comes first, depends on the argument. Validate uses the
  // resulting type to check the names typed for the output arrays.
  const int key[] = {rectangular ? 2 : 1, 6, 2, -1};
  return BuildNestedType(key);
}

// The Action combo drives this dialog: its position selects a table row, and UpdateControls,
// Validate and ApplyResults each read that row to show, check and write the same set of fields.
class VARForecastDialogClass : public WizardDialogClass {
 public:
  explicit VARForecastDialogClass(WindowHost& host)
      : WizardDialogClass(host, VARForecastDialogTemplate(), kVARForecastControls) {}

  // Each combo is filled before its selection is set, and UpdateControls comes last because it
  // reads those selections. The first model is preselected if one exists; action, show mode and
  // covariance source come back from the last OK.
  void InitDialog() override {
    const VARForecastSettings& saved = SavedVARForecastSettings();
    FillComboFromEnumerator(kVARForecastModel, ModelNameEnumerator, nullptr);
    if (GetComboCount(kVARForecastModel) > 0) SetComboSelection(kVARForecastModel, 0);
    for (const VARForecastAction& action : kVARForecastActions) AddComboItems(kVARForecastAction, action.item);
    SetComboSelection(kVARForecastAction, saved.action);
    AddComboItems(kVARForecastShow, kForecastShowItems);
    SetComboSelection(kVARForecastShow, saved.show);
    AddComboItems(kVARForecastCovariance, "Matrix from Model\nInput Covariance Matrix\nInput Factor Matrix");
    SetComboSelection(kVARForecastCovariance, saved.covariance);
    startSpin_ = kVARForecastStartSpin;
    endSpin_ = kVARForecastEndSpin;
    seriesControl_ = 0;
    FocusControl(kVARForecastModel);
    UpdateControls();
  }

  // Derives all visibility from the current selections and keeps no state, so it can be called
  // after any change. Hidden fields keep their text, which is why Validate and ApplyResults test
  // the action again before using them.
  void UpdateControls() {
    const int a = Action();
    const int c = GetComboSelection(kVARForecastCovariance);
    const VARForecastAction& action = kVARForecastActions[a];
    SetControlShown(kVARForecastCovarianceLabel, action.covariance);
    SetControlShown(kVARForecastCovariance, action.covariance);
    // The matrix field is needed for positions 1 and 2, where the user supplies a matrix. Position
    // 0 takes it from the model, and a missing selection (negative) hides the field too.
    SetControlShown(kVARForecastMatrixLabel, action.covariance && c > 0);
    SetControlShown(kVARForecastMatrix, action.covariance && c > 0);
    for (const int n : {kVARForecastRangeLabel, kVARForecastStart, kVARForecastStartSpin, kVARForecastEnd, kVARForecastEndSpin}) EnableControl(n, action.rangeFields);
    // The note tells the user that a blank range means the estimation range. A dynamic forecast
    // doesn't show it, since Validate asks there for a range or a number of steps.
    SetControlShown(kVARForecastRangeNote, a == kStatic || a == kSimulate || a == kHistory);
    SetFieldText(kVARForecastResultLabel, action.resultLabel);
    if (action.otherLabel) SetFieldText(kVARForecastOtherLabel, action.otherLabel);
    SetControlShown(kVARForecastOtherLabel, action.otherLabel != nullptr);
    SetControlShown(kVARForecastOther, action.otherLabel != nullptr);
    const bool window = GetComboSelection(kVARForecastShow) == kShowWindow;
    SetControlShown(kVARForecastTitleLabel, window);
    SetControlShown(kVARForecastTitle, window);
  }

  int OnControl(int control, int message, int code) override {
    if (message == kControlStep) {
      if (control == kVARForecastStartSpin || control == kVARForecastEndSpin) {
        // Worked out anew on each step, because the model or the action may have changed since the
        // last one.
        SampleRange given{};
        const int mode = ForecastRangeMode(given);
        SpinDateField(control, control == kVARForecastStartSpin, mode, &given, code);
      }
      if (control == kVARForecastStepsSpin) StepIntegerField(kVARForecastSteps, code, 1, kNoIntegerBound, 1);
    }
    UpdateControls();
    return 1;
  }

  // Stops at the first field that is refused and returns 0; 1 lets the dialog go on. Fields the
  // chosen action doesn't use are skipped, so leftover text in a hidden field can't block OK.
  int Validate() override {
    const int a = Action();
    const VARForecastAction& action = kVARForecastActions[a];
    if (!GetRequiredTextField(kVARForecastModel, typeid_::kModel)) return 0;
    if (action.rangeFields && !CheckDateFields(kVARForecastStartSpin, kVARForecastEndSpin)) return 0;
    double value = 0;
    // Only a negative result refuses, so an action with a range may leave the steps blank. Impulse
    // responses and error decomposition make the field required.
    if (GetRealField(kVARForecastSteps, &value, kNoNumberBound, !action.rangeFields, 1) < 0) return 0;
    if (a == kDynamic && !CheckRangeOrSteps(*this, kVARForecastStart, kVARForecastEnd, kVARForecastSteps)) return 0;
    if (action.covariance) {
      const int c = GetComboSelection(kVARForecastCovariance);
      // The type asked for follows the source: a covariance matrix must be symmetric, a factor is
      // a general rectangular matrix.
      if (c == 1 && !GetRequiredTextField(kVARForecastMatrix, typeid_::kSymmetricReal)) return 0;
      if (c == 2 && !GetRequiredTextField(kVARForecastMatrix, typeid_::kRectangularReal)) return 0;
    }
    if (!GetVariableNameField(kVARForecastResult, SeriesArrayType(action.rectangularResult), 0)) return 0;
    // The second output is a VECTOR for every action that has one, even for error decomposition,
    // whose main result is RECTANGULAR.
    if (action.otherLabel && !GetVariableNameField(kVARForecastOther, SeriesArrayType(false), 0)) return 0;
    if (GetComboSelection(kVARForecastShow) == kShowWindow && IsFieldEmpty(kVARForecastTitle))
      return RefuseField(kVARForecastTitle, "Need window title");
    return 1;
  }

  // Reads the fields without checking them again, so it depends on Validate having accepted them.
  // A static forecast, for example, gives FORECAST with MODEL=, the range options, RESULT, STATIC
  // and ERRORS.
  void ApplyResults() override {
    VARForecastSettings& saved = SavedVARForecastSettings();
    StartWizardLists();
    saved.action = Action();
    const VARForecastAction& action = kVARForecastActions[saved.action];
    AddWizardOption(FieldText(kVARForecastModel).c_str(), "MODEL=");
    if (action.rangeFields)
      AddForecastRangeOptions(*this, kVARForecastStart, kVARForecastEnd, kVARForecastSteps);
    else
      AddForecastStepsOption(*this, kVARForecastSteps);
    // No selection is stored as 0, Matrix from Model. The choice is saved even when the action
    // hides the combo, but CV= or FACTOR= is written only if the action uses a covariance matrix.
    saved.covariance = GetComboSelection(kVARForecastCovariance) < 0 ? 0 : GetComboSelection(kVARForecastCovariance);
    if (action.covariance && saved.covariance == 1) AddWizardOption(FieldText(kVARForecastMatrix).c_str(), "CV=");
    if (action.covariance && saved.covariance == 2) AddWizardOption(FieldText(kVARForecastMatrix).c_str(), "FACTOR=");
    AddNamedOption(*this, kVARForecastResult, "RESULT");
    // Both forecast rows name the same instruction; this option is what tells them apart.
    if (saved.action == kStatic) WizardOptions().Add("STATIC");
    if (action.otherOption) AddNamedOption(*this, kVARForecastOther, action.otherOption);
    saved.show = AddShowOptions(*this, kVARForecastShow, kVARForecastTitle, kVARWindowTitleLimit);
    WriteInstruction(action.instruction, &WizardOptions(), nullptr);
  }

  int GetHelpTopic(int* context, const char** topic) override {
    return WizardCommands().HelpOf(command::kVarForecastWizard, context, topic);
  }

 private:
  // A missing or out-of-range selection counts as the dynamic forecast, so the result can index
  // the table without another check.
  int Action() {
    const int a = GetComboSelection(kVARForecastAction);
    return a < 0 || a > kHistory ? kDynamic : a;
  }

  // The spins' range mode, with the chosen model's estimation range.
  int ForecastRangeMode(SampleRange& given) {
    // List positions start at 0 and model numbers at 1, so position 0 is model 1. This holds as
    // long as the combo lists the models in number order.
    const int position = GetComboSelection(kVARForecastModel);
    MODEL* model = position >= 0 && position < ModelCount() ? ModelByNumber(position + 1) : nullptr;
    // Without a model or an estimation start there is nothing to anchor the spins to, and the
    // caller's range is left as it was passed in.
    if (!model || model->start == kNoIntegerBound) return kRangeOpenEnded;
    given.first = model->start;
    given.last = model->end;
    const int a = Action();
    // For a model estimated over entries 10 to 100, both cases pass 10 and 100; dynamic forecasts
    // and simulations ask for dates after that range, static forecasts and historical
    // decomposition for the range itself.
    return a == kDynamic || a == kSimulate ? kRangeAfterGiven : kRangeGiven;
  }
};

}  // namespace

// The caller owns the dialog and decides how to open it, whereas RunVARForecastWizard below
// creates and runs one itself.
std::unique_ptr<WizardDialogClass> MakeVARForecastDialog(WindowHost& host) {
  return std::make_unique<VARForecastDialogClass>(host);
}

void RunVARForecastWizard(WindowHost& host) { RunWizardDialog<VARForecastDialogClass>(host); }
