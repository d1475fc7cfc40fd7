/*
 * Collects the trend and seasonal forms, smoothing parameters and output series for one ESMOOTH
 * instruction. The two radio groups are mirrored in trend_ and seasonal_, and the other methods
 * read those members instead of the buttons. OnControl updates them and then calls UpdateControls,
 * which enables or shows what the current forms need. Validate checks the fields by the same
 * conditions, and ApplyResults relies on that when it rereads them to write the options and the
 * saved settings.
 */
#include "gui/framework/dialog_field_rules.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/smoothing/smoothing_menu_commands.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/smoothing/smoothing_wizards.h"
#include "wizards/wizard_commands.h"

namespace {

// ApplyResults stores a value only when its option applies, so the parameters typed last stay on
// offer after a run that estimated them.
struct ESmoothSettings {
  int trend = 0;
  int seasonal = 0;
  double level = 0.9;
  double trendParameter = 0.1;
  double seasonalParameter = 0.1;
  int span = 12;
  int steps = 0;  // field blank while 0
  int estimate = 0;
  int constrain = 0;
  int startOnly = 0;
};
constexpr auto& SavedESmooth = SavedWizardSettings<ESmoothSettings>;

// Indexed by the position of the radio button in its group, as is the seasonal table below. Entry
// 0, None, is null and must not be added as an option.
constexpr const char* kTrendOptions[] = {nullptr, "TREND=LINEAR", "TREND=EXPONENTIAL", "TREND=SELECT"};
constexpr const char* kSeasonalOptions[] = {nullptr, "SEASONAL=ADDITIVE", "SEASONAL=MULTIPLICATIVE",
                                            "SEASONAL=SELECT"};

}  // namespace

ESmoothDialogClass::ESmoothDialogClass(WindowHost& host)
    : WizardDialogClass(host, ESmoothDialogTemplate(), kESmoothControls) {}

void ESmoothDialogClass::InitDialog() {
  const ESmoothSettings& s = SavedESmooth();
  for (const int group : {11, 16, 23, 33, 42}) SubclassFramedGroup(group);
  FillSeriesCombo(kESmoothSeries);
  for (const int target : {kESmoothSmoothed, kESmoothFitted, kESmoothResiduals, kESmoothFactors, kESmoothForecasts})
    FillComboFromEnumerator(target, SeriesNameEnumerator, nullptr);
  startSpin_ = kESmoothStartSpin;
  endSpin_ = kESmoothEndSpin;
  seriesControl_ = kESmoothSeries;
  trend_ = s.trend;
  seasonal_ = s.seasonal;
  SetRadioGroup(kESmoothTrendNone, 4, trend_);
  SetRadioGroup(kESmoothSeasonalNone, 4, seasonal_);
  SetFieldTextF(kESmoothLevel, "%lg", s.level);
  SetFieldTextF(kESmoothTrend, "%lg", s.trendParameter);
  SetFieldTextF(kESmoothSeasonal, "%lg", s.seasonalParameter);
  // Saved steps of 0 leave the field blank, which means no forecasts.
  if (s.steps > 0) SetFieldTextF(kESmoothSteps, "%ld", s.steps);
  SetFieldTextF(kESmoothSpan, "%ld", s.span);
  SetCheck(kESmoothEstimate, s.estimate);
  SetCheck(kESmoothConstrain, s.constrain);
  SetCheck(kESmoothStartOnly, s.startOnly);
  // Has to be set before UpdateControls, which reads it to decide whether the span is shown.
  spanNeeded_ = SeasonalSpanNeeded();
  UpdateControls();
}

void ESmoothDialogClass::UpdateControls() {
  // A form chosen by the program goes with estimated parameters, so the box is forced on. Because
  // OnControl calls this after its toggle, a click cannot clear the box while either group is on
  // Program Selected.
  if (trend_ == kProgramSelected || seasonal_ == kProgramSelected) SetCheck(kESmoothEstimate, 1);
  const bool estimate = IsChecked(kESmoothEstimate) != 0;
  EnableControl(kESmoothLevel, !estimate);
  EnableControl(kESmoothTrend, !estimate && trend_ != 0);
  // A parameter can be typed only if it is not estimated and its component is in the model; the
  // level has no such component and depends on Estimate alone.
  EnableControl(kESmoothSeasonal, !estimate && seasonal_ != 0);
  EnableControl(kESmoothFactors, seasonal_ != 0);
  EnableControl(kESmoothConstrain, estimate);
  EnableControl(kESmoothStartOnly, trend_ != 0 || seasonal_ != 0);
  const bool span = spanNeeded_ && seasonal_ != 0;
  SetControlShown(kESmoothSpanLabel, span);
  SetControlShown(kESmoothSpan, span);
}

int ESmoothDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kESmoothStartSpin || control == kESmoothEndSpin)) {
    SpinDateField(control, control == kESmoothStartSpin, kRangeSeries, nullptr, code);
  } else if (control >= kESmoothTrendNone && control < kESmoothTrendNone + 4) {
    // The four ids of a group are consecutive, so the offset from the first is the choice: the
    // third button gives 2, which is TREND=EXPONENTIAL in the table.
    trend_ = control - kESmoothTrendNone;
    SetRadioGroup(kESmoothTrendNone, 4, trend_);
  } else if (control >= kESmoothSeasonalNone && control < kESmoothSeasonalNone + 4) {
    seasonal_ = control - kESmoothSeasonalNone;
    SetRadioGroup(kESmoothSeasonalNone, 4, seasonal_);
  } else if (control == kESmoothEstimate || control == kESmoothConstrain || control == kESmoothStartOnly) {
    ToggleCheck(control);
  }
  UpdateControls();
  return 1;
}

