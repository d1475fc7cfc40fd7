// Reports by allocation kind.
#include <algorithm>

#include "core/messages/errors.h"
#include "core/report/spread_report.h"

SPREADREPORT* CreateReport(int pool, int small) {
  if (pool == kPoolLocked) return new SPREADREPORT_LOCKED(small);
  if (pool == kPoolPermanent) return new SPREADREPORT_PERM(small);
  return new SPREADREPORT_TEMP(small);
}

// Builds the report in storage the caller provides, which must hold ReportValueBytes() bytes and
// be suitably aligned. Nothing is allocated for the object itself, so it must not be released with
// a plain delete.
SPREADREPORT* ConstructReport(void* memory, int pool, int small) {
  SPREADREPORT* report = nullptr;
  if (pool == kPoolLocked) {
    report = new (memory) SPREADREPORT_LOCKED(small);
  } else if (pool == kPoolPermanent) {
    report = new (memory) SPREADREPORT_PERM(small);
  } else {
    report = new (memory) SPREADREPORT_TEMP(small);
  }
  // Array elements are addressed by their memory: the grid must start there.
  if (static_cast<void*>(report) != memory) ProgramBug(__FILE__, __LINE__);
  return report;
}

// The largest of the three kinds, so one slot size fits whichever ConstructReport builds.
std::size_t ReportValueBytes() {
  return std::max({sizeof(SPREADREPORT_TEMP), sizeof(SPREADREPORT_PERM), sizeof(SPREADREPORT_LOCKED)});
}

// Any pool other than kPoolPermanent gives a temporary copy.
SPREADREPORT* CopyReport(const SPREADREPORT& report, int pool) {
  if (pool == kPoolPermanent) return new SPREADREPORT_PERM(report);
  return new SPREADREPORT_TEMP(report);
}
