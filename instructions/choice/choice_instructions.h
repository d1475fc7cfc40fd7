#pragma once
// Handlers of the limited and discrete dependent-variable instructions;
// they read the current option and parameter arrays.
#include "language/statements/instruction_declaration.h"

// PRB.. (0) and LGT.. (1): binary probit and logit.
void ExecutePRBLGT(int logit);
extern const InstructionDeclaration kProbitDeclaration;
extern const InstructionDeclaration kLogitDeclaration;
// LDV: censored, truncated and interval regression.
void ExecuteLDV();
extern const InstructionDeclaration kLdvDeclaration;
// DDV: binary, ordered, multinomial, conditional and count models.
void ExecuteDDV();
extern const InstructionDeclaration kDdvDeclaration;
// Installs these handlers.
void RegisterChoiceInstructions();
