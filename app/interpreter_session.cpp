/*
 * Starts an interactive session, runs its message loop and lets a running program wait for the
 * user. Opening sets the interactive flag and unit settings, points INPUT and OUTPUT at the window
 * devices, resets the language state and only then opens windows. The run state is shared with the
 * worker thread, so the stop flag is cleared only after the worker has been stopped.
 */
#include "app/interpreter_session.h"

#include "app/program_text_document.h"
#include "app/batch/settings.h"
#include "app/window_device.h"
#include "app/zolt_application.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "platform/gui_calls.h"

namespace {

// A new empty program window shown in its cell of the arrangement.
ProgramTextDocument* OpenSessionWindow(ZOLTAppl& application, int cell) {
  ProgramTextDocument* window = application.MakeProgramWindow();
  if (!window) return nullptr;
  window->InitNew();
  if (cell >= 0) application.Roles().ArrangeIOWindow(*window, cell);
  window->Activate();
  return window;
}

}  // namespace

void OpenInterpreterSession(ZOLTAppl& application) {
  InterpreterRunState& run = RunState();
  // Set before any window opens: IOWindowRoles gives an ordinary window no input or output role
  // while this flag is 0.
  run.interactiveFlag = 1;
  CurrentUnitSettings().interactive = true;
  CurrentUnitSettings().defaultFolder = Settings().path;
  CurrentUnitSettings().procedureFolders = Settings().searchPath;
  InstallWindowDevices(application);
  UnitTable::ChangeUnit("INPUT", "KEYBOARD", 0);
  UnitTable::ChangeUnit("OUTPUT", "SCREEN", 0);
  UnitTable::Refresh(1);
  // The old sources go before the keyboard unit is pushed as the base one; emptying the stack
  // afterwards would remove it too.
  EmptySourceStack();
  DeleteRetiredSources();
  PushUnitSource(UnitTable::FindUnit("INPUT", UnitTable::kMustExist), sourceflag::kBase);
  ResetSession(0);

  IOWindowRoles& roles = application.Roles();
  if (Settings().newOutput) {
    if (ProgramTextDocument* output = OpenSessionWindow(application, IOWindowRoles::kOutputCell)) {
      roles.SetOutputWindow(output);
      // The call toggles, so it is made only when the window is not yet kept open.
      if (!output->KeepOpen()) output->ToggleKeepOpen();
    }
  }
  if (Settings().newWind && !roles.InputWindow()) {
    if (OpenSessionWindow(application, Settings().newOutput ? IOWindowRoles::kInputCell : -1)) roles.UseForInput();
  }
  application.OnInitMenu();
}

int RunInterpreterSession(ZOLTAppl& application) {
  InterpreterRunState& run = RunState();
  OpenInterpreterSession(application);
  application.Run();
  application.StopWorker();
  // A stop meant for this session's worker would otherwise still be set when the next session
  // starts.
  run.stopFlag.store(false);
  return run.interactiveFlag;
}

void EnterInteractiveWait() {
  InterpreterRunState& run = RunState();
  if (!run.interactiveFlag) return;  // nobody could end the wait
  ChangeInteractiveWait(1);
  // Only the step from 0 to 1 updates the window and flushes output; a wait begun inside another
  // just raises the count.
  if (run.interactiveWaitCount.load() != 1) return;
  ZOLTAppl* application = TheApplication();
  if (!application || !application->System()) return;
  platform::GuiCalls::Instance().Call([application] {
    if (ProgramTextDocument* input = application->Roles().InputWindow())
      input->SetRunState(ProgramTextDocument::kWaiting);
    application->Documents().Broadcast(ProgramTextDocument::kFlushNotice, 0);
  });
}
