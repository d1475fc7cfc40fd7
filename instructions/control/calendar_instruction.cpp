// CALENDAR: sets the workspace calendar from options and date parameters,
// loads it from its saved form, or writes the saved form of the calendar
// built into a vector instead.
#include <cstdint>
#include <cstring>

#include "core/calendar/day_numbers.h"
#include "core/messages/errors.h"
#include "instructions/fields/series_fields.h"
#include "instructions/control/control_instructions.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/matrix_value.h"
#include "language/values/workspace_calendar.h"

namespace {

#define CALENDAR_OPTIONS(X) \
  X(kOptAnnual, "A", kSwitchOption, 0) \
  X(kOptQuarterly, "Q", kSwitchOption, 0) \
  X(kOptMonthly, "M", kSwitchOption, 0) \
  X(kOptDaily, "D", kSwitchOption, 0) \
  X(kOptWeekly, "W", kSwitchOption, 0) \
  X(kOptEveryDay, "7", kSwitchOption, 0) \
  X(kOptBiweekly, "B", kSwitchOption, 0) \
  X(kOptUndated, "I", kSwitchOption, 0) \
  X(kOptDaysPerPeriod, "DPP", typeid_::kInteger, 0) \
  X(kOptYearsPerPeriod, "YPP", typeid_::kInteger, 0) \
  X(kOptPeriodsPerYear, "PPY", typeid_::kInteger, 0) \
  X(kOptDaysPerWeek, "PPW", typeid_::kInteger, 0) \
  X(kOptPeriodsPerDay, "PPD", typeid_::kInteger, 0) \
  X(kOptPanel, "PAN", typeid_::kInteger, 0) \
  X(kOptRecall, "REC", typeid_::kVectorInteger, 0) \
  X(kOptSave, "SAV", typeid_::kVarVectorInteger, 0)
ZOLT_OPTION_ENUM(CalendarOption, CALENDAR_OPTIONS);

// A switch counts only when it is written in the statement and is on, so a default can't select a
// scheme.
bool On(int index) { return OptionWritten(index) && OptionSwitch(index); }
std::int32_t IntegerOr0(int index) { return OptionWritten(index) ? OptionInteger(index) : 0; }

// Parameters through the last one written.
int ParametersGiven() {
  // Drops blank parameters from the end only. With the first and third written the result is 3,
  // and the blank second one is still counted.
  int n = Interpreter().parameterCount;
  while (n > 0 && Parameter(n).type == 0) --n;
  return n;
}

// The calendar keeps its date fields in 16 bits, so a value such as 40000 raises an error instead
// of wrapping round.
std::int16_t DateField(std::int32_t v) {
  if (v < INT16_MIN || v > INT16_MAX) RaiseError(608, "CALENDAR");
  return static_cast<std::int16_t>(v);
}

void LoadSaved() {
  MATRIX& v = RequireMatrix(OptionArray(kOptRecall));
  std::int32_t rows = 0, cols = 0;
  const void* data = v.GetData(&rows, &cols);
  // The saved form is 9 integers in a single column, the shape that SAV writes.
  if (rows != 9 || cols > 1) RaiseError(605, 9, 1, rows, cols);
  SavedCalendar saved{};
  std::memcpy(saved.data(), data, sizeof saved);
  // Loads into a copy, so the workspace calendar is replaced only once the saved form has been
  // accepted.
  CalendarScheme calendar = WorkspaceCalendar();
  if (!calendar.LoadSaved(saved)) RaiseError(608, "CALENDAR(REC)");
  SetWorkspaceCalendar(calendar);
}

// Chooses among three forms: one based on a day, one based on years, and an undated one when no
// parameter is given. Panel or intraday settings are then added to whichever was chosen.
CalendarScheme Build() {
  // A calendar without panel data has panel size 0, as its saved form shows.
  CalendarScheme c;
  c.panelSize = 0;
  const int given = ParametersGiven();
  const std::int32_t p1 = IntegerParameter(1, 0), p2 = IntegerParameter(2, 0), p3 = IntegerParameter(3, 0);
  const bool fourth = given >= 4 && Parameter(4).type != 0;
  const std::int32_t p4 = IntegerParameter(4, 0);
  // PPY takes precedence over the third parameter, so "1960,2,4" means four periods a year,
  // starting in the second period of 1960.
  const std::int32_t perYear = OptionWritten(kOptPeriodsPerYear) ? OptionInteger(kOptPeriodsPerYear) : p3;
  const std::int32_t yearsPer = IntegerOr0(kOptYearsPerPeriod), perWeek = IntegerOr0(kOptDaysPerWeek);
  const bool annual = On(kOptAnnual), quarterly = On(kOptQuarterly), monthly = On(kOptMonthly),
             daily = On(kOptDaily), weekly = On(kOptWeekly), everyDay = On(kOptEveryDay),
             biweekly = On(kOptBiweekly);
  const bool dayOption = daily || everyDay || weekly || biweekly || OptionWritten(kOptDaysPerWeek) || OptionWritten(kOptDaysPerPeriod);
  // Four parameters without A, Q or M also mean a day-based calendar: 1990,1,5,7 starts on that
  // date and has one entry every 7 days.
  const bool dayForm = dayOption || (given == 4 && !annual && !quarterly && !monthly);
  // A day-based calendar needs its year, month and day.
  if (dayOption && given < 3) RaiseError(1201);
  if (dayForm) {
    c.startYear = DateField(p1);
    c.startPeriod = DateField(p2);
    c.startDay = DateField(p3);
    c.base = DateToDayNumber(p1, p2, p3);
    if (perWeek > 0 || daily) {
      c.scheme = kSchemeDaysPerWeek;
      // D without a fourth parameter means 5 days a week; D with 6 as the fourth gives 6, and
      // PPW=3 without D gives 3.
      c.periods = daily && !fourth ? 5 : perWeek > 0 ? perWeek : p4;
    } else {
      c.scheme = kSchemeEveryNDays;
      const std::int32_t count = OptionWritten(kOptDaysPerPeriod) ? OptionInteger(kOptDaysPerPeriod) : p4;
      // The switches win over a count, in the order W, B, 7; only without them does DPP, or else
      // the fourth parameter, set the number of days.
      c.periods = weekly ? 7 : biweekly ? 14 : everyDay ? 1 : count;
    }
  } else if (given >= 1) {
    // YPP=1 is the same as not giving it: the calendar then counts periods per year.
    c.scheme = yearsPer > 1 ? kSchemeEveryNYears : kSchemePeriodsPerYear;
    c.startYear = DateField(p1);
    // A blank, zero or negative starting period becomes 1.
    c.startPeriod = DateField(p2 > 1 ? p2 : 1);
    if (c.scheme == kSchemeEveryNYears) c.periods = yearsPer;
    else c.periods = quarterly ? 4 : monthly ? 12 : annual ? 1 : perYear > 0 ? perYear : 1;
    // Only a warning: the calendar is still built as asked.
    if (c.periods == 1 && c.startYear == 1 && c.startPeriod == 1) ReportWarning(1202);
  } else {
    c.base = 1;
    c.periods = 1;
    c.startYear = 1;
    c.scheme = OptionWritten(kOptPanel) || OptionWritten(kOptPeriodsPerDay) || On(kOptUndated) ? kSchemeUndatedAlt : kSchemeUndated;
  }
  const std::int32_t panel = IntegerOr0(kOptPanel), perDay = IntegerOr0(kOptPeriodsPerDay);
  // PAN takes precedence, so PPD has no effect when both are nonzero.
  if (panel != 0) {
    c.panelKind = kPanelIndividuals;
    c.panelSize = panel;
  } else if (perDay != 0) {
    c.panelKind = kPanelIntraday;
    c.panelSize = perDay;
  }
  // A size or count that a calendar cannot have would divide by zero.
  if ((c.panelKind != kPanelNone && c.panelSize < 1) || c.periods < 1 || (c.scheme == kSchemeDaysPerWeek && c.periods > 7))
    RaiseError(608, "CALENDAR");
  // Comes last because it depends on the panel size, which is settled only now.
  c.UpdatePanelDigits();
  return c;
}

}  // namespace

