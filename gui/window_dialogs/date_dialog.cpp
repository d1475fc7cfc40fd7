/*
 * Runs a modal dialog that builds a CalendarScheme from a frequency, a start date and a panel
 * structure. InitDialog copies the calendar to show into working members and fields; OnControl
 * changes those members as the user acts, and UpdateControls then brings the radios, the count and
 * the visible fields into line. Validate reads the fields into result_, and ApplyResults hands
 * that to the caller and remembers it for the next dialog. The start date lives only in its fields
 * until Validate reads it, and writing_ marks the dialog's own field writes so that OnControl
 * ignores them.
 */
#include "gui/window_dialogs/date_dialog.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/calendar/day_numbers.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/window_dialogs/field_numbers.h"

namespace {

using platform::ControlKind;
using platform::kStyleNone;
using platform::kStyleNumber;

// The scheme and period count of each standard choice.
struct StandardFrequency {
  int scheme, periods;
};
// Indexed by standard_, which OnControl computes as control - kFirstStandard, so the order must
// match the Frequency radios. Other has no entry.
constexpr std::array<StandardFrequency, DateDialogClass::kOther> kStandardFrequencies{{
    {kSchemePeriodsPerYear, 12},
    {kSchemePeriodsPerYear, 4},
    {kSchemePeriodsPerYear, 1},
    {kSchemeDaysPerWeek, 5},
    {kSchemeEveryNDays, 7},
}};

// The help page of the calendar wizard.
constexpr const char* kDateHelpTopic = "wizcalendarwizard";
constexpr int kDatesHelpContext = 170;

// What the last accepted run gave: undated, one period, from 2000:1:1.
CalendarScheme& RememberedCalendar() {
  // One object for the whole process, shared by all date dialogs.
  static CalendarScheme calendar;
  return calendar;
}

// Both values must match: 12 periods per year gives index 0, while 6 periods per year matches no
// entry and gives kOther.
int StandardOf(const CalendarScheme& c) {
  for (int k = 0; k < DateDialogClass::kOther; ++k)
    if (c.scheme == kStandardFrequencies[k].scheme && c.periods == kStandardFrequencies[k].periods) return k;
  return DateDialogClass::kOther;
}

// Also decides whether there is a start date: the undated schemes show neither count nor date
// fields, and Validate reads none.
bool HasCount(int scheme) { return scheme != kSchemeUndated && scheme != kSchemeUndatedAlt; }

}  // namespace

// shown_ is a copy, so edits reach the caller's calendar only through ApplyResults. With useGiven
// set but no calendar, the remembered one is shown.
DateDialogClass::DateDialogClass(WindowHost& host, const char* title, CalendarScheme* calendar, int useGiven)
    : EDialog(host, Template(), kControls),
      title_(title ? title : ""),
      given_(calendar),
      shown_(useGiven && calendar ? *calendar : RememberedCalendar()) {}

