#include "core/calendar/calendar_scheme.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/help_contexts.h"
#include "language/values/workspace_calendar.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/smoothing/smoothing_wizards.h"

namespace {

constexpr int kDifferControls = 24;

struct DifferSettings {
  int type = DifferDialogClass::kOneRegular;
  int regular = 0;
  int seasonal = 0;
  double fraction = 0.5;
  double padding = 0;
  int span = 12;
};
DifferSettings& SavedDiffer() {
  static DifferSettings settings;
  return settings;
}

// The options of the fixed types, by type.
constexpr const char* kDifferTypeOptions[] = {nullptr, "DIFFS=2", "SDIFFS=1", "DIFFS=1,SDIFFS=1"};

}  // namespace

int SeasonalSpanNeeded() { return WorkspaceCalendar().scheme != kSchemePeriodsPerYear ? 1 : 0; }

DifferDialogClass::DifferDialogClass(WindowHost& host)
    : WizardDialogClass(host, DifferDialogTemplate(), kDifferControls) {}

void DifferDialogClass::InitDialog() {
  const DifferSettings& s = SavedDiffer();
  const int preselected = FillSeriesCombo(kSeries);
  FillComboFromEnumerator(kOutput, SeriesNameEnumerator, nullptr);
  AddComboItems(kType, "One Regular\nTwo Regular\nOne Seasonal\nOne Regular, One Seasonal\nOther\nFractional");
  SetComboSelection(kType, s.type);
  startSpin_ = kStartSpin;
  endSpin_ = kEndSpin;
  seriesControl_ = kSeries;
  SetFieldTextF(kFraction, "%lg", s.fraction);
  SetFieldTextF(kPadding, "%lg", s.padding);
  SetFieldTextF(kRegular, "%ld", s.regular);
  SetFieldTextF(kSeasonal, "%ld", s.seasonal);
  SetFieldTextF(kSpan, "%ld", s.span);
  FocusControl(preselected ? kType : kSeries);
  spanNeeded_ = SeasonalSpanNeeded();
  UpdateTypeControls();
}

void DifferDialogClass::UpdateTypeControls() {
  const int type = GetComboSelection(kType);
  for (int n = kRegular - 1; n <= kSeasonal; ++n) SetControlShown(n, type == kOther);
  for (int n = kFraction - 1; n <= kPadding; ++n) SetControlShown(n, type == kFractional);
  const bool span = spanNeeded_ && (type == kOneSeasonal || type == kRegularAndSeasonal || type == kOther);
  SetControlShown(kSpanLabel, span);
  SetControlShown(kSpan, span);
}

int DifferDialogClass::NeedsSeasonalSpan(int read) {
  switch (GetComboSelection(kType)) {
    case kOneSeasonal:
    case kRegularAndSeasonal: return 1;
    case kOther: return !read || FieldInteger(kSeasonal) > 0 ? 1 : 0;
    default: return 0;
  }
}

int DifferDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep && (control == kStartSpin || control == kEndSpin))
    SpinDateField(control, control == kStartSpin, kRangeSeries, nullptr, code);
  else if (control == kType)
    UpdateTypeControls();
  return 1;
}

int DifferDialogClass::Validate() {
  if (!CheckDateFields(kStartSpin, kEndSpin)) return 0;
  if (!RequireSelection(kSeries)) return 0;
  if (!GetNewNameField(kOutput, 1)) return 0;
  double value = 0;
  const int type = GetComboSelection(kType);
  if (type == kOther && (GetRealField(kRegular, &value, kNoNumberBound, false, 0) < 0 ||
                         GetRealField(kSeasonal, &value, kNoNumberBound, false, 0) < 0))
    return 0;
  if (type == kFractional && (GetRealField(kFraction, &value, 1, true, -1) < 0 ||
                              GetRealField(kPadding, &value, kNoNumberBound, false, kNoNumberBound) < 0))
    return 0;
  if (spanNeeded_ && NeedsSeasonalSpan(1) && GetRealField(kSpan, &value, kNoNumberBound, true, 1) < 0) return 0;
  return 1;
}

void DifferDialogClass::ApplyResults() {
  DifferSettings& s = SavedDiffer();
  StartWizardLists();
  s.type = GetComboSelection(kType);
  AddSelectedSeries(kSeries, 0);
  AddRangeFields();
  AddNameParameter(kOutput);
  if (s.type > kOneRegular && s.type < kOther) WizardOptions().Add(kDifferTypeOptions[s.type]);
  if (s.type == kOther) {
    s.regular = FieldInteger(kRegular);
    s.seasonal = FieldInteger(kSeasonal);
    if (s.regular > 0) AddFormatted(WizardOptions(), "DIFFS=%ld", s.regular);
    if (s.seasonal > 0) AddFormatted(WizardOptions(), "SDIFFS=%ld", s.seasonal);
  } else if (s.type == kFractional) {
    GetRealField(kFraction, &s.fraction, 1, true, -1);
    AddFormatted(WizardOptions(), "FRACTION=%lg", s.fraction);
    if (GetRealField(kPadding, &s.padding, kNoNumberBound, false, kNoNumberBound) != 0) s.padding = 0;
    if (s.padding != 0) AddFormatted(WizardOptions(), "PADDING=%lg", s.padding);
  }
  if (spanNeeded_ && NeedsSeasonalSpan(1)) {
    s.span = FieldInteger(kSpan);
    AddFormatted(WizardOptions(), "SPAN=%ld", s.span);
  }
  WriteInstruction("DIFF", &WizardOptions(), &WizardParameters());
}

int DifferDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kDifferHelpContext;
  *topic = "dialogdifferencewizard";
  return 1;
}

void RunDifferWizard(WindowHost& host) {
  DifferDialogClass wizard(host);
  wizard.RunModal();
}
