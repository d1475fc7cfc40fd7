/*
 * Records the report in the history before trying any output, so the copy is kept whether a
 * window, the unit or neither takes the report.
 */
#include "core/report/output_report.h"

#include "core/app/window_requests.h"
#include "core/io/unit_table.h"
#include "core/report/report_history.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"

void OutputReport(SPREADREPORT* report, const char* windowTitle) {
  AddReportToHistory(*report);
  const bool titled = windowTitle && *windowTitle;
  if (titled && Requests().OpenReportWindow(*report, windowTitle)) return;
  UNIT* output = UnitTable::FindUnit("Output", UnitTable::kMustExist);
  report->PrintToUnit(output);
  if (!titled) PrintOutput("\n");
}
