/*
 * Defines the single record that Interpreter() returns by reference everywhere.
 */
#include "language/statements/interpreter_state.h"

constinit InterpreterState theInterpreterState;
