// Test driver of the report windows, never installed: the frame "Report
// Driver" with one maximised report window of 10^5 rows (a label, an
// integer and two numbers each, with a heading line spanning the first
// row) under the column headings Name, Count, Value and Share. It says on
// standard output what happened ("painted", "cell R C top T" after each
// key: the current cell and the first row shown). Exit (Alt+F X) ends it
// with 0.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "core/report/spread_report.h"
#include "gui/report/report_document.h"
#include "gui/framework/windowed_application.h"
#include "platform/qt_module.h"

namespace {

constexpr int kReportRows = 100'000;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void FillReport(SPREADREPORT& report) {
  report.SetTitle("Large Report");
  report.DefineColumn(0, 0, 'N', "Name", ReportAttribute::kHeaderCentred);
  report.DefineColumn(1, 0, 0, "Count", ReportAttribute::kHeaderCentred);
  report.DefineColumn(2, 0, 0, "Value", ReportAttribute::kHeaderCentred);
  report.DefineColumn(3, 0, 0, "Share", ReportAttribute::kHeaderCentred);
  report.AddText(0, 0, kCellSpans | kCellLeft, "Observations of the driver's report, one per row", kReportLast);
  for (int r = 1; r < kReportRows; ++r) {
    report.AddLabel(r, 0, kCellLeft, ("row " + std::to_string(r)).c_str());
    report.AddInteger(r, 1, kCellRight, r * 7);
    report.AddNumber(r, 2, kCellRight, r / 3.0);
    report.AddNumber(r, 3, kCellRight, 1.0 / r);
  }
  report.FormatColumns(2, 3, 12);
  report.FitColumn(SPREADREPORT::kAllColumns);
}

class DriverReport : public EReport {
 public:
  DriverReport(WindowHost& host, const SPREADREPORT& report) : EWindow(host), EDocument(host), EReport(host, report) {}
  void Redraw() override {
    EReport::Redraw();
    if (!painted_) Say("painted");
    painted_ = true;
  }
  int OnKey(int message, int key, int isKeyDown) override {
    const int handled = EReport::OnKey(message, key, isKeyDown);
    if (isKeyDown)
      Say("cell " + std::to_string(CurrentRow()) + " " + std::to_string(CurrentColumn()) + " top " +
          std::to_string(VViewScroll::Position()));
    return handled;
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main() {
  EWindowedApplication app("Report Driver");
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  auto report = std::make_unique<SPREADREPORT_TEMP>(1);
  FillReport(*report);
  auto* document = new DriverReport(app, *report);
  report.reset();
  document->Activate();
  document->Maximize();
  app.Run();
  app.ReleaseWindowSystem();
  return 0;
}
