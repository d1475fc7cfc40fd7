#include "gui/report/report_document.h"

EReport::EReport(WindowHost& host, const SPREADREPORT& report, const std::string& title)
    : EWindow(host), EDocument(host), report_(std::make_unique<SPREADREPORT_LOCKED>(report)) {
  SetTitleFromPathAndMarkMenus(title);
}
