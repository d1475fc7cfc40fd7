#pragma once
// The report window: a document that keeps its own copy of a finished
// report (in the locked pool, so it survives END and memory clears) under
// the report's window title. It does not draw the grid yet: the window
// shows an empty client area until the spreadsheet display comes.
#include <memory>
#include <string>

#include "core/report/spread_report.h"
#include "gui/document.h"

class EReport : public virtual EDocument {
 public:
  // A copy of the report, titled with the given text.
  EReport(WindowHost& host, const SPREADREPORT& report, const std::string& title);

  const SPREADREPORT& Report() const { return *report_; }

 private:
  std::unique_ptr<SPREADREPORT_LOCKED> report_;
};