platform::DialogTemplate DateDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "New Series Date";
  t.rect = {0, 0, 256, 196};
  const auto radio = [](int id, const char* text, int x, int y) {
    return platform::DialogControl{ControlKind::kRadioButton, id, text, kStyleNone, {x, y, 84, 10}};
  };
  // A label is 8 high and starts 2 lower, which centres it beside a field 12 high.
  const auto label = [](int id, const char* text, int x, int y, int w) {
    return platform::DialogControl{ControlKind::kStaticText, id, text, kStyleNone, {x, y + 2, w, 8}};
  };
  const auto field = [](int id, int x, int y, int w) {
    return platform::DialogControl{ControlKind::kEdit, id, "", kStyleNumber, {x, y, w, 12}};
  };
  const auto spin = [](int id, int x, int y) {
    return platform::DialogControl{ControlKind::kUpDown, id, "", kStyleNone, {x, y, 10, 12}};
  };
  // The scheme and structure radios carry their enum value in the id, so OnControl gets it back by
  // subtracting kFirstScheme or kFirstStructure.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {136, 178, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {196, 178, 50, 14}},
      label(platform::DialogControlId(kSeriesLabel), "Series:", 8, 6, 30),
      label(platform::DialogControlId(kTitleText), "", 40, 6, 200),
      {ControlKind::kGroupBox, platform::DialogControlId(kFrequencyGroup), "Frequency", kStyleNone, {6, 22, 112, 96}},
      radio(platform::DialogControlId(kMonthlyRadio), "Monthly", 14, 34),
      radio(platform::DialogControlId(kQuarterlyRadio), "Quarterly", 14, 48),
      radio(platform::DialogControlId(kAnnualRadio), "Annual", 14, 62),
      radio(platform::DialogControlId(kDailyRadio), "Daily", 14, 76),
      radio(platform::DialogControlId(kWeeklyRadio), "Weekly", 14, 90),
      radio(platform::DialogControlId(kOtherRadio), "Other", 14, 104),
      label(platform::DialogControlId(kYearLabel), "Year", 130, 24, 48),
      field(platform::DialogControlId(kYear), 180, 24, 40),
      spin(platform::DialogControlId(kYearSpin), 220, 24),
      label(platform::DialogControlId(kPeriodLabel), "Month/Period", 130, 40, 48),
      field(platform::DialogControlId(kPeriod), 180, 40, 40),
      spin(platform::DialogControlId(kPeriodSpin), 220, 40),
      label(platform::DialogControlId(kDayLabel), "Day", 130, 56, 48),
      field(platform::DialogControlId(kDay), 180, 56, 40),
      spin(platform::DialogControlId(kDaySpin), 220, 56),
      {ControlKind::kGroupBox, platform::DialogControlId(kOtherGroup), "Other Frequencies", kStyleNone, {6, 122, 244, 52}},
      radio(platform::DialogControlId(kFirstScheme + kSchemeUndated), "Undated", 14, 132),
      radio(platform::DialogControlId(kFirstScheme + kSchemeUndatedAlt), "Irregular Periods", 14, 144),
      radio(platform::DialogControlId(kFirstScheme + kSchemePeriodsPerYear), "Periods per Year", 14, 156),
      radio(platform::DialogControlId(kFirstScheme + kSchemeDaysPerWeek), "Periods per Week", 100, 132),
      radio(platform::DialogControlId(kFirstScheme + kSchemeEveryNDays), "Days per Period", 100, 144),
      radio(platform::DialogControlId(kFirstScheme + kSchemeEveryNYears), "Years per Period", 100, 156),
      field(platform::DialogControlId(kCount), 190, 144, 36),
      spin(platform::DialogControlId(kCountSpin), 226, 144),
      {ControlKind::kGroupBox, platform::DialogControlId(kStructureGroup), "Structure", kStyleNone, {124, 74, 126, 44}},
      radio(platform::DialogControlId(kFirstStructure + kPanelNone), "Linear", 128, 86),
      radio(platform::DialogControlId(kFirstStructure + kPanelIndividuals), "Panel", 166, 86),
      radio(platform::DialogControlId(kFirstStructure + kPanelIntraday), "Intraday", 206, 86),
      field(platform::DialogControlId(kPanelSize), 130, 100, 30),
      spin(platform::DialogControlId(kPanelSizeSpin), 161, 100),
      label(platform::DialogControlId(kPanelSizeLabel), "per individual", 176, 100, 66),
  };
  return t;
}

void DateDialogClass::Write(int n, int value) {
  // Without the flag, filling the count for Monthly would look like typing in OnControl and switch
  // standard_ to kOther.
  writing_ = true;
  SetFieldTextF(n, "%d", value);
  writing_ = false;
}

// The upper limit of the period field: 4 for quarterly data, but 12 for daily or weekly data,
// where the field holds a month. A count below 1 still gives a limit of 1.
int DateDialogClass::MaximumPeriod() const {
  if (scheme_ == kSchemeEveryNYears) return 1;
  if (scheme_ == kSchemePeriodsPerYear) return std::max(periods_, 1);
  return 12;
}

