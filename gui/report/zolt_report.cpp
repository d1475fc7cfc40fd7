/*
 * Answers help requests with one fixed page and closes the window on the close-all notice.
 */
#include "gui/report/zolt_report.h"

namespace {

constexpr int kReportWindowHelpContext = 4070;

}  // namespace

int ZOLTReport::GetHelpTopic(int* context, const char** topic) {
  *context = kReportWindowHelpContext;
  *topic = "reportwindow";
  return 1;
}

void ZOLTReport::OnAppNotify(int code, int argument) {
  // Returns straight after Close, so EReport does not get this notice.
  if (code == kCloseReportsNotice) {
    Close();
    return;
  }
  EReport::OnAppNotify(code, argument);
}
