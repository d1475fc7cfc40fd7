#pragma once
// The dispatcher: runs the handler of the current instruction code.
#include "language/statements/instruction_declaration.h"

using InstructionHandler = void (*)();
// Handlers that libraries above the language register for their codes;
// the dispatcher runs them in place of the not-available error.
void SetInstructionHandler(int code, InstructionHandler handler);
// Adds the instructions the interpreter runs itself to the table: the
// control statements, COMPUTE, LIST, END(RESET), HALT, SOURCE, SEED and
// the two that run nothing (DDD, VIEW).
void RegisterInterpreterInstructions();
// Declares the instruction as one of the program's own
// (DeclareProgramInstruction) and makes the dispatcher run its handler.
void RegisterInstruction(const InstructionDeclaration& declaration, InstructionHandler handler);

// Yields to the user interface, then calls the handler of codes from 23
// on; other codes do nothing.
void Dispatch();
// True when the code runs a handler of this build or has none to run.
bool HandlerAvailable(int code);
// Error 1030 naming the instruction of the code: its handler is not part
// of this build yet.
[[noreturn]] void RaiseInstructionNotAvailable(int code);