void DateDialogClass::InitDialog() {
  SetFieldText(kTitleText, title_.c_str());
  standard_ = StandardOf(shown_);
  scheme_ = shown_.scheme;
  periods_ = shown_.periods;
  panelKind_ = shown_.panelKind;
  panelSize_ = shown_.panelSize;
  Write(kYear, shown_.startYear);
  Write(kPeriod, shown_.startPeriod);
  Write(kDay, shown_.startDay);
  // The date fields are written first because hiding an empty one puts "1" in it. Passing true
  // forces the count and panel size to be written as well.
  UpdateControls(true);
}

void DateDialogClass::ShowDateField(int n, bool on) {
  // A field, its label before it and its spin after it.
  for (int k = n - 1; k <= n + 1; ++k) SetControlShown(k, on);
  // A field that is hidden while empty gets a 1, so it holds a number when it is shown again.
  if (!on && IsFieldEmpty(n)) {
    writing_ = true;
    SetFieldText(n, "1");
    writing_ = false;
  }
}

void DateDialogClass::UpdateControls(bool initial) {
  // A standard choice overrides scheme_ and periods_, and this must come first because everything
  // below is derived from the two.
  if (standard_ != kOther) {
    scheme_ = kStandardFrequencies[standard_].scheme;
    periods_ = kStandardFrequencies[standard_].periods;
  }
  SetRadioGroup(kFirstStandard, kOther + 1, standard_);
  SetRadioGroup(kFirstScheme, 6, scheme_);
  SetRadioGroup(kFirstStructure, 3, panelKind_);
  // Rewriting the count only when it differs from shownPeriods_ leaves the user's typing alone: on
  // the way to "12", the "1" sets both members to 1 and the field is not touched.
  if (initial || periods_ != shownPeriods_) {
    Write(kCount, periods_);
    shownPeriods_ = periods_;
  }
  SetControlShown(kCount, HasCount(scheme_));
  SetControlShown(kCountSpin, HasCount(scheme_));
  // Written only at the start; from then on the field itself holds the panel size until Validate
  // reads it.
  if (initial) Write(kPanelSize, panelSize_);
  const bool structured = panelKind_ != kPanelNone;
  for (int k = kPanelSize; k <= kPanelSizeLabel; ++k) SetControlShown(k, structured);
  writing_ = true;
  SetFieldText(kPanelSizeLabel, panelKind_ == kPanelIntraday ? "per day" : "per individual");
  writing_ = false;
  // Monthly data shows year and period, annual data the year alone, daily and weekly data all
  // three, and undated data none.
  bool year = true, period = true, day = true;
  if (scheme_ == kSchemePeriodsPerYear) {
    day = false;
    period = periods_ != 1;
  } else if (scheme_ == kSchemeEveryNYears) {
    period = day = false;
  } else if (!HasCount(scheme_)) {
    year = period = day = false;
  }
  ShowDateField(kYear, year);
  ShowDateField(kPeriod, period);
  ShowDateField(kDay, day);
}

int DateDialogClass::OnControl(int control, int message, int code) {
  if (writing_) return 1;
  const bool step = message == kControlStep;
  if (control >= kFirstStandard && control <= kFirstStandard + kOther) {
    standard_ = control - kFirstStandard;
    FocusControl(kYear);
  } else if (control == kYearSpin && step) {
    StepIntegerField(kYear, code, 0, kNoIntegerBound, shown_.startYear);
  } else if (control == kPeriodSpin && step) {
    StepIntegerField(kPeriod, code, 1, MaximumPeriod(), 1);
  } else if (control == kDaySpin && step) {
    int y = 0, m = 0;
    // The month is checked before DaysInMonth is asked. April stops at 30; a year or month that
    // cannot be read allows 31.
    const int days = QuietFieldNumber(*this, kYear, &y) && QuietFieldNumber(*this, kPeriod, &m) && m >= 1 && m <= 12
                         ? DaysInMonth(FullYear(y), m)
                         : 31;
    StepIntegerField(kDay, code, 1, days, 1);
  } else if (control >= kFirstScheme && control < kFirstScheme + 6) {
    // Without this, UpdateControls would put back the scheme of the standard choice, and the click
    // would have no effect.
    standard_ = kOther;
    scheme_ = control - kFirstScheme;
  } else if (control == kCount && !step) {
    int typed = 0;
    standard_ = kOther;
    // An entry that cannot be read, such as an emptied field, leaves periods_ at its last good
    // value.
    if (QuietFieldNumber(*this, kCount, &typed)) periods_ = shownPeriods_ = typed;
  } else if (control == kCountSpin && step) {
    // The field is stepped first and then read back, so periods_ follows what the field shows.
    StepIntegerField(kCount, code, 1, kNoIntegerBound, 1);
    QuietFieldNumber(*this, kCount, &periods_);
    shownPeriods_ = periods_;
    standard_ = kOther;
  } else if (control >= kFirstStructure && control < kFirstStructure + 3) {
    panelKind_ = control - kFirstStructure;
    FocusControl(kPanelSize);
  } else if (control == kPanelSizeSpin && step) {
    StepIntegerField(kPanelSize, code, 1, kNoIntegerBound, 1);
  } else {
    // Typing in the date or panel size fields ends here, since no other control depends on them.
    return 1;
  }
  UpdateControls(false);
  return 1;
}

