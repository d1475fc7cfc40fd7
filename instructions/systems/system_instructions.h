#pragma once
// Handlers of the system estimation instructions; they take no arguments
// and read the current option and parameter arrays.
#include "language/statements/instruction_declaration.h"

// SUR: linear systems by seemingly unrelated regressions or systems GMM.
void ExecuteSUR();
extern const InstructionDeclaration kSurDeclaration;
// SWE..: several targets on one set of regressors by sweeping, by group.
void ExecuteSWE();
extern const InstructionDeclaration kSweDeclaration;
// NLSYSTEM: systems of non-linear formulas over a parameter set.
void ExecuteNLSYSTEM();
extern const InstructionDeclaration kNlsystemDeclaration;
// Installs these handlers.
void RegisterSystemInstructions();
