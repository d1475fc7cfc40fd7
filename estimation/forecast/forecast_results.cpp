// The forecasting engine's results: the series that receive solutions and
// errors, and the forecast table.
#include <algorithm>
#include <cstring>

#include "core/calendar/calendar_scheme.h"
#include "core/memory/ememory.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/na_value.h"
#include "estimation/forecast/forecast_engine.h"
#include "language/values/workspace_calendar.h"

namespace {

// Solved values are delivered in two ways: copied into the user's series, with errors as actual
// minus forecast, or laid out as a printed table. CopyResults writes to the targets held in the
// equations, which BindResultSeries or the set-up must have bound. For printing, PrintForecasts
// first creates the report, then writes the rows, and finally formats and outputs it. Both ways
// read the solution arrays by entry, so the solution must be finished first.
constexpr std::int32_t kHeaderFlags = 8;
constexpr std::int32_t kMinimumValueWidth = 8;

}  // namespace

// `results` must hold `count` elements, in the order of the equations.
void ForecastEngine::BindResultSeries(SERIES* const* results) {
  for (std::int32_t i = 0; i < count; ++i) equations[i].result = {results[i], {range.first, range.last}};
}

void ForecastEngine::CopyResults() {
  const std::int32_t from = range.first + skip;
  for (std::int32_t i = 0; i < count; ++i) {
    ForecastEquationWork& w = equations[i];
    // This leaves before Data is called, so a range used up by `skip` does not prepare the target
    // series for writing.
    if (from > range.last) continue;
    // Data returns a pointer shifted to the working range, so `t` indexes both arrays even if the
    // series is written at other entries.
    if (double* out = w.result.Data(range.first))
      for (std::int32_t t = from; t <= range.last; ++t) out[t] = w.solution[t];
    if (double* out = w.errors.Data(range.first)) {
      // Read after the error series is prepared: it may be the dependent.
      for (std::int32_t t = from; t <= range.last; ++t) {
        const double a = w.ActualAt(t);
        out[t] = IsNA(a) || IsNA(w.solution[t]) ? NAValue : a - w.solution[t];
      }
    }
  }
}

void ForecastEngine::CreateReport(std::int32_t firstColumn, int flags) {
  const bool shockColumns = (flags & forecastreport::kShockColumns) != 0;
  const std::int32_t columns = shockColumns ? shockCount : count;
  report = ::CreateReport(MemCurrentTempLevel(), 1);
  report->SetTitle("Forecasts");
  const CalendarScheme& calendar = WorkspaceCalendar();
  const std::int32_t labelWidth =
      (flags & forecastreport::kDates) ? std::max(calendar.DateLabelWidth(true), 5) : 7;
  report->SetMinimumWidth(0, 0, labelWidth);
  std::int32_t width = kMinimumValueWidth;
  for (std::int32_t j = 0; j < columns; ++j) {
    // Shock columns use the equation's name field, which SetShockLabels can overwrite with the
    // user's label; otherwise the dependent series gives the heading.
    const char* heading = shockColumns ? equations[j].name : equations[j].dependent->Name();
    width = std::max(width, static_cast<std::int32_t>(std::strlen(heading)));
  }
  if (columns > 0) report->SetMinimumWidth(firstColumn, firstColumn + columns - 1, width);
}

void ForecastEngine::WriteForecastRows(int flags) {
  const bool dates = (flags & forecastreport::kDates) != 0;
  const bool actuals = (flags & forecastreport::kActualRows) != 0;
  const CalendarScheme& calendar = WorkspaceCalendar();
  std::int32_t row = report->GetCurrentRow();
  report->AddText(row, 0, kHeaderFlags, "Entry", kReportNoSpan);
  for (std::int32_t j = 0; j < count; ++j)
    report->AddText(row, j + 1, kHeaderFlags | kCellRight, equations[j].dependent->Name(), kReportNoSpan);
  ++row;
  for (std::int32_t t = range.first; t <= range.last; ++t, ++row) {
    report->AddText(row, 0, kHeaderFlags, calendar.EntryToText(t, dates).c_str(), kReportNoSpan);
    for (std::int32_t j = 0; j < count; ++j) report->AddNumber(row, j + 1, kCellRight, equations[j].solution[t]);
    if (!actuals) continue;
    // Actuals go on a row of their own below the forecasts, so an entry takes two rows: three
    // entries under a heading on row 0 fill rows 1 to 6, and the current row ends at 7.
    ++row;
    for (std::int32_t j = 0; j < count; ++j) {
      const ForecastEquationWork& w = equations[j];
      report->AddNumber(row, j + 1, kCellRight, w.ActualAt(t));
    }
  }
  report->SetCurrentRow(row);
}

void ForecastEngine::PrintForecasts(int flags, const char* title) {
  CreateReport(0, flags);
  WriteForecastRows(flags);
  for (std::int32_t j = 1; j <= count; ++j) report->FormatColumns(j, j, 11);
  report->FitColumn(SPREADREPORT::kAllColumns);
  // A null title keeps the "Forecasts" that CreateReport has set.
  if (title) report->SetTitle(title);
  OutputReport(report, title);
}
