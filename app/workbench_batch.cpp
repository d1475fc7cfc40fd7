// Batch runs inside the workbench (Batch Mode on): a program file opened or
// dropped runs on the GUI thread to its output file beside it.
#include "app/batch/batch_run.h"
#include "app/zolt_application.h"
#include "language/interpreter/run_state.h"

void ZOLTAppl::RunBatchFileHere(const std::string& path) {
  // Windows refuse to close and show the wait cursor while it runs.
  BeginRun();
  RunBatchFile(path);
  EndRun();
  HandOff().ClearLastError();
  RunState().stopFlag.store(false);
}
