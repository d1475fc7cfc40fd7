// The series window's views of its selected series: their covariance and
// correlation matrix, and a table of their values by date.
#include <algorithm>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/memory/ememory.h"
#include "core/report/number_formatter.h"
#include "core/report/spread_report.h"
#include "estimation/output/packed_matrix_report.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/term_ranges.h"
#include "estimation/systems/cross_moments.h"
#include "gui/framework/alert_errors.h"
#include "gui/report/zolt_report.h"
#include "gui/series_list/zolt_series_list.h"
#include "language/interpreter/entry_range.h"
#include "language/values/series_table.h"
#include "language/values/workspace_calendar.h"
#include "numerics/matrix/sym_packed.h"

namespace {

constexpr const char* kCovarianceTitle = "Covariance\\Correlation Matrix";
constexpr const char* kDataViewTitle = "Data View";
constexpr int kDataViewValueWidth = 14;


}  // namespace

// Selected numbers that no longer have a series are dropped, so n can be smaller than the
// selection. The range is narrowed in steps before any moment is computed, and the finished report
// is handed to a new window.
void ZOLTSeriesList::ShowCovarianceMatrix() {
  const std::vector<std::int32_t> numbers = SelectedSeriesNumbers();
  if (numbers.empty() || !LanguageIdle()) return;
  RunShowingErrors([&] {
    TempLevelScope temporaries;
    std::vector<RegressorTerm> terms;
    for (const std::int32_t number : numbers)
      if (SERIES* s = SeriesByNumber(number)) terms.push_back({s, 0});
    const auto n = static_cast<std::int32_t>(terms.size());
    EntryRange range;
    range.Init();
    DefaultRangeOfTerms(range, terms.data(), n);
    // Tested before the masks are applied, so that they run only on a range with at least one
    // entry.
    const bool empty = n == 0 || range.IsMarkedEmpty() || range.first > range.last;
    if (!empty) {
      range.ApplySmplExclusion();
      MaskMissingOfTerms(range, terms.data(), n);
    }
    // Tested again because the sample exclusion and the missing values can together leave no
    // entry, even where the range itself had some.
    if (empty || range.IsMarkedEmpty() || range.CountIncluded() == 0) {
      Requests().Alert("No data for calculation");
      return;
    }
    // One element more than the packed triangle of n terms needs; the means below likewise get n +
    // 1.
    std::vector<double> moments(static_cast<std::size_t>(PackedSize(n)) + 1);
    std::vector<double> means(static_cast<std::size_t>(n) + 1);
    CrossMomentsOfTerms(terms.data(), n, range, true, moments.data(), means.data());
    // Each label takes a fixed kLabelBytes, so the buffer is one block of n such fields and a
    // closing zero byte.
    std::vector<char> labels(static_cast<std::size_t>(n) * kLabelBytes + 1, '\0');
    MakeRegressorLabels(terms.data(), n, labels.data());
    SPREADREPORT_LOCKED report(1);
    report.SetTitle(kCovarianceTitle);
    WritePackedMatrixReport(&report, labels.data(), moments.data(), n);
    report.FitColumns(0, n);
    (new ZOLTReport(Host(), report, kCovarianceTitle))->Activate();
  });
}

// Shows the selected series side by side over the union of their defined ranges. Series with
// ranges 3..10 and 5..12 give rows for entries 3..12, ten in all, with entry t in row t - 3.
void ZOLTSeriesList::ShowDataView() {
  const std::vector<std::int32_t> numbers = SelectedSeriesNumbers();
  if (numbers.empty() || !LanguageIdle()) return;
  RunShowingErrors([&] {
    struct Column {
      SERIES* series;
      EntrySpan range;
    };
    std::vector<Column> columns;
    std::int32_t first = 0, last = 0;
    for (const std::int32_t number : numbers) {
      SERIES* s = SeriesByNumber(number);
      EntrySpan range{kEntryEmpty, kEntryEmpty};
      if (s) s->DefinedRange(range);
      // A single series without values, or a number without a series, stops the whole view. This
      // is settled before the window is created, so no partly filled window appears.
      if (range.first == kEntryEmpty) {
        Requests().Alert("No data to display");
        return;
      }
      // The first series sets both ends as they are; taking the minimum with the initial 0 would
      // start the table at entry 0 instead of, say, 3.
      first = columns.empty() ? range.first : std::min(first, range.first);
      last = columns.empty() ? range.last : std::max(last, range.last);
      columns.push_back({s, range});
    }
    const CalendarScheme& calendar = WorkspaceCalendar();
    const auto n = static_cast<std::int32_t>(columns.size());
    // Filled in the window's own grid: a table this long is not built twice.
    auto* window = new ZOLTReport(Host());
    SPREADREPORT& report = window->Grid();
    report.SetTitle(kDataViewTitle);
    // One row for each entry of the union, and one column more than the series, for the dates.
    report.EnsureSize(last - first + 1, n + 1);
    const std::size_t dateWidth =
        std::max(calendar.EntryToText(first, true).size(), calendar.EntryToText(last, true).size());
    report.DefineColumn(0, static_cast<std::int32_t>(std::max<std::size_t>(dateWidth, 5)), '0', "Entry", 0);
    for (std::int32_t k = 0; k < n; ++k)
      report.DefineColumn(k + 1, kDataViewValueWidth, 'O', columns[static_cast<std::size_t>(k)].series->DisplayName(),
                          0);
    for (std::int32_t t = first; t <= last; ++t) {
      const std::int32_t row = t - first;
      report.AddText(row, 0, kCellLeft, calendar.EntryToText(t, true).c_str(), kReportNoSpan);
      for (std::int32_t k = 0; k < n; ++k) {
        const Column& c = columns[static_cast<std::size_t>(k)];
        // A cell outside the series' own range gets no number, so a shorter series does not read
        // values beyond its ends.
        if (t >= c.range.first && t <= c.range.last) report.AddNumber(row, k + 1, kCellRight, c.series->StoredValue(t));
      }
    }
    // Each column in the format that shows its own values exactly.
    for (std::int32_t k = 0; k < n; ++k) {
      const Column& c = columns[static_cast<std::size_t>(k)];
      char format[16];
      // RealData is offset by the workspace entry, so the first defined value is at range.first.
      // For a range of 5..12 the format is chosen from 8 values, not from the rows of the whole
      // table. The width must be the one given to DefineColumn, or the chosen format might not fit
      // the column.
      ChooseExactFormat(c.series->RealData() + c.range.first, c.range.last - c.range.first + 1, kDataViewValueWidth,
                        format);
      report.SetColumnsFormat(k + 1, k + 1, format);
    }
    window->SetTitleFromPathAndMarkMenus(kDataViewTitle);
    window->Activate();
  });
}
