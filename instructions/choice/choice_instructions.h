#pragma once
// Handlers of the limited and discrete dependent-variable instructions;
// they read the current option and parameter arrays.

// PRB.. (0) and LGT.. (1): binary probit and logit.
void ExecutePRBLGT(int logit);
// LDV: censored, truncated and interval regression.
void ExecuteLDV();
// DDV: binary, ordered, multinomial, conditional and count models.
void ExecuteDDV();
// Installs these handlers.
void RegisterChoiceInstructions();
