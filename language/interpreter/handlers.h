#pragma once
// Instruction handlers of the interpreter itself; they take no arguments
// and read the current option and parameter arrays.
#include <cstdint>
#include <vector>

#include "language/statements/instruction_declaration.h"

// HAL..: ends the program with "Normal Completion".
void ExecuteHAL();
// SOU..: reads statements from a program file next.
void ExecuteSOURCE();
extern const InstructionDeclaration kSourceDeclaration;
// LIS..: the index variable and the values of a LIST.
void ExecuteLIST();
void CompileLIST(std::vector<std::int32_t>& words);
// SEE..: re-seeds the random generator.
void ExecuteSEED();
// EXE.. and @name: calls a procedure.
void ExecuteEXECUTE();
extern const InstructionDeclaration kExecuteDeclaration;
// Compiles a call inside a compiled block once: its options and arguments.
void CompileEXECUTE(std::vector<std::int32_t>& words);
// Installs the procedure-call handler.
void RegisterProcedureInstructions();
