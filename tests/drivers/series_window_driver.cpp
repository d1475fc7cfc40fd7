// Test driver of the series window, never installed: the frame "Series
// Driver" runs a few program lines (X on entries 1-10, Y on 5-20) and
// shows the series window maximised. The View menu's data views reach the
// active window as the menu dispatch will route them. It says on standard
// output what happened ("painted" once the series are listed, "selected N"
// after a key, "opened TITLE rows R" when a report window opened). Exit
// (Alt+F X) ends it with 0.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "app/batch/batch_run.h"
#include "app/batch/standard_units.h"
#include "app/batch/startup.h"
#include "core/app/window_requests.h"
#include "core/messages/message_file.h"
#include "gui/framework/command_ids.h"
#include "gui/report/report_document.h"
#include "gui/series_list/series_window.h"
#include "gui/series_list/zolt_series_list.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "platform/qt_module.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class SeriesDriverApplication : public EWindowedApplication {
 public:
  SeriesDriverApplication() : EWindowedApplication("Series Driver") {}
  int DoCommand(int id) override {
    if (id < command::kViewTimeSeriesGraph || id > command::kViewDataTable)
      return EWindowedApplication::DoCommand(id);
    EDocument* active = Documents().GetActiveDocument();
    if (active) active->DoDocumentCommand(id);
    if (auto* report = dynamic_cast<EReport*>(Documents().GetActiveDocument())) {
      std::int32_t rows = 0, columns = 0;
      report->Report().GetExtent(rows, columns);
      Say(std::string("opened ") + report->Report().Title() + " rows " + std::to_string(rows));
    }
    return 1;
  }
};

class DriverSeriesList : public ZOLTSeriesList {
 public:
  explicit DriverSeriesList(WindowHost& host) : EWindow(host), EDocument(host), ZOLTSeriesList(host) {}
  void Redraw() override {
    ZOLTSeriesList::Redraw();
    if (!painted_ && Items().Count() > 0) Say("painted");
    painted_ = painted_ || Items().Count() > 0;
  }
  void SelectAll() override {
    ZOLTSeriesList::SelectAll();
    Say("selected " + std::to_string(Items().SelectedCount()));
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main() {
  SeriesDriverApplication app;
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  WindowedRequests requests(app);
  InstallWindowRequests(&requests);
  OpenMessageFile();
  BuildUnitTable();
  InstallInterpreter();
  std::FILE* program = std::fopen("session.zpf", "w");
  if (!program) return 2;
  std::fputs("SET x 1 10 = t\nSET y 5 20 = 100+t\n", program);
  std::fclose(program);
  if (RunBatchFile("session.zpf") != BatchResult::kCompleted) {
    std::fprintf(stderr, "the session's lines failed\n");
    return 2;
  }
  auto* list = new DriverSeriesList(app);
  list->Activate();
  list->Maximize();
  app.RefreshAfterCommand();
  app.Run();
  InstallWindowRequests(nullptr);
  app.ReleaseWindowSystem();
  return 0;
}
