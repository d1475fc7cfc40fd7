#pragma once
// The interpreter loop's own state: the stop flag and the interactive-wait
// count that another thread may change, the run mode, and the hooks through
// which the application takes part in every session.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

struct InterpreterRunState {
  std::atomic<bool> stopFlag{false};
  std::atomic<int> interactiveWaitCount{0};
  // A person asked the run to stop (set on the GUI thread with the
  // worker's break): the loop says where the run was interrupted.
  std::atomic<bool> userBreak{false};
  int interactiveFlag = 0;   // 1 when a person is at the keyboard
  bool resetPending = false; // the next step performs the session start
  bool afterError = false;   // set by recovery, cleared when input is typed
  bool stoppedOnError = false;  // the last batch run ended on an error
  bool inputEcho = true;     // echo of echoing sources to the output
  // The loop waits for the next statement of the base input, interactively:
  // no instruction runs and no block is being compiled, so nothing of the
  // language state is in use (Clear Memory may run). Interpreter thread only.
  bool betweenStatements = false;
  std::string startupFile;   // read as a source at the start of every session
  // Defines the command line's variables again (none without a shell).
  void (*applyDefinitions)() = nullptr;
  // Called after every statement read from the input (batch mode writes
  // its output file through, so a crash or a kill leaves what ran).
  void (*statementDone)() = nullptr;
  // Called by the error recovery: the input queued after the failed line
  // is thrown away (the interactive hand-off; none in batch runs).
  void (*discardInput)() = nullptr;

  // Waiting for the stop flag or for the wait count to fall to zero.
  std::mutex waitMutex;
  std::condition_variable waitChanged;
};

InterpreterRunState& RunState();

// Sets the stop flag and wakes a loop waiting for it.
void StopInterpreter();
// Raises or lowers the interactive-wait count and wakes the loop.
void ChangeInteractiveWait(int delta);
// Blocks while the wait count is positive and the stop flag is clear.
void WaitWhileInteractiveWait();
