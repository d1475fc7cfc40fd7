/*
 * Lets the user choose which series a data window lists and in what order. The dialog edits a
 * private copy of the layout, and ApplyResults writes it back whole at the end. Name and comment
 * filters are shown from the layout passed in, while frequency, year limits and sort order are
 * shown from a record kept for the run. Validate must come before ApplyResults, since it parses
 * the years that ApplyResults stores.
 */
#include "gui/data/data_layout_dialog.h"

#include <cstring>


namespace {

using platform::ControlKind;
using platform::kStyleNone;

constexpr const char* kLayoutHelpTopic = "dialogdatachangelayout";
constexpr int kDataLayoutHelpContext = 11720;
constexpr const char* kFrequencyChoices = "All\nMonthly\nQuarterly\nAnnual\nDaily\nWeekly";
constexpr const char* kSortChoices = "None\nName\nFrequency\nComments";

// (scheme, periods) of the frequency choices after "All".
struct LayoutFrequency {
  std::int16_t scheme;
  std::int32_t periods;
};
// The order must follow kFrequencyChoices, because ApplyResults indexes this table with the choice
// less one. Quarterly, choice 2, takes entry 1: kSchemePeriodsPerYear with 4 periods.
constexpr LayoutFrequency kLayoutFrequencies[] = {
    {kSchemePeriodsPerYear, 12}, {kSchemePeriodsPerYear, 4}, {kSchemePeriodsPerYear, 1},
    {kSchemeDaysPerWeek, 5},     {kSchemeDaysPerWeek, 1},
};

// What the dialog remembers for the run.
struct LayoutRemembered {
  int frequency = DataDocDialogClass::kAll;
  int startOn = 0, endOn = 0;
  int startYear = 0, endYear = 0;
  int sortOrder = kSortByName;
};
LayoutRemembered& RememberedLayout() {
  // One instance serves every window, so choices accepted for one window appear when the dialog
  // opens for another, whatever that window's own layout holds.
  static LayoutRemembered remembered;
  return remembered;
}

}  // namespace

DataDocDialogClass::DataDocDialogClass(WindowHost& host, SeriesListLayout* layout)
    : EDialog(host, Template(), kControls), layout_(layout), edited_(*layout) {}

platform::DialogTemplate DataDocDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "List Which Series";
  t.rect = {0, 0, 230, 150};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {50, 130, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {130, 130, 50, 14}},
      {ControlKind::kCheckBox, platform::DialogControlId(kNameCheck), "Names which match", kStyleNone, {8, 10, 100, 10}},
      {ControlKind::kEdit, platform::DialogControlId(kNamePattern), "", kStyleNone, {112, 8, 110, 12}},
      {ControlKind::kCheckBox, platform::DialogControlId(kCommentCheck), "Comments which include", kStyleNone, {8, 28, 100, 10}},
      {ControlKind::kEdit, platform::DialogControlId(kCommentText), "", kStyleNone, {112, 26, 110, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kFrequencyLabel), "Frequency", kStyleNone, {8, 48, 100, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kFrequency), "", kStyleNone, {112, 46, 110, 80}},
      {ControlKind::kCheckBox, platform::DialogControlId(kStartCheck), "Start Year <= ", kStyleNone, {8, 66, 100, 10}},
      {ControlKind::kEdit, platform::DialogControlId(kStartYear), "", platform::kStyleNumber, {112, 64, 50, 12}},
      {ControlKind::kCheckBox, platform::DialogControlId(kEndCheck), "End Year >= ", kStyleNone, {8, 84, 100, 10}},
      {ControlKind::kEdit, platform::DialogControlId(kEndYear), "", platform::kStyleNumber, {112, 82, 50, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kSortLabel), "Sort by", kStyleNone, {8, 104, 100, 8}},
      {ControlKind::kDropDownList, platform::DialogControlId(kSortOrder), "", kStyleNone, {112, 102, 110, 80}},
  };
  return t;
}