constexpr InstructionDeclaration kCalendarDeclaration{
    kCodeCalendar,
    "CALENDAR",
    {typeid_::kCalendarInteger, typeid_::kCalendarInteger, typeid_::kCalendarInteger, typeid_::kCalendarInteger},
    ZOLT_OPTION_ROWS(CALENDAR_OPTIONS),
    {{"WEE", "W"},
     {"DAI", "D"},
     {"SEV", "7"},
     {"BIW", "B"},
     {"IRR", "I"},
     {"DAY", "DPP"},
     {"ENT", "PPW"},
     {"PER", "PPD"},
     {"YEA", "YPP"}}};

// REC replaces the calendar and ignores everything else in the statement. With SAV the calendar
// built goes only into the vector, and the workspace calendar stays as it was.
void ExecuteCALENDAR() {
  if (OptionWritten(kOptRecall)) {
    LoadSaved();
    return;
  }
  const CalendarScheme calendar = Build();
  if (OptionWritten(kOptSave)) {
    MATRIX& v = RequireMatrix(OptionArray(kOptSave));
    const SavedCalendar saved = calendar.Save();
    // The vector is sized to 9 by 1 before the copy, which is the shape LoadSaved insists on.
    std::memcpy(v.Dimension(9, 1), saved.data(), sizeof saved);
    return;
  }
  SetWorkspaceCalendar(calendar);
}
