/*
 * Turns one dialog about a single series into up to three instruction lines. InitDialog fills the
 * controls from settings remembered between runs, OnControl handles the date spins and check
 * boxes, and Validate must accept the entries before ApplyResults reads them. The option and
 * parameter lists are shared by the wizards, so ApplyResults starts them afresh and then reuses
 * them from one line to the next.
 */
#include "wizards/statistics/stats_wizard.h"

#include <cmath>
#include <string>

#include "core/app/window_requests.h"
#include "gui/framework/dialog_field_rules.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/regression/form_template.h"
#include "wizards/statistics/statistics_menu_commands.h"
#include "wizards/wizard_commands.h"

namespace {

using S = StatsDialogClass;

// The choices offered again when the dialog is next opened. The method is an index into its list,
// so kYule and kBurg must keep the order of the items added in InitDialog.
struct StatsSettings {
  int basic = 0;
  int extremes = 0;
  int autocorrelations = 0;
  int number = -1;  // shown only when above 0
  int method = S::kYule;
  // "You didn't select an operation" is said once while the program runs.
  int warned = 0;
};
// This names a function, not an object: each use calls it, and callers bind the result to a
// reference so that their assignments persist.
constexpr auto& SavedStatsSettings = SavedWizardSettings<StatsSettings>;

// Names of target series are at most this long.
constexpr std::size_t kTargetNameLength = 16;

}  // namespace

platform::DialogTemplate StatsDialogTemplate() {
  using namespace formtemplate;
  platform::DialogTemplate t;
  t.title = "Basic Statistics";
  t.rect = {0, 0, 450, 155};
  // The group box spans x 200 to 384, which leaves the buttons at 390 outside it; its bottom at y
  // 84 encloses the last row at 64. A further row needs a taller box.
  t.controls = {
      Button(platform::kOkId, "OK", 390, 8, 52), Button(platform::kCancelId, "Cancel", 390, 26, 52),
      Label(S::kSeriesLabel, "Series", 8, 8, 40), DropList(S::kSeries, 50, 8, 110),
      Check(S::kBasic, "Basic Statistics", 8, 28, 100), Check(S::kExtremes, "Extreme Values", 8, 42, 100),
      Check(S::kAutocorrelations, "Autocorrelations", 8, 56, 100),
      Label(S::kSampleLabel, "Sample Start and End", 8, 90, 100),
      Label(S::kSampleNote, "(Leave Blank for Full Range)", 8, 100, 110),
      Edit(S::kStart, 120, 92, 60),
      Spin(S::kStartSpin, 180, 92),
      Edit(S::kEnd, 196, 92, 60),
      Spin(S::kEndSpin, 256, 92),
      Label(S::kSmplLabel, "SMPL Series", 8, 118, 50), Combo(S::kSmpl, 60, 118, 110),
      {ControlKind::kGroupBox, platform::DialogControlId(S::kGroup), "Options for Autocorrelations", platform::kStyleNone, {200, 4, 184, 80}},
      Label(S::kNumberLabel, "Number to Compute", 208, 18, 70), Edit(S::kNumber, 290, 18, 40),
      Label(S::kMethodLabel, "Estimation Method", 208, 34, 70), DropList(S::kMethod, 290, 34, 60),
      Label(S::kCorrelationsLabel, "Correlations to", 208, 50, 70), Combo(S::kCorrelations, 290, 50, 90),
      Label(S::kPartialsLabel, "Partial Corrs to", 208, 64, 70), Combo(S::kPartials, 290, 64, 90),
  };
  return t;
}

StatsDialogClass::StatsDialogClass(WindowHost& host) : WizardDialogClass(host, StatsDialogTemplate(), kControls) {}

