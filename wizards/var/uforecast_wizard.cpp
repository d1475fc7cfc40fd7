// "Single-Equation Forecasts": UFORECAST for the last regression or a
// defined equation: dynamic or static forecasts, normal or bootstrap
// simulations, the range given as options.
#include "core/app/window_requests.h"
#include "estimation/output/last_regression.h"
#include "gui/framework/dialog_field_rules.h"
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

// Applies to the title itself, before AddShowOptions puts quotes around it.
constexpr std::size_t kUForecastWindowTitleLimit = 255;

// One entry of the action combo: its caption, the option it adds (null for none) and the labels of
// its result fields. otherLabel and otherOption must be null together, since one shows and checks
// the field and the other writes it.
struct UForecastAction {
  const char* item;
  const char* option;
  const char* outputLabel;
  const char* otherLabel;   // null: fields 9, 10 hidden
  const char* otherOption;  // from control 10
};
// The order is the combo's order and must agree with the enum below; the saved action is also a
// position in this table.
constexpr UForecastAction kUForecastActions[] = {
    {"Dynamic (Out-of-Sample)", nullptr, "Forecasts to", "Std Errors to", "STDERRS"},
    {"Static (In-Sample)", "STATIC", "Forecasts to", "Forecast errors", "ERRORS"},
    {"Random (Normal) Simulation", "SIMULATE", "Simulations to", nullptr, nullptr},
    {"Bootstrap Simulation", "BOOTSTRAP", "Simulations to", nullptr, nullptr},
};
// kUBootstrap doubles as the last valid position in Action(), so an action added after it needs a
// new upper limit there.
enum { kUDynamic = 0, kUStatic = 1, kUBootstrap = 3 };

// Builds one UFORECAST instruction. What is shown, checked and written depends on the chosen
// action, which is read afresh from the combo through Action(), so these stages cannot disagree.
// Only the action and the show choice are remembered for the next opening.
class UForecastDialogClass : public WizardDialogClass {
 public:
  explicit UForecastDialogClass(WindowHost& host)
      : WizardDialogClass(host, UForecastDialogTemplate(), kUForecastControls) {}

  void InitDialog() override {
    const UForecastSettings& saved = SavedUForecastSettings();
    FillComboFromEnumerator(kUForecastEquation, EquationNameEnumerator, nullptr);
    // Position 0 is treated throughout as the last regression; higher positions are defined
    // equations, named in the instruction.
    SetComboSelection(kUForecastEquation, 0);
    for (const UForecastAction& action : kUForecastActions) AddComboItems(kUForecastAction, action.item);
    SetComboSelection(kUForecastAction, saved.action);
    FillComboFromEnumerator(kUForecastOutput, SeriesNameEnumerator, nullptr);
    FillComboFromEnumerator(kUForecastOther, SeriesNameEnumerator, nullptr);
    AddComboItems(kUForecastShow, kForecastShowItems);
    SetComboSelection(kUForecastShow, saved.show);
    startSpin_ = kUForecastStartSpin;
    endSpin_ = kUForecastEndSpin;
    seriesControl_ = 0;
    FocusControl(kUForecastEquation);
    // Must follow the restored selections, because they decide which labels and fields are
    // visible.
    UpdateControls();
  }

  // Derives everything from the current selections and keeps no state, so it can be run after any
  // event.
  void UpdateControls() {
    const int a = Action();
    SetFieldText(kUForecastOutputLabel, kUForecastActions[a].outputLabel);
    const char* other = kUForecastActions[a].otherLabel;
    // Without a second result the old label text stays, but the control is hidden just below.
    if (other) SetFieldText(kUForecastOtherLabel, other);
    SetControlShown(kUForecastOtherLabel, other != nullptr);
    SetControlShown(kUForecastOther, other != nullptr);
    SetControlShown(kUForecastRangeNote, a != kUDynamic);
    const bool window = GetComboSelection(kUForecastShow) == kShowWindow;
    SetControlShown(kUForecastTitleLabel, window);
    SetControlShown(kUForecastTitle, window);
  }

  // The chosen equation's estimation range; false when no start is known.
  // Only the last regression keeps one: defined equations record none.
  bool GetEquationRange(SampleRange& range) {
    if (GetComboSelection(kUForecastEquation) != 0 || !LastRegressionForecastable()) return false;
    const RegWork& last = LastRegressionImage();
    range.first = last.range.first;
    range.last = last.range.last;
    // Only the end points are passed on, without any selection of entries inside the range.
    range.mask = nullptr;
    return range.first != kNoIntegerBound;
  }

