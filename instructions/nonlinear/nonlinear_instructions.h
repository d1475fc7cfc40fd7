#pragma once
// Handlers of the non-linear estimation instructions; they take no
// arguments and read the current option and parameter arrays.

// NLLS: non-linear least squares of a formula over a parameter set.
void ExecuteNLLS();
// MAXIMIZE: the sum of a formula over a range maximised over a parameter set.
void ExecuteMAXIMIZE();
// FIND: a minimum, maximum or root of an expression computed after a block
// of statements.
void ExecuteFIND();
// Installs these handlers and FIND's compiler.
void RegisterNonlinearInstructions();