void StatsDialogClass::InitDialog() {
  const StatsSettings& s = SavedStatsSettings();
  SubclassFramedGroup(kGroup);
  FillSeriesCombo(kSeries);
  FillComboFromEnumerator(kSmpl, OptionalSeriesNameEnumerator, nullptr);
  AddComboItems(kMethod, "Yule\nBurg");
  FillComboFromEnumerator(kCorrelations, SeriesNameEnumerator, nullptr);
  FillComboFromEnumerator(kPartials, SeriesNameEnumerator, nullptr);
  // An item can only be selected once the list has been filled, so this follows AddComboItems.
  SetComboSelection(kMethod, s.method);
  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  seriesControl_ = kSeries;
  if (s.number > 0) SetFieldTextF(kNumber, "%ld", s.number);
  SetCheck(kBasic, s.basic);
  SetCheck(kExtremes, s.extremes);
  SetCheck(kAutocorrelations, s.autocorrelations);
  FocusControl(kSeries);
}

int StatsDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kStartSpin || control == kEndSpin)) {
    // The second argument tells the start field from the end field: true for kStartSpin, false for
    // kEndSpin.
    SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
    return 1;
  }
  if (control == kBasic || control == kExtremes || control == kAutocorrelations) ToggleCheck(control);
  return 1;
}

// Returns 0 at the first entry that fails, so the user meets one complaint at a time. The number
// is looked at only when autocorrelations are wanted.
int StatsDialogClass::Validate() {
  StatsSettings& s = SavedStatsSettings();
  if (!RequireSelection(kSeries) || !CheckDateFields(kStartSpin, kEndSpin)) return 0;
  if (IsChecked(kAutocorrelations)) {
    double number = 0;
    if (GetRealField(kNumber, &number, kNoNumberBound, false, 1) < 0) return 0;
    // Only the remembered value is cut to a whole number, 12.9 becoming 12; NUMBER= is later
    // written from the text of the field.
    s.number = static_cast<int>(std::trunc(number));
  }
  if (!CheckExpressionField(kSmpl) || !GetNewNameField(kCorrelations, 0) || !GetNewNameField(kPartials, 0)) return 0;
  // The first attempt with no box ticked is refused with a message. Later ones pass, and
  // ApplyResults then ends without writing a line.
  if (!IsChecked(kBasic) && !IsChecked(kExtremes) && !IsChecked(kAutocorrelations) && !s.warned) {
    s.warned = 1;
    Requests().Alert("You didn't select an operation");
    FocusControl(kBasic);
    return 0;
  }
  return 1;
}

void StatsDialogClass::ApplyResults() {
  StatsSettings& s = SavedStatsSettings();
  StartWizardLists();
  AddSelectedSeries(kSeries, 0);
  AddRangeFields();
  AddWizardOption(FieldText(kSmpl).c_str(), "SMPL=");
  s.basic = IsChecked(kBasic);
  s.extremes = IsChecked(kExtremes);
  s.autocorrelations = IsChecked(kAutocorrelations);
  // With no operation chosen nothing is inserted at all.
  if (!s.basic && !s.extremes && !s.autocorrelations) return;
  // The insertion is opened once around all the chosen lines and closed after the last, so every
  // path from here must reach EndInsertion.
  BeginInsertion();
  if (s.basic) WriteInstructionLine("STATS", &WizardOptions(), &WizardParameters(), 0);
  if (s.extremes) WriteInstructionLine("EXTREMUM", &WizardOptions(), &WizardParameters(), 0);
  if (s.autocorrelations) {
    // CORRELATE takes no SMPL option.
    WizardOptions().Clear();
    AddWizardOption(FieldText(kNumber).c_str(), "NUMBER=");
    // A name of 20 characters loses its last 4; shorter ones pass through substr unchanged.
    AddWizardOption(FieldText(kCorrelations).substr(0, kTargetNameLength).c_str(), "CORRS=");
    AddWizardOption(FieldText(kPartials).substr(0, kTargetNameLength).c_str(), "PARTIALS=");
    s.method = GetComboSelection(kMethod);
    // Burg is expressed by leaving METHOD out, so only Yule adds an option.
    if (s.method == kYule) WizardOptions().Add("METHOD=YULE");
    // Only the options were cleared above, so the parameters still hold the series and range used
    // for the earlier lines.
    WriteInstructionLine("CORRELATE", &WizardOptions(), &WizardParameters(), 0);
  }
  EndInsertion();
}

int StatsDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kUnivariateStatisticsWizard, context, topic);
}

void RunStatsWizard(WindowHost& host) { RunWizardDialog<StatsDialogClass>(host); }
