// Test driver: reads the comma-separated file given through a target that
// shows the spreadsheet import dialog, as a data window's will, over a
// frame, so that a script can look at it and answer it as a person would
// under Xvfb. Prints "read N series of M observations from <dates>" or
// "declined".
// Usage: import_dialog_driver CSV
#include <cstdio>
#include <memory>
#include <string>

#include "core/app/window_requests.h"
#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "dataio/data_target.h"
#include "dataio/format_registry.h"
#include "dataio/formats/delimited_text.h"
#include "gui/import/import_dialog.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "platform/qt_module.h"

namespace {

class DriverTarget : public EDataTarget {
 public:
  explicit DriverTarget(WindowHost& host) : host_(host) {}
  int ConfirmImport() override {
    confirmed = RunImportDialog(host_, *this, kImportWindowHelpTopic);
    return confirmed;
  }
  int ConfirmDates() override { return 1; }
  int AcceptSeries(ImportCell& cell, const char*) override {
    cell.seriesIndex = series++;
    return 1;
  }
  void StoreValue(int entry, ImportCell&) override {
    if (entry > lastEntry) lastEntry = entry;
  }
  int confirmed = 0, series = 0, lastEntry = 0;

 private:
  WindowHost& host_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: import_dialog_driver CSV\n");
    return 2;
  }
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system) {
    std::fprintf(stderr, "no window system: %s\n", reason.c_str());
    return 2;
  }
  EWindowedApplication app("Import driver");
  if (!app.SetUpMainWindow(system.get(), {})) return 2;
  WindowedRequests requests(app);
  InstallWindowRequests(&requests);
  UNIT unit("DATA");
  auto* device = new FILEDEVICE;
  device->SetHandle(std::fopen(argv[1], "rb"));
  unit.SetDevice(device);
  DataPRN reader(kFormatCDF);
  reader.SetUnit(&unit);
  reader.labelMode = 1;
  DriverTarget target(app);
  reader.ReadSeries(target);
  if (target.confirmed)
    std::printf("read %d series of %d observations from %s\n", target.series, target.lastEntry,
                reader.targetDates.EntryToText(1, true).c_str());
  else
    std::puts("declined");
  InstallWindowRequests(nullptr);
  app.ReleaseWindowSystem();
  return 0;
}
