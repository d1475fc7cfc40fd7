#include "app/interactive_run.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/application_menu.h"
#include "app/interpreter_hooks.h"
#include "app/interpreter_session.h"
#include "app/batch/command_line.h"
#include "app/batch/settings.h"
#include "app/batch/startup.h"
#include "app/program_commands.h"
#include "app/user_dialog_requests.h"
#include "app/workbench_requests.h"
#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "gui/data/series_editor_views.h"
#include "gui/dedit/dedit_windows.h"
#include "gui/graph/graph_document.h"
#include "gui/printer/window_printer_dialogs.h"
#include "gui/series_list/series_window.h"
#include "gui/text/text_document.h"
#include "gui/framework/working_folder.h"
#include "language/interpreter/run_state.h"
#include "platform/qt_module.h"
#include "wizards/framework/wizard_state.h"
#include "wizards/framework/wizard_text.h"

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
  WorkbenchRequests requests(application);
  requests.ReuseGraphWindowsWhile(&Settings().oneGraph);
  InstallWindowRequests(&requests);
  InstallInterpreterHooks(application);
  InstallUserDialogs(application);
  InstallDeditWindows(application, EnterInteractiveWait);
  InstallSeriesEditorViews();
  // Wizards start from the series selected in the series window.
  SetSeriesWindowSelection(SelectedSeriesNumbers);
  EGraphWindow::RememberedSaveFormat() = Settings().graphFormat;
  // Printers ask and show their boxes over the frame.
  SetPrinterDialogHost(&application);
  application.OnInitMenu();
  TextWindowSettings& text = SharedTextWindowSettings();
  text.fontFace = Settings().editFace;
  text.fontSize = Settings().editSize;
  text.tabWidth = Settings().indent;
  text.bufferOutput = Settings().bufferOut;
  SharedWizardTextLayout() = {Settings().indent, Settings().commentWidth};
  application.OpenCommandLineFiles(files);
  if (Settings().series) OpenSeriesWindow(application);
  RunSessions(application);
  // Exit has shut down already; a loop the window system ended has not.
  if (!application.HasShutDown()) application.ShutDown();
  SetPrinterDialogHost(nullptr);
  RemoveDeditWindows();
  application.ReleaseWindowSystem();
  return kExitCompleted;
}

int RunWorkbench(ZOLTAppl& application, const std::vector<std::string>& words) {
  if (const std::optional<int> status = StartUp(words)) return *status;
  return RunInteractive(application, CommandLineFiles(SplitCommandLine(words)));
}

void RunSessions(ZOLTAppl& application) {
  InterpreterRunState& run = RunState();
  for (;;) {
    application.CheckMainMenuItem(command::kBatchMode, run.interactiveFlag == 0);
    if (run.interactiveFlag) {
      // Returns 1 when the user quit, 0 when Batch Mode was switched on.
      if (RunInterpreterSession(application)) return;
      continue;
    }
    // Batch mode: no worker; files opened or dropped run on this thread.
    const int finished = application.RunMessageLoop();
    run.stopFlag.store(false);
    if (!finished || !run.interactiveFlag) return;
  }
}
