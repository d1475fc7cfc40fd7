// EXTREMUM: the smallest and largest value of a series over a range and
// the entries where they first occur.
#include <cstdint>
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "core/io/unit_table.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/report/number_formatter.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/statistics/statistics_instructions.h"
#include "instructions/statistics/statistics_report.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/workspace_calendar.h"

namespace {

#define EXTREMUM_OPTIONS(X) \
  X(kExtremumPrint, "PRI", kSwitchOption, 1) \
  X(kExtremumTitle, "TIT", typeid_::kString, 0) \
  X(kExtremumSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kExtremumShuffle, "SHU", typeid_::kSeriesInteger, 0)
ZOLT_OPTION_ENUM(ExtremumOption, EXTREMUM_OPTIONS);

// When no admitted entry holds a value, found stays false, both extremes stay NA and both entries
// stay 0.
struct Extremes {
  bool found = false;
  double minimum = NAValue, maximum = NAValue;
  std::int32_t minimumEntry = 0, maximumEntry = 0;
};

// One pass over the range, with NA values skipped. The mask is tested at t and the result reports
// t, even when an index map makes the value come from entry indexMap[t]; data is therefore indexed
// by absolute entry number, not from the start of the range.
Extremes Scan(const EntryRange& range, const double* data) {
  Extremes e;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && !range.Flag(t)) continue;
    const double x = data[range.indexMap ? range.indexMap[t] : t];
    if (IsNA(x)) continue;
    // The first valid value seeds both extremes, so a later one can pass at most one of them and
    // the else-if chain is enough. Strict comparisons keep the first occurrence: 3, 5, 5, 1 at
    // entries 1 to 4 give the maximum 5 at entry 2 and the minimum 1 at entry 4.
    if (!e.found) {
      e.found = true;
      e.minimum = e.maximum = x;
      e.minimumEntry = e.maximumEntry = t;
    } else if (x > e.maximum) {
      e.maximum = x;
      e.maximumEntry = t;
    } else if (x < e.minimum) {
      e.minimum = x;
      e.minimumEntry = t;
    }
  }
  return e;
}

void PrintReport(const EntryRange& range, const Extremes& e, const std::string& title) {
  UNIT* output = UnitTable::FindUnit("Output", UnitTable::kMustExist);
  SPREADREPORT* report = CreateReport(MemCurrentTempLevel(), 1);
  StatisticsReportHeader(*report, title.c_str(), range, 0);
  char format[16];
  // One format is chosen from both values together and used for both lines.
  ChooseExactFormatV(13, format, e.minimum, e.maximum);
  const CalendarScheme& calendar = WorkspaceCalendar();
  // On an undated calendar without panels the label is empty text, so the lines identify the place
  // by entry number alone.
  const bool labels = !calendar.IsUndated() || calendar.panelKind != kPanelNone;
  const auto label = [&](std::int32_t t) { return labels ? calendar.EntryToText(t, true) : std::string(); };
  const std::int32_t row = report->GetCurrentRow();
  report->AddTextF(row, 0, 0, kCellSpans | kCellLeft, "Minimum Value is %Y at %s  Entry %ld", format, e.minimum,
                   label(e.minimumEntry), static_cast<long>(e.minimumEntry));
  report->AddTextF(row + 1, 0, 0, kCellSpans | kCellLeft, "Maximum Value is %Y at %s  Entry %ld", format, e.maximum,
                   label(e.maximumEntry), static_cast<long>(e.maximumEntry));
  // The blank line that closes the report, before the one printed after it.
  report->EnsureSize(row + 3, 1);
  report->PrintToUnit(output);
  PrintToUnit(output, "\n");
}

}  // namespace

constexpr InstructionDeclaration kExtremumDeclaration{
    kCodeExtremum, "EXTREMUM", {typeid_::kSeriesReal, typeid_::kEntryRange}, ZOLT_OPTION_ROWS(EXTREMUM_OPTIONS), {}};

void ExecuteEXTREMUM() {
  SERIES* series = SeriesField(1);
  if (!series) RaiseError(1210, "EXTREMUM");
  // The range has to be complete, with its SMPL mask and any entry map, before it is checked; the
  // series' data is made available for it only then, and RealData is read last.
  EntryRange range = SeriesRange(series, 2, kExtremumSmpl);
  ApplyEntryMap(range, kExtremumShuffle, series);
  range.Check();
  series->MakeRangeAvailable({range.first, range.last}, "Using");
  const Extremes e = Scan(range, series->RealData());
  if (!e.found) ReportEmptyRange(series->DisplayName(), range.first, range.last);
  // These are set before PRINT is tested, so the results can be used in later statements when
  // nothing is printed.
  SetReservedScalar("%MAXENT", &e.maximumEntry);
  SetReservedScalar("%MAXIMUM", &e.maximum);
  SetReservedScalar("%MINENT", &e.minimumEntry);
  SetReservedScalar("%MINIMUM", &e.minimum);
  if (!e.found || !OptionSwitch(kExtremumPrint)) return;
  // The test is whether a title was given, not whether it has text; the default title names the
  // series.
  const bool titled = Interpreter().optionValues[kExtremumTitle].given != 0;
  PrintReport(range, e, titled ? OptionText(kExtremumTitle) : StatisticsTitle("Extreme Values of Series %s", series));
}
