/*
 * Runs the program from printer set-up to saved settings. The application belongs to the caller
 * and outlives the window system made here, so both exits of the run detach it with
 * ReleaseWindowSystem before the owning pointer goes out of scope.
 */
#include "datamanager/data_manager_startup.h"

#include <cstdio>
#include <memory>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "datamanager/data_manager_menu.h"
#include "datamanager/data_manager_settings.h"
#include "datamanager/zolt_data_appl.h"
#include "gui/data/series_editor_views.h"
#include "graphics/printing/graph_print_controller.h"
#include "graphics/printing/application_printers.h"
#include "graphics/printing/printer_device.h"
#include "graphics/printing/printer_state.h"
#include "datamanager/data_manager_requests.h"
#include "platform/qt_module.h"
#include "gui/printer/window_printer_dialogs.h"

namespace {

// The PRINTER unit's modes, as in the workbench.
constexpr int kPrinterUnitMode = 0xC3;
constexpr int kNoFrameExitStatus = 2;

}  // namespace

void PrepareDataManager() {
  InstallPrinters();
  InstallGraphPrinting();
  OpenMessageFile();
  UNIT* printer = UnitTable::FindUnit("PRINTER", UnitTable::kCreate);
  printer->ResetState();
  printer->SetMode(kPrinterUnitMode);
  printer->SetFileName("PRINTER");
  printer->SetDevice(new PRINTDEVICE);
  // Runs once the PRINTER unit has its mode, name and device.
  UnitTable::UpdateTargets();
}

bool SetUpDataManagerWindow(ZOLTDataAppl& application, platform::WindowSystem* system) {
  SetMessageHook(AlertMessageHook);
  SetMessageMode(kMessageAlert);
  if (!application.SetUpMainWindow(system, DataManagerMenu())) return false;
  SetPrinterDialogHost(&application);
  // 0 means no data window is open yet, so Close, Save and the tiling commands start greyed.
  application.SetDocumentMenuState(0);
  return true;
}

int RunDataManager(ZOLTDataAppl& application, const std::vector<std::string>& words) {
  PrepareDataManager();
  const std::string settingsPath = DataManagerSettingsPath();
  ReadDataManagerSettings(settingsPath, application);
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (system && !SetUpDataManagerWindow(application, system.get())) reason = "the frame cannot be made";
  // Two failures meet here: no window system, where the loader has filled in the reason, and a
  // system on which no frame came up.
  if (!system || application.Frame() == platform::kNoWindow) {
    application.ReleaseWindowSystem();
    std::fprintf(stderr, "Create Window Failed: %s\n", reason.c_str());
    return kNoFrameExitStatus;
  }
  // A local whose address is installed globally; it lives until the message loop has ended. It is
  // installed before the startup files open, so that their requests already find it.
  DataManagerRequests requests(application);
  InstallWindowRequests(&requests);
  InstallSeriesEditorViews();
  application.OpenStartupFiles(words);
  // An error a command raises was shown and ends that command only: the
  // loop goes on.
  application.Run();
  SetPrinterDialogHost(nullptr);
  application.ReleaseWindowSystem();
  // Reached only after the loop ends; the early return above leaves the settings file as it was.
  WriteDataManagerSettings(settingsPath, application);
  return 0;
}
