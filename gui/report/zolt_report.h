#pragma once
// The workbench's report window: a report window over its own copy of a
// finished report, with the report window's help page, that closes at
// "Close All Reports".
#include <string>

#include "gui/report/report_document.h"

class ZOLTReport : public EReport {
 public:
  // The notice of "Close All Reports".
  static constexpr int kCloseReportsNotice = 1025;

  // An empty report window.
  explicit ZOLTReport(WindowHost& host) : EWindow(host), EDocument(host), EReport(host) {}
  // A copy of the report under the title.
  ZOLTReport(WindowHost& host, const SPREADREPORT& report, const std::string& title)
      : EWindow(host), EDocument(host), EReport(host, report, title) {}

  int GetHelpTopic(int* context, const char** topic) override;
  void OnAppNotify(int code, int argument) override;
};
