/*
 * Gathers the settings of a seasonal adjustment and writes them as one X11 instruction. InitDialog
 * draws on two sources: the wizard's own saved mode, output level and critical value, and the
 * global X11 state for the extremes and calendar adjustments. Validate checks the numbers and
 * names, and ApplyResults reads them again to build the options. It updates only the wizard's own
 * settings and leaves the global state alone.
 */
#include "wizards/transform/x11_wizard.h"

#include <string>

#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "estimation/seasonal/x11_state.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/string_array.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/transform/transform_menu_commands.h"
#include "wizards/wizard_commands.h"

using platform::ControlKind;
using platform::kStyleNone;

namespace {

// The items and the values below are matched by index: item 2, Log Additive, is written as LOGADD.
// An entry added to one list needs its partner at the same place in the other, and the same holds
// for the output levels.
constexpr const char* kModeItems = "Multiplicative\nAdditive\nLog Additive\nPseudo-Additive";
constexpr const char* kModeValues[] = {"MULT", "ADDITIVE", "LOGADD", "PSEUDOADD"};
constexpr const char* kOutputItems = "None\nShort\nStandard\nLong\nFull";
constexpr const char* kOutputValues[] = {"NONE", "SHORT", "STANDARD", "LONG", "FULL"};
// The instruction's own limits for graduating extremes: not written.
constexpr double kDefaultLower = 1.5, kDefaultUpper = 2.5;

platform::DialogControl X11Label(int n, const char* text, int x, int y, int w) {
  return {ControlKind::kStaticText, platform::DialogControlId(n), text, kStyleNone, {x, y, w, 8}};
}
// Check boxes get the automatic style, so OnControl has no toggling to do. Lists are given a
// height of 100 in place of 12 to leave room for the items when they drop down.
platform::DialogControl X11Control(ControlKind kind, int n, int x, int y, int w, const char* text = "") {
  return {kind, platform::DialogControlId(n), text, kind == ControlKind::kCheckBox ? platform::kStyleAuto : kStyleNone,
          {x, y, w, kind == ControlKind::kComboBox || kind == ControlKind::kDropDownList ? 100 : 12}};
}

}  // namespace

// Static, as the constructor passes the result to the base class before the object is built.
platform::DialogTemplate X11DialogClass::Template() {
  using K = ControlKind;
  platform::DialogTemplate t;
  t.title = "X11 Adjustment";
  t.rect = {0, 0, 350, 200};
  t.controls = {
      {K::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {290, 8, 50, 14}},
      {K::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {290, 26, 50, 14}},
      X11Label(kSeriesLabel, "Series to Adjust", 8, 10, 90),
      X11Control(K::kDropDownList, kSeries, 110, 8, 90),
      X11Label(kAdjustedLabel, "Adjusted Series (Output)", 8, 28, 100),
      X11Control(K::kComboBox, kAdjusted, 110, 26, 90),
      X11Label(kFactorsLabel, "Seasonal Factors (Output)", 8, 46, 100),
      X11Control(K::kComboBox, kFactors, 110, 44, 90),
      X11Label(kPrefactorsLabel, "Preliminary Factors (Input)", 8, 64, 100),
      X11Control(K::kComboBox, kPrefactors, 110, 62, 90),
      X11Label(kSampleLabel, "Sample Start and End", 8, 82, 90),
      X11Label(kSampleNote, "(Leave Blank for Full Range)", 110, 82, 120),
      X11Control(K::kEdit, kStart, 8, 94, 60),
      X11Control(K::kUpDown, kStartSpin, 68, 94, 10),
      X11Control(K::kEdit, kEnd, 90, 94, 60),
      X11Control(K::kUpDown, kEndSpin, 150, 94, 10),
      X11Label(kModeLabel, "Adjustment Mode", 8, 114, 90),
      X11Control(K::kDropDownList, kMode, 110, 112, 90),
      X11Label(kOutputLabel, "Output Level", 8, 132, 90),
      X11Control(K::kDropDownList, kOutput, 110, 130, 90),
      X11Control(K::kCheckBox, kGraduate, 210, 60, 100, "Graduate Extremes?"),
      X11Label(kLowerLabel, "Lower", 220, 76, 30),
      X11Control(K::kEdit, kLower, 252, 74, 30),
      X11Label(kUpperLabel, "Upper", 220, 92, 30),
      X11Control(K::kEdit, kUpper, 252, 90, 30),
      X11Control(K::kCheckBox, kTradingDay, 210, 112, 130, "Trading Day Adjustment?"),
      X11Control(K::kCheckBox, kEaster, 210, 126, 130, "Easter Adjustment?"),
      X11Control(K::kCheckBox, kLaborDay, 210, 140, 130, "Labor Day Adjustment?"),
      X11Control(K::kCheckBox, kThanksgiving, 210, 154, 130, "Thanksgiving Adjustment?"),
      X11Label(kCriticalLabel, "CV for Outliers", 8, 152, 90),
      X11Control(K::kEdit, kCritical, 110, 150, 40),
  };
  return t;
}

X11DialogClass::X11DialogClass(WindowHost& host) : WizardDialogClass(host, Template(), kControls) {}

