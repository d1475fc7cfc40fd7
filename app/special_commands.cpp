// The way of a menu command: what ZOLTAppl takes before the framework (the
// Batch Mode switch, the user menus), the commands' rows (the framework's,
// the program's and the wizards') and the report history's entries.
#include "app/interpreter_hooks.h"
#include "app/program_commands.h"
#include "app/zolt_application.h"
#include "core/messages/errors.h"
#include "core/report/report_history.h"
#include "gui/framework/command_ids.h"
#include "gui/report/report_history_menu.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/run_state.h"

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
  if (id == command::kExit && IsBusy() && Worker()) {
    ExitDuringRun();
    return 1;
  }
  if (id >= kFirstUserMenuCommand && id <= kLastUserMenuCommand) {
    UserMenuChoose(id - kFirstUserMenuCommand);
    return 1;
  }
  return EWindowedApplication::DoCommand(id);
}

int ZOLTAppl::DoCommand(int id) {
  if (HandleSpecialCommand(id)) return 1;
  const int entry = id - command::kFirstReportWindow;
  if (id >= command::kFirstReportWindow && id <= command::kLastReportWindow && entry < TheReportHistory().Count()) {
    // A report opened again counts as handled: the windows hear of it.
    ReopenReport(*this, entry);
    return 1;
  }
  return EWindowedApplication::DoCommand(id);
}

int ZOLTAppl::RunFinished() { return RunState().stopFlag.load() ? 1 : 0; }
