// THEIL's dump: per equation and step the mean error, the mean absolute
// error, the root mean square error and Theil's U (the root of the squared
// errors over the squared errors of the no-change forecast), with the
// number of errors, as the "Forecast Error Statistics" report.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/io/unit_table.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/report/report_attribute.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/forecast/theil_settings.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/theil_phases.h"
#include "language/values/equation_value.h"
#include "language/values/model_value.h"
#include "language/values/series_value.h"

namespace {

using namespace theiloption;

constexpr std::int32_t kTheilStatisticsTitleFlags = kCellSpans | kCellLeft;
constexpr std::int32_t kTheilStatisticsNumberWidth = 10;

// The dependent variable's name of equation i of the set-up.
std::string DependentName(const TheilSettings& s, std::int32_t i) {
  const SERIES* dependent = nullptr;
  if (s.model) {
    dependent = s.model->Dependent(i);
  } else if (EQUATION* e = EquationByNumber(s.equations[i])) {
    dependent = e->dependent;
  }
  return dependent ? dependent->Name() : "";
}

// The statistics of one step from its sums, in the printed order; the
// squared errors give U before they give the root mean square error.
void Statistics(double* v) {
  const double n = v[theilsum::kCount];
  if (n == 0) {
    std::fill(v, v + theilsum::kCount, NAValue);
    return;
  }
  const double squares = v[theilsum::kSquaredErrors];
  const double noChange = v[theilsum::kSquaredNoChange];
  const double u = noChange == 0 || IsNA(noChange) ? NAValue : std::sqrt(squares / noChange);
  v[0] = v[theilsum::kErrors] / n;
  v[1] = v[theilsum::kAbsoluteErrors] / n;
  v[2] = std::sqrt(squares / n);
  v[3] = u;
}

}  // namespace

void DumpTheilStatistics() {
  TheilSettings& s = ProcessTheil();
  if (!s.setUp) RaiseError(1303);
  const bool print = OptionWritten(kOptPrint) ? OptionSwitch(kOptPrint) : true;
  const std::string window = OptionText(kOptWindow);
  const bool replace = OptionSwitch(kOptReplace);
  const std::string title = OptionWritten(kOptTitle) ? OptionText(kOptTitle) : "Forecast Error Statistics";
  SPREADREPORT* report = nullptr;
  if (print || !window.empty()) {
    report = CreateReport(MemCurrentTempLevel(), 1);
    report->SetTitle(title.c_str());
    const char* headers[] = {"Step", "Mean Error", "Mean Abs Err", "RMS Error", "Theil U", "N Obs"};
    const std::int32_t widths[] = {4, 12, 12, 12, 12, 5};
    for (std::int32_t c = 0; c < 6; ++c) report->DefineColumn(c, widths[c], 'N', headers[c], ReportAttribute::kHeaderRight);
  }
  std::int32_t row = 0;
  for (std::int32_t i = 0; i < s.count; ++i) {
    if (report) {
      if (i > 0) row += 2;
      report->AddTextF(row++, 0, kReportLast, kTheilStatisticsTitleFlags, "Forecast Statistics for Series %s",
                       DependentName(s, i).c_str());
    }
    for (std::int32_t step = 1; step <= s.steps; ++step) {
      double copy[theilsum::kPerStep];
      double* v = s.Sums(i, step);
      if (!replace) v = std::copy(v, v + theilsum::kPerStep, copy) - theilsum::kPerStep;
      Statistics(v);
      if (!report) continue;
      report->AddInteger(row, 0, kCellRight, step);
      for (std::int32_t c = 0; c < 4; ++c) report->AddNumber(row, c + 1, kCellRight, v[c]);
      report->AddInteger(row, 5, kCellRight, static_cast<std::int32_t>(v[theilsum::kCount]));
      ++row;
    }
  }
  if (!report) return;
  report->FormatBlock(kReportFirst, kReportLast, 1, 3, kTheilStatisticsNumberWidth);
  report->SetColumnsFormat(4, 4, "%10.4lf");
  if (window.empty() && OptionWritten(kOptTitle))
    PrintToUnit(UnitTable::FindUnit("Output", UnitTable::kMustExist), "%s\n\n", title.c_str());
  OutputReport(report, window.empty() ? nullptr : window.c_str());
}
