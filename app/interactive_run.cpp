#include "app/interactive_run.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "app/interpreter_hooks.h"
#include "app/interpreter_session.h"
#include "app/program_window_requests.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "gui/printer/printer_state.h"
#include "gui/text/text_document.h"
#include "gui/windowed_requests.h"
#include "gui/working_folder.h"
#include "platform/qt_module.h"

int RunInteractive(ZOLTAppl& application, const std::vector<std::string>& files) {
  std::string reason;
  WorkingFolder() = Settings().path;
  application.SetRecentLists(Settings().recentFiles, Settings().recentFolders);
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (system && !application.SetUpMainWindow(system.get(), ApplicationMenu())) reason = "the frame cannot be made";
  if (!system || application.Frame() == platform::kNoWindow) {
    application.ReleaseWindowSystem();
    std::fprintf(stderr, "Create Window Failed: %s\n", reason.c_str());
    return kExitBadCommandLine;
  }
  // While the frame exists, reports, graphs and questions come to windows.
  ProgramWindowRequests requests(application);
  InstallWindowRequests(&requests);
  InstallInterpreterHooks(application);
  // Printers ask and show their boxes over the frame.
  PrinterState().host = &application;
  application.OnInitMenu();
  TextWindowSettings& text = SharedTextWindowSettings();
  text.fontFace = Settings().editFace;
  text.fontSize = Settings().editSize;
  text.tabWidth = Settings().indent;
  text.bufferOutput = Settings().bufferOut;
  application.OpenCommandLineFiles(files);
  RunInterpreterSession(application);
  PrinterState().host = nullptr;
  application.ReleaseWindowSystem();
  Settings().recentFiles = application.RecentFiles();
  Settings().recentFolders = application.RecentDirectories();
  WriteExitSettings(SettingsFilePath());
  return kExitCompleted;
}