void X11DialogClass::InitDialog() {
  const X11WizardSettings& saved = SavedX11WizardSettings();
  const X11State& last = X11Global();
  FillSeriesCombo(kSeries);
  FillComboFromEnumerator(kAdjusted, SeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kFactors, SeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kPrefactors, OptionalSeriesNameEnumerator, nullptr);
  AddComboItems(kMode, kModeItems);
  // The saved index can be selected only after the items are in the list.
  SetComboSelection(kMode, saved.mode);
  AddComboItems(kOutput, kOutputItems);
  SetComboSelection(kOutput, saved.output);
  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  seriesControl_ = kSeries;
  // These boxes and limits follow the global X11 state and not the wizard's saved settings.
  SetCheck(kGraduate, last.graduate ? 1 : 0);
  SetFieldTextF(kLower, "%4.1lf", last.lowerLimit);
  SetFieldTextF(kUpper, "%4.1lf", last.upperLimit);
  SetCheck(kTradingDay, last.tradingDay ? 1 : 0);
  // The state holds a window for each holiday, and anything but zero shows as a tick. The length
  // itself is not displayed.
  SetCheck(kEaster, last.easterWindow != 0 ? 1 : 0);
  SetCheck(kLaborDay, last.laborDayWindow != 0 ? 1 : 0);
  SetCheck(kThanksgiving, last.thanksgivingWindow != 0 ? 1 : 0);
  // A missing critical value leaves the field blank, so that the NA code is not shown as a number.
  if (!IsNA(saved.critical)) SetFieldTextF(kCritical, "%4.1lf", saved.critical);
}

int X11DialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kStartSpin || control == kEndSpin))
    SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
  return 1;
}

int X11DialogClass::Validate() {
  if (!CheckDateFields(kStartSpin, kEndSpin) || !RequireSelection(kSeries)) return 0;
  if (!CheckExpressionField(kPrefactors)) return 0;
  // The limits count only when extremes are graduated; with the box clear, whatever stands in the
  // two fields is ignored.
  if (IsChecked(kGraduate)) {
    double lower = 0, upper = 0;
    if (GetRealField(kLower, &lower, kNoNumberBound, true, 0) < 0) return 0;
    // The lower limit just read serves as the bound for the upper one, so the two reads cannot
    // change places.
    if (GetRealField(kUpper, &upper, kNoNumberBound, true, lower) < 0) return 0;
  }
  double critical = 0;
  // Only a negative result is refused here. ApplyResults goes further and takes the value as given
  // only when the result is 0.
  if (GetRealField(kCritical, &critical, kNoNumberBound, false, 0) < 0) return 0;
  // A malformed output name would silently lose that output.
  return GetNewNameField(kAdjusted, 0) && GetNewNameField(kFactors, 0);
}

void X11DialogClass::ApplyResults() {
  X11WizardSettings& saved = SavedX11WizardSettings();
  // Each holds 16 characters and a closing zero; both start out empty, since these outputs are
  // optional.
  char adjusted[17] = {}, factors[17] = {};
  GetNameField(kAdjusted, adjusted, false);
  GetNameField(kFactors, factors, false);

  StartWizardLists();
  StringArray& options = WizardOptions();
  AddSelectedSeries(kSeries, 1);
  AddRangeFields();
  saved.mode = GetComboSelection(kMode);
  saved.output = GetComboSelection(kOutput);
  // With nothing selected the index is negative and would fall outside the table, so the first
  // entry, MULT, is used. The output level below is guarded in the same way.
  AddWizardOption(kModeValues[saved.mode < 0 ? 0 : saved.mode], "MODE=");
  AddWizardOption(kOutputValues[saved.output < 0 ? 0 : saved.output], "PRINT=");
  AddWizardOption(FieldText(kPrefactors).c_str(), "PREFACTOR=");
  AddWizardOption(factors, "FACTORS=");
  AddWizardOption(adjusted, "ADJUSTED=");
  if (!IsChecked(kGraduate)) {
    options.Add("NOGRADUATE");
  } else {
    // Both start at the instruction's own limits and are written only if they differ. With 2 and
    // 2.5 in the fields, LOWER=2 is added and UPPER is left out; 1.5 and 2.5 add neither. Both
    // numbers are exact in binary, so plain comparison works.
    double lower = kDefaultLower, upper = kDefaultUpper;
    GetRealField(kLower, &lower, kNoNumberBound, true, 0);
    GetRealField(kUpper, &upper, kNoNumberBound, true, lower);
    if (lower != kDefaultLower) options.AddFormat("LOWER=%g", lower);
    if (upper != kDefaultUpper) options.AddFormat("UPPER=%g", upper);
  }
  if (IsChecked(kTradingDay)) options.Add("TRADEDAY=APPLY");
  // The holiday options carry constant values: a tick that came from a different window in the
  // global state is still written with the number given here.
  if (IsChecked(kEaster)) options.Add("EASTER=21");
  if (IsChecked(kLaborDay)) options.Add("LABORDAY=8");
  if (IsChecked(kThanksgiving)) options.Add("THANKSGIVING=-1");
  double critical = 0;
  if (GetRealField(kCritical, &critical, kNoNumberBound, false, 0) == 0) {
    saved.critical = critical;
    options.AddFormat("CRITICAL=%g", critical);
  } else {
    // Storing NA makes the field come up blank next time, and no CRITICAL option is written.
    saved.critical = NAValue;
  }
  // The options are complete only at this point; the parameters were filled near the top, with the
  // series ahead of the range.
  WriteInstruction("X11", &options, &WizardParameters());
}

int X11DialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kX11Wizard, context, topic);
}

void RunX11Wizard(WindowHost& host) { RunWizardDialog<X11DialogClass>(host); }
