/*
 * Fills a report grid from the top down and then formats and prints it. The heading returns the
 * next free row, lag blocks go at a row the caller passes, and Q-statistic rows go at the report's
 * own current row, which moves on after each one. Formats are laid over rows already filled, so
 * the two formatting functions belong after the cells and before the report is emitted. The layout
 * read from the options decides both the shape of the blocks and whether anything is printed.
 */
#include "instructions/statistics/lag_report.h"

#include <string>

#include "core/calendar/calendar_scheme.h"
#include "core/report/number_formatter.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "language/values/workspace_calendar.h"

namespace {

constexpr std::int32_t kHeadingFlags = kCellSpans | kCellLeft;  // 0x24
constexpr std::int32_t kHeaderFlags = 8;
constexpr std::int32_t kLagsPerRow = 10;

}  // namespace

std::int32_t AddReportHeading(SPREADREPORT* report, const char* title, std::int32_t first, std::int32_t last) {
  report->AddText(0, 0, kHeadingFlags, title, kReportLast);
  const CalendarScheme& calendar = WorkspaceCalendar();
  // Entry numbers without dates or panels get no range line, so the next free row is 1 instead of
  // 2.
  if (calendar.IsUndated() && calendar.panelKind == kPanelNone) return 1;
  report->AddText(1, 0, kHeadingFlags, calendar.DescribeRange(first, last, 2).c_str(), kReportLast);
  return 2;
}

void AddLagBlock(SPREADREPORT* report, const double* values, std::int32_t firstLag, std::int32_t lastLag,
                 std::int32_t row, std::int32_t block, bool columns, const char* shortLabel,
                 const char* longLabel) {
  // In columns, block is the grid column of the values and starts at 1, because column 0 holds the
  // lags. Block 1 alone writes that lag column, and later blocks share it, so they must be given
  // the same row and first lag to line up.
  if (columns) {
    if (block == 1) report->AddText(row, 0, kHeaderFlags, "Lag", kReportNoSpan);
    report->AddText(row, block, kHeaderFlags, shortLabel, kReportNoSpan);
    for (std::int32_t lag = firstLag; lag <= lastLag; ++lag) {
      // With row 2 and firstLag 1, lag 3 goes to row 5 and takes values[2].
      const std::int32_t r = row + 1 + (lag - firstLag);
      if (block == 1) report->AddInteger(r, 0, kHeaderFlags, lag);
      report->AddNumber(r, block, kCellRight, values[lag - firstLag]);
    }
    return;
  }
  report->AddText(row, 0, kHeadingFlags, longLabel ? longLabel : "", kReportLast);
  std::int32_t r = row + 1;
  // Each step fills a pair of rows. Lags 1 to 25 from row 2 put the label on row 2, lags on rows
  // 3, 5 and 7 and values on rows 4, 6 and 8; the last pair fills only five columns.
  for (std::int32_t start = firstLag; start <= lastLag; start += kLagsPerRow, r += 2) {
    for (std::int32_t c = 0; c < kLagsPerRow && start + c <= lastLag; ++c) {
      report->AddInteger(r, c, kHeaderFlags, start + c);
      report->AddNumber(r + 1, c, kCellRight, values[start + c - firstLag]);
    }
  }
}

void AddQStatisticRow(SPREADREPORT* report, std::int32_t firstLag, std::int32_t lastLag, double statistic,
                      double significance) {
  report->AddTextF(kReportCurrentRow, 0, kReportNoSpan, kCellRight, "%ld to %ld", static_cast<long>(firstLag),
                   static_cast<long>(lastLag));
  report->AddNumber(kReportCurrentRow, 1, kCellRight, statistic);
  report->AddNumber(kReportCurrentRow, 2, kCellRight, significance);
  // The cells above share the current row, so it may advance only after the last of them.
  report->AdvanceCurrentRow(1);
}

void AddQStatisticHeader(SPREADREPORT* report, const char* label, const char* firstHeader) {
  report->AddText(kReportCurrentRow, 0, kHeadingFlags, label, kReportLast);
  report->AdvanceCurrentRow(1);
  report->AddText(kReportCurrentRow, 0, kCellRight, firstHeader, kReportNoSpan);
  report->AddText(kReportCurrentRow, 1, kCellRight, "Statistic", kReportNoSpan);
  report->AddText(kReportCurrentRow, 2, kCellRight, "Signif Lvl", kReportNoSpan);
  report->AdvanceCurrentRow(1);
}

void FormatLagBlocks(SPREADREPORT* report, const char* picture, const double* values, std::int32_t count,
                     std::int32_t lastValueRow) {
  std::string format;
  if (picture && *picture) {
    format = picture;
    int width = 0, decimals = 0;
    // A picture that cannot be converted is cleared, which sends it to the same default as no
    // picture at all.
    if (!PictureToFormat(format, width, decimals)) format.clear();
  }
  if (format.empty()) {
    char buffer[16];
    ChooseFixedFormat(values, nullptr, 1, count, 8, buffer);
    format = buffer;
  }
  // A negative lastValueRow means there are no rows to format.
  if (lastValueRow >= 0) report->SetFormat(0, lastValueRow, 0, kReportLast, format.c_str());
}

void FinishReport(SPREADREPORT* report, std::int32_t firstQRow) {
  std::int32_t rows = 0, columns = 0;
  report->GetExtent(rows, columns);
  // A report without Q rows has firstQRow at or past its extent and gets neither format. Column 1
  // holds the statistic and column 2 its significance.
  if (firstQRow < rows) {
    report->SetFormat(firstQRow, kReportLast, 1, 1, "%10.3lg");
    report->SetFormat(firstQRow, kReportLast, 2, 2, "%8.6lf");
  }
  // The fit follows the formats because they determine how wide the numbers print.
  report->FitColumn(SPREADREPORT::kAllColumns);
}

LagReportLayout ReadLagReportLayout(int printOption, int windowOption, int organizeOption) {
  LagReportLayout layout;
  layout.print = OptionSwitch(printOption);
  layout.window = OptionText(windowOption);
  const int organize = OptionChoice(organizeOption);
  // Choice 2 forces columns and 0 leaves it to the window title; any other choice gives rows, even
  // in a window.
  layout.columns = organize == 2 || (organize == 0 && !layout.window.empty());
  return layout;
}

void EmitReport(SPREADREPORT* report, const LagReportLayout& layout) {
  if (!layout.Wanted()) return;
  OutputReport(report, layout.window.empty() ? nullptr : layout.window.c_str());
}
