#include "gui/report/zolt_report.h"

#include "gui/framework/help_contexts.h"

int ZOLTReport::GetHelpTopic(int* context, const char** topic) {
  *context = kReportWindowHelpContext;
  *topic = "reportwindow";
  return 1;
}

void ZOLTReport::OnAppNotify(int code, int argument) {
  if (code == kCloseReportsNotice) {
    Close();
    return;
  }
  EReport::OnAppNotify(code, argument);
}
