#include "language/statements/interpreter_state.h"

InterpreterState& Interpreter() {
  static InterpreterState state;
  return state;
}
