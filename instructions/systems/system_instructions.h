#pragma once
// Handlers of the system estimation instructions; they take no arguments
// and read the current option and parameter arrays.

// SUR: linear systems by seemingly unrelated regressions or systems GMM.
void ExecuteSUR();
// SWE..: several targets on one set of regressors by sweeping, by group.
void ExecuteSWE();
// NLSYSTEM: systems of non-linear formulas over a parameter set.
void ExecuteNLSYSTEM();
// Installs these handlers.
void RegisterSystemInstructions();