  int OnControl(int control, int message, int code) override {
    if (message == kControlStep) {
      if (control == kUForecastStartSpin || control == kUForecastEndSpin) {
        SampleRange given{};
        // Without a known estimation range the dates step freely. With one, a static forecast uses
        // the range itself, while the dynamic and simulated ones look to the entries after it.
        int mode = kRangeOpenEnded;
        if (GetEquationRange(given)) mode = Action() == kUStatic ? kRangeGiven : kRangeAfterGiven;
        SpinDateField(control, control == kUForecastStartSpin, mode, &given, code);
      }
      // Steps have a lower bound of 1 and no upper bound; a blank field steps onto 1.
      if (control == kUForecastStepsSpin) StepIntegerField(kUForecastSteps, code, 1, kNoIntegerBound, 1);
    }
    // Runs for each message, so a new action or show choice takes effect at once.
    UpdateControls();
    return 1;
  }

  // The checks run in turn and the first refusal ends them, so the user deals with one problem at
  // a time.
  int Validate() override {
    const int a = Action();
    if (!CheckDateFields(kUForecastStartSpin, kUForecastEndSpin)) return 0;
    double value = 0;
    // Only a negative result refuses here, whereas ForecastSteps takes every nonzero result as no
    // steps.
    if (GetRealField(kUForecastSteps, &value, kNoNumberBound, false, 1) < 0) return 0;
    // The other actions may leave both the end and the steps blank.
    if (a == kUDynamic && !CheckRangeOrSteps(*this, kUForecastStart, kUForecastEnd, kUForecastSteps)) return 0;
    if (!GetNewNameField(kUForecastOutput, 0)) return 0;
    // Checked only when the action shows the field, as text left in a hidden field must not block
    // OK.
    if (kUForecastActions[a].otherLabel && !GetNewNameField(kUForecastOther, 0)) return 0;
    if (GetComboSelection(kUForecastShow) == kShowWindow && IsFieldEmpty(kUForecastTitle))
      return RefuseField(kUForecastTitle, "Need window title");
    // A defined equation does not depend on the last regression and passes.
    if (GetComboSelection(kUForecastEquation) == 0 && !LastRegressionForecastable()) {
      Requests().Alert("No Preceding Regression or Last Regression\nIsn't in a Form Usable by UFORECAST");
      FocusControl(kUForecastEquation);
      return 0;
    }
    return 1;
  }

  void ApplyResults() override {
    UForecastSettings& saved = SavedUForecastSettings();
    // Must come before anything is added, because the calls below append to the lists it starts.
    StartWizardLists();
    saved.action = Action();
    const UForecastAction& action = kUForecastActions[saved.action];
    char name[17] = {};
    // A blank output name adds no parameter.
    if (GetNameField(kUForecastOutput, name, false) == 0) WizardParameters().Add(name);
    AddForecastRangeOptions(*this, kUForecastStart, kUForecastEnd, kUForecastSteps);
    // The last regression, position 0, needs no EQUATION= option.
    if (GetComboSelection(kUForecastEquation) > 0) AddWizardOption(FieldText(kUForecastEquation).c_str(), "EQUATION=");
    if (action.option) WizardOptions().Add(action.option);
    // Skips a name left in the hidden field: one typed for "Std Errors to" is not written after a
    // switch to a simulation.
    if (action.otherOption) AddNamedOption(*this, kUForecastOther, action.otherOption);
    saved.show = AddShowOptions(*this, kUForecastShow, kUForecastTitle, kUForecastWindowTitleLimit);
    // Comes last, when both lists are complete.
    WriteInstruction("UFORECAST", &WizardOptions(), &WizardParameters());
  }

  int GetHelpTopic(int* context, const char** topic) override {
    return WizardCommands().HelpOf(command::kSingleEquationForecastWizard, context, topic);
  }

 private:
  // No selection, or a position outside 0 to 3, counts as dynamic, so the result can index
  // kUForecastActions without a further check.
  int Action() {
    const int a = GetComboSelection(kUForecastAction);
    return a < 0 || a > kUBootstrap ? kUDynamic : a;
  }
};

}  // namespace

std::unique_ptr<WizardDialogClass> MakeUForecastDialog(WindowHost& host) {
  return std::make_unique<UForecastDialogClass>(host);
}

void RunUForecastWizard(WindowHost& host) { RunWizardDialog<UForecastDialogClass>(host); }
