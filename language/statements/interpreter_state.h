#pragma once
// The interpreter's process-wide state: the fields through which the
// recognizer, the field parsers, the compiler, the executor and the
// instruction handlers meet.
#include <cstdint>

#include "language/statements/option_value.h"

class TextSource;
class EMemoryHandle;
class WordMemo;

// The interpreter's mode (interactive, compiling, executing) is the one
// that symbol look-up reads: Symbols().mode.
struct InterpreterState {
  TextSource* currentSource = nullptr;

  int currentInstructionCode = 0;
  int currentInstructionIndex = 0;
  char currentInstructionWord[4] = {};

  // The current option array and the descriptor list it was set from.
  OptionValue* optionValues = nullptr;
  const std::int32_t* optionDescriptors = nullptr;
  int optionCount = 0;
  int currentOptionIndex = -1;  // the option whose value is being read

  // Records of ParameterRecord, numbered from 1 (record 0 unused).
  EMemoryHandle* parameterList = nullptr;
  int parameterCount = 0;
  // The running handler's memo of its compiled word, when its records are
  // the kept ones; null otherwise.
  WordMemo* wordMemo = nullptr;

  // Words of the open compilation, appended to in compile mode.
  EMemoryHandle* compiledCode = nullptr;
};

// One record for the process, set up before any code runs (its members
// start as constants); reached inline, as every field read asks for it.
extern constinit InterpreterState theInterpreterState;
inline InterpreterState& Interpreter() { return theInterpreterState; }
