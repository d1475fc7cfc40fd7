// The commands ZOLTAppl takes before the framework (the Batch Mode switch),
// and the program's own commands after it.
#include "app/editor_commands.h"
#include "app/online/examples_browser.h"
#include "app/online/procedure_updater.h"
#include "app/preferences_dialog.h"
#include "app/settings.h"
#include "app/zolt_application.h"
#include "core/messages/errors.h"
#include "gui/command_ids.h"
#include "gui/data_file/zolt_data_file_document.h"
#include "gui/document.h"
#include "gui/document_manager.h"
#include "gui/report/report_history_menu.h"
#include "gui/report/zolt_report.h"
#include "gui/series_list/series_window.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/run_state.h"
#include "wizards/framework/paste_and_execute.h"
#include "wizards/wizard_commands.h"

int ZOLTAppl::HandleSpecialCommand(int id) {
  if (id == command::kBatchMode) {
    // A batch file runs on this thread: its interpreter is not stopped
    // from inside itself.
    if (IsBusy() && !RunState().interactiveFlag) return 1;
    StopWorker();
    ResetSession(0);
    InterpreterRunState& run = RunState();
    run.stopFlag.store(true);
    run.interactiveFlag = run.interactiveFlag ? 0 : 1;
    // The command ends here; the message loop sees the quit flag and the
    // main loop goes on in the other mode.
    throw InterruptException{0};
  }
  return EWindowedApplication::DoCommand(id);
}

int ZOLTAppl::DoCommand(int id) {
  if (HandleSpecialCommand(id)) return 1;
  if (id == command::kNewTextWindow) {
    NewTextWindow();
    return 1;
  }
  if (id == command::kPasteAndExecute) {
    TogglePasteAndExecute(*this);
    return 1;
  }
  if (id == command::kSeriesWindow) {
    OpenSeriesWindow(*this);
    return 1;
  }
  if (id == command::kNewDataWindow) {
    NewDataFileWindow(*this);
    return 1;
  }
  // The View menu's data views and Export Catalog act on the active window.
  if ((id >= command::kViewTimeSeriesGraph && id <= command::kViewDataTable) || id == command::kExportCatalog) {
    if (EDocument* active = Documents().GetActiveDocument()) active->DoDocumentCommand(id);
    return 1;
  }
  if (id == command::kUpdateProcedures) {
    PROCUPDATER::RunProcedureUpdater(*this, Settings().urlUpdate, Settings().searchPath);
    return 1;
  }
  if (id == command::kFindInFiles) {
    RunFindInFiles(*this, *this, Settings().searchPath);
    return 1;
  }
  // The Window menu's report commands and File/Preferences.
  if (id >= command::kFirstReportWindow && id <= command::kLastReportWindow) {
    ReopenReport(*this, id - command::kFirstReportWindow);
    return 1;
  }
  if (id == command::kCloseAllReports) {
    Documents().Broadcast(ZOLTReport::kCloseReportsNotice, 0);
    return 1;
  }
  if (id == command::kPreferences) {
    RunPreferencesDialog(*this);
    return 1;
  }
  if (WizardRunner wizard = FindWizardCommand(id)) {
    wizard(*this);
    return 1;
  }
  if (DoExecutionCommand(id)) return 1;
  return DoProgramWindowCommand(*this, id);
}

int ZOLTAppl::RunFinished() { return RunState().stopFlag.load() ? 1 : 0; }