void DataDocDialogClass::InitDialog() {
  const LayoutRemembered& r = RememberedLayout();
  SetCheck(kNameCheck, edited_.nameFilterOn ? 1 : 0);
  SetFieldText(kNamePattern, edited_.namePattern);
  SetCheck(kCommentCheck, edited_.commentFilterOn ? 1 : 0);
  SetFieldText(kCommentText, edited_.commentText);
  // The list is filled before a choice is set, since a selection needs an existing item.
  AddComboItems(kFrequency, kFrequencyChoices);
  SetComboSelection(kFrequency, r.frequency);
  SetCheck(kStartCheck, r.startOn);
  SetCheck(kEndCheck, r.endOn);
  // A year shows only while its filter is ticked.
  if (r.startOn) SetFieldTextF(kStartYear, "%d", r.startYear);
  if (r.endOn) SetFieldTextF(kEndYear, "%d", r.endYear);
  AddComboItems(kSortOrder, kSortChoices);
  SetComboSelection(kSortOrder, r.sortOrder);
}

int DataDocDialogClass::OnControl(int control, int message, int code) {
  if (message != kControlCommand) return 1;
  switch (control) {
    case kNameCheck:
    case kCommentCheck:
    case kStartCheck:
    case kEndCheck:
      if (code == platform::kNotifyClicked) ToggleCheck(control);
      break;
    // The tick is set on control - 1, so each edit field's id must stay exactly one above that of
    // its check box.
    case kNamePattern:
    case kCommentText:
    case kStartYear:
    case kEndYear:
      // Typing into a field ticks its filter; emptying it clears it.
      if (code == platform::kNotifyChange) SetCheck(control - 1, IsFieldEmpty(control) ? 0 : 1);
      break;
    default:
      break;
  }
  return 1;
}

// Returns -1 only when a ticked filter's year is rejected. An unticked filter gives 0 and leaves
// the year as it was, so leftover text in its field cannot block OK.
int DataDocDialogClass::ReadYear(int check, int field, int* year) {
  if (!IsChecked(check)) return 0;
  double value = 0;
  if (GetRealField(field, &value, kNoNumberBound, true, 1) != 0) return -1;
  *year = static_cast<int>(value);
  return 0;
}

int DataDocDialogClass::Validate() {
  if (ReadYear(kStartCheck, kStartYear, &startYear_) < 0) return 0;
  if (ReadYear(kEndCheck, kEndYear, &endYear_) < 0) return 0;
  return 1;
}

void DataDocDialogClass::ApplyResults() {
  LayoutRemembered& r = RememberedLayout();
  GetFieldText(kCommentText, edited_.commentText, kLayoutTextSize - 1);
  GetFieldText(kNamePattern, edited_.namePattern, kLayoutPatternSize - 1);
  edited_.nameFilterOn = IsChecked(kNameCheck);
  edited_.commentFilterOn = IsChecked(kCommentCheck);
  r.startOn = edited_.startYearFilterOn = IsChecked(kStartCheck);
  r.endOn = edited_.endYearFilterOn = IsChecked(kEndCheck);
  // The bound is narrowed to 16 bits and the remembered year takes the narrowed value, so both
  // agree. With the filter off, the earlier bound stays in the layout and in the record; only the
  // flag changes.
  if (r.startOn) r.startYear = edited_.startYearBound = static_cast<std::int16_t>(startYear_);
  if (r.endOn) r.endYear = edited_.endYearBound = static_cast<std::int16_t>(endYear_);
  const int sort = GetComboSelection(kSortOrder);
  // A negative selection means nothing is chosen, which counts as no sorting here and as all
  // frequencies below.
  r.sortOrder = edited_.sortOrder = sort < 0 ? kSortNone : sort;
  const int frequency = GetComboSelection(kFrequency);
  r.frequency = frequency < 0 ? kAll : frequency;
  edited_.frequencyFilterOn = r.frequency != kAll ? 1 : 0;
  // Choosing All only turns the flag off and leaves the former scheme and periods in place; it
  // must not reach the table, where its index would fall before the first entry. Weekly, choice 5,
  // reads entry 4: kSchemeDaysPerWeek with 1 period.
  if (edited_.frequencyFilterOn) {
    edited_.frequency.scheme = kLayoutFrequencies[r.frequency - 1].scheme;
    edited_.frequency.periods = kLayoutFrequencies[r.frequency - 1].periods;
  }
  *layout_ = edited_;
}

int DataDocDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kDataLayoutHelpContext;
  *topic = kLayoutHelpTopic;
  return 1;
}

int RunDataLayoutDialog(WindowHost& host, SeriesListLayout* layout) {
  DataDocDialogClass dialog(host, layout);
  return dialog.RunModal();
}
