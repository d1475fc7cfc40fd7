// The report that shows a parameter set: one row per scalar parameter.
#include "core/memory/ememory.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "estimation/optimization/parmset.h"

namespace {

// Carries the report and the next free row through the untyped user pointer of ForEachParameter.
struct ReportRows {
  SPREADREPORT* report;
  std::int32_t row;
};

// Label goes in column 0 and value in column 1; because row advances after each call, it ends as
// the number of rows written.
void AddRow(const char* label, double value, void* user) {
  auto* rows = static_cast<ReportRows*>(user);
  rows->report->AddText(rows->row, 0, kCellLeft, label, kReportNoSpan);
  rows->report->AddNumber(rows->row, 1, kCellRight, value);
  ++rows->row;
}

}  // namespace

void ShowParmset(PARMSET* set) {
  const char* title = "Nonlinear Parameter Set";
  SPREADREPORT* report = CreateReport(MemCurrentTempLevel(), 1);
  report->SetTitle(title);
  ReportRows rows{report, 0};
  ForEachParameter(set, AddRow, &rows);
  // Three parameters give rows 0 to 2; an empty set would make the last row -1, so formatting is
  // skipped.
  if (rows.row > 0) report->FormatBlock(0, rows.row - 1, 1, 1, 12);
  report->FitColumns(0, 1);
  OutputReport(report, title);
  delete report;
}
