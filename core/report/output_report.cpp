#include "core/report/output_report.h"

#include "core/app/window_requests.h"
#include "core/io/unit_table.h"
#include "core/report/spread_report.h"

void OutputReport(SPREADREPORT* report, const char* windowTitle) {
  if (windowTitle && *windowTitle && Requests().OpenReportWindow(*report, windowTitle)) return;
  UNIT* output = UnitTable::FindUnit("Output", UnitTable::kMustExist);
  report->PrintToUnit(output);
}