// Answers 0 at the first field that fails; result_ is assigned only at the end, so a failed
// attempt leaves it unchanged.
int DateDialogClass::Validate() {
  CalendarScheme c;
  c.scheme = static_cast<std::int16_t>(scheme_);
  double v = 0;
  if (HasCount(scheme_)) {
    if (GetRealField(kCount, &v, kNoNumberBound, true, 1) != 0) return 0;
    c.periods = static_cast<int>(v);
    // MaximumPeriod reads periods_, so it must hold the accepted count before the period is
    // checked: a count of 4 limits the period to 4.
    periods_ = c.periods;
  }
  c.panelKind = static_cast<std::int16_t>(panelKind_);
  if (panelKind_ != kPanelNone) {
    if (GetRealField(kPanelSize, &v, kNoNumberBound, true, 1) != 0) return 0;
    c.panelSize = static_cast<int>(v);
  }
  // The undated schemes get base 1. Week and day schemes replace the 0 with a day number below;
  // the year-based ones keep it.
  c.base = scheme_ == kSchemeUndated || scheme_ == kSchemeUndatedAlt || scheme_ == kSchemeIrregular ? 1 : 0;
  if (HasCount(scheme_)) {
    // The bound keeps the year within the 16-bit startYear it is cast to.
    if (GetRealField(kYear, &v, INT16_MAX, true, 0) != 0) return 0;
    const int year = static_cast<int>(v);
    int period = 1;
    // With a single possible period the field is hidden, so period stays 1 without being read.
    if (MaximumPeriod() != 1) {
      if (GetRealField(kPeriod, &v, MaximumPeriod(), true, 1) != 0) return 0;
      period = static_cast<int>(v);
    }
    int day = 1;
    if (scheme_ == kSchemeDaysPerWeek || scheme_ == kSchemeEveryNDays) {
      // In these schemes the period is a month already limited to 12, so year and period must be
      // read before the day can be bounded.
      if (GetRealField(kDay, &v, DaysInMonth(FullYear(year), period), true, 1) != 0) return 0;
      day = static_cast<int>(v);
      c.base = DateToDayNumber(year, period, day);
    }
    c.startYear = static_cast<std::int16_t>(year);
    c.startPeriod = static_cast<std::int16_t>(period);
    c.startDay = static_cast<std::int16_t>(day);
  }
  c.UpdatePanelDigits();
  result_ = c;
  return 1;
}

void DateDialogClass::ApplyResults() {
  // Without a caller's calendar, the result is kept only as the remembered one.
  if (given_) *given_ = result_;
  RememberedCalendar() = result_;
}

int DateDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = kDatesHelpContext;
  *topic = kDateHelpTopic;
  return 1;
}

int RunDateDialog(WindowHost& host, const char* title, CalendarScheme* calendar, int useGiven) {
  // The dialog holds the calendar pointer, which must stay valid until RunModal returns.
  DateDialogClass dialog(host, title, calendar, useGiven);
  return dialog.RunModal();
}
