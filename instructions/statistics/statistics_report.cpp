/*
 * Builds the top of a statistics report: one function fills a title with a series' name, the other
 * places that title and the date span and leaves the current row where the caller's own rows
 * begin.
 */
#include "instructions/statistics/statistics_report.h"

#include "core/calendar/calendar_scheme.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "language/interpreter/entry_range.h"
#include "language/values/series_value.h"
#include "language/values/workspace_calendar.h"

std::string StatisticsTitle(const char* format, const SERIES* series) {
  char text[SPREADREPORT::kDisplayBytes];
  FormatToBuffer(text, sizeof text, format, series->DisplayName());
  return text;
}

void StatisticsReportHeader(SPREADREPORT& report, const char* title, const EntryRange& range, int lastColumn) {
  report.SetTitle(title);
  report.AddText(0, 0, kCellSpans | kCellLeft, title, lastColumn);
  std::int32_t row = 1;
  const CalendarScheme& calendar = WorkspaceCalendar();
  // An undated calendar has no span to describe, so the body then starts at row 1, not 2.
  if (!calendar.IsUndated()) {
    const std::string span = calendar.DescribeRange(range.first, range.last, 2);
    report.AddText(row++, 0, kCellSpans | kCellLeft, span.c_str(), lastColumn);
  }
  report.SetCurrentRow(row);
}
