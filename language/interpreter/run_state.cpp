/*
 * Holds the one run state and lets threads wait on it. Both writers change their value under
 * waitMutex before notifying, so a waiter cannot test its condition, miss the change and then
 * sleep through the wake-up.
 */
#include "language/interpreter/run_state.h"

InterpreterRunState& RunState() {
  static InterpreterRunState state;
  return state;
}

void StopInterpreter() {
  InterpreterRunState& state = RunState();
  {
    std::lock_guard<std::mutex> lock(state.waitMutex);
    state.stopFlag.store(true);
  }
  state.waitChanged.notify_all();
}

void ChangeInteractiveWait(int delta) {
  InterpreterRunState& state = RunState();
  {
    std::lock_guard<std::mutex> lock(state.waitMutex);
    state.interactiveWaitCount.fetch_add(delta);
  }
  state.waitChanged.notify_all();
}

void WaitWhileInteractiveWait() {
  InterpreterRunState& state = RunState();
  std::unique_lock<std::mutex> lock(state.waitMutex);
  state.waitChanged.wait(lock, [&] { return state.stopFlag.load() || state.interactiveWaitCount.load() <= 0; });
}
