#pragma once
// Handlers of the non-linear estimation instructions; they take no
// arguments and read the current option and parameter arrays.
#include "language/statements/instruction_declaration.h"

// NLLS: non-linear least squares of a formula over a parameter set.
void ExecuteNLLS();
extern const InstructionDeclaration kNllsDeclaration;
// MAXIMIZE: the sum of a formula over a range maximised over a parameter set.
void ExecuteMAXIMIZE();
extern const InstructionDeclaration kMaximizeDeclaration;
// FIND: a minimum, maximum or root of an expression computed after a block
// of statements.
void ExecuteFIND();
extern const InstructionDeclaration kFindDeclaration;
// Installs these handlers and FIND's compiler.
void RegisterNonlinearInstructions();
