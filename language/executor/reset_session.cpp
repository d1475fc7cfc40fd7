/*
 * Resets the interpreter session in a fixed order: the sources, tables, loops and watches are
 * dropped first, then permanent memory is freed, and only after that are the mode, the registered
 * hooks, the parameters and the value stack dealt with.
 */
#include "language/executor/reset_session.h"

#include <vector>

#include "core/app/start_up_code.h"
#include "core/app/window_requests.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "language/compiler/compile_loop.h"
#include "language/executor/compiled_source.h"
#include "language/executor/executor.h"
#include "language/expressions/value_cell.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/array_watch.h"
#include "language/values/symbol_context.h"

namespace {
std::vector<void (*)()>& ResetHooks() {
  // Built on first use, so start-up code can add a hook whatever order static objects are
  // constructed in.
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

ZOLT_START_UP_CODE void AddSessionResetHook(void (*hook)()) { ResetHooks().push_back(hook); }

void ResetSession(int fromInstruction) {
  // The running units still use their variables and loop lists.
  if (fromInstruction && CompiledSourceOnStack()) RaiseError(1026);
  DiscardCompilations();
  if (!fromInstruction) {
    // Stops at the base input or at the last entry, so this loop never empties the stack.
    EExecute* stack = SourceStack();
    while (stack && stack->top && stack->top->below && !stack->top->IsBaseInput()) PopSource();
  }
  ForgetLanguageTables();
  AbandonActiveLoops();
  DropUnfinishedGraph();
  ForgetWatchedArrays();
  MemFreePermAll(0);
  InterpreterRunState& run = RunState();
  run.interactiveWaitCount.store(0);
  Symbols().mode = interpmode::kInteractive;
  // Hooks run in the order they were added, with permanent memory already freed: none may follow
  // an old pointer into it.
  for (void (*hook)() : ResetHooks()) hook();
  Requests().ResetChoiceMenu();
  ResetParameters();
  TheValueStack().Reset();
  ResetLanguageState();
}

void ClearMemoryOnReader() {
  ResetSession(0);
  if (EUnitSource* entry = CurrentUnitEntry()) entry->ClearPushBack();
}

void ExecuteEndReset() { ResetSession(1); }