int ESmoothDialogClass::Validate() {
  if (!CheckDateFields(kESmoothStartSpin, kESmoothEndSpin) || !RequireSelection(kESmoothSeries)) return 0;
  double value = 0;
  if (!IsChecked(kESmoothEstimate)) {
    // A parameter the text will carry must be there.
    if (GetRealField(kESmoothLevel, &value, 2, true, 0) < 0) return 0;
    // The fourth argument makes the number required. With no trend the field is disabled and may
    // be blank, and the same goes for the seasonal parameter.
    if (GetRealField(kESmoothTrend, &value, kNoNumberBound, trend_ != 0, 0) < 0) return 0;
    if (GetRealField(kESmoothSeasonal, &value, 1, seasonal_ != 0, 0) < 0) return 0;
  }
  // These outputs are optional, so 0 lets the name be blank; the forecast name below becomes
  // required once the steps are above 0.
  for (const int target : {kESmoothSmoothed, kESmoothFitted, kESmoothResiduals, kESmoothFactors})
    if (!GetNewNameField(target, 0)) return 0;
  if (GetRealField(kESmoothSteps, &value, kNoNumberBound, false, 0) < 0) return 0;
  if (FieldInteger(kESmoothSteps) > 0 && !GetNewNameField(kESmoothForecasts, 1)) return 0;
  if (spanNeeded_ && seasonal_ != 0 && GetRealField(kESmoothSpan, &value, kNoNumberBound, true, 1) < 0) return 0;
  return 1;
}

void ESmoothDialogClass::ApplyResults() {
  ESmoothSettings& s = SavedESmooth();
  StartWizardLists();
  s.trend = trend_;
  s.seasonal = seasonal_;
  s.estimate = IsChecked(kESmoothEstimate);
  if (trend_ > 0) WizardOptions().Add(kTrendOptions[trend_]);
  if (seasonal_ > 0) WizardOptions().Add(kSeasonalOptions[seasonal_]);
  if (spanNeeded_ && seasonal_ != 0) {
    s.span = FieldInteger(kESmoothSpan);
    AddFormatted(WizardOptions(), "SPAN=%ld", s.span);
  }
  // With a program-selected form neither ESTIMATE nor fixed parameters are written, even though
  // the box is checked; the SELECT option stands alone.
  if (trend_ != kProgramSelected && seasonal_ != kProgramSelected) {
    if (s.estimate) {
      WizardOptions().Add("ESTIMATE");
    } else {
      GetRealField(kESmoothLevel, &s.level, 2, true, 0);
      // A linear trend without seasonal, level 0.9 and trend 0.1, gives TREND=LINEAR, ALPHA=0.9
      // and GAMMA=0.1, with no DELTA.
      AddFormatted(WizardOptions(), "ALPHA=%lg", s.level);
      if (trend_ != 0) {
        GetRealField(kESmoothTrend, &s.trendParameter, kNoNumberBound, true, 0);
        AddFormatted(WizardOptions(), "GAMMA=%lg", s.trendParameter);
      }
      if (seasonal_ != 0) {
        GetRealField(kESmoothSeasonal, &s.seasonalParameter, 1, true, 0);
        AddFormatted(WizardOptions(), "DELTA=%lg", s.seasonalParameter);
      }
    }
  }
  // Tests the saved flag and not the branch above, so CONSTRAIN can also accompany a
  // program-selected form.
  if (s.estimate) {
    s.constrain = IsChecked(kESmoothConstrain);
    if (s.constrain) WizardOptions().Add("CONSTRAIN");
  }
  if (trend_ != 0 || seasonal_ != 0) {
    s.startOnly = IsChecked(kESmoothStartOnly);
    if (s.startOnly) WizardOptions().Add("INITIAL=START");
  }
  AddNameOption(kESmoothSmoothed, "SMOOTHED");
  AddNameOption(kESmoothFitted, "FITTED");
  AddNameOption(kESmoothResiduals, "RESIDS");
  // The factors field is merely disabled without a seasonal and may still hold a name, so the form
  // is tested again here.
  if (seasonal_ != 0) AddNameOption(kESmoothFactors, "FACTORS");
  s.steps = FieldInteger(kESmoothSteps);
  if (s.steps > 0) {
    AddNameOption(kESmoothForecasts, "FORECAST");
    AddFormatted(WizardOptions(), "STEPS=%ld", s.steps);
  } else {
    // Brings a negative count to 0 as well, which keeps the next opening of the dialog blank.
    s.steps = 0;
  }
  AddSelectedSeries(kESmoothSeries, 0);
  AddRangeFields();
  WriteInstruction("ESMOOTH", &WizardOptions(), &WizardParameters());
}

int ESmoothDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kExponentialSmoothingWizard, context, topic);
}

void RunESmoothWizard(WindowHost& host) { RunWizardDialog<ESmoothDialogClass>(host); }
