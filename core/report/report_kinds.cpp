// Reports by allocation kind.
#include "core/report/spread_report.h"

SPREADREPORT* CreateReport(int pool, int small) {
  if (pool == kPoolLocked) return new SPREADREPORT_LOCKED(small);
  if (pool == kPoolPermanent) return new SPREADREPORT_PERM(small);
  return new SPREADREPORT_TEMP(small);
}

SPREADREPORT* CopyReport(const SPREADREPORT& report, int pool) {
  if (pool == kPoolPermanent) return new SPREADREPORT_PERM(report);
  return new SPREADREPORT_TEMP(report);
}
